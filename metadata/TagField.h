#pragma once
// The records every audio tag handler keeps: one tag item of any format, and
// one picture.

#include "metadata/ByteHolder.h"
#include "metadata/VDString.h"

#include <cstdint>

// Value types (those of the ASF format, used by every handler).
enum TagValueType : uint32_t
{
    kValueText = 0,    // UTF-16LE, normally with its terminating zero
    kValueBytes = 1,
    kValueBool = 2,    // one byte, 0 or 1
    kValueU32 = 3,     // little-endian
    kValueU64 = 4,     // little-endian
    kValueU16 = 5,     // little-endian
    kValueGuid = 6,    // the 36-character text form and a zero byte
};

// Which block of the file holds an item.
enum TagKind : uint32_t
{
    kKindAsfContent = 1,
    kKindAsfExtended = 2,
    kKindAsfLibrary = 3,
    kKindId3v2 = 4,
    kKindId3v1 = 5,
    kKindM4aItem = 6,
    kKindVorbis = 7,
};

struct TagField
{
    Utf16String name;      // the item's name in its format ("TALB", "ALBUM", ...)
    ByteHolder value;      // the raw value bytes; value.Length() is the value's length
    uint32_t valueType = kValueText;
    bool changed = false;  // must be written at the next save
    bool added = false;    // not in the file yet
    uint32_t kind = 0;
    // A text value kept as the file stores it (8-bit, UTF-8 or else
    // ISO-8859-1) and widened to UTF-16 only when asked for.
    bool eightBit = false;
};

struct AlbumArt
{
    ByteHolder data;
    Utf16String mimeType;     // "image/jpeg"
    Utf16String description;  // "Front Cover" when the program set the picture

    uint32_t ByteSize() const { return data.Length(); }
};
