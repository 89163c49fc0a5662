#pragma once
// The product's version line above the credits page of the skin's "html"
// folder, whose links the browser follows freely. GUI thread.

#include "ui/WebBrowser.h"

#include <wx/dialog.h>

class VDTrnspStaticText;

class AboutDialog : public wxDialog, public BrowserEvents
{
public:
    enum
    {
        ID_VERSION_TEXT = 5105
    };

    AboutDialog(wxWindow* parent, const wxString& title, const wxSize& size);

    WebBrowser* GetBrowser() const { return m_browser; }
    VDTrnspStaticText* GetVersionText() const { return m_versionText; }

private:
    VDTrnspStaticText* CreateVersionText(const wxString& label);

    VDTrnspStaticText* m_versionText;
    WebBrowser* m_browser;
};
