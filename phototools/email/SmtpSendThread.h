#pragma once
// One message sent through an SMTP provider on a worker thread, so that the
// program goes on while the server answers. A stop request drops the
// transfer. The sink receives wxEVT_SMTP_SEND_DONE when the thread ends, its
// int 1 when the server took the message.

#include "core/VDThread.h"
#include "phototools/email/EmailProvider.h"

#include <wx/arrstr.h>
#include <wx/event.h>

wxDECLARE_EVENT(wxEVT_SMTP_SEND_DONE, wxCommandEvent);

class SmtpSendThread : public VDThread
{
public:
    SmtpSendThread(wxEvtHandler* sink, const wxString& to, const wxString& subject, const wxArrayString& attachments,
                   const wxString& body, const EmailProvider& provider);

protected:
    ExitCode Entry() override;
    void OnExit() override;

private:
    wxEvtHandler* m_sink;
    wxString m_to;
    wxString m_subject;
    wxArrayString m_attachments;
    wxString m_body;
    EmailProvider m_provider;
    bool m_sent = false;
};
