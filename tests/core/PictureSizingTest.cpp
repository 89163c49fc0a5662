/*
 * Checks how pictures are fitted into a box, copied without their extras, scaled down in memory
 * and written out as smaller JPEG files. The size arithmetic is tested alone from a table. The
 * in-memory tests run on a computed byte pattern, so they need no picture file. The last test
 * shells out to build a real photo and points TMPDIR at a private folder, where it can count what
 * the resizing leaves behind.
 */
#include "core/PictureSizing.h"

#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/image.h>

#include <cstdlib>
#include <memory>

namespace {

TEST(PictureSizing, FitsSizesIntoBoxes)
{
    // With onlyShrink false a smaller picture is enlarged to the box: 100x80 into 160x120 has
    // ratios 1.6 and 1.5, and the smaller one gives 150x120. With it true the same picture stays
    // 100x80.
    struct FitCase
    {
        int width, height, boxWidth, boxHeight;
        bool onlyShrink;
        int fitWidth, fitHeight;
    };
    // Fitted sides are cut, not rounded, so the float ratio shows. 4000x3000 into 320 uses 0.08,
    // stored slightly low, and 3000 rows become 239. 1600x1200 uses 0.2, stored slightly high, and
    // 1200 rows become 240.
    const FitCase cases[] = {
        // 0.16 in single precision lies just below 0.16; equal ratios take the height branch.
        {1000, 750, 160, 120, false, 159, 120},
        {640, 480, 100, 100, false, 100, 75},
        {480, 640, 100, 100, false, 75, 100},
        {100, 80, 160, 120, true, 100, 80},
        {100, 80, 160, 120, false, 150, 120},
        // Only one side too big still shrinks.
        {200, 80, 160, 120, true, 160, 64},
        {4000, 3000, 320, 320, true, 320, 239},
        {1600, 1200, 320, 320, true, 320, 240},
        {600, 400, 320, 320, true, 320, 213},
        // A picture without area has nothing to fit.
        {0, 100, 160, 120, false, 0, 0},
        {100, 0, 160, 120, true, 0, 0},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " into " << c.boxWidth << "x"
                                        << c.boxHeight << (c.onlyShrink ? " only shrinking" : ""));
        EXPECT_EQ(wxSize(c.fitWidth, c.fitHeight),
                  FitSizeToBox(c.width, c.height, c.boxWidth, c.boxHeight, c.onlyShrink));
    }
}

// The bytes step by 7 and wrap at 256, so byte 37 holds 259 - 256 = 3. Neighbouring bytes always
// differ, which lets a shifted or partial copy show up in a comparison.
wxImage MakePattern(int width, int height)
{
    wxImage image(width, height);
    unsigned char* data = image.GetData();
    for (int i = 0; i < width * height * 3; ++i)
        data[i] = static_cast<unsigned char>(i * 7);
    return image;
}

TEST(PictureSizing, ClonesRgbOnly)
{
    wxImage source = MakePattern(40, 30);
    // Alpha comes before the mask because InitAlpha turns an existing mask into transparency and
    // removes it, and the source must carry both.
    source.InitAlpha();
    source.SetMaskColour(1, 2, 3);
    std::unique_ptr<wxImage> copy(CloneImageRgb(source));
    ASSERT_TRUE(copy && copy->IsOk());
    EXPECT_EQ(source.GetSize(), copy->GetSize());
    EXPECT_FALSE(copy->HasAlpha());
    EXPECT_FALSE(copy->HasMask());
    EXPECT_EQ(0, memcmp(source.GetData(), copy->GetData(), 40 * 30 * 3));
    // wxImage shares its pixels between plain copies, and writing through GetData does not
    // separate them. Changing the source's first byte from 0 to 255 therefore proves that the
    // clone has its own buffer.
    source.GetData()[0] ^= 0xFF;
    EXPECT_NE(source.GetData()[0], copy->GetData()[0]);

    EXPECT_EQ(nullptr, CloneImageRgb(wxImage()));
}

TEST(PictureSizing, ScalesCopiesOnlyDown)
{
    const wxImage source = MakePattern(400, 300);
    std::unique_ptr<wxImage> smaller(CreateScaledImageCopy(source, 100, 100));
    ASSERT_TRUE(smaller);
    EXPECT_EQ(wxSize(100, 75), smaller->GetSize());
    EXPECT_EQ(wxSize(400, 300), source.GetSize());

    std::unique_ptr<wxImage> same(CreateScaledImageCopy(source, 800, 800));
    EXPECT_EQ(wxSize(400, 300), same->GetSize());
    // No limit, or only half of one, leaves the size alone.
    std::unique_ptr<wxImage> unlimited(CreateScaledImageCopy(source, 0, 0));
    EXPECT_EQ(wxSize(400, 300), unlimited->GetSize());
    std::unique_ptr<wxImage> halfLimited(CreateScaledImageCopy(source, 0, 50));
    EXPECT_EQ(wxSize(400, 300), halfLimited->GetSize());
    // A picture of the box's own shape fills it (FitSizeToBox would give 639).
    std::unique_ptr<wxImage> exact(CreateScaledImageCopy(MakePattern(4000, 3000), 640, 480));
    EXPECT_EQ(wxSize(640, 480), exact->GetSize());
    // A sliver keeps one pixel rather than vanishing.
    std::unique_ptr<wxImage> sliver(CreateScaledImageCopy(MakePattern(1000, 2), 100, 100));
    EXPECT_EQ(wxSize(100, 1), sliver->GetSize());
}

// The temporary folder of the code under test, for the life of the object.
class TempFolderOverride
{
public:
    explicit TempFolderOverride(const wxString& folder)
    {
        const char* old = std::getenv("TMPDIR");
        // An unset TMPDIR and an empty one are different states, so a flag records which it was.
        // The value is copied before setenv, which may invalidate the pointer from getenv.
        m_hadOld = old != nullptr;
        if (old)
            m_old = old;
        setenv("TMPDIR", folder.utf8_str(), 1);
    }
    ~TempFolderOverride()
    {
        if (m_hadOld)
            setenv("TMPDIR", m_old.c_str(), 1);
        else
            unsetenv("TMPDIR");
    }

private:
    bool m_hadOld = false;
    std::string m_old;
};

// Without wxDIR_DIRS the count stays in the folder itself. Hidden files are included so that a
// leftover dot file is noticed too.
size_t CountFiles(const wxString& folder)
{
    wxArrayString files;
    return wxDir::GetAllFiles(folder, &files, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
}

TEST(PictureSizing, MakesResizedCopiesThatKeepMetadata)
{
    test::TempDir source;
    test::TempDir temp;
    // Declared after temp, so it is destroyed first and TMPDIR is restored while that folder's
    // object still exists.
    TempFolderOverride tempFolder(temp.Path());
    const wxString photo = source.File("holiday.jpg");
    ASSERT_EQ(0, test::RunShell("convert -size 640x480 gradient:yellow-navy '" + photo + "' && exiv2 -M'set "
                                "Exif.Image.Artist Jo Bloggs' '" + photo + "'"));

    const wxString copy = CreateResizedImageCopy(photo, 160, 160);
    // Getting the given path back means that no copy was made, so the checks on the copy would be
    // reading the original.
    ASSERT_NE(photo, copy);
    EXPECT_EQ(temp.Path(), wxFileName(copy).GetPath());
    EXPECT_EQ("jpg", wxFileName(copy).GetExt());
    EXPECT_EQ("160x120", test::CaptureShell("identify -format '%wx%h' '" + copy + "'"));
    EXPECT_EQ("Jo Bloggs", test::CaptureShell("exiv2 -Pv -g Exif.Image.Artist '" + copy + "'"));
    EXPECT_EQ(1u, CountFiles(temp.Path()));

    // Nothing to make: the given path, and nothing written.
    const wxString notPicture = source.File("notes.png");
    ASSERT_EQ(0, test::RunShell("echo 'not a picture' > '" + notPicture + "'"));
    {
        wxLogNull quiet;
        EXPECT_EQ(notPicture, CreateResizedImageCopy(notPicture, 160, 160));
        EXPECT_EQ(source.File("gone.jpg"), CreateResizedImageCopy(source.File("gone.jpg"), 160, 160));
    }
    EXPECT_EQ(photo, CreateResizedImageCopy(photo, 0, 160));
    // Still the one file from the first call: none of the three calls that returned their own path
    // left anything behind.
    EXPECT_EQ(1u, CountFiles(temp.Path()));
}

} // namespace
