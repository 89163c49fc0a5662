#include "app/HomePage.h"

#include "core/AppEvents.h"
#include "core/GraphicsFolder.h"
#include "ui/ControlsDocument.h"

#include <wx/filename.h>
#include <wx/sizer.h>
#include <wx/webview.h>
#include <wx/xml/xml.h>

wxIMPLEMENT_CLASS(HomePage, wxWindow);

wxBEGIN_EVENT_TABLE(HomePage, wxWindow)
    EVT_WEBVIEW_NAVIGATING(HomePage::ID_BROWSER, HomePage::OnNavigating)
    EVT_WEBVIEW_LOADED(HomePage::ID_BROWSER, HomePage::OnLoaded)
wxEND_EVENT_TABLE()

HomePage::HomePage(wxWindow* parent, wxWindowID id)
    : wxWindow(parent, id, wxDefaultPosition, wxDefaultSize, 0, wxS("HomePage"))
{
    const ControlsDocument* skin = GetControlsDocument();
    // Until the first page has loaded the frame's colour stands in for it:
    // an empty browser paints black.
    const wxColour background = skin ? skin->GetColour(wxS("Frame"), wxS("BackgroundColor")) : wxColour();
    if (background.IsOk())
        SetBackgroundColour(background);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    if (wxWebView::IsBackendAvailable(wxWebViewBackendDefault)) {
        m_browser = wxWebView::New(this, ID_BROWSER);
        m_browser->Hide();
        sizer->Add(m_browser, 1, wxEXPAND);
    }
    SetSizer(sizer);
    if (skin) {
        if (const wxXmlNode* url = skin->FindContainer(wxS("SiteBrowser"), wxS("URL")))
            m_siteAddress = url->GetAttribute(wxS("Value"));
    }
}

wxString HomePage::GetPageName(int mode)
{
    switch (mode) {
    case 6135:
        return wxS("main_menu.html");
    case 6137:
        return wxS("share_menu.html");
    case 6138:
        return wxS("workshop_menu.html");
    case -1:
        return wxS("Empty.html");
    default:
        return wxString();
    }
}

bool HomePage::IsCommandAddress(const wxString& address)
{
    return address.Left(5).CmpNoCase(wxS("VDGO:")) == 0;
}

void HomePage::ShowPage(int mode)
{
    m_mode = mode;
    const GraphicsFolder* folder = GetGraphicsFolderInstance();
    const wxString path = folder ? folder->FindGraphicsFile(GetPageName(mode), wxS("html"), true) : wxString();
    LoadAddress(wxS("file://") + path);
}

void HomePage::ShowSiteBrowser()
{
    LoadAddress(m_siteAddress);
}

void HomePage::LoadAddress(const wxString& address)
{
    m_address = address;
    if (m_browser && !address.empty())
        m_browser->LoadURL(address);
}

void HomePage::OnNavigating(wxWebViewEvent& event)
{
    const wxString address = event.GetURL();
    if (!IsCommandAddress(address))
        return;
    event.Veto();
    auto* command = new wxCommandEvent(wxEVT_VDGO_COMMAND, GetId());
    command->SetString(address);
    command->SetEventObject(this);
    wxQueueEvent(this, command);
}

void HomePage::OnLoaded(wxWebViewEvent& event)
{
    event.Skip();
    if (m_browser->IsShown())
        return;
    m_browser->Show();
    Layout();
}
