#pragma once
// The player bars' tests: the shipped skin, a shown frame with a panel for
// the bars' owner, fake media engines (both engines of this platform), songs
// of a node that refuses the ones it is told to, and the user's messages
// recorded.

#include "core/CISong.h"
#include "core/CIVideo.h"
#include "core/ZoltNode.h"
#include "tests/common/TestSupport.h"
#include "tests/core/Sandbox.h"
#include "tests/ui/FakeMediaBackend.h"
#include "tests/ui/SkinFixture.h"
#include "ui/ControlsDocument.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include <memory>
#include <set>
#include <vector>

namespace test {

// Opens every item but those it is told to refuse.
class PlayerNode : public ZoltNode
{
public:
    bool CanOpenItem(ContentItem* item) override { return refused.count(item) == 0; }
    bool VideoFileExists(ContentItem* item) override { return refused.count(item) == 0; }

    std::set<const ContentItem*> refused;
};

class PlayerFixture : public ::testing::Test
{
protected:
    PlayerFixture()
        : m_frame(new wxFrame(nullptr, wxID_ANY, wxS("player"), wxDefaultPosition, wxSize(640, 480))),
          m_owner(new wxPanel(m_frame, wxID_ANY))
    {
        m_config->Write(wxS("/Paths/Graphics"), wxS("graphics"));
        EXPECT_TRUE(m_skin.Load());
        m_frame->SetSizer(new wxBoxSizer(wxVERTICAL));
        m_frame->GetSizer()->Add(m_owner, 1, wxEXPAND);
        m_frame->Show();
    }
    ~PlayerFixture() override
    {
        m_frame->Destroy();
        PumpEventsOnce();
    }

    // A song of the node, seconds long, at a path whose extension picks the
    // engine.
    CISong* AddSong(const wxString& path, int seconds = 205)
    {
        auto* song = new CISong(path);
        song->SetDuration(seconds);
        song->SetOwner(&m_node);
        m_items.emplace_back(song);
        return song;
    }
    CIVideo* AddVideo(const wxString& path, int seconds, int width, int height)
    {
        auto* video = new CIVideo(path);
        video->SetDuration(seconds);
        video->SetWidth(width);
        video->SetHeight(height);
        video->SetOwner(&m_node);
        m_items.emplace_back(video);
        return video;
    }

    // A click of the player's tool, as the tool posts it.
    static void Click(wxWindow* player, int id)
    {
        wxCommandEvent click(wxEVT_BUTTON, id);
        player->GetEventHandler()->ProcessEvent(click);
    }

    ActiveEventLoop m_loop;
    ScopedConfig m_config;
    ControlsDocument m_skin;
    FakeMediaEngines m_engines;
    RecordingUserInterface m_ui;
    PlayerNode m_node;
    wxFrame* m_frame;
    wxPanel* m_owner;
    std::vector<std::unique_ptr<ContentItem>> m_items;
};

} // namespace test
