#pragma once
// The e-mail wizard's page adding an SMTP provider: description, server,
// port, SSL and an optional login. GUI thread.

#include <wx/panel.h>

class EmailPhotoWizard;
class XMLBitmapButton;
class wxTrnspStaticText;

class AdvancedSettingsPanel : public wxPanel
{
public:
    enum
    {
        ID = 10020,
        ID_BACK = 10025,
        ID_SAVE = 10031
    };

    explicit AdvancedSettingsPanel(EmailPhotoWizard* wizard);

    // Labels built here in the current language again.
    void Retranslate();

private:
    void CreateControls();

    void OnBack(wxCommandEvent& event);

    EmailPhotoWizard* m_wizard;
    wxTrnspStaticText* m_title = nullptr;
    XMLBitmapButton* m_back = nullptr;
    XMLBitmapButton* m_save = nullptr;

    wxDECLARE_EVENT_TABLE();
};
