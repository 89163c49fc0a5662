#pragma once
// What the browser tests share: pages of their own written into a folder,
// a listener that records what it is told, and waits on the web view.

#include "tests/common/TestSupport.h"
#include "tests/core/Sandbox.h"
#include "ui/WebBrowser.h"

#include <wx/dialog.h>
#include <wx/filename.h>
#include <wx/time.h>
#include <wx/timer.h>
#include <wx/webview.h>
#include <wx/weakref.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace test {

// The web engine starts its processes at the first page, which a loaded
// machine makes slow.
constexpr int PAGE_TIMEOUT_MS = 60000;

inline wxString FileUrl(const wxString& path)
{
    return wxS("file://") + path;
}

// A page with that title and body, written as name into the folder; its
// file: address.
inline wxString WritePage(const wxString& folder, const wxString& name, const wxString& title,
                          const wxString& body)
{
    const wxString path = wxFileName(folder, name).GetFullPath();
    const wxString html = wxS("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>") + title +
                          wxS("</title></head><body>") + body + wxS("</body></html>");
    EXPECT_TRUE(WriteTextFile(path, html)) << path;
    return FileUrl(path);
}

// Clicks the element of that id on the view's page. The script's answer is
// waited for: one still on its way when the view goes would reach a view
// that is gone.
inline void ClickElement(wxWebView* view, const wxString& id)
{
    view->RunScript(wxS("var e = document.getElementById('") + id + wxS("'); if (e) e.click(); true;"));
}

// Records the pages a view has finished loading; it hears of them before the
// view's own handlers and passes them on.
class LoadWatcher
{
public:
    explicit LoadWatcher(wxWebView* view) : m_view(view)
    {
        view->Bind(wxEVT_WEBVIEW_LOADED, &LoadWatcher::OnLoaded, this);
    }
    ~LoadWatcher()
    {
        if (m_view)
            m_view->Unbind(wxEVT_WEBVIEW_LOADED, &LoadWatcher::OnLoaded, this);
    }
    LoadWatcher(const LoadWatcher&) = delete;
    LoadWatcher& operator=(const LoadWatcher&) = delete;

    bool HasLoaded(const wxString& url) const { return !loaded.empty() && loaded.back() == url; }
    // Until url is the page loaded last.
    bool WaitFor(const wxString& url)
    {
        return PumpUntil([&] { return HasLoaded(url); }, PAGE_TIMEOUT_MS);
    }

    std::vector<wxString> loaded;

private:
    void OnLoaded(wxWebViewEvent& event)
    {
        loaded.push_back(event.GetURL());
        event.Skip();
    }

    wxWeakRef<wxWebView> m_view;
};

// Runs step every few milliseconds on the GUI thread, inside whatever modal
// loop runs then, until it answers true.
class RepeatUntil : public wxTimer
{
public:
    explicit RepeatUntil(std::function<bool()> step) : m_step(std::move(step)) { Start(20); }
    void Notify() override
    {
        // A step that runs a script waits for it in a loop of its own.
        if (m_running)
            return;
        m_running = true;
        const bool done = m_step();
        m_running = false;
        if (done)
            Stop();
    }

private:
    std::function<bool()> m_step;
    bool m_running = false;
};

// Ends the dialog's modal run with -1 when it is still running after the
// page timeout, so that a test fails instead of hanging.
class ModalGuard : public RepeatUntil
{
public:
    explicit ModalGuard(wxDialog* dialog)
        : RepeatUntil([dialog = wxWeakRef<wxDialog>(dialog), end = wxGetLocalTimeMillis() + PAGE_TIMEOUT_MS] {
              if (wxGetLocalTimeMillis() < end)
                  return false;
              // A guard may outlive its dialog, which a later step then replaced.
              if (dialog && dialog->IsModal())
                  dialog->EndModal(-1);
              return true;
          })
    {
    }
};

class RecordingBrowserEvents : public BrowserEvents
{
public:
    bool OnBeforeNavigate(const wxString& url) override
    {
        navigations.push_back(url);
        return !allowNavigation || allowNavigation(url);
    }
    void OnDocumentComplete(const wxString& url) override { completed.push_back(url); }
    void OnStatusTextChange(const wxString& text) override { statusTexts.push_back(text); }
    void OnTitleChange(const wxString& title) override { titles.push_back(title); }
    bool OnNewWindow(const wxString& url) override
    {
        newWindows.push_back(url);
        return allowNewWindow;
    }

    // Until url has loaded the given number of times.
    bool WaitForComplete(const wxString& url, size_t times = 1)
    {
        return PumpUntil([&] { return std::count(completed.begin(), completed.end(), url) >= long(times); },
                         PAGE_TIMEOUT_MS);
    }
    static bool Contains(const std::vector<wxString>& list, const wxString& text)
    {
        for (const wxString& item : list)
            if (item == text)
                return true;
        return false;
    }

    std::function<bool(const wxString&)> allowNavigation;
    bool allowNewWindow = true;
    std::vector<wxString> navigations;
    std::vector<wxString> completed;
    std::vector<wxString> statusTexts;
    std::vector<wxString> titles;
    std::vector<wxString> newWindows;
};

} // namespace test
