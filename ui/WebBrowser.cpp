#include "ui/WebBrowser.h"

#include "core/CurlSetup.h"
#include "core/UserInterface.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/webview.h>

#include <glib-object.h>

#include <dlfcn.h>

namespace {

const wxString BLANK_PAGE = wxS("about:blank");

bool IsWebAddress(const wxString& url)
{
    const wxString lower = url.Lower();
    return lower.StartsWith(wxS("http://")) || lower.StartsWith(wxS("https://"));
}

} // namespace

bool BrowserEvents::OnBeforeNavigate(const wxString&)
{
    return true;
}

void BrowserEvents::OnDocumentComplete(const wxString&)
{
}

void BrowserEvents::OnStatusTextChange(const wxString&)
{
}

void BrowserEvents::OnTitleChange(const wxString&)
{
}

bool BrowserEvents::OnNewWindow(const wxString&)
{
    return true;
}

wxBEGIN_EVENT_TABLE(WebBrowser, wxControl)
    EVT_SIZE(WebBrowser::OnSize)
wxEND_EVENT_TABLE()

WebBrowser::WebBrowser(wxWindow* parent, wxWindowID id, BrowserEvents* listener)
    : wxControl(parent, id, wxPoint(0, 0), wxDefaultSize, wxBORDER_NONE, wxDefaultValidator, wxS("control")),
      m_listener(listener)
{
    if (!wxWebView::IsBackendAvailable(wxWebViewBackendDefault))
        return;
    // No start address: the listener hears of no page it did not ask for.
    m_view = wxWebView::New(this, id, wxString(), wxDefaultPosition, GetClientSize(), wxWebViewBackendDefault,
                            wxBORDER_NONE, wxS("panel"));
    m_view->Bind(wxEVT_WEBVIEW_NAVIGATING, &WebBrowser::OnNavigating, this);
    m_view->Bind(wxEVT_WEBVIEW_LOADED, &WebBrowser::OnLoaded, this);
    m_view->Bind(wxEVT_WEBVIEW_ERROR, &WebBrowser::OnLoadFailed, this);
    m_view->Bind(wxEVT_WEBVIEW_TITLE_CHANGED, &WebBrowser::OnTitleChanged, this);
    m_view->Bind(wxEVT_WEBVIEW_NEWWINDOW, &WebBrowser::OnNewWindowAsked, this);
    // The toolkit wraps the engine's view in a scrolled window and gives the
    // keyboard to that window, which hands no key to the page: Tab and the
    // arrows moved the focus out of it. The window takes no focus itself, so
    // that the toolkit's focus goes on to the view inside.
    void* wrapper = m_view->GetHandle();
    if (wrapper && wrapper != m_view->GetNativeBackend())
        g_object_set(G_OBJECT(wrapper), "can-focus", FALSE, nullptr);
    // The toolkit has no status-text event; WebKit tells of the link under
    // the mouse.
    if (auto* native = static_cast<GObject*>(m_view->GetNativeBackend())) {
        m_mouseTargetHandler =
            g_signal_connect(native, "mouse-target-changed", G_CALLBACK(&WebBrowser::OnMouseTarget), this);
        m_terminatedHandler =
            g_signal_connect(native, "web-process-terminated", G_CALLBACK(&WebBrowser::OnWebProcessTerminated), this);
    }
}

WebBrowser::~WebBrowser()
{
    m_listener = nullptr;
    if (!m_view)
        return;
    if (auto* native = static_cast<GObject*>(m_view->GetNativeBackend())) {
        for (unsigned long handler : {m_mouseTargetHandler, m_terminatedHandler})
            if (handler)
                g_signal_handler_disconnect(native, handler);
    }
    m_view->Unbind(wxEVT_WEBVIEW_NAVIGATING, &WebBrowser::OnNavigating, this);
    m_view->Unbind(wxEVT_WEBVIEW_LOADED, &WebBrowser::OnLoaded, this);
    m_view->Unbind(wxEVT_WEBVIEW_ERROR, &WebBrowser::OnLoadFailed, this);
    m_view->Unbind(wxEVT_WEBVIEW_TITLE_CHANGED, &WebBrowser::OnTitleChanged, this);
    m_view->Unbind(wxEVT_WEBVIEW_NEWWINDOW, &WebBrowser::OnNewWindowAsked, this);
}

void WebBrowser::LoadUrl(const wxString& url)
{
    if (m_view)
        m_view->LoadURL(url.empty() ? BLANK_PAGE : url);
}

bool WebBrowser::GoBack()
{
    if (!m_view || !m_view->CanGoBack())
        return false;
    m_view->GoBack();
    return true;
}

bool WebBrowser::GoForward()
{
    if (!m_view || !m_view->CanGoForward())
        return false;
    m_view->GoForward();
    return true;
}

bool WebBrowser::Stop()
{
    if (!m_view)
        return false;
    m_view->Stop();
    return true;
}

void WebBrowser::FocusPage()
{
    if (m_view)
        m_view->SetFocus();
}

void WebBrowser::AllowFileAccessFromFileUrls()
{
    // The view's settings are its own, but write-only as a property: the
    // engine's getter is found in the engine the toolkit loaded.
    using GetSettings = GObject* (*)(GObject*);
    static const auto getSettings = reinterpret_cast<GetSettings>(dlsym(RTLD_DEFAULT, "webkit_web_view_get_settings"));
    auto* native = m_view ? static_cast<GObject*>(m_view->GetNativeBackend()) : nullptr;
    GObject* settings = native && getSettings ? getSettings(native) : nullptr;
    if (settings && g_object_class_find_property(G_OBJECT_GET_CLASS(settings), "allow-file-access-from-file-urls"))
        g_object_set(settings, "allow-file-access-from-file-urls", TRUE, nullptr);
}

void WebBrowser::OnSize(wxSizeEvent& event)
{
    if (m_view)
        m_view->SetSize(GetClientSize());
    event.Skip();
}

void WebBrowser::OnNavigating(wxWebViewEvent& event)
{
    if (!m_listener || event.GetURL() == BLANK_PAGE)
        return;
    if (!m_listener->OnBeforeNavigate(event.GetURL()))
        event.Veto();
}

void WebBrowser::OnLoaded(wxWebViewEvent& event)
{
    // The log file tells when each page is up.
    if (event.GetURL() != BLANK_PAGE)
        wxLogDebug(wxS("Page loaded: %s"), DescribeUrlForLog(event.GetURL()));
    if (event.GetURL() == m_reloadedPage)
        m_reloadedPage.clear();
    if (m_listener && event.GetURL() != BLANK_PAGE)
        m_listener->OnDocumentComplete(event.GetURL());
}

void WebBrowser::OnLoadFailed(wxWebViewEvent& event)
{
    // The engine fails a page of ours when its helper process is lost, as
    // under heavy load; the home page would then stay an error page with no
    // way on. Such a page is loaded once more; a missing file is not.
    const wxString url = event.GetURL();
    wxFileName file = wxFileName::URLToFileName(url);
    if (!url.StartsWith(wxS("file:")) || url == m_reloadedPage || !file.FileExists())
        return;
    m_reloadedPage = url;
    CallAfter([this, url] { LoadUrl(url); });
}

void WebBrowser::OnTitleChanged(wxWebViewEvent& event)
{
    if (m_listener)
        m_listener->OnTitleChange(event.GetString());
}

void WebBrowser::OnNewWindowAsked(wxWebViewEvent& event)
{
    // The view never opens the window itself.
    if (m_listener && !m_listener->OnNewWindow(wxString()))
        return;
    if (IsWebAddress(event.GetURL()))
        OpenLink(event.GetURL());
}

void WebBrowser::OnMouseTarget(void*, void* hitTest, unsigned, void* self)
{
    auto* browser = static_cast<WebBrowser*>(self);
    gchar* link = nullptr;
    g_object_get(G_OBJECT(hitTest), "link-uri", &link, nullptr);
    const wxString text = link ? wxString::FromUTF8(link) : wxString();
    g_free(link);
    if (text == browser->m_statusText)
        return;
    browser->m_statusText = text;
    if (browser->m_listener)
        browser->m_listener->OnStatusTextChange(text);
}

void WebBrowser::OnWebProcessTerminated(void*, int, void* self)
{
    // A page whose process crashed or was killed stays blank; it is shown
    // again in a new one.
    auto* browser = static_cast<WebBrowser*>(self);
    browser->CallAfter([browser] { browser->m_view->Reload(); });
}
