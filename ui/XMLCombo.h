#pragma once
// The combo box styled from a skin container's "ChoiceFont", or its
// "EditFont" when it has no "ChoiceFont"; the toolkit's font otherwise.
// The font is taken once, at creation. GUI thread.

#include <wx/combobox.h>

class XMLCombo : public wxComboBox
{
public:
    XMLCombo(wxWindow* parent, wxWindowID id, const wxString& value, const wxString& container,
             const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize, int count = 0,
             const wxString choices[] = nullptr, long style = 0, const wxValidator& validator = wxDefaultValidator,
             const wxString& name = wxASCII_STR(wxComboBoxNameStr));

    void ApplySkinFont();

private:
    wxString m_container;
};
