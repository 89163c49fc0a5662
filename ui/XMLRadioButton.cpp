/*
 * Joins a native radio button without text and a separate label. The main constructor makes both
 * and attaches the handler that passes label clicks on to the button; the other constructor only
 * takes its arguments in a different order and delegates.
 */
#include "ui/XMLRadioButton.h"

#include "ui/VDRadioButton.h"
#include "ui/wxTrnspStaticText.h"

wxIMPLEMENT_CLASS(XMLRadioButton, wxBoxSizer);

namespace {

const int LABEL_BORDER = 5;

} // namespace

void ClickEvtHandler::Attach(VDRadioButton* radio, wxTrnspStaticText* label)
{
    m_radio = radio;
    LabelClickHandler::Attach(label);
}

void ClickEvtHandler::OnLabelClick()
{
    // Clicking a selected radio button changes nothing, so no event may go out for it either.
    if (m_radio->GetValue())
        return;
    m_radio->SetValue(true);
    // SetValue sends no event, so one is made here. With the button's id and object it reaches
    // handlers on the button and, as a command event, those of its parents.
    wxCommandEvent click(wxEVT_RADIOBUTTON, m_radio->GetId());
    click.SetInt(1);
    click.SetEventObject(m_radio);
    m_radio->GetEventHandler()->ProcessEvent(click);
}

XMLRadioButton::XMLRadioButton(wxWindow* parent, wxWindowID id, const wxString& labelKey,
                               const wxString& labelText, const wxString& container, const wxPoint&,
                               const wxSize&, long style)
{
    m_radio = new VDRadioButton(parent, id, wxString(), wxString(), wxDefaultPosition, wxDefaultSize,
                                style | wxTRANSPARENT_WINDOW);
    AddControlAndLabel(m_radio, labelKey, labelText, container, LABEL_BORDER);
    m_clickHandler.Attach(m_radio, m_label);
}

XMLRadioButton::XMLRadioButton(wxWindow* parent, wxWindowID id, const wxString& labelKey,
                               const wxString& labelText, long style, const wxString& container)
    : XMLRadioButton(parent, id, labelKey, labelText, container, wxDefaultPosition, wxDefaultSize, style)
{
}

void XMLRadioButton::SetValue(bool value)
{
    m_radio->SetValue(value);
}

bool XMLRadioButton::GetValue() const
{
    return m_radio->GetValue();
}

void XMLRadioButton::Enable(bool enable)
{
    m_radio->Enable(enable);
}

void XMLRadioButton::Disable()
{
    m_radio->Disable();
    m_label->Disable();
}
