#pragma once
// Folder walks descend only into real folders: a symbolic link to a folder
// could lead back up the tree or out of it.

#include <wx/string.h>

// The path names a folder and is not a symbolic link.
bool IsPlainFolder(const wxString& path);
