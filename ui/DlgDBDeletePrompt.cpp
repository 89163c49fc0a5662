/*
 * Builds a skinned dialog that asks how far a deletion reaches and keeps the answer for its
 * caller. Create does the whole construction: the question, two radio buttons and the button row,
 * then the window's size and place, then the Return and Escape buttons. OK turns the ticked radio
 * button into m_choice and ends the run, so the choice means something only after a run that
 * returned wxID_OK.
 */
#include "ui/OkCancelButtons.h"
#include "ui/DlgDBDeletePrompt.h"

#include "ui/CentreWhenShown.h"
#include "ui/VDBitmapSizer.h"
#include "ui/XMLBitmapButton.h"
#include "ui/XMLRadioButton.h"
#include "ui/wxTrnspStaticText.h"

#include <wx/intl.h>

wxIMPLEMENT_DYNAMIC_CLASS(DlgDBDeletePrompt, VDDialogBase);

wxBEGIN_EVENT_TABLE(DlgDBDeletePrompt, VDDialogBase)
    EVT_PAINT(DlgDBDeletePrompt::OnPaint)
    EVT_BUTTON(wxID_OK, DlgDBDeletePrompt::OnOK)
wxEND_EVENT_TABLE()

namespace {

const wxChar* const TEXT_CONTAINER = wxS("Dialogs");

} // namespace

DlgDBDeletePrompt::DlgDBDeletePrompt(wxWindow* parent, wxWindowID id, const wxString& title,
                                     const wxPoint& position, const wxSize& size, long style,
                                     const wxString& question)
{
    Create(parent, id, title, position, size, style, question);
}

bool DlgDBDeletePrompt::Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                               const wxSize& size, long style, const wxString& question)
{
    VDDialogBase::Create(parent, id, title, position, size, style, wxS("dialog"));

    auto* frame = new VDBitmapSizer(wxVERTICAL, this, TEXT_CONTAINER);
    auto* inner = new VDBitmapSizer(wxVERTICAL, this, wxS("PhotoWizard"));
    const wxString questionKey = question.empty() ? wxString(wxS("Remove selected files from:")) : question;
    // wxGetTranslation returns its argument when the catalogue has no entry, so a question that
    // arrives already translated is shown as it came.
    inner->Add(new wxTrnspStaticText(this, wxID_ANY, questionKey, wxGetTranslation(questionKey), TEXT_CONTAINER,
                                     wxDefaultPosition, wxDefaultSize, 0, wxS("staticText")),
               0, wxALL, 5);
    const wxString libraryKey = wxS("Library only");
    // wxRB_GROUP starts the group and the next radio button joins it by being created without that
    // flag, so the two must stay in this order with no other radio button between them.
    m_libraryOnly = new XMLRadioButton(this, ID_LIBRARY_ONLY, libraryKey, wxGetTranslation(libraryKey), wxRB_GROUP,
                                       TEXT_CONTAINER);
    m_libraryOnly->SetValue(true);
    inner->Add(m_libraryOnly, 0, wxALL, 5);
    const wxString computerKey = wxS("Library and My Computer");
    m_libraryAndComputer =
        new XMLRadioButton(this, ID_LIBRARY_AND_COMPUTER, computerKey, wxGetTranslation(computerKey), 0,
                           TEXT_CONTAINER);
    inner->Add(m_libraryAndComputer, 0, wxALL, 5);
    frame->Add(inner, 1, wxEXPAND | wxTOP | wxLEFT | wxRIGHT, 10);

    frame->Add(CreateOkCancelRow(this), 0, wxALIGN_RIGHT | wxALL, 10);

    SetSizer(frame);
    frame->SetSizeHints(this);
    // The size asked for is the least: fitted to its controls alone, the
    // window is too narrow for its title.
    wxSize fitted = GetSize();
    // IncTo raises each dimension separately: a fitted 260 x 180 with 300 x 150 asked for gives
    // 300 x 180. The -1 values of wxDefaultSize change nothing.
    fitted.IncTo(size);
    SetSize(fitted);
    Layout();
    CentreWhenShown(this, wxBOTH);
    // Follows the creation of the button row, because buttons are looked up by id among the
    // children that exist at the time.
    SetDefaultButtons(wxID_OK, wxID_CANCEL);
    PushBitmapSizerHandlers(this);
    return true;
}

void DlgDBDeletePrompt::OnPaint(wxPaintEvent& event)
{
    event.Skip();
}

void DlgDBDeletePrompt::OnOK(wxCommandEvent&)
{
    if (m_libraryOnly->GetValue())
        m_choice = CHOICE_LIBRARY_ONLY;
    else if (m_libraryAndComputer->GetValue())
        m_choice = CHOICE_LIBRARY_AND_COMPUTER;
    EndDialog(wxID_OK);
}
