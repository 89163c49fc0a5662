/*
 * Tests loading, saving and thumbnailing of JPEG and other pictures by comparing the code's
 * results with independent evidence: a small segment reader of its own and the command-line tools
 * exiv2, identify, convert and rdjpgcom. Most tests make their pictures with those tools in a
 * temporary folder, load them, save them or ask for a thumbnail, then inspect the file, the image
 * in memory and the logged errors. Broken, oversized and endless inputs are produced by cutting or
 * patching good files, or come from fixtures. The resource tests also measure this process's
 * memory and processor time, and one limits its file sizes for a while, so they depend on
 * process-wide state.
 */
#include "core/JPEGFile.h"

#include "core/LosslessJpegTurn.h"

#include "tests/app/RecordingLog.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/tokenzr.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <functional>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

namespace {

// An unopenable file, a short read and an empty file all give an empty string. A test that needs
// real content has to check the size itself.
std::string ReadBytes(const wxString& path)
{
    std::string bytes;
    wxFFile file(path, "rb");
    if (file.IsOpened()) {
        bytes.resize(static_cast<size_t>(file.Length()));
        if (file.Read(&bytes[0], bytes.size()) != bytes.size())
            bytes.clear();
    }
    return bytes;
}

// Returns void because the ASSERT macros leave a function with a plain return. A failure therefore
// ends only this helper: it is recorded, but the calling test runs on.
void WriteBytes(const wxString& path, const std::string& bytes)
{
    wxFFile file(path, "wb");
    ASSERT_TRUE(file.IsOpened());
    ASSERT_EQ(bytes.size(), file.Write(bytes.data(), bytes.size()));
}

// Fails the test when the command's exit status is not 0, with the command as the message. As in
// WriteBytes, the caller still continues, so later steps may run without the file that the command
// should have made.
void Shell(const wxString& command)
{
    ASSERT_EQ(0, test::RunShell(command)) << command;
}

// Single quotes keep spaces and shell characters in the path literal. The path itself must not
// contain a single quote, which would end the quoting.
wxString Quote(const wxString& path)
{
    return "'" + path + "'";
}

// The comment and application segments of a JPEG file, read without libjpeg.
struct Segment
{
    int code;
    std::string data;
    // Lets whole vectors be compared with ==, which also makes the number and the order of the
    // segments count.
    bool operator==(const Segment& other) const { return code == other.code && data == other.data; }
};

// Walks the header from marker to marker and keeps the comment and APPn segments in file order. A
// file that does not start with FF D8 gives an empty list, the same result as a JPEG without such
// segments.
std::vector<Segment> ReadSegments(const wxString& path)
{
    const std::string bytes = ReadBytes(path);
    std::vector<Segment> segments;
    auto byteAt = [&bytes](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    if (bytes.size() < 2 || byteAt(0) != 0xFF || byteAt(1) != 0xD8)
        return segments;
    size_t pos = 2;
    // Four bytes must remain, the marker and its length field, before either is read.
    while (pos + 4 <= bytes.size() && byteAt(pos) == 0xFF) {
        const int code = byteAt(pos + 1);
        // Stops at the start of scan (DA) or the end of image (D9). Compressed data follows the
        // scan header and cannot be walked by segment lengths.
        if (code == 0xDA || code == 0xD9)
            break;
        // The big-endian length counts its own two bytes but not the marker. With length bytes 00
        // 10 it is 16: the payload is 14 bytes from pos + 4, and the next marker lies 18 bytes
        // after this one.
        const size_t length = (byteAt(pos + 2) << 8) | byteAt(pos + 3);
        // FE is a comment, E0 to EF are APP0 to APP15. Tables and frame headers are left out, as
        // re-encoding may rightly change them.
        if (code == 0xFE || (code >= 0xE0 && code <= 0xEF))
            segments.push_back({code, bytes.substr(pos + 4, length - 2)});
        pos += 2 + length;
    }
    return segments;
}

// exiv2's listing of the APPn and COM segments, without their addresses.
std::vector<wxString> ListSegmentsWithExiv2(const wxString& path)
{
    std::vector<wxString> lines;
    wxStringTokenizer tokens(test::CaptureShell("exiv2 -pS " + Quote(path)), "\n");
    while (tokens.HasMoreTokens()) {
        // The rows for tables, frame and scan are skipped, so two files compare equal here even if
        // their pixel data was coded differently.
        const wxString line = tokens.GetNextToken();
        if (line.Contains(" APP") || line.Contains(" COM"))
            lines.push_back(line.AfterFirst('|').Strip(wxString::both));
    }
    return lines;
}

int CountCode(const std::vector<Segment>& segments, int code)
{
    int count = 0;
    for (const Segment& segment : segments)
        count += segment.code == code;
    return count;
}

// Builds a 320x240 JPEG carrying EXIF, IPTC, XMP and a comment. JFIF has to be removed separately
// because convert writes it by default.
wxString MakeTaggedJpeg(const test::TempDir& dir, const wxString& name, bool withJfif)
{
    const wxString path = dir.File(name);
    Shell("convert -size 320x240 gradient:orange-purple " + Quote(path));
    if (!withJfif)
        Shell("exiftool -q -overwrite_original -JFIF:all= " + Quote(path));
    Shell("exiv2 -M'set Exif.Image.Artist Jo Bloggs' -M'set Exif.Image.Make Camco' "
          "-M'set Iptc.Application2.Caption Harbour at dusk' -M'set Xmp.dc.title Harbour' " + Quote(path));
    // wrjpgcom writes to standard output. Redirecting that onto its own input would empty the file
    // before it is read, hence the temporary file and the move.
    Shell("wrjpgcom -comment 'kept comment' " + Quote(path) + " > " + Quote(path + ".tmp") + " && mv " +
          Quote(path + ".tmp") + " " + Quote(path));
    return path;
}

TEST(JPEGFile, SavingKeepsEverySegmentAndAddsNone)
{
    test::TempDir dir;
    const wxString fixture = dir.File("fixture.jpg");
    Shell("cp " + Quote(test::FixturePath("photo_iptc_xmp.jpg")) + " " + Quote(fixture));
    const wxString paths[] = {MakeTaggedJpeg(dir, "no-jfif.jpg", false), MakeTaggedJpeg(dir, "jfif.jpg", true),
                              fixture};
    for (const wxString& path : paths) {
        SCOPED_TRACE(path);
        // Save overwrites the path, so a copy is set aside first for the before-and-after
        // comparisons.
        const wxString original = path + ".original";
        Shell("cp " + Quote(path) + " " + Quote(original));
        const std::vector<Segment> segments = ReadSegments(original);
        // These counts make sure that the inputs really hold the metadata. Without them, two files
        // with no segments would compare equal and the test would prove nothing.
        ASSERT_EQ(path.Contains("no-jfif") ? 0 : 1, CountCode(segments, 0xE0));
        ASSERT_EQ(2, CountCode(segments, 0xE1));  // EXIF and XMP
        ASSERT_EQ(1, CountCode(segments, 0xED));  // IPTC

        JPEGFile file;
        ASSERT_TRUE(file.Load(path));
        ASSERT_TRUE(file.GetImage());
        const wxSize size = file.GetImage()->GetSize();
        // The loaded markers must match the test's own reading in number, order, code and bytes,
        // which rules out a loader and saver that share the same mistake.
        ASSERT_EQ(segments.size(), file.GetMarkers().size());
        for (size_t i = 0; i < segments.size(); ++i) {
            EXPECT_EQ(segments[i].code, file.GetMarkers()[i].code);
            EXPECT_EQ(segments[i].data, std::string(file.GetMarkers()[i].data.begin(), file.GetMarkers()[i].data.end()));
        }

        ASSERT_TRUE(file.Save(path));
        EXPECT_TRUE(ReadSegments(path) == segments);
        EXPECT_EQ(ListSegmentsWithExiv2(original), ListSegmentsWithExiv2(path));
        EXPECT_EQ(test::CaptureShell("exiv2 -pa " + Quote(original)), test::CaptureShell("exiv2 -pa " + Quote(path)));
        EXPECT_EQ(test::CaptureShell("rdjpgcom " + Quote(original)), test::CaptureShell("rdjpgcom " + Quote(path)));
        // The picture keeps its size, and identify estimates the quality of the written file as
        // 75.
        EXPECT_EQ(wxString::Format("%dx%d 75", size.x, size.y),
                  test::CaptureShell("identify -format '%wx%h %Q' " + Quote(path)));
    }
    // The comparison above would also hold for two empty outputs, so the text of the comment is
    // checked once by itself.
    EXPECT_EQ("kept comment", test::CaptureShell("rdjpgcom " + Quote(paths[0])));
}

// The pixels come from the image passed in, the segments from the file loaded earlier. The
// upper-case .JPEG target also shows that the choice of format ignores case.
TEST(JPEGFile, SavesAnotherImageWithTheFilesSegments)
{
    test::TempDir dir;
    const wxString path = MakeTaggedJpeg(dir, "photo.jpg", false);
    JPEGFile file;
    ASSERT_TRUE(file.Load(path));
    wxImage edited = file.GetImage()->Scale(160, 120);

    const wxString target = dir.File("edited.JPEG");
    ASSERT_TRUE(file.SaveImage(&edited, target));
    EXPECT_TRUE(ReadSegments(target) == ReadSegments(path));
    EXPECT_EQ("160x120 75", test::CaptureShell("identify -format '%wx%h %Q' " + Quote(target)));
    // The held image is untouched.
    EXPECT_EQ(wxSize(320, 240), file.GetImage()->GetSize());
}

TEST(JPEGFile, LoadsAndSavesOtherTypesByExtension)
{
    for (const char* name : {"photo.png", "photo.gif", "photo.bmp", "photo.tif"}) {
        SCOPED_TRACE(name);
        JPEGFile file;
        ASSERT_TRUE(file.Load(test::FixturePath(name)));
        EXPECT_TRUE(file.GetMarkers().empty());
        EXPECT_EQ(wxSize(128, 96), file.GetImage()->GetSize());
    }

    test::TempDir dir;
    JPEGFile file;
    ASSERT_TRUE(file.Load(test::FixturePath("photo.png")));
    // One loaded PNG is saved under each name. identify looks at the content, so a file with the
    // right extension but another format inside would fail.
    const struct
    {
        const char* name;
        const char* format;
    } targets[] = {{"a.tiff", "TIFF"}, {"b.TIFF", "TIFF"}, {"c.tif", "TIFF"}, {"d.bmp", "BMP3"},
                   {"e.png", "PNG"},   {"f.jpg", "JPEG"}};
    for (const auto& target : targets) {
        SCOPED_TRACE(target.name);
        ASSERT_TRUE(file.Save(dir.File(target.name)));
        EXPECT_EQ(wxString(target.format) + " 128x96",
                  test::CaptureShell("identify -format '%m %wx%h' " + Quote(dir.File(target.name))));
    }
    // A JPEG saved from a picture without segments gets none, not even JFIF.
    EXPECT_TRUE(ReadSegments(dir.File("f.jpg")).empty());

    // Silences the errors that the refused saves below may log, until the end of the test.
    wxLogNull quiet;
    EXPECT_FALSE(file.Save(dir.File("g.unknownext")));
    // A refusal for an unknown extension must not leave an empty or partial file behind.
    EXPECT_FALSE(wxFileName::FileExists(dir.File("g.unknownext")));
    EXPECT_FALSE(file.Save(dir.Path() + "/missing-folder/h.jpg"));
}

TEST(JPEGFile, FailedLoadsLeaveNothingAndSayWhy)
{
    test::TempDir dir;
    const wxString good = MakeTaggedJpeg(dir, "good.jpg", true);
    Shell("convert -size 400x300 plasma:fractal -interlace Plane " + Quote(dir.File("progressive.jpg")));
    const std::string bytes = ReadBytes(good);
    const std::string progressive = ReadBytes(dir.File("progressive.jpg"));
    // The cuts below need a file of real length: ReadBytes gives an empty string on failure, and
    // size() - 100 would then wrap round to a huge count.
    ASSERT_GT(bytes.size(), 1000u);

    const struct
    {
        const char* name;
        std::string content;
    } broken[] = {
        {"half.jpg", bytes.substr(0, bytes.size() / 2)},
        {"most.jpg", bytes.substr(0, bytes.size() - 100)},
        {"progressive-half.jpg", progressive.substr(0, progressive.size() / 2)},
        {"header-only.jpg", bytes.substr(0, 300)},
        {"fixture.jpg", ReadBytes(test::FixturePath("photo_truncated.jpg"))},
        {"empty.jpg", std::string()},
        {"text.jpg", "this is not a picture at all\n"},
    };
    for (const auto& c : broken) {
        SCOPED_TRACE(c.name);
        const wxString path = dir.File(c.name);
        WriteBytes(path, c.content);
        test::RecordingLog log;
        JPEGFile file;
        EXPECT_FALSE(file.Load(path));
        EXPECT_EQ(nullptr, file.GetImage());
        EXPECT_TRUE(file.GetMarkers().empty());
        // Every kind of damage gives the same message, from a missing tail to an empty file or
        // plain text.
        EXPECT_TRUE(log.Texts(wxLOG_Error).Contains("The picture '" + path + "' cannot be read: it is damaged or cut short."));

        // Thumbnails are loaded by a separate function, which must refuse the same files rather
        // than return a half-decoded picture.
        wxImage thumbnail;
        wxSize wanted(100, 100), full;
        EXPECT_FALSE(LoadImageThumbnail(thumbnail, path, wanted, full));
    }

    // A file that lacks only its end marker is complete enough to load.
    const wxString noEnd = dir.File("no-end-marker.jpg");
    WriteBytes(noEnd, bytes.substr(0, bytes.size() - 2));
    // Declared outside the loop and loaded successfully, so that the failed load further down has
    // a picture to drop.
    JPEGFile file;
    EXPECT_TRUE(file.Load(noEnd));

    // A failed load after a good one drops the earlier picture.
    test::RecordingLog log;
    EXPECT_FALSE(file.Load(dir.File("absent.jpg")));
    EXPECT_EQ(nullptr, file.GetImage());
    EXPECT_TRUE(log.Texts(wxLOG_Error).Contains("The picture '" + dir.File("absent.jpg") +
                                                "' is missing: its file was moved, renamed or deleted."));
    // With no picture held after the failed load, there is nothing to save.
    EXPECT_FALSE(file.Save(dir.File("out.jpg")));
}

// The file with its frame header claiming another size; the data stays that
// of the small picture.
std::string ClaimSize(std::string bytes, unsigned width, unsigned height)
{
    // Looks at each byte pair for FF C0 (baseline) or FF C2 (progressive) instead of walking the
    // segments, so no earlier segment may contain such a pair. The bound keeps pos + 8 inside the
    // string.
    for (size_t pos = 2; pos + 9 < bytes.size(); ++pos) {
        const unsigned char code = static_cast<unsigned char>(bytes[pos + 1]);
        if (static_cast<unsigned char>(bytes[pos]) == 0xFF && (code == 0xC0 || code == 0xC2)) {
            // After the marker come two length bytes and one for the precision, so the height is
            // at offset 5 and the width at 7, high byte first. A side of 60000 is EA60 in hex and
            // is stored as EA 60; sides must stay below 65536.
            bytes[pos + 5] = char(height >> 8);
            bytes[pos + 6] = char(height & 0xFF);
            bytes[pos + 7] = char(width >> 8);
            bytes[pos + 8] = char(width & 0xFF);
            return bytes;
        }
    }
    // Without a frame header the bytes go back unchanged, and the recorded failure marks the test
    // as failed.
    ADD_FAILURE() << "no frame header";
    return bytes;
}

// Linux reports ru_maxrss in KiB. It is a high-water mark that does not fall when memory is freed,
// so it also catches a large buffer that was released before the measurement.
long PeakResidentKiB()
{
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

TEST(JPEGFile, HugeClaimedSizesAreRefusedBeforeDecoding)
{
    test::TempDir dir;
    Shell("convert -size 64x64 plasma:fractal -interlace Plane " + Quote(dir.File("progressive.jpg")));
    // 1x1 sampling stores all three components at full resolution. At 14000x14000 that is 196
    // million coefficients each; at two bytes apiece, some 1.2 GB for the three, which a
    // progressive decode must hold at once.
    Shell("convert -size 64x64 plasma:fractal -interlace Plane -sampling-factor 1x1 " +
          Quote(dir.File("progressive444.jpg")));
    Shell("convert -size 64x64 plasma:fractal " + Quote(dir.File("baseline.jpg")));
    const struct
    {
        const char* name;
        wxString source;
        unsigned side;
    } cases[] = {
        // 12 KB claiming 3.6 gigapixels: once decoded into gigabytes.
        {"progressive 60000x60000", dir.File("progressive.jpg"), 60000},
        {"baseline 60000x60000", dir.File("baseline.jpg"), 60000},
        // Under the pixel limit, but its coefficients alone would pass the memory ceiling.
        {"progressive 4:4:4 14000x14000", dir.File("progressive444.jpg"), 14000},
    };
    // Taken after the source pictures are made and before any refused load, so the difference
    // covers the loads in the loop.
    const long before = PeakResidentKiB();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const wxString path = dir.File("claim.jpg");
        WriteBytes(path, ClaimSize(ReadBytes(c.source), c.side, c.side));
        wxImage thumbnail;
        wxSize wanted(320, 320), full;
        test::RecordingLog log;
        EXPECT_FALSE(LoadImageThumbnail(thumbnail, path, wanted, full));
        // The message must quote the claimed size, which shows that the refusal rests on the
        // header and not on data that ran out.
        EXPECT_TRUE(log.Texts(wxLOG_Error).Contains(wxString::Format("The picture '%s' is too large to open: %u x %u pixels.", path,
                                                c.side, c.side)));
        JPEGFile file;
        EXPECT_FALSE(file.Load(path));
        EXPECT_EQ(nullptr, file.GetImage());
    }
    // 200 MiB in KiB. Decoding even the smallest claim would need 14000 x 14000 x 3 bytes, about
    // 588 MB, for its pixels alone.
    EXPECT_LT(PeakResidentKiB() - before, 200 * 1024);

    // The same pictures at their own size load.
    for (const char* name : {"progressive.jpg", "progressive444.jpg", "baseline.jpg"}) {
        wxImage thumbnail;
        wxSize wanted(320, 320), full;
        EXPECT_TRUE(LoadImageThumbnail(thumbnail, dir.File(name), wanted, full)) << name;
        EXPECT_EQ(wxSize(64, 64), full);
    }
}

// 10,000 repeats of a scan, each a pass over four megapixels: 21 s for a
// decoder that runs them all. Every decode stops after a few hundred.
TEST(JPEGFile, EndlessScansAreRefusedEverywhere)
{
    const wxString path = test::FixturePath("photo_many_scans.jpg");
    const std::string bytes = ReadBytes(path);
    const wxString expected = "The picture '" + path + "' is not opened: it has more than 300 scans.";
    // Each entry wraps one way into the decoder as a call that returns its success, so one loop
    // can put them all to the same test.
    const struct
    {
        const char* name;
        std::function<bool()> decode;
        wxString message;
    } cases[] = {
        {"JPEGFile::Load", [&] { return JPEGFile().Load(path); }, expected},
        {"LoadPicture", [&] { wxImage image; return LoadPicture(image, path, false); }, expected},
        {"LoadImageThumbnail",
         [&] {
             wxImage image;
             wxSize wanted(160, 160), full;
             return LoadImageThumbnail(image, path, wanted, full);
         },
         expected},
        {"JPEGFile::ReadJpeg",
         [&] {
             // A stream has no file name, so the message expected here does not mention a path.
             wxMemoryInputStream stream(bytes.data(), bytes.size());
             return JPEGFile().ReadJpeg(stream, false);
         },
         "A JPEG picture of more than 300 scans is not opened."},
        {"TurnJpegLosslessly",
         [&] {
             // The lossless turn has no message to compare; only its refusal and its time are
             // checked.
             std::vector<unsigned char> out;
             return TurnJpegLosslessly(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), 6, out);
         },
         wxString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::RecordingLog log;
        // Processor time, not the wall clock of a busy machine: some 20 s
        // for every scan, well under one for a few hundred.
        const std::clock_t start = std::clock();
        EXPECT_FALSE(c.decode());
        // Five seconds lies well between the two cases, so a slow machine does not fail the test
        // and a full decode does not pass it.
        EXPECT_LT(static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC, 5.0);
        if (!c.message.empty()) {
            EXPECT_TRUE(log.Texts(wxLOG_Error).Contains(c.message)) << log.Texts(wxLOG_Error);
        }
    }
}

TEST(JPEGFile, ThumbnailsUseScaledDecoding)
{
    test::TempDir dir;
    const wxString big = dir.File("big.jpg");
    const wxString medium = dir.File("medium.jpg");
    const wxString small = dir.File("small.jpg");
    const wxString png = dir.File("drawing.png");
    Shell("convert -size 4000x3000 gradient:white-black " + Quote(big));
    Shell("convert -size 600x400 gradient:white-black " + Quote(medium));
    Shell("convert -size 100x80 gradient:white-black " + Quote(small));
    Shell("convert -size 1000x500 xc:blue " + Quote(png));

    // The decoder shrinks by whole fractions and must stay at least as large as the box. 4000x3000
    // at 1/8 is 500x375, still wider than 320. Half of 600x400 would be only 300 wide, so that one
    // is decoded in full and fitted to 320x213. The small picture is not enlarged.
    const struct
    {
        wxString path;
        wxSize decoded;  // by libjpeg, before fitting
        wxSize fitted;
        wxSize full;
    } cases[] = {
        // 0.08 in single precision lies just below 0.08, so the height comes out at 239.
        {big, wxSize(500, 375), wxSize(320, 239), wxSize(4000, 3000)},
        {medium, wxSize(600, 400), wxSize(320, 213), wxSize(600, 400)},
        {small, wxSize(100, 80), wxSize(100, 80), wxSize(100, 80)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        wxImage image;
        // wanted goes in as the box and comes out as the fitted size, so it must be set again
        // before each call; full receives the size of the original.
        wxSize wanted(320, 320), full;
        ASSERT_TRUE(LoadScaledJpeg(image, c.path, wanted, full));
        EXPECT_EQ(c.decoded, image.GetSize());
        EXPECT_EQ(c.fitted, wanted);
        EXPECT_EQ(c.full, full);

        wxImage thumbnail;
        wanted = wxSize(320, 320);
        // Cleared so that the second call has to fill it in itself.
        full = wxSize();
        ASSERT_TRUE(LoadImageThumbnail(thumbnail, c.path, wanted, full));
        EXPECT_EQ(c.fitted, thumbnail.GetSize());
        EXPECT_EQ(c.fitted, wanted);
        EXPECT_EQ(c.full, full);
    }

    wxImage thumbnail;
    wxSize wanted(320, 320), full;
    ASSERT_TRUE(LoadImageThumbnail(thumbnail, png, wanted, full));
    // 320/1000 in single precision also lies just below 0.32, so the height comes out at 159 and
    // not 160.
    EXPECT_EQ(wxSize(320, 159), thumbnail.GetSize());
    EXPECT_EQ(wxSize(1000, 500), full);

    // An empty box is refused even though the picture itself is good.
    wanted = wxSize(0, 0);
    EXPECT_FALSE(LoadImageThumbnail(thumbnail, big, wanted, full));
    wanted = wxSize(320, 320);
    EXPECT_FALSE(LoadImageThumbnail(thumbnail, dir.File("absent.jpg"), wanted, full));
}

// A pattern finer than the thumbnail's pixels averages to grey instead of
// aliasing into stripes: a 1-pixel black-and-white checkerboard, as a large
// JPEG (shrunk by the decoder first) and as a PNG (shrunk in one step).
TEST(JPEGFile, ThumbnailOfAOnePixelCheckerboardIsEvenGrey)
{
    test::TempDir dir;
    const wxString jpeg = dir.File("checkers.jpg");
    const wxString png = dir.File("checkers.png");
    // Quality 100 keeps the one-pixel pattern from being smoothed away by the compression, so any
    // evening out is the thumbnail's work.
    Shell("convert -size 4000x3000 pattern:gray50 -quality 100 " + Quote(jpeg));
    Shell("convert -size 1000x750 pattern:gray50 " + Quote(png));
    for (const wxString& path : {jpeg, png}) {
        SCOPED_TRACE(path);
        wxImage thumbnail;
        wxSize wanted(320, 320), full;
        ASSERT_TRUE(LoadImageThumbnail(thumbnail, path, wanted, full));
        const unsigned char* data = thumbnail.GetData();
        const size_t bytes = size_t(thumbnail.GetWidth()) * thumbnail.GetHeight() * 3;
        double sum = 0;
        for (size_t i = 0; i < bytes; ++i)
            sum += data[i];
        const double mean = sum / double(bytes);
        // Equal shares of 0 and 255 average to 127.5.
        EXPECT_NEAR(mean, 127.5, 8);
        // The mean alone is not enough: stripes of pure black and white average to 127.5 too, but
        // lie about 127 away from it. Each channel value has to be near the mean.
        double worst = 0;
        for (size_t i = 0; i < bytes; ++i)
            worst = std::max(worst, std::abs(data[i] - mean));
        EXPECT_LE(worst, 32) << "mean " << mean;
    }
}

TEST(JPEGFile, LoadsCmykAsRgbAndSavesItReadably)
{
    test::TempDir dir;
    const wxString path = dir.File("print.jpg");
    // The squares start and end on multiples of 16, the largest usual JPEG block unit, so their
    // colours do not bleed into each other. The points sampled below lie near their centres.
    Shell("convert -size 64x64 xc:white -fill black -draw 'rectangle 0,0 15,15' "
          "-fill red -draw 'rectangle 32,32 47,47' -colorspace CMYK " + Quote(path));
    // Makes sure that convert really wrote four channels; an RGB file would pass the colour checks
    // without testing the conversion.
    ASSERT_EQ("CMYK", test::CaptureShell("identify -format %[colorspace] " + Quote(path)));

    auto expectColours = [](const wxImage& image) {
        EXPECT_EQ(wxSize(64, 64), image.GetSize());
        // White (60,60), black (8,8), red (40,40).
        EXPECT_GE(image.GetRed(60, 60), 250);
        EXPECT_GE(image.GetGreen(60, 60), 250);
        EXPECT_GE(image.GetBlue(60, 60), 250);
        EXPECT_LE(image.GetRed(8, 8), 5);
        EXPECT_LE(image.GetGreen(8, 8), 5);
        EXPECT_LE(image.GetBlue(8, 8), 5);
        EXPECT_GE(image.GetRed(40, 40), 240);
        EXPECT_LE(image.GetGreen(40, 40), 20);
        EXPECT_LE(image.GetBlue(40, 40), 20);
    };

    JPEGFile file;
    ASSERT_TRUE(file.Load(path));
    expectColours(*file.GetImage());
    wxImage thumbnail;
    // A box of the picture's own size leaves it unscaled, so the same sample points apply.
    wxSize wanted(64, 64), full;
    ASSERT_TRUE(LoadScaledJpeg(thumbnail, path, wanted, full));
    expectColours(thumbnail);

    // The kept Adobe segment must describe the new pixel data, or readers
    // decode the colours wrongly.
    const wxString saved = dir.File("saved.jpg");
    ASSERT_TRUE(file.Save(saved));
    const std::vector<Segment> segments = ReadSegments(saved);
    ASSERT_EQ(1u, segments.size());
    EXPECT_EQ(0xEE, segments[0].code);
    // The payload is "Adobe" (5 bytes), a version and two flag fields of 2 bytes each, then the
    // transform at 5 + 6 = 11. The value 1 means YCbCr, which is how the RGB pixels are now
    // stored.
    EXPECT_EQ(1, segments[0].data[11]);
    EXPECT_EQ("sRGB", test::CaptureShell("identify -format %[colorspace] " + Quote(saved)));
    // Another reader decodes the red square, as a wrong transform written and read back by the
    // same class could cancel out.
    const wxString red = test::CaptureShell("convert " + Quote(saved) + " -crop 1x1+40+40 -depth 8 -format "
                                            "'%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]' info:");
    int r = 0, g = 0, b = 0;
    // All three numbers must be read: g and b start at 0 and would pass their checks without any
    // output.
    ASSERT_EQ(3, sscanf(red.utf8_str(), "%d %d %d", &r, &g, &b)) << red;
    EXPECT_GE(r, 240);
    EXPECT_LE(g, 20);
    EXPECT_LE(b, 20);
    JPEGFile reloaded;
    ASSERT_TRUE(reloaded.Load(saved));
    expectColours(*reloaded.GetImage());
}

// Makes writes beyond the given size fail, as on a full disk.
class FileSizeLimit
{
public:
    // The signal is ignored before the limit is set, because SIGXFSZ ends the process by default;
    // ignored, the write merely fails. Only the soft limit is lowered, so it can be raised again
    // without privileges. Both settings apply to the whole process, so keep the object's scope
    // short.
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Undone in reverse order: the limit is lifted before the signal regains its old handler, so
    // no write can meet the limit with the default action in force.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old;
    void (*m_oldHandler)(int);
};

// Hidden files are included so that a leftover temporary file with a leading dot shows up. Sorting
// makes two listings comparable, since a folder has no fixed order.
wxArrayString ListFolder(const wxString& folder)
{
    wxArrayString files;
    wxDir::GetAllFiles(folder, &files, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
    files.Sort();
    return files;
}

TEST(JPEGFile, FailedSaveLeavesTheOriginalUntouched)
{
    wxImage noise(1200, 900);
    // Random pixels hardly compress, so 3,240,000 bytes of them pass the 64 KiB limit in either
    // format. The fixed seed gives the same picture on each run.
    std::mt19937 random(5);
    for (int i = 0; i < 1200 * 900 * 3; ++i)
        noise.GetData()[i] = static_cast<unsigned char>(random());

    for (const char* name : {"photo.jpg", "photo.png"}) {
        SCOPED_TRACE(name);
        test::TempDir dir;
        const wxString path = dir.File(name);
        Shell("convert -size 320x240 gradient:orange-purple " + Quote(path));
        const std::string before = ReadBytes(path);
        const wxArrayString filesBefore = ListFolder(dir.Path());

        JPEGFile file;
        ASSERT_TRUE(file.Load(path));
        {
            // Ends with this block, so the checks and the second save below run without the limit.
            FileSizeLimit limit(64 * 1024);
            test::RecordingLog log;
            EXPECT_FALSE(file.SaveImage(&noise, path));
            // The caller tells the user, in one box of its own.
            EXPECT_TRUE(log.records.empty()) << log.Texts(wxLOG_Error);
        }
        EXPECT_EQ(before, ReadBytes(path));
        // Nothing may be added to or missing from the folder, so a partly written temporary file
        // has to be gone as well.
        EXPECT_EQ(filesBefore, ListFolder(dir.Path()));

        // The same save with room to spare goes through.
        ASSERT_TRUE(file.SaveImage(&noise, path));
        EXPECT_EQ("1200x900", test::CaptureShell("identify -format %wx%h " + Quote(path)));
        EXPECT_EQ(filesBefore, ListFolder(dir.Path()));
    }
}

TEST(JPEGFile, SaveKeepsTheFilesPermissions)
{
    test::TempDir dir;
    const wxString path = MakeTaggedJpeg(dir, "photo.jpg", false);
    // 0640 differs from the 0644 that a new file gets under the common umask 022 and from the 0600
    // usual for temporary files, so a replacement that does not copy the mode is noticed.
    ASSERT_EQ(0, chmod(path.fn_str(), 0640));
    JPEGFile file;
    ASSERT_TRUE(file.Load(path));
    ASSERT_TRUE(file.Save(path));
    struct stat info;
    ASSERT_EQ(0, stat(path.fn_str(), &info));
    // The mask drops the file type bits that stat reports together with the permissions.
    EXPECT_EQ(0640u, info.st_mode & 07777);
}

} // namespace
