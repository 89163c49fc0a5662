// Turning a photo and saving it, as the photo views do: the JPEG's blocks are
// moved, not decoded and encoded again, wherever its sides allow a perfect
// turn, and every metadata segment stays, its EXIF thumbnail turned along.
// Photos made by ImageMagick and exiv2; pixels compared by ImageMagick,
// metadata read back by exiv2.

#include "core/JPEGFile.h"
#include "core/LosslessJpegTurn.h"
#include "core/PictureOrientation.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

wxString Shell(const wxString& format, const wxString& path)
{
    return test::CaptureShell(wxString::Format(format, test::ShellQuote(path)));
}

wxString Exiv2Value(const wxString& path, const wxString& key)
{
    return test::CaptureShell(wxString::Format(wxS("exiv2 -q -Pv -K %s %s 2>/dev/null"), key, test::ShellQuote(path)));
}

// Pixels that differ between two pictures, as ImageMagick counts them.
wxString DifferentPixels(const wxString& first, const wxString& second)
{
    return test::CaptureShell(wxString::Format(wxS("compare -metric AE %s %s null: 2>&1"), test::ShellQuote(first),
                                               test::ShellQuote(second)));
}

// The EXIF thumbnail's size, "w h"; empty without one.
wxString ThumbnailSize(const wxString& path, const test::TempDir& dir)
{
    const wxString out = dir.File(wxS("thumb"));
    test::RunShell(wxString::Format(wxS("rm -f %s-thumb.jpg; cp %s %s.jpg && exiv2 -q -et %s.jpg"),
                                    test::ShellQuote(out), test::ShellQuote(path), test::ShellQuote(out),
                                    test::ShellQuote(out)));
    return test::CaptureShell(wxString::Format(wxS("identify -format '%%w %%h' %s-thumb.jpg 2>/dev/null"),
                                               test::ShellQuote(out)));
}

const char* const GRAINY = "+noise Gaussian -quality 95 -sampling-factor 1x1";

// A photo (by default grainy, quality 95, chroma not subsampled; look gives
// other ImageMagick settings) with a date, an orientation, an EXIF thumbnail
// of 160 x 120, an IPTC keyword, an XMP title and a comment.
wxString MakePhoto(const test::TempDir& dir, const wxString& name, int width, int height, int orientation,
                   const char* look = GRAINY)
{
    const wxString path = dir.File(name);
    const wxString command = wxString::Format(
        wxS("cd %s && convert -size %dx%d -seed 7 plasma:fractal %s "
            "-set comment 'made for the test' %s && convert -size 160x120 gradient:yellow-navy %s "
            "&& mv %s %s-thumb.jpg && exiv2 -it %s && rm %s-thumb.jpg "
            "&& exiv2 -M'set Exif.Photo.DateTimeOriginal 2009:05:01 10:00:00' -M'set Exif.Image.Orientation %d' "
            "-M'set Iptc.Application2.Keywords beach' -M'set Xmp.dc.title lang=\"x-default\" Sea' %s"),
        test::ShellQuote(dir.Path()), width, height, look, name, wxS("t.jpg"), wxS("t.jpg"),
        wxFileName(name).GetName(), name, wxFileName(name).GetName(), orientation, name);
    EXPECT_EQ(test::RunShell(command), 0) << command;
    return path;
}

// What the photo views do: the held file turned and saved, then turned again.
void TurnAndSave(std::unique_ptr<JPEGFile>& held, const wxString& path, bool clockwise)
{
    std::unique_ptr<JPEGFile> turned = held->MakeRotated(clockwise);
    ASSERT_TRUE(turned);
    ASSERT_TRUE(turned->Save(path));
    held = std::move(turned);
}

std::unique_ptr<JPEGFile> LoadHeld(const wxString& path)
{
    auto held = std::make_unique<JPEGFile>();
    EXPECT_TRUE(held->Load(path));
    return held;
}

void ExpectMetadataKept(const wxString& path)
{
    EXPECT_EQ(Exiv2Value(path, wxS("Exif.Image.Orientation")), wxS("1"));
    EXPECT_EQ(Exiv2Value(path, wxS("Exif.Photo.DateTimeOriginal")), wxS("2009:05:01 10:00:00"));
    EXPECT_EQ(Exiv2Value(path, wxS("Iptc.Application2.Keywords")), wxS("beach"));
    EXPECT_EQ(Exiv2Value(path, wxS("Xmp.dc.title")), wxS("lang=\"x-default\" Sea"));
    EXPECT_EQ(test::CaptureShell(wxString::Format(wxS("exiv2 -q -pc %s"), test::ShellQuote(path))),
              wxS("made for the test"));
}

class LosslessRotation : public ::testing::Test
{
protected:
    void SetUp() override { wxInitAllImageHandlers(); }
    test::TempDir m_dir;
};

TEST_F(LosslessRotation, FourTurnsRightGiveBackEveryPixelAndTheMetadata)
{
    const wxString path = MakePhoto(m_dir, wxS("photo.jpg"), 640, 480, 1);
    const wxString original = m_dir.File(wxS("original.jpg"));
    ASSERT_TRUE(wxCopyFile(path, original));
    ASSERT_EQ(Shell(wxS("identify -format '%%[jpeg:sampling-factor]' %s"), path), wxS("1x1,1x1,1x1"));

    std::unique_ptr<JPEGFile> held = LoadHeld(path);
    TurnAndSave(held, path, true);
    // Once: the blocks turned as jpegtran turns them, nothing encoded again.
    const wxString reference = m_dir.File(wxS("reference.jpg"));
    ASSERT_EQ(test::RunShell(wxString::Format(wxS("jpegtran -perfect -rotate 90 -copy none %s > %s"),
                                              test::ShellQuote(original), test::ShellQuote(reference))),
              0);
    EXPECT_EQ(DifferentPixels(path, reference), wxS("0"));
    EXPECT_EQ(Shell(wxS("identify -format '%%w %%h %%[jpeg:sampling-factor]' %s"), path), wxS("480 640 1x1,1x1,1x1"));
    EXPECT_EQ(ThumbnailSize(path, m_dir), wxS("120 160")) << "the thumbnail turned along";
    ExpectMetadataKept(path);

    for (int turn = 2; turn <= 4; ++turn)
        TurnAndSave(held, path, true);
    EXPECT_EQ(DifferentPixels(path, original), wxS("0"));
    EXPECT_EQ(ThumbnailSize(path, m_dir), wxS("160 120"));
    ExpectMetadataKept(path);
    // Left and right again: still every pixel.
    TurnAndSave(held, path, false);
    held = LoadHeld(path);
    TurnAndSave(held, path, true);
    EXPECT_EQ(DifferentPixels(path, original), wxS("0"));
}

TEST_F(LosslessRotation, APhotoTurnedByItsExifTurnsFromItsStoredPicture)
{
    // Stored on its side (orientation 6): a turn to the right is half a turn
    // of the stored blocks.
    const wxString path = MakePhoto(m_dir, wxS("side.jpg"), 320, 240, 6);
    const wxString reference = m_dir.File(wxS("reference.jpg"));
    ASSERT_EQ(test::RunShell(wxString::Format(wxS("jpegtran -perfect -rotate 180 -copy none %s > %s"),
                                              test::ShellQuote(path), test::ShellQuote(reference))),
              0);
    std::unique_ptr<JPEGFile> held = LoadHeld(path);
    EXPECT_EQ(held->GetImage()->GetSize(), wxSize(240, 320)) << "held as it is seen";
    TurnAndSave(held, path, true);
    EXPECT_EQ(DifferentPixels(path, reference), wxS("0"));
    EXPECT_EQ(ThumbnailSize(path, m_dir), wxS("160 120"));
    ExpectMetadataKept(path);
}

TEST_F(LosslessRotation, SidesOfPartBlocksAreEncodedAgainWithTheSameMetadata)
{
    // 4:4:4 blocks are 8 pixels: a side of 301 has no perfect quarter turn,
    // while a mirror across the 400 is whole blocks.
    const wxString path = MakePhoto(m_dir, wxS("odd.jpg"), 400, 301, 1);
    std::vector<unsigned char> bytes;
    {
        wxFFile file(path, wxS("rb"));
        bytes.resize(static_cast<size_t>(file.Length()));
        ASSERT_EQ(file.Read(bytes.data(), bytes.size()), bytes.size());
    }
    std::vector<unsigned char> out;
    EXPECT_FALSE(TurnJpegLosslessly(bytes.data(), bytes.size(), 6, out));
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(TurnJpegLosslessly(bytes.data(), bytes.size(), 2, out));

    std::unique_ptr<JPEGFile> held = LoadHeld(path);
    TurnAndSave(held, path, false);
    EXPECT_EQ(Shell(wxS("identify -format '%%w %%h' %s"), path), wxS("301 400"));
    EXPECT_EQ(ThumbnailSize(path, m_dir), wxS("120 160"));
    ExpectMetadataKept(path);
}

TEST_F(LosslessRotation, FourTurnsOfAWholeBlockPhotoDoNotGrowIt)
{
    // 4:2:0 blocks are 16 pixels, whole in 1024 x 768; ImageMagick's file
    // has Huffman tables made for it.
    const wxString path =
        MakePhoto(m_dir, wxS("photo.jpg"), 1024, 768, 1, "-blur 0x1 -quality 85 -sampling-factor 2x2");
    const wxString original = m_dir.File(wxS("original.jpg"));
    ASSERT_TRUE(wxCopyFile(path, original));
    const double before = wxFileName::GetSize(original).ToDouble();

    std::unique_ptr<JPEGFile> held = LoadHeld(path);
    for (int turn = 1; turn <= 4; ++turn)
        TurnAndSave(held, path, true);
    EXPECT_EQ(DifferentPixels(path, original), wxS("0"));
    const double after = wxFileName::GetSize(path).ToDouble();
    EXPECT_LE(std::abs(after - before), 0.02 * before) << after << " bytes, were " << before;
    EXPECT_EQ(ThumbnailSize(path, m_dir), wxS("160 120"));
    ExpectMetadataKept(path);
}

TEST_F(LosslessRotation, PartBlockTurnsEncodeWithThePhotosOwnTablesAndSampling)
{
    // 900 is no whole number of blocks: every turn encodes again, each from
    // the file the last one wrote.
    const wxString path =
        MakePhoto(m_dir, wxS("photo.jpg"), 1200, 900, 1, "-blur 0x1 -quality 90 -sampling-factor 1x1");
    const wxString original = m_dir.File(wxS("original.jpg"));
    ASSERT_TRUE(wxCopyFile(path, original));
    const wxString encoding = wxS("identify -format '%%w %%h %%[jpeg:sampling-factor] %%Q' %s");
    ASSERT_EQ(Shell(encoding, original), wxS("1200 900 1x1,1x1,1x1 90"));

    for (int turn = 1; turn <= 4; ++turn) {
        std::unique_ptr<JPEGFile> held = LoadHeld(path);
        TurnAndSave(held, path, true);
        EXPECT_EQ(Shell(encoding, path), turn % 2 ? wxS("900 1200 1x1,1x1,1x1 90") : wxS("1200 900 1x1,1x1,1x1 90"))
            << "turn " << turn;
    }
    double psnr = 0;
    const wxString measured = test::CaptureShell(wxString::Format(
        wxS("compare -metric PSNR %s %s null: 2>&1"), test::ShellQuote(original), test::ShellQuote(path)));
    ASSERT_TRUE(measured.BeforeFirst(' ').ToCDouble(&psnr)) << measured;
    EXPECT_GE(psnr, 40.0);
    ExpectMetadataKept(path);
}

TEST(Orientations, ComposeAsTurnsAndMirrorsDo)
{
    wxImage picture(3, 2);
    for (int i = 0; i < 6; ++i)
        picture.SetRGB(i % 3, i / 3, static_cast<unsigned char>(40 * i), 0, 0);
    const auto same = [](const wxImage& a, const wxImage& b) {
        return a.GetSize() == b.GetSize() &&
               std::equal(a.GetData(), a.GetData() + a.GetWidth() * a.GetHeight() * 3, b.GetData());
    };
    for (int first = 1; first <= 8; ++first) {
        for (int then = 1; then <= 8; ++then) {
            const wxImage both = OrientPicture(OrientPicture(picture, first), then);
            EXPECT_TRUE(same(both, OrientPicture(picture, ComposeOrientations(first, then))))
                << first << " then " << then;
        }
    }
}

} // namespace
