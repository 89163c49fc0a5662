#pragma once
// A plain top-level window with the application icon that shows one web page
// filling it, for help and HTML pages. It follows links like any browser.
// GUI thread.

#include <wx/frame.h>

class wxWebView;

class WebBrowserFrame : public wxFrame
{
public:
    WebBrowserFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                    const wxSize& size, long style);
    // Stops the page loading.
    ~WebBrowserFrame() override;

    // False when the toolkit has no browser engine here.
    bool LoadUrl(const wxString& url);

private:
    // Null when the toolkit has no browser engine here.
    wxWebView* m_browser = nullptr;
};
