#include "app/HomePage.h"

#include "core/AppEvents.h"
#include "core/GraphicsFolder.h"
#include "platform/X11Window.h"
#include "ui/ControlsDocument.h"
#include "ui/Toolbar.h"

#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/sizer.h>
#include <wx/toplevel.h>
#include <wx/webview.h>
#include <wx/xml/xml.h>

namespace {

const wxString SITE_BROWSER = wxS("SiteBrowser");

} // namespace

wxIMPLEMENT_CLASS(HomePage, wxWindow);

wxBEGIN_EVENT_TABLE(HomePage, wxWindow)
    EVT_SIZE(HomePage::OnSize)
    EVT_SET_FOCUS(HomePage::OnSetFocus)
    EVT_BUTTON(HomePage::ID_FORWARD, HomePage::OnForward)
    EVT_BUTTON(HomePage::ID_BACK, HomePage::OnBack)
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

    m_toolbar = new Toolbar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE, wxS("Toolbar"));
    ToolItemList bottom;
    m_hasTools = skin && skin->BuildToolbars(m_toolbar, m_toolbar, m_tools, bottom, SITE_BROWSER, wxS("Tools"));
    for (auto& tool : bottom)
        m_tools.push_back(std::move(tool));
    if (m_hasTools) {
        skin->LoadToolbarBackground(m_toolbar, wxS("Top"), SITE_BROWSER);
        m_toolbar->AddItems(m_tools);
        const wxSize minimum = m_toolbar->GetMinSize();
        m_toolbar->SetMinSize(minimum.IsFullySpecified() ? minimum : m_toolbar->GetBestSize());
        m_toolbar->Layout();
    }

    m_browser = new WebBrowser(this, ID_BROWSER, this);
    m_browser->SetBackgroundColour(*wxBLACK);
    m_browser->Hide();

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    if (m_hasTools)
        sizer->Add(m_toolbar, 0, wxEXPAND);
    sizer->Add(m_browser, 1, wxEXPAND);
    SetSizer(sizer);
    sizer->Fit(this);
    Layout();

    m_toolbar->Hide();
    if (m_hasTools)
        if (const wxXmlNode* url = skin->FindContainer(SITE_BROWSER, wxS("URL")))
            m_siteAddress = url->GetAttribute(wxS("Value"));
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

bool HomePage::IsProgramPage(const wxString& url)
{
    if (!url.Lower().StartsWith(wxS("file:")))
        return false;
    wxFileName page = wxFileSystem::URLToFileName(url);
    page.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
    wxFileName html = wxFileName::DirName(GetGraphicsFolder() + wxS("html"));
    html.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
    return page.GetFullPath().StartsWith(html.GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR));
}

void HomePage::ShowPage(int mode)
{
    if (m_hasTools && m_toolbar->IsShown()) {
        m_toolbar->Hide();
        Layout();
    }
    m_mode = mode;
    const GraphicsFolder* folder = GetGraphicsFolderInstance();
    const wxString path = folder ? folder->FindGraphicsFile(GetPageName(mode), wxS("html"), true) : wxString();
    LoadAddress(wxS("file://") + path);
}

void HomePage::ShowSiteBrowser()
{
    LoadAddress(m_siteAddress);
    if (m_hasTools) {
        m_toolbar->Show();
        Layout();
    }
}

void HomePage::LoadAddress(const wxString& address)
{
    m_address = address;
    m_browser->LoadUrl(address);
}

bool HomePage::OnBeforeNavigate(const wxString& address)
{
    if (!IsCommandAddress(address))
        return true;
    wxWebView* view = m_browser->GetView();
    if (view && IsProgramPage(view->GetCurrentURL())) {
        auto* command = new wxCommandEvent(wxEVT_VDGO_COMMAND, GetId());
        command->SetString(address);
        command->SetEventObject(this);
        wxQueueEvent(GetEventHandler(), command);
    }
    return false;
}

void HomePage::OnDocumentComplete(const wxString&)
{
    // The browser is shown once it has a page to show.
    if (!m_browser->IsShown()) {
        m_browser->Show();
        Layout();
    }
    // The page shown takes the keys: no other control of the home does. A
    // page that loads while the user is in another window (the tutorial, or
    // another program's) leaves the keyboard there and has the keys once the
    // user comes back.
    if (!IsShownOnScreen())
        return;
    auto* top = wxDynamicCast(wxGetTopLevelParent(this), wxTopLevelWindow);
    if (!top || top->IsActive())
        m_browser->FocusPage();
    else if (m_browser->GetView())
        platform::FocusOnActivation(m_browser->GetView());
}

void HomePage::OnSize(wxSizeEvent&)
{
    Layout();
}

void HomePage::OnSetFocus(wxFocusEvent& event)
{
    // The home itself takes no key: the keyboard given to it (as the frame
    // gives it back when a window over it goes) is the page's.
    if (m_browser->IsShown())
        m_browser->FocusPage();
    else
        event.Skip();
}

void HomePage::OnForward(wxCommandEvent&)
{
    m_browser->GoForward();
}

void HomePage::OnBack(wxCommandEvent&)
{
    m_browser->GoBack();
}
