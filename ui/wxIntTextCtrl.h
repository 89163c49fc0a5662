#pragma once
// A text field for a whole number within a range: only the digits can be
// typed, and a text that leaves the range is answered with a warning and the
// nearest limit. Pasted text meets only the range test. GUI thread.

#include <wx/textctrl.h>

#include <climits>

class wxIntTextCtrl : public wxTextCtrl
{
public:
    wxIntTextCtrl(wxWindow* parent, wxWindowID id, const wxString& value = wxString(),
                  const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0,
                  const wxValidator& validator = wxDefaultValidator, const wxString& name = wxTextCtrlNameStr);

    // Shows value as it is, in range or not, without a warning.
    void SetIntValue(int value);
    // 0 when the field holds no number.
    int GetIntValue() const;
    void SetMax(int maximum) { m_maximum = maximum; }
    void SetMin(int minimum) { m_minimum = minimum; }

private:
    void OnTextChanged(wxCommandEvent& event);

    wxString m_text;  // the last accepted text, the validator's data
    int m_maximum = INT_MAX;
    int m_minimum = INT_MIN;
};
