/*
 * Lays out the compose page and keeps its title in step with the provider the message goes
 * through. The page holds its own copy of the provider, first taken from the wizard's preferences
 * and later replaced through SetProvider, which also renews the title.
 */
#include "phototools/email/ComoposeEmailPanel.h"

#include "phototools/email/EmailPhotoWizard.h"
#include "ui/VDBitmapSizer.h"
#include "ui/XMLBitmapButton.h"
#include "ui/wxTrnspStaticText.h"

#include <wx/intl.h>
#include <wx/sizer.h>

wxBEGIN_EVENT_TABLE(ComoposeEmailPanel, wxPanel)
    EVT_BUTTON(ComoposeEmailPanel::ID_BACK, ComoposeEmailPanel::OnBack)
wxEND_EVENT_TABLE()

ComoposeEmailPanel::ComoposeEmailPanel(EmailPhotoWizard* wizard)
    : wxPanel(wizard, ID, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE, wxS("panel")),
      m_wizard(wizard), m_provider(wizard->GetPreferences().provider)
{
    CreateControls();
}

void ComoposeEmailPanel::CreateControls()
{
    auto* outer = new VDBitmapSizer(wxVERTICAL, this, wxS("EmailWizard"));
    SetSizer(outer);
    m_title = new wxTrnspStaticText(this, 5105, wxS("Compose email"), _("Compose email"), wxS("DialogsTitle"));
    outer->Add(m_title, 0, wxLEFT, 20);
    outer->AddStretchSpacer();
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    m_back = new XMLBitmapButton(this, ID_BACK, wxS("wiz_btn_bottom.png"), wxS("Back"), _("Back"), wxS("Dialogs"));
    m_send = new XMLBitmapButton(this, ID_SEND, wxS("wiz_btn_bottom.png"), wxS("Send"), _("Send"), wxS("Dialogs"));
    buttons->Add(m_back, 0, wxRIGHT, 18);
    buttons->Add(m_send, 0, wxRIGHT, 18);
    outer->Add(buttons, 0, wxEXPAND);
}

void ComoposeEmailPanel::SetProvider(const EmailProvider& provider)
{
    // A copy, so later changes to the caller's provider show up here only after another call.
    m_provider = provider;
    UpdateTitle();
}

void ComoposeEmailPanel::UpdateTitle()
{
    // A provider without a login is named by its server instead.
    const wxString from = m_provider.login.empty() ? m_provider.smtpServer : m_provider.login;
    m_title->SetLabel(wxString::Format(_("Compose email from %s"), from));
    // The title's width changes with the name, so the page is laid out again.
    Layout();
}

void ComoposeEmailPanel::Retranslate()
{
    UpdateTitle();
}

void ComoposeEmailPanel::CancelResize()
{
    m_resize.Cancel();
}

void ComoposeEmailPanel::OnBack(wxCommandEvent&)
{
    // The wizard remembers one earlier page only, not a whole path.
    m_wizard->SetPage(m_wizard->GetPreviousPageState());
}
