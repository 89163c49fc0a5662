#pragma once
// A private virtual display for one test process. Tests that share a display
// see each other's windows, pointer and focus; each GUI test started by ctest
// gets a server of its own instead (ZM_TEST_DISPLAY=xvfb).

#include <string>

#include <sys/types.h>

namespace test {

class OwnDisplay
{
public:
    OwnDisplay() = default;
    ~OwnDisplay();
    OwnDisplay(const OwnDisplay&) = delete;
    OwnDisplay& operator=(const OwnDisplay&) = delete;

    // When ZM_TEST_DISPLAY is "xvfb", starts an X server on a display number
    // no other server holds (by its lock file or its socket), whatever
    // namespace either runs in, and points DISPLAY at it; otherwise leaves
    // DISPLAY as it is. The display comes without the caller's session bus
    // and without the accessibility bridge. False, reported on standard
    // error, when the server does not start. The server dies with this
    // process.
    bool StartIfAsked();

private:
    pid_t m_server = -1;
};

} // namespace test
