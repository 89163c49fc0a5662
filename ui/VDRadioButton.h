#pragma once
// The native radio button of the skinned dialogs. GTK draws radio buttons
// straight onto their parent, which therefore shows through; their own
// background is left alone, since a colour set on it hides the dot on GTK3.
// GUI thread.

#include "ui/LabelKeyControl.h"

#include <wx/radiobut.h>

class VDRadioButton : public LabelKeyControl<wxRadioButton>
{
public:
    VDRadioButton() = default;
    VDRadioButton(wxWindow* parent, wxWindowID id, const wxString& labelKey, const wxString& labelText,
                  const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0)
        : LabelKeyControl(parent, id, labelKey, labelText, position, size, style, wxS("radioButton"))
    {
    }

private:
    wxDECLARE_DYNAMIC_CLASS_NO_COPY(VDRadioButton);
};
