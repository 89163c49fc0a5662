/*
 * Passes the message unchanged to the platform's mail composer and returns its answer.
 */
#include "phototools/email/SendMapiMessage.h"

#include "platform/MailComposer.h"

bool SendMapiMessage(const wxString& recipient, const wxString& subject, const wxArrayString& attachments,
                     const wxString& body)
{
    return platform::ComposeMail(recipient, subject, attachments, body);
}
