#include "platform/AnsiFilePath.h"

AnsiFilePath::AnsiFilePath(const wxString& path)
    : m_name(path.utf8_string())
{
}
