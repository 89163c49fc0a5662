#include "tests/common/OwnDisplay.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fstream>
#include <string>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace test {

namespace {

// Displays :1 to :999.
const int kNumbers = 999;

std::string SocketPath(int number)
{
    return "/tmp/.X11-unix/X" + std::to_string(number);
}

// The process named by a display's lock file; 0 when there is none.
pid_t LockHolder(int number)
{
    std::ifstream lock("/tmp/.X" + std::to_string(number) + "-lock");
    long pid = 0;
    return lock >> pid ? static_cast<pid_t>(pid) : 0;
}

bool AcceptsConnections(const std::string& path)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    const bool accepted = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return accepted;
}

// In use while a live process holds its lock, or while a server that keeps
// no lock answers on its socket.
bool IsDisplayTaken(int number)
{
    const pid_t holder = LockHolder(number);
    if (holder > 0 && (kill(holder, 0) == 0 || errno == EPERM))
        return true;
    return AcceptsConnections(SocketPath(number));
}

// Starts Xvfb on that display; its pid, or -1 when it cannot be started.
pid_t StartServer(int number)
{
    const pid_t parent = getpid();
    const pid_t server = fork();
    if (server != 0)
        return server;
    // Whatever ends the test, the server goes with it.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent)
        _exit(1);
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, STDOUT_FILENO);
    dup2(quiet, STDERR_FILENO);
    const std::string display = ":" + std::to_string(number);
    // Without -noreset the server resets when its last client leaves, and
    // a client connecting meanwhile (the program's next start) is refused.
    // Nothing draws with OpenGL, and loading its software renderer is half
    // of what the server's start costs.
    execlp("Xvfb", "Xvfb", display.c_str(), "-noreset", "-nolisten", "tcp", "-extension", "GLX", "-screen", "0",
           "1280x1024x24", static_cast<char*>(nullptr));
    _exit(127);
}

enum class Serving { yes, lostNumber, failed };

// Waits until the server answers on its display as the holder of its lock.
// It ends at once with status 1 when another server took the number first
// (as it does on any fatal error).
Serving WaitUntilServing(pid_t server, int number)
{
    for (int waited = 0; waited < 30000; waited += 20) {
        int status = 0;
        if (waitpid(server, &status, WNOHANG) == server)
            return WIFEXITED(status) && WEXITSTATUS(status) == 1 ? Serving::lostNumber : Serving::failed;
        if (LockHolder(number) == server && AcceptsConnections(SocketPath(number)))
            return Serving::yes;
        usleep(20 * 1000);
    }
    kill(server, SIGKILL);
    waitpid(server, nullptr, 0);
    return Serving::failed;
}

} // namespace

bool OwnDisplay::StartIfAsked()
{
    const char* asked = std::getenv("ZM_TEST_DISPLAY");
    if (!asked || std::strcmp(asked, "xvfb") != 0)
        return true;
    // The number is chosen here, not by the server: a server that picks its
    // own (-displayfd) keeps no lock file, and one started in another network
    // namespace, which does not see this namespace's abstract sockets, then
    // takes the number of a running display and replaces its socket file.
    // Programs that tests run in network namespaces of their own reach their
    // display only through that file. A lock file is seen from every
    // namespace.
    int chosen = 0;
    // A server that lost its number to another one started meanwhile ends
    // as one that cannot start at all does: a few such races are allowed.
    int lost = 0;
    // Tests start by the dozen at once: were they all to count from 1, each
    // would race the others for every number, and the last ones lose ten.
    // Each starts from a number of its own.
    const int first = static_cast<int>(getpid() % kNumbers);
    for (int tried = 0; tried < kNumbers && !chosen && lost < 10; ++tried) {
        const int number = 1 + (first + tried) % kNumbers;
        if (IsDisplayTaken(number))
            continue;
        const pid_t server = StartServer(number);
        const Serving serving = server > 0 ? WaitUntilServing(server, number) : Serving::failed;
        if (serving == Serving::failed)
            break;
        lost += serving == Serving::lostNumber;
        if (serving == Serving::yes) {
            m_server = server;
            chosen = number;
        }
    }
    if (!chosen) {
        std::fprintf(stderr, "test display: Xvfb did not start (is it installed?)\n");
        return false;
    }
    setenv("DISPLAY", (":" + std::to_string(chosen)).c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("XAUTHORITY");
    // Nor the session bus of whoever runs the tests, nor the accessibility
    // bus the toolkit's bridge starts through it (or through one launched for
    // the display): such buses outlive the test that started them and are
    // shared by every later one, whose programs may run in network namespaces
    // of their own. Tests that need a bus make one of their own.
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    setenv("NO_AT_BRIDGE", "1", 1);
    return true;
}

OwnDisplay::~OwnDisplay()
{
    if (m_server <= 0)
        return;
    kill(m_server, SIGTERM);
    while (waitpid(m_server, nullptr, 0) < 0 && errno == EINTR) {
    }
}

} // namespace test
