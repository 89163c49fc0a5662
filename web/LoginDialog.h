#pragma once
// The skinned dialog in which the user types the login name and password of
// a service that signs in with them, optionally with a captcha picture and a
// field for its characters, and a message under the fields. It opens filled
// with the saved login and saves the typed one when "Save Login and
// Password" is ticked at OK.
//
// Saved logins live in Config.txt: group "/<service name>" (and the second
// group, when the dialog has one) with "Login" and "Password"; the password
// is kept in the desktop's secret store when there is one, else enciphered
// in the file under the key in "/Security/WebLoginKey" (core/SavedPasswords.h).
// Reading a saved login needs no window (ReadSavedLogin), so a sign-in that
// may not ask the user can still use it. The dialog itself runs on the GUI
// thread; a worker asks for it through NodeInternet::RunOnGuiThread.

#include "ui/VDDialogBase.h"

#include <wx/image.h>

class XMLCheckBox;
class wxBoxSizer;
class wxStaticBitmap;
class wxTextCtrl;
class wxTrnspStaticText;

extern const wxString kWebLoginKeyEntry;  // "/Security/WebLoginKey"

class LoginDialog : public VDDialogBase
{
public:
    enum
    {
        ID_DIALOG = 10012,
        ID_LOGIN = 10013,
        ID_PASSWORD = 10014,
        ID_CAPTCHA = 10015,
        ID_SAVE = 10016
    };
    static const long DEFAULT_STYLE;

    LoginDialog();
    // The short form: no captcha, no second group, no message. title is not
    // used: the title is "<service> Login".
    LoginDialog(const wxString& serviceName, wxWindow* parent, int id = ID_DIALOG,
                const wxString& title = wxS("Login"), const wxPoint& position = wxDefaultPosition,
                const wxSize& size = wxSize(400, 300), long style = DEFAULT_STYLE);
    // The full form. A second group offers its saved login when the service's
    // own group has none, and is written too at a save.
    LoginDialog(wxWindow* parent, bool hasCaptcha, const wxImage& captchaImage, const wxString& serviceName,
                const wxString& secondGroupName, const wxString& message, int id = ID_DIALOG,
                const wxString& title = wxS("Login"), const wxPoint& position = wxDefaultPosition,
                const wxSize& size = wxSize(400, 300), long style = DEFAULT_STYLE);

    // The typed values after wxID_OK (the saved ones before).
    wxString GetLogin() const { return m_login; }
    wxString GetPassword() const { return m_password; }
    // Empty unless the captcha part is shown.
    wxString GetCaptchaText() const { return m_captchaText; }
    // The service's own group held a whole saved login.
    bool HasSavedLogin() const { return m_savedLoginFound; }

    // The login saved in group "/<group>": false (both empty) unless it
    // holds a login name and a password that can be read back. A password
    // still enciphered in the file moves into the secret store when there
    // is one.
    static bool ReadSavedLogin(const wxString& group, wxString& login, wxString& password);
    // Writes the login into "/<serviceName>" and, when not empty, into
    // "/<secondGroupName>", then saves the settings (core/SettingsFile.h);
    // false when the password can be kept nowhere (nothing is written then)
    // or the save failed (the user was told why).
    static bool WriteSavedLogin(const wxString& serviceName, const wxString& secondGroupName,
                                const wxString& login, const wxString& password);

private:
    void Build(wxWindow* parent, int id, const wxPoint& position, const wxSize& size, long style);
    wxTextCtrl* AddField(wxSizer* form, const wxString& labelKey, int id, long style);
    void LoadSavedLogin();
    void SaveLogin();
    void OnOK(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);

    bool m_hasCaptcha = false;
    wxImage m_captchaImage;
    wxString m_login;
    wxString m_password;
    wxString m_captchaText;
    wxString m_serviceName;
    wxString m_secondGroupName;
    bool m_savedLoginFound = false;
    wxString m_message;
    wxTextCtrl* m_loginField = nullptr;
    wxTextCtrl* m_passwordField = nullptr;
    XMLCheckBox* m_saveOption = nullptr;
    wxBoxSizer* m_captchaBox = nullptr;
    wxStaticBitmap* m_captchaPicture = nullptr;
    wxTrnspStaticText* m_captchaPrompt = nullptr;
    wxTrnspStaticText* m_captchaHint = nullptr;
    wxTextCtrl* m_captchaField = nullptr;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(LoginDialog);
    wxDECLARE_EVENT_TABLE();
};
