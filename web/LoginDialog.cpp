/*
 * Asks for a login name and password in a modal dialog and keeps saved logins in the settings.
 * Both constructors end in Build, which makes the controls and, as its last step, fills them from
 * the saved login. OnOK copies the fields into the members that the getters return and, when the
 * box is ticked, passes those members on to be saved. ReadSavedLogin and WriteSavedLogin are
 * static and work without a dialog; they share the group paths and the key entry, so a change to
 * one needs the same change in the other.
 */
#include "web/LoginDialog.h"

#include "core/SavedPasswords.h"
#include "core/SettingsFile.h"
#include "core/SharedSettings.h"
#include "core/UserInterface.h"
#include "ui/OkCancelButtons.h"
#include "ui/VDBitmapSizer.h"
#include "ui/XMLCheckBox.h"
#include "ui/wxTrnspStaticText.h"

#include <wx/config.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>

#include <utility>
#include <vector>

const wxString kWebLoginKeyEntry = wxS("/Security/WebLoginKey");

const long LoginDialog::DEFAULT_STYLE =
    wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxSTAY_ON_TOP | wxTAB_TRAVERSAL;

wxIMPLEMENT_DYNAMIC_CLASS(LoginDialog, VDDialogBase);

wxBEGIN_EVENT_TABLE(LoginDialog, VDDialogBase)
    EVT_BUTTON(wxID_OK, LoginDialog::OnOK)
    EVT_BUTTON(wxID_CANCEL, LoginDialog::OnCancel)
wxEND_EVENT_TABLE()

namespace {

const int kBorder = 5;
const int kMessageWidth = 350;

// The slash at the end lets a key be appended directly: group "Photos" gives "/Photos/", and with
// "Login" the entry "/Photos/Login".
wxString GroupPath(const wxString& group)
{
    return wxS("/") + group + wxS("/");
}

} // namespace

LoginDialog::LoginDialog() = default;

LoginDialog::LoginDialog(const wxString& serviceName, wxWindow* parent, int id, const wxString&,
                         const wxPoint& position, const wxSize& size, long style)
    : m_serviceName(serviceName)
{
    Build(parent, id, position, size, style);
}

LoginDialog::LoginDialog(wxWindow* parent, bool hasCaptcha, const wxImage& captchaImage, const wxString& serviceName,
                         const wxString& secondGroupName, const wxString& message, int id, const wxString&,
                         const wxPoint& position, const wxSize& size, long style)
    : m_hasCaptcha(hasCaptcha),
      m_captchaImage(captchaImage),
      m_serviceName(serviceName),
      m_secondGroupName(secondGroupName),
      m_message(message)
{
    Build(parent, id, position, size, style);
}

wxTextCtrl* LoginDialog::AddField(wxSizer* form, const wxString& labelKey, int id, long style)
{
    form->Add(new wxTrnspStaticText(this, wxID_STATIC, labelKey, wxGetTranslation(labelKey), wxDefaultPosition,
                                    wxDefaultSize, 0, wxS("staticText")),
              0, wxLEFT | wxRIGHT | wxTOP | wxALIGN_LEFT, kBorder);
    auto* field = new wxTextCtrl(this, id, wxString(), wxDefaultPosition, wxDefaultSize, style, wxDefaultValidator,
                                 wxS("text"));
    form->Add(field, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, kBorder);
    return field;
}

void LoginDialog::Build(wxWindow* parent, int id, const wxPoint& position, const wxSize& size, long style)
{
    // Keeps command events of the dialog's controls from travelling on to the parent window, which
    // may use the same ids.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    Create(parent, id, wxString::Format(wxGetTranslation(wxS("%s Login")), m_serviceName), position, size, style,
           wxS("dialog"));

    auto* frame = new VDBitmapSizer(wxVERTICAL, this, wxS("Dialogs"));
    auto* panel = new VDBitmapSizer(wxVERTICAL, this, wxS("PhotoWizard"));
    frame->Add(panel, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 10);

    auto* form = new wxBoxSizer(wxVERTICAL);
    panel->Add(form, 0, wxEXPAND | wxALL, kBorder);
    m_loginField = AddField(form, wxS("Login:"), ID_LOGIN, 0);
    m_passwordField = AddField(form, wxS("Password:"), ID_PASSWORD, wxTE_PASSWORD);
    form->Add(15, 15);
    const wxString saveKey = wxS("Save Login and Password");
    m_saveOption = new XMLCheckBox(this, ID_SAVE, saveKey, wxGetTranslation(saveKey), wxS("PhotoWizard"));
    m_saveOption->SetValue(false);
    form->Add(m_saveOption, 0, wxLEFT | wxRIGHT, kBorder);

    if (!m_message.empty()) {
        auto* message = new wxTrnspStaticText(this, wxID_STATIC, m_message, m_message);
        message->Wrap(kMessageWidth);
        panel->Add(message, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 10);
    }

    m_captchaBox = new wxBoxSizer(wxVERTICAL);
    panel->Add(m_captchaBox, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, kBorder);
    const wxString promptKey = wxS("Type the characters you see in the picture below.");
    m_captchaPrompt = new wxTrnspStaticText(this, wxID_STATIC, promptKey, wxGetTranslation(promptKey));
    // A dialog without a usable captcha image still needs a valid bitmap for the control, so a
    // blank one of 1 by 1 pixel takes its place.
    m_captchaPicture = new wxStaticBitmap(this, wxID_STATIC,
                                          m_captchaImage.IsOk() ? wxBitmap(m_captchaImage) : wxBitmap(1, 1));
    const wxString hintKey = wxS("Letters are not case-sensitive");
    m_captchaHint = new wxTrnspStaticText(this, wxID_STATIC, hintKey, wxGetTranslation(hintKey));
    m_captchaField = new wxTextCtrl(this, ID_CAPTCHA, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                                    wxDefaultValidator, wxS("text"));
    for (wxWindow* part : std::initializer_list<wxWindow*>{m_captchaPrompt, m_captchaPicture, m_captchaHint,
                                                          m_captchaField})
        m_captchaBox->Add(part, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, kBorder);
    if (!m_hasCaptcha) {
        // Built all the same, so that the layout is one; hidden parts take no room.
        m_captchaBox->ShowItems(false);
        m_captchaPicture->Disable();
        m_captchaField->Disable();
    }

    frame->AddStretchSpacer();
    frame->Add(20, 20, 1);
    wxBoxSizer* buttons = CreateOkCancelRow(this);
    buttons->PrependSpacer(100);
    frame->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 10);

    SetSizer(frame);
    // Fits the dialog to its contents and makes that its smallest size. It must come after the
    // captcha parts are hidden, or their room would be counted, and before Centre, which needs the
    // final size.
    frame->SetSizeHints(this);
    PushBitmapSizerHandlers(this);
    SetDefaultButtons(wxID_OK, wxID_CANCEL);
    Centre(wxBOTH);
    // Writes into the fields and the save box, so it has to wait until they exist.
    LoadSavedLogin();
}

bool LoginDialog::ReadSavedLogin(const wxString& group, wxString& login, wxString& password)
{
    login.clear();
    password.clear();
    if (group.empty())
        return false;
    // A sign-in on a worker reads its saved login too.
    wxString name, stored, plain, moved;
    SharedSettings::Read(GroupPath(group) + wxS("Login"), &name);
    SharedSettings::Read(GroupPath(group) + wxS("Password"), &stored);
    // The checks run from left to right: with the name or the stored password missing, no attempt
    // is made to read the password back.
    if (name.empty() || stored.empty() ||
        !ReadSavedPassword(kWebPasswords, group, stored, kWebLoginKeyEntry, plain, &moved))
        return false;
    if (!moved.empty()) {
        // Only the secret store keeps it from now on.
        const wxString entry = GroupPath(group) + wxS("Password");
        // The lambda captures entry and moved by value, so the change has its own copies and does
        // not depend on this call's locals.
        SharedSettings::Change([entry, moved](wxConfigBase& config) { config.Write(entry, moved); });
    }
    // The results are filled in only now, after the last check, so a failed read leaves both as
    // empty as the start of the method made them.
    login = name;
    password = plain;
    return true;
}

bool LoginDialog::WriteSavedLogin(const wxString& serviceName, const wxString& secondGroupName,
                                  const wxString& login, const wxString& password)
{
    wxConfigBase* config = wxConfigBase::Get(false);
    if (!config)
        return false;
    // Two passes: the first turns the password into its stored form for each named group, the
    // second writes the entries. If the password cannot be stored for the second group, the return
    // comes before the config has been touched for the first.
    std::vector<std::pair<wxString, wxString>> values;
    for (const wxString& group : {serviceName, secondGroupName}) {
        wxString stored;
        if (group.empty())
            continue;
        if (!StoreSavedPassword(kWebPasswords, group, password, kWebLoginKeyEntry, stored))
            return false;
        values.emplace_back(group, stored);
    }
    for (const auto& value : values) {
        config->Write(GroupPath(value.first) + wxS("Login"), login);
        config->Write(GroupPath(value.first) + wxS("Password"), value.second);
    }
    return SaveSettings();
}

void LoginDialog::LoadSavedLogin()
{
    wxString login, password;
    // HasSavedLogin reports the service's own group alone, so the flag is set before the second
    // group is tried. The second read happens only when the first failed, and it clears both
    // strings again before it starts.
    m_savedLoginFound = ReadSavedLogin(m_serviceName, login, password);
    if (m_savedLoginFound || ReadSavedLogin(m_secondGroupName, login, password)) {
        m_login = login;
        m_password = password;
        // ChangeValue sets the text without sending a text event, unlike SetValue.
        m_loginField->ChangeValue(login);
        m_passwordField->ChangeValue(password);
    }
    // Stays unticked even when a saved login was found, so the stored entry is rewritten only when
    // the user asks for it again.
    m_saveOption->SetValue(false);
}

void LoginDialog::SaveLogin()
{
    // The result is not passed on: OnOK ends the dialog with wxID_OK and the typed values even
    // when the save fails.
    WriteSavedLogin(m_serviceName, m_secondGroupName, m_login, m_password);
}

void LoginDialog::OnOK(wxCommandEvent&)
{
    const wxString login = m_loginField->GetValue();
    // A missing name keeps the dialog open with the members unchanged. An empty password is let
    // through.
    if (login.empty()) {
        ShowMessageBox(wxGetTranslation(wxS("Please enter login name.")),
                       wxGetTranslation(wxS("Missing login name")), wxOK | wxCENTRE);
        return;
    }
    // The members must be set before SaveLogin, which writes them and not the fields.
    m_login = login;
    m_password = m_passwordField->GetValue();
    if (m_hasCaptcha)
        m_captchaText = m_captchaField->GetValue();
    if (m_saveOption->GetValue())
        SaveLogin();
    EndModal(wxID_OK);
}

void LoginDialog::OnCancel(wxCommandEvent&)
{
    EndModal(wxID_CANCEL);
}
