#pragma once
// Dialogs the toolkit runs in the desktop's own modal loop (its message
// boxes) rather than in one of its own.
//
// Callers may rely on: CancelNativeDialog answers such a dialog as its Cancel
// (or close box) would, ending its loop, and returns true; for any other
// window it does nothing and returns false. GUI thread.

class wxWindow;

namespace platform {

bool CancelNativeDialog(wxWindow* dialog);

} // namespace platform
