#pragma once
// Native X11 windows for the playback engines, which draw video into a window
// they are given by its X id (libvlc, GStreamer's video sinks).
//
// Callers may rely on: PreferX11Display, called before the toolkit starts,
// makes a Wayland session run the program through XWayland and leaves any
// other session as it is. GetX11WindowId gives the X id of a window's own
// drawing area, made a native X window if it was not one, or 0 when the
// window is not realized or the display is not X11. A window gets a new X
// window each time it is realized anew (a Reparent does that).
// IsShownOnX11Screen tells whether the X server shows a top-level window:
// under a window manager a window is shown some time after Show, once the
// manager has placed and mapped it, and input sent before that goes to the
// windows below. On a display that is not X11 it answers IsShown.
// IsShownAtX11Size tells moreover whether the window is shown at the size it
// was given and the toolkit holds it: a window may be mapped at a few pixels
// (smaller both ways than its contents' natural size) before its manager
// applies the size asked, and the size the server shows reaches the toolkit
// some events later. IsShowPending tells whether a top-level window was
// shown but the toolkit has not yet asked the X server to map it: the first
// window of its kind in a run waits until the window manager has told the
// size of its frame. ListForWindowSwitching makes a top-level window, shown
// or still hidden, one that task bars and the window manager's Alt+Tab
// list, also when its style (a tool window) asks to be left out.
// IsLaidOutForInput tells whether the toolkit has mapped a child window and
// laid it out at the size it was given: input goes by the toolkit's layout,
// made at its next frame after a window is shown or sized, and on a busy
// machine a click at the new place meanwhile goes to the window that held the
// place before. FocusOnActivation makes a child window the one that has the
// keys in its top-level window without bringing that window forward (the
// toolkit's SetFocus activates it, taking the keyboard from whatever window
// the user is in): the child has the keys once the user activates its
// window. GUI thread.

class wxWindow;

namespace platform {

void PreferX11Display();
unsigned long GetX11WindowId(const wxWindow* window);
bool IsShownOnX11Screen(const wxWindow* topLevel);
bool IsShownAtX11Size(const wxWindow* topLevel);
bool IsShowPending(const wxWindow* topLevel);
void ListForWindowSwitching(wxWindow* topLevel);
bool IsLaidOutForInput(const wxWindow* window);
void FocusOnActivation(wxWindow* window);

} // namespace platform
