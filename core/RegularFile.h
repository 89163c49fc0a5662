#pragma once
// Opening a file that outside input names (a playlist, its entries, a song's
// side files) for reading, the way the folder scan takes files: only a
// regular file. A FIFO in its place would block the reader until something
// writes to it, a device would be read as a file.

#include <wx/string.h>

// A descriptor (close-on-exec) of the regular file at path, opened without
// waiting; -1 with errno set when it cannot be opened or is not a regular
// file (EISDIR for a folder, EINVAL for anything else).
int OpenRegularFile(const wxString& path);
