/*
 * Collects what a child process prints on both of its pipes and delivers it as one text. Gather
 * fills the two line splitters, OnTerminate empties them through TakeText and queues the result
 * for the listener, so Gather has to be finished first.
 */
#include "cd/BackgroundLaunchProcess.h"

#include "cd/LaunchCommandLineListener.h"
#include "cd/ToolEndWatch.h"

#include <wx/app.h>


BackgroundLaunchProcess::BackgroundLaunchProcess(LaunchCommandLineListener* listener) : m_listener(listener) {}

bool BackgroundLaunchProcess::Gather(platform::ChildProcess& process, const std::function<bool()>& stopRequested)
{
    ToolEndWatch watch(process);
    bool outputEnded = false;
    bool errorEnded = false;
    char buffer[4096];
    for (;;) {
        if (stopRequested())
            return false;
        bool readSomething = false;
        const auto readInto = [&](int fd, OutputLineSplitter& lines, bool& ended) {
            if (ended)
                return;
            // A count of 0 marks the end of that stream. A negative one means nothing was read
            // this time, and the stream is tried again.
            const long count = platform::ReadAvailable(fd, buffer, sizeof buffer, 0);
            if (count == 0)
                ended = true;
            else if (count > 0) {
                lines.Append(buffer, static_cast<size_t>(count));
                readSomething = true;
            }
        };
        readInto(process.GetOutputFd(), m_output, outputEnded);
        readInto(process.GetErrorFd(), m_error, errorEnded);
        if (watch.IsOver(outputEnded && errorEnded, readSomething))
            break;
        // Waiting only after an empty round lets a busy tool's pipes be drained without a pause.
        if (!readSomething)
            watch.WaitForOutput(outputEnded, errorEnded);
    }
    return watch.WaitForToolEnd(stopRequested);
}

wxString BackgroundLaunchProcess::TakeText()
{
    wxString text;
    wxString line;
    bool more = true;
    // A round takes at most one line from each stream: output a, b, c with error x gives a, x, b,
    // c. The loop ends when a round finds neither.
    while (more) {
        more = false;
        if (m_output.TakeRest(line)) {
            text << line << wxS('\n');
            more = true;
        }
        if (m_error.TakeRest(line)) {
            text << line << wxS('\n');
            more = true;
        }
    }
    return text;
}

void BackgroundLaunchProcess::OnTerminate()
{
    // The console application of a headless run queues calls too; taking it
    // for a GUI one would be a false downcast.
    wxAppConsole* app = wxAppConsole::GetInstance();
    if (!m_listener || !app)
        return;
    // The queued call holds its own copies of the pointer and the text, so it does not need this
    // object any more; the listener must live until it runs.
    LaunchCommandLineListener* listener = m_listener;
    app->CallAfter([listener, text = TakeText()] { listener->OnCommandOutput(text); });
}
