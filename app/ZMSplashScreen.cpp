/*
 * Closes at most once: the first close event queues the window's deletion through Destroy and
 * hands the focus to the application's top window, and m_closed makes later ones return at once.
 */
#include "app/ZMSplashScreen.h"

#include <wx/app.h>

wxBEGIN_EVENT_TABLE(ZMSplashScreen, wxSplashScreen)
    EVT_CLOSE(ZMSplashScreen::OnCloseWindow)
wxEND_EVENT_TABLE()

ZMSplashScreen::ZMSplashScreen(const wxBitmap& bitmap)
    : wxSplashScreen(bitmap, wxSPLASH_CENTRE_ON_SCREEN, 3000, nullptr, wxID_ANY, wxDefaultPosition,
                     wxDefaultSize, wxSIMPLE_BORDER | wxFRAME_TOOL_WINDOW)
{
}

void ZMSplashScreen::OnCloseWindow(wxCloseEvent&)
{
    if (m_closed)
        return;
    m_closed = true;
    Destroy();
    wxWindow* top = wxTheApp->GetTopWindow();
    if (top && top != this)
        top->SetFocus();
}
