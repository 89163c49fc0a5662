/*
 * Gives a test a mail server with its own TLS identity and reads back what that server saw.
 * Certificates leaves its files in the test's folder: certificate and key go to the server as
 * options, the authority to the sender's configuration. SmtpTestServer then starts the script and
 * blocks until it reports its port, and after a send Events reads the log the script writes. Both
 * types keep only paths, so the folder has to outlive them. Failures don't throw; they show as
 * made being false or the port being 0.
 */
#pragma once
// A real SMTP server for the mail tests: tests/phototools/email/smtp_server.py
// (Debian's aiosmtpd) on a loopback address, with a test authority and
// server certificate made by openssl for its TLS.

#include "core/JsonValue.h"
#include "platform/ChildProcess.h"
#include "tests/common/TestSupport.h"

#include <wx/arrstr.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/tokenzr.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace test {

// A test authority and a server certificate for 127.0.0.1 and 127.0.0.3.
struct Certificates
{
    explicit Certificates(const TempDir& dir)
        : authority(dir.File(wxS("ca.pem"))), certificate(dir.File(wxS("server.pem"))), key(dir.File(wxS("server.key")))
    {
        const wxString extensions = dir.File(wxS("san.ext"));
        // The addresses have to be listed here, since a client connecting by IP address checks
        // them against this extension. The temporary wxFFile closes at the end of the statement,
        // before openssl reads the file.
        wxFFile(extensions, wxS("w")).Write(wxS("subjectAltName=IP:127.0.0.1,IP:127.0.0.3\n"));
        const wxString caKey = dir.File(wxS("ca.key"));
        const wxString request = dir.File(wxS("server.csr"));
        const wxString ec = wxS(" -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes ");
        // Three steps, each needing the files of the one before: the authority signs itself, the
        // server's key and request are made, and the authority signs the request. The && stops at
        // the first failure and leaves made false.
        made = RunShell(wxS("openssl req -x509") + ec + wxS("-days 2 -subj /CN=Test-Authority -keyout ") +
                        ShellQuote(caKey) + wxS(" -out ") + ShellQuote(authority) + wxS(" 2>/dev/null")) == 0 &&
               RunShell(wxS("openssl req") + ec + wxS("-subj /CN=127.0.0.1 -keyout ") + ShellQuote(key) +
                        wxS(" -out ") + ShellQuote(request) + wxS(" 2>/dev/null")) == 0 &&
               RunShell(wxS("openssl x509 -req -days 2 -in ") + ShellQuote(request) + wxS(" -CA ") +
                        ShellQuote(authority) + wxS(" -CAkey ") + ShellQuote(caKey) + wxS(" -CAcreateserial -extfile ") +
                        ShellQuote(extensions) + wxS(" -out ") + ShellQuote(certificate) + wxS(" 2>/dev/null")) == 0;
    }

    wxString authority, certificate, key;
    bool made = false;
};

// tests/phototools/email/smtp_server.py, killed with its process group when
// the object goes.
class SmtpTestServer
{
public:
    SmtpTestServer(const TempDir& dir, const wxArrayString& options) : m_log(dir.File(wxS("smtp.log")))
    {
        wxArrayString args;
        args.Add(SourceDir() + wxS("/tests/phototools/email/smtp_server.py"));
        args.Add(wxS("--log"));
        args.Add(m_log);
        for (const wxString& option : options)
            args.Add(option);
        if (!m_process.Start(wxS("/usr/bin/python3"), args))
            return;
        std::string line;
        char buffer[64];
        // The port may arrive in pieces, so reading goes on until a whole line is there. End of
        // output, an error or a timeout leaves the port at 0.
        while (line.find('\n') == std::string::npos) {
            const long count = platform::ReadAvailable(m_process.GetOutputFd(), buffer, sizeof buffer, 20000);
            if (count <= 0)
                return;
            line.append(buffer, static_cast<size_t>(count));
        }
        m_port = std::atoi(line.c_str());
    }

    int GetPort() const { return m_port; }

    // The logged events of one kind, oldest first.
    std::vector<std::unique_ptr<JsonValue>> Events(const wxString& kind) const
    {
        std::vector<std::unique_ptr<JsonValue>> events;
        wxString text;
        wxFFile file;
        if (!wxFileExists(m_log) || !file.Open(m_log, wxS("r")) || !file.ReadAll(&text))
            return events;
        wxStringTokenizer lines(text, wxS("\n"));
        while (lines.HasMoreTokens()) {
            // A line that does not parse gives null and is skipped, as is an event of another
            // kind.
            std::unique_ptr<JsonValue> event(JsonValue::Parse(lines.GetNextToken()));
            const JsonValue* type = event ? FindJsonMember(event->GetObject(), wxS("event")) : nullptr;
            if (type && type->GetString() == kind)
                events.push_back(std::move(event));
        }
        return events;
    }

private:
    wxString m_log;
    platform::ChildProcess m_process;
    int m_port = 0;
};

} // namespace test
