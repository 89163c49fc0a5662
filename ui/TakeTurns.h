#pragma once
// Controls that take turns in a holder window that stays shown. GTK moves
// every child of a scrolled window at each scroll step and complains about
// each hidden one, so what comes and goes there lives in a holder instead.
// GUI thread.

class wxPanel;
class wxWindow;

// A holder in parent, laid out by a box sizer of that orientation (wxVERTICAL
// or wxHORIZONTAL).
wxPanel* CreateTurnHolder(wxWindow* parent, int orient);

// Lays the holder (the window's parent) out again whenever the window is
// shown or hidden, also when the holder keeps its size; the holder's best
// size is measured anew.
void LayOutHolderOnShow(wxWindow* window);
