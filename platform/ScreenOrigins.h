#pragma once
// Where windows' client areas lie on the screen, as wxWindow::ClientToScreen
// gives them, asking the X server only for top-level windows: the toolkit
// asks it once for every window, which made each listing of the program's
// windows (ten a second under the end-to-end tests) a few hundred round
// trips, most of the program's and the display server's processor time.
// A child's client area lies at its place in its parent's, past its own
// border. Valid while the windows neither move nor change, as within one
// pass over them. GUI thread.

#include <wx/gdicmn.h>

#include <unordered_map>

class wxWindow;

namespace platform {

class ScreenOrigins
{
public:
    // What window->ClientToScreen(wxPoint(0, 0)) answers.
    wxPoint GetClientOrigin(const wxWindow* window);

private:
    std::unordered_map<const wxWindow*, wxPoint> m_origins;
};

} // namespace platform
