#pragma once
// The e-mail wizard's page writing a message that goes out through an SMTP
// provider: To, Subject and the text, with shrunk copies of the photos
// attached. GUI thread.

#include "phototools/email/EmailProvider.h"
#include "phototools/email/ResizePicturesThread.h"

#include <wx/panel.h>

class EmailPhotoWizard;
class XMLBitmapButton;
class wxTrnspStaticText;

class ComoposeEmailPanel : public wxPanel
{
public:
    enum
    {
        ID = 10032,
        ID_BACK = 10033,
        ID_SEND = 10034
    };

    explicit ComoposeEmailPanel(EmailPhotoWizard* wizard);

    // The provider the message goes through.
    void SetProvider(const EmailProvider& provider);
    const EmailProvider& GetProvider() const { return m_provider; }
    // "Compose email from <login or server>".
    void UpdateTitle();
    void Retranslate();
    // Stops the running resize; the page is idle again.
    void CancelResize();

private:
    void CreateControls();

    void OnBack(wxCommandEvent& event);

    EmailPhotoWizard* m_wizard;
    wxTrnspStaticText* m_title = nullptr;
    XMLBitmapButton* m_back = nullptr;
    XMLBitmapButton* m_send = nullptr;
    EmailProvider m_provider;
    PictureResize m_resize;

    wxDECLARE_EVENT_TABLE();
};
