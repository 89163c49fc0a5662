/*
 * Finds a picture's type, its size and the memory its decoder would need from a few bytes of the
 * stream, without decoding pixels. ReadPictureHeader picks the format by its signature and hands a
 * ByteReader to that format's function, which fills the header; IsWithinLimits then judges the
 * result. The ByteReader puts the stream back where it was, so a decoder can start from the same
 * place. JPEG stands apart: only its type is set here, and ReadJpegFrameSize finds the size in
 * data already in memory.
 */
#include "core/PictureHeader.h"

#include "core/TiffStructure.h"

#include <wx/stream.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

const unsigned char PNG_SIGNATURE[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
const unsigned int TIFF_TAG_WIDTH = 256;
const unsigned int TIFF_TAG_HEIGHT = 257;
const unsigned int TIFF_TAG_ORIENTATION = 274;
// More entries than any real first directory holds.
const size_t TIFF_MAX_ENTRIES = 4096;

// Reads at offsets from where the picture starts.
class ByteReader
{
public:
    explicit ByteReader(wxInputStream& stream) : m_stream(stream), m_start(stream.TellI()) {}
    ~ByteReader()
    {
        // Reading near the end may have left the stream in an end-of-file or error state; it is
        // cleared before going back.
        m_stream.Reset();
        m_stream.SeekI(m_start);
    }
    ByteReader(const ByteReader&) = delete;
    ByteReader& operator=(const ByteReader&) = delete;

    // To be asked before the first Read, whose offset arithmetic relies on a real start position.
    bool IsSeekable() const { return m_start != wxInvalidOffset; }

    bool Read(unsigned long long at, void* buffer, size_t length)
    {
        // Offsets may come from the file itself, so the sum below is kept from overflowing.
        if (at > static_cast<unsigned long long>(LLONG_MAX - m_start))
            return false;
        m_stream.Reset();
        if (m_stream.SeekI(m_start + static_cast<wxFileOffset>(at)) == wxInvalidOffset)
            return false;
        // A short read counts as failure, so callers never work on a partly filled buffer.
        return m_stream.Read(buffer, length).LastRead() == length;
    }

    // Once ok is false it stays false and nothing more is read; the answer is then 0. A caller can
    // chain reads and test ok afterwards.
    unsigned int Byte(unsigned long long at, bool& ok)
    {
        unsigned char value = 0;
        ok = ok && Read(at, &value, 1);
        return value;
    }

private:
    wxInputStream& m_stream;
    const wxFileOffset m_start;
};

unsigned int Little16(const unsigned char* bytes)
{
    return bytes[0] | (bytes[1] << 8);
}

unsigned long Little32(const unsigned char* bytes)
{
    return Little16(bytes) | (static_cast<unsigned long>(Little16(bytes + 2)) << 16);
}

unsigned long Big32(const unsigned char* bytes)
{
    // The top byte is widened before its shift, since 0x80 << 24 does not fit a 32-bit int.
    return (static_cast<unsigned long>(bytes[0]) << 24) | (bytes[1] << 16) | (bytes[2] << 8) | bytes[3];
}

// The IHDR chunk comes first; rows are held whole, 4 bytes a pixel (8 with
// 16 bits a sample) before they become the picture.
bool ReadPng(ByteReader& reader, PictureHeader& header)
{
    // After the 8 signature bytes: chunk length (4), chunk type (4), width (4), height (4) and
    // bits a sample (1). A 100 x 50 picture with 16 bits a sample counts 100 * 50 * 8 = 40000
    // bytes.
    unsigned char ihdr[17];
    if (!reader.Read(8, ihdr, sizeof(ihdr)) || std::memcmp(ihdr + 4, "IHDR", 4) != 0)
        return false;
    header.width = Big32(ihdr + 8);
    header.height = Big32(ihdr + 12);
    header.decoderBytes = header.width * header.height * (ihdr[16] == 16 ? 8 : 4);
    return true;
}

// Every frame is decoded, a byte a pixel, however many there are.
bool ReadGif(ByteReader& reader, PictureHeader& header)
{
    unsigned char screen[7];
    if (!reader.Read(6, screen, sizeof(screen)))
        return false;
    header.width = Little16(screen);
    header.height = Little16(screen + 2);
    // 6 signature bytes and the 7 of the screen descriptor; a global colour table follows when the
    // flag's top bit is set. Its low three bits give the size: 7 means 3 << 8 = 768 bytes.
    unsigned long long at = 13;
    if (screen[4] & 0x80)
        at += 3ULL << ((screen[4] & 7) + 1);
    bool ok = true;
    // Sub-blocks: a length byte, then that many bytes, until a length of 0.
    auto skipBlocks = [&reader, &ok](unsigned long long& position) {
        for (unsigned int length = reader.Byte(position, ok); ok && length > 0;
             length = reader.Byte(position, ok))
            position += length + 1;
        // Steps over the closing zero length. After a failed read the position means nothing, but
        // ok is false and ends the outer loop.
        ++position;
    };
    while (ok) {
        const unsigned int block = reader.Byte(at, ok);
        if (!ok || block == 0x3B)
            break;
        if (block == 0x21) {
            // An extension: its introducer and label, then sub-blocks.
            at += 2;
            skipBlocks(at);
        } else if (block == 0x2C) {
            unsigned char descriptor[9];
            ok = reader.Read(at + 1, descriptor, sizeof(descriptor));
            if (!ok)
                break;
            const unsigned long long width = Little16(descriptor + 4);
            const unsigned long long height = Little16(descriptor + 6);
            // A frame may be larger than the screen the file declares, so the largest size seen
            // counts.
            header.width = std::max(header.width, width);
            header.height = std::max(header.height, height);
            // Areas add up over the frames: ten of 100 x 100 need 100000 bytes though the picture
            // has 10000 pixels.
            header.decoderBytes += width * height;
            // The separator and the 9 descriptor bytes; a local colour table may follow, sized
            // like the global one.
            at += 10;
            if (descriptor[8] & 0x80)
                at += 3ULL << ((descriptor[8] & 7) + 1);
            ++at;  // the LZW code size
            skipBlocks(at);
        } else {
            // An unknown block ends the scan without failing it; what was counted so far stands.
            break;
        }
    }
    // A file cut short after its frames still decodes.
    return header.decoderBytes > 0 || header.width * header.height > 0;
}

bool ReadBmp(ByteReader& reader, PictureHeader& header)
{
    unsigned char info[12];
    if (!reader.Read(14, info, sizeof(info)))
        return false;
    // The information header starts with its own size. The 12-byte kind holds unsigned 16-bit
    // sizes, the others signed 32-bit ones.
    if (Little32(info) == 12) {
        header.width = Little16(info + 4);
        header.height = Little16(info + 6);
    } else {
        const long width = static_cast<int32_t>(Little32(info + 4));
        const long height = static_cast<int32_t>(Little32(info + 8));
        // Rows from the top have a negative height.
        header.width = static_cast<unsigned long long>(width < 0 ? -width : width);
        header.height = static_cast<unsigned long long>(height < 0 ? -height : height);
    }
    header.decoderBytes = header.width * header.height;
    return true;
}

bool ReadPcx(ByteReader& reader, PictureHeader& header)
{
    unsigned char window[12];
    if (!reader.Read(0, window, sizeof(window)))
        return false;
    const unsigned int version = window[1];
    // The signature is a single byte, so encoding and version are checked as well to keep other
    // files out.
    if (window[2] != 1 || (version != 0 && (version < 2 || version > 5)))
        return false;
    const unsigned int left = Little16(window + 4);
    const unsigned int top = Little16(window + 6);
    const unsigned int right = Little16(window + 8);
    const unsigned int bottom = Little16(window + 10);
    if (right < left || bottom < top)
        return false;
    // The window's edges are inclusive: 0 to 639 makes 640 pixels. The test above keeps the
    // unsigned differences from wrapping.
    header.width = right - left + 1;
    header.height = bottom - top + 1;
    header.decoderBytes = header.width * header.height * 3;
    return true;
}

// The first directory is what the toolkit decodes, into a raster of 4 bytes
// a pixel. It is copied behind a copy of the header, so that its entries read
// with their inline values.
bool ReadTiff(ByteReader& reader, PictureHeader& header)
{
    std::vector<unsigned char> bytes(8);
    if (!reader.Read(0, bytes.data(), bytes.size()))
        return false;
    TiffStructure file(bytes.data(), bytes.size());
    if (!file.ReadHeader())
        return false;
    const unsigned long long directory = file.FirstIfd();
    unsigned char count[2];
    if (!reader.Read(directory, count, sizeof(count)))
        return false;
    const size_t entries = bytes[0] == 'I' ? Little16(count) : (count[0] << 8) | count[1];
    if (entries == 0 || entries > TIFF_MAX_ENTRIES)
        return false;
    // Header, entry count, entries and 4 bytes that stay zero where the link to a next directory
    // belongs. The resize may move the buffer, so a second TiffStructure is made over it below.
    bytes.resize(8 + 2 + entries * TiffStructure::ENTRY_SIZE + 4);
    bytes[8] = count[0];
    bytes[9] = count[1];
    if (!reader.Read(directory + 2, bytes.data() + 10, entries * TiffStructure::ENTRY_SIZE))
        return false;
    TiffStructure copy(bytes.data(), bytes.size());
    if (!copy.ReadHeader())
        return false;
    // The copied header still names the directory's offset in the file, so the place in the copy
    // is given directly instead of asking FirstIfd.
    const size_t ifd = 8;
    header.width = copy.FindNumber(ifd, TIFF_TAG_WIDTH);
    header.height = copy.FindNumber(ifd, TIFF_TAG_HEIGHT);
    const unsigned long orientation = copy.FindNumber(ifd, TIFF_TAG_ORIENTATION);
    // A value outside 1 to 8 becomes 1, the upright orientation.
    header.orientation = orientation >= 1 && orientation <= 8 ? static_cast<int>(orientation) : 1;
    header.decoderBytes = header.width * header.height * 4;
    return true;
}

// The start-of-frame markers of every coding process: C0 to CF but for
// DHT (C4), JPG (C8) and DAC (CC).
bool IsStartOfFrame(unsigned int code)
{
    return code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC;
}

} // namespace

// Walks the segments from marker to marker until a frame header. On false, width and height are
// left untouched.
bool ReadJpegFrameSize(const unsigned char* data, size_t size, unsigned int& width, unsigned int& height)
{
    if (!data || size < 4 || data[0] != 0xFF || data[1] != 0xD8)
        return false;
    size_t at = 2;
    while (at + 4 <= size) {
        if (data[at] != 0xFF)
            return false;
        const unsigned int code = data[at + 1];
        // Fill bytes may come before a marker.
        if (code == 0xFF) {
            ++at;
            continue;
        }
        // Image data, or the end, before any frame.
        if (code == 0xDA || code == 0xD9 || code == 0xD8)
            return false;
        // The length counts its own two bytes but not the marker: a segment at 2 with length 16 is
        // followed by one at 2 + 2 + 16 = 20. A segment reaching past the data fails, so a buffer
        // cut short must still hold the whole frame header.
        const size_t length = (size_t(data[at + 2]) << 8) | data[at + 3];
        if (length < 2 || at + 2 + length > size)
            return false;
        if (IsStartOfFrame(code)) {
            // Precision, then the height and the width.
            if (length < 7)
                return false;
            height = (unsigned(data[at + 5]) << 8) | data[at + 6];
            width = (unsigned(data[at + 7]) << 8) | data[at + 8];
            return true;
        }
        at += 2 + length;
    }
    return false;
}

bool PictureHeader::IsWithinLimits() const
{
    // ReadPictureHeader leaves a JPEG's size at its default, so the tests below would say nothing
    // about it.
    if (type == wxBITMAP_TYPE_JPEG)
        return true;
    const unsigned long long pixels = width * height;
    // The toolkit addresses image data, alpha included, with int sizes.
    return width > 0 && height > 0 && width <= INT_MAX && height <= INT_MAX && pixels <= MAX_PICTURE_PIXELS &&
           pixels * 4 <= static_cast<unsigned long long>(INT_MAX) &&
           decoderBytes <= static_cast<unsigned long long>(MAX_DECODER_MEMORY);
}

// On false the header is back to its defaults. The stream must be seekable and hold at least 4
// bytes.
bool ReadPictureHeader(wxInputStream& stream, PictureHeader& header)
{
    header = PictureHeader();
    ByteReader reader(stream);
    unsigned char start[8] = {0};
    if (!reader.IsSeekable() || !reader.Read(0, start, 4))
        return false;
    if (start[0] == 0xFF && start[1] == 0xD8) {
        header.type = wxBITMAP_TYPE_JPEG;
        return true;
    }
    bool known = false;
    wxBitmapType type = wxBITMAP_TYPE_INVALID;
    // Only 4 bytes are read so far; the full signature is fetched once the first byte fits, so
    // short files of other formats are not refused for their length.
    if (start[0] == PNG_SIGNATURE[0] && reader.Read(0, start, 8) &&
        std::memcmp(start, PNG_SIGNATURE, sizeof(PNG_SIGNATURE)) == 0) {
        type = wxBITMAP_TYPE_PNG;
        known = ReadPng(reader, header);
    } else if (std::memcmp(start, "GIF8", 4) == 0) {
        type = wxBITMAP_TYPE_GIF;
        known = ReadGif(reader, header);
    } else if (start[0] == 'B' && start[1] == 'M') {
        type = wxBITMAP_TYPE_BMP;
        known = ReadBmp(reader, header);
    } else if ((start[0] == 'I' && start[1] == 'I' && start[2] == 42 && start[3] == 0) ||
               (start[0] == 'M' && start[1] == 'M' && start[2] == 0 && start[3] == 42)) {
        type = wxBITMAP_TYPE_TIFF;
        known = ReadTiff(reader, header);
    } else if (start[0] == 0x0A) {
        type = wxBITMAP_TYPE_PCX;
        known = ReadPcx(reader, header);
    }
    // A format function may have filled some fields before it failed, so they are dropped.
    if (!known) {
        header = PictureHeader();
        return false;
    }
    header.type = type;
    return true;
}
