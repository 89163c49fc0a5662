#pragma once
// Showing a tool window with the keyboard. Window managers give none by
// themselves to a window that helps another of its program's windows (a
// tool window floating on the main window): the window must ask for it, and
// the request counts only once the manager holds the window. The first
// window of its kind in a run is mapped late, once the manager has told the
// toolkit the size of its frame, and a request made at Show went to no
// window. GUI thread.

class wxWindow;

// Shows the top-level window in front with the keyboard, also when the
// window is mapped only later.
void ShowToolWindow(wxWindow* window);
