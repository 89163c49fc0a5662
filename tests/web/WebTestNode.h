#pragma once
// A web node of the tests' own: the base's behaviour, with the request
// helpers opened up and a stoppable upload such as a service makes.

#include "web/NodeInternet.h"

#include <string>

class WebTestNode : public NodeInternet
{
public:
    explicit WebTestNode(const wxString& name = wxS("Test Service")) { SetName(name); }

    bool UsesImageCache() override { return cache; }

    // Sign-in through the browser: the page at loginUrl, watched by callback.
    bool Login(wxWindow* parent, bool interactive) override
    {
        if (NotifyLoginStart())
            return true;
        if (interactive && !loginUrl.empty())
            ShowLoginBrowser(loginUrl, callback, parent);
        NotifyProgressEnd();
        return IsReady();
    }

    // A GET; the answer's text in response.
    bool Get(const wxString& url, wxString* response, long* status = nullptr)
    {
        auto lock = LockRequests();
        CURL* handle = PrepareCurl();
        return handle && PerformRequest(handle, "GET", url, response, status);
    }

    // A POST of body (with the extra header line when given): an upload,
    // which the node's transfer stop breaks off.
    bool Post(const wxString& url, const std::string& body, const char* header = nullptr)
    {
        auto lock = LockRequests();
        CURL* handle = PrepareCurl();
        if (!handle)
            return false;
        curl_slist* headers = header ? curl_slist_append(nullptr, header) : nullptr;
        curl_easy_setopt(handle, CURLOPT_POSTFIELDS, body.data());
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
        if (headers)
            curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers);
        wxString response;
        const bool ok = PerformRequest(handle, "POST", url, &response, nullptr, true);
        curl_slist_free_all(headers);
        return ok;
    }

    bool cache = false;
    wxString loginUrl;
    ReloadEventCallbackClass* callback = nullptr;
};
