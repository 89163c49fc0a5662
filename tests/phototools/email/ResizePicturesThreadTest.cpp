// The resizing thread on real 4000 x 3000 JPEGs: the copies' sizes and
// format checked by ImageMagick, their missing metadata by exiv2, the
// events in their order, a photo that cannot be read, and a stop while a
// photo loads.

#include "core/AppEvents.h"
#include "core/ThreadRegistry.h"
#include "phototools/email/ResizePicturesThread.h"
#include "tests/core/Sandbox.h"
#include "tests/phototools/email/EmailPhotoSupport.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/filename.h>

#include <algorithm>
#include <string>
#include <sys/stat.h>

namespace {

// Records the events of the thread in their order: "p" progress, "d" done.
class EventTrace : public wxEvtHandler
{
public:
    // Both handlers append to the same string, so the trace shows the order across the two kinds
    // of event: two photos and the end read "ppd".
    EventTrace()
    {
        Bind(wxEVT_RESIZE_PICTURES_PROGRESS, [this](wxCommandEvent& event) { Note('p', event); });
        Bind(wxEVT_RESIZE_PICTURES_DONE, [this](wxCommandEvent& event) { Note('d', event); });
    }
    // Polled by the tests through PumpUntil, which lets the handlers run in between.
    bool IsDone() const { return trace.find('d') != std::string::npos; }

    std::string trace;
    // The number carried by the latest event, expected to be the one given to the thread's
    // constructor. It starts at 0 so that Run's 7 can only come from an event.
    int run = 0;

private:
    void Note(char kind, const wxCommandEvent& event)
    {
        trace += kind;
        run = event.GetInt();
    }
};

// The source photos are made once for the whole suite, as 4000 x 3000 JPEGs are slow to make.
// Tests work on copies from Photos, so they may delete or rename them without affecting each
// other.
class ResizePictures : public ::testing::Test
{
protected:
    // The small photo keeps the tests quick that don't depend on a large source.
    static void SetUpTestSuite()
    {
        s_photos = new test::TempDir;
        for (const char* name : {"a", "b", "c"})
            ASSERT_TRUE(test::MakeExifJpeg(s_photos->File(wxString(name) + wxS(".jpg")), 4000, 3000));
        ASSERT_TRUE(test::MakeExifJpeg(s_photos->File(wxS("small.jpg")), 400, 300));
    }
    static void TearDownTestSuite()
    {
        delete s_photos;
        // Cleared so that a repeated run of the suite starts from null again.
        s_photos = nullptr;
    }

    void SetUp() override
    {
        // The small and large boxes share the photos' 4:3 shape. The medium one is square, which
        // shows whether the proportions are kept, and the large one exceeds small.jpg, which shows
        // whether a photo is enlarged.
        m_config->Write(wxS("/PictureScaling/SmallWidth"), 640);
        m_config->Write(wxS("/PictureScaling/SmallHeight"), 480);
        m_config->Write(wxS("/PictureScaling/MediumWidth"), 200);
        m_config->Write(wxS("/PictureScaling/MediumHeight"), 200);
        m_config->Write(wxS("/PictureScaling/LargeWidth"), 1600);
        m_config->Write(wxS("/PictureScaling/LargeHeight"), 1200);
    }

    // Copies of the made photos in the test's own folder.
    std::vector<wxString> Photos(const std::vector<const char*>& names)
    {
        std::vector<wxString> paths;
        for (const char* name : names) {
            // The number of paths so far goes into the name, so a photo asked for twice gets two
            // files: small-0.jpg and small-1.jpg.
            paths.push_back(m_media.File(wxString::Format(wxS("%s-%zu.jpg"), name, paths.size())));
            EXPECT_TRUE(wxCopyFile(s_photos->File(wxString(name) + wxS(".jpg")), paths.back()));
        }
        return paths;
    }

    // Runs the thread over the photos to its end.
    wxArrayString Run(const std::vector<wxString>& paths, int sizeChoice, EventTrace& events)
    {
        wxArrayString output;
        // The thread gets the addresses of events and output, so both have to outlive it. The 7 is
        // the run number expected back in the events.
        auto* thread = new ResizePicturesThread(test::MakePhotoList(&m_node, paths), &events, &output, sizeChoice,
                                                m_copies.Path(), 7);
        EXPECT_TRUE(thread->Start());
        EXPECT_TRUE(test::PumpUntil([&] { return events.IsDone(); }, 120000));
        // The done event can arrive while the thread is still ending. Waiting until the registry
        // has let go of it keeps the thread from outliving output and the caller's events.
        EXPECT_TRUE(test::PumpUntil([&] { return !m_registry.HasThread(thread); }));
        return output;
    }

    static test::TempDir* s_photos;
    test::HomeSandbox m_sandbox;
    test::ScopedConfig m_config;
    ThreadRegistry m_registry;
    test::GatedNode m_node;
    test::TempDir m_media;
    test::TempDir m_copies;
};

test::TempDir* ResizePictures::s_photos = nullptr;

// Expects one progress event for each photo and a single done event after them, hence "pppd".
TEST_F(ResizePictures, ThreeLargePhotosBecomeSmallCopiesWithoutMetadata)
{
    const std::vector<wxString> photos = Photos({"a", "b", "c"});
    // Guards the check further down: without EXIF in the source, its absence in the copies would
    // prove nothing.
    ASSERT_FALSE(test::ExifListing(photos[0]).empty()) << "the originals carry EXIF";
    EventTrace events;
    const wxArrayString copies = Run(photos, ResizePicturesThread::SIZE_SMALL, events);
    EXPECT_EQ(events.trace, "pppd");
    EXPECT_EQ(events.run, 7);
    ASSERT_EQ(copies.size(), 3u);
    for (size_t i = 0; i < copies.size(); ++i) {
        EXPECT_EQ(wxFileName(copies[i]).GetPath(), m_copies.Path());
        // The numbers start at 1, so the first copy is "Photo 1.jpg".
        EXPECT_EQ(wxFileName(copies[i]).GetFullName(), wxString::Format(wxS("Photo %zu.jpg"), i + 1));
        EXPECT_EQ(test::ImageShape(copies[i]), wxS("JPEG 640x480"));
        EXPECT_EQ(test::ExifListing(copies[i]), wxString()) << copies[i];
    }
    // The originals are untouched.
    EXPECT_EQ(test::ImageShape(photos[1]), wxS("JPEG 4000x3000"));
}

TEST_F(ResizePictures, EachSizeChoiceGivesItsConfiguredBox)
{
    // The configured rows have to come first, because the loop deletes the sizes and does not put
    // them back. For 400 x 300 in the 200 x 200 box the smaller factor, 200 / 400 = 0.5, counts
    // and gives 200 x 150. In the 1600 x 1200 box the factor would be 4, and the photo keeps its
    // size.
    const struct
    {
        int choice;
        bool configured;
        const char* shape;
    } cases[] = {
        {ResizePicturesThread::SIZE_MEDIUM, true, "JPEG 200x150"},
        {ResizePicturesThread::SIZE_ORIGINAL, true, "JPEG 400x300"},
        {ResizePicturesThread::SIZE_LARGE, true, "JPEG 400x300"},  // never enlarged
        {ResizePicturesThread::SIZE_SMALL, false, "JPEG 400x300"},
        {ResizePicturesThread::SIZE_MEDIUM, false, "JPEG 400x300"},
        {ResizePicturesThread::SIZE_LARGE, false, "JPEG 400x300"},
        {ResizePicturesThread::SIZE_ORIGINAL, false, "JPEG 400x300"},
    };
    for (const auto& c : cases) {
        if (!c.configured)
            m_config->DeleteGroup(wxS("/PictureScaling"));
        EventTrace events;
        const wxArrayString copies = Run(Photos({"small"}), c.choice, events);
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(test::ImageShape(copies[0]), c.shape) << c.choice << (c.configured ? " configured" : "");
    }
}

// Even at full size the copy is not the file itself: the pixels stay 4000 x 3000, but the metadata
// is gone.
TEST_F(ResizePictures, TheFullSizeOfALargePhoto)
{
    EventTrace events;
    const wxArrayString copies = Run(Photos({"a"}), ResizePicturesThread::SIZE_ORIGINAL, events);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(test::ImageShape(copies[0]), wxS("JPEG 4000x3000"));
    EXPECT_EQ(test::ExifListing(copies[0]), wxString());
}

TEST_F(ResizePictures, AWidthWithoutItsHeightLeavesThePhotoUnscaled)
{
    m_config->DeleteEntry(wxS("/PictureScaling/MediumHeight"));
    // Starting at -1 shows that ReadSize sets both values: the entry that exists gives 200, the
    // missing one 0. A box with one side at 0 does not scale.
    int width = -1, height = -1;
    ResizePicturesThread::ReadSize(ResizePicturesThread::SIZE_MEDIUM, width, height);
    EXPECT_EQ(width, 200);
    EXPECT_EQ(height, 0);
    EventTrace events;
    const wxArrayString copies = Run(Photos({"small"}), ResizePicturesThread::SIZE_MEDIUM, events);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(test::ImageShape(copies[0]), wxS("JPEG 400x300"));
}

TEST_F(ResizePictures, APhotoThatCannotBeReadIsLeftOutAndTheOthersAreWritten)
{
    std::vector<wxString> photos = Photos({"small", "small", "small"});
    // Removed before the list is made, so the thread meets a path with no file behind it.
    ASSERT_TRUE(wxRemoveFile(photos[1]));
    EventTrace events;
    const wxArrayString copies = Run(photos, ResizePicturesThread::SIZE_SMALL, events);
    // The unreadable photo still counts as progress; only its copy is missing.
    EXPECT_EQ(events.trace, "pppd");
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(wxFileName(copies[0]).GetFullName(), wxS("Photo 1.jpg"));
    // The number is the photo's place in the list, not that of the copy, so the gap at 2 remains.
    EXPECT_EQ(wxFileName(copies[1]).GetFullName(), wxS("Photo 3.jpg"));
}

// A photo's name is anyone's text and goes nowhere: the copies are numbered,
// and a second run into the same folder overwrites none of them.
TEST_F(ResizePictures, CopiesAreNumberedWhateverThePhotosAreNamed)
{
    const std::vector<wxString> photos = Photos({"small", "small"});
    // The quotes, commas and equals signs would read as further mail fields if the name were
    // pasted into a field list. The expected names show none of it.
    const wxString odd = m_media.File(wxS("holiday',bcc='someone@example.org',subject='x.jpg"));
    ASSERT_TRUE(wxCopyFile(photos[0], odd));
    // Both rounds write into m_copies. The first gives "Photo 1.jpg"; the second finds that name
    // taken and gives "Photo 1-2.jpg".
    for (const char* second : {"", "-2"}) {
        EventTrace events;
        const wxArrayString copies = Run({odd, photos[1]}, ResizePicturesThread::SIZE_ORIGINAL, events);
        ASSERT_EQ(copies.size(), 2u);
        for (size_t i = 0; i < copies.size(); ++i) {
            EXPECT_EQ(wxFileName(copies[i]).GetFullName(), wxString::Format(wxS("Photo %zu%s.jpg"), i + 1, second));
            EXPECT_EQ(test::ImageShape(copies[i]), wxS("JPEG 400x300"));
        }
    }
}

// Starts the thread itself instead of using Run, because it has to act while the thread is inside
// a load.
TEST_F(ResizePictures, AStopDuringTheThirdOfTenPhotosEndsWithOneDoneEvent)
{
    const std::vector<wxString> photos = Photos(std::vector<const char*>(10, "small"));
    // The gated node holds the load of the third photo, which fixes the moment at which the stop
    // arrives.
    m_node.heldPaths = {photos[2]};
    EventTrace events;
    wxArrayString output;
    auto* thread = new ResizePicturesThread(test::MakePhotoList(&m_node, photos), &events, &output,
                                            ResizePicturesThread::SIZE_SMALL, m_copies.Path(), 1);
    ASSERT_TRUE(thread->Start());
    // Only once the load has been entered are the first two photos known to be finished.
    ASSERT_TRUE(test::PumpUntil([&] { return m_node.entered.load() == 1; }, 60000));
    EXPECT_TRUE(m_registry.StopThread(thread));
    EXPECT_FALSE(m_registry.HasThread(thread));
    ASSERT_TRUE(test::PumpUntil([&] { return events.IsDone(); }));
    // The condition is never true, so events run for the full 100 ms, time for a surplus done
    // event to turn up.
    test::PumpUntil([] { return false; }, 100);
    // Two copies were finished before the held load. The third may or may not be written,
    // depending on where the thread notices the stop.
    EXPECT_GE(output.size(), 2u);
    EXPECT_LE(output.size(), 3u);
    EXPECT_EQ(std::count(events.trace.begin(), events.trace.end(), 'd'), 1);
    EXPECT_EQ(events.trace.back(), 'd');
}

TEST(PictureResize, CopiesGoIntoAPrivateFolderThatACancelRemoves)
{
    test::HomeSandbox sandbox;
    test::ScopedConfig config;
    ThreadRegistry registry;
    TestNode node;
    PictureResize resize;
    // An empty list is enough, as only the folder and its removal are examined.
    auto list = test::MakePhotoList(&node, {});
    wxEvtHandler sink;
    ASSERT_TRUE(resize.Start(*list, ResizePicturesThread::SIZE_SMALL, &sink));
    const wxString folder = resize.GetFolder();
    struct stat info {};
    ASSERT_EQ(stat(folder.fn_str(), &info), 0);
    // The mask drops the file type bits and leaves the permissions: 0700 gives access to the owner
    // alone.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_TRUE(wxFileName(folder).GetPath() == sandbox.File(wxS("tmp")));
    // The path was copied beforehand, so the folder can still be looked for after the cancel.
    resize.Cancel();
    EXPECT_FALSE(wxDirExists(folder));
    EXPECT_FALSE(resize.IsRunning());
}

} // namespace
