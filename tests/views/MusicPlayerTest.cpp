// The music player: its play list copied from a list, asking its parent for
// songs, moving on to the next song that can play, the playing flags, refused
// songs; over fake engines, and once over libvlc with real Ogg songs.

#include "core/AppEvents.h"
#include "core/ContentList.h"
#include "tests/ui/PlaybackSupport.h"
#include "tests/ui/PlayerFixture.h"
#include "ui/VDSlider.h"
#include "ui/wxMultiMediaCtrl.h"
#include "views/MusicPlayer.h"

#include <gtest/gtest.h>

#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <algorithm>

namespace {

using test::FakeMediaBackend;
using test::g_fakeMedia;

const int PLAYER_ID = 6139;

// The player under test sits below a stretch spacer in the base fixture's owner window and is
// attached to a media control with fake engines. The load state and current song live here, and
// the player updates them through the pointers given to Attach, so tests read them directly.
// Handlers on the owner record what the player sends up to its parent.
class MusicPlayerGui : public test::PlayerFixture
{
protected:
    MusicPlayerGui() : m_player(new MusicPlayer(m_owner, PLAYER_ID)), m_list(&m_node)
    {
        m_owner->SetSizer(new wxBoxSizer(wxVERTICAL));
        m_owner->GetSizer()->AddStretchSpacer();
        m_owner->GetSizer()->Add(m_player, 0, wxEXPAND);
        m_media = new wxMultiMediaCtrl(m_player, 6140);
        m_media->Hide();
        m_player->Attach(m_media, &m_loadState, &m_current);
        m_frame->Layout();
        m_list.SetOwnsItems(false);
        // Command events travel from the player up to its owner, so the owner hears them here. The
        // checks run for every request in every test, and the recorded number is the song asked
        // for, -1 when no particular one is meant.
        m_owner->Bind(wxEVT_PLAY_SONG, [this](wxCommandEvent& event) {
            playRequests.push_back(event.GetInt());
            EXPECT_EQ(m_player, event.GetEventObject());
            EXPECT_EQ(PLAYER_ID, event.GetId());
        });
        // There is no Skip here, so the event ends at this handler. A handler bound later on the
        // same window runs first and must call Skip for this count to go on.
        m_owner->Bind(wxEVT_SONG_PLAYING_CHANGED, [this](wxCommandEvent& event) { ++playingChanges; });
    }

    // Songs named song0.mp3 ... in the list.
    void AddSongs(int count)
    {
        // Numbering starts at 0 on each call, so Song(n) is songn.mp3 only if the list was empty
        // before.
        for (int i = 0; i < count; ++i)
            m_list.Append(AddSong(wxString::Format("/m/song%d.mp3", i)), false);
    }
    // Looks in the test's own list, not in the player's copy, so it still finds a song that has
    // been removed from the queue or whose queue is gone.
    ContentItem* Song(int index) const { return m_list.GetItem(index); }
    // Asked for at each call because it depends on the control m_media points to at that moment;
    // it is of use only while the fake engines are in place.
    FakeMediaBackend* Fake() const { return FakeMediaBackend::Of(m_media); }
    bool WaitPlaying(ContentItem* song)
    {
        // Current song, engine state and playing flag must all agree at the same moment; events
        // are pumped until they do, and a timeout gives false.
        return test::PumpUntil([this, song] {
            return m_current == song && m_media->GetState() == wxMEDIASTATE_PLAYING && song->IsPlaying();
        });
    }
    std::vector<bool> Flags() const
    {
        // The flags are read from the test's list although the player works on a copy: both hold
        // the same song objects, so a flag set through one shows in the other.
        std::vector<bool> flags;
        for (int i = 0; i < m_list.GetCount(); ++i)
            flags.push_back(m_list.GetItem(i)->IsPlaying());
        return flags;
    }

    MusicPlayer* m_player;
    wxMultiMediaCtrl* m_media;
    int m_loadState = 0;
    ContentItem* m_current = nullptr;
    ContentList m_list;
    std::vector<int> playRequests;
    int playingChanges = 0;
    test::TempDir m_dir;
};

TEST_F(MusicPlayerGui, PlayWithNothingQueuedAsksTheParent)
{
    Click(m_player, VDMediaPlayer::ID_PLAY);
    EXPECT_EQ(std::vector<int>{-1}, playRequests);
    EXPECT_TRUE(g_fakeMedia.loads.empty());
}

TEST_F(MusicPlayerGui, PlayWithAQueueAndNoSongPlaysTheListsCurrentSong)
{
    AddSongs(3);
    // Set before SetPlayList, since the player takes a copy of the list as it is then.
    m_list.SetCurrent(1);
    m_player->SetPlayList(&m_list);
    Click(m_player, VDMediaPlayer::ID_PLAY);
    ASSERT_TRUE(WaitPlaying(Song(1)));
    EXPECT_TRUE(playRequests.empty());
    // The extra parentheses keep the commas in the braces from splitting the macro's arguments.
    EXPECT_EQ((std::vector<bool>{false, true, false}), Flags());
    EXPECT_GE(playingChanges, 1);

    // No current song in the list: the first.
    m_player->PlayIndex(-1);
    // The reset by PlayIndex(-1) also dropped the queue, so the list has to be handed over again
    // after this change.
    m_list.SetCurrent(-1);
    m_player->SetPlayList(&m_list);
    Click(m_player, VDMediaPlayer::ID_PLAY);
    ASSERT_TRUE(WaitPlaying(Song(0)));
}

TEST_F(MusicPlayerGui, TheEndOfASongPlaysTheNextThatCanPlay)
{
    AddSongs(5);
    // Song 0 can play and songs 1 and 2 cannot, so the end of song 0 must lead straight to song 3.
    m_node.refused = {Song(1), Song(2)};
    m_player->SetPlayList(&m_list);
    m_player->PlayIndex(0);
    ASSERT_TRUE(WaitPlaying(Song(0)));
    Fake()->Finish();
    ASSERT_TRUE(WaitPlaying(Song(3)));
    EXPECT_EQ((std::vector<bool>{false, false, false, true, false}), Flags());
    EXPECT_EQ(wxS("0:/m/song3.mp3"), g_fakeMedia.loads.back());
    EXPECT_TRUE(m_ui.messages.empty()) << "songs that cannot play are skipped silently";

    // The last song ends: the player stops, rewinds and stays on it, and
    // the song no longer counts as playing (a save of it is not refused).
    Fake()->Finish();
    ASSERT_TRUE(WaitPlaying(Song(4)));
    // Moves the position away from zero first; otherwise the slider and time checks below would
    // pass without any rewind. 30000 ms shows as 00:30.
    Fake()->SetPositionMs(30000);
    EXPECT_EQ(wxS("00:30 / 03:25"), m_player->GetTimeText());
    const int changesBefore = playingChanges;
    Fake()->Finish();
    ASSERT_TRUE(test::PumpUntil([this] { return m_player->IsPlayShown(); }));
    EXPECT_EQ(Song(4), m_current);
    EXPECT_EQ(0, m_player->GetProgressSlider()->GetValue());
    EXPECT_EQ(wxS("00:00 / 03:25"), m_player->GetTimeText());
    EXPECT_EQ((std::vector<bool>{false, false, false, false, false}), Flags());
    EXPECT_GT(playingChanges, changesBefore) << "the grid hears that nothing plays";
    EXPECT_EQ(3u, g_fakeMedia.loads.size()) << "songs 0, 3 and 4, each loaded once";

    // Play again: the same song from its start, flagged again.
    Click(m_player, VDMediaPlayer::ID_PLAY);
    ASSERT_TRUE(WaitPlaying(Song(4)));
    // Still three loads: playing the ended song again uses the media already loaded.
    EXPECT_EQ(3u, g_fakeMedia.loads.size());
}

TEST_F(MusicPlayerGui, ASongEndingWhenNoLaterSongCanPlayStops)
{
    AddSongs(3);
    // Everything after song 0 is refused, so the search for a next song runs off the end of the
    // list and the player stops where it is.
    m_node.refused = {Song(1), Song(2)};
    m_player->SetPlayList(&m_list);
    m_player->PlayIndex(0);
    ASSERT_TRUE(WaitPlaying(Song(0)));
    Fake()->Finish();
    ASSERT_TRUE(test::PumpUntil([this] { return m_player->IsPlayShown(); }));
    EXPECT_EQ(Song(0), m_current);
    EXPECT_EQ((std::vector<bool>{false, false, false}), Flags());
    EXPECT_EQ(1u, g_fakeMedia.loads.size());
}

TEST_F(MusicPlayerGui, ResetClearsEveryPlayingFlagAndTheQueue)
{
    AddSongs(3);
    m_player->SetPlayList(&m_list);
    m_player->PlayIndex(2);
    ASSERT_TRUE(WaitPlaying(Song(2)));
    // Index -1 is the reset. The checks up to the media state hold as soon as it returns, while
    // the play button is waited for with events pumped.
    m_player->PlayIndex(-1);
    EXPECT_EQ((std::vector<bool>{false, false, false}), Flags());
    EXPECT_EQ(nullptr, m_player->GetPlayList());
    EXPECT_EQ(nullptr, m_current);
    EXPECT_EQ(0, m_loadState);
    EXPECT_EQ(wxMEDIASTATE_STOPPED, m_media->GetState());
    ASSERT_TRUE(test::PumpUntil([this] { return m_player->IsPlayShown(); }));
    // Nothing queued again: play asks the parent.
    Click(m_player, VDMediaPlayer::ID_PLAY);
    EXPECT_EQ(std::vector<int>{-1}, playRequests);
}

TEST_F(MusicPlayerGui, ASongItsNodeCannotOpenIsRefusedWithAMessage)
{
    AddSongs(2);
    m_player->SetPlayList(&m_list);
    m_player->PlayIndex(0);
    ASSERT_TRUE(WaitPlaying(Song(0)));
    // Refused only now, so that song 0 is already playing and can be seen to stay current.
    // Choosing a song directly reports the refusal, unlike moving on at the end of a song, which
    // skips it silently.
    m_node.refused = {Song(1)};
    m_player->SetCurrentItem(Song(1));
    ASSERT_EQ(1u, m_ui.messages.size());
    EXPECT_EQ(wxS("Unable to play the current track"), m_ui.messages[0].text);
    EXPECT_EQ(wxS("Message"), m_ui.messages[0].caption);
    EXPECT_EQ(Song(0), m_current);
    EXPECT_EQ(1u, g_fakeMedia.loads.size());
}

TEST_F(MusicPlayerGui, QueueChangesKeepTheSongsFlagsRight)
{
    AddSongs(3);
    m_player->SetPlayList(&m_list);
    m_player->PlayIndex(1);
    ASSERT_TRUE(WaitPlaying(Song(1)));
    // A deleted song leaves the queue; the songs stay the list's.
    m_player->RemoveItem(Song(2));
    EXPECT_EQ(2, m_player->GetPlayList()->GetCount());
    // With song 2 out of the queue, song 1 is the last one, so its end stops the player although
    // the test's list still has a song after it.
    Fake()->Finish();
    ASSERT_TRUE(test::PumpUntil([this] { return m_player->IsPlayShown(); }));
    EXPECT_EQ(Song(1), m_current);

    // A new queue clears the old one's flags; none drops it and stops.
    m_player->SetPlayList(&m_list);
    EXPECT_EQ((std::vector<bool>{false, false, false}), Flags());
    // Three again, because the removal above touched only the player's copy.
    EXPECT_EQ(3, m_player->GetPlayList()->GetCount());
    m_player->SetPlayList(nullptr);
    EXPECT_EQ(nullptr, m_player->GetPlayList());
    EXPECT_EQ(3, m_list.GetCount());
}

TEST_F(MusicPlayerGui, DurationComesFromTheSong)
{
    // The engine never reports the media as loaded, so the total can come only from the song's own
    // 205 seconds: 3 x 60 + 25, shown as 03:25. The position reads as loading meanwhile.
    g_fakeMedia.reportsLoaded = false;
    m_list.Append(AddSong(wxS("/m/a.mp3"), 205), false);
    m_player->SetPlayList(&m_list);
    m_player->PlayIndex(0);
    EXPECT_EQ(wxS("Loading... / 03:25"), m_player->GetTimeText());
}

// Over libvlc: three one-second Ogg songs play through, the flag following.
TEST_F(MusicPlayerGui, RealEnginePlaysOggSongsThroughInOrder)
{
    test::UseSilentVLC();
    std::vector<wxString> paths;
    for (int i = 0; i < 3; ++i)
        paths.push_back(test::MakeTone(m_dir, wxString::Format("tone%d.ogg", i), 1));
    // The real engines, in a control made after the fakes are gone.
    m_engines.Restore();
    m_media->Destroy();
    m_media = new wxMultiMediaCtrl(m_player, 6140);
    m_media->Hide();
    // Attached again because the player still refers to the control destroyed above.
    m_player->Attach(m_media, &m_loadState, &m_current);
    for (const wxString& path : paths)
        m_list.Append(AddSong(path, 1), false);

    std::vector<ContentItem*> playedInOrder;
    m_owner->Bind(wxEVT_SONG_PLAYING_CHANGED, [this, &playedInOrder](wxCommandEvent& event) {
        // A change that leaves no song flagged adds nothing, so the end of the last song does not
        // lengthen the record. Three songs played through give exactly songs 0, 1 and 2.
        for (int i = 0; i < m_list.GetCount(); ++i) {
            if (m_list.GetItem(i)->IsPlaying()) {
                const std::vector<bool> flags = Flags();
                EXPECT_EQ(1, std::count(flags.begin(), flags.end(), true));
                playedInOrder.push_back(m_list.GetItem(i));
            }
        }
        event.Skip();
    });
    m_player->SetPlayList(&m_list);
    m_player->PlayIndex(0);
    // Waits for the state after the last song, not just its start: three songs recorded, the last
    // one current but no longer flagged, and the engine at rest. The long limit leaves room for
    // three real seconds of sound plus loading, and the assert guards the indexing below.
    ASSERT_TRUE(test::PumpUntil(
        [&] {
            return playedInOrder.size() == 3 && m_current == Song(2) && !Song(2)->IsPlaying() &&
                   m_player->IsPlayShown() && m_media->GetState() != wxMEDIASTATE_PLAYING;
        },
        30000));
    EXPECT_EQ(1, m_media->GetBackendIndex());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Song(i), playedInOrder[i]);
    // The bar stays on the last song, back at its start.
    EXPECT_EQ(wxS("00:00 / 00:01"), m_player->GetTimeText());
    EXPECT_EQ((std::vector<bool>{false, false, false}), Flags());
}

// Real key presses need the display to themselves.
using MusicPlayerScreenGui = MusicPlayerGui;

// Tab, pressed for real, goes from the control before the bar to the bar
// (whose Space plays and pauses), on through its sliders, whose arrows seek
// and set the volume, and out to the next control; Shift+Tab goes the same
// way back.
TEST_F(MusicPlayerScreenGui, TabGoesFromTheBarThroughItsSlidersWhoseArrowsMoveThem)
{
    auto* before = new wxTextCtrl(m_owner, wxID_ANY, wxS("before"));
    auto* after = new wxTextCtrl(m_owner, wxID_ANY, wxS("after"));
    // New windows go to the end of the tab order, so this one would come after the player; its
    // place in the sizer changes only the layout.
    before->MoveBeforeInTabOrder(m_player);
    m_owner->GetSizer()->Insert(0, before);
    m_owner->GetSizer()->Add(after);
    m_frame->Layout();
    m_frame->Raise();
    AddSongs(1);
    // As the envelope starts it: at full volume.
    m_player->PlayIndex(-1);
    m_player->SetPlayList(&m_list);
    m_player->PlayIndex(0);
    ASSERT_TRUE(WaitPlaying(Song(0)));
    // Paused, so that playback does not move the progress slider and only the arrow key can.
    Click(m_player, VDMediaPlayer::ID_PAUSE);
    ASSERT_TRUE(test::PumpUntil([this] { return m_player->IsPlayShown(); }));
    before->SetFocus();
    ASSERT_TRUE(test::PumpUntil([before] { return wxWindow::FindFocus() == before; }));

    VDSlider* progress = m_player->GetProgressSlider();
    VDSlider* volume = m_player->GetVolumeSlider();
    const int progressAt = progress->GetValue();
    const int volumeAt = volume->GetValue();
    wxUIActionSimulator input;
    // One key press and the window that must have the focus afterwards. For the arrow keys that is
    // the slider already focused: they change its value and must not move on.
    struct Step
    {
        int key;
        int modifiers;
        wxWindow* focus;
    };
    const Step steps[] = {{WXK_TAB, wxMOD_NONE, m_player}, {WXK_TAB, wxMOD_NONE, progress},
                          {WXK_RIGHT, wxMOD_NONE, progress}, {WXK_TAB, wxMOD_NONE, volume},
                          {WXK_LEFT, wxMOD_NONE, volume},    {WXK_TAB, wxMOD_NONE, after},
                          {WXK_TAB, wxMOD_SHIFT, volume},    {WXK_TAB, wxMOD_SHIFT, progress},
                          {WXK_TAB, wxMOD_SHIFT, m_player},  {WXK_TAB, wxMOD_SHIFT, before}};
    int number = 0;
    for (const Step& step : steps) {
        ++number;
        input.Char(step.key, step.modifiers);
        wxWindow* wanted = step.focus;
        EXPECT_TRUE(test::PumpUntil([wanted] { return wxWindow::FindFocus() == wanted; }, 3000))
            << "step " << number << ": the focus is on "
            << (wxWindow::FindFocus() ? wxWindow::FindFocus()->GetClassInfo()->GetClassName() : wxS("nothing"));
        if (step.key == WXK_RIGHT) {
            EXPECT_TRUE(test::PumpUntil([progress, progressAt] { return progress->GetValue() == progressAt + 1; }));
            ASSERT_FALSE(g_fakeMedia.seeks.empty());
            // The progress slider counts hundredths of the song: going from 0 to 1 in a song of
            // 205000 ms seeks to 2050 ms.
            EXPECT_EQ(m_media->Length() * (progressAt + 1) / 100, g_fakeMedia.seeks.back());
        }
        if (step.key == WXK_LEFT) {
            EXPECT_TRUE(test::PumpUntil([volume, volumeAt] { return volume->GetValue() == volumeAt - 1; }));
            ASSERT_FALSE(g_fakeMedia.volumes.empty());
            // The volume slider counts tenths, so a step from 10 to 9 sets 0.9.
            EXPECT_DOUBLE_EQ((volumeAt - 1) / 10.0, g_fakeMedia.volumes.back());
        }
    }
}

} // namespace
