// Copies of the library onto a device node: which files land where, the
// events the progress panel hears and in what order, a second run, a stop in
// the middle, and a run without a library. Copies are compared with cmp.

#include "core/AppEvents.h"
#include "core/ContentItem.h"
#include "core/ContentList.h"
#include "core/GraphicsFolder.h"
#include "core/NodeRegistry.h"
#include "core/ProgramFolders.h"
#include "core/ThreadRegistry.h"
#include "devices/disk/NodeDisk.h"
#include "devices/transfer/CopyMediaThread.h"
#include "library/NodeDB.h"
#include "tests/common/TestSupport.h"
#include "tests/core/ImportEventTrace.h"
#include "tests/core/LibraryFixture.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/filename.h>

#include <atomic>
#include <vector>

namespace {

using test::ShellQuote;

// The panel's side: "C" per counts event (the counts kept as
// "photos/videos/songs"), "R" per refresh, "D" for the end.
class CopyTrace : public test::ImportEventTrace
{
public:
    CopyTrace()
    {
        Bind(wxEVT_IMPORT_COUNTS, [this](wxCommandEvent& event) {
            EXPECT_EQ(event.GetEventObject(), this);
            AddCounts(event);
        });
        Bind(wxEVT_REFRESH_CURRENT_VIEW, [this](wxCommandEvent&) { Add(wxS("R")); });
        Bind(wxEVT_COPY_TO_DEVICE_DONE, [this](wxCommandEvent&) { AddEnd(); });
    }
};

// A device whose transfer can ask the running copy to stop once it has
// copied a given number of items.
class Device : public NodeDisk
{
public:
    bool TransferItem(ContentItem* item) override
    {
        const bool copied = NodeDisk::TransferItem(item);
        if (++m_transfers == m_stopAfter && m_copy)
            m_copy->Stop();  // from the thread itself: only asks
        return copied;
    }

    std::atomic<int> m_transfers{0};
    int m_stopAfter = -1;
    VDThread* m_copy = nullptr;
};

class CopyMediaRuns : public test::LibraryFixture
{
protected:
    CopyMediaRuns()
    {
        wxFileName graphics = wxFileName::DirName(m_graphics.Path());
        graphics.MakeRelativeTo(GetProgramFolderPath());
        m_config->Write(wxS("/Paths/Graphics"), graphics.GetPath());
        m_previousFolder = GetGraphicsFolderInstance();
        SetGraphicsFolderInstance(&m_folder);
        EXPECT_TRUE(test::WriteTextFile(m_graphics.Path() + wxS("/Devices/0781-5567.xml"),
                                        wxS("<Data><DeviceName>Sandy</DeviceName><PhotoFolder>DCIM</PhotoFolder>"
                                            "<ImportMedia/></Data>")));
        m_device = new Device;
        m_device->SetRootPath(m_drive.Path());
        m_device->SetName(wxS("Removable Drive"));
        EXPECT_TRUE(m_device->LoadDeviceProfile(wxS("0781"), wxS("5567")));
    }

    ~CopyMediaRuns() override
    {
        m_threads.StopAllThreads(false);
        SetGraphicsFolderInstance(m_previousFolder);
    }

    // The library with two photos, two songs and a video.
    void FillLibrary()
    {
        m_library = new NodeDB;
        m_nodes.AddNode(m_library);
        m_nodes.AddNode(m_device);
        const struct
        {
            int mediaType;
            const char* name;
            const char* fixture;
        } files[] = {
            {ContentItem::MEDIA_PHOTO, "one.jpg", "photo_exif.jpg"},
            {ContentItem::MEDIA_PHOTO, "two.jpg", "photo_iptc_xmp.jpg"},
            {ContentItem::MEDIA_MUSIC, "first.mp3", "song_id3v24.mp3"},
            {ContentItem::MEDIA_MUSIC, "second.flac", "song_tagged.flac"},
            {ContentItem::MEDIA_VIDEO, "clip.avi", "video.avi"},
        };
        for (const auto& file : files) {
            const wxString path = m_sources.File(file.name);
            ASSERT_TRUE(wxCopyFile(test::FixturePath(file.fixture), path));
            ASSERT_GT(m_library->ImportFile(file.mediaType, path), 0) << file.name;
        }
    }

    void Run(int mediaMask)
    {
        m_trace.Clear();
        auto* thread = new CopyMediaThread(m_device, mediaMask);
        thread->SetEventSink(&m_trace);
        m_device->m_copy = thread;
        ASSERT_TRUE(thread->Start());
        ASSERT_TRUE(test::PumpUntil([this] { return m_trace.m_done; }));
    }

    // Every file on the device, relative to its root, sorted.
    std::vector<wxString> DeviceFiles() const
    {
        wxArrayString found;
        wxDir::GetAllFiles(m_drive.Path(), &found, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
        std::vector<wxString> files;
        for (wxString path : found) {
            path.Replace(m_drive.Path() + wxS("/"), wxString(), false);
            files.push_back(path);
        }
        std::sort(files.begin(), files.end());
        return files;
    }

    // The library file that cmp finds equal to a device file; empty for none.
    wxString SourceOf(const wxString& onDevice) const
    {
        return test::CaptureShell(wxString::Format(
            "for f in %s/*; do cmp -s %s \"$f\" && basename \"$f\"; done", ShellQuote(m_sources.Path()),
            ShellQuote(m_drive.Path() + wxS("/") + onDevice)));
    }

    test::TempDir m_graphics;
    test::TempDir m_drive;
    test::TempDir m_sources;
    GraphicsFolder m_folder;
    GraphicsFolder* m_previousFolder = nullptr;
    ThreadRegistry m_threads;
    NodeRegistry m_nodes;
    NodeDB* m_library = nullptr;
    Device* m_device = nullptr;
    CopyTrace m_trace;
};

TEST_F(CopyMediaRuns, PhotosThenSongsLandInTheProfileFoldersOnceAndNeverTwice)
{
    FillLibrary();
    Run(1 | 4);

    // All photos first, then the songs; the video stays behind.
    EXPECT_EQ(m_trace.m_counts, (std::vector<wxString>{wxS("1/0/0"), wxS("2/0/0"), wxS("2/0/1"), wxS("2/0/2")}));
    EXPECT_EQ(m_trace.m_text, wxS("C C R C C R R R D"));
    const std::vector<wxString> files = DeviceFiles();
    ASSERT_EQ(files.size(), 4u) << wxJoin(wxArrayString(files.size(), files.data()), ' ');
    int photos = 0;
    int songs = 0;
    std::vector<wxString> sources;
    for (const wxString& file : files) {
        sources.push_back(SourceOf(file));
        if (file.StartsWith(wxS("DCIM/")))
            ++photos;
        else if (file.StartsWith(wxS("Music/")) && file.Contains(wxS("Fixture Album")))
            ++songs;
    }
    std::sort(sources.begin(), sources.end());
    EXPECT_EQ(sources, (std::vector<wxString>{wxS("first.mp3"), wxS("one.jpg"), wxS("second.flac"), wxS("two.jpg")}));
    EXPECT_EQ(photos, 2);
    EXPECT_EQ(songs, 2);
    // The library was asked for its videos all the same.
    EXPECT_TRUE(m_library->IsContentLoaded(ContentItem::MEDIA_VIDEO));

    // Everything is there already: nothing copied, nothing counted, yet the
    // view is refreshed and the end reported.
    Run(1 | 2 | 4);
    EXPECT_EQ(m_trace.m_text, wxS("C R R D"));
    EXPECT_EQ(m_trace.m_counts, std::vector<wxString>{wxS("0/1/0")});
    const std::vector<wxString> after = DeviceFiles();
    // The video comes with its side files: thumbnail and details.
    EXPECT_EQ(after.size(), 7u) << wxJoin(wxArrayString(after.size(), after.data()), ' ');
}

TEST_F(CopyMediaRuns, AStopEndsAfterTheItemInProgressWithWholeFiles)
{
    FillLibrary();
    m_device->m_stopAfter = 3;
    Run(1 | 2 | 4);

    // The third copy finished whole but is not counted: the stop came first.
    EXPECT_EQ(m_trace.m_counts, (std::vector<wxString>{wxS("1/0/0"), wxS("2/0/0")}));
    EXPECT_EQ(m_trace.m_text, wxS("C C R R D"));
    const std::vector<wxString> files = DeviceFiles();
    EXPECT_EQ(files.size(), 3u);
    for (const wxString& file : files)
        EXPECT_FALSE(SourceOf(file).empty()) << file;
}

TEST_F(CopyMediaRuns, WithoutALibraryOnlyTheEndIsReported)
{
    m_nodes.AddNode(m_device);
    Run(7);
    EXPECT_EQ(m_trace.m_text, wxS("D"));
    EXPECT_TRUE(DeviceFiles().empty());
}

} // namespace
