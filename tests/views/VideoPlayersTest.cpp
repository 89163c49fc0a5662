// The video players over fake engines, the test acting as the envelope that
// owns the media control and the cells: the video area's layout, the
// single-video player's zoom, time text, seeking and full screen, and the
// inline player's loading and item changes.

#include "core/AppEvents.h"
#include "tests/ui/PlayerFixture.h"
#include "ui/PlaybackWatch.h"
#include "ui/VDBitmapButton.h"
#include "ui/VDSlider.h"
#include "ui/WindowTreeDump.h"
#include "ui/wxMultiMediaCtrl.h"
#include "views/FullscreenVideoControl.h"
#include "views/ScrolledVideoPlayerControl.h"
#include "views/ThumbnailVideoPlayer.h"
#include "views/VideoPlayer.h"
#include "views/VideoWindowHook.h"

#include <gtest/gtest.h>

#include <functional>

#include <wx/uiaction.h>

namespace {

using test::FakeMediaBackend;
using test::g_fakeMedia;

const int MEDIA_ID = 6203;

// The envelope's part: the shared media control and cells.
class VideoPlayersGui : public test::PlayerFixture
{
protected:
    // The control starts as a hidden child of m_owner and moves into a player's video area once
    // that player is bound. The destructor passes the hook cell's address even when no hook was
    // made: the cell is then still null, as after a refused load. It runs before the base
    // fixture's destructor.
    VideoPlayersGui() : m_media(new wxMultiMediaCtrl(m_owner, MEDIA_ID)) { m_media->Hide(); }
    ~VideoPlayersGui() override { DestroyVideoWindowHook(&m_hook); }

    FakeMediaBackend* Fake() const { return FakeMediaBackend::Of(m_media); }

    // Size and layout come before Attach, so the video area already has its extent when an item is
    // first shown and the player chooses between fit and natural size. Attach only hands over the
    // control and the addresses of the shared cells; the control stays where it is until Bind.
    VideoPlayer* MakeVideoPlayer(const wxSize& size = wxSize(640, 480))
    {
        auto* player = new VideoPlayer(m_owner, wxID_ANY);
        player->SetSize(size);
        player->Layout();
        player->Attach(m_media, &m_loadState, &m_current, &m_hook);
        return player;
    }
    // Attached to the same control and cells as a VideoPlayer of the same test, so what one player
    // loads or hooks the other finds. Only one of them should be bound at a time: unbind the first
    // before binding the second.
    ThumbnailVideoPlayer* MakeInlinePlayer()
    {
        auto* player = new ThumbnailVideoPlayer(m_owner, wxID_ANY);
        player->SetSize(160, 120);
        player->Layout();
        player->Attach(m_media, &m_loadState, &m_current, &m_hook);
        return player;
    }
    // A tick of the tile's playback timer.
    static void Tick(ThumbnailVideoPlayer* player)
    {
        // The timer is never started. It only gives the event its id, 2, which must be the id the
        // tile listens for. ProcessEvent returns after the handler has run, so a timer on the
        // stack lives long enough.
        wxTimer timer(player, 2);
        wxTimerEvent event(timer);
        player->GetEventHandler()->ProcessEvent(event);
    }
    static bool IsLatched(wxWindow* player, int id)
    {
        auto* button = dynamic_cast<VDBitmapButton*>(player->FindWindow(id));
        // A missing button, or one of another class, also gives false. An EXPECT_FALSE on its own
        // would therefore pass without any button, which is why the tests pair it with an
        // EXPECT_TRUE for the other mode.
        return button && button->IsSelected();
    }
    static void Slide(VDSlider* slider, int value)
    {
        // The value is set before the event is sent, so a handler finds the same number in the
        // slider and in the event. Calling SetValue alone, as some tests do, stands for a position
        // that is chosen without the player being told.
        slider->SetValue(value);
        VDSliderEvent event(wxEVT_VDSLIDER_CHANGED, slider->GetId(), value);
        event.SetEventObject(slider);
        slider->GetEventHandler()->ProcessEvent(event);
    }
    static void Press(wxWindow* window, int code)
    {
        // Handled synchronously, so the caller can check the result in its next line. When the key
        // opens full screen, this call returns only after the dialog's modal loop has ended.
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = code;
        key.SetEventObject(window);
        window->GetEventHandler()->ProcessEvent(key);
    }
    bool WaitLoaded()
    {
        return test::PumpUntil([this] { return m_loadState == 2; });
    }

    wxMultiMediaCtrl* m_media;
    // The load cell shared by the players: 0 with nothing loaded or after a refused load, 1 while
    // loading, 2 once loaded. The tests only read it; the players write it through the address
    // given to Attach.
    int m_loadState = 0;
    ContentItem* m_current = nullptr;
    // Stays null until a media has loaded. Unbinding the inline player clears the hook's target
    // but keeps the hook, so the cell remains valid for the next player.
    MySubclassingwxWindow* m_hook = nullptr;
};

// The position is half the free space, never below zero, with one pixel more at the top. For
// 640x480 in 800x600 that is (800-640)/2 = 80 and (600-480)/2+1 = 61. In 400x300 there is no free
// space, which leaves (0, 1) and both scroll bars.
TEST_F(VideoPlayersGui, VideoAreaCentresFitsAndScrolls)
{
    auto* area = new ScrolledVideoPlayerControl(m_owner, wxID_ANY, wxDefaultPosition, wxSize(400, 300));
    area->SetMedia(m_media);
    m_media->Show();
    EXPECT_EQ(area, m_media->GetParent());

    const struct
    {
        wxSize area;
        wxPoint at;
        bool scrolls;
    } cases[] = {
        {wxSize(400, 300), wxPoint(0, 1), true},
        {wxSize(800, 600), wxPoint(80, 61), false},
    };
    for (const auto& c : cases) {
        // Without scroll bars, so that the area is the size asked.
        area->SetFitMode();
        area->SetClientSize(c.area);
        // An assertion that stops the test, since the expected positions are worked out from
        // exactly this client size.
        ASSERT_EQ(c.area, area->GetClientSize());
        // Giving a natural size also leaves fit mode, as the next check shows. The loop therefore
        // has to set fit mode again at the start of each case.
        area->SetNaturalSize(640, 480);
        EXPECT_FALSE(area->IsFitMode());
        EXPECT_EQ(wxSize(640, 480), m_media->GetSize());
        EXPECT_EQ(c.at, m_media->GetPosition()) << c.area.x;
        EXPECT_EQ(c.scrolls, area->HasScrollbar(wxHORIZONTAL)) << c.area.x;
        EXPECT_EQ(c.scrolls, area->HasScrollbar(wxVERTICAL)) << c.area.x;
        EXPECT_EQ(c.scrolls, area->ExceedsArea(640, 480));
    }

    area->SetClientSize(400, 300);
    area->SetFitMode();
    EXPECT_TRUE(area->IsFitMode());
    EXPECT_EQ(area->GetClientSize(), m_media->GetSize());
    EXPECT_FALSE(area->HasScrollbar(wxHORIZONTAL));
    EXPECT_FALSE(area->HasScrollbar(wxVERTICAL));
    // Still fitted after the area grows.
    area->SetSize(500, 350);
    // Compared with the client size, not with the 500x350 just set, because SetSize includes the
    // borders.
    EXPECT_EQ(area->GetClientSize(), m_media->GetSize());

    // A width of zero counts as exceeding, although 120 would fit the height. A video of unknown
    // size is so treated like one that is too large.
    EXPECT_TRUE(area->ExceedsArea(0, 120)) << "no width";
    area->SetMedia(nullptr);
    EXPECT_EQ(area, m_media->GetParent()) << "forgetting does not move the control";
    // 10x10 would fit easily; the answer is true because the area no longer has a media.
    EXPECT_TRUE(area->ExceedsArea(10, 10));
}

// The area lies within a 640x480 player. 1280x720 cannot fit there and is scaled down, while
// 160x120 fits and keeps its own size. The mode is chosen anew for each item, so the small video
// leaves the fit mode that the large one set.
TEST_F(VideoPlayersGui, ThePlayerChoosesFitForLargeVideosAndNaturalSizeForSmallOnes)
{
    VideoPlayer* player = MakeVideoPlayer();
    // Binding without an item still takes the control into the video area; the items follow
    // through SetItem.
    player->Bind(nullptr);
    EXPECT_EQ(player->GetVideoArea(), m_media->GetParent());

    player->SetItem(AddVideo(wxS("/v/large.avi"), 65, 1280, 720));
    EXPECT_TRUE(player->IsFitMode());
    EXPECT_TRUE(IsLatched(player, VideoPlayer::ID_FIT));
    EXPECT_FALSE(IsLatched(player, VideoPlayer::ID_NATURAL_SIZE));

    player->SetItem(AddVideo(wxS("/v/small.avi"), 65, 160, 120));
    EXPECT_FALSE(player->IsFitMode());
    EXPECT_TRUE(IsLatched(player, VideoPlayer::ID_NATURAL_SIZE));
    EXPECT_FALSE(IsLatched(player, VideoPlayer::ID_FIT));
    EXPECT_EQ(wxSize(160, 120), m_media->GetSize());
    // Unlike the inline player, this one loads as soon as it is given an item, so two items make
    // two loads without any click on play.
    EXPECT_EQ(2u, g_fakeMedia.loads.size());

    player->Unbind();
    EXPECT_EQ(nullptr, player->GetVideoArea()->GetMedia());
    // Unbinding makes the area forget the control but does not move it. It stays a child of this
    // area until another player takes it.
    EXPECT_EQ(player->GetVideoArea(), m_media->GetParent());
}

// Pause, clicked, takes the focus and is then hidden: the keys stay with the
// player, whose Space plays again (the tiles' player is the tiles' test).
TEST_F(VideoPlayersGui, SpaceReachesThePlayerAfterAClickOnPause)
{
    VideoPlayer* player = MakeVideoPlayer();
    player->Bind(AddVideo(wxS("/v/clip.avi"), 65, 320, 240));
    Click(player, VideoPlayer::ID_PLAY);
    ASSERT_TRUE(test::PumpUntil([this] { return m_media->GetState() == wxMEDIASTATE_PLAYING; }));
    wxWindow* pause = player->GetPauseButton();
    // The simulator sends real input to whatever window lies under the pointer. The frame must be
    // on top and the button on screen before the click, or the click would land elsewhere.
    m_frame->Raise();
    ASSERT_TRUE(test::PumpUntil([pause] { return pause->IsShownOnScreen(); }));
    wxUIActionSimulator input;
    // Five pixels in from the top left corner, so the pointer is inside the button and not on its
    // edge.
    input.MouseMove(pause->GetScreenRect().GetPosition() + wxPoint(5, 5));
    input.MouseClick();
    ASSERT_TRUE(test::PumpUntil([this] { return m_media->GetState() == wxMEDIASTATE_PAUSED; }));
    input.Char(' ');
    EXPECT_TRUE(test::PumpUntil([this] { return m_media->GetState() == wxMEDIASTATE_PLAYING; }));
}

TEST_F(VideoPlayersGui, ThePlayerSeeksOnlyOnceLoadedAndShowsLoadingUntilThen)
{
    // Keeps the fake from reporting the load by itself, so the test can stay in state 1 for as
    // long as it needs and end it with ReportLoaded.
    g_fakeMedia.reportsLoaded = false;
    g_fakeMedia.duration = 65000;
    VideoPlayer* player = MakeVideoPlayer();
    player->Bind(AddVideo(wxS("/v/clip.avi"), 65, 320, 240));
    EXPECT_EQ(1, m_loadState);
    // The total is known before the engine has loaded anything: 65 seconds from the item give
    // 01:05. Only the position is replaced by the loading text.
    EXPECT_EQ(wxS("Loading... / 01:05"), player->GetTimeText());
    Slide(player->GetProgressSlider(), 50);
    EXPECT_TRUE(g_fakeMedia.seeks.empty());

    Fake()->ReportLoaded();
    ASSERT_TRUE(WaitLoaded());
    Fake()->SetPositionMs(10000);
    EXPECT_EQ(wxS("00:10 / 01:05"), player->GetTimeText());
    Slide(player->GetProgressSlider(), 50);
    // Must stop the test on failure, because the next line indexes the list. The slider counts in
    // percent: 50 of 65000 ms is 32500.
    ASSERT_EQ(1u, g_fakeMedia.seeks.size());
    EXPECT_EQ(32500, g_fakeMedia.seeks[0]);

    // Not holding the control: no seek.
    player->Unbind();
    Slide(player->GetProgressSlider(), 20);
    EXPECT_EQ(1u, g_fakeMedia.seeks.size());

    // A refused load still says loading, as every state but loaded does.
    g_fakeMedia.refuses[0] = true;
    player->Bind(AddVideo(wxS("/v/refused.avi"), 65, 320, 240));
    EXPECT_EQ(0, m_loadState);
    EXPECT_EQ(wxS("Loading... / 01:05"), player->GetTimeText());
    // The refusal shows only in the state and the time text; the user gets no message.
    EXPECT_TRUE(m_ui.messages.empty());
}

// Waits, queued on the player, for its full-screen dialog, records what it
// sees in the dialog's modal loop, then ends it the way end does.
class FullScreenRun
{
public:
    // Construct it before the input that opens full screen. That input does not return until the
    // dialog has closed, so the check must already be waiting in the queue. The queued call refers
    // to this object, which must therefore outlive the run.
    FullScreenRun(VideoPlayer* player, std::function<void(FullscreenVideoControl*)> end)
        : m_player(player), m_end(std::move(end))
    {
        Queue();
    }

    // Lets the test tell a dialog that never became modal from one that was seen in the wrong
    // state; the other two flags would be false in both cases.
    bool ran = false;
    bool wasFullScreen = false;
    bool playerInDialog = false;

private:
    void Queue()
    {
        // A call can arrive before the dialog exists or before its modal loop runs; it then queues
        // itself again. Ending a dialog that is not yet modal would come too early, hence the
        // IsModal check beside the null check.
        m_player->CallAfter([this] {
            FullscreenVideoControl* dialog = m_player->GetFullScreenDialog();
            if (!dialog || !dialog->IsModal()) {
                Queue();
                return;
            }
            ran = true;
            // Everything is recorded before m_end is called, since ending full screen moves the
            // player out of the dialog and clears GetFullScreenDialog.
            wasFullScreen = dialog->IsFullScreen() && m_player->IsFullScreen();
            playerInDialog = m_player->GetParent() == dialog;
            m_end(dialog);
        });
    }

    VideoPlayer* m_player;
    std::function<void(FullscreenVideoControl*)> m_end;
};

// The cases share one player and run in order, each starting in the mode the case before left.
// Enter, Escape and a double click keep that mode, while the tools change it. "Enter after fit"
// thus expects fit only because "fit tool" came just before it; reordering the cases would change
// the expected values.
TEST_F(VideoPlayersGui, FullScreenReturnsInTheModeChosen)
{
    VideoPlayer* player = MakeVideoPlayer();
    player->Bind(AddVideo(wxS("/v/small.avi"), 65, 160, 120));
    ASSERT_TRUE(WaitLoaded());
    ASSERT_FALSE(player->IsFitMode());

    const struct
    {
        const char* how;
        std::function<void(FullscreenVideoControl*)> end;
        bool fitAfter;
    } cases[] = {
        {"Enter", [player](FullscreenVideoControl*) { Press(player, WXK_RETURN); }, false},
        {"Escape", [player](FullscreenVideoControl*) { Press(player, WXK_ESCAPE); }, false},
        {"double click",
         [player](FullscreenVideoControl*) {
             wxCommandEvent doubleClick(wxEVT_VIDEO_WINDOW_DCLICK, 0);
             player->GetEventHandler()->ProcessEvent(doubleClick);
         },
         false},
        {"fit tool", [player](FullscreenVideoControl*) { Click(player, VideoPlayer::ID_FIT); }, true},
        {"Enter after fit", [player](FullscreenVideoControl*) { Press(player, WXK_NUMPAD_ENTER); }, true},
        {"natural-size tool", [player](FullscreenVideoControl*) { Click(player, VideoPlayer::ID_NATURAL_SIZE); },
         false},
    };
    for (const auto& c : cases) {
        FullScreenRun run(player, c.end);
        // This case also enters by double click, so the same event is shown to work both ways. All
        // others enter with Return.
        if (std::string(c.how) == "double click") {
            wxCommandEvent doubleClick(wxEVT_VIDEO_WINDOW_DCLICK, 0);
            player->GetEventHandler()->ProcessEvent(doubleClick);
        } else {
            Press(player, WXK_RETURN);
        }
        EXPECT_TRUE(run.ran) << c.how;
        EXPECT_TRUE(run.wasFullScreen) << c.how;
        EXPECT_TRUE(run.playerInDialog) << c.how;
        EXPECT_FALSE(player->IsFullScreen()) << c.how;
        EXPECT_EQ(nullptr, player->GetFullScreenDialog()) << c.how;
        EXPECT_EQ(m_owner, player->GetParent()) << c.how;
        // Back in its parent the player fills the whole client area, whatever size it was given
        // when it was made.
        EXPECT_EQ(m_owner->GetClientSize(), player->GetSize()) << c.how;
        EXPECT_EQ(c.fitAfter, player->IsFitMode()) << c.how;
        EXPECT_EQ(c.fitAfter, IsLatched(player, VideoPlayer::ID_FIT)) << c.how;
        EXPECT_EQ(!c.fitAfter, IsLatched(player, VideoPlayer::ID_NATURAL_SIZE)) << c.how;
        EXPECT_EQ(player->GetVideoArea(), m_media->GetParent()) << c.how;
    }
    // Six trips into the dialog and back move the player between parents, but the clip is loaded
    // only once.
    EXPECT_EQ(1u, g_fakeMedia.loads.size());
}

// Return is the player's own key and is kept even when there is no video to show, so it is missing
// from the parent's list. Escape belongs to the player only in full screen; here it goes on to the
// parent like any other key.
TEST_F(VideoPlayersGui, OtherKeysGoToTheParentAndNothingHappensWithoutAVideo)
{
    std::vector<int> parentKeys;
    m_owner->Bind(wxEVT_KEY_DOWN, [&parentKeys](wxKeyEvent& event) { parentKeys.push_back(event.GetKeyCode()); });
    VideoPlayer* player = MakeVideoPlayer();
    player->Bind(nullptr);
    Press(player, WXK_RETURN);
    EXPECT_FALSE(player->IsFullScreen());
    Press(player, 'X');
    Press(player, WXK_ESCAPE);
    // Keys of the player's windows too.
    Press(player->GetVideoArea(), WXK_LEFT);
    // The keys may reach the parent later than Press returns, so the test waits for all three. The
    // order is compared as well: a forwarded Return would stand first in the list.
    ASSERT_TRUE(test::PumpUntil([&parentKeys] { return parentKeys.size() == 3; }));
    EXPECT_EQ((std::vector<int>{'X', WXK_ESCAPE, WXK_LEFT}), parentKeys);
}

TEST_F(VideoPlayersGui, InlinePlayerLoadsOnPlayAndStartsWhenLoaded)
{
    // Holds the load open after the click, so that the state between play and loaded can be
    // checked.
    g_fakeMedia.reportsLoaded = false;
    g_fakeMedia.duration = 65000;
    ThumbnailVideoPlayer* player = MakeInlinePlayer();
    CIVideo* first = AddVideo(wxS("/v/first.avi"), 65, 320, 240);
    player->Bind(first);
    EXPECT_FALSE(player->IsExpanded());
    EXPECT_FALSE(player->GetVideoArea()->IsShown());
    // The tile writes hours too, unlike the single player: 65 seconds are 00:01:05 here and 01:05
    // there.
    EXPECT_EQ(wxS("00:00:00 / 00:01:05"), player->GetTimeText());
    EXPECT_TRUE(g_fakeMedia.loads.empty()) << "nothing loads before play";

    // A position chosen before loading.
    player->GetProgressSlider()->SetValue(40);
    Click(player, 6249);
    EXPECT_TRUE(player->IsExpanded());
    EXPECT_TRUE(player->GetVideoArea()->IsShown());
    // The play tool stays disabled from the click until the load is reported.
    EXPECT_FALSE(player->GetPlayTool()->IsEnabled());
    EXPECT_EQ(1, m_loadState);
    ASSERT_EQ(1u, g_fakeMedia.loads.size());

    Fake()->ReportLoaded();
    ASSERT_TRUE(test::PumpUntil([this] { return m_media->GetState() == wxMEDIASTATE_PLAYING; }));
    EXPECT_EQ(2, m_loadState);
    EXPECT_TRUE(player->GetPlayTool()->IsEnabled());
    EXPECT_TRUE(player->GetPauseTool()->IsShown());
    ASSERT_EQ(1u, g_fakeMedia.seeks.size());
    EXPECT_EQ(26000, g_fakeMedia.seeks[0]);
    EXPECT_EQ(wxS("00:00:26 / 00:01:05"), player->GetTimeText());
    ASSERT_NE(nullptr, m_hook) << "the loaded media hooks the picture";
    EXPECT_EQ(player, m_hook->GetTarget());

    // The same loaded item again keeps its position and plays on.
    player->SetItem(first);
    EXPECT_EQ(wxMEDIASTATE_PLAYING, m_media->GetState());
    EXPECT_EQ(26000, m_media->Tell());
    EXPECT_EQ(40, player->GetProgressSlider()->GetValue());

    // Another item collapses the player and resets the progress.
    player->SetItem(AddVideo(wxS("/v/second.avi"), 30, 320, 240));
    EXPECT_FALSE(player->IsExpanded());
    EXPECT_EQ(0, player->GetProgressSlider()->GetValue());
    EXPECT_EQ(0, m_loadState);
    EXPECT_EQ(wxMEDIASTATE_STOPPED, m_media->GetState());
    EXPECT_TRUE(player->GetPlayTool()->IsShown());
    // Still one load: the second item resets the state to 0 but, as with the first, nothing is
    // loaded before play is clicked.
    EXPECT_EQ(1u, g_fakeMedia.loads.size());

    player->Unbind();
    // The hook itself outlives the unbinding, without a target, so input on the picture no longer
    // reaches this player.
    EXPECT_EQ(nullptr, m_hook->GetTarget());
}

TEST_F(VideoPlayersGui, InlinePlayerShowsTheThumbnailAgainWhenTheClipEndsAndPlaysItOver)
{
    ThumbnailVideoPlayer* player = MakeInlinePlayer();
    player->Bind(AddVideo(wxS("/v/first.avi"), 65, 320, 240));
    Click(player, 6249);
    ASSERT_TRUE(test::PumpUntil([this] { return m_media->GetState() == wxMEDIASTATE_PLAYING; }));
    // Both the slider and the engine are put near the end, so the zero checked below must come
    // from the player's reset and not from a value that was never changed.
    player->GetProgressSlider()->SetValue(90);
    Fake()->SetPositionMs(64000);

    Fake()->Finish();
    ASSERT_TRUE(test::PumpUntil([player] { return !player->IsExpanded(); }));
    EXPECT_FALSE(player->GetVideoArea()->IsShown());
    EXPECT_EQ(0, player->GetProgressSlider()->GetValue());
    EXPECT_TRUE(player->GetPlayTool()->IsShown());
    EXPECT_FALSE(player->GetPauseTool()->IsShown());
    // The time agrees with the progress, at the start, whatever position
    // the engine keeps reporting; the media is stopped for the other players.
    Fake()->SetPositionMs(64000);
    EXPECT_EQ(wxS("00:00:00 / 00:01:05"), player->GetTimeText());
    EXPECT_EQ(wxMEDIASTATE_STOPPED, m_media->GetState());

    // Play again: the loaded clip plays from its start, not loaded anew.
    g_fakeMedia.seeks.clear();
    Click(player, 6249);
    EXPECT_TRUE(player->IsExpanded());
    ASSERT_TRUE(test::PumpUntil([this] { return m_media->GetState() == wxMEDIASTATE_PLAYING; }));
    EXPECT_EQ(1u, g_fakeMedia.loads.size());
    EXPECT_EQ(std::vector<wxLongLong>{0}, g_fakeMedia.seeks);
}

// A clip at rest at its start, ended here or in its tile, shows its
// thumbnail in the video area, not what the stopped engine leaves (nothing,
// or its last frame); play shows the media again. Without a thumbnail the
// media stays.
TEST_F(VideoPlayersGui, TheSingleViewShowsTheThumbnailOfAClipAtRest)
{
    g_fakeMedia.duration = 65000;
    VideoPlayer* player = MakeVideoPlayer();
    CIVideo* clip = AddVideo(wxS("/v/clip.avi"), 65, 320, 240);
    // The image's content does not matter; the area only needs a valid one to show in place of the
    // media.
    clip->SetThumbnail(wxImage(32, 24));
    const auto still = [player] { return player->GetVideoArea()->GetStill().IsOk(); };
    player->Bind(clip);
    ASSERT_TRUE(WaitLoaded());
    // Loaded but never played counts as at rest at the start, so the still is already there before
    // the first click.
    EXPECT_TRUE(still());
    EXPECT_FALSE(m_media->IsShown());

    Click(player, VideoPlayer::ID_PLAY);
    ASSERT_TRUE(test::PumpUntil([this] { return m_media->GetState() == wxMEDIASTATE_PLAYING; }));
    EXPECT_FALSE(still());
    EXPECT_TRUE(m_media->IsShown());
    // Paused halfway, the engine's picture stays.
    Fake()->SetPositionMs(30000);
    Click(player, VideoPlayer::ID_PAUSE);
    EXPECT_FALSE(still());

    Click(player, VideoPlayer::ID_PLAY);
    Fake()->SetPositionMs(64000);
    Fake()->Finish();
    // The end reaches the player as an event, so the test waits for the play button before it
    // looks at the picture.
    ASSERT_TRUE(test::PumpUntil([player] { return player->IsPlayShown(); }));
    EXPECT_TRUE(still());
    EXPECT_FALSE(m_media->IsShown());
    EXPECT_EQ(wxS("00:00 / 01:05"), player->GetTimeText());
    EXPECT_EQ(0, player->GetProgressSlider()->GetValue());

    // Ended in its tile, then shown on its own.
    player->Unbind();
    ThumbnailVideoPlayer* tile = MakeInlinePlayer();
    tile->Bind(clip);
    Click(tile, 6249);
    ASSERT_TRUE(test::PumpUntil([this] { return m_media->GetState() == wxMEDIASTATE_PLAYING; }));
    // The single view had hidden the control behind the still, so the tile has to show it again
    // itself.
    EXPECT_TRUE(m_media->IsShown());
    Fake()->SetPositionMs(64000);
    Fake()->Finish();
    ASSERT_TRUE(test::PumpUntil([tile] { return !tile->IsExpanded(); }));
    tile->Unbind();
    player->Bind(clip);
    EXPECT_TRUE(still());
    EXPECT_FALSE(m_media->IsShown());
    EXPECT_EQ(wxS("00:00 / 01:05"), player->GetTimeText());

    // No thumbnail: the engine's own picture.
    clip->FreeThumbnail();
    // Binding the same clip again makes the player decide anew between still and media. Now that
    // the thumbnail is gone, it must show the control it had hidden.
    player->Bind(clip);
    EXPECT_FALSE(still());
    EXPECT_TRUE(m_media->IsShown());
}

TEST_F(VideoPlayersGui, InlinePlayerLeavesARefusedLoadSilently)
{
    // Set before the click, because the tile asks the engine to load only then.
    g_fakeMedia.refuses[0] = true;
    ThumbnailVideoPlayer* player = MakeInlinePlayer();
    player->Bind(AddVideo(wxS("/v/broken.avi"), 65, 320, 240));
    Click(player, 6249);
    EXPECT_EQ(0, m_loadState);
    // A refused load leaves the play tool disabled, since only a completed load enables it again.
    EXPECT_FALSE(player->GetPlayTool()->IsEnabled());
    EXPECT_TRUE(m_ui.messages.empty());
    EXPECT_EQ(nullptr, m_hook);
}

TEST_F(VideoPlayersGui, PauseClickAndTheEndOfTheMediaPauseTheInlinePlayer)
{
    ThumbnailVideoPlayer* player = MakeInlinePlayer();
    player->Bind(AddVideo(wxS("/v/clip.avi"), 65, 320, 240));
    Click(player, 6249);
    ASSERT_TRUE(test::PumpUntil([this] { return m_media->GetState() == wxMEDIASTATE_PLAYING; }));
    // The pause acts at once, without events being pumped, and so does playing on, as the clip is
    // already loaded. Only the end of the media has to be waited for.
    SendPauseClick(player);
    EXPECT_EQ(wxMEDIASTATE_PAUSED, m_media->GetState());
    EXPECT_TRUE(player->GetPlayTool()->IsShown());
    Click(player, 6249);
    EXPECT_EQ(wxMEDIASTATE_PLAYING, m_media->GetState());
    Fake()->Finish();
    ASSERT_TRUE(test::PumpUntil([player] { return player->GetPlayTool()->IsShown(); }));
    EXPECT_EQ(0, player->GetProgressSlider()->GetValue());
    // A timer left running would go on updating the progress of a clip that has ended.
    EXPECT_FALSE(player->IsTimerRunning());
}

// A clip played after another shows its own start while the engine still
// reports where the clip before was, then the position the engine reports.
TEST_F(VideoPlayersGui, InlinePlayerShowsANewClipsStartNotThePositionBefore)
{
    g_fakeMedia.duration = 65000;
    ThumbnailVideoPlayer* player = MakeInlinePlayer();
    player->Bind(AddVideo(wxS("/v/first.avi"), 65, 320, 240));
    Click(player, 6249);
    ASSERT_TRUE(test::PumpUntil([this] { return m_media->GetState() == wxMEDIASTATE_PLAYING; }));
    Fake()->SetPositionMs(10000);
    ASSERT_EQ(wxS("00:00:10 / 00:01:05"), player->GetTimeText());

    // Three seconds long, while the engine still claims a duration of 65000 ms. The total of
    // 00:00:03 shows that the item's length is used.
    player->SetItem(AddVideo(wxS("/v/second.avi"), 3, 320, 240));
    // Leaves the engine at ten seconds, a position the three-second clip cannot have. The tile
    // must show 00:00:00 instead.
    Fake()->SetPositionMs(10000);
    Click(player, 6249);
    ASSERT_TRUE(test::PumpUntil([this] { return m_loadState == 2 && m_media->GetState() == wxMEDIASTATE_PLAYING; }));
    EXPECT_EQ(wxS("00:00:00 / 00:00:03"), player->GetTimeText());
    // The first position that belongs to the new clip is shown as it is, cut to whole seconds:
    // 1500 ms gives 00:00:01.
    Fake()->SetPositionMs(1500);
    EXPECT_EQ(wxS("00:00:01 / 00:00:03"), player->GetTimeText());
    player->Unbind();
}

// An engine that stops on its own while the tile plays has given up on the
// clip: the tile shows its thumbnail, play, and the note in the time's
// place until it plays again. A stop that the finish follows is the end.
TEST_F(VideoPlayersGui, InlinePlayerTellsAnEngineThatStopsOnItsOwnButNotAnEnd)
{
    g_fakeMedia.duration = 65000;
    ThumbnailVideoPlayer* player = MakeInlinePlayer();
    CIVideo* clip = AddVideo(wxS("/v/clip.avi"), 65, 320, 240);
    clip->SetTitle(wxS("Strand"));
    player->Bind(clip);
    // The normal end comes first, so the second pass also shows that a clip replayed after its end
    // can still be found to have failed.
    for (const bool ends : {true, false}) {
        SCOPED_TRACE(ends ? "ends" : "gives up");
        Click(player, 6249);
        ASSERT_TRUE(test::PumpUntil([this] { return m_media->GetState() == wxMEDIASTATE_PLAYING; }));
        // Played from the start: the engine's first position is the start.
        Fake()->SetPositionMs(0);
        EXPECT_EQ(wxS("00:00:00 / 00:01:05"), player->GetTimeText());
        Fake()->SetPositionMs(30000);
        EXPECT_EQ(wxS("00:00:30 / 00:01:05"), player->GetTimeText());
        // A stop alone does not say which of the two it is. In the first pass Finish is reported
        // before any events are pumped, so the tile has both when the ticks come; in the second
        // pass it gets only the stop.
        Fake()->ReportStop();
        if (ends)
            Fake()->Finish();
        test::PumpEventsOnce();
        // The tile judges a stop on its timer's ticks. They are sent by hand, so the result does
        // not depend on how fast the real timer runs.
        Tick(player);
        Tick(player);
        EXPECT_FALSE(player->IsExpanded());
        EXPECT_TRUE(player->GetPlayTool()->IsShown());
        EXPECT_FALSE(player->GetPauseTool()->IsShown());
        EXPECT_FALSE(player->IsTimerRunning());
        EXPECT_EQ(0, player->GetProgressSlider()->GetValue());
        EXPECT_EQ(wxMEDIASTATE_STOPPED, m_media->GetState());
        EXPECT_EQ(ends ? wxS("00:00:00 / 00:01:05") : wxS("Strand: it cannot be played"), player->GetTimeText());
    }
    // Play tries again, without the note.
    Click(player, 6249);
    ASSERT_TRUE(test::PumpUntil([this] { return m_media->GetState() == wxMEDIASTATE_PLAYING; }));
    EXPECT_TRUE(player->IsExpanded());
    EXPECT_EQ(wxS("00:00:00 / 00:01:05"), player->GetTimeText());

    // A name too long for the bar gives way to the reason, which the tile
    // draws whole.
    clip->SetTitle(wxS("Ein sehr langer Name eines Films vom Strand"));
    Fake()->ReportStop();
    test::PumpEventsOnce();
    Tick(player);
    Tick(player);
    // Forces the pending repaint now, so the dump reads the text as drawn for the note and not the
    // time before it.
    player->Update();
    wxString drawn;
    const WindowTreeDump dump(player);
    // If no record has this class name, the string stays empty and the first check below fails.
    for (const WindowTreeDump::Record& record : dump.GetRecords())
        if (record.className == wxS("ThumbnailVideoPlayerTime"))
            drawn = record.label;
    EXPECT_TRUE(drawn.StartsWith(wxS("Ein "))) << drawn;
    EXPECT_TRUE(drawn.EndsWith(wxS(": it cannot be played"))) << drawn;
    // GetTimeText still holds the full title, while the bar draws a shortened one. The drawn text
    // must therefore be shorter than the full one, yet end with the whole reason.
    EXPECT_LT(drawn.length(), player->GetTimeText().length()) << drawn;
}

// An engine that, asked to play a file, neither begins nor stops has lost
// the file's error: once the clip would long have begun, the tile says so.
// A clip from a server is waited for.
TEST_F(VideoPlayersGui, InlinePlayerTellsAFileThatNeverBeginsButWaitsForAStream)
{
    // The engine accepts play but then reports neither playing nor a stop, so waiting for the
    // playing state would never succeed. The test waits for the tile's timer instead.
    g_fakeMedia.playStalls = true;
    ThumbnailVideoPlayer* player = MakeInlinePlayer();
    for (const bool stream : {false, true}) {
        SCOPED_TRACE(stream ? "stream" : "file");
        CIVideo* clip =
            AddVideo(stream ? wxS("http://127.0.0.1:9/clip.avi") : wxS("/v/clip.avi"), 65, 320, 240);
        clip->SetTitle(wxS("Strand"));
        player->Bind(clip);
        Click(player, 6249);
        ASSERT_TRUE(test::PumpUntil([player] { return player->IsTimerRunning(); }));
        // Sends one tick fewer than START_TICKS, after which both clips must still look as if they
        // play. The single tick that follows reaches the limit. The loop pumps no events, so the
        // real timer cannot add ticks of its own.
        for (int ticks = 1; ticks < PlaybackWatch::START_TICKS; ++ticks)
            Tick(player);
        EXPECT_TRUE(player->GetPauseTool()->IsShown());
        Tick(player);
        // At the limit the file goes back to play with the note, while the stream keeps its pause
        // tool and the time at zero.
        EXPECT_EQ(stream, player->GetPauseTool()->IsShown());
        EXPECT_EQ(stream ? wxS("00:00:00 / 00:01:05") : wxS("Strand: it cannot be played"), player->GetTimeText());
    }
}

TEST_F(VideoPlayersGui, TheHookTurnsThePicturesInputIntoThePlayersEvents)
{
    ThumbnailVideoPlayer* player = MakeInlinePlayer();
    player->Bind(AddVideo(wxS("/v/clip.avi"), 65, 320, 240));
    Click(player, 6249);
    ASSERT_TRUE(test::PumpUntil([this] { return m_hook != nullptr; }));
    // Input is sent to the window in which the engine draws, the one the hook sits on, and not to
    // the media control around it.
    wxWindow* picture = m_media->GetBackendHandle();
    ASSERT_EQ(picture, m_hook->GetWindow());

    std::vector<wxString> seen;
    // Listening on the player's parent shows that the events travel past the player. A right
    // button press on the picture must arrive as a context menu event.
    m_owner->Bind(wxEVT_LEFT_DCLICK, [&seen](wxMouseEvent&) { seen.push_back(wxS("double click")); });
    m_owner->Bind(wxEVT_CONTEXT_MENU, [&seen](wxContextMenuEvent&) { seen.push_back(wxS("context menu")); });
    for (wxEventType type : {wxEVT_LEFT_DCLICK, wxEVT_RIGHT_DOWN}) {
        wxMouseEvent mouse(type);
        mouse.SetEventObject(picture);
        picture->GetEventHandler()->ProcessEvent(mouse);
    }
    EXPECT_EQ((std::vector<wxString>{wxS("double click"), wxS("context menu")}), seen);

    // Without a target the hook does nothing; destroyed, it is gone.
    m_hook->SetTarget(nullptr);
    wxMouseEvent again(wxEVT_LEFT_DCLICK);
    picture->GetEventHandler()->ProcessEvent(again);
    EXPECT_EQ(2u, seen.size());
    // Clears the cell through its address, so the fixture's destructor, which makes the same call,
    // finds null.
    DestroyVideoWindowHook(&m_hook);
    EXPECT_EQ(nullptr, m_hook);
}

} // namespace
