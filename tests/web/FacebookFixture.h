#pragma once
// The Facebook node against the stand-in Graph API over HTTPS, signed in
// through a stand-in of the browser that walks the login page's redirects.

#include "core/DownloadBuffer.h"
#include "core/ProgramFolders.h"
#include "tests/web/WebFixture.h"
#include "web/NodeFacebook.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Walks the login page's redirects as the browser would.
class StandInFacebook : public NodeFacebook
{
public:
    bool ShowLoginBrowser(const wxString& url, ReloadEventCallbackClass* callback, wxWindow*) override
    {
        shown.push_back(url);
        if (closeAtOnce)
            return false;
        wxString address = url;
        for (int hop = 0; hop < 5 && callback->OnBeforeNavigate(address); ++hop) {
            CURL* curl = curl_easy_init();
            const wxScopedCharBuffer utf8 = address.utf8_str();
            curl_easy_setopt(curl, CURLOPT_URL, utf8.data());
            curl_easy_setopt(curl, CURLOPT_CAINFO, authority.c_str());
            curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, +[](char*, size_t s, size_t n, void*) { return s * n; });
            const bool ok = curl_easy_perform(curl) == CURLE_OK;
            char* next = nullptr;
            curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &next);
            wxString redirect = next ? wxString::FromUTF8(next) : wxString();
            curl_easy_cleanup(curl);
            if (!ok)
                break;
            if (redirect.empty()) {
                callback->OnNavigated(address);
                break;
            }
            // A redirect's fragment stays with the browser, not the request.
            address = redirect;
        }
        return false;
    }
    std::vector<wxString> shown;
    std::string authority;
    bool closeAtOnce = false;
};

class FacebookTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_authority.made);
        ASSERT_TRUE(m_service.IsRunning());
        for (const char* name : {"beach.jpg", "hills.jpg", "cat.jpg", "beach-t.jpg", "hills-t.jpg", "cat-t.jpg"})
            ASSERT_EQ(test::RunShell(wxString::Format("convert -size 64x48 xc:orange '%s'", m_dir.File(name))), 0);
        m_config.Get().Write(kCertificateAuthorityEntry, m_authority.authority);
        m_config.Get().Write(wxS("/ServiceURLs/FacebookGraph"), m_service.Base());
        m_config.Get().Write(wxS("/ServiceURLs/FacebookWeb"), m_service.Base());
        m_config.Get().Write(wxS("/APIKeys/FBApiKey"), wxS("4711"));
        m_config.Get().Write(wxS("/APIKeys/FBSecret"), wxS("SECRET99"));
        m_node = std::make_unique<StandInFacebook>();
        m_node->SetName(wxS("Facebook"));
        m_node->authority = std::string(m_authority.authority.fn_str());
    }

    void Control(const char* mode)
    {
        DownloadBuffer buffer;
        ASSERT_TRUE(buffer.Download(m_service.Url("/control/") + mode));
    }

    test::HomeSandbox m_home;
    test::TempDir m_dir;
    test::TestAuthority m_authority{m_dir.Path()};
    test::FakeService m_service{m_dir.Path(), &m_authority};
    test::ScopedTestConfig m_config;
    std::unique_ptr<StandInFacebook> m_node;
};
