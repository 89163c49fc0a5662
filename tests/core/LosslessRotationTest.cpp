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

// The EXIF thumbnail as exiv2 extracts it, in name-thumb.jpg; that file is
// missing without one.
wxString ExtractThumbnail(const wxString& path, const test::TempDir& dir, const wxString& name = wxS("thumb"))
{
    const wxString out = dir.File(name);
    test::RunShell(wxString::Format(wxS("rm -f %s-thumb.jpg; cp %s %s.jpg && exiv2 -q -et %s.jpg"),
                                    test::ShellQuote(out), test::ShellQuote(path), test::ShellQuote(out),
                                    test::ShellQuote(out)));
    return out + wxS("-thumb.jpg");
}

// The EXIF thumbnail's size, "w h"; empty without one.
wxString ThumbnailSize(const wxString& path, const test::TempDir& dir)
{
    return Shell(wxS("identify -format '%%w %%h' %s 2>/dev/null"), ExtractThumbnail(path, dir));
}

// The EXIF block as exiftool extracts it: its size, the thumbnail's offset
// and length in it, and how many JPEG starts of image it holds (one for
// each thumbnail, old or new).
struct ExifBlock
{
    double size = 0;
    double thumbnailOffset = 0;
    double thumbnailLength = 0;
    long starts = 0;
};

ExifBlock ReadExifBlock(const wxString& path, const test::TempDir& dir)
{
    const wxString block = dir.File(wxS("exif.bin"));
    EXPECT_EQ(test::RunShell(wxString::Format(wxS("exiftool -b -EXIF %s > %s"), test::ShellQuote(path),
                                              test::ShellQuote(block))),
              0);
    ExifBlock read;
    read.size = wxFileName::GetSize(block).ToDouble();
    EXPECT_TRUE(Exiv2Value(path, wxS("Exif.Thumbnail.JPEGInterchangeFormat")).ToCDouble(&read.thumbnailOffset));
    EXPECT_TRUE(Exiv2Value(path, wxS("Exif.Thumbnail.JPEGInterchangeFormatLength")).ToCDouble(&read.thumbnailLength));
    EXPECT_TRUE(Shell(wxS("LC_ALL=C grep -obUaP '\\xff\\xd8\\xff' %s | wc -l"), block).ToLong(&read.starts));
    return read;
}

// Every EXIF, XMP, IPTC and ICC value and the comment, as exiftool and exiv2
// read them, but for the orientation, the thumbnail's place and length and
// where the directories lie.
wxString ReadMetadata(const wxString& path)
{
    const wxString quoted = test::ShellQuote(path);
    return test::CaptureShell(wxString::Format(
        wxS("exiftool -a -G1 -s -n -sort -EXIF:all -XMP:all -IPTC:all -ICC_Profile:all -Comment -Warning "
            "-x Orientation -x ThumbnailOffset -x ThumbnailLength -x ThumbnailImage %s && "
            "exiv2 -q -PEIXkycv %s | "
            "grep -v 'Orientation\\|JPEGInterchangeFormat\\|ExifTag\\|GPSTag\\|InteroperabilityTag'"),
        quoted, quoted));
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

// One entry of a little-endian TIFF directory; value bytes of more than 4
// are kept after the directory.
struct TiffEntry
{
    unsigned int tag;
    unsigned int type;
    unsigned int count;
    std::vector<unsigned char> value;
};

void PutLittle(std::vector<unsigned char>& bytes, size_t at, unsigned long value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes[at + static_cast<size_t>(i)] = static_cast<unsigned char>(value >> (8 * i));
}

std::vector<unsigned char> Little(unsigned long value, int size)
{
    std::vector<unsigned char> bytes(static_cast<size_t>(size));
    PutLittle(bytes, 0, value, size);
    return bytes;
}

std::vector<unsigned char> Text(const std::string& text)
{
    return std::vector<unsigned char>(text.c_str(), text.c_str() + text.size() + 1);
}

// Appends a directory and its long values to the block, at an even offset;
// returns that offset.
size_t AppendDirectory(std::vector<unsigned char>& block, const std::vector<TiffEntry>& entries)
{
    block.resize(block.size() + block.size() % 2);
    const size_t start = block.size();
    block.resize(start + 2 + entries.size() * 12 + 4);
    PutLittle(block, start, entries.size(), 2);
    for (size_t i = 0; i < entries.size(); ++i) {
        const size_t at = start + 2 + i * 12;
        const TiffEntry& entry = entries[i];
        PutLittle(block, at, entry.tag, 2);
        PutLittle(block, at + 2, entry.type, 2);
        PutLittle(block, at + 4, entry.count, 4);
        if (entry.value.size() <= 4) {
            std::copy(entry.value.begin(), entry.value.end(), block.begin() + static_cast<std::ptrdiff_t>(at + 8));
        } else {
            block.resize(block.size() + block.size() % 2);
            PutLittle(block, at + 8, block.size(), 4);
            block.insert(block.end(), entry.value.begin(), entry.value.end());
        }
    }
    return start;
}

// The value field of the directory's entry of the tag.
size_t ValueField(const std::vector<unsigned char>& block, size_t directory, unsigned int tag)
{
    const auto little16 = [&](size_t at) { return static_cast<unsigned int>(block[at] | (block[at + 1] << 8)); };
    for (size_t at = directory + 2; at < directory + 2 + 12 * little16(directory); at += 12) {
        if (little16(at) == tag)
            return at + 8;
    }
    return 0;
}

// Where an EXIF block puts its maker note.
enum MakerNote { NO_MAKER_NOTE, MAKER_NOTE_AFTER, MAKER_NOTE_BEFORE };

// Gives the photo an EXIF block laid out as none of the tools here lays one
// out: the thumbnail's directory and the thumbnail (the one exiv2 extracts)
// before the GPS directory, and before the EXIF directory but where that
// holds a maker note put before them.
bool PutThumbnailFirst(const wxString& path, const test::TempDir& dir, MakerNote makerNote)
{
    std::vector<unsigned char> photo;
    std::vector<unsigned char> thumbnail;
    for (auto [name, bytes] : {std::make_pair(path, &photo), std::make_pair(ExtractThumbnail(path, dir), &thumbnail)}) {
        wxFFile file(name, wxS("rb"));
        if (!file.IsOpened())
            return false;
        bytes->resize(static_cast<size_t>(file.Length()));
        if (file.Read(bytes->data(), bytes->size()) != bytes->size())
            return false;
    }
    const unsigned int SHORT = 3;
    const unsigned int LONG = 4;
    std::vector<unsigned char> block = {'I', 'I', 42, 0, 8, 0, 0, 0};
    const size_t ifd0 = AppendDirectory(block, {{0x010F, 2, 6, Text("Maker")},
                                                {0x0110, 2, 13, Text("Model 10 Pro")},
                                                {0x0112, SHORT, 1, Little(1, 2)},
                                                {0x8769, LONG, 1, Little(0, 4)},
                                                {0x8825, LONG, 1, Little(0, 4)}});
    std::vector<TiffEntry> exif = {{0x9003, 2, 20, Text("2009:05:01 10:00:00")},
                                   {0x9286, 7, 12, {'A', 'S', 'C', 'I', 'I', 0, 0, 0, 'h', 'i', 'l', 'l'}},
                                   {0xA002, LONG, 1, Little(1024, 4)},
                                   {0xA003, LONG, 1, Little(768, 4)}};
    if (makerNote != NO_MAKER_NOTE) {
        std::vector<unsigned char> note(200);
        for (size_t i = 0; i < note.size(); ++i)
            note[i] = static_cast<unsigned char>(i * 7);
        exif.insert(exif.begin() + 1, {0x927C, 7, static_cast<unsigned int>(note.size()), note});
    }
    const auto appendExif = [&] { PutLittle(block, ValueField(block, ifd0, 0x8769), AppendDirectory(block, exif), 4); };
    if (makerNote == MAKER_NOTE_BEFORE)
        appendExif();
    const size_t ifd1 = AppendDirectory(block, {{0x0103, SHORT, 1, Little(6, 2)},
                                                {0x0201, LONG, 1, Little(0, 4)},
                                                {0x0202, LONG, 1, Little(thumbnail.size(), 4)}});
    PutLittle(block, ifd0 + 2 + 5 * 12, ifd1, 4);
    PutLittle(block, ValueField(block, ifd1, 0x0201), block.size(), 4);
    block.insert(block.end(), thumbnail.begin(), thumbnail.end());
    if (makerNote != MAKER_NOTE_BEFORE)
        appendExif();
    std::vector<unsigned char> north = Little(48, 4);
    for (unsigned long part : {1UL, 51UL, 1UL, 0UL, 1UL}) {
        const std::vector<unsigned char> bytes = Little(part, 4);
        north.insert(north.end(), bytes.begin(), bytes.end());
    }
    const size_t gps = AppendDirectory(block, {{0x0001, 2, 2, Text("N")}, {0x0002, 5, 3, north}});
    PutLittle(block, ValueField(block, ifd0, 0x8825), gps, 4);

    // The photo's own EXIF block, exiv2's, is replaced.
    const std::vector<unsigned char> exifStart = {'E', 'x', 'i', 'f', 0, 0};
    const auto found = std::search(photo.begin(), photo.end(), exifStart.begin(), exifStart.end());
    const size_t app1 = static_cast<size_t>(found - photo.begin()) - 4;
    if (found == photo.end() || photo[app1] != 0xFF || photo[app1 + 1] != 0xE1)
        return false;
    const size_t oldLength = static_cast<size_t>((photo[app1 + 2] << 8) | photo[app1 + 3]);
    std::vector<unsigned char> segment = {0xFF, 0xE1, 0, 0};
    segment.insert(segment.end(), exifStart.begin(), exifStart.end());
    segment.insert(segment.end(), block.begin(), block.end());
    PutLittle(segment, 2, (segment.size() - 2) >> 8, 1);
    PutLittle(segment, 3, (segment.size() - 2) & 0xFF, 1);
    photo.erase(photo.begin() + static_cast<std::ptrdiff_t>(app1),
                photo.begin() + static_cast<std::ptrdiff_t>(app1 + 2 + oldLength));
    photo.insert(photo.begin() + static_cast<std::ptrdiff_t>(app1), segment.begin(), segment.end());
    wxFFile out(path, wxS("wb"));
    return out.IsOpened() && out.Write(photo.data(), photo.size()) == photo.size() && out.Close();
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

TEST_F(LosslessRotation, FourTurnsLeaveOneThumbnailWhereverItLies)
{
    // EXIF blocks whose thumbnail is not the last thing in them: exiv2 puts
    // a smaller thumbnail in the old one's place and leaves the rest of that
    // place; exiv2 and exiftool write the thumbnail last when they write the
    // block anew, so values after it are laid out here, in blocks with and
    // without a maker note. A maker note's own offsets may count from the
    // block's start, so nothing after the thumbnail moves where there is
    // one: the thumbnail goes back to its place once it fits.
    struct Layout
    {
        const char* name;
        bool deadBytes;
        MakerNote makerNote;
    };
    const Layout layouts[] = {
        {"exiv2 put in a smaller thumbnail", true, NO_MAKER_NOTE},
        {"values after the thumbnail", false, NO_MAKER_NOTE},
        {"a maker note after the thumbnail", false, MAKER_NOTE_AFTER},
        {"a maker note before it, values after it", false, MAKER_NOTE_BEFORE},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        test::TempDir dir;
        const wxString path = MakePhoto(dir, wxS("photo.jpg"), 1024, 768, 1,
                                        "-blur 0x1 -quality 85 -sampling-factor 2x2 "
                                        "-profile /usr/share/color/icc/ghostscript/srgb.icc");
        if (layout.deadBytes)
            ASSERT_EQ(test::RunShell(wxString::Format(
                          wxS("cd %s && convert -size 96x64 gradient:red-blue -sampling-factor 1x1 photo-thumb.jpg && "
                              "exiv2 -it photo.jpg"),
                          test::ShellQuote(dir.Path()))),
                      0);
        else
            ASSERT_TRUE(PutThumbnailFirst(path, dir, layout.makerNote));
        const wxString original = dir.File(wxS("original.jpg"));
        ASSERT_TRUE(wxCopyFile(path, original));
        const ExifBlock before = ReadExifBlock(original, dir);
        ASSERT_EQ(before.starts, 1);
        ASSERT_LT(before.thumbnailOffset + before.thumbnailLength, before.size) << "the thumbnail is last";
        const wxString metadata = ReadMetadata(original);
        ASSERT_TRUE(metadata.Contains(wxS("ProfileDescription"))) << metadata;
        // Where the maker note's first bytes lie in the block.
        const wxString makerNote = wxS("exiftool -b -EXIF %s | LC_ALL=C grep -obUaP '\\x00\\x07\\x0e\\x15\\x1c\\x23'");
        ASSERT_EQ(Shell(makerNote, original).empty(), layout.makerNote == NO_MAKER_NOTE);

        std::unique_ptr<JPEGFile> held = LoadHeld(path);
        for (int turn = 1; turn <= 4; ++turn)
            TurnAndSave(held, path, true);

        const ExifBlock after = ReadExifBlock(path, dir);
        EXPECT_EQ(after.starts, 1) << "one thumbnail";
        if (layout.deadBytes)
            EXPECT_EQ(after.size, after.thumbnailOffset + after.thumbnailLength);
        else if (layout.makerNote == NO_MAKER_NOTE)
            EXPECT_NEAR(after.size - after.thumbnailLength, before.size - before.thumbnailLength, 1)
                << "bytes besides the thumbnail";
        else
            EXPECT_EQ(after.size, before.size);
        EXPECT_EQ(Shell(makerNote, path), Shell(makerNote, original));
        const double size = wxFileName::GetSize(original).ToDouble();
        EXPECT_LE(std::abs(wxFileName::GetSize(path).ToDouble() - size), 0.02 * size);
        EXPECT_EQ(ReadMetadata(path), metadata);
        EXPECT_EQ(DifferentPixels(path, original), wxS("0"));
        EXPECT_EQ(DifferentPixels(ExtractThumbnail(path, dir), ExtractThumbnail(original, dir, wxS("old"))), wxS("0"));
    }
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
