/*
 * Converts the path once, falling back to UTF-8 when the toolkit's conversion yields nothing.
 */
#include "platform/AnsiFilePath.h"

AnsiFilePath::AnsiFilePath(const wxString& path)
{
    const wxCharBuffer native = path.fn_str();
    m_name = native.data() ? std::string(native.data()) : std::string(path.utf8_string());
}
