#include "core/UprightMarkers.h"

#include <algorithm>
#include <cstring>

namespace {

const int APP1 = 0xE1;
const unsigned char EXIF_SIGNATURE[] = {'E', 'x', 'i', 'f', 0, 0};
const char XMP_SIGNATURE[] = "http://ns.adobe.com/xap/1.0/";
const size_t TIFF_START = sizeof(EXIF_SIGNATURE);
const size_t ENTRY_SIZE = 12;
const unsigned int TAG_ORIENTATION = 0x0112;
const unsigned int TAG_EXIF_IFD = 0x8769;
const unsigned int TAG_PIXEL_X = 0xA002;
const unsigned int TAG_PIXEL_Y = 0xA003;
const unsigned int TYPE_SHORT = 3;
const unsigned int UPRIGHT = 1;

// The TIFF structure inside an EXIF segment; offsets count from its header.
class Tiff
{
public:
    Tiff(unsigned char* data, size_t size) : m_data(data), m_size(size) {}

    bool ReadHeader()
    {
        if (m_size < 8)
            return false;
        if (m_data[0] == 'I' && m_data[1] == 'I')
            m_bigEndian = false;
        else if (m_data[0] == 'M' && m_data[1] == 'M')
            m_bigEndian = true;
        else
            return false;
        return Get16(2) == 42;
    }

    size_t FirstIfd() const { return Get32(4); }

    // Entries of the directory at offset, or 0 when it does not fit.
    size_t EntryCount(size_t ifd) const
    {
        if (!Fits(ifd, 2))
            return 0;
        const size_t count = Get16(ifd);
        return Fits(ifd + 2, count * ENTRY_SIZE + 4) ? count : 0;
    }

    size_t Entry(size_t ifd, size_t index) const { return ifd + 2 + index * ENTRY_SIZE; }
    size_t NextLink(size_t ifd) const { return Entry(ifd, EntryCount(ifd)); }
    unsigned int Tag(size_t entry) const { return Get16(entry); }
    unsigned int Type(size_t entry) const { return Get16(entry + 2); }
    unsigned int Count(size_t entry) const { return Get32(entry + 4); }
    size_t Value(size_t entry) const { return entry + 8; }

    // The entry of the tag in the directory; 0 when absent.
    size_t Find(size_t ifd, unsigned int tag) const
    {
        const size_t count = EntryCount(ifd);
        for (size_t i = 0; i < count; ++i) {
            if (Tag(Entry(ifd, i)) == tag)
                return Entry(ifd, i);
        }
        return 0;
    }

    unsigned int Get16(size_t at) const
    {
        return m_bigEndian ? (m_data[at] << 8) | m_data[at + 1] : m_data[at] | (m_data[at + 1] << 8);
    }
    unsigned int Get32(size_t at) const
    {
        const unsigned int high = Get16(m_bigEndian ? at : at + 2);
        const unsigned int low = Get16(m_bigEndian ? at + 2 : at);
        return (high << 16) | low;
    }
    void Put16(size_t at, unsigned int value)
    {
        m_data[at + (m_bigEndian ? 0 : 1)] = static_cast<unsigned char>(value >> 8);
        m_data[at + (m_bigEndian ? 1 : 0)] = static_cast<unsigned char>(value & 0xFF);
    }
    void Put32(size_t at, unsigned int value)
    {
        Put16(m_bigEndian ? at : at + 2, value >> 16);
        Put16(m_bigEndian ? at + 2 : at, value & 0xFFFF);
    }
    unsigned char* Bytes(size_t at) { return m_data + at; }
    bool Fits(size_t at, size_t length) const { return at <= m_size && length <= m_size - at; }

private:
    unsigned char* m_data;
    size_t m_size;
    bool m_bigEndian = false;
};

void MakeExifUpright(std::vector<unsigned char>& segment, bool swapSizes)
{
    if (segment.size() <= TIFF_START || std::memcmp(segment.data(), EXIF_SIGNATURE, TIFF_START) != 0)
        return;
    Tiff tiff(segment.data() + TIFF_START, segment.size() - TIFF_START);
    if (!tiff.ReadHeader())
        return;
    const size_t ifd0 = tiff.FirstIfd();
    if (tiff.EntryCount(ifd0) == 0)
        return;
    const size_t orientation = tiff.Find(ifd0, TAG_ORIENTATION);
    if (orientation && tiff.Type(orientation) == TYPE_SHORT && tiff.Count(orientation) == 1)
        tiff.Put16(tiff.Value(orientation), UPRIGHT);
    // Readers find the thumbnail's directory through this link alone.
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

} // namespace

void MakeMarkersUpright(JPEGMarkerList& markers, bool swapSizes)
{
    for (JPEGMarker& marker : markers) {
        if (marker.code != APP1)
            continue;
        MakeExifUpright(marker.data, swapSizes);
        MakeXmpUpright(marker.data);
    }
}
