#pragma once
// The surroundings of the OAuth 2 nodes' tests: the stand-in service over
// HTTPS named by every Google host entry, the test client pair, a disk node
// for local files, and the node under test whose browser is a stand-in that
// follows the sign-in pages.

#include "core/CIPhoto.h"
#include "core/CIVideo.h"
#include "core/JsonValue.h"
#include "core/NodeRegistry.h"
#include "core/ThreadRegistry.h"
#include "tests/core/NodeFakes.h"
#include "tests/web/WebFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace test {

template <class Node>
class StandInGoogle : public Node
{
public:
    bool ShowLoginBrowser(const wxString& url, ReloadEventCallbackClass* callback, wxWindow*) override
    {
        shown.push_back(url);
        FollowSignInPages(url, callback, authority);
        return false;
    }
    std::vector<wxString> shown;
    std::string authority;
};

template <class Node>
class GoogleTest : public StandInTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StandInTest::SetUp());
        m_service.WriteServiceUrls(m_config.Get(),
                                   {"GoogleAuth", "GoogleToken", "YouTubeApi", "YouTubeSite", "PicasaData"});
        m_config.Get().Write(wxS("/APIKeys/GoogleClientID"), wxS("CID"));
        m_config.Get().Write(wxS("/APIKeys/GoogleClientSecret"), wxS("CSEC"));
        m_node = MakeNode();
        m_registry.AddNode(m_node);
        m_registry.AddNode(m_disk);
    }

    StandInGoogle<Node>* MakeNode()
    {
        auto* node = new StandInGoogle<Node>;
        node->SetName(wxS("Service"));
        node->authority = std::string(m_authority.authority.fn_str());
        return node;
    }

    // The stand-in's log lines of one kind ("YTSTART", ...), parsed.
    std::vector<std::unique_ptr<JsonValue>> Logged(const wxString& kind) const
    {
        return m_service.RequestsOfMethod(kind);
    }

    static wxString Text(const std::unique_ptr<JsonValue>& entry, const char* name)
    {
        const JsonValue* value = FindJsonMember(entry->GetObject(), name);
        return value ? value->GetString() : wxString();
    }

    // A file of the disk node's, made by a real tool.
    template <class Item>
    std::unique_ptr<ContentItem> LocalItem(const wxString& command, const wxString& name)
    {
        const wxString path = m_dir.File(name);
        EXPECT_EQ(RunShell(wxString::Format(command, path)), 0);
        auto item = std::make_unique<Item>(path);
        item->SetOwner(m_disk);
        return item;
    }

    ListNoticeCounter m_notices;
    ThreadRegistry m_threads;
    NodeRegistry m_registry;
    KindNode* m_disk = new KindNode(ZoltNode::KIND_DISK);
    StandInGoogle<Node>* m_node = nullptr;
};

} // namespace test
