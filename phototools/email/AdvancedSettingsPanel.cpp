/*
 * Builds the form for a new SMTP provider and turns what was typed into a stored one. The controls
 * are created once and hold the only state; nothing is written until the Save handler reads them.
 * That handler checks the entries, stores the provider, removes login data that no longer applies,
 * has the wizard refresh its provider choice and goes back a page. Leaving by Back writes nothing
 * and keeps the fields as typed.
 */
#include "phototools/email/AdvancedSettingsPanel.h"

#include "core/SavedPasswords.h"
#include "core/SettingsFile.h"
#include "core/UserInterface.h"
#include "phototools/email/EmailPhotoWizard.h"
#include "phototools/email/EmailProvider.h"
#include "ui/VDBitmapSizer.h"
#include "ui/XMLBitmapButton.h"
#include "ui/XMLCheckBox.h"
#include "ui/XMLTextCtrl.h"
#include "ui/wxTrnspStaticText.h"

#include <wx/config.h>
#include <wx/intl.h>
#include <wx/sizer.h>

namespace {

// The leading decimal digits as a number; 0 without any.
int LeadingNumber(const wxString& text)
{
    long value = 0;
    for (wxUniChar c : text) {
        // The size test comes before the next digit is taken in, so six digits at most count and
        // the int cannot overflow: "1234567" gives 123456. "587x" gives 587, and a leading blank
        // ends the loop at once with 0.
        if (c < '0' || c > '9' || value > 99999)
            break;
        value = value * 10 + (c - '0');
    }
    return static_cast<int>(value);
}

} // namespace

wxBEGIN_EVENT_TABLE(AdvancedSettingsPanel, wxPanel)
    EVT_BUTTON(AdvancedSettingsPanel::ID_BACK, AdvancedSettingsPanel::OnBack)
    EVT_BUTTON(AdvancedSettingsPanel::ID_SAVE, AdvancedSettingsPanel::OnSave)
    EVT_CHECKBOX(AdvancedSettingsPanel::ID_CUSTOM_PORT, AdvancedSettingsPanel::OnCustomPort)
wxEND_EVENT_TABLE()

AdvancedSettingsPanel::AdvancedSettingsPanel(EmailPhotoWizard* wizard)
    : wxPanel(wizard, ID, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE, wxS("panel")),
      m_wizard(wizard)
{
    CreateControls();
}

void AdvancedSettingsPanel::CreateControls()
{
    const wxString dialogs = wxS("Dialogs");
    auto* outer = new VDBitmapSizer(wxVERTICAL, this, wxS("EmailWizard"));
    SetSizer(outer);
    m_title = new wxTrnspStaticText(this, 5105, wxS("Add new email provider (advanced)"),
                                    _("Add new email provider (advanced)"), wxS("DialogsTitle"));
    outer->Add(m_title, 0, wxLEFT, 20);

    auto* panel = new VDBitmapSizer(wxVERTICAL, this, wxS("PhotoWizard"));
    outer->Add(panel, 1, wxEXPAND | wxALL, 18);
    // Cells fill row by row, left then right, so the order of the Add calls below is the layout
    // and each row must receive exactly two items. Only the right column takes up extra width.
    auto* grid = new wxFlexGridSizer(6, 2, 0, 0);
    grid->AddGrowableCol(1);
    panel->Add(grid, 0, wxEXPAND);
    const auto label = [&](const wxString& key) {
        auto* text = new wxTrnspStaticText(this, 5105, key, wxGetTranslation(key), dialogs);
        grid->Add(text, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        return text;
    };
    const auto field = [&](int id, const wxString& value, long style) {
        auto* text = new XMLTextCtrl(this, id, value, dialogs, wxDefaultPosition, wxDefaultSize, style);
        grid->Add(text, 1, wxEXPAND | wxALL, 5);
        return text;
    };
    m_descriptionLabel = label(wxS("Description"));
    m_description = field(ID_DESCRIPTION, wxString(), 0);
    m_description->SetMinSize(wxSize(400, -1));
    m_serverLabel = label(wxS("SMTP server"));
    m_server = field(ID_SERVER, wxString(), 0);
    m_customPort = new XMLCheckBox(this, ID_CUSTOM_PORT, wxS("Use custom port"), _("Use custom port"), dialogs);
    grid->Add(m_customPort, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_port = field(ID_PORT, wxS("25"), 0);
    // Starts disabled to match a box that is not ticked yet. OnCustomPort merely flips this state,
    // so the two must begin in step.
    m_port->Disable();
    // Fills the left cell so that the SSL box lands in the right column.
    grid->Add(5, 5, 0, wxALL, 5);
    m_ssl = new XMLCheckBox(this, ID_SSL, wxS("Use SSL"), _("Use SSL"), wxS("PhotoWizard"));
    grid->Add(m_ssl, 0, wxALL, 5);
    m_loginLabel = label(wxS("Login:"));
    m_login = field(ID_LOGIN, wxString(), 0);
    m_passwordLabel = label(wxS("Password:"));
    m_password = field(ID_PASSWORD, wxString(), wxTE_PASSWORD);
    panel->Add(5, 5);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    // The stretching spacer pushes the buttons to the right, and its border makes the row at least
    // 35 pixels high.
    buttons->Add(0, 0, 1, wxTOP, 35);
    m_back = new XMLBitmapButton(this, ID_BACK, wxS("wiz_btn_bottom.png"), wxS("Back"), _("Back"), dialogs);
    m_save = new XMLBitmapButton(this, ID_SAVE, wxS("wiz_btn_bottom.png"), wxS("Save"), _("Save"), dialogs);
    buttons->Add(m_back, 0, wxALIGN_BOTTOM | wxRIGHT, 18);
    buttons->Add(m_save, 0, wxALIGN_BOTTOM | wxRIGHT, 18);
    outer->Add(buttons, 0, wxEXPAND);
}

XMLTextCtrl* AdvancedSettingsPanel::GetField(int id) const
{
    // Only the text fields are searched, so the id of a box, button or label gives null.
    for (XMLTextCtrl* field : {m_description, m_server, m_port, m_login, m_password}) {
        if (field->GetId() == id)
            return field;
    }
    return nullptr;
}

void AdvancedSettingsPanel::Retranslate()
{
    m_ssl->SetLabel(_("Use SSL"));
    Layout();
}

void AdvancedSettingsPanel::OnBack(wxCommandEvent&)
{
    m_wizard->SetPage(m_wizard->GetPreviousPageState());
}

void AdvancedSettingsPanel::OnCustomPort(wxCommandEvent&)
{
    // Looks at the field, not at the box. Code that ticks the box itself must also enable the
    // field, since setting a wxCheckBox from code sends no event.
    m_port->Enable(!m_port->IsEnabled());
}

void AdvancedSettingsPanel::OnSave(wxCommandEvent&)
{
    EmailProvider provider;
    provider.description = FirstLineOf(*m_description);
    provider.smtpServer = FirstLineOf(*m_server);
    // Read even while the field is disabled, so an untouched form yields port 25.
    provider.port = LeadingNumber(FirstLineOf(*m_port));
    provider.login = FirstLineOf(*m_login);
    provider.password = FirstLineOf(*m_password);
    provider.ssl = m_ssl->GetValue();
    // The login alone decides: a password typed without a login does not turn authentication on.
    provider.authentication = !provider.login.empty();
    if (provider.description.empty() || provider.smtpServer.empty()) {
        ShowMessageBox(_("Please, provide the SMTP server description and details"), _("Email Error"),
                       wxOK | wxICON_ERROR, this);
        return;
    }
    // The description is also part of a config path, where a "/" would split it into two groups.
    // On refusal the page stays open with the entries intact.
    if (!SaveEmailProvider(provider)) {
        ShowMessageBox(_("This description cannot name a provider. Please use another one, without \"/\" or "
                         "\"\\\" and not starting with a dot."),
                       _("Email Error"), wxOK | wxICON_ERROR, this);
        return;
    }
    wxConfigBase* config = wxConfigBase::Get();
    // One of the two missing is enough: a login without a password loses its stored entries too.
    // This has to follow SaveEmailProvider, so that nothing it stored under these names is left.
    if (provider.login.empty() || provider.password.empty()) {
        // A provider saved again under its description keeps no login of before.
        const wxString group = wxS("/EmailProviders/") + provider.description + wxS("/");
        for (const wxString entry : {wxS("login"), wxS("password"), wxS("LoginPasswordSaved")})
            config->DeleteEntry(group + entry, false);
        ForgetSavedPassword(kSmtpPasswords, provider.description);
    }
    // Comes after the removals so that the saved settings no longer hold the old login.
    SaveSettings(this);
    m_wizard->RefreshProviderChoice();
    m_wizard->SetPage(m_wizard->GetPreviousPageState());
}
