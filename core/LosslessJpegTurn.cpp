#include "core/LosslessJpegTurn.h"

#include <climits>

#include <turbojpeg.h>

namespace {

int OperationOf(int orientation)
{
    switch (orientation) {
    case 2:
        return TJXOP_HFLIP;
    case 3:
        return TJXOP_ROT180;
    case 4:
        return TJXOP_VFLIP;
    case 5:
        return TJXOP_TRANSPOSE;
    case 6:
        return TJXOP_ROT90;
    case 7:
        return TJXOP_TRANSVERSE;
    case 8:
        return TJXOP_ROT270;
    default:
        return TJXOP_NONE;
    }
}

// The library writes a JFIF (or Adobe) segment of its own; the caller
// writes the file's.
bool DropSegments(const unsigned char* data, size_t size, std::vector<unsigned char>& out)
{
    if (size < 4 || data[0] != 0xFF || data[1] != 0xD8)
        return false;
    size_t at = 2;
    while (at + 4 <= size && data[at] == 0xFF) {
        const int code = data[at + 1];
        if (!((code >= 0xE0 && code <= 0xEF) || code == 0xFE))
            break;
        const size_t length = (size_t(data[at + 2]) << 8) | data[at + 3];
        if (length < 2 || at + 2 + length > size)
            return false;
        at += 2 + length;
    }
    out.assign(data, data + 2);
    out.insert(out.end(), data + at, data + size);
    return true;
}

} // namespace

bool TurnJpegLosslessly(const unsigned char* data, size_t size, int orientation, std::vector<unsigned char>& out)
{
    if (!data || size == 0 || size > ULONG_MAX || orientation < 1 || orientation > 8)
        return false;
    tjhandle handle = tjInitTransform();
    if (!handle)
        return false;
    tjtransform transform{};
    transform.op = OperationOf(orientation);
    transform.options = TJXOPT_PERFECT | TJXOPT_COPYNONE;
    unsigned char* turned = nullptr;
    unsigned long turnedSize = 0;
    const bool done = tjTransform(handle, data, static_cast<unsigned long>(size), 1, &turned, &turnedSize, &transform,
                                  TJFLAG_STOPONWARNING) == 0;
    const bool kept = done && DropSegments(turned, turnedSize, out);
    tjFree(turned);
    tjDestroy(handle);
    return kept;
}
