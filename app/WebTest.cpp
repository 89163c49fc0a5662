/*
 * Builds a frame around one browser, which gets the frame as its event receiver, and copies the
 * reported texts into title and status bar.
 */
#include "app/WebTest.h"

#include <wx/sizer.h>

wxString WebTest::s_startPage = wxS("https://www.wxwidgets.org/");

WebTest::WebTest(wxWindow* parent)
    : wxFrame(parent, ID_FRAME, wxS("WebTest"), wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE,
              wxS("frame"))
{
    // Created before the browser, so that a status text finds its field.
    CreateStatusBar(1, wxSTB_SIZEGRIP | wxFULL_REPAINT_ON_RESIZE, 0, wxS("status_line"));
    m_browser = new WebBrowser(this, ID_BROWSER, this);
    m_browser->SetBackgroundColour(*wxWHITE);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_browser, 1, wxEXPAND);
    SetSizer(sizer);
    m_browser->LoadUrl(s_startPage);
}

void WebTest::OnStatusTextChange(const wxString& text)
{
    SetStatusText(text, 0);
}

void WebTest::OnTitleChange(const wxString& title)
{
    SetTitle(title);
}
