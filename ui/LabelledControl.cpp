#include "ui/LabelledControl.h"

#include "ui/ControlsDocument.h"
#include "ui/wxTrnspStaticText.h"

#include <wx/sizer.h>

wxTrnspStaticText* AddControlLabel(wxBoxSizer* sizer, wxWindow* control, const wxString& labelKey,
                                   const wxString& labelText, const wxString& container, int labelBorder)
{
    sizer->Add(control, 0, 0, 0);
    auto* label = new wxTrnspStaticText(control->GetParent(), wxID_ANY, labelKey, labelText, container,
                                        wxDefaultPosition, wxDefaultSize, 0, wxS("staticText"));
    sizer->Add(label, 1, wxALIGN_CENTER_VERTICAL | wxLEFT, labelBorder);

    control->SetBackgroundStyle(wxBG_STYLE_COLOUR);
    if (const ControlsDocument* document = GetControlsDocument()) {
        const wxColour background = document->GetColour(container, wxS("BackgroundColor"));
        if (background.IsOk())
            control->SetBackgroundColour(background);
    }
    return label;
}
