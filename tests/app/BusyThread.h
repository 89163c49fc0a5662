#pragma once
// A registered worker that keeps running until it is stopped and, until
// allowed, refuses to let the application close.

#include "core/ThreadRegistry.h"
#include "core/VDThread.h"

#include <wx/utils.h>

#include <atomic>

namespace test {

class BusyThread : public VDThread
{
public:
    std::atomic<bool> allowExit{false};

    bool ConfirmExit() override { return allowExit; }

protected:
    ExitCode Entry() override
    {
        while (!TestDestroy())
            wxMilliSleep(2);
        return 0;
    }
    void OnExit() override { LeaveRegistry(); }
};

} // namespace test
