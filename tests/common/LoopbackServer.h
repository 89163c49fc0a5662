#pragma once
// A loopback HTTP(S) server for tests that need a real peer.

#include "tests/common/TestSupport.h"

#include <wx/string.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace test {

// Writes a certificate for 127.0.0.1 that is its own authority, and its key,
// for a server the test trusts by naming that certificate; false when
// openssl fails.
inline bool MakeSelfSignedCertificate(const wxString& cert, const wxString& key)
{
    return RunShell(wxString::Format("openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes "
                                     "-days 2 -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 "
                                     "-keyout %s -out %s 2>/dev/null",
                                     ShellQuote(key), ShellQuote(cert))) == 0;
}

// tests/common/loopback_server.py as a child process; it ends when its input
// pipe closes, so a crashed test leaves no server behind.
class LoopbackServer
{
public:
    explicit LoopbackServer(const wxString& root, const wxString& cert = wxString(),
                            const wxString& key = wxString())
        : LoopbackServer(ServerArgs(test::SourceDir() + wxS("/tests/common/loopback_server.py"), root, cert, key),
                         !cert.empty())
    {
    }

    // A server script of the test's own, speaking the same way (port on its
    // output, end at the close of its input); args start with "python3".
    LoopbackServer(std::vector<std::string> args, bool https)
    {
        if (https)
            m_scheme = "https";
        int input[2], output[2];
        if (pipe(input) != 0 || pipe(output) != 0)
            return;
        // Made before the fork: the child of a process with threads may
        // not allocate.
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(&arg[0]);
        argv.push_back(nullptr);
        m_pid = fork();
        if (m_pid == 0) {
            dup2(input[0], 0);
            dup2(output[1], 1);
            close(input[1]);
            close(output[0]);
            execvp(argv[0], argv.data());
            _exit(127);
        }
        close(input[0]);
        close(output[1]);
        m_input = input[1];
        if (FILE* out = fdopen(output[0], "r")) {
            if (std::fscanf(out, "%d", &m_port) != 1)
                m_port = 0;
            std::fclose(out);
        }
    }

    ~LoopbackServer()
    {
        if (m_input >= 0)
            close(m_input);
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }

    bool IsRunning() const { return m_port > 0; }
    int GetPort() const { return m_port; }

    // python3 script --root root [--cert cert --key key]
    static std::vector<std::string> ServerArgs(const wxString& script, const wxString& root,
                                               const wxString& cert = wxString(), const wxString& key = wxString())
    {
        std::vector<std::string> args = {"python3", std::string(script.fn_str()), "--root",
                                         std::string(root.fn_str())};
        if (!cert.empty())
            args.insert(args.end(), {"--cert", std::string(cert.fn_str()), "--key", std::string(key.fn_str())});
        return args;
    }

    wxString Url(const char* path) const
    {
        return wxString::Format("%s://127.0.0.1:%d%s", m_scheme, m_port, path);
    }

private:
    pid_t m_pid = -1;
    int m_input = -1;
    int m_port = 0;
    const char* m_scheme = "http";
};

} // namespace test
