#pragma once
// The e-mail wizard's page adding an SMTP provider: description, server,
// port (25 unless "Use custom port" is ticked), SSL and an optional login.
// Save stores it under "/EmailProviders" (a provider of the same description
// is replaced), lists it on the sending-method page and goes back; Back goes
// back without storing. GUI thread.

#include <wx/panel.h>

class EmailPhotoWizard;
class XMLBitmapButton;
class XMLCheckBox;
class XMLTextCtrl;
class wxTrnspStaticText;

class AdvancedSettingsPanel : public wxPanel
{
public:
    enum
    {
        ID = 10020,
        ID_DESCRIPTION = 10021,
        ID_SERVER = 10023,
        ID_CUSTOM_PORT = 10024,
        ID_BACK = 10025,
        ID_PORT = 10026,
        ID_SSL = 10027,
        ID_LOGIN = 10028,
        ID_PASSWORD = 10029,
        ID_SAVE = 10031
    };

    explicit AdvancedSettingsPanel(EmailPhotoWizard* wizard);

    // Labels built here in the current language again.
    void Retranslate();

    XMLTextCtrl* GetField(int id) const;
    XMLCheckBox* GetCustomPortBox() const { return m_customPort; }
    XMLCheckBox* GetSslBox() const { return m_ssl; }

private:
    void CreateControls();

    void OnBack(wxCommandEvent& event);
    void OnSave(wxCommandEvent& event);
    void OnCustomPort(wxCommandEvent& event);

    EmailPhotoWizard* m_wizard;
    XMLTextCtrl* m_description = nullptr;
    XMLTextCtrl* m_server = nullptr;
    XMLTextCtrl* m_port = nullptr;
    XMLCheckBox* m_ssl = nullptr;
    XMLTextCtrl* m_login = nullptr;
    XMLTextCtrl* m_password = nullptr;
    wxTrnspStaticText* m_title = nullptr;
    wxTrnspStaticText* m_descriptionLabel = nullptr;
    wxTrnspStaticText* m_serverLabel = nullptr;
    XMLCheckBox* m_customPort = nullptr;
    wxTrnspStaticText* m_loginLabel = nullptr;
    wxTrnspStaticText* m_passwordLabel = nullptr;
    XMLBitmapButton* m_back = nullptr;
    XMLBitmapButton* m_save = nullptr;

    wxDECLARE_EVENT_TABLE();
};
