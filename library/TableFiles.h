#pragma once
// File questions the media tables ask of the paths their rows hold.

#include <wx/filefn.h>
#include <wx/string.h>

// The length of the file at path; false when it cannot be opened or measured.
bool GetMediaFileLength(const wxString& path, wxFileOffset& length);

// Whether a row's path can name a file: an absolute path without "." or ".."
// parts. Any other would name a file only relative to the folder the program
// was started from.
bool IsLibraryFilePath(const wxString& path);
// Whether the file a row's path names exists (never for a path of another form).
bool LibraryFileExists(const wxString& path);
