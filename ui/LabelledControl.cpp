#include "ui/LabelledControl.h"

#include "ui/wxTrnspStaticText.h"

void LabelClickHandler::Attach(wxTrnspStaticText* label)
{
    m_label = label;
    label->Bind(wxEVT_LEFT_UP, &LabelClickHandler::OnLeftUp, this);
}

bool LabelClickHandler::IsLabelEnabled() const
{
    return m_label->GetEnabled();
}

void LabelClickHandler::OnLeftUp(wxMouseEvent& event)
{
    // A disabled label swallows the click in its own handler.
    event.Skip();
    if (IsLabelEnabled())
        OnLabelClick();
}

void LabelledControl::AddControlAndLabel(wxWindow* control, const wxString& labelKey, const wxString& labelText,
                                         const wxString& container, int labelBorder)
{
    Add(control, 0, 0, 0);
    m_label = new wxTrnspStaticText(control->GetParent(), wxID_ANY, labelKey, labelText, container,
                                    wxDefaultPosition, wxDefaultSize, 0, wxS("staticText"));
    Add(m_label, 1, wxALIGN_CENTER_VERTICAL | wxLEFT, labelBorder);
    // The control's own background stays the toolkit's: a colour set on a
    // GTK3 check box or radio button hides its mark.
    Layout();
}

void LabelledControl::SetLabel(const wxString& labelKey)
{
    m_label->SetLabel(labelKey);
}

void LabelledControl::SetFont(const wxFont& font)
{
    m_label->SetFont(font);
}
