#pragma once
// A music player daemon of the test's own: Debian's mpd with a configuration
// in a temporary folder (music folder, stored playlists, database, a null
// audio output) listening on a Unix socket in that folder or at the address
// given (a socket path, or host:port), started as a child that ends with the
// test process and stopped by its process id. mpc is the independent reader.

#include "tests/common/TestSupport.h"

#include <wx/ffile.h>
#include <wx/filename.h>

#include <chrono>
#include <csignal>
#include <thread>

#include <netdb.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace test {

class TestMpd
{
public:
    explicit TestMpd(const wxString& address = wxString())
        : m_address(address.empty() ? m_folder.File("socket") : address)
    {
        wxFileName::Mkdir(Music(), 0755, wxPATH_MKDIR_FULL);
        wxFileName::Mkdir(m_folder.File("playlists"), 0755, wxPATH_MKDIR_FULL);
        wxString listen;
        if (IsSocket()) {
            wxFileName::Mkdir(wxFileName(m_address).GetPath(), 0755, wxPATH_MKDIR_FULL);
            listen = wxString::Format("bind_to_address \"%s\"\n", m_address);
        } else {
            listen = wxString::Format("bind_to_address \"%s\"\nport \"%s\"\n", m_address.BeforeLast(':'),
                                      m_address.AfterLast(':'));
        }
        wxFFile config(m_folder.File("mpd.conf"), "w");
        config.Write(wxString::Format("music_directory \"%s\"\nplaylist_directory \"%s\"\ndb_file \"%s\"\n"
                                      "log_file \"%s\"\n%sauto_update \"no\"\n"
                                      "zeroconf_enabled \"no\"\nmetadata_to_use \"+comment\"\naudio_output {\n  type \"null\"\n  name \"null\"\n}\n",
                                      Music(), m_folder.File("playlists"), m_folder.File("database"),
                                      m_folder.File("log"), listen));
    }
    ~TestMpd() { Stop(); }
    TestMpd(const TestMpd&) = delete;
    TestMpd& operator=(const TestMpd&) = delete;

    wxString Music() const { return m_folder.File("music"); }
    // Where it listens: the socket path, or host:port.
    wxString Socket() const { return m_address; }
    wxString PlaylistFolder() const { return m_folder.File("playlists"); }

    // Starts the daemon and waits until it answers and has read its folder.
    bool Start()
    {
        const std::string config = std::string(m_folder.File("mpd.conf").fn_str());
        m_pid = fork();
        if (m_pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            execlp("mpd", "mpd", "--no-daemon", config.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!Answers()) {
            if (std::chrono::steady_clock::now() > end || waitpid(m_pid, nullptr, WNOHANG) != 0)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return Mpc("--wait update") == 0;
    }

    // SIGKILL ends it as a crash or the out-of-memory killer does, its
    // socket left behind.
    void Stop(int signal = SIGTERM)
    {
        if (m_pid > 0) {
            kill(m_pid, signal);
            waitpid(m_pid, nullptr, 0);
            m_pid = -1;
        }
    }

    // Runs mpc with the arguments (a shell text) against the daemon: its exit status.
    int Mpc(const wxString& arguments) const { return RunShell(Command(arguments)); }
    // What mpc printed.
    wxString MpcOutput(const wxString& arguments) const { return CaptureShell(Command(arguments)); }

private:
    wxString Command(const wxString& arguments) const
    {
        if (!IsSocket())
            return "MPD_HOST=" + ShellQuote(m_address.BeforeLast(':')) + " MPD_PORT=" +
                   ShellQuote(m_address.AfterLast(':')) + " mpc " + arguments;
        return "MPD_HOST=" + ShellQuote(Socket()) + " mpc " + arguments;
    }
    bool IsSocket() const { return m_address.StartsWith("/"); }
    bool Answers() const
    {
        if (!IsSocket()) {
            addrinfo hints{};
            hints.ai_socktype = SOCK_STREAM;
            addrinfo* found = nullptr;
            if (getaddrinfo(m_address.BeforeLast(':').utf8_str(), m_address.AfterLast(':').utf8_str(), &hints,
                            &found) != 0)
                return false;
            bool connected = false;
            for (addrinfo* one = found; one && !connected; one = one->ai_next) {
                const int fd = socket(one->ai_family, one->ai_socktype | SOCK_CLOEXEC, one->ai_protocol);
                connected = fd >= 0 && connect(fd, one->ai_addr, one->ai_addrlen) == 0;
                if (fd >= 0)
                    close(fd);
            }
            freeaddrinfo(found);
            return connected;
        }
        const std::string path = std::string(m_address.fn_str());
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (path.size() >= sizeof address.sun_path)
            return false;
        path.copy(address.sun_path, path.size());
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const bool connected = fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        if (fd >= 0)
            close(fd);
        return connected;
    }

    TempDir m_folder;
    wxString m_address;
    pid_t m_pid = -1;
};

} // namespace test
