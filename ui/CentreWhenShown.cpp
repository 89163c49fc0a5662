#include "ui/CentreWhenShown.h"

#include "platform/X11Window.h"

#include <wx/toplevel.h>
#include <wx/utils.h>

#include <memory>

void CentreWhenShown(wxTopLevelWindow* window, int direction)
{
    window->Centre(direction);
    // Once mapped, the window stands where the manager put it, and a move
    // asked from then on is followed. Centring needs the window's own size,
    // which may come after the mapping, in any number of steps and not
    // always the size asked, as late as a loaded machine makes it. Mapping
    // and resizing bring events, so an idle time comes after each: the
    // window is centred at each new size. The user moves or sizes a window
    // by dragging its frame, so a new place or size met while a mouse button
    // is held is the user's, and from then on the window is left where it is.
    struct Placing
    {
        wxRect centred;
        bool done = false;
    };
    auto placing = std::make_shared<Placing>();
    window->Bind(wxEVT_IDLE, [window, direction, placing](wxIdleEvent& event) {
        event.Skip();
        if (placing->done || !platform::IsShownAtX11Size(window))
            return;
        const wxRect rect = window->GetRect();
        if (rect == placing->centred)
            return;
        const wxMouseState mouse = wxGetMouseState();
        if (!placing->centred.IsEmpty() && (mouse.LeftIsDown() || mouse.MiddleIsDown() || mouse.RightIsDown())) {
            placing->done = true;
            return;
        }
        if (rect.GetSize() != placing->centred.GetSize())
            window->Centre(direction);
        placing->centred = window->GetRect();
    });
}
