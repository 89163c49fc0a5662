#pragma once
// Opening a local folder in the desktop's file manager.
//
// Callers may rely on: only a folder that exists is handed on, as a file: URI
// to the desktop's default handler for folders (never through a shell);
// anything else answers false without launching. GUI thread only.

#include <wx/string.h>

namespace platform {

// True when the desktop's handler was launched for the folder.
bool OpenFolderWindow(const wxString& folder);

} // namespace platform
