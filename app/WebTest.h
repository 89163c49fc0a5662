#pragma once
// A bare browser window with a status line, for trying pages: it opens on a
// fixed external page, shows the link under the mouse in its status line and
// takes the page's title. GUI thread.

#include "ui/WebBrowser.h"

#include <wx/frame.h>

class WebTest : public wxFrame, public BrowserEvents
{
public:
    enum
    {
        ID_FRAME = 6611,
        ID_BROWSER = 6612
    };

    explicit WebTest(wxWindow* parent);

    void OnStatusTextChange(const wxString& text) override;
    void OnTitleChange(const wxString& title) override;

    WebBrowser* GetBrowser() const { return m_browser; }

    // A fixed external page; tests put a page of their own in its place.
    static wxString s_startPage;

private:
    WebBrowser* m_browser;
};
