#pragma once
// The native check box keeping the untranslated label beside the shown one,
// so that a language change can translate it again. GTK draws check boxes
// straight onto their parent, which therefore shows through. GUI thread.

#include <wx/checkbox.h>

class VDCheckBox : public wxCheckBox
{
public:
    VDCheckBox() = default;
    VDCheckBox(wxWindow* parent, wxWindowID id, const wxString& labelKey, const wxString& labelText,
               const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0);

    void Retranslate();
    const wxString& GetLabelKey() const { return m_labelKey; }

private:
    wxString m_labelKey;
    wxString m_label;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(VDCheckBox);
};
