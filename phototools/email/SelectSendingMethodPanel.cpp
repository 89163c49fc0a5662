/*
 * Builds a wizard page with a title at the top and two buttons at the bottom, and lets its owner
 * switch the second button between sending and saving. The constructor creates the controls, so
 * SetSaveMode can use m_main at any time afterwards. A click on the back button arrives through
 * the event table and turns the wizard to its photos page. The resize run belongs to the page as a
 * member, so destroying the page also stops a run and deletes its copies.
 */
#include "phototools/email/SelectSendingMethodPanel.h"

#include "phototools/email/EmailPhotoWizard.h"
#include "ui/VDBitmapSizer.h"
#include "ui/XMLBitmapButton.h"
#include "ui/wxTrnspStaticText.h"

#include <wx/intl.h>
#include <wx/sizer.h>

wxBEGIN_EVENT_TABLE(SelectSendingMethodPanel, wxPanel)
    EVT_BUTTON(SelectSendingMethodPanel::ID_BACK, SelectSendingMethodPanel::OnBack)
wxEND_EVENT_TABLE()

SelectSendingMethodPanel::SelectSendingMethodPanel(EmailPhotoWizard* wizard)
    : wxPanel(wizard, ID, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE, wxS("panel")),
      m_wizard(wizard)
{
    CreateControls();
}

void SelectSendingMethodPanel::CreateControls()
{
    auto* outer = new VDBitmapSizer(wxVERTICAL, this, wxS("EmailWizard"));
    SetSizer(outer);
    m_title = new wxTrnspStaticText(this, 5105, wxS("Email photos using:"), _("Email photos using:"),
                                    wxS("DialogsTitle"));
    outer->Add(m_title, 0, wxLEFT, 20);
    // Takes up the spare height, which keeps the button row at the bottom edge.
    outer->AddStretchSpacer();
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    // Pushes the buttons to the right; this works only because the row itself is added with
    // wxEXPAND below and so gets the full width.
    buttons->AddStretchSpacer();
    m_back = new XMLBitmapButton(this, ID_BACK, wxS("wiz_btn_bottom.png"), wxS("Back"), _("Back"), wxS("Dialogs"));
    m_main = new XMLBitmapButton(this, ID_MAIN, wxS("wiz_btn_bottom.png"), wxS("Send"), _("Send"), wxS("Dialogs"));
    buttons->Add(m_back, 0, wxRIGHT, 18);
    buttons->Add(m_main, 0, wxRIGHT, 18);
    outer->Add(buttons, 0, wxEXPAND);
}

void SelectSendingMethodPanel::SetSaveMode(bool save)
{
    m_saveMode = save;
    const wxString key = save ? wxS("Save") : wxS("Send");
    m_main->SetText(key);
    m_main->Refresh();
}

void SelectSendingMethodPanel::RefreshProviders()
{
}

void SelectSendingMethodPanel::CancelResize()
{
    m_resize.Cancel();
}

void SelectSendingMethodPanel::OnBack(wxCommandEvent&)
{
    m_wizard->SetPage(EmailPhotoWizard::PAGE_PHOTOS);
}
