#pragma once
// A named run of bytes: a child atom of an M4A moov (name = the atom type,
// data = the whole atom) or a Vorbis comment (name = the upper-case field
// name, data = the value bytes).

#include "metadata/ByteHolder.h"
#include "metadata/VDString.h"

#include <cstdint>

struct NamedBlock
{
    Utf16String name;
    uint32_t size = 0;
    ByteHolder data;
};
