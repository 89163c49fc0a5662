#pragma once
// What the web-node tests share besides the stand-in service: a recorder of
// the log, a counter of posted application events, the browser stand-in
// that walks a sign-in's pages, pictures made by ImageMagick, and a node
// that serves files as items without being a local node.

#include "tests/common/TestSupport.h"
#include "ui/ReloadEventCallbackClass.h"

#include "core/ZoltNode.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/event.h>
#include <wx/log.h>

#include <cstdio>
#include <string>
#include <vector>

namespace test {

// Records every log line, debug ones included.
class LogRecorder : public wxLog
{
public:
    LogRecorder() : m_previous(wxLog::SetActiveTarget(this)), m_level(wxLog::GetLogLevel())
    {
        wxLog::SetLogLevel(wxLOG_Max);
    }
    ~LogRecorder() override
    {
        wxLog::SetActiveTarget(m_previous);
        wxLog::SetLogLevel(m_level);
    }
    wxString text;

protected:
    void DoLogTextAtLevel(wxLogLevel, const wxString& msg) override { text += msg + wxS("\n"); }

private:
    wxLog* m_previous;
    wxLogLevel m_level;
};

// Counts the application events of one type posted to the application.
struct EventCounter
{
    explicit EventCounter(const wxEventTypeTag<wxCommandEvent>& type) : m_type(type)
    {
        wxAppConsole::GetInstance()->Bind(type, &EventCounter::OnEvent, this);
    }
    ~EventCounter() { wxAppConsole::GetInstance()->Unbind(m_type, &EventCounter::OnEvent, this); }
    void OnEvent(wxCommandEvent& event)
    {
        ++count;
        text = event.GetString();
    }
    wxEventTypeTag<wxCommandEvent> m_type;
    int count = 0;
    wxString text;
};

// Walks a sign-in page's redirects as the browser would, telling callback of
// each address, of the title of the page it ends on and of that page;
// authority is the PEM file the stand-in service's certificate comes from.
inline void FollowSignInPages(const wxString& url, ReloadEventCallbackClass* callback, const std::string& authority)
{
    wxString address = url;
    for (int hop = 0; hop < 10 && callback->OnBeforeNavigate(address); ++hop) {
        CURL* curl = curl_easy_init();
        const wxScopedCharBuffer utf8 = address.utf8_str();
        std::string page;
        curl_easy_setopt(curl, CURLOPT_URL, utf8.data());
        curl_easy_setopt(curl, CURLOPT_CAINFO, authority.c_str());
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &page);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, +[](char* data, size_t s, size_t n, void* target) {
            static_cast<std::string*>(target)->append(data, s * n);
            return s * n;
        });
        const bool ok = curl_easy_perform(curl) == CURLE_OK;
        char* next = nullptr;
        curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &next);
        const wxString redirect = next ? wxString::FromUTF8(next) : wxString();
        curl_easy_cleanup(curl);
        if (!ok)
            break;
        if (redirect.empty()) {
            const size_t open = page.find("<title>");
            const size_t close = page.find("</title>");
            if (open != std::string::npos && close != std::string::npos && close > open)
                callback->OnTitleChange(wxString::FromUTF8(page.substr(open + 7, close - open - 7).c_str()), address);
            callback->OnNavigated(address);
            break;
        }
        address = redirect;
    }
}

// The names the node gives one by one for its photo albums, in order.
inline std::vector<wxString> PhotoAlbumNames(ZoltNode& node)
{
    std::vector<wxString> names;
    wxString name;
    while (node.GetNextPhotoAlbumName(name))
        names.push_back(name);
    return names;
}

// A photo file made by ImageMagick at path.
inline bool MakePhotoFile(const wxString& path, int width = 64, int height = 48)
{
    return RunShell(wxString::Format("convert -size %dx%d gradient:red-blue '%s'", width, height, path)) == 0;
}

// The SHA-1 of a file as sha1sum prints it.
inline std::string Sha1Sum(const wxString& path)
{
    return std::string(CaptureShell(wxS("sha1sum ") + ShellQuote(path) + wxS(" | cut -c1-40 | tr -d '\\n'")).utf8_str());
}

// A media server's stand-in: it serves files as items but is no local node,
// so uploads must copy its items first.
class RemoteFileNode : public ZoltNode
{
public:
    RemoteFileNode() { AddKindBits(KIND_DLNA); }

    ItemStreamHandle OpenItemStream(const wxString& path) override { return std::fopen(path.fn_str(), "rb"); }
    void CloseItemStream(ItemStreamHandle handle) override { std::fclose(static_cast<FILE*>(handle)); }
    int ReadItemStream(ItemStreamHandle handle, void* buffer, int size) override
    {
        return static_cast<int>(std::fread(buffer, 1, size, static_cast<FILE*>(handle)));
    }
};

} // namespace test
