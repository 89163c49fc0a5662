#include "ui/CentreWhenShown.h"

#include "platform/X11Window.h"

#include <wx/toplevel.h>

#include <memory>

void CentreWhenShown(wxTopLevelWindow* window, int direction)
{
    window->Centre(direction);
    // Once mapped, the window stands where the manager put it, and a move
    // asked from then on is followed. Centring needs the window's own size,
    // which may come after the mapping, and in steps (its natural size
    // first, then the size asked), as late as a loaded machine makes it.
    // Mapping and resizing bring events, so an idle time comes after each:
    // the window is centred at each new size until it has the size asked,
    // three times at most, so that a size the user gives it later never
    // moves it.
    struct Placing
    {
        wxSize asked;
        wxSize centred;
        int times = 0;
        bool done = false;
    };
    auto placing = std::make_shared<Placing>();
    placing->asked = window->GetSize();
    window->Bind(wxEVT_IDLE, [window, direction, placing](wxIdleEvent& event) {
        event.Skip();
        if (placing->done || !platform::IsShownAtX11Size(window))
            return;
        const wxSize size = window->GetSize();
        if (size != placing->centred) {
            window->Centre(direction);
            placing->centred = size;
            ++placing->times;
        }
        placing->done = size == placing->asked || placing->times >= 3;
    });
}
