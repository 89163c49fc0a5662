#pragma once
// The HTML area the main frame shows in its home, share, workshop and
// site-browser modes: one page of the skin's "html" folder per mode, or the
// skin's "SiteBrowser" address. Links to "VDGO:" commands are not followed;
// they reach the frame as wxEVT_VDGO_COMMAND events. GUI thread.

#include <wx/window.h>

class wxWebView;
class wxWebViewEvent;

class HomePage : public wxWindow
{
public:
    enum
    {
        ID_BROWSER = 6139
    };

    HomePage(wxWindow* parent, wxWindowID id);

    // The menu page of the home (6135), share (6137) or workshop (6138)
    // mode; any other mode shows the blank page.
    void ShowPage(int mode);
    void ShowEmptyPage() { ShowPage(-1); }
    void ReloadPage() { ShowPage(m_mode); }
    void ShowSiteBrowser();

    int GetMode() const { return m_mode; }
    // The address last asked for; empty before the first page.
    const wxString& GetAddress() const { return m_address; }
    // The page's file name for a mode.
    static wxString GetPageName(int mode);
    // True for an address that names a program command; those are caught.
    static bool IsCommandAddress(const wxString& address);

private:
    void LoadAddress(const wxString& address);
    void OnNavigating(wxWebViewEvent& event);
    // The browser is shown once it has a page to show.
    void OnLoaded(wxWebViewEvent& event);

    int m_mode = -1;
    wxString m_siteAddress;
    wxString m_address;
    // Null when the toolkit has no browser engine here.
    wxWebView* m_browser = nullptr;

    wxDECLARE_CLASS(HomePage);
    wxDECLARE_EVENT_TABLE();
};
