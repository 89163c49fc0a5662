#pragma once
// The HTML area the main frame shows in its home, share, workshop and
// site-browser modes: one page of the skin's "html" folder per mode, or the
// skin's "SiteBrowser" address with back and forward tools. Links to
// "VDGO:" commands are not followed: on the program's own pages they reach
// the frame as wxEVT_VDGO_COMMAND events; on any other page (the remote
// site) they are dropped, since a site must not run program commands.
// GUI thread.

#include "ui/ToolItem.h"
#include "ui/WebBrowser.h"

#include <wx/window.h>

class Toolbar;

class HomePage : public wxWindow, public BrowserEvents
{
public:
    enum
    {
        ID_FORWARD = 6117,
        ID_BACK = 6118,
        ID_BROWSER = 6139
    };

    HomePage(wxWindow* parent, wxWindowID id);

    // The menu page of the home (6135), share (6137) or workshop (6138)
    // mode; -1 shows the blank page, any other mode an empty address.
    void ShowPage(int mode);
    void ShowEmptyPage() { ShowPage(-1); }
    void ReloadPage() { ShowPage(m_mode); }
    void ShowSiteBrowser();

    bool OnBeforeNavigate(const wxString& address) override;
    void OnDocumentComplete(const wxString& url) override;

    int GetMode() const { return m_mode; }
    // The address last asked for; empty before the first page.
    const wxString& GetAddress() const { return m_address; }
    WebBrowser* GetBrowser() const { return m_browser; }
    // Null without "SiteBrowser" tools in the skin.
    Toolbar* GetToolbar() const { return m_hasTools ? m_toolbar : nullptr; }
    // The page's file name for a mode.
    static wxString GetPageName(int mode);
    // True for an address that names a program command.
    static bool IsCommandAddress(const wxString& address);
    // True for a file: address inside the graphics folder's "html" folder.
    static bool IsProgramPage(const wxString& url);

private:
    void LoadAddress(const wxString& address);
    void OnSize(wxSizeEvent& event);
    void OnSetFocus(wxFocusEvent& event);
    void OnForward(wxCommandEvent& event);
    void OnBack(wxCommandEvent& event);

    int m_mode = -1;
    Toolbar* m_toolbar = nullptr;
    ToolItemList m_tools;
    bool m_hasTools = false;
    wxString m_siteAddress;
    WebBrowser* m_browser = nullptr;
    wxString m_address;

    wxDECLARE_CLASS(HomePage);
    wxDECLARE_EVENT_TABLE();
};
