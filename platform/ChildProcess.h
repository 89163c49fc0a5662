#pragma once
// A child program with its standard output and standard error on pipes.
//
// Callers may rely on:
// - The program is started from an argument vector with posix_spawnp, never
//   through a shell: every argument reaches the child exactly as given. A
//   name without a slash is looked up on PATH.
// - The child leads a process group of its own, so Kill can end it together
//   with everything it started.
// - Standard input is /dev/null and no other descriptor of ours is
//   inherited; both output pipes are non-blocking on our side and stay open
//   (readable to their end) until the object dies, even after the child
//   ended.
// - An ended child is reaped by IsRunning, Wait or Kill, never counts as
//   running afterwards, and its exit code is kept (-1 when it was killed by
//   a signal or never ran).
// - Start may be called from any thread; one object is used by one thread
//   at a time.

#include <wx/arrstr.h>
#include <wx/string.h>

#include <sys/types.h>

namespace platform {

class ChildProcess
{
public:
    ChildProcess() = default;
    // Kills a child that still runs (with its group) and closes the pipes.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts program with args (args[0] is not the program: it is added).
    // False when the pipes could not be made or the program could not be
    // started (missing, not executable).
    bool Start(const wxString& program, const wxArrayString& args);

    // Reaps the child when it has ended; true while it runs.
    bool IsRunning();
    // Blocks until the child has ended; its exit code.
    int Wait();
    // Sends SIGKILL to the child, or to its whole group, and reaps it. True
    // when it was killed or had already ended.
    bool Kill(bool withGroup);

    pid_t GetPid() const { return m_pid; }
    int GetExitCode() const { return m_exitCode; }
    // Read ends of the child's standard output and error; -1 before Start.
    int GetOutputFd() const { return m_outFd; }
    int GetErrorFd() const { return m_errFd; }

private:
    void Reaped(int status);
    void ClosePipes();

    pid_t m_pid = 0;
    bool m_ended = false;
    int m_exitCode = -1;
    int m_outFd = -1;
    int m_errFd = -1;
};

// Reads whatever is available on a non-blocking descriptor, waiting at most
// timeoutMs for the first byte. Answers the byte count, 0 at the end of the
// stream (or when it failed and can give no more), or -1 when nothing came in
// time.
long ReadAvailable(int fd, char* buffer, size_t size, int timeoutMs);

} // namespace platform
