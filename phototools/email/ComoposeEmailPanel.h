#pragma once
// The e-mail wizard's page writing a message that goes out through an SMTP
// provider: To, Subject and the text. Send shrinks copies of the photos,
// then hides the wizard and sends on a worker thread, telling the top
// window when the send starts (wxEVT_MAIL_SENDING_STARTED with the
// recipient) and ends (wxEVT_MAIL_SENDING_FINISHED). The copies go once the
// send has ended. A sent message closes the wizard; a failed one brings it
// back on this page with what was typed. GUI thread.

#include "phototools/email/EmailProvider.h"
#include "phototools/email/ResizePicturesThread.h"

#include <wx/panel.h>

class EmailPhotoWizard;
class SmtpSendThread;
class XMLBitmapButton;
class XMLTextCtrl;
class wxTrnspStaticText;

class ComoposeEmailPanel : public wxPanel
{
public:
    enum
    {
        ID = 10032,
        ID_BACK = 10033,
        ID_SEND = 10034,
        ID_MESSAGE = 10035,
        ID_TO = 10036,
        ID_SUBJECT = 10038
    };

    explicit ComoposeEmailPanel(EmailPhotoWizard* wizard);
    // Stops a running resize or send.
    ~ComoposeEmailPanel() override;

    // The provider the message goes through.
    void SetProvider(const EmailProvider& provider);
    const EmailProvider& GetProvider() const { return m_provider; }
    // "Compose email from <login, or the server without one>".
    void UpdateTitle();
    void Retranslate();
    // Stops the running resize; the page is idle again.
    void CancelResize();

    bool IsSending() const { return m_sender != nullptr; }
    const PictureResize& GetResize() const { return m_resize; }
    wxTrnspStaticText* GetTitleLabel() const { return m_title; }
    XMLTextCtrl* GetToField() const { return m_to; }
    XMLTextCtrl* GetSubjectField() const { return m_subject; }
    XMLTextCtrl* GetMessageField() const { return m_message; }

private:
    void CreateControls();

    void OnBack(wxCommandEvent& event);
    void OnSend(wxCommandEvent& event);
    void OnResizeDone(wxCommandEvent& event);
    void OnResizeProgress(wxCommandEvent& event);
    void OnSendDone(wxCommandEvent& event);

    EmailPhotoWizard* m_wizard;
    XMLTextCtrl* m_to = nullptr;
    XMLTextCtrl* m_subject = nullptr;
    XMLTextCtrl* m_message = nullptr;
    wxTrnspStaticText* m_title = nullptr;
    wxTrnspStaticText* m_toLabel = nullptr;
    wxTrnspStaticText* m_subjectLabel = nullptr;
    XMLBitmapButton* m_back = nullptr;
    XMLBitmapButton* m_send = nullptr;
    EmailProvider m_provider;
    PictureResize m_resize;
    SmtpSendThread* m_sender = nullptr;

    wxDECLARE_EVENT_TABLE();
};
