/*
 * Hosts a browser control that fills a dialog and turns the browser's events into dialog actions.
 * Both constructors go through Build, which creates the window first and then the browser, with
 * the dialog itself as the receiver of its events. OnBeforeNavigate picks out the command words of
 * local pages and leaves the rest to the callback, which also hears of finished pages and title
 * changes. A close word, or a callback that answers false to a finished page, ends the dialog
 * through EndWith5100.
 */
#include "ui/WebBrowserDialog.h"

#include "ui/BrowserWindowKeys.h"
#include "ui/CentreWhenShown.h"
#include "ui/ReloadEventCallbackClass.h"

#include <wx/config.h>
#include <wx/intl.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/webview.h>

wxIMPLEMENT_DYNAMIC_CLASS(WebBrowserDialog, wxDialog);

const long WebBrowserDialog::DEFAULT_STYLE = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxMAXIMIZE_BOX |
                                             wxRESIZE_BORDER | wxTAB_TRAVERSAL | wxSTAY_ON_TOP;

WebBrowserDialog::WebBrowserDialog()
{
    Build(nullptr, ID_DIALOG, wxGetTranslation(wxS("WebBrowserDialog")), wxDefaultPosition, wxSize(1024, 640),
          DEFAULT_STYLE);
}

WebBrowserDialog::WebBrowserDialog(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                                   const wxSize& size, long style)
{
    Build(parent, id, title, position, size, style);
}

void WebBrowserDialog::Build(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                             const wxSize& size, long style)
{
    // Keeps command events from travelling past the dialog to its parent window.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    Create(parent, id, title, position, size, style, wxS("dialog"));
    m_browser = new WebBrowser(this, ID_BROWSER, this);
    m_browser->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_browser, 1, wxEXPAND);
    SetSizer(sizer);
    CentreWhenShown(this, wxBOTH);
    HookBrowserWindowKeys(this, m_browser);
}

WebBrowserDialog::~WebBrowserDialog()
{
    // The browser is a child window, destroyed by the base class after this body, so the pointer
    // still holds here.
    m_browser->Stop();
}

bool WebBrowserDialog::LoadUrl(const wxString& url)
{
    m_browser->LoadUrl(url);
    return true;
}

bool WebBrowserDialog::OnBeforeNavigate(const wxString& url)
{
    // Only the program's own pages speak to the dialog; a site's link to
    // these words is just an address.
    const wxWebView* view = m_browser->GetView();
    // Tests the page now shown, not the address asked for. Without a view the page counts as
    // remote.
    const bool local = view && view->GetCurrentURL().Lower().StartsWith(wxS("file:"));
    if (local) {
        const wxString word = url.Upper();
        if (word == wxS("VDGO:CLOSE")) {
            EndWith5100();
            return false;
        }
        // Unlike the close word, these two fall through to the callback after the setting is
        // written.
        if (word == wxS("VDGO:TUTORIALDONTSHOW") || word == wxS("VDGO:TUTORIALSHOW"))
            wxConfigBase::Get()->Write(wxS("/ShowTutorial"),
                                       word == wxS("VDGO:TUTORIALSHOW") ? wxS("yes") : wxS("no"));
    }
    return !m_callback || m_callback->OnBeforeNavigate(url);
}

void WebBrowserDialog::OnDocumentComplete(const wxString& url)
{
    if (m_callback && !m_callback->OnNavigated(url))
        EndWith5100();
}

void WebBrowserDialog::OnTitleChange(const wxString& title)
{
    const wxWebView* view = m_browser->GetView();
    if (m_callback)
        m_callback->OnTitleChange(title, view ? view->GetCurrentURL() : wxString());
}

void WebBrowserDialog::EndWith5100()
{
    // EndModal may only be called while the modal loop runs. A modeless dialog just records the
    // code and stays open. wxID_OK has the value 5100.
    if (IsModal())
        EndModal(wxID_OK);
    else
        SetReturnCode(wxID_OK);
}
