// The main frame's tag-cleaning commands over the songs of the music view
// and of a node's tree menu: the song window for one song, the batch lookup
// with its panel under the tree for several, the questions and refusals
// before either, and the update rule of the preferences command. No
// recognition service is configured: a lookup ends without results.

#include "app/FrameCommandRules.h"
#include "app/NodeTree.h"
#include "core/AppEvents.h"
#include "core/CISong.h"
#include "core/ContentList.h"
#include "devices/import/VDAMGProgressWnd.h"
#include "platform/Network.h"
#include "properties/MultiFingerprintManager.h"
#include "properties/MusicPreferences.h"
#include "properties/MusicProperties.h"
#include "properties/SingleFingerprintManager.h"
#include "tests/app/ZoltFrameFixture.h"
#include "tests/core/NodeFakes.h"
#include "tests/core/Sandbox.h"
#include "views/EnvelopeBase.h"

#include <wx/dialog.h>

#include <memory>

namespace {

using test::ZoltFrameGui;

class SongNode : public test::KindNode
{
public:
    SongNode() : KindNode(KIND_LIBRARY) { SetName(wxS("Music Box")); }
    bool IsLoading() override { return loading; }
    bool IsReadOnly() override { return readOnly; }

    bool loading = false;
    bool readOnly = false;
};

class FrameTagCleaningGui : public ZoltFrameGui
{
protected:
    void SetUp() override { platform::SetNetworkAvailableForTesting(1); }

    void TearDown() override
    {
        platform::SetNetworkAvailableForTesting(-1);
        if (m_frame) {
            m_frame->Destroy();
            EXPECT_TRUE(WaitUntilFrameGone());
        }
    }

    // The frame in the music view of a list of three songs (copies of the
    // fixture) owned by the node.
    void ShowSongs()
    {
        WriteGeometry(40, 40, 1000, 700, false);
        Open();
        SendCommand(ZoltFrame::ID_LIBRARY, wxEVT_BUTTON);
        SendCommand(ZoltFrame::ID_MUSIC, wxEVT_BUTTON);
        m_list = std::make_unique<ContentList>(&m_node);
        for (int i = 0; i < 3; ++i) {
            const wxString path = m_dir.File(wxString::Format(wxS("song%d.mp3"), i));
            ASSERT_TRUE(wxCopyFile(test::FixturePath(wxS("song_id3v23.mp3")), path));
            m_list->Append(new CISong(path), true);
        }
        m_list->SetMediaType(ContentItem::MEDIA_MUSIC);
        m_controller.SetContextList(m_list.get());
        EnvelopeBase* envelope = m_controller.GetCurrentEnvelope();
        ASSERT_NE(envelope, nullptr);
        envelope->SetContent(m_list.get());
        ASSERT_EQ(envelope->GetContentList(), m_list.get());
    }

    void SendCommand(int id, wxEventType type = wxEVT_MENU)
    {
        wxCommandEvent command(type, id);
        m_frame->GetEventHandler()->ProcessEvent(command);
    }

    void Select(std::initializer_list<int> indexes, int current = -1)
    {
        m_list->SetAllSelected(false);
        for (int i : indexes)
            m_list->GetItem(i)->SetSelected(true);
        m_list->SetCurrent(current);
    }

    int SelectedCount() const { return m_list->CountSelected(ContentItem::MEDIA_MUSIC); }

    VDAMGProgressWnd* Panel() const { return m_frame->GetNodeTree()->GetLookupProgress(); }

    bool WindowGone()
    {
        return test::PumpUntil(
            [this] {
                wxTheApp->ProcessIdle();
                return !wxWindow::FindWindowById(MusicProperties::ID_WINDOW) && !m_frame->GetLookupWindow();
            },
            20000);
    }

    bool LookupEnded()
    {
        return test::PumpUntil(
            [this] { return !m_frame->GetTagManager() || !m_frame->GetTagManager()->IsLookupRunning(); }, 60000);
    }

    // Ends the modal dialog of that id with code once it runs.
    void AnswerDialog(int id, int code)
    {
        m_frame->CallAfter([id, code] {
            if (auto* dialog = dynamic_cast<wxDialog*>(wxWindow::FindWindowById(id)))
                dialog->EndModal(code);
        });
    }

    bool Preferences6193Enabled() const
    {
        return DecideFrameCommand(6193, m_frame->GetCommandState())->enabled;
    }

    test::TempDir m_dir;
    SongNode m_node;
    std::unique_ptr<ContentList> m_list;
    test::RecordingUserInterface m_ui;
};

TEST_F(FrameTagCleaningGui, OneSongOpensTheSongWindowAndSeveralStartABatchLookup)
{
    ShowSongs();
    // Offline: the message and nothing else.
    platform::SetNetworkAvailableForTesting(0);
    Select({0});
    SendCommand(ZoltFrame::ID_CLEAN_TAGS_MANUAL);
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_ui.messages[0].text, wxS("No internet connection!  You must be connected to the internet to use "
                                         "this function, please connect and try again"));
    EXPECT_FALSE(m_frame->GetLookupWindow());
    platform::SetNetworkAvailableForTesting(1);

    // One selected song, and no selected song but a current one.
    for (int current : {-1, 2}) {
        Select(current < 0 ? std::initializer_list<int>{1} : std::initializer_list<int>{}, current);
        SendCommand(ZoltFrame::ID_CLEAN_TAGS_MANUAL);
        auto* window = dynamic_cast<MusicProperties*>(m_frame->GetLookupWindow());
        ASSERT_NE(window, nullptr) << current;
        EXPECT_EQ(window->GetActivePanel(), static_cast<PropertiesManagerBase*>(window->GetSinglePanel()));
        EXPECT_EQ(window->GetSize(), wxSize(900, 520));
        EXPECT_FALSE(Preferences6193Enabled());
        EXPECT_EQ(m_frame->GetTagManager(), nullptr);
        // A second command only focuses the open window.
        SendCommand(ZoltFrame::ID_CLEAN_TAGS_MANUAL);
        EXPECT_EQ(m_frame->GetLookupWindow(), window);
        window->Close();
        ASSERT_TRUE(WindowGone());
        EXPECT_TRUE(Preferences6193Enabled());
    }

    // Nothing selected and no current song.
    Select({}, -1);
    SendCommand(ZoltFrame::ID_CLEAN_TAGS_MANUAL);
    ASSERT_EQ(m_ui.messages.size(), 2u);
    EXPECT_EQ(m_ui.messages[1].text, wxS("No songs are selected. Please select songs and try again."));

    // Two: the batch lookup with its panel under the tree.
    Select({0, 2}, 0);
    SendCommand(ZoltFrame::ID_CLEAN_TAGS_MANUAL);
    MultiFingerprintManager* manager = m_frame->GetTagManager();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(manager->GetEditedItems(), nullptr);
    EXPECT_EQ(manager->GetEditedItems()->GetCount(), 2);
    EXPECT_FALSE(manager->IsAutoMode());
    EXPECT_TRUE(Panel()->IsShown());
    // The lookup's thread may already have moved the panel on to its first stage.
    const wxString message = Panel()->GetMessage();
    EXPECT_TRUE(message == wxS("Building song list...") || message == wxS("Retrieving tags from Rovi")) << message;
    EXPECT_EQ(Preferences6193Enabled(), !manager->IsLookupRunning());
    // The lookup ends without results: the panel goes.
    ASSERT_TRUE(LookupEnded());
    ASSERT_TRUE(test::PumpUntil([this] { return !Panel()->IsShown(); }, 20000));
}

TEST_F(FrameTagCleaningGui, AutoCleaningOfSongsCleanedBeforeLeavesNoManager)
{
    ShowSongs();
    for (int i = 0; i < 3; ++i)
        m_list->GetItem(i)->SetTagsCleaned(true);
    Select({0, 1, 2}, 0);

    // The preferences are asked first; their Cancel starts nothing.
    m_config->Write(wxS("/MusicPreferences/SetAsDefault"), false);
    AnswerDialog(MusicPreferences::ID_DIALOG, wxID_CANCEL);
    SendCommand(ZoltFrame::ID_CLEAN_TAGS_AUTO);
    EXPECT_EQ(m_frame->GetTagManager(), nullptr);
    EXPECT_FALSE(Panel()->IsShown());

    m_config->Write(wxS("/MusicPreferences/SetAsDefault"), true);
    SendCommand(ZoltFrame::ID_CLEAN_TAGS_AUTO);
    EXPECT_EQ(m_frame->GetTagManager(), nullptr);
    EXPECT_FALSE(Panel()->IsShown());
    EXPECT_TRUE(m_ui.messages.empty());

    // 6707 selects every song first; one not cleaned is looked up alone.
    m_list->GetItem(1)->SetTagsCleaned(false);
    Select({}, 0);
    SendCommand(ZoltFrame::ID_CLEAN_ALL_TAGS_AUTO);
    EXPECT_EQ(SelectedCount(), 3);
    MultiFingerprintManager* manager = m_frame->GetTagManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->IsAutoMode());
    ASSERT_EQ(manager->GetEditedItems()->GetCount(), 1);
    EXPECT_EQ(manager->GetEditedItems()->GetItem(0)->GetPath(), m_list->GetItem(1)->GetPath());
    ASSERT_TRUE(LookupEnded());
    // Its end regroups the music view and lets the manager go.
    ASSERT_TRUE(test::PumpUntil([this] { return !m_frame->GetTagManager() && !Panel()->IsShown(); }, 20000));
}

TEST_F(FrameTagCleaningGui, ANodesSongsAreAskedAboutWhileItLoadsAndRefusedWhenReadOnly)
{
    ShowSongs();
    Select({1}, 1);
    m_node.loading = true;
    m_ui.messageReply = wxNO;
    SendCommand(ZoltFrame::ID_CLEAN_NODE_TAGS_MANUAL);
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_ui.messages[0].text,
              wxS("Music Box is still loading Music.\n\nYou can still Clean Music tags for this device, but only the "
                  "currently loaded list of Music will be cleaned.\n\nContinue?"));
    EXPECT_EQ(m_ui.messages[0].caption, wxS("Alert"));
    EXPECT_EQ(SelectedCount(), 1);
    EXPECT_EQ(m_frame->GetTagManager(), nullptr);

    // Yes: every song is looked up, and the list is left with none selected.
    m_ui.messageReply = wxYES;
    SendCommand(ZoltFrame::ID_CLEAN_NODE_TAGS_MANUAL);
    EXPECT_EQ(SelectedCount(), 0);
    ASSERT_NE(m_frame->GetTagManager(), nullptr);
    EXPECT_EQ(m_frame->GetTagManager()->GetEditedItems()->GetCount(), 3);
    ASSERT_TRUE(LookupEnded());
    ASSERT_TRUE(test::PumpUntil([this] { return !Panel()->IsShown(); }, 20000));
    if (m_frame->GetLookupWindow()) {
        m_frame->GetLookupWindow()->Close();
        ASSERT_TRUE(WindowGone());
    }

    // A read-only node: the refusal, for the node and the view commands.
    m_node.loading = false;
    m_node.readOnly = true;
    const size_t before = m_ui.messages.size();
    for (int id : {ZoltFrame::ID_CLEAN_NODE_TAGS_AUTO, ZoltFrame::ID_CLEAN_TAGS_MANUAL, ZoltFrame::ID_CLEAN_TAGS_AUTO,
                   ZoltFrame::ID_CLEAN_ALL_TAGS_MANUAL}) {
        SendCommand(id);
        ASSERT_EQ(m_ui.messages.size(), before + 1) << id;
        EXPECT_EQ(m_ui.messages.back().text, wxS("Cannot clean tags from Music Box.\n\nCannot write to this device"));
        m_ui.messages.pop_back();
        EXPECT_FALSE(m_frame->GetLookupWindow());
    }
}

TEST_F(FrameTagCleaningGui, OutsideTheMusicViewTheCommandsLeaveTheListAlone)
{
    ShowSongs();
    SendCommand(ZoltFrame::ID_PHOTOS, wxEVT_BUTTON);
    ASSERT_NE(m_controller.GetMediaType(), ContentItem::MEDIA_MUSIC);
    Select({}, 0);
    for (int id : {ZoltFrame::ID_CLEAN_ALL_TAGS_AUTO, ZoltFrame::ID_CLEAN_ALL_TAGS_MANUAL,
                   ZoltFrame::ID_CLEAN_NODE_TAGS_AUTO, ZoltFrame::ID_CLEAN_NODE_TAGS_MANUAL,
                   ZoltFrame::ID_CLEAN_TAGS_MANUAL, ZoltFrame::ID_CLEAN_TAGS_AUTO}) {
        SendCommand(id);
        EXPECT_EQ(SelectedCount(), 0) << id;
        EXPECT_EQ(m_frame->GetTagManager(), nullptr) << id;
        EXPECT_FALSE(m_frame->GetLookupWindow()) << id;
    }
    EXPECT_TRUE(m_ui.messages.empty());
}

TEST_F(FrameTagCleaningGui, TagsChangedElsewhereReachTheMusicViewOnceNoLookupRuns)
{
    ShowSongs();
    int seen = 0;
    m_controller.GetCurrentEnvelope()->Bind(wxEVT_ITEM_TAGS_CHANGED, [&seen](wxCommandEvent& event) {
        seen += event.GetInt();
        event.Skip();
    });
    wxCommandEvent changed(wxEVT_ITEM_TAGS_CHANGED, 0);
    changed.SetInt(1);
    m_frame->GetEventHandler()->ProcessEvent(changed);
    ASSERT_TRUE(test::PumpUntil([&seen] { return seen == 1; }, 5000));
}

} // namespace
