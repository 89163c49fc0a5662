#pragma once
// The text of a background run: both streams' lines gathered while the tool
// runs (so a talkative tool never blocks on a full pipe), handed to the
// listener in one piece on the GUI thread once it has ended.

#include <wx/string.h>

#include "cd/OutputLineSplitter.h"

#include <functional>

class LaunchCommandLineListener;
namespace platform { class ChildProcess; }

class BackgroundLaunchProcess
{
public:
    explicit BackgroundLaunchProcess(LaunchCommandLineListener* listener);

    // Reads both pipes of the tool until it has ended and they are drained.
    // False when stopRequested said so first.
    bool Gather(platform::ChildProcess& process, const std::function<bool()>& stopRequested);
    // Everything gathered: the lines of standard output and error
    // alternating, output first, each ended by "\n".
    wxString TakeText();
    // The tool has ended: the whole text goes to the listener's
    // OnCommandOutput on the GUI thread ("" when it printed nothing).
    void OnTerminate();

private:
    LaunchCommandLineListener* m_listener;
    OutputLineSplitter m_output;
    OutputLineSplitter m_error;
};
