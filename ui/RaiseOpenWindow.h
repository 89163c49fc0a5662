#pragma once
// One window of a kind: the openers of the editors look for the one already
// open before they make another. GUI thread.

#include <wx/string.h>

// Shows, raises and focuses the top-level window of that name; false when
// none is open. A window closed but not yet deleted counts as gone.
bool RaiseOpenWindow(const wxString& name);
