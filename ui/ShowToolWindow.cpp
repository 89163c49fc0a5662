#include "ui/ShowToolWindow.h"

#include "platform/X11Window.h"

#include <wx/window.h>

#include <memory>

void ShowToolWindow(wxWindow* window)
{
    window->Show();
    if (!platform::IsShowPending(window)) {
        window->Raise();
        return;
    }
    // Raising it now would map it before its frame's size is known; it is
    // raised once on the screen instead. Mapping brings events, so an idle
    // time comes after it.
    auto asked = std::make_shared<bool>(false);
    window->Bind(wxEVT_IDLE, [window, asked](wxIdleEvent& event) {
        event.Skip();
        if (*asked || !platform::IsShownOnX11Screen(window))
            return;
        *asked = true;
        window->Raise();
    });
}
