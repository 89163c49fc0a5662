#include "phototools/email/SelectSendingMethodPanel.h"

#include "core/AppEvents.h"
#include "core/UserInterface.h"
#include "phototools/email/EmailPhotoWizard.h"
#include "ui/VDBitmapSizer.h"
#include "ui/VDRadioButton.h"
#include "ui/XMLBitmapButton.h"
#include "ui/XMLCheckBox.h"
#include "ui/XMLChoice.h"
#include "ui/XMLRadioButton.h"
#include "ui/XMLTextCtrl.h"
#include "ui/wxTrnspStaticText.h"

#include <wx/intl.h>
#include <wx/sizer.h>

wxBEGIN_EVENT_TABLE(SelectSendingMethodPanel, wxPanel)
    EVT_BUTTON(SelectSendingMethodPanel::ID_ADVANCED, SelectSendingMethodPanel::OnAdvanced)
    EVT_BUTTON(SelectSendingMethodPanel::ID_BACK, SelectSendingMethodPanel::OnBack)
    EVT_BUTTON(SelectSendingMethodPanel::ID_MAIN, SelectSendingMethodPanel::OnSend)
    EVT_COMMAND(wxID_ANY, wxEVT_RESIZE_PICTURES_DONE, SelectSendingMethodPanel::OnResizeDone)
    EVT_COMMAND(wxID_ANY, wxEVT_RESIZE_PICTURES_PROGRESS, SelectSendingMethodPanel::OnResizeProgress)
    EVT_CHOICE(SelectSendingMethodPanel::ID_PROVIDER, SelectSendingMethodPanel::OnProviderChosen)
    EVT_TEXT(SelectSendingMethodPanel::ID_EMAIL, SelectSendingMethodPanel::OnLoginTyped)
    EVT_TEXT(SelectSendingMethodPanel::ID_PASSWORD, SelectSendingMethodPanel::OnLoginTyped)
wxEND_EVENT_TABLE()

SelectSendingMethodPanel::SelectSendingMethodPanel(EmailPhotoWizard* wizard)
    : wxPanel(wizard, ID, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE, wxS("panel")),
      m_wizard(wizard)
{
    CreateControls();
}

void SelectSendingMethodPanel::CreateControls()
{
    const wxString dialogs = wxS("Dialogs");
    const wxString photoWizard = wxS("PhotoWizard");
    const bool webmail = m_wizard->GetPreferences().webmail;
    auto* outer = new VDBitmapSizer(wxVERTICAL, this, wxS("EmailWizard"));
    SetSizer(outer);

    auto* titleRow = new wxBoxSizer(wxHORIZONTAL);
    m_title = new wxTrnspStaticText(this, 5105, wxS("Email photos using:"), _("Email photos using:"),
                                    wxS("DialogsTitle"));
    titleRow->Add(m_title, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 20);
    outer->Add(titleRow, 0, wxEXPAND);
    outer->Add(5, 5);

    auto* clientBox = new VDBitmapSizer(wxHORIZONTAL, this, photoWizard);
    m_client = new XMLRadioButton(this, ID_CLIENT, wxS("Default email client application"),
                                  _("Default email client application"), wxRB_GROUP, photoWizard);
    clientBox->Add(m_client, 1, wxEXPAND | wxALL, 5);
    outer->Add(clientBox, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 18);

    auto* webmailBox = new VDBitmapSizer(wxHORIZONTAL, this, photoWizard);
    auto* column = new wxBoxSizer(wxVERTICAL);
    webmailBox->Add(column, 1, wxEXPAND);
    auto* providerRow = new wxBoxSizer(wxHORIZONTAL);
    m_webmail = new XMLRadioButton(this, ID_WEBMAIL, wxS("Webmail"), _("Webmail"), 0, photoWizard);
    providerRow->Add(m_webmail, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_providerChoice = new XMLChoice(this, ID_PROVIDER, wxDefaultPosition, wxDefaultSize, wxArrayString(),
                                     photoWizard, 0, wxDefaultValidator, wxS("choice"));
    providerRow->Add(m_providerChoice, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_advanced = new XMLBitmapButton(this, ID_ADVANCED, wxS("wiz_btn_body_third.png"), wxS("Advanced"),
                                     _("Advanced"), dialogs);
    providerRow->Add(m_advanced, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    column->Add(providerRow, 0, wxEXPAND);

    auto* emailRow = new wxBoxSizer(wxHORIZONTAL);
    emailRow->Add(5, 5, 0, wxLEFT, 52);
    m_emailLabel = new wxTrnspStaticText(this, 5105, wxS("Your email address:"), _("Your email address:"), dialogs);
    emailRow->Add(m_emailLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_email = new XMLTextCtrl(this, ID_EMAIL, wxString(), dialogs, wxDefaultPosition, wxDefaultSize,
                              wxTE_PROCESS_ENTER);
    emailRow->Add(m_email, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    column->Add(emailRow, 0, wxEXPAND);

    auto* passwordRow = new wxBoxSizer(wxHORIZONTAL);
    passwordRow->Add(5, 5, 0, wxLEFT, 105);
    m_passwordLabel = new wxTrnspStaticText(this, 5105, wxS("Password:"), _("Password:"), dialogs);
    passwordRow->Add(m_passwordLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_password = new XMLTextCtrl(this, ID_PASSWORD, wxString(), dialogs, wxDefaultPosition, wxDefaultSize,
                                 wxTE_PASSWORD | wxTE_PROCESS_ENTER);
    passwordRow->Add(m_password, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    column->Add(passwordRow, 0, wxEXPAND);

    m_remember = new XMLCheckBox(this, ID_REMEMBER, wxS("Remember my email address and password on this computer"),
                                 _("Remember my email address and password on this computer"), photoWizard);
    column->Add(m_remember, 0, wxALL, 5);
    outer->Add(webmailBox, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 18);
    outer->AddStretchSpacer();

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    m_back = new XMLBitmapButton(this, ID_BACK, wxS("wiz_btn_bottom.png"), wxS("Back"), _("Back"), dialogs);
    m_main = new XMLBitmapButton(this, ID_MAIN, wxS("wiz_btn_bottom.png"), wxS("Send"), _("Send"), dialogs);
    buttons->Add(m_back, 0, wxRIGHT, 18);
    buttons->Add(m_main, 0, wxRIGHT, 18);
    outer->Add(buttons, 0, wxEXPAND);

    ListProviders();
    m_client->SetValue(!webmail || !m_webmail->GetRadioButton()->IsEnabled());
    m_webmail->SetValue(!m_client->GetValue());
    FillLogin();
}

void SelectSendingMethodPanel::ListProviders()
{
    const EmailProviderArray& providers = m_wizard->GetProviders();
    const wxString preferred = m_wizard->GetPreferences().webmailProvider;
    m_providerChoice->Clear();
    int selection = 0;
    for (size_t i = 0; i < providers.GetCount(); ++i) {
        m_providerChoice->Append(providers.Item(i).description);
        if (providers.Item(i).description == preferred)
            selection = static_cast<int>(i);
    }
    const bool any = providers.GetCount() > 0;
    if (any)
        m_providerChoice->SetSelection(selection);
    // Without a provider there is nothing to send through.
    m_webmail->Enable(any);
    m_providerChoice->Enable(any);
    if (!any && m_webmail->GetValue()) {
        m_webmail->SetValue(false);
        m_client->SetValue(true);
    }
}

void SelectSendingMethodPanel::SetSaveMode(bool save)
{
    m_saveMode = save;
    m_main->SetText(save ? wxS("Save") : wxS("Send"));
    m_main->Refresh();
}

void SelectSendingMethodPanel::FillLogin()
{
    const int selection = m_providerChoice->GetSelection();
    const EmailProviderArray providers = m_wizard->GetProviders();
    if (selection == wxNOT_FOUND || static_cast<size_t>(selection) >= providers.GetCount())
        return;
    const EmailProvider& provider = providers.Item(static_cast<size_t>(selection));
    // SetValue sends the change notice: filled fields choose webmail.
    if (!provider.login.empty())
        m_email->SetValue(provider.login);
    if (!provider.password.empty())
        m_password->SetValue(provider.password);
}

void SelectSendingMethodPanel::RefreshProviders()
{
    m_wizard->GetProviders().Load();
    ListProviders();
    Layout();
}

void SelectSendingMethodPanel::CancelResize()
{
    m_resize.Cancel();
}

void SelectSendingMethodPanel::OnSend(wxCommandEvent&)
{
    EmailPreferences& preferences = m_wizard->GetPreferences();
    EmailProviderArray& providers = m_wizard->GetProviders();
    const int selection = m_providerChoice->GetSelection();
    const bool webmail = m_webmail->GetValue() && selection != wxNOT_FOUND &&
                         static_cast<size_t>(selection) < providers.GetCount();
    if (m_client->GetValue()) {
        preferences.SaveClientDefault();
    } else if (webmail) {
        const size_t index = static_cast<size_t>(selection);
        const wxString description = providers.Item(index).description;
        preferences.SaveWebmailDefault(description);
        const wxString login = FirstLineOf(*m_email);
        const wxString password = FirstLineOf(*m_password);
        if (m_remember->GetValue())
            SaveProviderLogin(description, login, password);
        providers.SetLogin(index, login, password);
        m_wizard->SetComposeProvider(providers.Item(index));
    }

    if (m_saveMode) {
        m_wizard->SetPage(EmailPhotoWizard::PAGE_PHOTOS);
        return;
    }
    if (m_client->GetValue()) {
        if (!m_wizard->CheckPhotos())
            m_wizard->StartResize(m_resize, this);
        return;
    }
    if (!webmail)
        return;
    const EmailProvider& provider = providers.Item(static_cast<size_t>(selection));
    if (provider.authentication && (provider.login.empty() || provider.password.empty())) {
        ShowMessageBox(_("This email provider requires authentication"), _("Error"), wxOK, this);
        return;
    }
    m_wizard->SetComposeProvider(provider);
    m_wizard->SetPage(EmailPhotoWizard::PAGE_COMPOSE);
}

void SelectSendingMethodPanel::OnBack(wxCommandEvent&)
{
    m_wizard->SetPage(EmailPhotoWizard::PAGE_PHOTOS);
}

void SelectSendingMethodPanel::OnAdvanced(wxCommandEvent&)
{
    m_wizard->SetPage(EmailPhotoWizard::PAGE_ADD_PROVIDER);
}

void SelectSendingMethodPanel::OnProviderChosen(wxCommandEvent& event)
{
    FillLogin();
    event.Skip();
}

void SelectSendingMethodPanel::OnLoginTyped(wxCommandEvent&)
{
    if (!m_webmail->GetRadioButton()->IsEnabled())
        return;
    m_webmail->SetValue(true);
    m_client->SetValue(false);
}

void SelectSendingMethodPanel::OnResizeDone(wxCommandEvent& event)
{
    if (!m_resize.IsCurrent(event))
        return;
    if (m_wizard->FinishResize(m_resize))
        m_wizard->SendCopiesViaClient(m_resize);
}

void SelectSendingMethodPanel::OnResizeProgress(wxCommandEvent& event)
{
    if (m_resize.IsCurrent(event))
        m_wizard->UpdateProgress();
}
