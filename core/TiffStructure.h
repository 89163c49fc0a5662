#pragma once
// The TIFF structure that EXIF segments and TIFF files share: a byte-order
// header, then directories of 12-byte entries; offsets count from the
// header. Reads and writes stay inside the bytes given, and every offset is
// checked before use, so damaged data reads as absent.

#include <cstddef>
#include <vector>

class TiffStructure
{
public:
    static constexpr size_t ENTRY_SIZE = 12;
    static constexpr unsigned int TYPE_SHORT = 3;
    static constexpr unsigned int TYPE_LONG = 4;

    // A place in the structure that holds an offset: at it, a SHORT or LONG
    // (type); the tag whose value it is (0 for a directory's link to the
    // next); the bytes it points at, length 0 where only their start is known
    // (image data).
    struct Offset
    {
        size_t at;
        unsigned int type;
        unsigned int tag;
        size_t target;
        size_t length;
    };

    TiffStructure(unsigned char* data, size_t size) : m_data(data), m_size(size) {}

    // "II" or "MM" and 42; false for anything else.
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

    // Every offset of the structure: the links to the first and each next
    // directory of the chain, to sub-directories, to values kept out of line
    // and to image data. False where a directory or value does not fit or a
    // type is unknown: then what points where cannot be known whole.
    bool ListOffsets(std::vector<Offset>& offsets) const;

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

    // The single SHORT or LONG value of the tag in the directory; 0 when
    // absent or of another form.
    unsigned long FindNumber(size_t ifd, unsigned int tag) const
    {
        const size_t entry = Find(ifd, tag);
        if (!entry || Count(entry) != 1)
            return 0;
        if (Type(entry) == TYPE_SHORT)
            return Get16(Value(entry));
        return Type(entry) == TYPE_LONG ? Get32(Value(entry)) : 0;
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
    // The bytes of the directory at offset, link included; 0 when it does not
    // fit.
    size_t DirectorySize(size_t ifd) const;

    unsigned char* m_data;
    size_t m_size;
    bool m_bigEndian = false;
};
