#pragma once
// When to stop reading a tool's pipes: once both reached their end, or once
// the tool has ended and they stayed silent for a moment (something the tool
// started may still hold them open). Output still buffered when the tool
// ends is read first, so the last progress line and the tail of a WAV stream
// arrive.

#include "platform/ChildProcess.h"

#include <chrono>
#include <functional>

#include <poll.h>

class ToolEndWatch
{
public:
    explicit ToolEndWatch(platform::ChildProcess& process) : m_process(process) {}

    // Called after each round of reads; true when reading is over.
    bool IsOver(bool bothPipesEnded, bool readSomething)
    {
        if (bothPipesEnded)
            return true;
        const auto now = std::chrono::steady_clock::now();
        if (readSomething)
            m_lastActivity = now;
        if (!m_toolEnded && !m_process.IsRunning()) {
            m_toolEnded = true;
            m_lastActivity = now;
        }
        return m_toolEnded && now - m_lastActivity > std::chrono::milliseconds(200);
    }

    // After a round that read nothing: waits at most 10 ms for output on the
    // pipes that have not ended.
    void WaitForOutput(bool outputEnded, bool errorEnded)
    {
        pollfd fds[2] = {{outputEnded ? -1 : m_process.GetOutputFd(), POLLIN, 0},
                         {errorEnded ? -1 : m_process.GetErrorFd(), POLLIN, 0}};
        poll(fds, 2, 10);
    }

    // A tool may close its pipes before it ends: waits for its end, so its
    // exit code is its own and not that of a kill. False when stopRequested
    // said so first.
    bool WaitForToolEnd(const std::function<bool()>& stopRequested)
    {
        while (m_process.IsRunning()) {
            if (stopRequested())
                return false;
            poll(nullptr, 0, 10);
        }
        return true;
    }

private:
    platform::ChildProcess& m_process;
    bool m_toolEnded = false;
    std::chrono::steady_clock::time_point m_lastActivity = std::chrono::steady_clock::now();
};
