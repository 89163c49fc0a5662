#pragma once
// What receives the output of a CD tool run by LaunchCommandLineThread. Every
// operation does nothing unless overridden. The data and line calls, and
// OnCommandFinished and OnThreadExit, come on the runner's worker thread;
// OnCommandOutput comes on the GUI thread.

#include <wx/intl.h>
#include <wx/string.h>

#include <cstddef>

// Raw result of a background run: exit code and the bytes of both streams.
// No running mode fills it; kept for listeners that declare the slot.
struct CommandOutput
{
    unsigned char flags = 0;
    int exitCode = 0;
    char* errorData = nullptr;
    size_t errorLength = 0;
    size_t errorCapacity = 0;
    char* outputData = nullptr;
    size_t outputLength = 0;
    size_t outputCapacity = 0;
};

class LaunchCommandLineListener
{
public:
    virtual ~LaunchCommandLineListener() = default;

    // Raw bytes of standard output; valid only during the call.
    virtual void OnOutputData(const char* data, int size) {}
    // One line of standard output with "\n" appended.
    virtual void OnOutputLine(wxString line) {}
    virtual void OnErrorData(const char* data, int size) {}
    virtual void OnErrorLine(wxString line) {}
    // A polled command ended (not sent when it was cancelled).
    virtual void OnCommandFinished() {}
    virtual void OnCommandResult(CommandOutput* output) {}
    // All output text of a background run, once, on the GUI thread.
    virtual void OnCommandOutput(wxString text) {}
    // The runner's worker thread is about to end.
    virtual void OnThreadExit() {}
    // Shown when the application may not close while the command runs.
    virtual wxString GetExitRefusalMessage() { return _("Cannot exit application."); }
};
