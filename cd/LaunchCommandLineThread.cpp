/*
 * Starts a child process and carries its output to a listener while two threads share the object.
 * Start runs the worker before the process exists, so the worker holds in Entry until m_launch
 * tells whether the launch succeeded. It then reads the pipes itself in RunPolled and PollStream,
 * or leaves the collecting to BackgroundLaunchProcess. Both ways end in OnExit, which kills what
 * is left, leaves the registry and tells the listener.
 */
#include "cd/LaunchCommandLineThread.h"

#include "cd/BackgroundLaunchProcess.h"
#include "cd/LaunchCommandLineListener.h"
#include "cd/OutputLineSplitter.h"
#include "cd/ToolEndWatch.h"
#include "core/ThreadRegistry.h"
#include "core/UserInterface.h"
#include "platform/ChildProcess.h"

#include <wx/intl.h>
#include <wx/utils.h>


struct LaunchCommandLineThread::Stream
{
    explicit Stream(int descriptor) : fd(descriptor) {}

    int fd;
    OutputLineSplitter lines;
    bool pipeEnded = false;
    bool finished = false;  // pipe ended and every line handed out
};

LaunchCommandLineThread::LaunchCommandLineThread(const wxString& program, const wxArrayString& arguments,
                                                 LaunchCommandLineListener* listener, bool polled)
    : m_program(program), m_arguments(arguments), m_listener(listener), m_polled(polled)
{
}

LaunchCommandLineThread::~LaunchCommandLineThread() = default;

wxString LaunchCommandLineThread::GetCommandLine() const
{
    const auto quote = [](const wxString& word) {
        if (!word.empty() && word.find_first_of(wxS(" \t\"\\'")) == wxString::npos)
            return word;
        wxString quoted = word;
        // Backslashes are doubled first; done second, this would also double the ones added before
        // quotes. The word a"b ends as "a\"b".
        quoted.Replace(wxS("\\"), wxS("\\\\"));
        quoted.Replace(wxS("\""), wxS("\\\""));
        return wxS("\"") + quoted + wxS("\"");
    };
    wxString line = quote(m_program);
    for (const wxString& argument : m_arguments)
        line << wxS(' ') << quote(argument);
    return line;
}

bool LaunchCommandLineThread::Start()
{
    m_cancelRequested = false;
    if (!VDThread::Start())
        return false;  // the object is gone
    // The worker waits for this answer, so the object lives until it is given.
    m_process = std::make_unique<platform::ChildProcess>();
    bool launched = m_process->Start(m_program, m_arguments);
    // Made before m_launch is set, because the worker uses m_background as soon as it sees Done.
    if (launched && !m_polled)
        m_background = std::make_unique<BackgroundLaunchProcess>(m_listener);
    // From here the worker may finish and the object may delete itself, so only the local value is
    // read afterwards.
    m_launch = launched ? Launch::Done : Launch::Failed;
    return launched;
}

bool LaunchCommandLineThread::Cancel()
{
    ThreadRegistry* registry = GetThreadRegistry();
    if (!registry)
        return false;
    return registry->StopThread(this, [](VDThread& thread) {
        // OnExit reads this to leave out OnCommandFinished. It is set inside the callback because
        // the object may already be gone until the registry has found it.
        static_cast<LaunchCommandLineThread&>(thread).m_cancelRequested = true;
    });
}

wxString LaunchCommandLineThread::RunAndCapture(bool wait)
{
    platform::ChildProcess process;
    if (!process.Start(m_program, m_arguments))
        return wxString();
    BackgroundLaunchProcess collector(nullptr);
    // The stop test is constantly false, so it never cuts the collecting short; the process is a
    // local one, which Kill does not reach.
    collector.Gather(process, [] { return false; });
    m_exitCode = process.Wait();
    return wait ? collector.TakeText() : wxString();
}

bool LaunchCommandLineThread::Kill(bool withChildren)
{
    if (!m_process)
        return true;
    m_running = false;
    const bool killed = m_process->Kill(withChildren);
    // A negative code means that no exit code is known; m_exitCode then keeps its value.
    if (m_process->GetExitCode() >= 0)
        m_exitCode = m_process->GetExitCode();
    return killed;
}

bool LaunchCommandLineThread::ConfirmExit()
{
    if (m_mayExit)
        return true;
    const wxString text = m_listener ? m_listener->GetExitRefusalMessage()
                                     : LaunchCommandLineListener().GetExitRefusalMessage();
    ShowMessageBox(text, _("Message"), wxOK);
    return false;
}

wxThread::ExitCode LaunchCommandLineThread::Entry()
{
    m_running = true;
    // Start touches the object until it has answered: never end before that.
    while (m_launch == Launch::Pending)
        wxMilliSleep(1);
    if (m_launch == Launch::Failed)
        return nullptr;
    if (m_polled)
        RunPolled();
    else
        RunInBackground();
    return nullptr;
}

void LaunchCommandLineThread::RunPolled()
{
    Stream output(m_process->GetOutputFd());
    Stream error(m_process->GetErrorFd());
    ToolEndWatch watch(*m_process);
    while (ShouldGoOn()) {
        const Polled fromOutput = PollStream(output, false);
        // The listener may have called ClearRunning during the delivery, as VDAudioCDManager does
        // when its buffer is full, so the state is checked again before the other pipe is read.
        if (fromOutput == Polled::Stop || !ShouldGoOn())
            return;
        const Polled fromError = PollStream(error, true);
        if (fromError == Polled::Stop)
            return;
        const bool delivered = fromOutput == Polled::Delivered || fromError == Polled::Delivered;
        if (watch.IsOver(output.finished && error.finished, delivered)) {
            watch.WaitForToolEnd([this] { return !ShouldGoOn(); });
            return;
        }
        // Waits only if neither stream gave anything; after a delivery more lines may already be
        // buffered, which the pipes would not signal.
        if (!delivered)
            watch.WaitForOutput(output.pipeEnded, error.pipeEnded);
    }
}

LaunchCommandLineThread::Polled LaunchCommandLineThread::PollStream(Stream& stream, bool isError)
{
    if (stream.finished)
        return Polled::Nothing;
    char buffer[4096];
    if (m_flags & RAW_OUTPUT) {
        const long count = platform::ReadAvailable(stream.fd, buffer, sizeof buffer, 0);
        if (count == 0)
            stream.pipeEnded = stream.finished = true;
        if (count <= 0)
            return Polled::Nothing;
        if (!ShouldGoOn())
            return Polled::Stop;
        if (m_listener) {
            if (isError)
                m_listener->OnErrorData(buffer, static_cast<int>(count));
            else
                m_listener->OnOutputData(buffer, static_cast<int>(count));
        }
        return Polled::Delivered;
    }

    wxString line;
    // Lines left from an earlier read go out before the pipe is read again. If "a\nb\nc" arrives
    // and the pipe then ends, successive calls deliver a, b and the unended c, and the next one
    // sets finished.
    bool got = stream.lines.TakeLine(line);
    if (!got && !stream.pipeEnded) {
        const long count = platform::ReadAvailable(stream.fd, buffer, sizeof buffer, 0);
        if (count == 0)
            stream.pipeEnded = true;
        else if (count > 0)
            stream.lines.Append(buffer, static_cast<size_t>(count));
        got = stream.lines.TakeLine(line);
    }
    if (!got && stream.pipeEnded) {
        got = stream.lines.TakeRest(line);
        stream.finished = !got;
    }
    if (!got)
        return Polled::Nothing;
    if (!ShouldGoOn())
        return Polled::Stop;
    if (m_listener) {
        if (isError)
            m_listener->OnErrorLine(line + wxS("\n"));
        else
            m_listener->OnOutputLine(line + wxS("\n"));
    }
    return Polled::Delivered;
}

void LaunchCommandLineThread::RunInBackground()
{
    // The stop test is TestDestroy alone, so ClearRunning does not end a background run.
    if (m_background->Gather(*m_process, [this] { return TestDestroy(); })) {
        Kill(true);
        m_background->OnTerminate();
    }
}

void LaunchCommandLineThread::OnExit()
{
    // Kill also stores the exit code if it is known, and does so before the listener is told of
    // the end.
    Kill(true);
    LeaveRegistry();
    m_running = false;
    if (m_listener) {
        if (m_polled && !m_cancelRequested)
            m_listener->OnCommandFinished();
        m_listener->OnThreadExit();
    }
}
