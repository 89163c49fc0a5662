/*
 * Loads the EXIF, XMP and IPTC data of a JPEG photo into the fields of a PhotoMetadata, writes the
 * editable ones back and formats them for display. Read takes camera data and position from EXIF,
 * then texts, keywords and rating from XMP, and lets IPTC fill gaps; Write edits a copy of the
 * file in memory and replaces the file with the result. Small parsers turn the library's text
 * values into numbers, with fixed results for missing or malformed text. Both paths start the
 * library through InitLibrary, whose once flag and XMP lock are shared by the whole process.
 */
#include "metadata/PhotoMetadata.h"

#include "metadata/ExifValueNames.h"

#include "core/LocalTime.h"
#include "core/MediaFileTypes.h"
#include "core/ReplacingFileStream.h"

#include <exiv2/exiv2.hpp>

#include <wx/filename.h>
#include <wx/gdicmn.h>
#include <wx/intl.h>
#include <wx/tokenzr.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The XMP toolkit keeps process-wide state; its lock serialises the threads
// that parse and serialise packets. It calls back into itself, hence recursive.
std::recursive_mutex g_xmpMutex;
// The flag is spent by the first InitLibrary, so a call after ShutdownLibrary does not start the
// toolkit again; shutting down belongs at the end of the process.
std::once_flag g_initOnce;
bool g_xmpStarted = false;

// The toolkit calls this with the pointer given to XmpParser::initialize, which must therefore be
// the address of a recursive mutex that outlives the toolkit's use.
void LockXmp(void* data, bool lock)
{
    auto* mutex = static_cast<std::recursive_mutex*>(data);
    if (lock)
        mutex->lock();
    else
        mutex->unlock();
}

// ---- Text and number conversions ---------------------------------------

wxString Utf8Text(const std::string& text)
{
    // The length is passed along, so a zero byte inside the text does not end it. Bytes that are
    // not valid UTF-8 give an empty string.
    return wxString::FromUTF8(text.data(), text.size());
}

std::string Utf8Bytes(const wxString& text)
{
    // The buffer has to be a named object: it keeps the bytes alive until the string below has
    // copied them.
    const wxScopedCharBuffer buffer = text.utf8_str();
    return std::string(buffer.data(), buffer.length());
}

int ClampToInt(long long value)
{
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

// Truncates toward zero; values beyond the int range are clamped.
int TruncateToInt(double value)
{
    // The bounds are tested before the cast because converting a double outside the int range is
    // undefined. NaN would pass both tests, so callers hand in only numbers already found finite.
    if (value >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (value <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(value);
}

// The leading decimal integer of the text ("100 100" gives 100, "50/1" 50).
int ParseWholeNumber(const std::string& text)
{
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    // Digits stop being added once the value exceeds INT_MAX, which keeps it far inside the long
    // long range however long the text is. "99999999999" stops growing at 9999999999 and is then
    // clamped to 2147483647. Text without a leading number gives 0.
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        if (value <= INT_MAX)
            value = value * 10 + (text[i] - '0');
    }
    return ClampToInt(negative ? -value : value);
}

// A decimal floating-point number that fills the whole text.
bool ParseDecimal(std::string_view text, double& value)
{
    if (text.empty())
        return false;
    const char* end = text.data() + text.size();
    // from_chars ignores the locale, so the decimal separator is always a point. It skips no
    // blanks and takes no plus sign; comparing ptr with end rejects trailing characters, and
    // isfinite rejects "inf" and "nan", which from_chars accepts.
    const auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc() && result.ptr == end && std::isfinite(value);
}

// Splits at the first slash. The outputs count only when the result is true: the numerator may
// already be set when the denominator fails to parse, as in "1/2/3".
bool SplitRational(std::string_view text, double& numerator, double& denominator)
{
    const size_t slash = text.find('/');
    if (slash == std::string_view::npos || slash == 0)
        return false;
    return ParseDecimal(text.substr(0, slash), numerator) && ParseDecimal(text.substr(slash + 1), denominator);
}

// "numerator/denominator" as a number; none for anything else, including a
// zero denominator.
std::optional<double> ParseRational(std::string_view text)
{
    double numerator, denominator;
    if (!SplitRational(text, numerator, denominator) || denominator == 0)
        return std::nullopt;
    // Two finite parts can still overflow when divided, as 1e300 by 1e-300 does, hence the second
    // check.
    const double value = numerator / denominator;
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

// "28/10" gives 2.8. A missing item arrives here as empty text and gives 0, the same as a
// malformed one.
double ParseRationalValue(const std::string& text)
{
    return ParseRational(text).value_or(0.0);
}

// The fraction's two parts; 1 and 0 (no value) when it does not parse.
void ParseRationalPair(const std::string& text, int& numerator, int& denominator)
{
    // Set before parsing, so a failure leaves no value from an earlier read. GetExposureTimeText
    // turns the pair 1 and 0 into empty text.
    numerator = 1;
    denominator = 0;
    double n, d;
    if (!SplitRational(text, n, d) || d == 0)
        return;
    numerator = TruncateToInt(n);
    denominator = TruncateToInt(d);
}

// The upper limits let hour 24, minute 60 and second 60 through, and day 31 in any month.
// ParseExifDateTime sorts these out afterwards and gives an invalid date for them, where a failure
// here gives today.
bool IsValidExifDateTime(int year, int month, int day, int hour, int minute, int second)
{
    return year >= 1900 && year <= 2100 && month >= 1 && month <= 12 && day >= 1 && day <= 31
        && hour >= 0 && hour <= 24 && minute >= 0 && minute <= 60 && second >= 0 && second <= 60;
}

// "YYYY:MM:DD HH:MM:SS" in local time. Out-of-range numbers give today at
// midnight; a day or time that does not exist gives an invalid date.
wxDateTime ParseExifDateTime(const std::string& text)
{
    static const char separators[] = {':', ':', ' ', ':', ':'};
    int parts[6];
    size_t start = 0;
    bool complete = true;
    // Each pass takes the number up to the next expected separator. A missing one ends the loop
    // with the remaining parts unset, so they may be read only when complete is still true.
    for (int i = 0; i < 5 && complete; ++i) {
        const size_t end = text.find(separators[i], start);
        if (end == std::string::npos) {
            complete = false;
            break;
        }
        parts[i] = ParseWholeNumber(text.substr(start, end - start));
        start = end + 1;
    }
    if (complete)
        parts[5] = ParseWholeNumber(text.substr(start));
    // The test of complete must come first: it keeps the unset parts from being read. "0000:00:00
    // 00:00:00" has all its separators but fails on the year, so it gives today as well.
    if (!complete || !IsValidExifDateTime(parts[0], parts[1], parts[2], parts[3], parts[4], parts[5]))
        return LocalTime::GetToday();

    const int year = parts[0];
    const auto month = static_cast<wxDateTime::Month>(parts[1] - 1);
    // "2021:02:30 10:00:00" passed the range check, but that February has 28 days, so it ends in
    // the invalid date below. wxDateTime counts months from 0, hence the subtraction above.
    if (parts[2] <= wxDateTime::GetNumberOfDays(month, year) && parts[3] < 24 && parts[4] < 60 && parts[5] < 60)
        return LocalTime::MakeDate(year, month, parts[2], parts[3], parts[4], parts[5]);
    return wxDateTime();
}

// Degrees, minutes and seconds ("48/1 51/1 2988/100") with their reference
// letter. The record's DmsCoordinate keeps whole numbers for display; the
// decimal result keeps the fractions. None when a part does not parse.
std::optional<double> ParseDms(const std::string& gps, const std::string& ref, DmsCoordinate& dms)
{
    static const char blanks[] = " \t";
    const std::string_view text(gps);
    // Work is done on a copy, so a part that fails to parse leaves the caller's coordinate as it
    // was.
    DmsCoordinate parsed = dms;
    int* const fields[3] = {&parsed.degrees, &parsed.minutes, &parsed.seconds};
    double degrees = 0;
    double unit = 1;
    int count = 0;
    // Takes up to three parts separated by blanks and ignores what follows. Fewer are enough:
    // "48/1" alone gives 48 degrees.
    for (size_t start = text.find_first_not_of(blanks); count < 3 && start != std::string_view::npos; ++count) {
        const size_t end = std::min(text.find_first_of(blanks, start), text.size());
        const std::optional<double> value = ParseRational(text.substr(start, end - start));
        start = text.find_first_not_of(blanks, end);
        if (!value)
            return std::nullopt;
        *fields[count] = TruncateToInt(*value);
        // The unit goes 1, 60, 3600. "48/1 51/1 2988/100" adds 48, 51/60 and 29.88/3600, about
        // 48.8583, while the whole-number fields hold 48, 51 and 29.
        degrees += *value / unit;
        unit *= 60;
    }
    if (count == 0)
        return std::nullopt;
    // A missing reference is stored as 0; the result then stays positive and GetGpsText shows no
    // letter.
    parsed.ref = ref.empty() ? 0 : ref[0];
    dms = parsed;
    return dms.ref == 'S' || dms.ref == 'W' ? -degrees : degrees;
}

// Whole hundredths of a second of arc in |degrees|, so that degrees, minutes
// and seconds carry over without rounding errors.
long long ToHundredthsOfSeconds(double degrees)
{
    // One degree is 3600 seconds, so 360000 hundredths. 48.8583 gives 17588988. The sign is
    // dropped here; callers put it into the reference letter.
    return std::llround(std::fabs(degrees) * 360000.0);
}

// Rounding happens once, before the split, so a value just below 12 degrees becomes 12, 0, 0 and
// not 11, 59, 60. The seconds field drops the hundredths, which GpsRationalText keeps for the
// file. Zero counts as north or east.
DmsCoordinate DegreesToDms(double degrees, bool isLatitude)
{
    const long long hundredths = ToHundredthsOfSeconds(degrees);
    DmsCoordinate dms;
    dms.degrees = ClampToInt(hundredths / 360000);
    dms.minutes = static_cast<int>(hundredths / 6000 % 60);
    dms.seconds = static_cast<int>(hundredths % 6000 / 100);
    if (isLatitude)
        dms.ref = degrees < 0 ? 'S' : 'N';
    else
        dms.ref = degrees < 0 ? 'W' : 'E';
    return dms;
}

// The EXIF form of a coordinate, seconds in hundredths.
std::string GpsRationalText(double degrees)
{
    // 17588988 splits into 48 degrees, 2931 minutes modulo 60, which is 51, and a rest of 2988
    // hundredths: "48/1 51/1 2988/100", the form ParseDms reads.
    const long long hundredths = ToHundredthsOfSeconds(degrees);
    return std::to_string(hundredths / 360000) + "/1 " + std::to_string(hundredths / 6000 % 60) + "/1 "
        + std::to_string(hundredths % 6000) + "/100";
}

// ---- Library access -------------------------------------------------------

// Opens a local file only: the library would treat names such as "-" or
// "http://..." as other sources.
Exiv2::Image::AutoPtr OpenImageFile(const std::string& name)
{
    // The image takes over the file object, so io no longer owns anything after the call.
    Exiv2::BasicIo::AutoPtr io(new Exiv2::FileIo(name));
    Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(io);
    // A null image is turned into an exception, so Read handles an unknown format and an
    // unreadable file in one place.
    if (!image.get())
        throw Exiv2::Error(Exiv2::kerFileContainsUnknownImageType);
    return image;
}

// A missing key gives empty text, which the number parsers turn into 0, so Read needs no test for
// each item.
std::string ExifText(const Exiv2::ExifData& exif, const char* key)
{
    const auto it = exif.findKey(Exiv2::ExifKey(key));
    return it == exif.end() ? std::string() : it->toString();
}

// The comment itself, without the library's "charset=..." prefix.
wxString ExifComment(const Exiv2::ExifData& exif, const char* key)
{
    const auto it = exif.findKey(Exiv2::ExifKey(key));
    if (it == exif.end())
        return wxString();
    const auto* comment = dynamic_cast<const Exiv2::CommentValue*>(&it->value());
    std::string text = comment ? comment->comment() : it->toString();
    // Trailing zero bytes and blanks are padding of the stored field and would otherwise show up
    // in the text.
    while (!text.empty() && (text.back() == '\0' || text.back() == ' '))
        text.pop_back();
    return Utf8Text(text);
}

// EXIF version bytes "0220" as 2.2; 0 when absent or malformed.
double ExifVersion(const Exiv2::ExifData& exif)
{
    const auto it = exif.findKey(Exiv2::ExifKey("Exif.Photo.ExifVersion"));
    // The version is four ASCII digits, two before the decimal point and two after it. "0231" adds
    // 0, 2, 0.3 and 0.01 to give 2.31.
    if (it == exif.end() || it->count() != 4)
        return 0;
    static const double weights[4] = {10, 1, 0.1, 0.01};
    double version = 0;
    for (long i = 0; i < 4; ++i) {
        const long byte = it->toLong(i);
        if (byte < '0' || byte > '9')
            return 0;
        version += (byte - '0') * weights[i];
    }
    return version;
}

// The text of an XMP item; of a language alternative, the default language's
// text (or the first one's when there is no default).
wxString GetXmpText(const Exiv2::XmpData& xmp, const char* key)
{
    const auto it = xmp.findKey(Exiv2::XmpKey(key));
    if (it == xmp.end())
        return wxString();
    if (const auto* alt = dynamic_cast<const Exiv2::LangAltValue*>(&it->value())) {
        const auto fallback = alt->value_.find("x-default");
        if (fallback != alt->value_.end())
            return Utf8Text(fallback->second);
        // An alternative may hold no text at all, and begin() must not be read then.
        return alt->value_.empty() ? wxString() : Utf8Text(alt->value_.begin()->second);
    }
    return Utf8Text(it->toString());
}

// Sets the default-language text of a language alternative, keeping the
// other languages; an item of another type is replaced.
void SetXmpLangAlt(Exiv2::XmpData& xmp, const char* key, const wxString& text)
{
    const Exiv2::XmpKey xmpKey(key);
    auto it = xmp.findKey(xmpKey);
    // Erasing lets the assignment below create the item afresh as a language alternative. The
    // iterator is invalid afterwards and is not used again.
    if (it != xmp.end() && it->typeId() != Exiv2::langAlt)
        xmp.erase(it);
    // The prefix keeps a text that itself starts with "lang=" intact.
    xmp[key] = std::string("lang=x-default ") + Utf8Bytes(text);
}

// A file that does not exist gives an invalid date, which GetFieldText shows as empty text.
wxDateTime FileModificationTime(const wxString& path)
{
    const wxFileName name(path);
    return name.FileExists() ? name.GetModificationTime() : wxDateTime();
}

// Appends to data, so callers pass an empty vector. After a read error part of the file may
// already be in it; only a true result means the contents are complete.
bool ReadWholeFile(const std::string& name, std::vector<Exiv2::byte>& data)
{
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = true;
    Exiv2::byte buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            // A signal interrupted the call before anything was read, which is no error of the
            // file.
            if (errno == EINTR)
                continue;
            ok = false;
            break;
        }
        if (n == 0)
            break;
        data.insert(data.end(), buffer, buffer + n);
    }
    ::close(fd);
    return ok;
}

// The file a path names, through any symbolic links, so that replacing it
// keeps the links.
std::string ResolvedPath(const std::string& name)
{
    // With a null buffer realpath allocates the result itself, so it has to be released with free.
    // It fails for a path that does not exist; the empty result makes Write give up.
    char* resolved = ::realpath(name.c_str(), nullptr);
    if (!resolved)
        return std::string();
    const std::string target(resolved);
    std::free(resolved);
    return target;
}

} // namespace

PhotoMetadata::PhotoMetadata(const wxString& path)
    : path(path)
{
}

void PhotoMetadata::InitLibrary()
{
    // Threads arriving during the first call wait until it has finished, so the XMP toolkit and
    // its lock are set up before any of them goes on to parse.
    std::call_once(g_initOnce, [] {
        // Failures are reported to the caller; nothing goes to the console.
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        g_xmpStarted = Exiv2::XmpParser::initialize(LockXmp, &g_xmpMutex);
    });
}

void PhotoMetadata::ShutdownLibrary()
{
    if (g_xmpStarted) {
        Exiv2::XmpParser::terminate();
        g_xmpStarted = false;
    }
}

// A coordinate above 360 stands for an unknown one, and both must be known. Southern and western
// positions are negative and pass.
bool PhotoMetadata::HasPosition() const
{
    return latitude <= 360.0 && longitude <= 360.0;
}

// True means that EXIF data was found and taken over. The early exits still set the date from the
// file's modification time, and a readable JPEG without EXIF also gets its pixel size, but its XMP
// and IPTC data are not looked at.
bool PhotoMetadata::Read()
{
    if (GetPhotoFileType(path) != wxBITMAP_TYPE_JPEG) {
        dateTaken = FileModificationTime(path);
        return false;
    }
    InitLibrary();

    Exiv2::Image::AutoPtr image;
    try {
        image = OpenImageFile(std::string(path.fn_str()));
        image->readMetadata();
    } catch (const std::exception&) {
        dateTaken = FileModificationTime(path);
        return false;
    }

    // This refers to data owned by the image, as do the XMP and IPTC references below, so the
    // image must live until the end of the method.
    const Exiv2::ExifData& exif = image->exifData();
    if (exif.empty()) {
        dateTaken = FileModificationTime(path);
        width = image->pixelWidth();
        height = image->pixelHeight();
        return false;
    }

    try {
        make = Utf8Text(ExifText(exif, "Exif.Image.Make"));
        model = Utf8Text(ExifText(exif, "Exif.Image.Model"));
        const std::string taken = ExifText(exif, "Exif.Photo.DateTimeOriginal");
        dateTaken = taken.empty() ? FileModificationTime(path) : ParseExifDateTime(taken);
        orientation = ParseWholeNumber(ExifText(exif, "Exif.Image.Orientation"));
        flash = ParseWholeNumber(ExifText(exif, "Exif.Photo.Flash"));
        focalLength = ParseRationalValue(ExifText(exif, "Exif.Photo.FocalLength"));
        ParseRationalPair(ExifText(exif, "Exif.Photo.ExposureTime"), exposureTimeNumerator,
                          exposureTimeDenominator);
        fNumber = ParseRationalValue(ExifText(exif, "Exif.Photo.FNumber"));
        subjectDistanceRange = ParseRationalValue(ExifText(exif, "Exif.Photo.SubjectDistanceRange"));
        exposureBias = ParseRationalValue(ExifText(exif, "Exif.Photo.ExposureBiasValue"));
        meteringMode = ParseWholeNumber(ExifText(exif, "Exif.Photo.MeteringMode"));
        exposureProgram = ParseWholeNumber(ExifText(exif, "Exif.Photo.ExposureProgram"));
        isoSpeed = ParseWholeNumber(ExifText(exif, "Exif.Photo.ISOSpeedRatings"));
        colorSpace = ParseWholeNumber(ExifText(exif, "Exif.Photo.ColorSpace"));
        lightSource = ParseWholeNumber(ExifText(exif, "Exif.Photo.LightSource"));
        xResolution = ParseRationalValue(ExifText(exif, "Exif.Image.XResolution"));
        yResolution = ParseRationalValue(ExifText(exif, "Exif.Image.YResolution"));
        userComment = ExifComment(exif, "Exif.Photo.UserComment");
        flashEnergy = ParseWholeNumber(ExifText(exif, "Exif.Photo.FlashEnergy"));
        width = image->pixelWidth();
        height = image->pixelHeight();
        int samples = ParseWholeNumber(ExifText(exif, "Exif.Image.SamplesPerPixel"));
        int bits = ParseWholeNumber(ExifText(exif, "Exif.Image.BitsPerSample"));
        // Missing tags count as 3 samples of 8 bits, giving 24. Of a list such as "8 8 8" only the
        // first number is used, so three samples again make 24.
        bitDepth = (samples ? samples : 3) * (bits ? bits : 8);
        exifVersion = ExifVersion(exif);

        const std::string gpsLatitude = ExifText(exif, "Exif.GPSInfo.GPSLatitude");
        // A coordinate is assigned only when it parses; otherwise it keeps its earlier value, and
        // HasPosition goes by that.
        if (!gpsLatitude.empty()) {
            if (const auto degrees = ParseDms(gpsLatitude, ExifText(exif, "Exif.GPSInfo.GPSLatitudeRef"),
                                              latitudeDms))
                latitude = *degrees;
        }
        const std::string gpsLongitude = ExifText(exif, "Exif.GPSInfo.GPSLongitude");
        if (!gpsLongitude.empty()) {
            if (const auto degrees = ParseDms(gpsLongitude, ExifText(exif, "Exif.GPSInfo.GPSLongitudeRef"),
                                              longitudeDms))
                longitude = *degrees;
        }
    } catch (const std::exception&) {
        // Fields read before the exception keep their new values, while XMP and IPTC are skipped.
        return false;
    }

    // XMP texts win; a damaged packet leaves what was read so far.
    const Exiv2::XmpData& xmp = image->xmpData();
    if (!xmp.empty()) {
        try {
            // An item missing from the packet makes the description or title empty; for the title
            // that opens the way to the IPTC caption below. Keywords and rating are touched only
            // when their items exist.
            description = GetXmpText(xmp, "Xmp.dc.description");
            title = GetXmpText(xmp, "Xmp.dc.title");
            const auto subject = xmp.findKey(Exiv2::XmpKey("Xmp.dc.subject"));
            if (subject != xmp.end())
                keywords = Utf8Text(subject->toString());
            const auto stars = xmp.findKey(Exiv2::XmpKey("Xmp.xmp.Rating"));
            if (stars != xmp.end())
                rating = ParseWholeNumber(stars->toString());
        } catch (const std::exception&) {
        }
    }

    // IPTC only fills what XMP left empty.
    const Exiv2::IptcData& iptc = image->iptcData();
    if (!iptc.empty()) {
        try {
            if (title.empty()) {
                const auto caption = iptc.findKey(Exiv2::IptcKey("Iptc.Application2.Caption"));
                if (caption != iptc.end())
                    title = Utf8Text(caption->toString());
            }
            if (keywords.empty()) {
                wxString joined;
                for (const Exiv2::Iptcdatum& dataset : iptc) {
                    // Each keyword is a dataset of its own. Tag numbers are unique only within a
                    // record, so the record is compared too.
                    if (dataset.record() != Exiv2::IptcDataSets::application2
                        || dataset.tag() != Exiv2::IptcDataSets::Keywords)
                        continue;
                    if (!joined.empty())
                        joined += wxS(',');
                    joined += Utf8Text(dataset.toString());
                }
                keywords = joined;
            }
        } catch (const std::exception&) {
        }
    }
    return true;
}

// Works on the file behind any links and changes nothing on disk until Commit. False covers a file
// that cannot be read, is empty or is not recognised, library errors and a failed replacement.
bool PhotoMetadata::Write()
{
    const std::string name = ResolvedPath(std::string(path.fn_str()));
    // The file is replaced rather than rewritten: the replacing stream
    // refuses one the user may not write.
    if (name.empty())
        return false;
    std::vector<Exiv2::byte> contents;
    if (!ReadWholeFile(name, contents) || contents.empty())
        return false;
    InitLibrary();

    try {
        // The image works on the bytes in contents, so that vector must outlive it. Writing
        // metadata to it changes memory, not the file.
        Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(contents.data(), static_cast<long>(contents.size()));
        if (!image.get())
            return false;
        // Existing metadata must be loaded before the edits: writeMetadata stores what the image
        // holds, so items that were not read would be lost.
        image->readMetadata();

        Exiv2::ExifData& exif = image->exifData();
        // Without a position the file's own GPS items stay as they are. With one, the display
        // fields are renewed too, so that their letters match the signs just written.
        if (HasPosition()) {
            latitudeDms = DegreesToDms(latitude, true);
            longitudeDms = DegreesToDms(longitude, false);
            exif["Exif.GPSInfo.GPSLatitude"] = GpsRationalText(latitude);
            exif["Exif.GPSInfo.GPSLongitude"] = GpsRationalText(longitude);
            exif["Exif.GPSInfo.GPSLatitudeRef"] = std::string(1, latitudeDms.ref);
            exif["Exif.GPSInfo.GPSLongitudeRef"] = std::string(1, longitudeDms.ref);
            if (exif.findKey(Exiv2::ExifKey("Exif.GPSInfo.GPSVersionID")) == exif.end())
                exif["Exif.GPSInfo.GPSVersionID"] = std::string("2 2 0 0");
        }
        exif["Exif.Image.Rating"] = static_cast<int32_t>(rating);
        // A rating of 3 with a maximum of 5 gives 60. The test avoids a division by zero.
        exif["Exif.Image.RatingPercent"] = static_cast<int32_t>(maxRating > 0 ? rating * 100 / maxRating : 0);

        Exiv2::XmpData& xmp = image->xmpData();
        SetXmpLangAlt(xmp, "Xmp.dc.description", description);
        SetXmpLangAlt(xmp, "Xmp.dc.title", title);
        const auto subject = xmp.findKey(Exiv2::XmpKey("Xmp.dc.subject"));
        // The old item goes first because assigning text to an existing list adds an entry to it,
        // which would keep the former keywords.
        if (subject != xmp.end())
            xmp.erase(subject);
        xmp["Xmp.dc.subject"] = Utf8Bytes(keywords);
        xmp["Xmp.xmp.Rating"] = std::to_string(rating);

        Exiv2::IptcData& iptc = image->iptcData();
        // Declares the encoding of the IPTC texts, which are written as UTF-8 below.
        iptc["Iptc.Envelope.CharacterSet"] = std::string("\x1b%G");
        iptc["Iptc.Application2.Caption"] = Utf8Bytes(title);
        // All old keywords are removed before the new ones are added. erase returns the next
        // element, so the iterator advances by itself only when nothing was erased.
        for (auto it = iptc.begin(); it != iptc.end();) {
            if (it->record() == Exiv2::IptcDataSets::application2 && it->tag() == Exiv2::IptcDataSets::Keywords)
                it = iptc.erase(it);
            else
                ++it;
        }
        const Exiv2::IptcKey keywordKey("Iptc.Application2.Keywords");
        wxStringTokenizer pieces(keywords, wxS(";"));
        while (pieces.HasMoreTokens()) {
            Exiv2::Iptcdatum dataset(keywordKey);
            dataset.setValue(Utf8Bytes(pieces.GetNextToken()));
            // Keywords repeat under one key, so each is added; assigning through the key would
            // overwrite the first one every time.
            iptc.add(dataset);
        }

        image->writeMetadata();

        Exiv2::BasicIo& io = image->io();
        // Opening again puts the position back to the start, so that the read below covers the
        // whole result.
        if (io.open() != 0)
            return false;
        const Exiv2::DataBuf written = io.read(static_cast<long>(io.size()));
        io.close();
        // An empty result must not replace the photo.
        if (written.size_ <= 0)
            return false;
        // Readers on other threads see the old file or the new one, and a
        // failure leaves the old one untouched.
        ReplacingFileStream out(wxString(name.c_str(), *wxConvFileName));
        out.Write(written.pData_, static_cast<size_t>(written.size_));
        // Commit is reached only when the stream reports no error, so a partly written file does
        // not take the photo's place.
        return out.IsOk() && out.Commit();
    } catch (const std::exception&) {
        return false;
    }
}

// Turns a field number into display text; a number not listed gives empty text. Flash and ISO
// speed answer to two numbers each.
wxString PhotoMetadata::GetFieldText(int field) const
{
    switch (field) {
    case FieldMake:
        return make;
    case FieldModel:
        return model;
    case FieldDateTaken:
        // An invalid date must not be formatted, so it is shown as empty text.
        return dateTaken.IsValid() ? dateTaken.Format(wxS("%c")) : wxString();
    case FieldOrientation:
        return GetValueName(orientation, OrientationNames);
    case FieldFlash:
    case 24:
        return GetValueName(flash, FlashNames);
    case FieldFocalLength:
        return wxString::Format(wxS("%g mm"), focalLength);
    case FieldExposureTime:
        return GetExposureTimeText();
    case FieldFNumber:
        return wxString::Format(wxS("F %0.1f"), fNumber);
    case FieldSubjectDistanceRange:
        return wxString::Format(wxS("%g"), subjectDistanceRange);
    case 9:  // no item of the file feeds it
        return wxS("0");
    case FieldExposureBias:
        return wxString::Format(wxS("%g"), exposureBias);
    case FieldMeteringMode:
        return GetValueName(meteringMode, MeteringModeNames);
    case FieldExposureProgram:
        return GetValueName(exposureProgram, ExposureProgramNames);
    case FieldIsoSpeed:
    case 34:
        return wxString::Format(wxS("%d"), isoSpeed);
    case FieldLightSource:
        return GetValueName(lightSource, LightSourceNames);
    case FieldXResolution:
        return wxString::Format(wxS("%g"), xResolution);
    case FieldYResolution:
        return wxString::Format(wxS("%g"), yResolution);
    case FieldTitle:
        return title;
    case FieldUserComment:
        return userComment;
    case FieldKeywords:
        return keywords;
    case FieldResolution:
        // Both values are needed; if either is 0, which is also what a missing tag reads as, the
        // default text is shown.
        if (xResolution != 0 && yResolution != 0)
            return wxString::Format(_("%g x %g DPI"), xResolution, yResolution);
        return _("72 x 72 DPI");
    case FieldFlashEnergy:
        return wxString::Format(wxS("%d"), flashEnergy);
    case FieldBitDepth:
        return wxString::Format(_("%d bit"), bitDepth);
    case FieldColorSpace:
        return GetValueName(colorSpace, ColorSpaceNames);
    case FieldSize:
        return wxString::Format(wxS("%d x %d"), width, height);
    case FieldExifVersion:
        return wxString::Format(wxS("%g"), exifVersion);
    case FieldLatitude:
    case FieldLongitude:
        return GetGpsText(field);
    case FieldDescription:
        return description;
    default:
        return wxString();
    }
}

// Times below one second are reduced to a unit fraction: 10/2500 gives "1/250". Others become
// whole seconds, so 30/1 gives "30". The test of n prevents a division by zero and lets 0/100 come
// out as "0"; a zero denominator means no value and gives empty text.
wxString PhotoMetadata::GetExposureTimeText() const
{
    const int n = exposureTimeNumerator;
    const int d = exposureTimeDenominator;
    if (d > n && n != 0)
        return wxString::Format(wxS("1/%d"), d / n);
    if (d != 0)
        return wxString::Format(wxS("%d"), n / d);
    return wxString();
}

wxString PhotoMetadata::GetGpsText(int field) const
{
    const bool isLatitude = field == FieldLatitude;
    double value = isLatitude ? latitude : longitude;
    const char ref = isLatitude ? latitudeDms.ref : longitudeDms.ref;
    // Uses the same limit as HasPosition, but for this coordinate alone, so one can be shown while
    // the other is unknown. A latitude of -33.865 with the letter S gives "33.865000 S".
    if (value > 360.0)
        return wxString();
    // The letter carries the sign.
    value = std::fabs(value);
    if (ref == 0)
        return wxString::Format(wxS("%f "), value);
    return wxString::Format(wxS("%f %c"), value, ref);
}
