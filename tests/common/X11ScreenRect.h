#pragma once
// Where the X server shows a window, for tests that send input with XTest:
// the toolkit's idea of a window's place runs ahead of the server's, and a
// pointer sent by XTest lands where the server has it. Also where the server
// sends the keys, and what a window asks of its window manager.

#include <wx/gdicmn.h>
#include <wx/string.h>

class wxWindow;

namespace test {

// The window's own X window (a top-level window's frame) in screen
// coordinates; empty while it is not viewable or has no X window of its own.
wxRect GetX11ScreenRect(wxWindow* window);

// Whether the X server shows the window (or a window inside it) at that
// screen point: no other window covers it there, so a pointer sent there
// reaches it.
bool IsX11WindowAt(wxWindow* window, const wxPoint& screenPoint);

// Whether the server sends the keys to the top-level window (or a window
// inside it).
bool HasX11Focus(wxWindow* topLevel);
// Sends the keys to the top-level window, as a window manager does when the
// user clicks it.
void SetX11Focus(wxWindow* topLevel);
// Whether the top-level window asks its window manager for the state of
// that name, as "_NET_WM_STATE_ABOVE" (kept above the others).
bool HasX11WindowState(wxWindow* topLevel, const char* state);
// The name of the kind the top-level window says it is, as
// "_NET_WM_WINDOW_TYPE_UTILITY"; empty when it says none.
wxString GetX11WindowType(wxWindow* topLevel);
// Whether the top-level window tells its window manager that it belongs to
// the owner (which keeps it above the owner).
bool IsX11TransientFor(wxWindow* topLevel, wxWindow* owner);

} // namespace test
