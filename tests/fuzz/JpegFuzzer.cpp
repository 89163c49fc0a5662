/*
 * Has JPEGFile read the bytes from a memory stream, without a file.
 */
#include "core/JPEGFile.h"

#include "tests/fuzz/FuzzTarget.h"

#include <wx/mstream.h>

ZM_FUZZ_TARGET(jpeg)
{
    wxMemoryInputStream stream(data, size);
    JPEGFile file;
    file.ReadJpeg(stream, false);
}
