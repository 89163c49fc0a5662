#pragma once
// Folders and names that copies of media get on a drive.

#include <wx/string.h>

// The name made a valid file name (MakeValidFileName) that stays a plain,
// visible entry of its folder: leading dots become one "_" (".." gives "_",
// ".38 Special" gives "_38 Special"), and an empty name gives "_".
wxString MakeTargetName(const wxString& name);

// folder joined with MakeTargetName of name; the folder so named is created
// (mode 0777) when missing.
wxString BuildTargetFilePath(const wxString& folder, const wxString& name);
