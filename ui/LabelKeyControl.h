#pragma once
// A native labelled control (check box, radio button) keeping the
// untranslated label beside the shown one, so that a language change can
// translate it again. GUI thread.

#include <wx/intl.h>
#include <wx/validate.h>

template <class Control>
class LabelKeyControl : public Control
{
public:
    void Retranslate() { this->SetLabel(wxGetTranslation(m_labelKey)); }
    const wxString& GetLabelKey() const { return m_labelKey; }

protected:
    LabelKeyControl() = default;
    LabelKeyControl(wxWindow* parent, wxWindowID id, const wxString& labelKey, const wxString& labelText,
                    const wxPoint& position, const wxSize& size, long style, const wxString& name)
        : Control(parent, id, labelText, position, size, style, wxDefaultValidator, name), m_labelKey(labelKey)
    {
    }

private:
    wxString m_labelKey;
};
