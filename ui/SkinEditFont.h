#pragma once
// Styling of the skinned edit controls (text field, choice, combo box) from a
// skin container: the first of the named font elements that the container
// has gives the font, its first text colour the foreground and its text
// background colour the background; unset colours are left alone. GUI thread.

#include <wx/string.h>

#include <initializer_list>

class wxWindow;

// False, with the control unchanged, when the container has none of them.
bool ApplySkinEditFont(wxWindow* control, const wxString& container, std::initializer_list<const wxChar*> elements);
