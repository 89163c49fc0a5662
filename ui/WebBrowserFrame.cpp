#include "ui/WebBrowserFrame.h"

#include "core/GraphicsFolder.h"

#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/webview.h>

WebBrowserFrame::WebBrowserFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                                 const wxSize& size, long style)
    : wxFrame(parent, id, title, position, size, style, wxS("frame"))
{
    if (const GraphicsFolder* folder = GetGraphicsFolderInstance())
        if (folder->GetAppIcon().IsOk())
            SetIcon(folder->GetAppIcon());
    if (!wxWebView::IsBackendAvailable(wxWebViewBackendDefault))
        return;
    m_browser = wxWebView::New(this, wxID_ANY);
    m_browser->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_browser, 1, wxEXPAND);
    SetSizer(sizer);
}

WebBrowserFrame::~WebBrowserFrame()
{
    if (m_browser)
        m_browser->Stop();
}

bool WebBrowserFrame::LoadUrl(const wxString& url)
{
    if (!m_browser)
        return false;
    m_browser->LoadURL(url.empty() ? wxString(wxS("about:blank")) : url);
    return true;
}
