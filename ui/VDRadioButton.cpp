#include "ui/VDRadioButton.h"

#include <wx/intl.h>

wxIMPLEMENT_DYNAMIC_CLASS(VDRadioButton, wxRadioButton);

VDRadioButton::VDRadioButton(wxWindow* parent, wxWindowID id, const wxString& labelKey, const wxString& labelText,
                       const wxPoint& position, const wxSize& size, long style)
    : wxRadioButton(parent, id, labelText, position, size, style, wxDefaultValidator, wxS("radioButton")),
      m_labelKey(labelKey), m_label(labelText)
{
}

void VDRadioButton::Retranslate()
{
    m_label = wxGetTranslation(m_labelKey);
    SetLabel(m_label);
}
