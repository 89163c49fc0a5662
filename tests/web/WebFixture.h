#pragma once
// The surroundings of the web-node tests: a home of the test's own, a
// configuration trusting a certificate authority made for the test, and the
// stand-in service (tests/web/fake_service.py) over HTTPS with a certificate
// from that authority, recording every request it receives.

#include "tests/common/LoopbackServer.h"
#include "tests/common/TestSupport.h"
#include "tests/core/Sandbox.h"
#include "tests/core/ScopedTestConfig.h"

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/string.h>

#include <memory>
#include <string>
#include <vector>

namespace test {

// A certificate authority and a server certificate for 127.0.0.1 signed by it.
struct TestAuthority
{
    explicit TestAuthority(const wxString& folder)
        : authority(folder + wxS("/ca.pem")), cert(folder + wxS("/server.pem")), key(folder + wxS("/server.key"))
    {
        const wxString f = folder;
        made = RunShell(wxString::Format(
                   "cd '%s' && "
                   "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 "
                   "-subj /CN=ZoltTestCA -keyout ca.key -out ca.pem 2>/dev/null && "
                   "openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes "
                   "-subj /CN=127.0.0.1 -keyout server.key -out server.csr 2>/dev/null && "
                   "printf 'subjectAltName=IP:127.0.0.1\\n' > san.ext && "
                   "openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 "
                   "-extfile san.ext -out server.pem 2>/dev/null",
                   f)) == 0;
    }

    wxString authority, cert, key;
    bool made = false;
};

class FakeService
{
public:
    // https: with the authority's certificate; else plain http (for the browser).
    // callback: where the OAuth authorise page sends the browser.
    FakeService(const wxString& root, const TestAuthority* tls, const wxString& callback = wxString())
        : m_log(root + wxS("/requests.log")),
          m_server(Args(root, tls, m_log, callback), tls != nullptr)
    {
    }

    bool IsRunning() const { return m_server.IsRunning(); }
    wxString Url(const char* path) const { return m_server.Url(path); }
    wxString Base() const { return m_server.Url(""); }

    // The request lines recorded so far, one JSON text each; a line the
    // service is still writing is not one yet.
    std::vector<std::string> Requests() const
    {
        std::vector<std::string> lines;
        if (!wxFileExists(m_log))
            return lines;
        wxFFile file(m_log, "r");
        wxString text;
        if (file.IsOpened())
            file.ReadAll(&text, wxConvUTF8);
        std::string all(text.utf8_str());
        size_t start = 0;
        for (size_t end = all.find('\n'); end != std::string::npos; end = all.find('\n', start)) {
            lines.push_back(all.substr(start, end - start));
            start = end + 1;
        }
        return lines;
    }
    // How many recorded requests mention text (a path, say).
    int CountRequests(const std::string& text) const
    {
        int count = 0;
        for (const std::string& line : Requests())
            count += line.find(text) != std::string::npos;
        return count;
    }

private:
    static std::vector<std::string> Args(const wxString& root, const TestAuthority* tls, const wxString& log,
                                         const wxString& callback)
    {
        std::vector<std::string> args = LoopbackServer::ServerArgs(
            SourceDir() + wxS("/tests/web/fake_service.py"), root, tls ? tls->cert : wxString(),
            tls ? tls->key : wxString());
        // Debian's interpreter, which has Debian's oauthlib.
        args[0] = "/usr/bin/python3";
        args.insert(args.end(), {"--log", std::string(log.fn_str())});
        if (!callback.empty())
            args.insert(args.end(), {"--callback", std::string(callback.utf8_str())});
        return args;
    }

    wxString m_log;
    LoopbackServer m_server;
};

} // namespace test
