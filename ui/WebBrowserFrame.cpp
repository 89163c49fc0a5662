/*
 * Fills a top-level frame with one browser control. The frame passes itself to the browser as the
 * receiver of its events but overrides none of the BrowserEvents handlers, so the inherited ones
 * apply. LoadUrl records the address before it hands it on.
 */
#include "ui/WebBrowserFrame.h"

#include "core/GraphicsFolder.h"
#include "ui/BrowserWindowKeys.h"
#include "ui/CentreWhenShown.h"

#include <wx/settings.h>
#include <wx/sizer.h>

WebBrowserFrame::WebBrowserFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                                 const wxSize& size, long style)
    : wxFrame(parent, id, title, position, size, style, wxS("frame"))
{
    // The icon is optional: without a graphics folder or a valid icon the frame keeps the one it
    // has.
    if (const GraphicsFolder* folder = GetGraphicsFolderInstance())
        if (folder->GetAppIcon().IsOk())
            SetIcon(folder->GetAppIcon());
    m_browser = new WebBrowser(this, wxID_ANY, this);
    m_browser->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_browser, 1, wxEXPAND);
    SetSizer(sizer);
    HookBrowserWindowKeys(this, m_browser);
    // Over the window it was opened from, unless its opener gave a place.
    if (position == wxDefaultPosition)
        CentreWhenShown(this, wxBOTH);
}

WebBrowserFrame::~WebBrowserFrame()
{
    m_browser->Stop();
}

void WebBrowserFrame::LoadUrl(const wxString& url)
{
    m_address = url;
    m_browser->LoadUrl(url);
}
