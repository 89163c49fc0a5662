#pragma once
// The native check box of the skinned dialogs. GTK draws check boxes straight
// onto their parent, which therefore shows through; their own background is
// left alone, since a colour set on it hides the tick on GTK3. GUI thread.

#include "ui/LabelKeyControl.h"

#include <wx/checkbox.h>

class VDCheckBox : public LabelKeyControl<wxCheckBox>
{
public:
    VDCheckBox() = default;
    VDCheckBox(wxWindow* parent, wxWindowID id, const wxString& labelKey, const wxString& labelText,
               const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0)
        : LabelKeyControl(parent, id, labelKey, labelText, position, size, style, wxS("check"))
    {
    }

private:
    wxDECLARE_DYNAMIC_CLASS_NO_COPY(VDCheckBox);
};
