#pragma once
// Sends one message to an SMTP server over libcurl: a UTF-8 plain-text body
// and base64 file attachments.
//
// Callers may rely on:
// - TLS: implicitTls connects with TLS from the start (port 465 style);
//   otherwise STARTTLS is required when requireTls is set, else used when
//   the server offers it. Certificates and host names are always verified,
//   against the system's authorities or the PEM file caFile when it is set.
// - A login (user name and password) is only ever sent over TLS: a server
//   that offers no TLS fails the send before AUTH.
// - Nothing is sent when a recipient or the sender holds a line break, "<",
//   ">", "," or a blank, or when an attachment cannot be read: those fail
//   before any connection.
// - The password is never logged; libcurl's verbose output stays off.
// - Blocking, with a 60 s connection time-out; any thread, one call at a time
//   per object. A given shouldStop is polled while the transfer runs (about
//   once a second at least); once it answers true the transfer is dropped
//   and the send fails.

#include <wx/arrstr.h>
#include <wx/string.h>

#include <functional>

namespace platform {

struct SmtpServer
{
    wxString host;
    int port = 25;
    bool implicitTls = false;
    bool requireTls = false;
    bool authenticate = false;
    wxString user;
    wxString password;
    wxString caFile;  // empty: the system's authorities
};

struct SmtpMessage
{
    wxString from;     // also the Reply-To address
    wxString to;
    wxString subject;  // RFC 2047 encoded when not plain ASCII
    wxString body;
    wxArrayString attachments;
};

// True once the server accepted the message; error, when given, receives
// what went wrong.
bool SendSmtpMessage(const SmtpServer& server, const SmtpMessage& message, wxString* error = nullptr,
                     const std::function<bool()>& shouldStop = {});

// Whether text may stand as an address in an SMTP envelope and header.
bool IsPlainMailAddress(const wxString& text);

} // namespace platform
