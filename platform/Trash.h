#pragma once
// Deleting to the desktop's wastebasket: the freedesktop Trash
// ($XDG_DATA_HOME/Trash, or a mount's own .Trash-$uid), through GIO.
//
// Callers may rely on: true means the file or folder now sits in a trash
// folder with its restore record (Path=, DeletionDate=) beside it. False
// means it was not moved (no trash on that file system, no permission,
// missing) and it is still where it was: nothing is ever deleted for good.
// Blocking; callable from any thread.

#include <wx/string.h>

namespace platform {

bool MoveToTrash(const wxString& path);

} // namespace platform
