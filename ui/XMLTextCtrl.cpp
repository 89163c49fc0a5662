#include "ui/XMLTextCtrl.h"

#include "ui/SkinEditFont.h"

wxIMPLEMENT_DYNAMIC_CLASS(XMLTextCtrl, wxTextCtrl);

XMLTextCtrl::XMLTextCtrl() : m_container(wxS("Dialogs")) {}

XMLTextCtrl::XMLTextCtrl(wxWindow* parent, wxWindowID id, const wxString& value, const wxString& container,
                         const wxPoint& position, const wxSize& size, long style, const wxValidator& validator,
                         const wxString& name)
    : m_container(container)
{
    Create(parent, id, value, position, size, style, validator, name);
}

bool XMLTextCtrl::Create(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& position,
                         const wxSize& size, long style, const wxValidator& validator, const wxString& name)
{
    if (!wxTextCtrl::Create(parent, id, value, position, size, style, validator, name))
        return false;
    ApplySkinEditFont(this, m_container, {wxS("EditFont")});
    return true;
}
