#pragma once
// The e-mail wizard's page choosing how photos go out: the desktop's mail
// program, or an SMTP provider with the user's address and password. In
// send mode (main button "Send") it sends; in settings mode ("Save") it
// only stores the choice as the default. GUI thread.

#include "phototools/email/ResizePicturesThread.h"

#include <wx/panel.h>

class EmailPhotoWizard;
class XMLBitmapButton;
class wxTrnspStaticText;

class SelectSendingMethodPanel : public wxPanel
{
public:
    enum
    {
        ID = 10009,
        ID_BACK = 10039,
        ID_MAIN = 10040
    };

    explicit SelectSendingMethodPanel(EmailPhotoWizard* wizard);

    // Settings mode: the main button stores the choice ("Save").
    void SetSaveMode(bool save);
    bool IsSaveMode() const { return m_saveMode; }
    // Lists the configured providers again.
    void RefreshProviders();
    // Stops the running resize; the page is idle again.
    void CancelResize();

private:
    void CreateControls();

    void OnBack(wxCommandEvent& event);

    EmailPhotoWizard* m_wizard;
    wxTrnspStaticText* m_title = nullptr;
    XMLBitmapButton* m_back = nullptr;
    XMLBitmapButton* m_main = nullptr;
    bool m_saveMode = false;
    PictureResize m_resize;

    wxDECLARE_EVENT_TABLE();
};
