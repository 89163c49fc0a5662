#include "core/TextEncoding.h"

#include "tests/fuzz/FuzzInput.h"
#include "tests/fuzz/FuzzTarget.h"

#include <string>

// The HTML-entity, percent and hexadecimal decoders of web-service replies.
ZM_FUZZ_TARGET(decoders)
{
    const wxString text = FuzzText(data, size);
    DecodeHtmlEntities(text);
    UrlDecodeWx(text);
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    UrlDecodeStd(bytes);
    HexDecode(bytes);
}
