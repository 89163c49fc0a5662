#include "core/UprightMarkers.h"

#include "core/LosslessJpegTurn.h"
#include "core/PictureHeader.h"
#include "core/PictureOrientation.h"
#include "core/TiffStructure.h"

#include <wx/image.h>
#include <wx/mstream.h>

#include <algorithm>
#include <cstring>

namespace {

const int APP1 = 0xE1;
const unsigned char EXIF_SIGNATURE[] = {'E', 'x', 'i', 'f', 0, 0};
const char XMP_SIGNATURE[] = "http://ns.adobe.com/xap/1.0/";
const size_t TIFF_START = sizeof(EXIF_SIGNATURE);
const size_t ENTRY_SIZE = TiffStructure::ENTRY_SIZE;
const unsigned int TAG_ORIENTATION = 0x0112;
const unsigned int TAG_EXIF_IFD = 0x8769;
const unsigned int TAG_PIXEL_X = 0xA002;
const unsigned int TAG_PIXEL_Y = 0xA003;
const unsigned int TAG_THUMBNAIL_OFFSET = 0x0201;
const unsigned int TAG_THUMBNAIL_LENGTH = 0x0202;
const unsigned int TAG_MAKER_NOTE = 0x927C;
// A segment's bytes after its length field.
const size_t MAX_SEGMENT = 0xFFFF - 2;
const unsigned int TYPE_SHORT = TiffStructure::TYPE_SHORT;
const unsigned int UPRIGHT = 1;
// An EXIF thumbnail lives in one 64 KB segment: cameras write 160 x 120, a
// few 640 x 480. A frame header that claims more is no thumbnail, and turning
// it would cost what its claim costs, however few its bytes.
const unsigned int MAX_THUMBNAIL_SIDE = 1024;

bool IsExif(const std::vector<unsigned char>& segment)
{
    return segment.size() > TIFF_START && std::memcmp(segment.data(), EXIF_SIGNATURE, TIFF_START) == 0;
}

// The thumbnail turned as the picture was: losslessly where its sides allow,
// else decoded, turned and encoded again. False for a frame of more than a
// thumbnail's sides, which is dropped unread.
bool TurnThumbnail(const unsigned char* data, size_t size, int orientation, std::vector<unsigned char>& out)
{
    unsigned int width = 0;
    unsigned int height = 0;
    if (!ReadJpegFrameSize(data, size, width, height) || width == 0 || height == 0 || width > MAX_THUMBNAIL_SIDE ||
        height > MAX_THUMBNAIL_SIDE)
        return false;
    if (TurnJpegLosslessly(data, size, orientation, out))
        return true;
    wxMemoryInputStream in(data, size);
    wxImage thumbnail;
    if (!LoadPicture(thumbnail, in, wxString(), false))
        return false;
    wxImage turned = OrientPicture(thumbnail, orientation);
    turned.SetOption(wxIMAGE_OPTION_QUALITY, 75);
    wxMemoryOutputStream encoded;
    JPEGFile plain;
    if (!plain.WriteJpeg(&turned, encoded, false))
        return false;
    out.resize(encoded.GetSize());
    encoded.CopyTo(out.data(), out.size());
    return true;
}

// The start of a run of at least wanted zeros before limit that nothing
// points at (such as a thumbnail's old place, left where a maker note kept it
// from being cut out); 0 when there is none, or when some offset points at
// bytes of unknown length.
size_t FindZeroRun(const std::vector<unsigned char>& segment, const std::vector<TiffStructure::Offset>& offsets,
                   size_t thumbnail, size_t limit, size_t wanted)
{
    std::vector<std::pair<size_t, size_t>> used = {{0, 8}};
    for (const TiffStructure::Offset& link : offsets) {
        if (link.tag == TAG_THUMBNAIL_OFFSET && link.target == thumbnail)
            continue;
        if (link.length == 0)
            return 0;
        used.emplace_back(link.target, link.target + link.length);
    }
    std::sort(used.begin(), used.end());
    used.emplace_back(limit, limit);
    size_t free = 0;
    for (const auto& [from, to] : used) {
        const size_t end = std::min(from, limit);
        if (end >= free + wanted) {
            const auto run = segment.begin() + static_cast<std::ptrdiff_t>(TIFF_START + free);
            const auto runEnd = run + static_cast<std::ptrdiff_t>(end - free);
            if (std::all_of(run, runEnd, [](unsigned char byte) { return byte == 0; }))
                return free;
        }
        free = std::max(free, to);
        if (free >= limit)
            return 0;
    }
    return 0;
}

// Gives the thumbnail (at offset from the TIFF header, length long) a slot of
// wanted bytes; returns the slot's offset, 0 where there is no room or the
// structure cannot be known whole (the segment untouched then). Its old slot,
// which runs on to whatever comes next, is cut out, what follows moves along
// and every offset to that is mended; a zero byte is added where that keeps
// the offsets after it even or odd as they were. A maker note's own offsets
// may count from the TIFF header and point at bytes no directory tells of:
// where there is one, nothing after the thumbnail moves, so a thumbnail
// longer than the old one has no room there. A thumbnail that ends the block
// goes back to a run of zeros that nothing points at, where one is long
// enough.
size_t MakeThumbnailRoom(std::vector<unsigned char>& segment, size_t offset, size_t length, size_t wanted)
{
    TiffStructure tiff(segment.data() + TIFF_START, segment.size() - TIFF_START);
    const size_t after = offset + length;
    size_t slotEnd = segment.size() - TIFF_START;
    std::vector<TiffStructure::Offset> offsets;
    if (!tiff.ReadHeader() || !tiff.ListOffsets(offsets))
        return 0;
    bool makerNote = false;
    for (const TiffStructure::Offset& link : offsets) {
        const bool thumbnail = link.tag == TAG_THUMBNAIL_OFFSET && link.target == offset;
        if (!thumbnail && link.target < after && link.target + std::max<size_t>(link.length, 1) > offset)
            return 0;
        if (link.target >= after)
            slotEnd = std::min(slotEnd, link.target);
        makerNote = makerNote || link.tag == TAG_MAKER_NOTE;
    }
    if (makerNote)
        slotEnd = after;
    const size_t slot = slotEnd - offset;
    const bool follows = slotEnd + TIFF_START < segment.size();
    if (!follows) {
        const size_t run = FindZeroRun(segment, offsets, offset, offset, wanted);
        if (run) {
            segment.resize(TIFF_START + offset);
            return run;
        }
    }
    size_t room = follows ? wanted + ((wanted ^ slot) & 1) : wanted;
    if (makerNote && follows) {
        if (wanted > slot)
            return 0;
        room = slot;
    }
    if (segment.size() - slot + room > MAX_SEGMENT)
        return 0;
    for (const TiffStructure::Offset& link : offsets) {
        if (link.target < slotEnd)
            continue;
        const size_t moved = link.target - slot + room;
        if (link.type == TYPE_SHORT)
            tiff.Put16(link.at, static_cast<unsigned int>(moved));
        else
            tiff.Put32(link.at, static_cast<unsigned int>(moved));
    }
    const auto at = segment.begin() + static_cast<std::ptrdiff_t>(TIFF_START + offset);
    segment.erase(at, at + static_cast<std::ptrdiff_t>(slot));
    segment.insert(segment.begin() + static_cast<std::ptrdiff_t>(TIFF_START + offset), room, 0);
    return offset;
}

// Turns the EXIF thumbnail in its place; false where it cannot be (the
// caller unlinks it).
bool TurnExifThumbnail(std::vector<unsigned char>& segment, int orientation)
{
    size_t offset = 0;
    size_t length = 0;
    std::vector<unsigned char> turned;
    {
        TiffStructure tiff(segment.data() + TIFF_START, segment.size() - TIFF_START);
        if (!tiff.ReadHeader())
            return false;
        const size_t ifd1 = tiff.Get32(tiff.NextLink(tiff.FirstIfd()));
        if (ifd1 == 0)
            return true;
        const size_t offsetEntry = tiff.Find(ifd1, TAG_THUMBNAIL_OFFSET);
        const size_t lengthEntry = tiff.Find(ifd1, TAG_THUMBNAIL_LENGTH);
        offset = tiff.FindNumber(ifd1, TAG_THUMBNAIL_OFFSET);
        length = tiff.FindNumber(ifd1, TAG_THUMBNAIL_LENGTH);
        if (!offsetEntry || !lengthEntry || tiff.Type(lengthEntry) != TiffStructure::TYPE_LONG ||
            tiff.Type(offsetEntry) != TiffStructure::TYPE_LONG || length == 0 || !tiff.Fits(offset, length) ||
            !TurnThumbnail(tiff.Bytes(offset), length, orientation, turned))
            return false;
    }
    const size_t room = MakeThumbnailRoom(segment, offset, length, turned.size());
    size_t place = TIFF_START + room;
    if (!room) {
        // What follows stays where it is: the turned thumbnail takes the old
        // one's place where it fits or ends the segment, else goes to the
        // segment's end.
        place = TIFF_START + offset;
        const bool last = place + length == segment.size();
        const size_t end = turned.size() <= length || last ? place : segment.size();
        if (end + turned.size() > MAX_SEGMENT)
            return false;
        std::fill(segment.begin() + static_cast<std::ptrdiff_t>(place),
                  segment.begin() + static_cast<std::ptrdiff_t>(place + length), 0);
        place = end;
        segment.resize(last ? place + turned.size() : std::max(segment.size(), place + turned.size()));
    }
    std::copy(turned.begin(), turned.end(), segment.begin() + static_cast<std::ptrdiff_t>(place));
    TiffStructure moved(segment.data() + TIFF_START, segment.size() - TIFF_START);
    moved.ReadHeader();
    const size_t ifd1 = moved.Get32(moved.NextLink(moved.FirstIfd()));
    moved.Put32(moved.Value(moved.Find(ifd1, TAG_THUMBNAIL_OFFSET)), static_cast<unsigned int>(place - TIFF_START));
    moved.Put32(moved.Value(moved.Find(ifd1, TAG_THUMBNAIL_LENGTH)), static_cast<unsigned int>(turned.size()));
    return true;
}

// thumbnailTurn: the orientation that turns the thumbnail as the picture
// was; 0 when the picture was edited otherwise, which unlinks it.
void MakeExifUpright(std::vector<unsigned char>& segment, bool swapSizes, int thumbnailTurn)
{
    if (!IsExif(segment))
        return;
    {
        TiffStructure tiff(segment.data() + TIFF_START, segment.size() - TIFF_START);
        if (!tiff.ReadHeader() || tiff.EntryCount(tiff.FirstIfd()) == 0)
            return;
    }
    const bool thumbnailKept =
        thumbnailTurn == UPRIGHT || (thumbnailTurn > 0 && TurnExifThumbnail(segment, thumbnailTurn));
    TiffStructure tiff(segment.data() + TIFF_START, segment.size() - TIFF_START);
    tiff.ReadHeader();
    const size_t ifd0 = tiff.FirstIfd();
    const size_t orientation = tiff.Find(ifd0, TAG_ORIENTATION);
    if (orientation && tiff.Type(orientation) == TYPE_SHORT && tiff.Count(orientation) == 1)
        tiff.Put16(tiff.Value(orientation), UPRIGHT);
    // Readers find the thumbnail's directory through this link alone.
    if (!thumbnailKept)
        tiff.Put32(tiff.NextLink(ifd0), 0);

    if (!swapSizes)
        return;
    const size_t exifLink = tiff.Find(ifd0, TAG_EXIF_IFD);
    const size_t exifIfd = exifLink ? tiff.Get32(tiff.Value(exifLink)) : 0;
    if (!exifLink || exifIfd == ifd0 || tiff.EntryCount(exifIfd) == 0)
        return;
    const size_t width = tiff.Find(exifIfd, TAG_PIXEL_X);
    const size_t height = tiff.Find(exifIfd, TAG_PIXEL_Y);
    if (!width || !height)
        return;
    // Type, count and value of the two entries trade places; the tags stay.
    unsigned char held[ENTRY_SIZE - 2];
    std::memcpy(held, tiff.Bytes(width + 2), sizeof(held));
    std::memcpy(tiff.Bytes(width + 2), tiff.Bytes(height + 2), sizeof(held));
    std::memcpy(tiff.Bytes(height + 2), held, sizeof(held));
}

// Rewrites the digit of every attribute or element form of tiff:Orientation.
void MakeXmpUpright(std::vector<unsigned char>& segment)
{
    const size_t signature = sizeof(XMP_SIGNATURE);
    if (segment.size() <= signature || std::memcmp(segment.data(), XMP_SIGNATURE, signature) != 0)
        return;
    static const char NAME[] = "tiff:Orientation";
    const size_t nameLength = sizeof(NAME) - 1;
    auto at = segment.begin() + static_cast<std::ptrdiff_t>(signature);
    while (true) {
        at = std::search(at, segment.end(), NAME, NAME + nameLength);
        if (at == segment.end())
            return;
        at += static_cast<std::ptrdiff_t>(nameLength);
        // tiff:Orientation="6" or <tiff:Orientation>6</tiff:Orientation>
        if (segment.end() - at < 4)
            return;
        const bool attribute = at[0] == '=' && (at[1] == '"' || at[1] == '\'');
        const bool element = at[0] == '>';
        const auto digit = at + (attribute ? 2 : 1);
        const unsigned char closing = attribute ? at[1] : '<';
        if ((attribute || element) && *digit >= '1' && *digit <= '8' && digit[1] == closing)
            *digit = '1';
    }
}

void UprightAll(JPEGMarkerList& markers, bool swapSizes, int thumbnailTurn)
{
    for (JPEGMarker& marker : markers) {
        if (marker.code != APP1)
            continue;
        MakeExifUpright(marker.data, swapSizes, thumbnailTurn);
        MakeXmpUpright(marker.data);
    }
}

} // namespace

void MakeMarkersUpright(JPEGMarkerList& markers, bool swapSizes)
{
    UprightAll(markers, swapSizes, 0);
}

void TurnMarkers(JPEGMarkerList& markers, int orientation)
{
    if (orientation >= 1 && orientation <= 8)
        UprightAll(markers, SwapsSides(orientation), orientation);
}

int ReadExifOrientation(const JPEGMarkerList& markers)
{
    for (const JPEGMarker& marker : markers) {
        if (marker.code != APP1 || !IsExif(marker.data))
            continue;
        // Only read: the structure's writers are not used on these bytes.
        TiffStructure tiff(const_cast<unsigned char*>(marker.data.data()) + TIFF_START,
                           marker.data.size() - TIFF_START);
        if (!tiff.ReadHeader())
            return 1;
        const size_t orientation = tiff.Find(tiff.FirstIfd(), TAG_ORIENTATION);
        if (!orientation || tiff.Type(orientation) != TYPE_SHORT || tiff.Count(orientation) != 1)
            return 1;
        const unsigned int value = tiff.Get16(tiff.Value(orientation));
        return value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
    }
    return 1;
}
