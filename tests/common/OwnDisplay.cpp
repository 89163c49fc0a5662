#include "tests/common/OwnDisplay.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace test {

namespace {

// What the server writes to its -displayfd once it accepts clients: the
// display number and a newline. Empty on failure or after timeoutMs.
std::string ReadDisplayNumber(int fd, int timeoutMs)
{
    std::string number;
    pollfd ready{fd, POLLIN, 0};
    while (poll(&ready, 1, timeoutMs) > 0) {
        char c;
        const ssize_t got = read(fd, &c, 1);
        if (got <= 0)
            return std::string();
        if (c == '\n')
            return number;
        number += c;
    }
    return std::string();
}

} // namespace

bool OwnDisplay::StartIfAsked()
{
    const char* asked = std::getenv("ZM_TEST_DISPLAY");
    if (!asked || std::strcmp(asked, "xvfb") != 0)
        return true;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        std::perror("test display: pipe");
        return false;
    }
    const pid_t parent = getpid();
    m_server = fork();
    if (m_server == 0) {
        // Whatever ends the test, the server goes with it.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent)
            _exit(1);
        close(pipeEnds[0]);
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        const std::string fd = std::to_string(pipeEnds[1]);
        // Without -noreset the server resets when its last client leaves, and
        // a client connecting meanwhile (the program's next start) is refused.
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-noreset", "-nolisten", "tcp", "-screen", "0",
               "1280x1024x24", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeEnds[1]);
    const std::string number = m_server > 0 ? ReadDisplayNumber(pipeEnds[0], 30000) : std::string();
    close(pipeEnds[0]);
    if (number.empty()) {
        std::fprintf(stderr, "test display: Xvfb did not start (is it installed?)\n");
        return false;
    }
    setenv("DISPLAY", (":" + number).c_str(), 1);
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
