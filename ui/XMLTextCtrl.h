#pragma once
// The text field styled from a skin container's "EditFont" (by default
// "Dialogs"). GUI thread.

#include <wx/textctrl.h>

class XMLTextCtrl : public wxTextCtrl
{
public:
    XMLTextCtrl();
    XMLTextCtrl(wxWindow* parent, wxWindowID id, const wxString& value, const wxString& container,
                const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0,
                const wxValidator& validator = wxDefaultValidator,
                const wxString& name = wxASCII_STR(wxTextCtrlNameStr));

    // Creates the field and styles it from the container.
    bool Create(wxWindow* parent, wxWindowID id, const wxString& value = wxString(),
                const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0,
                const wxValidator& validator = wxDefaultValidator,
                const wxString& name = wxASCII_STR(wxTextCtrlNameStr));

    const wxString& GetContainer() const { return m_container; }

private:
    wxString m_container;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(XMLTextCtrl);
};
