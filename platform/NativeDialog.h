#pragma once
// Dialogs the toolkit runs in the desktop's own modal loop (its message
// boxes) rather than in one of its own.
//
// Callers may rely on: CancelNativeDialog answers such a dialog as its Cancel
// (or close box) would, ending its loop, and returns true; for any other
// window it does nothing and returns false. SetNativeDialogTitle gives such a
// dialog, once shown, the title the desktop shows; GetNativeDialogTitle reads
// it back (empty for none). FocusNativeDialog gives such a dialog, once shown,
// the keyboard and the top of the stack as a window the user just opened,
// while the program has seen no input of the user yet (its start's boxes):
// the window manager otherwise leaves those under the window that has the
// keyboard. GUI thread.

#include <wx/string.h>

class wxWindow;

namespace platform {

bool CancelNativeDialog(wxWindow* dialog);
void SetNativeDialogTitle(wxWindow* dialog, const wxString& title);
wxString GetNativeDialogTitle(wxWindow* dialog);
void FocusNativeDialog(wxWindow* dialog);

} // namespace platform
