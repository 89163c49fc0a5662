#pragma once
// The e-mail wizard's page choosing how photos go out: the desktop's mail
// program, or an SMTP provider ("Webmail") with the user's address and
// password, stored only when the user asks to remember them. In send mode
// (main button "Send") it sends or leads to the compose page; in settings
// mode ("Save") it only stores the choice as the default. The webmail
// choice is offered only while a provider exists. GUI thread.

#include "phototools/email/ResizePicturesThread.h"

#include <wx/panel.h>

class EmailPhotoWizard;
class XMLBitmapButton;
class XMLCheckBox;
class XMLChoice;
class XMLRadioButton;
class XMLTextCtrl;
class wxTrnspStaticText;

class SelectSendingMethodPanel : public wxPanel
{
public:
    enum
    {
        ID = 10009,
        ID_CLIENT = 10013,
        ID_WEBMAIL = 10014,
        ID_PROVIDER = 10015,
        ID_ADVANCED = 10016,
        ID_EMAIL = 10017,
        ID_PASSWORD = 10018,
        ID_REMEMBER = 10019,
        ID_BACK = 10039,
        ID_MAIN = 10040
    };

    explicit SelectSendingMethodPanel(EmailPhotoWizard* wizard);

    // Settings mode: the main button stores the choice ("Save").
    void SetSaveMode(bool save);
    bool IsSaveMode() const { return m_saveMode; }
    // Puts the stored login of the chosen provider into the fields.
    void FillLogin();
    // Reloads the providers from the configuration and lists them again.
    void RefreshProviders();
    // Stops the running resize; the page is idle again.
    void CancelResize();

    XMLRadioButton* GetClientButton() const { return m_client; }
    XMLRadioButton* GetWebmailButton() const { return m_webmail; }
    XMLChoice* GetProviderChoice() const { return m_providerChoice; }
    XMLTextCtrl* GetEmailField() const { return m_email; }
    XMLTextCtrl* GetPasswordField() const { return m_password; }
    XMLCheckBox* GetRememberBox() const { return m_remember; }
    const PictureResize& GetResize() const { return m_resize; }

private:
    void CreateControls();
    // Lists the wizard's providers, the preferred one chosen; the webmail
    // button only while there is one.
    void ListProviders();

    void OnSend(wxCommandEvent& event);
    void OnBack(wxCommandEvent& event);
    void OnAdvanced(wxCommandEvent& event);
    void OnProviderChosen(wxCommandEvent& event);
    void OnLoginTyped(wxCommandEvent& event);
    void OnResizeDone(wxCommandEvent& event);
    void OnResizeProgress(wxCommandEvent& event);

    EmailPhotoWizard* m_wizard;
    XMLRadioButton* m_client = nullptr;
    XMLRadioButton* m_webmail = nullptr;
    XMLChoice* m_providerChoice = nullptr;
    XMLTextCtrl* m_email = nullptr;
    XMLTextCtrl* m_password = nullptr;
    XMLCheckBox* m_remember = nullptr;
    wxTrnspStaticText* m_passwordLabel = nullptr;
    XMLBitmapButton* m_advanced = nullptr;
    wxTrnspStaticText* m_title = nullptr;
    wxTrnspStaticText* m_emailLabel = nullptr;
    XMLBitmapButton* m_back = nullptr;
    XMLBitmapButton* m_main = nullptr;
    bool m_saveMode = false;
    PictureResize m_resize;

    wxDECLARE_EVENT_TABLE();
};
