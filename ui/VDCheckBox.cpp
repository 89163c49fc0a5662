#include "ui/VDCheckBox.h"

#include <wx/intl.h>

wxIMPLEMENT_DYNAMIC_CLASS(VDCheckBox, wxCheckBox);

VDCheckBox::VDCheckBox(wxWindow* parent, wxWindowID id, const wxString& labelKey, const wxString& labelText,
                       const wxPoint& position, const wxSize& size, long style)
    : wxCheckBox(parent, id, labelText, position, size, style, wxDefaultValidator, wxS("check")),
      m_labelKey(labelKey), m_label(labelText)
{
}

void VDCheckBox::Retranslate()
{
    m_label = wxGetTranslation(m_labelKey);
    SetLabel(m_label);
}
