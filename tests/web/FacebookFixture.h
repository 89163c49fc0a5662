#pragma once
// The Facebook node against the stand-in Graph API over HTTPS, signed in
// through a stand-in of the browser that walks the login page's redirects.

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
        test::FollowSignInPages(url, callback, authority);
        return false;
    }
    std::vector<wxString> shown;
    std::string authority;
    bool closeAtOnce = false;
};

class FacebookTest : public test::StandInTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StandInTest::SetUp());
        for (const char* name : {"beach.jpg", "hills.jpg", "cat.jpg", "beach-t.jpg", "hills-t.jpg", "cat-t.jpg"})
            ASSERT_EQ(test::RunShell(wxString::Format("convert -size 64x48 xc:orange '%s'", m_dir.File(name))), 0);
        m_service.WriteServiceUrls(m_config.Get(), {"FacebookGraph", "FacebookWeb"});
        m_config.Get().Write(wxS("/APIKeys/FBApiKey"), wxS("4711"));
        m_config.Get().Write(wxS("/APIKeys/FBSecret"), wxS("SECRET99"));
        m_node = std::make_unique<StandInFacebook>();
        m_node->SetName(wxS("Facebook"));
        m_node->authority = std::string(m_authority.authority.fn_str());
    }

    std::unique_ptr<StandInFacebook> m_node;
};
