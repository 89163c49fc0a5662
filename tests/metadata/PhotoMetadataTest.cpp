// Photo metadata read from and written to real JPEG files made by ImageMagick
// and tagged by exiv2 and exiftool; exiftool is the independent reader.

#include "metadata/ExifValueNames.h"
#include "metadata/PhotoMetadata.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/tokenzr.h>
#include <wx/translation.h>

#include <atomic>
#include <functional>
#include <map>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

// Readable wxString values in failure messages.
static void PrintTo(const wxString& text, std::ostream* out)
{
    *out << '"' << text.utf8_string() << '"';
}

namespace {

// The program starts the XMP support once; the tests do the same.
class PhotoLibraryEnvironment : public ::testing::Environment
{
public:
    // Google Test owns the registered object. It calls this before the first test of the binary
    // and TearDown after the last, so the thread test too starts with the library already set up.
    void SetUp() override { PhotoMetadata::InitLibrary(); }
    void TearDown() override { PhotoMetadata::ShutdownLibrary(); }
};

::testing::Environment* const g_photoLibrary =
    ::testing::AddGlobalTestEnvironment(new PhotoLibraryEnvironment);

// Makes text a single shell word. Each inner quote closes the quoted part, adds an escaped quote
// and opens a new part, so it's becomes 'it'\''s'. Spaces, dollar signs and UTF-8 letters inside
// reach the tool unchanged.
wxString Quote(const wxString& text)
{
    wxString quoted = text;
    quoted.Replace(wxS("'"), wxS("'\\''"));
    return wxS("'") + quoted + wxS("'");
}

// Puts a space before every quoted argument, so the result can follow a command directly. An empty
// list gives an empty string.
wxString Join(const std::vector<wxString>& args)
{
    wxString line;
    for (const wxString& arg : args)
        line << wxS(' ') << Quote(arg);
    return line;
}

// A 64 x 48 JPEG without EXIF data (ImageMagick writes only a JFIF header).
void MakePlainJpeg(const wxString& file)
{
    // ASSERT_ macros need a function that returns void. A failure here is recorded and leaves this
    // helper, not the test that called it.
    ASSERT_EQ(0, test::RunShell(wxS("convert -size 64x48 gradient:red-blue ") + Quote(file)));
}

// Applies exiv2 modify commands, one per line, as in an exiv2 command file.
void TagWithExiv2(const test::TempDir& dir, const wxString& file, const wxString& commands)
{
    // The command file stays in the test's folder until the folder goes, so a test that counts
    // files has to count it too. A second call overwrites it.
    const wxString commandFile = dir.File(wxS("exiv2-commands.txt"));
    wxFFile out(commandFile, wxS("w"));
    ASSERT_TRUE(out.IsOpened());
    out.Write(commands, wxConvUTF8);
    // Closing flushes the buffered text. exiv2 opens the file by name in another process and could
    // otherwise see it empty.
    out.Close();
    ASSERT_EQ(0, test::RunShell(wxS("exiv2 -q -m ") + Quote(commandFile) + wxS(" ") + Quote(file)));
}

// -overwrite_original keeps exiftool from leaving a backup copy beside the photo, which would
// upset the tests that count files. The IPTC charset option matters for accented captions.
void TagWithExifTool(const wxString& file, const std::vector<wxString>& args)
{
    ASSERT_EQ(0, test::RunShell(wxS("exiftool -q -q -overwrite_original -charset iptc=UTF8") + Join(args)
                                + wxS(" ") + Quote(file)));
}

// Tag values as exiftool reads them, keyed "Group:Tag", lists joined with '|'.
std::map<wxString, wxString> ReadWithExifTool(const wxString& file, const std::vector<wxString>& tags)
{
    // A tag the file lacks gets no entry here, so a caller that looks it up with [] sees an empty
    // string.
    std::map<wxString, wxString> values;
    // -args prints one "-Group:Tag=value" line per tag, -G1 supplies the group (IFD0, XMP-dc), -a
    // keeps duplicates and -n gives raw numbers instead of readable names. The callers' expected
    // values depend on all of these.
    const wxString out = test::CaptureShell(wxS("exiftool -args -a -n -G1 -sep '|'") + Join(tags) + wxS(" ")
                                            + Quote(file));
    wxStringTokenizer lines(out, wxS("\n"));
    while (lines.HasMoreTokens()) {
        const wxString line = lines.GetNextToken();
        // Splits at the first equals sign, so a value may contain more of them. "-IFD0:Make=Canon"
        // has it at position 10: the nine characters after the dash become the key "IFD0:Make",
        // the rest the value "Canon".
        const int equals = line.Find(wxS('='));
        if (line.StartsWith(wxS("-")) && equals > 0)
            values[line.Mid(1, equals - 1)] = line.Mid(equals + 1);
    }
    return values;
}

// touch reads the time as local time, as wxDateTime does, so both sides compare equal. Call it
// after the last tagging step, because tagging rewrites the file and sets a new time.
void SetFileTime(const wxString& file, const wxString& when)
{
    ASSERT_EQ(0, test::RunShell(wxS("touch -d ") + Quote(when) + wxS(" ") + Quote(file)));
}

// Returns the whole file unconverted. A file that can't be opened gives an empty string, the same
// as an empty file.
std::string FileBytes(const wxString& file)
{
    std::string bytes;
    wxFFile in(file, wxS("rb"));
    if (!in.IsOpened())
        return bytes;
    bytes.resize(static_cast<size_t>(in.Length()));
    if (!bytes.empty())
        in.Read(&bytes[0], bytes.size());
    return bytes;
}

// Every JPEG segment that is not metadata (APPn, COM) plus the scan data:
// what must stay byte for byte when only metadata changes.
std::string ImageSegments(const wxString& file)
{
    const std::string bytes = FileBytes(file);
    std::string kept;
    // Skips the two-byte start-of-image marker, which has no length field.
    size_t pos = 2;
    // Two marker bytes and two length bytes must be present before they are read.
    while (pos + 4 <= bytes.size()) {
        if (static_cast<unsigned char>(bytes[pos]) != 0xFF)
            return "not a JPEG segment";
        const unsigned char marker = static_cast<unsigned char>(bytes[pos + 1]);
        // A marker may be preceded by extra 0xFF fill bytes. Moving on by one byte makes the last
        // of them the start of the marker.
        if (marker == 0xFF) {
            ++pos;
            continue;
        }
        // Start of scan: compressed data follows that is not divided into segments with lengths,
        // so everything from here to the end of the file is kept as one piece.
        if (marker == 0xDA)
            return kept + bytes.substr(pos);
        // The length is big-endian and counts its own two bytes but not the marker. With length
        // bytes 00 10 it is 16, and the next segment starts 18 bytes after this one.
        const size_t length = (static_cast<unsigned char>(bytes[pos + 2]) << 8)
                              | static_cast<unsigned char>(bytes[pos + 3]);
        // 0xE0 to 0xEF are APP0 to APP15, where EXIF, XMP and IPTC live; 0xFE is a comment. These
        // may change size when metadata is written, so they are left out of the comparison.
        const bool metadata = (marker >= 0xE0 && marker <= 0xEF) || marker == 0xFE;
        if (!metadata)
            kept += bytes.substr(pos, 2 + length);
        pos += 2 + length;
    }
    // Reached when the bytes run out before a scan starts, also when a segment's length points
    // past the end.
    return "no scan";
}

// GetAllFiles also descends into subfolders and lists hidden files, so a temporary file with a
// leading dot would be counted.
wxArrayString FilesIn(const wxString& folder)
{
    wxArrayString files;
    wxDir::GetAllFiles(folder, &files);
    return files;
}

// One exiv2 command per line, as TagWithExiv2 needs. Rationals are numerator/denominator: FNumber
// 28/10 is 2.8 and the latitude's 2988/100 is 29.88 seconds. GPS positions are three rationals for
// degrees, minutes and seconds, with the hemisphere in a tag of its own.
const char* const CameraCommands =
    "set Exif.Image.Make Canon\n"
    "set Exif.Image.Model Canon EOS 5D\n"
    "set Exif.Photo.DateTimeOriginal 2009:07:14 18:05:33\n"
    "set Exif.Photo.ExposureTime 1/250\n"
    "set Exif.Photo.FNumber 28/10\n"
    "set Exif.Photo.FocalLength 50/1\n"
    "set Exif.Photo.Flash 24\n"
    "set Exif.Image.Orientation 6\n"
    "set Exif.Photo.ISOSpeedRatings 100\n"
    "set Exif.Photo.ExposureBiasValue -1/3\n"
    "set Exif.Photo.ColorSpace 65535\n"
    "set Exif.Photo.MeteringMode 5\n"
    "set Exif.Photo.ExposureProgram 3\n"
    "set Exif.Photo.LightSource 255\n"
    "set Exif.Image.XResolution 300/1\n"
    "set Exif.Image.YResolution 300/1\n"
    "set Exif.Image.BitsPerSample 8 8 8\n"
    "set Exif.Photo.ExifVersion 48 50 51 48\n"
    "set Exif.Photo.UserComment charset=Ascii Hello there\n"
    "set Exif.GPSInfo.GPSLatitude 48/1 51/1 2988/100\n"
    "set Exif.GPSInfo.GPSLatitudeRef N\n"
    "set Exif.GPSInfo.GPSLongitude 2/1 17/1 4020/100\n"
    "set Exif.GPSInfo.GPSLongitudeRef E\n";

} // namespace

// Follows one set of tags through both outputs of the record: the typed fields that Read fills and
// the texts that GetFieldText makes from them.
TEST(PhotoMetadataRead, CameraValuesWrittenByExiv2)
{
    test::TempDir dir;
    const wxString file = dir.File(wxS("camera.jpg"));
    MakePlainJpeg(file);
    TagWithExiv2(dir, file, CameraCommands);

    PhotoMetadata photo(file);
    ASSERT_TRUE(photo.Read());
    EXPECT_EQ(wxS("Canon"), photo.make);
    EXPECT_EQ(wxS("Canon EOS 5D"), photo.model);
    EXPECT_EQ(wxDateTime(14, wxDateTime::Jul, 2009, 18, 5, 33), photo.dateTaken);
    EXPECT_EQ(1, photo.exposureTimeNumerator);
    EXPECT_EQ(250, photo.exposureTimeDenominator);
    EXPECT_DOUBLE_EQ(2.8, photo.fNumber);
    EXPECT_DOUBLE_EQ(50.0, photo.focalLength);
    // The stored rational -1/3 must keep its sign; a reader that took it as unsigned would give a
    // huge number.
    EXPECT_DOUBLE_EQ(-1.0 / 3.0, photo.exposureBias);
    EXPECT_EQ(24, photo.flash);
    EXPECT_EQ(6, photo.orientation);
    EXPECT_EQ(100, photo.isoSpeed);
    EXPECT_EQ(65535, photo.colorSpace);
    EXPECT_EQ(5, photo.meteringMode);
    EXPECT_EQ(3, photo.exposureProgram);
    EXPECT_EQ(255, photo.lightSource);
    EXPECT_DOUBLE_EQ(300.0, photo.xResolution);
    // The sum of the three BitsPerSample values, 8 + 8 + 8.
    EXPECT_EQ(24, photo.bitDepth);
    EXPECT_DOUBLE_EQ(2.3, photo.exifVersion);
    EXPECT_EQ(wxS("Hello there"), photo.userComment);
    // None of the commands sets a size, so 64 and 48 come from the image itself.
    EXPECT_EQ(64, photo.width);
    EXPECT_EQ(48, photo.height);

    // The decimal position keeps the hundredths of seconds; the DMS mirror
    // holds whole numbers for display.
    EXPECT_NEAR(48.8583, photo.latitude, 1e-9);
    // 2 + 17/60 + 40.20/3600 = 2.2945. The latitude works the same way: 48 + 51/60 + 29.88/3600 =
    // 48.8583.
    EXPECT_NEAR(2.2945, photo.longitude, 1e-9);
    EXPECT_EQ(48, photo.latitudeDms.degrees);
    EXPECT_EQ(51, photo.latitudeDms.minutes);
    // The seconds are 29.88 and are cut to 29, not rounded to 30.
    EXPECT_EQ(29, photo.latitudeDms.seconds);
    EXPECT_EQ('N', photo.latitudeDms.ref);

    // What the photo editor's EXIF panel shows for this file.
    EXPECT_EQ(wxS("1/250"), photo.GetFieldText(PhotoMetadata::FieldExposureTime));
    EXPECT_EQ(wxS("F 2.8"), photo.GetFieldText(PhotoMetadata::FieldFNumber));
    EXPECT_EQ(wxS("300 x 300 DPI"), photo.GetFieldText(PhotoMetadata::FieldResolution));
    // The flash value 24 has a name of its own in the table; it is not put together from its bits
    // here.
    EXPECT_EQ(wxS("No, auto"), photo.GetFieldText(PhotoMetadata::FieldFlash));
    EXPECT_EQ(wxS("right, top"), photo.GetFieldText(PhotoMetadata::FieldOrientation));
    EXPECT_EQ(wxS("Other light source"), photo.GetFieldText(PhotoMetadata::FieldLightSource));
    // Six decimals, then the hemisphere letter taken from latitudeDms.ref.
    EXPECT_EQ(wxS("48.858300 N"), photo.GetFieldText(PhotoMetadata::FieldLatitude));
    EXPECT_EQ(wxS("2.294500 E"), photo.GetFieldText(PhotoMetadata::FieldLongitude));
    EXPECT_EQ(wxS("64 x 48"), photo.GetFieldText(PhotoMetadata::FieldSize));
    EXPECT_EQ(wxS("2.3"), photo.GetFieldText(PhotoMetadata::FieldExifVersion));
}

// The shared fixtures, with the values their README lists.
TEST(PhotoMetadataRead, SharedFixtures)
{
    PhotoMetadata exif(test::FixturePath(wxS("photo_exif.jpg")));
    ASSERT_TRUE(exif.Read());
    EXPECT_EQ(wxS("Zentaro"), exif.make);
    EXPECT_EQ(wxS("ZX-10"), exif.model);
    EXPECT_EQ(wxDateTime(14, wxDateTime::Jul, 2009, 10, 20, 30), exif.dateTaken);
    EXPECT_EQ(wxS("1/125"), exif.GetFieldText(PhotoMetadata::FieldExposureTime));
    EXPECT_EQ(wxS("F 5.6"), exif.GetFieldText(PhotoMetadata::FieldFNumber));
    EXPECT_EQ(wxS("Fired"), exif.GetFieldText(PhotoMetadata::FieldFlash));
    EXPECT_EQ(wxS("Auto"), exif.GetFieldText(PhotoMetadata::FieldExposureProgram));
    EXPECT_EQ(wxS("Multi-segment"), exif.GetFieldText(PhotoMetadata::FieldMeteringMode));
    EXPECT_EQ(wxS("Daylight"), exif.GetFieldText(PhotoMetadata::FieldLightSource));
    EXPECT_EQ(wxS("sRGB"), exif.GetFieldText(PhotoMetadata::FieldColorSpace));
    EXPECT_EQ(wxS("35 mm"), exif.GetFieldText(PhotoMetadata::FieldFocalLength));
    EXPECT_EQ(wxS("72 x 72 DPI"), exif.GetFieldText(PhotoMetadata::FieldResolution));
    EXPECT_EQ(wxS("200"), exif.GetFieldText(PhotoMetadata::FieldIsoSpeed));
    EXPECT_EQ(wxS("24 bit"), exif.GetFieldText(PhotoMetadata::FieldBitDepth));
    EXPECT_EQ(wxS("400 x 300"), exif.GetFieldText(PhotoMetadata::FieldSize));
    EXPECT_EQ(wxS("2.3"), exif.GetFieldText(PhotoMetadata::FieldExifVersion));
    EXPECT_EQ(wxS("Fixture photo"), exif.userComment);
    EXPECT_EQ(wxS("48.858300 N"), exif.GetFieldText(PhotoMetadata::FieldLatitude));
    EXPECT_EQ(wxS("2.294500 E"), exif.GetFieldText(PhotoMetadata::FieldLongitude));
    // A file without a rating or a title leaves 0 and an empty string, which are not errors.
    EXPECT_EQ(0, exif.rating);
    EXPECT_TRUE(exif.title.empty());

    PhotoMetadata tagged(test::FixturePath(wxS("photo_iptc_xmp.jpg")));
    ASSERT_TRUE(tagged.Read());
    EXPECT_EQ(wxS("Tower at dusk"), tagged.title);
    EXPECT_EQ(wxS("Evening light over the river"), tagged.description);
    EXPECT_EQ(wxS("Paris, Old Tower, Summer"), tagged.keywords);
    EXPECT_EQ(4, tagged.rating);
    // NoPosition marks a missing coordinate; zero can't do that because it is a valid place. The
    // text for it is empty.
    EXPECT_EQ(PhotoMetadata::NoPosition, tagged.latitude);
    EXPECT_EQ(wxS(""), tagged.GetFieldText(PhotoMetadata::FieldLatitude));

    PhotoMetadata plain(test::FixturePath(wxS("photo_plain.jpg")));
    // False means that there is no EXIF data, but Read still fills in the image size and takes the
    // file's modification time as the date.
    EXPECT_FALSE(plain.Read());
    EXPECT_EQ(400, plain.width);
    EXPECT_EQ(300, plain.height);
    EXPECT_EQ(wxFileName(plain.path).GetModificationTime(), plain.dateTaken);

    PhotoMetadata png(test::FixturePath(wxS("photo.png")));
    EXPECT_FALSE(png.Read());
    EXPECT_EQ(wxFileName(png.path).GetModificationTime(), png.dateTaken);
    // A PNG is not opened as a picture, so even its size stays 0; the date still comes from the
    // file.
    EXPECT_EQ(0, png.width);

    // The image data stops mid-scan, but the metadata before it is whole.
    PhotoMetadata truncated(test::FixturePath(wxS("photo_truncated.jpg")));
    EXPECT_TRUE(truncated.Read());
    EXPECT_EQ(wxS("Zentaro"), truncated.make);
}

// A date can come out in four ways. A valid one is used, a missing tag falls back to the file's
// time, a text that doesn't have the expected form or is all zeros gives today, and a well-formed
// but impossible one (31 April, hour 24, minute 60) leaves the date invalid.
TEST(PhotoMetadataRead, DateTakenForms)
{
    struct Case
    {
        const char* command;  // exiv2 command for DateTimeOriginal
        wxDateTime expected;
    };
    // The same moment that SetFileTime gives the file below. It lies far from today, so the two
    // fallbacks can't be confused.
    const wxDateTime fileTime(4, wxDateTime::Mar, 2011, 5, 6, 7);
    // Today() has a time of midnight, so the cases that fall back to it expect 00:00:00 and not
    // the current time. 29 February 2012 is there because a leap day must not be refused.
    const Case cases[] = {
        {"set Exif.Photo.DateTimeOriginal 2009:07:14 18:05:33", wxDateTime(14, wxDateTime::Jul, 2009, 18, 5, 33)},
        {"del Exif.Photo.DateTimeOriginal", fileTime},
        {"set Exif.Photo.DateTimeOriginal 0000:00:00 00:00:00", wxDateTime::Today()},
        {"set Exif.Photo.DateTimeOriginal 2009-07-14 18:05:33", wxDateTime::Today()},
        {"set Exif.Photo.DateTimeOriginal 2009:04:31 10:00:00", wxDateTime()},
        {"set Exif.Photo.DateTimeOriginal 2009:07:14 24:00:00", wxDateTime()},
        {"set Exif.Photo.DateTimeOriginal 2009:07:14 23:60:00", wxDateTime()},
        {"set Exif.Photo.DateTimeOriginal 2012:02:29 00:00:00", wxDateTime(29, wxDateTime::Feb, 2012)},
    };
    test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const wxString file = dir.File(wxS("date.jpg"));
        MakePlainJpeg(file);
        // The Make tag guarantees EXIF data in every case. Without it, the case that deletes the
        // date would leave none and Read would return false.
        TagWithExiv2(dir, file, wxString::Format(wxS("set Exif.Image.Make Canon\n%s\n"), c.command));
        SetFileTime(file, wxS("2011-03-04 05:06:07"));

        PhotoMetadata photo(file);
        ASSERT_TRUE(photo.Read());
        // Validity is compared on its own, and the dates themselves only where a valid one is
        // expected.
        EXPECT_EQ(c.expected.IsValid(), photo.dateTaken.IsValid());
        if (c.expected.IsValid()) {
            EXPECT_EQ(c.expected, photo.dateTaken);
        }
    }
}

// Each case sets at most a latitude and an exposure time, so the values expected for the others
// show the defaults that Read leaves.
TEST(PhotoMetadataRead, GpsPositionsAndExposureForms)
{
    struct Case
    {
        const char* commands;
        double latitude;
        // 0 where no letter is taken over. In the last case the file holds an N, but without a
        // usable position it is not kept.
        char ref;
        // 1 over 0 is how the record says that no exposure time is known. It is the default, and
        // it is also what a stored 1/0 gives.
        int exposureNumerator;
        int exposureDenominator;
    };
    // South makes the value negative: -(48 + 51/60 + 29.88/3600) = -48.8583. The second is 51 +
    // 30/60 + 26.37/3600 = 51.507325. A single rational is taken as degrees with a fraction, so
    // 45/2 is 22.5.
    const Case cases[] = {
        {"set Exif.GPSInfo.GPSLatitude 48/1 51/1 2988/100\nset Exif.GPSInfo.GPSLatitudeRef S\n"
         "set Exif.Photo.ExposureTime 10/1\n",
         -48.8583, 'S', 10, 1},
        // No reference letter: north.
        {"set Exif.GPSInfo.GPSLatitude 51/1 30/1 2637/100\n", 51.507325, 0, 1, 0},
        // Degrees alone.
        {"set Exif.GPSInfo.GPSLatitude 45/2\nset Exif.GPSInfo.GPSLatitudeRef N\n", 22.5, 'N', 1, 0},
        // Cameras without a fix write zero denominators: no position.
        {"set Exif.GPSInfo.GPSLatitude 0/0 0/0 0/0\nset Exif.GPSInfo.GPSLatitudeRef N\n"
         "set Exif.Photo.ExposureTime 1/0\n",
         PhotoMetadata::NoPosition, 0, 1, 0},
    };
    test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commands);
        const wxString file = dir.File(wxS("gps.jpg"));
        MakePlainJpeg(file);
        TagWithExiv2(dir, file, wxString(wxS("set Exif.Image.Make Canon\n")) + c.commands);

        PhotoMetadata photo(file);
        ASSERT_TRUE(photo.Read());
        EXPECT_NEAR(c.latitude, photo.latitude, 1e-9);
        EXPECT_EQ(c.ref, photo.latitudeDms.ref);
        // No case writes a longitude, so a latitude must be accepted alone and must not give the
        // other coordinate a value.
        EXPECT_EQ(PhotoMetadata::NoPosition, photo.longitude);
        EXPECT_EQ(c.exposureNumerator, photo.exposureTimeNumerator);
        EXPECT_EQ(c.exposureDenominator, photo.exposureTimeDenominator);
    }
}

// The file gets a caption and keywords in IPTC that differ from the XMP ones, so a mix-up of the
// two sources would show in the result.
TEST(PhotoMetadataRead, XmpTextsWinOverIptc)
{
    test::TempDir dir;
    const wxString file = dir.File(wxS("xmp.jpg"));
    MakePlainJpeg(file);
    // Make is needed although nothing checks it: Read ignores the XMP and IPTC texts of a JPEG
    // that has no EXIF data.
    TagWithExifTool(file, {wxS("-Make=Canon"), wxS("-XMP-dc:Title=Harbour at dusk"),
                           wxS("-XMP-dc:Description=Café au lait ☕"), wxS("-XMP-dc:Subject=sea"),
                           wxS("-XMP-dc:Subject=sand"), wxS("-XMP-xmp:Rating=3"),
                           wxS("-IPTC:CodedCharacterSet=UTF8"), wxS("-IPTC:Caption-Abstract=Beach"),
                           wxS("-IPTC:Keywords=old")});
    // exiftool writes the title as a language alternative.
    ASSERT_TRUE(test::CaptureShell(wxS("exiv2 -px ") + Quote(file)).Contains(wxS("lang=\"x-default\"")));

    PhotoMetadata photo(file);
    ASSERT_TRUE(photo.Read());
    // The title comes back as plain text, without the language marker that the XMP value carries.
    EXPECT_EQ(wxS("Harbour at dusk"), photo.title);
    EXPECT_EQ(wxString::FromUTF8("Café au lait ☕"), photo.description);
    // XMP subjects are joined with a comma and a space, IPTC keywords with a comma alone (see
    // IptcFillsWhatXmpLacks). The separator therefore also tells which source was used, and the
    // IPTC keyword "old" must not be added.
    EXPECT_EQ(wxS("sea, sand"), photo.keywords);
    EXPECT_EQ(3, photo.rating);
}

// The fallback works field by field: XMP that has a title and a rating but no subject still lets
// the IPTC keywords through.
TEST(PhotoMetadataRead, IptcFillsWhatXmpLacks)
{
    struct Case
    {
        std::vector<wxString> tags;
        wxString title;
        wxString keywords;
        int rating;
    };
    // An IPTC caption becomes the title, not the description. Where neither source has a value,
    // the title stays empty and the rating 0.
    const Case cases[] = {
        // No XMP at all: caption and keywords come from IPTC.
        {{wxS("-IPTC:Caption-Abstract=Plage ensoleillée"), wxS("-IPTC:Keywords=sea"),
          wxS("-IPTC:Keywords=sand")},
         wxString::FromUTF8("Plage ensoleillée"), wxS("sea,sand"), 0},
        // XMP without a subject: its rating still counts, keywords from IPTC.
        {{wxS("-XMP-dc:Title=Harbour"), wxS("-XMP-xmp:Rating=2"), wxS("-IPTC:Keywords=sea"),
          wxS("-IPTC:Keywords=sand")},
         wxS("Harbour"), wxS("sea,sand"), 2},
        // Keywords without a caption.
        {{wxS("-IPTC:Keywords=sea"), wxS("-IPTC:By-line=Ann")}, wxString(), wxS("sea"), 0},
    };
    test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title + wxS(" / ") + c.keywords);
        const wxString file = dir.File(wxS("iptc.jpg"));
        MakePlainJpeg(file);
        // Make gives the file the EXIF data that Read requires. The character set entry marks the
        // IPTC texts as UTF-8, which the accented caption of the first case needs.
        std::vector<wxString> tags = {wxS("-Make=Canon"), wxS("-IPTC:CodedCharacterSet=UTF8")};
        tags.insert(tags.end(), c.tags.begin(), c.tags.end());
        TagWithExifTool(file, tags);

        PhotoMetadata photo(file);
        ASSERT_TRUE(photo.Read());
        EXPECT_EQ(c.title, photo.title);
        EXPECT_EQ(c.keywords, photo.keywords);
        EXPECT_EQ(c.rating, photo.rating);
    }
}

// Whatever makes Read return false, an existing file still gets its modification time as the date
// taken. The tag fields stay empty even where the file holds such tags.
TEST(PhotoMetadataRead, FilesWithoutExifGiveFalse)
{
    test::TempDir dir;
    const wxDateTime fileTime(4, wxDateTime::Mar, 2011, 5, 6, 7);

    // A JPEG without EXIF data: size from the image, texts not read.
    const wxString noExif = dir.File(wxS("noexif.jpg"));
    MakePlainJpeg(noExif);
    TagWithExifTool(noExif, {wxS("-XMP-dc:Title=Unread")});
    // Comes after the tagging, which would otherwise leave the current time on the file.
    SetFileTime(noExif, wxS("2011-03-04 05:06:07"));
    PhotoMetadata plain(noExif);
    EXPECT_FALSE(plain.Read());
    EXPECT_EQ(64, plain.width);
    EXPECT_EQ(48, plain.height);
    EXPECT_EQ(fileTime, plain.dateTaken);
    // The file does hold an XMP title; with no EXIF data it is not taken over.
    EXPECT_TRUE(plain.title.empty());

    // Not a JPEG by its extension, even with EXIF data inside.
    const wxString png = dir.File(wxS("picture.png"));
    ASSERT_EQ(0, test::RunShell(wxS("convert -size 10x10 xc:red ") + Quote(png)));
    TagWithExifTool(png, {wxS("-Make=Canon")});
    SetFileTime(png, wxS("2011-03-04 05:06:07"));
    PhotoMetadata picture(png);
    EXPECT_FALSE(picture.Read());
    EXPECT_EQ(fileTime, picture.dateTaken);
    EXPECT_TRUE(picture.make.empty());
    // The size stays 0 as well, although the picture is a readable 10 x 10 PNG.
    EXPECT_EQ(0, picture.width);

    // Damaged or missing files.
    const wxString text = dir.File(wxS("text.JPG"));
    ASSERT_EQ(0, test::RunShell(wxS("echo not a picture > ") + Quote(text)));
    SetFileTime(text, wxS("2011-03-04 05:06:07"));
    PhotoMetadata damaged(text);
    EXPECT_FALSE(damaged.Read());
    EXPECT_EQ(fileTime, damaged.dateTaken);

    PhotoMetadata missing(dir.File(wxS("missing.jpg")));
    EXPECT_FALSE(missing.Read());
    // With no file there is no modification time to fall back to, so the date stays invalid.
    EXPECT_FALSE(missing.dateTaken.IsValid());
}

// Checks a save from three sides: exiftool for the stored tags, a byte comparison for the image
// data, and a second PhotoMetadata for the way back.
TEST(PhotoMetadataWrite, StoresEditedFieldsAndKeepsTheRest)
{
    test::TempDir dir;
    const wxString file = dir.File(wxS("edit.jpg"));
    MakePlainJpeg(file);
    TagWithExifTool(file, {wxS("-Make=Canon"), wxS("-Model=EOS 5D"), wxS("-DateTimeOriginal=2009:07:14 18:05:33"),
                           wxS("-IPTC:CodedCharacterSet=UTF8"), wxS("-IPTC:By-line=Ann"), wxS("-IPTC:City=Paris"),
                           wxS("-IPTC:Caption-Abstract=Old caption"), wxS("-IPTC:Keywords=old1"),
                           wxS("-IPTC:Keywords=old2"), wxS("-XMP-dc:Creator=Ann"), wxS("-XMP-dc:Subject=old"),
                           wxS("-XMP-dc:Title=Old title")});
    // An unusual mode, so that a rewritten file which merely got the default permissions would be
    // noticed below.
    ASSERT_EQ(0, ::chmod(file.fn_str(), 0640));
    const std::string imageBefore = ImageSegments(file);

    // Read is not called, so the record's make, model and date are not those of the file. The
    // checks further down show that Write leaves these tags alone instead of clearing them.
    PhotoMetadata photo(file);
    photo.latitude = -0.5;
    photo.longitude = 2.25;
    photo.rating = 4;
    // The empty part in the middle and the semicolon at the end test the splitting. IPTC gets one
    // entry per part, "a", "b", "" and "c", without one for the end; XMP gets the whole string as
    // a single subject.
    photo.keywords = wxS("a;b;;c;");
    photo.title = wxString::FromUTF8("Título");
    photo.description = wxString::FromUTF8("Descrição");
    ASSERT_TRUE(photo.Write());
    // Write also brings the degree fields up to date from the decimal values: -0.5 becomes 0
    // degrees 30 minutes S, and 2.25 becomes 2 degrees 15 minutes E.
    EXPECT_EQ('S', photo.latitudeDms.ref);
    EXPECT_EQ(30, photo.latitudeDms.minutes);
    EXPECT_EQ('E', photo.longitudeDms.ref);
    EXPECT_EQ(15, photo.longitudeDms.minutes);

    auto tags = ReadWithExifTool(
        file, {wxS("-GPS:all"), wxS("-XMP-xmp:Rating"), wxS("-IFD0:all"), wxS("-IPTC:all"), wxS("-XMP-dc:all"),
               wxS("-ExifIFD:DateTimeOriginal")});
    EXPECT_EQ(wxS("S"), tags[wxS("GPS:GPSLatitudeRef")]);
    // EXIF stores the position without a sign; the S above carries it.
    EXPECT_EQ(wxS("0.5"), tags[wxS("GPS:GPSLatitude")]);
    EXPECT_EQ(wxS("E"), tags[wxS("GPS:GPSLongitudeRef")]);
    EXPECT_EQ(wxS("2.25"), tags[wxS("GPS:GPSLongitude")]);
    EXPECT_EQ(wxS("2 2 0 0"), tags[wxS("GPS:GPSVersionID")]);
    EXPECT_EQ(wxS("4"), tags[wxS("XMP-xmp:Rating")]);
    // The rating is stored in three places that must agree: as stars in XMP and IFD0, and as a
    // percentage of 20 per star, so 4 gives 80.
    EXPECT_EQ(wxS("4"), tags[wxS("IFD0:Rating")]);
    EXPECT_EQ(wxS("80"), tags[wxS("IFD0:RatingPercent")]);
    EXPECT_EQ(wxS("a|b||c"), tags[wxS("IPTC:Keywords")]);
    EXPECT_EQ(wxS("a;b;;c;"), tags[wxS("XMP-dc:Subject")]);
    EXPECT_EQ(wxString::FromUTF8("Título"), tags[wxS("XMP-dc:Title")]);
    EXPECT_EQ(wxString::FromUTF8("Título"), tags[wxS("IPTC:Caption-Abstract")]);
    EXPECT_EQ(wxString::FromUTF8("Descrição"), tags[wxS("XMP-dc:Description")]);
    // Asked separately because ReadWithExifTool passes -n, which would return the raw value
    // instead of the name UTF8.
    EXPECT_EQ(wxS("UTF8"), test::CaptureShell(wxS("exiftool -s3 -IPTC:CodedCharacterSet ") + Quote(file)));
    // Everything else stays.
    EXPECT_EQ(wxS("Canon"), tags[wxS("IFD0:Make")]);
    EXPECT_EQ(wxS("EOS 5D"), tags[wxS("IFD0:Model")]);
    EXPECT_EQ(wxS("2009:07:14 18:05:33"), tags[wxS("ExifIFD:DateTimeOriginal")]);
    EXPECT_EQ(wxS("Ann"), tags[wxS("IPTC:By-line")]);
    EXPECT_EQ(wxS("Paris"), tags[wxS("IPTC:City")]);
    EXPECT_EQ(wxS("Ann"), tags[wxS("XMP-dc:Creator")]);

    EXPECT_EQ(imageBefore, ImageSegments(file));
    struct stat info;
    ASSERT_EQ(0, ::stat(file.fn_str(), &info));
    // The mask drops the file-type bits, which st_mode holds together with the permissions.
    EXPECT_EQ(0640u, info.st_mode & 07777);
    EXPECT_EQ(1u, FilesIn(dir.Path()).size());  // no temporary file left behind

    PhotoMetadata back(file);
    ASSERT_TRUE(back.Read());
    EXPECT_DOUBLE_EQ(-0.5, back.latitude);
    EXPECT_DOUBLE_EQ(2.25, back.longitude);
    EXPECT_EQ(4, back.rating);
    // The keywords come back exactly as typed, because they are read from the single XMP subject
    // and not put together from the split IPTC entries.
    EXPECT_EQ(wxS("a;b;;c;"), back.keywords);
    EXPECT_EQ(photo.title, back.title);
    EXPECT_EQ(photo.description, back.description);
}

// The second file ends in the middle of its scan. Its metadata can still be changed, and its image
// data must then end at the same byte as before.
TEST(PhotoMetadataWrite, SharedFixturesKeepTheirOtherData)
{
    test::TempDir dir;
    for (const wxString name : {wxS("photo_iptc_xmp.jpg"), wxS("photo_truncated.jpg")}) {
        SCOPED_TRACE(name);
        const wxString file = dir.File(name);
        // Works on a copy, since Write changes the file and the fixtures are shared with other
        // tests.
        ASSERT_TRUE(wxCopyFile(test::FixturePath(name), file));
        const std::string imageBefore = ImageSegments(file);

        PhotoMetadata photo(file);
        photo.title = wxS("New title");
        photo.keywords = wxS("one;two");
        photo.rating = 3;
        ASSERT_TRUE(photo.Write());
        EXPECT_EQ(imageBefore, ImageSegments(file));

        auto tags = ReadWithExifTool(file, {wxS("-IFD0:all"), wxS("-IPTC:all"), wxS("-XMP-dc:all"),
                                            wxS("-XMP-xmp:Rating"), wxS("-ExifIFD:DateTimeOriginal")});
        EXPECT_EQ(wxS("Zentaro"), tags[wxS("IFD0:Make")]);
        EXPECT_EQ(wxS("one|two"), tags[wxS("IPTC:Keywords")]);
        EXPECT_EQ(wxS("one;two"), tags[wxS("XMP-dc:Subject")]);
        EXPECT_EQ(wxS("New title"), tags[wxS("IPTC:Caption-Abstract")]);
        EXPECT_EQ(wxS("3"), tags[wxS("XMP-xmp:Rating")]);
        // 3 stars at 20 percent each.
        EXPECT_EQ(wxS("60"), tags[wxS("IFD0:RatingPercent")]);
    }
    auto tagged = ReadWithExifTool(dir.File(wxS("photo_iptc_xmp.jpg")),
                                   {wxS("-IFD0:Model"), wxS("-IPTC:ObjectName"), wxS("-XMP-dc:Description"),
                                    wxS("-ExifIFD:DateTimeOriginal")});
    EXPECT_EQ(wxS("ZX-20"), tagged[wxS("IFD0:Model")]);
    // The title goes into the IPTC caption, so the older object name keeps its text even though it
    // now differs from the title.
    EXPECT_EQ(wxS("Tower at dusk"), tagged[wxS("IPTC:ObjectName")]);
    EXPECT_EQ(wxS("2010:08:01 18:45:00"), tagged[wxS("ExifIFD:DateTimeOriginal")]);
    // The record's description was empty, and that is what it stores.
    EXPECT_EQ(wxS(""), tagged[wxS("XMP-dc:Description")]);
}

// Positions are stored as whole degrees, whole minutes and hundredths of seconds, so a decimal
// value comes back rounded to that step.
TEST(PhotoMetadataWrite, PositionRoundTripsToHundredthsOfSeconds)
{
    test::TempDir dir;
    const wxString file = dir.File(wxS("pos.jpg"));
    MakePlainJpeg(file);
    TagWithExiv2(dir, file, wxS("set Exif.Image.Make Canon\n"));

    PhotoMetadata photo(file);
    photo.latitude = 48.8583;
    // 0.419416 degrees are 25 minutes and 9.8976 seconds. That doesn't fit into whole hundredths,
    // so this value needs the tolerance below.
    photo.longitude = -122.419416;
    ASSERT_TRUE(photo.Write());

    PhotoMetadata back(file);
    ASSERT_TRUE(back.Read());
    // One hundredth of a second in degrees, about 0.0000028.
    EXPECT_NEAR(48.8583, back.latitude, 0.01 / 3600);
    EXPECT_NEAR(-122.419416, back.longitude, 0.01 / 3600);
    EXPECT_EQ('W', back.longitudeDms.ref);
    // 0.8583 degrees are 51 minutes and 29.88 seconds. The exact text would reveal a 2987 that
    // came from cutting off a floating-point value just below 2988, which the tolerance above lets
    // pass.
    EXPECT_EQ(wxS("48/1 51/1 2988/100"),
              test::CaptureShell(wxS("exiv2 -Pv -K Exif.GPSInfo.GPSLatitude ") + Quote(file)));
}

TEST(PhotoMetadataWrite, NoPositionWritesNoGps)
{
    test::TempDir dir;

    // A photo without a position stays without one.
    const wxString bare = dir.File(wxS("bare.jpg"));
    MakePlainJpeg(bare);
    TagWithExiv2(dir, bare, wxS("set Exif.Image.Make Canon\n"));
    PhotoMetadata photo(bare);
    photo.title = wxS("No place");
    ASSERT_TRUE(photo.Write());
    // No output means no GPS tag at all, not even the version entry that Write adds along with a
    // position.
    EXPECT_TRUE(test::CaptureShell(wxS("exiftool -s -GPS:all ") + Quote(bare)).empty());
    PhotoMetadata back(bare);
    ASSERT_TRUE(back.Read());
    EXPECT_EQ(PhotoMetadata::NoPosition, back.latitude);
    EXPECT_EQ(PhotoMetadata::NoPosition, back.longitude);
    EXPECT_EQ(wxS("No place"), back.title);

    // One that has a position keeps it.
    const wxString placed = dir.File(wxS("placed.jpg"));
    MakePlainJpeg(placed);
    TagWithExiv2(dir, placed, CameraCommands);
    // The record was not read, so its position is NoPosition. Write takes that as "leave the GPS
    // tags alone", not as "remove them".
    PhotoMetadata unplaced(placed);
    unplaced.title = wxS("Kept place");
    ASSERT_TRUE(unplaced.Write());
    PhotoMetadata kept(placed);
    ASSERT_TRUE(kept.Read());
    EXPECT_NEAR(48.8583, kept.latitude, 1e-9);
    EXPECT_NEAR(2.2945, kept.longitude, 1e-9);
}

// Each failure is checked twice: Write must return false, and the bytes on disk must be the same
// as before.
TEST(PhotoMetadataWrite, FailuresLeaveTheFileAsItWas)
{
    test::TempDir dir;

    const wxString text = dir.File(wxS("text.jpg"));
    ASSERT_EQ(0, test::RunShell(wxS("echo not a picture > ") + Quote(text)));
    PhotoMetadata damaged(text);
    damaged.title = wxS("x");
    EXPECT_FALSE(damaged.Write());
    // The line break at the end comes from echo.
    EXPECT_EQ("not a picture\n", FileBytes(text));

    PhotoMetadata missing(dir.File(wxS("missing.jpg")));
    EXPECT_FALSE(missing.Write());

    // A JPEG cut off inside its EXIF segment.
    const wxString whole = dir.File(wxS("whole.jpg"));
    MakePlainJpeg(whole);
    TagWithExiv2(dir, whole, CameraCommands);
    const std::string bytes = FileBytes(whole);
    const wxString cut = dir.File(wxS("cut.jpg"));
    {
        // The inner block closes the file before Write opens it, so all 200 bytes are on disk by
        // then.
        wxFFile out(cut, wxS("wb"));
        out.Write(bytes.data(), 200);
    }
    PhotoMetadata truncated(cut);
    truncated.title = wxS("x");
    EXPECT_FALSE(truncated.Write());
    EXPECT_EQ(bytes.substr(0, 200), FileBytes(cut));
    // Shows that the failed writes left no temporary file and that missing.jpg was not created.
    EXPECT_EQ(4u, FilesIn(dir.Path()).size());  // text, whole, cut and the command file

    // Root may write to a file whatever its permission bits say, so this check makes sense only
    // for other users.
    if (::geteuid() != 0) {
        // The folder stays writable, so the system would allow the file to be replaced by a new
        // one. Write must respect the read-only mode all the same.
        ASSERT_EQ(0, ::chmod(whole.fn_str(), 0444));
        PhotoMetadata readOnly(whole);
        readOnly.title = wxS("x");
        EXPECT_FALSE(readOnly.Write());
        EXPECT_EQ(bytes, FileBytes(whole));
    }
}

// If the new version simply replaced the given path, the link would become a regular file and the
// photo behind it would keep its old title. The test checks both ends.
TEST(PhotoMetadataWrite, ThroughASymbolicLinkKeepsTheLink)
{
    test::TempDir dir;
    const wxString file = dir.File(wxS("photo.jpg"));
    const wxString link = dir.File(wxS("link.jpg"));
    ASSERT_TRUE(wxCopyFile(test::FixturePath(wxS("photo_exif.jpg")), file));
    // The target is relative and is resolved from the link's own folder, not from the current
    // directory.
    ASSERT_EQ(0, ::symlink("photo.jpg", link.fn_str()));

    PhotoMetadata photo(link);
    photo.title = wxS("Linked");
    ASSERT_TRUE(photo.Write());
    struct stat info;
    // lstat describes the link itself; stat would follow it and report the photo.
    ASSERT_EQ(0, ::lstat(link.fn_str(), &info));
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    PhotoMetadata back(file);
    ASSERT_TRUE(back.Read());
    EXPECT_EQ(wxS("Linked"), back.title);
}

// Four readers and one writer share the library and the first ten files. A read must find a
// complete file each time, with the title from either before or after a write.
TEST(PhotoMetadataThreads, ReadersAndAWriterAtOnce)
{
    test::TempDir dir;
    const wxString source = test::FixturePath(wxS("photo_iptc_xmp.jpg"));
    const int fileCount = 200;
    std::vector<wxString> files;
    for (int i = 0; i < fileCount; ++i) {
        files.push_back(dir.File(wxString::Format(wxS("photo%03d.jpg"), i)));
        ASSERT_TRUE(wxCopyFile(source, files.back()));
    }

    // Several threads add to the counters, so they are atomic. The threads just count, and the
    // checks run after they have ended.
    std::atomic<int> failures{0};
    std::atomic<int> strangeTitles{0};
    std::vector<std::thread> threads;
    for (int reader = 0; reader < 4; ++reader) {
        // The reader number is captured by value, because the loop variable changes while the
        // thread runs. The rest is captured by reference and outlives the threads, which are
        // joined below.
        threads.emplace_back([&, reader] {
            // Odd steps pick one of the first ten files, even steps walk through all 200, with
            // each reader starting 50 further on. Reader 1 takes file (3 / 2 + 1) % 10 = 2 at step
            // 3 and file 54 at step 4.
            for (int i = 0; i < fileCount; ++i) {
                // Every other read is of a file the writer is busy with.
                PhotoMetadata photo(files[i % 2 ? (i / 2 + reader) % 10 : (i + reader * 50) % fileCount]);
                // A failed read counts as a failure. A title that is neither the fixture's nor one
                // of the writer's would mean that a half-written file was seen.
                if (!photo.Read())
                    ++failures;
                else if (photo.title != wxS("Tower at dusk") && !photo.title.StartsWith(wxS("Written ")))
                    ++strangeTitles;
            }
        });
    }
    // The writer goes round the first ten files again and again, so readers
    // keep meeting files that are being replaced.
    threads.emplace_back([&] {
        // 200 writes over ten files, so each of them is replaced 20 times.
        for (int i = 0; i < fileCount; ++i) {
            PhotoMetadata photo(files[i % 10]);
            photo.title = wxString::Format(wxS("Written %d"), i);
            photo.keywords = wxS("thread;test");
            if (!photo.Write())
                ++failures;
        }
    });
    // Joining comes before the checks, so that the counters are final and the last write is
    // finished.
    for (std::thread& thread : threads)
        thread.join();

    EXPECT_EQ(0, failures.load());
    EXPECT_EQ(0, strangeTitles.load());
    for (int i = 0; i < 10; ++i) {
        PhotoMetadata photo(files[i]);
        ASSERT_TRUE(photo.Read());
        // The last round runs from 190 to 199, so file 3 was last given the title "Written 193".
        EXPECT_EQ(wxString::Format(wxS("Written %d"), fileCount - 10 + i), photo.title);
    }
}

// Covers the texts alone: the fields are set by hand and no file is read.
TEST(PhotoInformationTexts, FieldTable)
{
    using Setter = std::function<void(PhotoMetadata&)>;
    struct Case
    {
        // Given as plain numbers, so the table also fixes the numbering. Some fields can be
        // reached by two numbers: 4 and 24 both show the flash, 13 and 34 the ISO speed. Numbers
        // without a field, such as -1 and 36, give an empty text.
        int field;
        // Applied to a new record, so everything it doesn't touch keeps its default. A case that
        // sets only the exposure denominator 250 gives "1/250" because the numerator starts at 1.
        Setter set;
        // Empty where a value is unknown or has no name in its table, such as flash 2 or light
        // source 16. Resolution is different: unless both directions are set, it shows "72 x 72
        // DPI".
        const char* expected;
    };
    // Exposure times below one second show as 1/n, with n the whole part of denominator over
    // numerator: 10/1250 gives 1/125, and 2/3 gives 1/1 because 1.5 is cut. Longer times show
    // whole seconds, so 5/2 gives 2. Positions are shown without a sign and rely on the letter;
    // with no letter set, the space before it remains.
    const Case cases[] = {
        {4, [](PhotoMetadata& p) { p.flash = 24; }, "No, auto"},
        {24, [](PhotoMetadata& p) { p.flash = 24; }, "No, auto"},
        {4, [](PhotoMetadata& p) { p.flash = 32; }, "No flash function"},
        {4, [](PhotoMetadata& p) { p.flash = 48; }, "No, no flash function"},
        {4, [](PhotoMetadata& p) { p.flash = 2; }, ""},
        {3, [](PhotoMetadata&) {}, ""},
        {3, [](PhotoMetadata& p) { p.orientation = 6; }, "right, top"},
        {11, [](PhotoMetadata& p) { p.meteringMode = 255; }, "Other"},
        {12, [](PhotoMetadata& p) { p.exposureProgram = 3; }, "Aperture priority"},
        {15, [](PhotoMetadata& p) { p.lightSource = 16; }, ""},
        {29, [](PhotoMetadata& p) { p.colorSpace = 65535; }, "Uncalibrated"},
        {5, [](PhotoMetadata& p) { p.focalLength = 50; }, "50 mm"},
        {7, [](PhotoMetadata& p) { p.fNumber = 2.8; }, "F 2.8"},
        {10, [](PhotoMetadata& p) { p.exposureBias = -1.0 / 3; }, "-0.333333"},
        {23, [](PhotoMetadata& p) { p.xResolution = p.yResolution = 72; }, "72 x 72 DPI"},
        {23, [](PhotoMetadata& p) { p.xResolution = 300; }, "72 x 72 DPI"},
        {28, [](PhotoMetadata& p) { p.bitDepth = 24; }, "24 bit"},
        {30, [](PhotoMetadata& p) { p.width = 3072; p.height = 2304; }, "3072 x 2304"},
        {31, [](PhotoMetadata& p) { p.exifVersion = 2.2; }, "2.2"},
        {31, [](PhotoMetadata& p) { p.exifVersion = 2.21; }, "2.21"},
        {13, [](PhotoMetadata& p) { p.isoSpeed = 400; }, "400"},
        {34, [](PhotoMetadata& p) { p.isoSpeed = 400; }, "400"},
        {6, [](PhotoMetadata& p) { p.exposureTimeDenominator = 250; }, "1/250"},
        {6, [](PhotoMetadata& p) { p.exposureTimeNumerator = 10; p.exposureTimeDenominator = 1250; }, "1/125"},
        {6, [](PhotoMetadata& p) { p.exposureTimeNumerator = 2; p.exposureTimeDenominator = 3; }, "1/1"},
        {6, [](PhotoMetadata& p) { p.exposureTimeNumerator = 10; p.exposureTimeDenominator = 1; }, "10"},
        {6, [](PhotoMetadata& p) { p.exposureTimeNumerator = 5; p.exposureTimeDenominator = 2; }, "2"},
        {6, [](PhotoMetadata&) {}, ""},
        {6, [](PhotoMetadata& p) { p.exposureTimeNumerator = 0; p.exposureTimeDenominator = 5; }, "0"},
        {32, [](PhotoMetadata& p) { p.latitude = 48.858055; p.latitudeDms.ref = 'N'; }, "48.858055 N"},
        {32, [](PhotoMetadata& p) { p.latitude = -33.8675; p.latitudeDms.ref = 'S'; }, "33.867500 S"},
        {32, [](PhotoMetadata&) {}, ""},
        {32, [](PhotoMetadata& p) { p.latitude = 360; p.latitudeDms.ref = 'N'; }, "360.000000 N"},
        {33, [](PhotoMetadata& p) { p.longitude = 12.5; }, "12.500000 "},
        {33, [](PhotoMetadata& p) { p.longitude = -2.25; p.longitudeDms.ref = 'W'; }, "2.250000 W"},
        {2, [](PhotoMetadata&) {}, ""},
        {9, [](PhotoMetadata&) {}, "0"},
        {14, [](PhotoMetadata&) {}, ""},
        {36, [](PhotoMetadata& p) { p.title = wxS("t"); }, ""},
        {-1, [](PhotoMetadata& p) { p.title = wxS("t"); }, ""},
    };
    for (const Case& c : cases) {
        // The path doesn't exist, which shows that GetFieldText works from the fields and needs no
        // file.
        PhotoMetadata photo(wxS("/nowhere/photo.jpg"));
        c.set(photo);
        EXPECT_EQ(wxString::FromUTF8(c.expected), photo.GetFieldText(c.field))
            << "field " << c.field << " expected " << c.expected;
    }

    PhotoMetadata dated(wxS("/nowhere/photo.jpg"));
    dated.dateTaken = wxDateTime(14, wxDateTime::Jul, 2009, 18, 5, 33);
    // The %c format depends on the locale, so the expected text is made with the same call instead
    // of being written out.
    EXPECT_EQ(dated.dateTaken.Format(wxS("%c")), dated.GetFieldText(PhotoMetadata::FieldDateTaken));
}

// Names are translated when a text is asked for, not when the tables are built, so one record
// changes its texts as the active catalog changes.
TEST(PhotoInformationTexts, ValueNamesFollowTheCatalog)
{
    test::TempDir dir;
    // The catalog has two of the three texts used below; "right, top" is left out to show what
    // happens to an untranslated name.
    ASSERT_TRUE(test::WriteCatalog(dir.Path(), wxS("fr"), wxS("ZoltManager"),
                                   wxS("msgid \"No, auto\"\nmsgstr \"Non, automatique\"\n\n"
                                       "msgid \"72 x 72 DPI\"\nmsgstr \"72 x 72 PPP\"\n")));

    // The loader searches the folders known when AddCatalog runs, so the test folder has to be
    // added first.
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(dir.Path());
    auto* translations = new wxTranslations;
    // wxTranslations takes ownership of the object, so the test doesn't delete it.
    wxTranslations::Set(translations);
    // Fixes the language before the catalog is loaded; otherwise it would be chosen from the
    // settings of the machine that runs the test.
    translations->SetLanguage(wxS("fr"));
    ASSERT_TRUE(translations->AddCatalog(wxS("ZoltManager")));

    PhotoMetadata photo(wxS("/nowhere/photo.jpg"));
    photo.flash = 24;
    photo.orientation = 6;
    EXPECT_EQ(wxS("Non, automatique"), photo.GetFieldText(PhotoMetadata::FieldFlash));
    // No resolution was set, so this is the default text, which is looked up in the catalog as a
    // whole.
    EXPECT_EQ(wxS("72 x 72 PPP"), photo.GetFieldText(PhotoMetadata::FieldResolution));
    EXPECT_EQ(wxS("right, top"), photo.GetFieldText(PhotoMetadata::FieldOrientation));
    // The table itself keeps the English text, which serves as the key for the lookup.
    EXPECT_STREQ("No, auto", FlashNames[10].text);

    // Deletes the French translations, so that later tests see English again. The next check shows
    // that no translated text was kept in the record.
    wxTranslations::Set(nullptr);
    EXPECT_EQ(wxS("No, auto"), photo.GetFieldText(PhotoMetadata::FieldFlash));
}
