#pragma once
// Folders that copies of media land in.

#include <wx/string.h>

// folder joined with name made a valid file name (MakeValidFileName); the
// folder so named is created (mode 0777) when missing.
wxString BuildTargetFilePath(const wxString& folder, const wxString& name);
