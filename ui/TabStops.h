#pragma once
// Tab for a window that keeps the Tab key for itself: the keys go where the
// toolkit's Tab would take them from it, in its top-level window's tab order,
// wrapping round. A window that takes the focus itself is a stop and keeps
// the windows it holds from Tab; the others are walked through in the order
// of their creation. GUI thread.

#include <vector>

class wxPanel;
class wxWindow;

// Gives the keys to the stop after (or before) the window and all it holds,
// as the toolkit does: the stop itself, not a window it holds. False when
// there is none.
bool MoveFocusByTab(wxWindow* from, bool forward);

// Makes a panel that takes the focus itself (one stop, whose keys are its own)
// a stop followed by the given windows it holds: Tab goes on from the panel
// to each of them that is shown and enabled, then leaves it, and Shift+Tab
// comes the same way back. The toolkit's Tab and MoveFocusByTab both walk
// so.
void ChainTabStops(wxPanel* panel, const std::vector<wxWindow*>& inner);
