#pragma once
// The native radio button keeping the untranslated label beside the shown one,
// so that a language change can translate it again. GTK draws radio buttons
// straight onto their parent, which therefore shows through. GUI thread.

#include <wx/radiobut.h>

class VDRadioButton : public wxRadioButton
{
public:
    VDRadioButton() = default;
    VDRadioButton(wxWindow* parent, wxWindowID id, const wxString& labelKey, const wxString& labelText,
               const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0);

    void Retranslate();
    const wxString& GetLabelKey() const { return m_labelKey; }

private:
    wxString m_labelKey;
    wxString m_label;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(VDRadioButton);
};
