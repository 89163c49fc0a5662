#pragma once
// The program's embedded web browser: a control around the toolkit's web
// view (WebKit) that fills it, with back, forward and stop, and one listener
// told of the browser's navigations, loaded pages, hovered links, titles and
// new windows. Owners use the listener's answers to cancel a navigation (the
// home page turns its command links into program commands that way) or a
// new window. GUI thread.
//
// The listener never hears of "about:blank", the page an empty address
// loads. A navigation is asked about once per frame, so links aimed at an
// inner frame are asked about too. A new window the listener allows opens
// in the desktop's browser, for http and https addresses only.

#include <wx/control.h>

class wxWebView;
class wxWebViewEvent;

class BrowserEvents
{
public:
    virtual ~BrowserEvents() = default;
    // False cancels the navigation.
    virtual bool OnBeforeNavigate(const wxString& url);
    virtual void OnDocumentComplete(const wxString& url);
    // The address of the link under the mouse; empty when it leaves it.
    virtual void OnStatusTextChange(const wxString& text);
    virtual void OnTitleChange(const wxString& title);
    // False cancels the new window. The address is not told.
    virtual bool OnNewWindow(const wxString& url);
};

class WebBrowser : public wxControl
{
public:
    // listener may be null; it is not owned and outlives the control.
    WebBrowser(wxWindow* parent, wxWindowID id, BrowserEvents* listener);
    ~WebBrowser() override;

    // An empty address loads "about:blank".
    void LoadUrl(const wxString& url);
    bool GoBack();
    bool GoForward();
    bool Stop();
    // Gives the page the keyboard.
    void FocusPage();
    // Lets this browser's pages read other local files (a page of the skin
    // reading a data file beside the program's); off by default, and no other
    // browser gets it.
    void AllowFileAccessFromFileUrls();

    // The view itself, for its address and scripts; null when the toolkit
    // has no web engine here.
    wxWebView* GetView() const { return m_view; }

private:
    void OnSize(wxSizeEvent& event);
    void OnNavigating(wxWebViewEvent& event);
    void OnLoaded(wxWebViewEvent& event);
    void OnLoadFailed(wxWebViewEvent& event);
    void OnTitleChanged(wxWebViewEvent& event);
    void OnNewWindowAsked(wxWebViewEvent& event);
    // Called by the native view when the mouse enters or leaves a link.
    static void OnMouseTarget(void* view, void* hitTest, unsigned modifiers, void* self);
    static void OnWebProcessTerminated(void* view, int reason, void* self);

    BrowserEvents* m_listener;
    wxWebView* m_view = nullptr;
    unsigned long m_mouseTargetHandler = 0;
    unsigned long m_terminatedHandler = 0;
    wxString m_statusText;
    // The local page last loaded again after the engine failed it.
    wxString m_reloadedPage;

    wxDECLARE_EVENT_TABLE();
};
