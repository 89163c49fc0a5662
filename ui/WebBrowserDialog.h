#pragma once
// A modal window showing one web page filling it: the tutorial, and the
// sign-in pages of web services, which a callback watches and may end. The
// program's own (file:) pages may close it ("VDGO:CLOSE", ending it with
// 5100) and switch the tutorial at start on or off ("VDGO:TUTORIALSHOW",
// "VDGO:TUTORIALDONTSHOW"); from a remote page those words are addresses
// like any other. GUI thread.

#include "ui/WebBrowser.h"

#include <wx/dialog.h>

class ReloadEventCallbackClass;

class WebBrowserDialog : public wxDialog, public BrowserEvents
{
public:
    enum
    {
        ID_DIALOG = 10028,
        ID_BROWSER = 6139
    };

    // Made by class name: no parent, the translated "WebBrowserDialog" as
    // title, 1024 x 640.
    WebBrowserDialog();
    WebBrowserDialog(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                     const wxSize& size, long style);
    // Stops the page loading.
    ~WebBrowserDialog() override;

    // An empty address loads "about:blank".
    bool LoadUrl(const wxString& url);
    WebBrowser* GetBrowser() const { return m_browser; }

    bool OnBeforeNavigate(const wxString& url) override;
    void OnDocumentComplete(const wxString& url) override;
    void OnTitleChange(const wxString& title) override;

    // Not owned; null for none.
    ReloadEventCallbackClass* m_callback = nullptr;

    static const long DEFAULT_STYLE;

private:
    void Build(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position, const wxSize& size,
               long style);
    void EndWith5100();

    WebBrowser* m_browser = nullptr;

    wxDECLARE_DYNAMIC_CLASS(WebBrowserDialog);
};
