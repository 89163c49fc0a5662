// The player bar over fake engines on the shipped skin: loading and the play
// button, the time text and where it is drawn, seeking by the progress
// slider, the volume, the keys, refused items and a stream whose server
// stops answering.

#include "tests/common/LoopbackServer.h"
#include "tests/ui/PlayerFixture.h"
#include "ui/PlaybackWatch.h"
#include "ui/VDBitmapButton.h"
#include "ui/VDMediaPlayer.h"
#include "ui/VDSlider.h"
#include "ui/wxMultiMediaCtrl.h"

#include <gtest/gtest.h>

#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <memory>

#include <cstdlib>

namespace {

using test::FakeMediaBackend;
using test::g_fakeMedia;

// The bar as its subclasses use it: the skin of the music player, durations
// from the songs, and the cells kept here.
class TestPlayer : public VDMediaPlayer
{
public:
    explicit TestPlayer(wxWindow* parent) { Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, wxS("MusicPlayer")); }

    void Attach(wxMultiMediaCtrl* media) { AttachMedia(media, &loadState, &current); }
    int GetItemDuration() override
    {
        auto* song = dynamic_cast<CISong*>(GetCurrentItem());
        return song ? song->GetDuration() : 0;
    }

    int loadState = LOAD_NONE;
    ContentItem* current = nullptr;
};

class VDMediaPlayerGui : public test::PlayerFixture
{
protected:
    VDMediaPlayerGui() : m_player(new TestPlayer(m_owner))
    {
        m_owner->SetSizer(new wxBoxSizer(wxVERTICAL));
        m_owner->GetSizer()->AddStretchSpacer();
        m_owner->GetSizer()->Add(m_player, 0, wxEXPAND);
        m_media = new wxMultiMediaCtrl(m_player, 6140);
        m_media->Hide();
        m_player->Attach(m_media);
        m_frame->Layout();
    }

    FakeMediaBackend* Fake() const { return FakeMediaBackend::Of(m_media); }

    // Sends what the slider sends when its value is set or dragged.
    void Slide(VDSlider* slider, wxEventType type, int value)
    {
        slider->SetValue(value);
        VDSliderEvent event(type, slider->GetId(), value);
        event.SetEventObject(slider);
        slider->GetEventHandler()->ProcessEvent(event);
    }

    void Tick()
    {
        wxTimer timer(m_player, 1);
        wxTimerEvent tick(timer);
        m_player->GetEventHandler()->ProcessEvent(tick);
    }

    bool WaitPlaying()
    {
        return test::PumpUntil([this] { return m_media->GetState() == wxMEDIASTATE_PLAYING && !m_player->IsPlayShown(); });
    }

    TestPlayer* m_player;
    wxMultiMediaCtrl* m_media;
};

TEST_F(VDMediaPlayerGui, SkinGivesTheToolsAndTheBarStartsPaused)
{
    ASSERT_NE(nullptr, m_player->GetPlayButton());
    ASSERT_NE(nullptr, m_player->GetPauseButton());
    ASSERT_NE(nullptr, m_player->GetProgressSlider());
    ASSERT_NE(nullptr, m_player->GetVolumeSlider());
    EXPECT_TRUE(m_player->IsPlayShown());
    EXPECT_FALSE(m_player->GetPauseButton()->IsShown());
    EXPECT_EQ(100, m_player->GetProgressSlider()->GetMaximum());
    EXPECT_EQ(10, m_player->GetVolumeSlider()->GetMaximum());
    EXPECT_GT(m_player->GetSize().GetHeight(), 0);
}

TEST_F(VDMediaPlayerGui, PlayWhileLoadingStartsWhenLoadedAndTheSameItemDoesNotReload)
{
    g_fakeMedia.reportsLoaded = false;
    CISong* song = AddSong(wxS("/m/song.mp3"));
    m_player->SetCurrentItem(song);
    EXPECT_EQ(song, m_player->current);
    EXPECT_EQ(VDMediaPlayer::LOAD_LOADING, m_player->loadState);
    EXPECT_EQ(std::vector<wxString>{wxS("0:/m/song.mp3")}, g_fakeMedia.loads);

    Click(m_player, VDMediaPlayer::ID_PLAY);
    EXPECT_FALSE(m_player->GetPlayButton()->IsEnabled());
    EXPECT_TRUE(m_player->IsPlayShown());
    EXPECT_EQ(wxMEDIASTATE_STOPPED, m_media->GetState());

    Fake()->ReportLoaded();
    ASSERT_TRUE(WaitPlaying());
    EXPECT_EQ(VDMediaPlayer::LOAD_LOADED, m_player->loadState);
    EXPECT_TRUE(m_player->GetPlayButton()->IsEnabled());
    EXPECT_TRUE(m_player->GetPauseButton()->IsShown());
    EXPECT_TRUE(m_player->IsTimerRunning());

    // The same item again: no load, the button of the media's state.
    m_player->SetCurrentItem(song);
    EXPECT_FALSE(m_player->IsPlayShown());
    Click(m_player, VDMediaPlayer::ID_PAUSE);
    EXPECT_EQ(wxMEDIASTATE_PAUSED, m_media->GetState());
    EXPECT_TRUE(m_player->IsPlayShown());
    EXPECT_FALSE(m_player->IsTimerRunning());
    m_player->SetCurrentItem(song);
    EXPECT_TRUE(m_player->IsPlayShown());
    EXPECT_EQ(1u, g_fakeMedia.loads.size());

    // Another item pauses the first and loads.
    m_player->SetCurrentItem(AddSong(wxS("/m/other.ogg")));
    EXPECT_EQ(2u, g_fakeMedia.loads.size());
    EXPECT_EQ(wxS("1:/m/other.ogg"), g_fakeMedia.loads.back());
}

TEST_F(VDMediaPlayerGui, ARefusedLoadLeavesNothingToPlay)
{
    g_fakeMedia.refuses[0] = true;
    CISong* song = AddSong(wxS("/m/song.mp3"));
    m_player->SetCurrentItem(song);
    EXPECT_EQ(VDMediaPlayer::LOAD_NONE, m_player->loadState);
    Click(m_player, VDMediaPlayer::ID_PLAY);
    EXPECT_TRUE(m_player->GetPlayButton()->IsEnabled());
    EXPECT_TRUE(m_ui.messages.empty());
    // Given again, it is loaded again.
    g_fakeMedia.refuses[0] = false;
    m_player->SetCurrentItem(song);
    EXPECT_EQ(VDMediaPlayer::LOAD_LOADING, m_player->loadState);
    EXPECT_EQ(2u, g_fakeMedia.loads.size());
}

TEST_F(VDMediaPlayerGui, AnItemThatCannotPlayIsReportedOnPlay)
{
    CISong* song = AddSong(wxS("/m/song.mp3"));
    m_node.refused.insert(song);
    m_player->SetCurrentItem(song);
    Click(m_player, VDMediaPlayer::ID_PLAY);
    ASSERT_EQ(1u, m_ui.messages.size());
    EXPECT_EQ(wxS("Unable to play the current track"), m_ui.messages[0].text);
    EXPECT_EQ(wxS("Message"), m_ui.messages[0].caption);
    EXPECT_TRUE(m_player->GetPlayButton()->IsEnabled());
}

TEST_F(VDMediaPlayerGui, TimeTextSitsRightAlignedAboveTheProgressSlider)
{
    g_fakeMedia.reportsLoaded = false;
    g_fakeMedia.duration = 205000;
    m_player->SetCurrentItem(AddSong(wxS("/m/A rather long title for a song.mp3")));
    EXPECT_EQ(wxS("A rather long title for a song"), m_player->GetItemTitle());
    EXPECT_EQ(wxS("Loading... / 03:25"), m_player->GetTimeText());

    Fake()->ReportLoaded();
    ASSERT_TRUE(test::PumpUntil([this] { return m_player->loadState == VDMediaPlayer::LOAD_LOADED; }));
    Fake()->SetPositionMs(65000);
    EXPECT_EQ(wxS("01:05 / 03:25"), m_player->GetTimeText());

    ASSERT_TRUE(test::RepaintOnScreen(m_player));
    const wxRect slider = m_player->GetProgressSlider()->GetRect();
    const wxRect time = m_player->GetTimeRect();
    EXPECT_GT(time.GetWidth(), 0);
    EXPECT_EQ(slider.GetRight(), time.GetRight() + 1);
    EXPECT_EQ(slider.GetTop() - 1, time.GetBottom() + 1);

    // The skin's text colour shows in the time rectangle, and nowhere in
    // the same band right of it.
    const wxImage shot = test::CaptureScreen(m_player);
    ASSERT_TRUE(shot.IsOk());
    auto textPixels = [&shot](const wxRect& rect) {
        int count = 0;
        for (int y = rect.GetTop(); y <= rect.GetBottom(); ++y)
            for (int x = rect.GetLeft(); x <= rect.GetRight(); ++x)
                if (x >= 0 && y >= 0 && x < shot.GetWidth() && y < shot.GetHeight() &&
                    std::abs(shot.GetRed(x, y) - 217) + std::abs(shot.GetGreen(x, y) - 226) +
                            std::abs(shot.GetBlue(x, y) - 236) < 60)
                    ++count;
        return count;
    };
    EXPECT_GT(textPixels(time), 10);
    EXPECT_EQ(0, textPixels(wxRect(time.GetRight() + 3, time.GetTop(), m_player->GetSize().GetWidth() - time.GetRight() - 3, time.GetHeight())));

    m_player->SetCurrentItem(nullptr);
    EXPECT_EQ(wxString(), m_player->GetTimeText());
    EXPECT_EQ(wxString(), m_player->GetItemTitle());
    EXPECT_EQ(nullptr, m_player->current);
    EXPECT_EQ(VDMediaPlayer::LOAD_NONE, m_player->loadState);
}

TEST_F(VDMediaPlayerGui, DraggingHoldsTheProgressAndReleasingSeeks)
{
    m_player->SetCurrentItem(AddSong(wxS("/m/song.mp3")));
    ASSERT_TRUE(test::PumpUntil([this] { return m_player->loadState == VDMediaPlayer::LOAD_LOADED; }));
    Click(m_player, VDMediaPlayer::ID_PLAY);
    ASSERT_TRUE(WaitPlaying());
    VDSlider* progress = m_player->GetProgressSlider();

    Fake()->SetPositionMs(15000);
    Tick();
    EXPECT_EQ(25, progress->GetValue());

    Slide(progress, wxEVT_VDSLIDER_THUMBTRACK, 70);
    Fake()->SetPositionMs(30000);
    Tick();
    EXPECT_EQ(70, progress->GetValue()) << "the timer leaves a dragged thumb alone";

    Slide(progress, wxEVT_VDSLIDER_CHANGED, 50);
    ASSERT_EQ(1u, g_fakeMedia.seeks.size());
    EXPECT_EQ(30000, g_fakeMedia.seeks[0]);
    EXPECT_TRUE(m_player->IsTimerRunning());
    Fake()->SetPositionMs(45000);
    Tick();
    EXPECT_EQ(75, progress->GetValue());
}

TEST_F(VDMediaPlayerGui, VolumeSliderSetsTheVolumeAndTheNullItemResetsIt)
{
    m_player->SetCurrentItem(AddSong(wxS("/m/song.mp3")));
    VDSlider* volume = m_player->GetVolumeSlider();
    for (const auto& c : {std::make_pair(0, 0.0), std::make_pair(5, 0.5), std::make_pair(10, 1.0)}) {
        g_fakeMedia.volumes.clear();
        Slide(volume, wxEVT_VDSLIDER_CHANGED, c.first);
        ASSERT_EQ(1u, g_fakeMedia.volumes.size());
        EXPECT_DOUBLE_EQ(c.second, g_fakeMedia.volumes[0]);
    }
    Slide(volume, wxEVT_VDSLIDER_THUMBTRACK, 3);
    EXPECT_DOUBLE_EQ(0.3, g_fakeMedia.volumes.back());

    m_player->SetCurrentItem(nullptr);
    EXPECT_EQ(10, volume->GetValue());
    EXPECT_DOUBLE_EQ(1.0, g_fakeMedia.volumes.back());
}

TEST_F(VDMediaPlayerGui, SpaceTogglesAndOtherKeysGoToTheParent)
{
    std::vector<int> parentKeys;
    m_owner->Bind(wxEVT_KEY_DOWN, [&parentKeys](wxKeyEvent& event) { parentKeys.push_back(event.GetKeyCode()); });
    m_player->SetCurrentItem(AddSong(wxS("/m/song.mp3")));
    ASSERT_TRUE(test::PumpUntil([this] { return m_player->loadState == VDMediaPlayer::LOAD_LOADED; }));

    auto press = [this](int code) {
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = code;
        key.SetEventObject(m_player);
        m_player->GetEventHandler()->ProcessEvent(key);
    };
    press(WXK_SPACE);
    ASSERT_TRUE(WaitPlaying());
    press(WXK_SPACE);
    ASSERT_TRUE(test::PumpUntil([this] { return m_player->IsPlayShown(); }));
    EXPECT_EQ(wxMEDIASTATE_PAUSED, m_media->GetState());

    press('A');
    press(WXK_RIGHT);
    ASSERT_TRUE(test::PumpUntil([&parentKeys] { return parentKeys.size() == 2; }));
    EXPECT_EQ((std::vector<int>{'A', WXK_RIGHT}), parentKeys);
}

// Real key presses need the display to themselves.
using VDMediaPlayerScreenGui = VDMediaPlayerGui;

TEST_F(VDMediaPlayerScreenGui, KeysTheBarAndItsViewLeaveReachTheMenusAndTheNextControl)
{
    auto* menu = new wxMenu;
    menu->Append(wxID_NEW, wxS("&New\tCtrl+N"));
    auto* bar = new wxMenuBar;
    bar->Append(menu, wxS("&File"));
    m_frame->SetMenuBar(bar);
    int chosen = 0;
    m_frame->Bind(wxEVT_MENU, [&chosen](wxCommandEvent&) { ++chosen; }, wxID_NEW);
    std::vector<int> viewKeys;
    m_owner->Bind(wxEVT_KEY_DOWN, [&viewKeys](wxKeyEvent& event) {
        viewKeys.push_back(event.GetKeyCode());
        event.Skip();
    });
    auto* next = new wxTextCtrl(m_owner, wxID_ANY);
    m_owner->GetSizer()->Add(next);
    m_frame->Layout();
    m_frame->Raise();
    m_player->SetFocusIgnoringChildren();
    ASSERT_TRUE(test::PumpUntil([this] { return wxWindow::FindFocus() == m_player; }));

    wxUIActionSimulator input;
    input.Char('n', wxMOD_CONTROL);
    EXPECT_TRUE(test::PumpUntil([&chosen] { return chosen == 1; })) << "Ctrl+N";
    input.Char(WXK_TAB);
    EXPECT_TRUE(test::PumpUntil([this] { return wxWindow::FindFocus() != m_player; })) << "Tab";
    // The view saw both keys first.
    EXPECT_NE(std::find(viewKeys.begin(), viewKeys.end(), WXK_TAB), viewKeys.end());
}

TEST_F(VDMediaPlayerScreenGui, ANewSongLeavesTheKeyboardWhereTheUserHasIt)
{
    auto* field = new wxTextCtrl(m_owner, wxID_ANY);
    m_owner->GetSizer()->Add(field);
    m_frame->Layout();
    m_frame->Raise();
    field->SetFocus();
    ASSERT_TRUE(test::PumpUntil([field] { return wxWindow::FindFocus() == field; }));

    for (const char* path : {"/m/one.mp3", "/m/two.ogg"}) {
        m_player->SetCurrentItem(AddSong(wxString::FromUTF8(path)));
        ASSERT_TRUE(test::PumpUntil([this] { return m_player->loadState == VDMediaPlayer::LOAD_LOADED; }));
        test::PumpUntil([] { return false; }, 200);
        EXPECT_EQ(wxWindow::FindFocus(), field) << path;
    }
}

TEST_F(VDMediaPlayerGui, TheEndOfTheMediaRewindsAndPauses)
{
    m_player->SetCurrentItem(AddSong(wxS("/m/song.mp3")));
    ASSERT_TRUE(test::PumpUntil([this] { return m_player->loadState == VDMediaPlayer::LOAD_LOADED; }));
    Click(m_player, VDMediaPlayer::ID_PLAY);
    ASSERT_TRUE(WaitPlaying());
    Fake()->SetPositionMs(45000);
    Tick();
    Fake()->Finish();
    ASSERT_TRUE(test::PumpUntil([this] { return m_player->IsPlayShown(); }));
    EXPECT_EQ(0, m_player->GetProgressSlider()->GetValue());
    EXPECT_FALSE(m_player->IsTimerRunning());
}

// The bar names an item as the grids do: its title, else its file name
// without the extension.
TEST_F(VDMediaPlayerGui, TheBarNamesAnItemAsTheGridsDo)
{
    struct Case
    {
        const char* path;
        const char* title;
        const char* shown;
    };
    for (const Case& c : {Case{"/m/Estuary.wav", "", "Estuary"}, Case{"/m/live.at.home.mp3", "", "live.at.home"},
                          Case{"/m/track01.ogg", "Tide", "Tide"}}) {
        CISong* song = AddSong(wxString::FromUTF8(c.path));
        song->SetTitle(wxString::FromUTF8(c.title));
        m_player->SetCurrentItem(song);
        EXPECT_EQ(wxString::FromUTF8(c.shown), m_player->GetItemTitle()) << c.path;
        EXPECT_EQ(song->GetDisplayName(), m_player->GetItemTitle()) << c.path;
    }
}

// The progress and the time show an item's start while it loads and once it
// ended, here or in another player of the same media, whatever position the
// engine still reports (the item before's, or the end).
TEST_F(VDMediaPlayerGui, ANewItemAndAnEndElsewhereShowTheStart)
{
    g_fakeMedia.reportsLoaded = false;
    CISong* first = AddSong(wxS("/m/first.mp3"));
    m_player->SetCurrentItem(first);
    Fake()->ReportLoaded();
    ASSERT_TRUE(test::PumpUntil([this] { return m_player->loadState == VDMediaPlayer::LOAD_LOADED; }));
    Click(m_player, VDMediaPlayer::ID_PLAY);
    ASSERT_TRUE(WaitPlaying());
    Fake()->SetPositionMs(45000);
    Tick();
    ASSERT_EQ(75, m_player->GetProgressSlider()->GetValue());

    CISong* second = AddSong(wxS("/m/second.mp3"));
    m_player->SetCurrentItem(second);
    EXPECT_EQ(0, m_player->GetProgressSlider()->GetValue());
    EXPECT_EQ(wxS("Loading... / 03:25"), m_player->GetTimeText());
    Fake()->SetPositionMs(0);
    Fake()->ReportLoaded();
    ASSERT_TRUE(test::PumpUntil([this] { return m_player->loadState == VDMediaPlayer::LOAD_LOADED; }));
    EXPECT_EQ(0, m_player->GetProgressSlider()->GetValue());
    EXPECT_EQ(wxS("00:00 / 03:25"), m_player->GetTimeText());

    // Played to its end in another player, which stopped the shared media.
    Click(m_player, VDMediaPlayer::ID_PLAY);
    ASSERT_TRUE(WaitPlaying());
    m_media->Stop();
    Fake()->SetPositionMs(11000);
    m_player->SetCurrentItem(second);
    EXPECT_TRUE(m_player->IsPlayShown());
    EXPECT_EQ(wxS("00:00 / 03:25"), m_player->GetTimeText());
    EXPECT_EQ(0, m_player->GetProgressSlider()->GetValue());
    // Play starts it over.
    g_fakeMedia.seeks.clear();
    Click(m_player, VDMediaPlayer::ID_PLAY);
    ASSERT_TRUE(WaitPlaying());
    EXPECT_EQ(std::vector<wxLongLong>{0}, g_fakeMedia.seeks);
}

TEST_F(VDMediaPlayerGui, AStreamStandingStillStopsOnlyWhenItsServerCannotBeReached)
{
    test::TempDir root;
    auto server = std::make_unique<test::LoopbackServer>(root.Path());
    ASSERT_TRUE(server->IsRunning());
    CISong* song = AddSong(server->Url("/file/song.mp3"));
    song->SetTitle(wxS("Heimweh"));
    m_player->SetCurrentItem(song);
    ASSERT_TRUE(test::PumpUntil([this] { return m_player->loadState == VDMediaPlayer::LOAD_LOADED; }));
    Click(m_player, VDMediaPlayer::ID_PLAY);
    ASSERT_TRUE(WaitPlaying());
    Fake()->SetPositionMs(12000);
    // Standing still for twice the while: the server answers, so it may be
    // buffering.
    for (int tick = 0; tick < 14; ++tick)
        Tick();
    EXPECT_FALSE(m_player->IsPlayShown());
    EXPECT_EQ(wxMEDIASTATE_PLAYING, m_media->GetState());
    EXPECT_EQ(wxS("Heimweh"), m_player->GetItemTitle());

    // Killed without a word: the next while of standing still stops it.
    server.reset();
    for (int tick = 0; tick < 7 && !m_player->IsPlayShown(); ++tick)
        Tick();
    EXPECT_TRUE(m_player->IsPlayShown());
    EXPECT_EQ(wxMEDIASTATE_STOPPED, m_media->GetState());
    EXPECT_FALSE(m_player->IsTimerRunning());
    EXPECT_EQ(0, m_player->GetProgressSlider()->GetValue());
    EXPECT_EQ(wxS("Heimweh: the server cannot be reached"), m_player->GetItemTitle());
}

// An engine that stops on its own while the bar plays has given up on the
// media: the bar stops at the start, shows play and says so. A stop that the
// finish follows is the end, and one while paused is not the engine's.
TEST_F(VDMediaPlayerGui, AnEngineThatStopsOnItsOwnIsToldButNotAnEndOrAPause)
{
    enum Then
    {
        GIVES_UP,
        ENDS,
        STOPS_PAUSED
    };
    const struct
    {
        Then then;
        const char* title;
    } cases[] = {
        {GIVES_UP, "Heimweh: it cannot be played"},
        {ENDS, "Heimweh"},
        {STOPS_PAUSED, "Heimweh"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        CISong* song = AddSong(wxString::Format("/m/song%d.mp3", c.then));
        song->SetTitle(wxS("Heimweh"));
        m_player->SetCurrentItem(song);
        ASSERT_TRUE(test::PumpUntil([this] { return m_player->loadState == VDMediaPlayer::LOAD_LOADED; }));
        Click(m_player, VDMediaPlayer::ID_PLAY);
        ASSERT_TRUE(WaitPlaying());
        Fake()->SetPositionMs(12000);
        if (c.then == STOPS_PAUSED)
            Click(m_player, VDMediaPlayer::ID_PAUSE);
        Fake()->ReportStop();
        if (c.then == ENDS)
            Fake()->Finish();
        test::PumpEventsOnce();
        Tick();
        Tick();
        test::PumpEventsOnce();
        EXPECT_TRUE(m_player->IsPlayShown());
        EXPECT_FALSE(m_player->IsTimerRunning());
        if (c.then == GIVES_UP) {
            EXPECT_EQ(wxMEDIASTATE_STOPPED, m_media->GetState());
        }
        EXPECT_EQ(wxString::FromUTF8(c.title), m_player->GetItemTitle());
        if (c.then != STOPS_PAUSED) {
            EXPECT_EQ(0, m_player->GetProgressSlider()->GetValue());
            EXPECT_EQ(wxS("00:00 / 03:25"), m_player->GetTimeText());
        }
        if (c.then != GIVES_UP)
            continue;
        // Play tries it again, and a second give-up is told again.
        g_fakeMedia.seeks.clear();
        Click(m_player, VDMediaPlayer::ID_PLAY);
        ASSERT_TRUE(WaitPlaying());
        EXPECT_EQ(std::vector<wxLongLong>{0}, g_fakeMedia.seeks);
        EXPECT_EQ(wxS("Heimweh"), m_player->GetItemTitle());
        Fake()->ReportStop();
        test::PumpEventsOnce();
        Tick();
        Tick();
        EXPECT_TRUE(m_player->IsPlayShown());
        EXPECT_EQ(wxS("Heimweh: it cannot be played"), m_player->GetItemTitle());
    }

}

// A play from the start shows the start while the engine still reports the
// position it had before: a new song's first play, and a song played again
// after the engine gave up on it. Once the engine reports where the play
// can be, what it reports is shown.
TEST_F(VDMediaPlayerGui, APlayFromTheStartShowsTheStartWhileTheEngineReportsThePositionBefore)
{
    const auto time = [this] {
        Tick();
        return m_player->GetTimeText();
    };
    m_player->SetCurrentItem(AddSong(wxS("/m/first.mp3")));
    ASSERT_TRUE(test::PumpUntil([this] { return m_player->loadState == VDMediaPlayer::LOAD_LOADED; }));
    Click(m_player, VDMediaPlayer::ID_PLAY);
    ASSERT_TRUE(WaitPlaying());
    Fake()->SetPositionMs(45000);
    ASSERT_EQ(wxS("00:45 / 03:25"), time());

    // The engine goes on reporting the first song's position.
    m_player->SetCurrentItem(AddSong(wxS("/m/second.mp3"), 6));
    ASSERT_TRUE(test::PumpUntil([this] { return m_player->loadState == VDMediaPlayer::LOAD_LOADED; }));
    Click(m_player, VDMediaPlayer::ID_PLAY);
    ASSERT_TRUE(WaitPlaying());
    EXPECT_EQ(wxS("00:00 / 00:06"), time());
    EXPECT_EQ(0, m_player->GetProgressSlider()->GetValue());
    Fake()->SetPositionMs(400);
    EXPECT_EQ(wxS("00:00 / 00:06"), time());
    Fake()->SetPositionMs(5000);
    EXPECT_EQ(wxS("00:05 / 00:06"), time());

    // Given up on at 00:05, and played again: the engine still says 00:05.
    Fake()->ReportStop();
    test::PumpEventsOnce();
    Tick();
    Tick();
    ASSERT_TRUE(m_player->IsPlayShown());
    Click(m_player, VDMediaPlayer::ID_PLAY);
    ASSERT_TRUE(WaitPlaying());
    Fake()->SetPositionMs(5000);
    EXPECT_EQ(wxS("00:00 / 00:06"), time());
    Fake()->SetPositionMs(300);
    EXPECT_EQ(wxS("00:00 / 00:06"), time());
    Fake()->SetPositionMs(1200);
    EXPECT_EQ(wxS("00:01 / 00:06"), time());
}

// The engine giving up on a song whose server takes no connection any more
// (killed without a word) says that the server cannot be reached.
TEST_F(VDMediaPlayerGui, AnEngineGivingUpOnAGoneServersSongSaysTheServerCannotBeReached)
{
    test::TempDir root;
    auto server = std::make_unique<test::LoopbackServer>(root.Path());
    ASSERT_TRUE(server->IsRunning());
    CISong* song = AddSong(server->Url("/file/song.mp3"));
    song->SetTitle(wxS("Heimweh"));
    m_player->SetCurrentItem(song);
    ASSERT_TRUE(test::PumpUntil([this] { return m_player->loadState == VDMediaPlayer::LOAD_LOADED; }));
    Click(m_player, VDMediaPlayer::ID_PLAY);
    ASSERT_TRUE(WaitPlaying());
    server.reset();
    Fake()->ReportStop();
    test::PumpEventsOnce();
    Tick();
    Tick();
    EXPECT_TRUE(m_player->IsPlayShown());
    EXPECT_EQ(wxS("Heimweh: the server cannot be reached"), m_player->GetItemTitle());
}

// An engine that, asked to play a file, neither begins nor stops has lost
// the file's error: once the file would long have begun, the bar stops at
// the start and says so. A stream's server may be slow to start: it is
// waited for.
TEST_F(VDMediaPlayerGui, AFileThatNeverBeginsIsToldButAStreamIsWaitedFor)
{
    test::TempDir root;
    test::LoopbackServer server(root.Path());
    ASSERT_TRUE(server.IsRunning());
    g_fakeMedia.playStalls = true;
    for (const bool stream : {false, true}) {
        SCOPED_TRACE(stream ? "stream" : "file");
        CISong* song = AddSong(stream ? server.Url("/file/song.mp3") : wxString(wxS("/m/song.mp3")));
        song->SetTitle(wxS("Heimweh"));
        m_player->SetCurrentItem(song);
        ASSERT_TRUE(test::PumpUntil([this] { return m_player->loadState == VDMediaPlayer::LOAD_LOADED; }));
        Click(m_player, VDMediaPlayer::ID_PLAY);
        ASSERT_TRUE(test::PumpUntil([this] { return !m_player->IsPlayShown(); }));
        for (int tick = 1; tick < PlaybackWatch::START_TICKS; ++tick)
            Tick();
        EXPECT_FALSE(m_player->IsPlayShown());
        EXPECT_EQ(wxS("Heimweh"), m_player->GetItemTitle());
        Tick();
        EXPECT_EQ(!stream, m_player->IsPlayShown());
        EXPECT_EQ(stream ? wxS("Heimweh") : wxS("Heimweh: it cannot be played"), m_player->GetItemTitle());
    }
}

TEST_F(VDMediaPlayerGui, WithoutAMediaControlOnlyTheNullItemIsTaken)
{
    auto* bare = new TestPlayer(m_owner);
    CISong* song = AddSong(wxS("/m/song.mp3"));
    bare->SetCurrentItem(song);
    EXPECT_EQ(nullptr, bare->GetCurrentItem());
    EXPECT_FALSE(bare->LoadCurrent());
    Click(bare, VDMediaPlayer::ID_PLAY);
    Click(bare, VDMediaPlayer::ID_PAUSE);
    bare->StopAndRewind();
    bare->SetCurrentItem(nullptr);
    EXPECT_EQ(0, bare->GetProgressPercent());
    test::PumpEventsOnce();
    EXPECT_TRUE(g_fakeMedia.loads.empty());
}

} // namespace
