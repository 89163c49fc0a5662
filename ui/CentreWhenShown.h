#pragma once
// Placing a new top-level window over its parent (or the screen). Window
// managers place a window themselves when it is first shown and may pass
// over the place asked before (a tool window, a dialog without a parent): the
// window then opens at the screen's corner. GUI thread.

class wxTopLevelWindow;

// Centres the window now and once more as soon as the window manager shows
// it; direction as for wxWindow::Centre (wxCENTRE_ON_SCREEN for the screen).
void CentreWhenShown(wxTopLevelWindow* window, int direction);
