#pragma once
// A plain top-level window with the application icon that shows one web page
// filling it, for help and HTML pages. It follows links like any browser,
// "VDGO:" ones included: nothing here reads them. GUI thread.

#include "ui/WebBrowser.h"

#include <wx/frame.h>

class WebBrowserFrame : public wxFrame, public BrowserEvents
{
public:
    WebBrowserFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                    const wxSize& size, long style);
    // Stops the page loading.
    ~WebBrowserFrame() override;

    // An empty address loads "about:blank".
    void LoadUrl(const wxString& url);
    // The address last asked for.
    const wxString& GetAddress() const { return m_address; }
    WebBrowser* GetBrowser() const { return m_browser; }

private:
    WebBrowser* m_browser;
    wxString m_address;
};
