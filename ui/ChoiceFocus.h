#pragma once
// A choice control of the toolkit hands the keyboard on to the button inside
// it, and the toolkit does not hear of that: a choice reached by Tab or a
// click counted as having no focus (FindFocus answered nothing). Once
// tracked, the choice is the window with the focus while its button has it.
// GUI thread.

class wxChoice;

void TrackChoiceFocus(wxChoice* choice);
