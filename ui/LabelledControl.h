#pragma once
// The shared layout of the skinned check box and radio button: the native
// control without text, then a separate transparent label beside it that the
// user can click. GUI thread.

#include <wx/string.h>

class wxBoxSizer;
class wxTrnspStaticText;
class wxWindow;

// Adds the control, and after it a label in the container's text font, to
// the sizer; the label's left border is labelBorder pixels. The control takes
// the container's "BackgroundColor" when it has one. Returns the label.
wxTrnspStaticText* AddControlLabel(wxBoxSizer* sizer, wxWindow* control, const wxString& labelKey,
                                   const wxString& labelText, const wxString& container, int labelBorder);
