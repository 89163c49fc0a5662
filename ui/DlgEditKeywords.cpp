/*
 * Lets the user edit a keyword list on a working copy held by the list box. SetKeywords fills the
 * box from the caller's array and keeps the pointer; Add and Remove change the box alone. Only OK
 * copies the rows back, so the array must outlive the dialog's run, and any other way of closing
 * leaves it untouched.
 */
#include "ui/OkCancelButtons.h"
#include "ui/DlgEditKeywords.h"

#include "core/UserInterface.h"
#include "ui/VDBitmapSizer.h"
#include "ui/XMLBitmapButton.h"
#include "ui/wxTrnspStaticText.h"

#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>

wxIMPLEMENT_DYNAMIC_CLASS(DlgEditKeywords, wxDialog);

wxBEGIN_EVENT_TABLE(DlgEditKeywords, wxDialog)
    EVT_BUTTON(wxID_OK, DlgEditKeywords::OnOK)
    EVT_PAINT(DlgEditKeywords::OnPaint)
    EVT_BUTTON(DlgEditKeywords::ID_REMOVE, DlgEditKeywords::OnRemove)
    EVT_BUTTON(DlgEditKeywords::ID_ADD, DlgEditKeywords::OnAdd)
wxEND_EVENT_TABLE()

DlgEditKeywords::DlgEditKeywords(wxWindow* parent, const wxString& title, const wxString& label)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE, wxS("dialog"))
{
    const wxString container = wxS("Dialogs");
    auto* frame = new VDBitmapSizer(wxVERTICAL, this, container);
    auto* inner = new VDBitmapSizer(wxVERTICAL, this, wxS("PhotoWizard"));
    inner->Add(new wxTrnspStaticText(this, wxID_STATIC, label, wxGetTranslation(label), wxDefaultPosition,
                                     wxDefaultSize, 0, wxS("staticText")),
               0, wxALL, 5);
    m_list = new wxListBox(this, ID_LIST, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxLB_SINGLE,
                           wxDefaultValidator, wxS("listBox"));
    // The list has the only non-zero proportion in this column, so it takes up the spare height
    // while the buttons and the field keep theirs.
    inner->Add(m_list, 1, wxEXPAND | wxALL, 5);
    auto* editRow = new wxBoxSizer(wxHORIZONTAL);
    editRow->Add(new XMLBitmapButton(this, ID_REMOVE, wxS("wiz_btn_body_half.png"), wxS("Remove"), _("Remove"),
                                     container));
    editRow->Add(new XMLBitmapButton(this, ID_ADD, wxS("wiz_btn_body_half.png"), wxS("Add"), _("Add"), container),
                 0, wxLEFT, 5);
    inner->Add(editRow, 0, wxALL, 5);
    m_field = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                             wxS("text"));
    inner->Add(m_field, 0, wxEXPAND | wxALL, 5);
    frame->Add(inner, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 10);
    frame->Add(CreateOkCancelRow(this), 0, wxALIGN_RIGHT | wxALL, 10);
    SetSizer(frame);
    SetMinSize(GetBestSize());
    frame->SetSizeHints(this);
    PushBitmapSizerHandlers(this);
}

void DlgEditKeywords::SetKeywords(wxArrayString* keywords)
{
    m_keywords = keywords;
    // Strings are copied into the box, which is why later edits don't reach the array before OK.
    if (keywords)
        m_list->Append(*keywords);
}

void DlgEditKeywords::OnAdd(wxCommandEvent&)
{
    wxString value = m_field->GetValue();
    // Trims the right end only: "cat  " becomes "cat", while " cat" keeps its leading space and
    // counts as a different keyword. Input of nothing but spaces ends up empty and is ignored.
    value.Trim(true);
    if (value.empty())
        return;
    // The comparison is case-sensitive, so "Cat" can be added beside "cat". It looks at the box
    // and not the array, and so also catches values added since the dialog opened. On a duplicate
    // the field keeps its text for correction.
    if (m_list->FindString(value, true) != wxNOT_FOUND) {
        ShowMessageBox(_("New value already exists"), _("Error"), wxOK | wxCENTRE);
        return;
    }
    m_list->Append(value);
    m_field->Clear();
}

void DlgEditKeywords::OnRemove(wxCommandEvent&)
{
    const int selected = m_list->GetSelection();
    // Must come before the cast below: wxNOT_FOUND is -1, which would turn into a huge unsigned
    // row number.
    if (selected == wxNOT_FOUND) {
        ShowMessageBox(_("No Item selected for Removal"), _("Error"), wxOK | wxCENTRE);
        return;
    }
    m_list->Delete(static_cast<unsigned>(selected));
}

void DlgEditKeywords::OnOK(wxCommandEvent& event)
{
    if (m_keywords) {
        // The array is rebuilt from scratch, so removed keywords vanish and the order becomes that
        // of the list. Without an array the dialog still closes normally.
        m_keywords->Clear();
        for (unsigned i = 0; i < m_list->GetCount(); ++i)
            m_keywords->Add(m_list->GetString(i));
    }
    // Lets wxDialog's own OK handling run, which ends the modal run; without it the button would
    // store the keywords and leave the dialog open.
    event.Skip();
}

DlgEditKeywords* CreateKeywordsDialog()
{
    return new DlgEditKeywords(nullptr, _("Manage keywords"), _("List of Keywords:"));
}
