/*
 * Starts a program with its output on two pipes, follows it until it ends and collects its exit
 * code. Start fills in the process id and the read ends; IsRunning, Wait and Kill then work on
 * that id until one of them reaps the child and sets m_ended. After that no call signals or waits
 * for the id again, since the system may give it to another process. ReadAvailable reads the pipes
 * separately, and they stay open after the child has ended.
 */
#include "platform/ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace platform {

namespace {

// Resetting to -1 makes a second call on the same descriptor harmless.
void CloseFd(int& fd)
{
    if (fd >= 0)
        close(fd);
    fd = -1;
}

} // namespace

ChildProcess::~ChildProcess()
{
    if (m_pid > 0 && !m_ended)
        Kill(true);
    ClosePipes();
}

bool ChildProcess::Start(const wxString& program, const wxArrayString& args)
{
    int outPipe[2] = {-1, -1};
    int errPipe[2] = {-1, -1};
    if (pipe2(outPipe, O_CLOEXEC) != 0)
        return false;
    if (pipe2(errPipe, O_CLOEXEC) != 0) {
        CloseFd(outPipe[0]);
        CloseFd(outPipe[1]);
        return false;
    }

    // All strings are stored before any pointer is taken, because a growing vector may move them
    // and leave argv pointing at old memory.
    std::vector<std::string> argStrings;
    argStrings.emplace_back(program.utf8_str());
    for (const wxString& arg : args)
        argStrings.emplace_back(arg.utf8_str());
    std::vector<char*> argv;
    for (std::string& arg : argStrings)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // The copies made as 1 and 2 lose the close-on-exec flag, so they survive into the program;
    // this must come before everything from 3 up is closed.
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    // Descriptors the program opened without close-on-exec stay ours.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Group 0 means a new group whose id equals the child's process id, which is what lets Kill
    // address it as -m_pid.
    posix_spawnattr_setpgroup(&attributes, 0);
    // The GUI's signal handlers and mask must not leak into the child.
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t pid = 0;
    const int failed = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // Our write ends must go, or the read ends would never report the end of the stream after the
    // child exits.
    CloseFd(outPipe[1]);
    CloseFd(errPipe[1]);
    if (failed != 0) {
        CloseFd(outPipe[0]);
        CloseFd(errPipe[0]);
        return false;
    }

    // The object's state changes only from here on, so a failed start leaves an earlier child's
    // pipes and exit code as they were.
    ClosePipes();
    m_pid = pid;
    m_ended = false;
    m_exitCode = -1;
    m_outFd = outPipe[0];
    m_errFd = errPipe[0];
    fcntl(m_outFd, F_SETFL, fcntl(m_outFd, F_GETFL) | O_NONBLOCK);
    fcntl(m_errFd, F_SETFL, fcntl(m_errFd, F_GETFL) | O_NONBLOCK);
    return true;
}

bool ChildProcess::IsRunning()
{
    if (m_pid <= 0 || m_ended)
        return false;
    int status = 0;
    const pid_t result = waitpid(m_pid, &status, WNOHANG);
    if (result == 0)
        return true;
    if (result == m_pid)
        Reaped(status);
    else
        m_ended = true;  // not our child any more (ECHILD)
    return false;
}

int ChildProcess::Wait()
{
    if (m_pid <= 0 || m_ended)
        return m_exitCode;
    int status = 0;
    pid_t result;
    // A signal arriving in this process can interrupt the wait, which is then simply repeated.
    do
        result = waitpid(m_pid, &status, 0);
    while (result < 0 && errno == EINTR);
    if (result == m_pid)
        Reaped(status);
    else
        m_ended = true;
    return m_exitCode;
}

bool ChildProcess::Kill(bool withGroup)
{
    // Until it is reaped the child's id stays ours, and so does its group's.
    if (m_pid <= 0 || m_ended)
        return true;
    if (withGroup)
        kill(-m_pid, SIGKILL);
    // ESRCH means that the process is already gone, which counts as success. Wait follows in
    // either case, so that no zombie is left.
    const bool sent = kill(m_pid, SIGKILL) == 0 || errno == ESRCH;
    Wait();
    return sent;
}

void ChildProcess::Reaped(int status)
{
    m_ended = true;
    // An exit with code 3 is kept as 3; an end by signal has no exit code and gives -1.
    m_exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void ChildProcess::ClosePipes()
{
    CloseFd(m_outFd);
    CloseFd(m_errFd);
}

long ReadAvailable(int fd, char* buffer, size_t size, int timeoutMs)
{
    if (fd < 0)
        return 0;
    for (;;) {
        const ssize_t count = read(fd, buffer, size);
        if (count >= 0)
            return count;
        if (errno == EINTR)
            continue;
        // Any other read error is reported as the end of the stream, so a reading loop stops
        // instead of retrying.
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            return 0;
        if (timeoutMs <= 0)
            return -1;
        pollfd waiting{fd, POLLIN, 0};
        const int ready = poll(&waiting, 1, timeoutMs);
        // Allows just one wait. With 200 ms, an empty pipe is polled once for up to 200 ms and
        // read again; if it is still empty, the answer is -1.
        timeoutMs = 0;
        if (ready < 0 && errno != EINTR)
            return 0;
    }
}

} // namespace platform
