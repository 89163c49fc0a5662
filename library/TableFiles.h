#pragma once
// File questions the media tables ask before they write a row.

#include <wx/filefn.h>
#include <wx/string.h>

// The length of the file at path; false when it cannot be opened or measured.
bool GetMediaFileLength(const wxString& path, wxFileOffset& length);
