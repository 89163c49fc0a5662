#include "core/TiffStructure.h"

#include <algorithm>
#include <utility>

namespace {

const unsigned int TYPE_IFD = 13;
// A chain longer than this is a loop in a damaged file.
const size_t MAX_DIRECTORIES = 64;

// Bytes of one value of the type (BYTE 1 .. IFD 13); 0 for an unknown type.
size_t TypeSize(unsigned int type)
{
    static const unsigned char SIZES[] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8, 4};
    return type < sizeof(SIZES) ? SIZES[type] : 0;
}

// Tags whose values are offsets of directories: SubIFDs, the EXIF, GPS and
// interoperability directories.
bool IsDirectoryTag(unsigned int tag, unsigned int type)
{
    return tag == 0x014A || tag == 0x8769 || tag == 0x8825 || tag == 0xA005 || type == TYPE_IFD;
}

// Tags whose values are offsets of image data: strips, tiles, a JPEG
// thumbnail.
bool IsDataTag(unsigned int tag)
{
    return tag == 0x0111 || tag == 0x0144 || tag == 0x0201;
}

} // namespace

size_t TiffStructure::DirectorySize(size_t ifd) const
{
    if (!Fits(ifd, 2))
        return 0;
    const size_t size = 2 + Get16(ifd) * ENTRY_SIZE + 4;
    return Fits(ifd, size) ? size : 0;
}

bool TiffStructure::ListOffsets(std::vector<Offset>& offsets) const
{
    // Directories to read, and whether their link to the next one counts:
    // readers follow it in the chain from the header only.
    std::vector<std::pair<size_t, bool>> pending;
    std::vector<size_t> seen;
    const auto link = [&](size_t at, unsigned int type, unsigned int tag, bool chain) {
        const size_t target = type == TYPE_SHORT ? Get16(at) : Get32(at);
        const size_t size = DirectorySize(target);
        if (size == 0 || seen.size() + pending.size() >= MAX_DIRECTORIES)
            return false;
        offsets.push_back({at, type, tag, target, size});
        if (std::find(seen.begin(), seen.end(), target) == seen.end())
            pending.emplace_back(target, chain);
        return true;
    };
    if (!link(4, TYPE_LONG, 0, true))
        return false;
    while (!pending.empty()) {
        const auto [ifd, chain] = pending.back();
        pending.pop_back();
        if (std::find(seen.begin(), seen.end(), ifd) != seen.end())
            continue;
        seen.push_back(ifd);
        const size_t count = Get16(ifd);
        for (size_t i = 0; i < count; ++i) {
            const size_t entry = Entry(ifd, i);
            const unsigned int tag = Tag(entry);
            const unsigned int type = Type(entry);
            const size_t valueSize = TypeSize(type);
            const size_t values = Count(entry);
            if (valueSize == 0 || values > m_size)
                return false;
            size_t at = Value(entry);
            if (values * valueSize > 4) {
                const size_t target = Get32(at);
                if (!Fits(target, values * valueSize))
                    return false;
                offsets.push_back({at, TYPE_LONG, tag, target, values * valueSize});
                at = target;
            }
            if (IsDirectoryTag(tag, type)) {
                if (valueSize != 4)
                    return false;
                for (size_t k = 0; k < values; ++k) {
                    if (!link(at + k * valueSize, type, tag, false))
                        return false;
                }
            } else if (IsDataTag(tag)) {
                if (type != TYPE_SHORT && type != TYPE_LONG)
                    return false;
                for (size_t k = 0; k < values; ++k) {
                    const size_t place = at + k * valueSize;
                    offsets.push_back({place, type, tag, type == TYPE_SHORT ? Get16(place) : Get32(place), 0});
                }
            }
        }
        const size_t next = NextLink(ifd);
        if (chain && Get32(next) != 0 && !link(next, TYPE_LONG, 0, true))
            return false;
    }
    return true;
}
