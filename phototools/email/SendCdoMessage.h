#pragma once
// Sends a message itself through an SMTP provider: from the provider's login
// (also the Reply-To address and, with authentication, the user name), over
// implicit TLS on port 465 when the provider says SSL, STARTTLS otherwise
// (required with SSL or a login). Shows nothing itself; true once the server
// accepted the message. Blocks the caller for up to the 60 s time-out; a
// given shouldStop answering true drops the transfer (the send fails).

#include "phototools/email/EmailProvider.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <functional>

bool SendCdoMessage(const wxString& recipient, const wxString& subject, const wxArrayString& attachments,
                    const wxString& body, EmailProvider provider,
                    const std::function<bool()>& shouldStop = {});
