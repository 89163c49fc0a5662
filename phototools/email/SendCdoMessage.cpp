/*
 * Copies the provider's settings and the message into the platform layer's SMTP records and lets
 * that layer do the transfer. The caller learns only success or failure; the reason goes to the
 * debug log.
 */
#include "phototools/email/SendCdoMessage.h"

#include "core/CurlGlobal.h"
#include "core/DownloadBuffer.h"
#include "core/SharedSettings.h"
#include "platform/SmtpClient.h"

#include <wx/log.h>

bool SendCdoMessage(const wxString& recipient, const wxString& subject, const wxArrayString& attachments,
                    const wxString& body, EmailProvider provider, const std::function<bool()>& shouldStop)
{
    if (!CurlGlobal::Ensure())
        return false;
    platform::SmtpServer server;
    server.host = provider.smtpServer;
    server.port = provider.port;
    // With SSL on, port 465 gives implicit TLS, while port 587 leaves this false and requireTls
    // true, so the connection has to be upgraded before it is used.
    server.implicitTls = provider.ssl && provider.port == 465;
    server.requireTls = provider.ssl;
    server.authenticate = provider.authentication;
    server.user = provider.login;
    server.password = provider.password;
    SharedSettings::Read(kCertificateAuthorityEntry, &server.caFile);

    platform::SmtpMessage message;
    // The login is the sender address even when authentication is off.
    message.from = provider.login;
    message.to = recipient;
    message.subject = subject;
    message.body = body;
    message.attachments = attachments;

    wxString error;
    if (platform::SendSmtpMessage(server, message, &error, shouldStop))
        return true;
    wxLogDebug(wxS("Mail through %s was not sent: %s"), provider.description, error);
    return false;
}
