#include "library/TableFiles.h"

#include <wx/file.h>
#include <wx/log.h>

bool GetMediaFileLength(const wxString& path, wxFileOffset& length)
{
    wxLogNull quiet;
    wxFile file;
    if (!wxFile::Exists(path) || !file.Open(path, wxFile::read))
        return false;
    length = file.Length();
    return length != wxInvalidOffset;
}
