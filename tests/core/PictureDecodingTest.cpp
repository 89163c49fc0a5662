// Photos come out of every decode as they are to be seen: JPEG files made by
// ImageMagick and tagged by exiv2 (TIFF files by exiftool) with each of the
// eight orientations, a coloured block in three corners telling turns from
// mirrors. And pictures whose headers claim more than the ceilings, in every
// photo type, are refused before they are decoded, with a message.

#include "core/JPEGFile.h"
#include "core/PictureHeader.h"
#include "core/UprightMarkers.h"
#include "tests/app/RecordingLog.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>

#include <sys/resource.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

const wxSize UPRIGHT(60, 40);
const unsigned char RED[] = {255, 0, 0};
const unsigned char GREEN[] = {0, 255, 0};
const unsigned char BLUE[] = {0, 0, 255};

// ImageMagick's operation that stores the upright picture so that a viewer
// obeying the orientation shows it upright again, by orientation.
const char* const STORE[] = {"", "", "-flop", "-rotate 180", "-flip", "-transpose", "-rotate 270", "-transverse",
                             "-rotate 90"};

void Shell(const wxString& command)
{
    ASSERT_EQ(0, test::RunShell(command)) << command;
}

// 60 x 40, white, with red at the top left, green at the top right and blue
// at the bottom left, stored turned for the orientation and tagged with it.
wxString MakeTurnedPicture(const test::TempDir& dir, int orientation, const wxString& extension)
{
    const wxString path = dir.File(wxString::Format("turned%d.%s", orientation, extension));
    Shell(wxString::Format("convert -size 60x40 xc:white -fill red -draw 'rectangle 0,0 11,11' -fill lime "
                           "-draw 'rectangle 48,0 59,11' -fill blue -draw 'rectangle 0,28 11,39' %s -quality 95 "
                           "-compress %s %s",
                           STORE[orientation], extension == "jpg" ? "JPEG" : "None", test::ShellQuote(path)));
    if (extension == "jpg")
        Shell(wxString::Format("exiv2 -M'set Exif.Image.Orientation %d' %s", orientation, test::ShellQuote(path)));
    else
        Shell(wxString::Format("exiftool -q -overwrite_original -Orientation#=%d %s", orientation,
                               test::ShellQuote(path)));
    return path;
}

bool Near(const wxImage& image, int x, int y, const unsigned char* colour)
{
    return std::abs(image.GetRed(x, y) - colour[0]) < 40 && std::abs(image.GetGreen(x, y) - colour[1]) < 40 &&
           std::abs(image.GetBlue(x, y) - colour[2]) < 40;
}

// The corners of an upright picture of any size.
void ExpectUpright(const wxImage& image, const wxSize& size)
{
    ASSERT_TRUE(image.IsOk());
    ASSERT_EQ(size, image.GetSize());
    const int right = size.x - 1 - size.x / 30;
    const int bottom = size.y - 1 - size.y / 20;
    const int left = size.x / 30;
    const int top = size.y / 20;
    EXPECT_TRUE(Near(image, left, top, RED)) << "top left";
    EXPECT_TRUE(Near(image, right, top, GREEN)) << "top right";
    EXPECT_TRUE(Near(image, left, bottom, BLUE)) << "bottom left";
    EXPECT_FALSE(Near(image, right, bottom, RED) || Near(image, right, bottom, GREEN) ||
                 Near(image, right, bottom, BLUE))
        << "bottom right";
}

// ImageMagick's size of the picture turned as its tag says, and whether the
// pixel at x, y is then red ("1").
wxString IndependentlyUpright(const wxString& path, int x, int y)
{
    return test::CaptureShell(wxString::Format(
        "convert %s -auto-orient -format '%%wx%%h %%[fx:p{%d,%d}.r>0.8&&p{%d,%d}.g<0.2&&p{%d,%d}.b<0.2]' info:",
        test::ShellQuote(path), x, y, x, y, x, y));
}

wxString Exiv2Value(const wxString& path, const wxString& key)
{
    return test::CaptureShell(wxString::Format("exiv2 -q -Pv -K %s %s 2>/dev/null", key, test::ShellQuote(path)));
}

class PictureDecoding : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { wxInitAllImageHandlers(); }
    test::TempDir m_dir;
};

TEST_F(PictureDecoding, EveryOrientationOfAJpegIsShownUpright)
{
    for (int orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(orientation);
        const wxString path = MakeTurnedPicture(m_dir, orientation, "jpg");
        // The fixture as another reader sees it.
        ASSERT_EQ(wxS("60x40 1"), IndependentlyUpright(path, 2, 2));

        wxImage picture;
        ASSERT_TRUE(LoadPicture(picture, path));
        ExpectUpright(picture, UPRIGHT);

        wxImage thumbnail;
        wxSize wanted(30, 30), full;
        ASSERT_TRUE(LoadImageThumbnail(thumbnail, path, wanted, full));
        EXPECT_EQ(UPRIGHT, full);
        EXPECT_EQ(wxSize(30, 20), wanted);
        ExpectUpright(thumbnail, wxSize(30, 20));

        JPEGFile file;
        ASSERT_TRUE(file.Load(path));
        ExpectUpright(*file.GetImage(), UPRIGHT);
        // The segments held no longer ask for the turn done.
        EXPECT_EQ(1, ReadExifOrientation(file.GetMarkers()));
    }
}

// A large photo stored on its side is decoded scaled as far as its seen size
// allows: the stored rows become its columns.
TEST_F(PictureDecoding, AThumbnailOfAPhotoOnItsSideIsDecodedScaled)
{
    const wxString path = m_dir.File("side.jpg");
    Shell("convert -size 1200x4000 gradient:white-black " + test::ShellQuote(path));
    Shell("exiv2 -M'set Exif.Image.Orientation 6' " + test::ShellQuote(path));
    wxImage image;
    wxSize wanted(320, 160), full;
    ASSERT_TRUE(LoadScaledJpeg(image, path, wanted, full));
    EXPECT_EQ(wxSize(4000, 1200), full);
    // 0.08 in single precision lies just below 0.08.
    EXPECT_EQ(wxSize(320, 95), wanted);
    // 1/8 of the stored 1200 is still above the 95 seen rows.
    EXPECT_EQ(wxSize(500, 150), image.GetSize());
}

// Saved again after it was loaded, edited or not, a photo keeps what it
// shows: its pixels turned, its tag 1; a user's turn turns it once more.
TEST_F(PictureDecoding, APhotoSavedOrTurnedAfterLoadingIsNotTurnedTwice)
{
    for (int orientation : {3, 6, 7}) {
        SCOPED_TRACE(orientation);
        const wxString path = MakeTurnedPicture(m_dir, orientation, "jpg");
        JPEGFile file;
        ASSERT_TRUE(file.Load(path));
        const wxString saved = m_dir.File("saved.jpg");
        ASSERT_TRUE(file.Save(saved));
        EXPECT_EQ(wxS("1"), Exiv2Value(saved, "Exif.Image.Orientation"));
        wxImage again;
        ASSERT_TRUE(LoadPicture(again, saved));
        ExpectUpright(again, UPRIGHT);

        std::unique_ptr<JPEGFile> turned = file.MakeRotated(true);
        ASSERT_TRUE(turned);
        ASSERT_TRUE(turned->Save(saved));
        EXPECT_EQ(wxS("1"), Exiv2Value(saved, "Exif.Image.Orientation"));
        // Its top left went to the top right.
        EXPECT_EQ(wxS("40x60 1"), IndependentlyUpright(saved, 37, 2));
    }
}

TEST_F(PictureDecoding, EveryOrientationOfATiffIsShownUpright)
{
    for (int orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(orientation);
        const wxString path = MakeTurnedPicture(m_dir, orientation, "tif");
        ASSERT_EQ(wxString::Format("%d", orientation),
                  test::CaptureShell("exiftool -s3 -n -Orientation " + test::ShellQuote(path)));
        wxImage picture;
        ASSERT_TRUE(LoadPicture(picture, path));
        ExpectUpright(picture, UPRIGHT);
        wxImage thumbnail;
        wxSize wanted(320, 320), full;
        ASSERT_TRUE(LoadImageThumbnail(thumbnail, path, wanted, full));
        ExpectUpright(thumbnail, UPRIGHT);
    }
}

// Damaged or missing tags are no turn.
TEST_F(PictureDecoding, AnOrientationOutOfRangeOrDamagedIsUpright)
{
    const wxString path = MakeTurnedPicture(m_dir, 1, "jpg");
    for (const char* value : {"0", "9", "65535"}) {
        SCOPED_TRACE(value);
        Shell(wxString::Format("exiv2 -M'set Exif.Image.Orientation %s' %s", value, test::ShellQuote(path)));
        wxImage picture;
        ASSERT_TRUE(LoadPicture(picture, path));
        ExpectUpright(picture, UPRIGHT);
    }
    // The orientation written as a LONG is not the tag's form.
    Shell("exiv2 -M'set Exif.Image.Orientation Long 6' " + test::ShellQuote(path));
    JPEGFile file;
    ASSERT_TRUE(file.Load(path));
    EXPECT_EQ(1, ReadExifOrientation(file.GetMarkers()));
    ExpectUpright(*file.GetImage(), UPRIGHT);
}

// --- Ceilings -------------------------------------------------------------

void WriteBytes(const wxString& path, const std::string& bytes)
{
    wxFFile file(path, "wb");
    ASSERT_TRUE(file.IsOpened());
    ASSERT_EQ(bytes.size(), file.Write(bytes.data(), bytes.size()));
}

std::string Little16(unsigned int value)
{
    return {char(value & 0xFF), char(value >> 8)};
}

std::string Little32(unsigned long value)
{
    return Little16(value & 0xFFFF) + Little16(value >> 16);
}

// A GIF of frames of the size given, each an empty picture (clear code, end
// code), behind a screen of the first frame's size.
std::string MakeGif(unsigned int width, unsigned int height, int frames)
{
    std::string gif = "GIF89a" + Little16(width) + Little16(height) + std::string("\0\0\0", 3);
    for (int i = 0; i < frames; ++i)
        gif += "\x2C" + Little16(0) + Little16(0) + Little16(width) + Little16(height) +
               std::string("\0\2\1\x2C\0", 5);
    return gif + "\x3B";
}

// A 24-bit BMP header without its pixels.
std::string MakeBmp(unsigned long width, unsigned long height)
{
    return "BM" + Little32(54) + Little32(0) + Little32(54) + Little32(40) + Little32(width) + Little32(height) +
           Little16(1) + Little16(24) + Little32(0) + Little32(0) + Little32(2835) + Little32(2835) + Little32(0) +
           Little32(0);
}

std::string MakePcx(unsigned int width, unsigned int height)
{
    std::string pcx = std::string("\x0A\x05\x01\x08", 4) + Little16(0) + Little16(0) + Little16(width - 1) +
                      Little16(height - 1) + Little16(72) + Little16(72);
    pcx += std::string(48, '\0');
    pcx += std::string("\0\x03", 2) + Little16((width + 1) / 2 * 2) + Little16(1);
    pcx.resize(128, '\0');
    return pcx + std::string(64, '\xC1');
}

// A baseline RGB TIFF with one strip of no bytes.
std::string MakeTiff(unsigned long width, unsigned long height)
{
    struct Entry
    {
        unsigned int tag;
        unsigned int type;
        unsigned long value;
    };
    const std::vector<Entry> entries = {{256, 4, width}, {257, 4, height}, {258, 3, 8},  {259, 3, 1},
                                        {262, 3, 2},     {273, 4, 8},      {277, 3, 3},  {278, 4, height},
                                        {279, 4, 0}};
    std::string tiff = "II" + Little16(42) + Little32(8) + Little16(static_cast<unsigned int>(entries.size()));
    for (const Entry& entry : entries)
        tiff += Little16(entry.tag) + Little16(entry.type) + Little32(1) + Little32(entry.value);
    return tiff + Little32(0);
}

long PeakResidentKiB()
{
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

TEST_F(PictureDecoding, PicturesClaimingMoreThanTheCeilingsAreRefusedBeforeDecoding)
{
    // A valid PNG of 26000 x 26000 pixels in 82 KB: one bit a pixel, all
    // rows alike, which a decoder would spread over gigabytes.
    const wxString png = m_dir.File("bomb.png");
    Shell(wxString::Format(
        "python3 -c 'import struct,sys,zlib\n"
        "def chunk(t,d): return struct.pack(\">I\",len(d))+t+d+struct.pack(\">I\",zlib.crc32(t+d))\n"
        "side=26000\n"
        "raw=zlib.compressobj(9)\n"
        "row=bytes(1+(side+7)//8)\n"
        "data=b\"\".join(raw.compress(row) for _ in range(side))+raw.flush()\n"
        "sys.stdout.buffer.write(b\"\\x89PNG\\r\\n\\x1a\\n\"+chunk(b\"IHDR\",struct.pack(\">IIBBBBB\",side,side,1,0,"
        "0,0,0))+chunk(b\"IDAT\",data)+chunk(b\"IEND\",b\"\"))' > %s",
        test::ShellQuote(png)));
    // ImageMagick's policy refuses to look at it; exiftool reads its header.
    ASSERT_EQ(wxS("26000\n26000"), test::CaptureShell("exiftool -s3 -ImageWidth -ImageHeight " + test::ShellQuote(png)));
    const struct
    {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"bomb.png", std::string()},
        // Named as another type: the bytes decide.
        {"bomb-named.bmp", std::string()},
        {"screen.gif", MakeGif(60000, 60000, 1)},
        // Small frames, but too many of them to hold.
        {"frames.gif", MakeGif(1000, 1000, 900)},
        {"huge.bmp", MakeBmp(30000, 30000)},
        {"huge.pcx", MakePcx(65535, 65535)},
        {"huge.tif", MakeTiff(60000, 60000)},
    };
    const long before = PeakResidentKiB();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const wxString path = m_dir.File(c.name);
        if (c.bytes.empty())
            ASSERT_TRUE(wxCopyFile(png, path));
        else
            WriteBytes(path, c.bytes);

        {
            wxFileInputStream stream(path);
            PictureHeader header;
            ASSERT_TRUE(ReadPictureHeader(stream, header));
            EXPECT_FALSE(header.IsWithinLimits());
        }
        test::RecordingLog log;
        wxImage thumbnail;
        wxSize wanted(320, 320), full;
        EXPECT_FALSE(LoadImageThumbnail(thumbnail, path, wanted, full));
        wxImage picture;
        EXPECT_FALSE(LoadPicture(picture, path));
        EXPECT_FALSE(picture.IsOk());
        JPEGFile file;
        EXPECT_FALSE(file.Load(path));
        EXPECT_EQ(nullptr, file.GetImage());
        wxFileInputStream stream(path);
        EXPECT_FALSE(file.ReadImage(stream));
        EXPECT_EQ(4, log.Texts(wxLOG_Error).Freq('\n')) << log.Texts(wxLOG_Error);
        EXPECT_TRUE(log.Texts(wxLOG_Error).Contains("The picture '" + path + "' is too large to open: ")) << log.Texts(wxLOG_Error);
    }
    EXPECT_LT(PeakResidentKiB() - before, 200 * 1024);
}

// The header of a real file of each type, whatever its name, and of the
// same file cut short.
TEST_F(PictureDecoding, HeadersTellTypeAndSizeFromTheBytes)
{
    const struct
    {
        const char* name;
        const char* make;
        wxBitmapType type;
    } cases[] = {
        {"a.png", "", wxBITMAP_TYPE_PNG},
        {"a.gif", "", wxBITMAP_TYPE_GIF},
        {"a.bmp", "", wxBITMAP_TYPE_BMP},
        {"a.pcx", "", wxBITMAP_TYPE_PCX},
        {"a.tif", "-compress LZW", wxBITMAP_TYPE_TIFF},
        {"a.jpg", "", wxBITMAP_TYPE_JPEG},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const wxString path = m_dir.File(c.name);
        Shell(wxString::Format("convert -size 37x23 plasma:fractal %s %s", c.make, test::ShellQuote(path)));
        wxFFile file(path, "rb");
        std::string bytes(static_cast<size_t>(file.Length()), '\0');
        ASSERT_EQ(bytes.size(), file.Read(&bytes[0], bytes.size()));
        // Read where the picture starts inside a stream, and left there.
        const std::string lead = "lead";
        const std::string all = lead + bytes;
        wxMemoryInputStream stream(all.data(), all.size());
        stream.SeekI(static_cast<wxFileOffset>(lead.size()));
        PictureHeader header;
        ASSERT_TRUE(ReadPictureHeader(stream, header));
        EXPECT_EQ(c.type, header.type);
        EXPECT_EQ(wxFileOffset(lead.size()), stream.TellI());
        if (c.type != wxBITMAP_TYPE_JPEG) {
            EXPECT_EQ(37u, header.width);
            EXPECT_EQ(23u, header.height);
            const std::string cut = bytes.substr(0, 6);
            wxMemoryInputStream shortStream(cut.data(), cut.size());
            PictureHeader none;
            EXPECT_FALSE(ReadPictureHeader(shortStream, none));
        }
        EXPECT_TRUE(header.IsWithinLimits());

        // Named as another type, the picture is still what its bytes are.
        const wxString misnamed = m_dir.File(wxString("misnamed.") + (c.type == wxBITMAP_TYPE_PNG ? "gif" : "png"));
        ASSERT_TRUE(wxCopyFile(path, misnamed));
        for (const wxString& name : {path, misnamed}) {
            wxImage picture;
            ASSERT_TRUE(LoadPicture(picture, name)) << name;
            EXPECT_EQ(wxSize(37, 23), picture.GetSize());
        }
    }

    // Bytes of no photo type are decoded by no handler.
    const std::string text = "P6 20000 20000 255\n";
    wxMemoryInputStream stream(text.data(), text.size());
    PictureHeader header;
    EXPECT_FALSE(ReadPictureHeader(stream, header));
    test::RecordingLog log;
    wxImage picture;
    EXPECT_FALSE(LoadPicture(picture, stream, "a.ppm", true));
    EXPECT_TRUE(log.Texts(wxLOG_Error).Contains("The file 'a.ppm' is not a picture of a known type.")) << log.Texts(wxLOG_Error);
}

// The sides a JPEG's frame header claims, as ImageMagick reads them, from
// files of each coding process, with segments before the frame; bytes that
// end before the frame claim nothing.
TEST_F(PictureDecoding, JpegFrameSizesComeFromTheFrameHeader)
{
    const struct
    {
        const char* name;
        const char* make;
    } cases[] = {
        {"baseline.jpg", "convert -size 37x23 plasma:fractal FILE"},
        {"progressive.jpg", "convert -size 41x1000 plasma:fractal -interlace Plane FILE"},
        {"arithmetic.jpg", "convert -size 300x7 plasma:fractal ppm:- | cjpeg -arithmetic > FILE"},
        {"tagged.jpg", "convert -size 64x48 xc:green FILE && exiv2 -M'set Exif.Image.Artist Me' "
                       "-M'set Xmp.dc.title lang=\"x-default\" Sea' FILE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const wxString path = test::ShellQuote(m_dir.File(c.name));
        wxString make(c.make);
        make.Replace("FILE", path);
        Shell(make);
        wxFFile file(m_dir.File(c.name), "rb");
        std::string bytes(static_cast<size_t>(file.Length()), '\0');
        ASSERT_EQ(bytes.size(), file.Read(&bytes[0], bytes.size()));
        const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
        unsigned int width = 0, height = 0;
        ASSERT_TRUE(ReadJpegFrameSize(data, bytes.size(), width, height));
        EXPECT_EQ(test::CaptureShell("identify -format '%w %h' " + path), wxString::Format("%u %u", width, height));

        // Cut anywhere before the frame's sides.
        const size_t frame = bytes.find_first_of("\xC0\xC1\xC2\xC9\xCA");
        for (size_t cut = 0; cut < frame + 7; cut += 5) {
            SCOPED_TRACE(cut);
            EXPECT_FALSE(ReadJpegFrameSize(data, cut, width, height));
        }
    }
    const unsigned char scanFirst[] = {0xFF, 0xD8, 0xFF, 0xDA, 0, 8, 1, 1, 0, 0, 0x3F, 0, 0xFF, 0xC0, 0, 11, 8, 0, 9};
    unsigned int width = 0, height = 0;
    EXPECT_FALSE(ReadJpegFrameSize(scanFirst, sizeof(scanFirst), width, height));
}

// The EXIF thumbnail of a photo on its side is turned along with the photo
// only while its frame header claims a thumbnail's sides. A larger claim is
// dropped unread: the regression input, 189 bytes of arithmetic coding that
// claim 24000 x 24000 (cjpeg -arithmetic of a grey picture), once took 2 GB
// and two minutes at each opening.
TEST_F(PictureDecoding, AnExifThumbnailClaimingMoreThanAThumbnailIsDroppedUnread)
{
    const wxString bomb = test::SourceDir() + "/tests/fuzz/regressions/jpeg/thumbnail-bomb.jpg";
    const struct
    {
        const char* name;
        wxString makeThumbnail;
        const char* turned;
    } cases[] = {
        {"small", "convert -size 80x60 xc:green", "60x80"},
        {"large", "convert -size 2048x1536 xc:green", nullptr},
        // exiv2 answers the extracted size as its status.
        {"bomb", "exiv2 -et -l . " + test::ShellQuote(bomb) + "; mv thumbnail-bomb-thumb.jpg", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const wxString photo = m_dir.File(wxString(c.name) + ".jpg");
        Shell(wxString::Format("cd %s && %s %s-thumb.jpg && convert -size 64x48 gradient:red-blue %s.jpg && "
                               "exiv2 -M'set Exif.Image.Orientation 6' %s.jpg && exiv2 -it %s.jpg",
                               test::ShellQuote(m_dir.Path()), c.makeThumbnail, c.name, c.name, c.name, c.name));
        ASSERT_TRUE(test::CaptureShell("exiv2 -pp " + test::ShellQuote(photo)).StartsWith("Preview 1: image/jpeg"));

        const long before = PeakResidentKiB();
        JPEGFile file;
        ASSERT_TRUE(file.Load(photo));
        const wxString saved = m_dir.File("saved.jpg");
        ASSERT_TRUE(file.Save(saved));
        EXPECT_LT(PeakResidentKiB() - before, 50 * 1024);

        const wxString previews = test::CaptureShell("exiv2 -pp " + test::ShellQuote(saved) + " 2>/dev/null");
        if (c.turned)
            EXPECT_TRUE(previews.StartsWith(wxString::Format("Preview 1: image/jpeg, %s pixels", c.turned)))
                << previews;
        else
            EXPECT_EQ(wxString(), previews);
        EXPECT_EQ(wxS("1"), Exiv2Value(saved, "Exif.Image.Orientation"));
        EXPECT_EQ(test::CaptureShell("identify -format '%w %h' " + test::ShellQuote(saved)), wxS("48 64"));
    }
}

} // namespace
