/*
 * Shows which web service is being signed in to or loaded, using the text line and animation of
 * MessageProgressPanel. The two start events carry the service's name as their string, and each
 * handler puts it into its own format. The handlers change only the text; showing the panel is
 * left to others.
 */
#include "devices/import/WebProgress.h"

#include "core/AppEvents.h"

wxIMPLEMENT_DYNAMIC_CLASS(WebProgress, MessageProgressPanel);

wxBEGIN_EVENT_TABLE(WebProgress, MessageProgressPanel)
    EVT_COMMAND(wxID_ANY, wxEVT_WEB_LOGIN_STARTED, WebProgress::OnLoginStarted)
    EVT_COMMAND(wxID_ANY, wxEVT_WEB_LOADING_STARTED, WebProgress::OnLoadingStarted)
wxEND_EVENT_TABLE()

WebProgress::WebProgress(wxWindow* parent, wxWindowID id)
{
    Create(parent, id, wxS("WebProgress"), wxS("Progress Message"));
    Hide();
}

bool WebProgress::Show(bool show)
{
    const bool changed = MessageProgressPanel::Show(show);
    if (show)
        Layout();
    return changed;
}

wxSize WebProgress::DoGetBestSize() const
{
    // Keeps the height at 90, so a change of text can alter only the width asked for.
    return wxSize(MessageProgressPanel::DoGetBestSize().x, 90);
}

void WebProgress::OnLoginStarted(wxCommandEvent& event)
{
    ShowEventMessage(wxS("Login to %s"), event);
    Refresh();
}

void WebProgress::OnLoadingStarted(wxCommandEvent& event)
{
    ShowEventMessage(wxS("Loading data from %s"), event);
}
