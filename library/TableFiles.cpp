/*
 * Judges a row's path by its text alone, and asks the disk, with error messages silenced while
 * measuring, whether a file exists and how long it is.
 */
#include "library/TableFiles.h"

#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/tokenzr.h>

bool GetMediaFileLength(const wxString& path, wxFileOffset& length)
{
    wxLogNull quiet;
    wxFile file;
    if (!wxFile::Exists(path) || !file.Open(path, wxFile::read))
        return false;
    length = file.Length();
    return length != wxInvalidOffset;
}

bool IsLibraryFilePath(const wxString& path)
{
    if (!path.StartsWith(wxS("/")))
        return false;
    // wxTOKEN_STRTOK skips empty parts, so "/a//b" passes, while "/a/../b" is refused at its
    // second part.
    wxStringTokenizer parts(path, wxS("/"), wxTOKEN_STRTOK);
    while (parts.HasMoreTokens()) {
        const wxString part = parts.GetNextToken();
        if (part == wxS(".") || part == wxS(".."))
            return false;
    }
    return true;
}

bool LibraryFileExists(const wxString& path)
{
    return IsLibraryFilePath(path) && wxFileExists(path);
}
