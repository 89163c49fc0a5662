#include "platform/ScreenOrigins.h"

#include <wx/window.h>

namespace platform {

wxPoint ScreenOrigins::GetClientOrigin(const wxWindow* window)
{
    const auto found = m_origins.find(window);
    if (found != m_origins.end())
        return found->second;
    wxPoint origin;
    const wxWindow* parent = window->GetParent();
    // A frame's status and tool bars lie outside its client area.
    if (window->IsTopLevel() || !parent || !parent->IsClientAreaChild(window))
        origin = window->ClientToScreen(wxPoint(0, 0));
    else
        // Only windows with a client area of their own (not native
        // controls) draw their border around it.
        origin = GetClientOrigin(parent) + window->GetPosition() +
                 (window->m_wxwindow ? window->GetWindowBorderSize() / 2 : wxSize());
    return m_origins.emplace(window, origin).first->second;
}

} // namespace platform
