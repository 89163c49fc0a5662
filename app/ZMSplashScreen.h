#pragma once
// The start-up picture. It has no time-out of its own: start-up removes it
// once the main frame is up, or the main frame closes it earlier so that it
// does not cover a dialog. Any click or key press closes it as well.

#include <wx/splash.h>

class ZMSplashScreen : public wxSplashScreen
{
public:
    // Centred on the screen, without a task-bar button, not kept on top.
    explicit ZMSplashScreen(const wxBitmap& bitmap);

private:
    // Destroys the window on the first close, whoever asks; gives the focus
    // to the application's top window.
    void OnCloseWindow(wxCloseEvent& event);

    bool m_closed = false;

    wxDECLARE_EVENT_TABLE();
};
