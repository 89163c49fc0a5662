/*
 * Holds a text field to a range of whole numbers: a validator filters the typed characters, and
 * each text event tests the whole field against the limits.
 */
#include "ui/wxIntTextCtrl.h"

#include "core/UserInterface.h"

#include <wx/intl.h>
#include <wx/valtext.h>

wxIntTextCtrl::wxIntTextCtrl(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& position,
                             const wxSize& size, long style, const wxValidator&, const wxString& name)
    : wxTextCtrl(parent, id, value, position, size, style, wxDefaultValidator, name)
{
    // The caller's validator is ignored in favour of this one, which keeps a pointer to m_text.
    wxTextValidator digits(wxFILTER_INCLUDE_CHAR_LIST, &m_text);
    digits.SetCharIncludes(wxS("0123456789"));
    SetValidator(digits);
    Bind(wxEVT_TEXT, &wxIntTextCtrl::OnTextChanged, this);
}

void wxIntTextCtrl::SetIntValue(int value)
{
    // The validator's data follows, so that a transfer to the window keeps it.
    m_text = wxString::Format(wxS("%d"), value);
    // ChangeValue sends no text event, so OnTextChanged does not test this value.
    ChangeValue(m_text);
}

int wxIntTextCtrl::GetIntValue() const
{
    long value = 0;
    return GetValue().ToLong(&value) ? static_cast<int>(value) : 0;
}

void wxIntTextCtrl::OnTextChanged(wxCommandEvent& event)
{
    event.Skip();
    long number = 0;
    // Text that is no number counts as 0: with a minimum of 5, emptying the field warns and then
    // shows 5.
    if (!GetValue().ToLong(&number))
        number = 0;
    if (number >= m_minimum && number <= m_maximum) {
        m_text = GetValue();
        return;
    }
    const int limit = number > m_maximum ? m_maximum : m_minimum;
    ShowMessageBox(wxString::Format(_("The number can only be between %d and %d"), m_minimum, m_maximum),
                   _("Error!"), wxOK | wxICON_ERROR);
    ChangeValue(wxString::Format(wxS("%d"), limit));
}
