#pragma once
// Runs one CD tool as a child process and hands what it prints to a
// listener, in one of three ways:
// - polled: a worker thread reads both pipes while the tool runs and reports
//   each line (or each raw chunk of at most 4096 bytes) as it arrives, then
//   that the command finished;
// - background: the worker collects all output text and, once the tool has
//   ended, the listener gets it in one piece on the GUI thread;
// - synchronous capture (RunAndCapture): the calling thread runs the tool to
//   its end and gets all its text.
//
// A command is a program and its arguments, never one shell line: a file or
// disc name is always one argument. Started runners are detached and delete
// themselves once their worker has reported OnThreadExit; owners keep the
// pointer only to Cancel and forget it in OnThreadExit or OnCommandFinished.

#include "core/VDThread.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <atomic>
#include <cstdint>
#include <memory>

class BackgroundLaunchProcess;
class LaunchCommandLineListener;
namespace platform { class ChildProcess; }

class LaunchCommandLineThread : public VDThread
{
public:
    // Both streams as raw bytes (OnOutputData, OnErrorData) instead of lines.
    static constexpr uint32_t RAW_OUTPUT = 1;

    LaunchCommandLineThread(const wxString& program, const wxArrayString& arguments,
                            LaunchCommandLineListener* listener, bool polled);
    ~LaunchCommandLineThread() override;

    // Set by the owner after construction and before Start.
    void SetFlags(uint32_t flags) { m_flags = flags; }
    void SetMayExit(bool mayExit) { m_mayExit = mayExit; }

    // Registers and runs the worker, then starts the tool. False when the
    // tool could not be started; the worker then ends as after a normal end
    // (OnCommandFinished in polled mode, then OnThreadExit) and the object
    // is gone.
    bool Start();
    // Stops a running command: kills the tool with everything it started and
    // returns once the worker has left the registry; no OnCommandFinished
    // follows, only OnThreadExit. False when the runner has already ended.
    // Only the pointer is compared until the runner is known to be alive.
    bool Cancel();
    // Runs the tool to its end on the calling thread and returns its text:
    // the lines of both streams alternating, standard output first, each
    // with "\n". Without wait the text is dropped and "" returned. The
    // runner is never started in this use; its owner deletes it.
    wxString RunAndCapture(bool wait);
    // Ends the tool (with its process group when asked). True when it was
    // killed or had already ended.
    bool Kill(bool withChildren);

    // Clearing it ends a polled run at the next check, as a normal end does.
    void ClearRunning() { m_running = false; }
    bool IsRunning() const { return m_running; }
    // The tool's exit code once it has ended; -1 while unknown.
    int GetExitCode() const { return m_exitCode; }
    // The command as one quoted line, for logs.
    wxString GetCommandLine() const;

    bool ConfirmExit() override;

protected:
    ExitCode Entry() override;
    void OnExit() override;

private:
    enum class Launch { Pending, Done, Failed };

    struct Stream;
    enum class Polled { Nothing, Delivered, Stop };

    bool ShouldGoOn() { return m_running && !TestDestroy(); }
    void RunPolled();
    void RunInBackground();
    // Delivers at most one line or raw chunk of the stream.
    Polled PollStream(Stream& stream, bool isError);

    wxString m_program;
    wxArrayString m_arguments;
    LaunchCommandLineListener* m_listener;
    std::unique_ptr<platform::ChildProcess> m_process;
    std::unique_ptr<BackgroundLaunchProcess> m_background;
    const bool m_polled;
    std::atomic<Launch> m_launch{Launch::Pending};
    std::atomic<bool> m_running{false};
    std::atomic<uint32_t> m_flags{0};
    std::atomic<bool> m_cancelRequested{false};
    std::atomic<bool> m_mayExit{true};
    std::atomic<int> m_exitCode{-1};
};
