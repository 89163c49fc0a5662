#include "ui/CentreWhenShown.h"

#include "platform/X11Window.h"

#include <wx/toplevel.h>

#include <memory>

void CentreWhenShown(wxTopLevelWindow* window, int direction)
{
    window->Centre(direction);
    // Once mapped, the window stands where the manager put it, and a move
    // asked from then on is followed. Centring needs the window's own size,
    // which may come after the mapping. Mapping and resizing bring events, so
    // an idle time comes after each.
    auto placed = std::make_shared<bool>(false);
    window->Bind(wxEVT_IDLE, [window, direction, placed](wxIdleEvent& event) {
        event.Skip();
        if (*placed || !platform::IsShownAtX11Size(window))
            return;
        *placed = true;
        window->Centre(direction);
    });
}
