/*
 * Runs one SMTP send on a worker thread and reports the result as an event. Entry stores the
 * result in m_sent, which OnExit then reads to fill the event.
 */
#include "phototools/email/SmtpSendThread.h"

#include "phototools/email/EmailPhotoWizard.h"

wxDEFINE_EVENT(wxEVT_SMTP_SEND_DONE, wxCommandEvent);

SmtpSendThread::SmtpSendThread(wxEvtHandler* sink, const wxString& to, const wxString& subject,
                               const wxArrayString& attachments, const wxString& body, const EmailProvider& provider)
    : m_sink(sink), m_to(to), m_subject(subject), m_attachments(attachments), m_body(body), m_provider(provider)
{
}

wxThread::ExitCode SmtpSendThread::Entry()
{
    // The send polls TestDestroy through this callback, so a stop request can end a transfer under
    // way.
    m_sent = SendMailViaSMTP(m_to, m_subject, m_attachments, m_body, m_provider, [this] { return TestDestroy(); });
    return nullptr;
}

void SmtpSendThread::OnExit()
{
    auto* done = new wxCommandEvent(wxEVT_SMTP_SEND_DONE, wxID_ANY);
    done->SetInt(m_sent ? 1 : 0);
    // QueueEvent may be called from this thread and takes ownership of the event.
    m_sink->QueueEvent(done);
    LeaveRegistry();
}
