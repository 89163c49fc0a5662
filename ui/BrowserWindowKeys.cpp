#include "ui/BrowserWindowKeys.h"

#include "ui/WebBrowser.h"

#include <wx/event.h>
#include <wx/window.h>

void HookBrowserWindowKeys(wxWindow* window, WebBrowser* browser)
{
    // The toolkit lets a top-level window keep its focused control while it
    // is hidden: taken now, the keys are the page's once the window shows.
    browser->FocusPage();
    window->Bind(wxEVT_SHOW, [browser](wxShowEvent& event) {
        event.Skip();
        if (event.IsShown())
            browser->FocusPage();
    });
    window->Bind(wxEVT_CHAR_HOOK, [window](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_ESCAPE && event.GetModifiers() == wxMOD_NONE)
            window->Close();
        else
            event.Skip();
    });
}
