/*
 * Tells a real folder from a link to one with two queries: DirExists follows links, while the
 * second looks at the path itself.
 */
#include "devices/disk/PlainFolder.h"

#include <wx/filename.h>

bool IsPlainFolder(const wxString& path)
{
    return wxFileName::DirExists(path) && !wxFileName::Exists(path, wxFILE_EXISTS_SYMLINK | wxFILE_EXISTS_NO_FOLLOW);
}
