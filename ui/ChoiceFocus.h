#pragma once
// A choice control of the toolkit hands the keyboard on to the button inside
// it, and the toolkit does not hear of that: a choice reached by Tab or a
// click counted as having no focus (FindFocus answered nothing). A tracked
// choice is the window with the focus from the moment its button takes it,
// with a control's focus events, until the button loses it. A combo box
// has such a button beside its field: tracked, the field is its one stop.
// The skinned window bases track the choices of their windows, so that no
// window's builder has to. GUI thread.

class wxWindow;

// Tracks every choice and combo box made inside the window from now on, at
// any depth, once the toolkit has realized it.
void TrackChoicesFocus(wxWindow* window);
