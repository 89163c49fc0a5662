// The slideshow tool and its player under a display: the remembered pace,
// the show driven tick by tick through posted timer events (the player's own
// clock is turned away), clicks and keys, photos shrunk and centred, the
// music file checks, the music starting over during a show on a silent
// engine, and the show that starts without the settings window.

#include "core/AppEvents.h"
#include "phototools/PhotoToolOpeners.h"
#include "phototools/SlideShow.h"
#include "phototools/SlideShowPlayer.h"
#include "tests/app/RecordingLog.h"
#include "tests/phototools/ShownParentFixture.h"
#include "tests/ui/Canvas.h"
#include "tests/ui/PlaybackSupport.h"
#include "ui/wxMultiMediaCtrl.h"
#include "views/ThumbnailStrip.h"

#include <wx/choice.h>
#include <wx/config.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/mediactrl.h>
#include <wx/textctrl.h>
#include <wx/translation.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// The JPEG's colour, give or take what its compression changed.
const char* Named(const wxColour& colour)
{
    // The bounds leave room for a few levels of JPEG drift: (254, 0, 0) still counts as red, while
    // (200, 0, 0) passes neither test and ends as "other".
    const auto high = [](unsigned char value) { return value > 230; };
    const auto low = [](unsigned char value) { return value < 25; };
    if (low(colour.Red()) && low(colour.Green()) && low(colour.Blue()))
        return "black";
    if (high(colour.Red()) && low(colour.Green()) && low(colour.Blue()))
        return "red";
    if (low(colour.Red()) && high(colour.Green()) && low(colour.Blue()))
        return "green";
    if (low(colour.Red()) && low(colour.Green()) && high(colour.Blue()))
        return "blue";
    return "other";
}

// Records the end events the player posts.
class EndSink : public wxEvtHandler
{
public:
    // The sink listens to itself, so a player handed its address can post to it directly, without
    // any window in between.
    EndSink() { Bind(wxEVT_SLIDESHOW_CLOSED, &EndSink::OnEnded, this); }
    void OnEnded(wxCommandEvent& event)
    {
        // A count, not a flag, so that a test can also tell that the show has not ended yet, or
        // that it ended exactly once.
        ++ends;
        lastInt = event.GetInt();
        lastId = event.GetId();
    }
    int ends = 0;
    // Both start at -1 because the tests expect 0 from the event; a 0 therefore proves that an
    // event wrote it.
    int lastInt = -1;
    int lastId = -1;
};

// Runs players and settings windows under a config file of its own. Players made by Play have
// their timer pointed at m_clock: it still runs and reports its interval, but its events reach
// nobody, so a show moves only when a test posts a tick, a click or a key. The first photo is up
// as soon as the constructor returns.
class SlideShowGui : public test::ShownParentFixture
{
protected:
    void SetUp() override
    {
        ShownParentFixture::SetUp();
        test::UseSilentVLC();
        WritePicture(wxS("wiz_btn_body_half.png"), 60, 24, *wxLIGHT_GREY);
        WritePicture(wxS("dlg_btn_bottom.png"), 80, 24, *wxLIGHT_GREY);
        m_configPath = m_configDir.File(wxS("Config.txt"));
        // An own file in a private folder lets a test read back from disk what the tool stored,
        // and keeps one test's pace from reaching the next.
        m_config = new wxFileConfig(wxString(), wxString(), m_configPath, wxString(), wxCONFIG_USE_LOCAL_FILE);
        // Set returns the config it replaces without deleting it, so the old one must be kept here
        // to be put back in TearDown.
        m_previousConfig = wxConfigBase::Set(m_config);
        // The new config starts empty, so the graphics path has to be carried over from the one it
        // replaces.
        m_config->Write(wxS("/Paths/Graphics"), m_previousConfig->Read(wxS("/Paths/Graphics")));
    }
    void TearDown() override
    {
        // The base is torn down while m_config is still in force, so windows that go with it do
        // not meet a config that is already deleted.
        ShownParentFixture::TearDown();
        // Set puts the old config back and returns m_config, which is freed here. Its destructor
        // still flushes to the file, and m_configDir, a member, exists until after TearDown.
        delete wxConfigBase::Set(m_previousConfig);
    }

    // Solid JPEGs of the media folder, in the test node's list.
    std::unique_ptr<ContentList> MakeColours(const std::vector<std::pair<const char*, wxSize>>& photos)
    {
        auto list = std::make_unique<ContentList>(&m_node);
        list->SetMediaType(1);
        // The photos below come from bare new and are deleted nowhere in the tests, so the list
        // has to own them.
        list->SetOwnsItems(true);
        for (const auto& photo : photos) {
            // Colour and size make up the name, so photos that differ in either get files of their
            // own. Asking for the same pair again writes the same file anew, which the test of
            // spoiled photos relies on.
            const wxString path = m_media.File(wxString::Format(wxS("%s-%dx%d.jpg"), photo.first, photo.second.x,
                                                                photo.second.y));
            EXPECT_EQ(0, test::RunShell(wxString::Format(wxS("convert -size %dx%d xc:%s '%s'"), photo.second.x,
                                                         photo.second.y, photo.first, path)));
            list->Append(new CIPhoto(path), true);
        }
        return list;
    }
    std::unique_ptr<ContentList> MakeRgb()
    {
        // "lime" is full green, (0, 255, 0), which Named reports as "green". The colour name
        // "green" means a half-bright green and would come out as "other".
        return MakeColours({{"red", {64, 48}}, {"lime", {64, 48}}, {"blue", {64, 48}}});
    }

    // A player over the list whose clock no longer reaches it.
    SlideShowPlayer* Play(ContentList* list, int seconds, const wxString& music = wxString())
    {
        // The caller must delete the player: with a sink given, it stays alive after its show has
        // ended.
        auto* player = new SlideShowPlayer(list, m_parent, &m_sink, seconds, music);
        // Changing the owner does not stop the timer, so IsRunning and GetInterval still tell what
        // the player set. This has to happen before events are pumped, or a real tick could slip
        // in.
        player->GetTimer().SetOwner(&m_clock, SlideShowPlayer::ID_TICK);
        return player;
    }

    static void Post(wxWindow* window, wxEvent& event)
    {
        event.SetEventObject(window);
        // wxPostEvent queues a clone, so the caller's event may live on the stack. The pump then
        // delivers it from the event loop, as the toolkit would. The window may be gone afterwards
        // and is not touched again here.
        wxPostEvent(window->GetEventHandler(), event);
        test::PumpEventsOnce();
    }
    static void Tick(SlideShowPlayer* player)
    {
        // What the player's own timer would send.
        wxTimer timer(player, SlideShowPlayer::ID_TICK);
        // The event keeps the address of the local timer. That is sound because Post pumps before
        // it returns, while the timer still exists.
        wxTimerEvent tick(timer);
        Post(player, tick);
    }
    static void Click(SlideShowPlayer* player, wxEventType type)
    {
        wxMouseEvent click(type);
        Post(player, click);
    }

    // What the player's client area shows at a point (its centre by default).
    static wxImage Shown(SlideShowPlayer* player, const wxSize& area)
    {
        // Drawing to a canvas in memory makes the result independent of the display's size and of
        // other windows, and lets a test ask for an area such as 600 x 500.
        test::Canvas canvas(area.x, area.y);
        player->Draw(canvas.Dc(), area);
        return canvas.Image();
    }
    static wxColour Centre(SlideShowPlayer* player)
    {
        // Photos are drawn centred, so even a 64 x 48 one covers the middle of a full screen;
        // black there would mean that no photo is drawn.
        const wxSize area = player->GetClientSize();
        return test::Pixel(Shown(player, area), area.x / 2, area.y / 2);
    }

    static void SelectInterval(SlideShow* show, int index)
    {
        // SetSelection sends no event by itself, so the choice event is sent by hand after it. The
        // index counts from 0: index 2 is three seconds.
        show->GetIntervalChoice()->SetSelection(index);
        wxCommandEvent choice(wxEVT_CHOICE, SlideShow::ID_INTERVAL);
        choice.SetInt(index);
        show->GetEventHandler()->ProcessEvent(choice);
    }
    static void PressPlay(SlideShow* show)
    {
        wxCommandEvent play(wxEVT_BUTTON, SlideShow::ID_PLAY);
        // ProcessEvent runs the handler before it returns, so GetPlayer can be checked straight
        // after the press.
        show->GetEventHandler()->ProcessEvent(play);
    }

    // The window is returned even if its creation failed, and is then left hidden. The caller
    // deletes it, or leaves it to its parent.
    SlideShow* Open(ContentList* list)
    {
        auto* show = new SlideShow(list, m_parent, 6012, wxS("Slideshow"), wxS("Slideshow"), wxDefaultPosition,
                                   wxSize(640, 480), wxDEFAULT_FRAME_STYLE, wxS("SlideShow"));
        if (show->IsCreated())
            show->Show();
        return show;
    }

    test::TempDir m_configDir;
    wxString m_configPath;
    wxFileConfig* m_config = nullptr;
    wxConfigBase* m_previousConfig = nullptr;
    EndSink m_sink;
    // Nothing is bound to this handler, so the timer events sent to it have no effect. It must
    // outlive the players whose timers point at it.
    wxEvtHandler m_clock;
};

TEST_F(SlideShowGui, ThePaceIsRememberedAndAStrangeOneFallsBackToFiveSeconds)
{
    auto list = MakeRgb();
    SlideShow* show = Open(list.get());
    ASSERT_TRUE(show->IsCreated());
    wxChoice* choice = show->GetIntervalChoice();
    ASSERT_EQ(7u, choice->GetCount());
    // No pace is stored yet, so this is the default.
    EXPECT_EQ(wxS("Five Seconds"), choice->GetStringSelection());
    SelectInterval(show, 2);
    delete show;
    // wxFileConfig holds changes in memory until it is flushed; without this the file read next
    // could lack the new value.
    m_config->Flush();
    const wxString written = test::CaptureShell(wxS("cat ") + test::ShellQuote(m_configPath));
    // The stored number is the pace in seconds, not the index: choosing index 2 writes 3.
    EXPECT_NE(wxNOT_FOUND, written.Find(wxS("[Slideshow]\nInterval=3"))) << written;

    struct Case
    {
        long stored;  // 0: no key
        const char* shown;
    };
    // Seven entries stand for one to seven seconds, so 3 and 7 are taken as stored, while 9, -2
    // and a missing key fall back to five.
    for (const Case& c : {Case{3, "Three Seconds"}, Case{9, "Five Seconds"}, Case{0, "Five Seconds"},
                          Case{-2, "Five Seconds"}, Case{7, "Seven Seconds"}}) {
        if (c.stored)
            m_config->Write(wxS("/Slideshow/Interval"), c.stored);
        else
            m_config->DeleteEntry(wxS("/Slideshow/Interval"));
        SlideShow* reopened = Open(list.get());
        EXPECT_EQ(wxString(c.shown), reopened->GetIntervalChoice()->GetStringSelection()) << c.stored;
        delete reopened;
    }
}

TEST_F(SlideShowGui, EachTickShowsTheNextPhotoAndTheOneAfterTheLastEndsTheShow)
{
    auto list = MakeRgb();
    SlideShowPlayer* player = Play(list.get(), 2);
    ASSERT_TRUE(player->IsStarted());
    EXPECT_TRUE(player->IsFullScreen());
    EXPECT_TRUE(player->IsShown());
    // Two seconds, given to the timer in milliseconds.
    EXPECT_EQ(2000, player->GetTimer().GetInterval());
    EXPECT_STREQ("red", Named(Centre(player)));
    // The screen shows it too, once the window covers it.
    EXPECT_TRUE(test::PumpUntil(
        [&] {
            // The window manager may cover the screen some time after IsShown is true, so the real
            // pixel is polled and not read once.
            const wxSize client = player->GetClientSize();
            const wxPoint middle = player->ClientToScreen(wxPoint(client.x / 2, client.y / 2));
            // Named returns a plain char pointer; the std::string makes this a comparison of text
            // and not of addresses.
            return std::string("red") == Named(test::Pixel(test::CaptureScreen(wxRect(middle, wxSize(1, 1))), 0, 0));
        }));

    for (const char* next : {"green", "blue"}) {
        Tick(player);
        EXPECT_STREQ(next, Named(Centre(player)));
        EXPECT_EQ(0, m_sink.ends);
    }
    // Three photos take three ticks: to green, to blue, and past the last one, which ends the
    // show.
    Tick(player);
    ASSERT_TRUE(test::PumpUntil([&] { return m_sink.ends == 1; }));
    EXPECT_EQ(0, m_sink.lastInt);
    EXPECT_EQ(0, m_sink.lastId);
    EXPECT_FALSE(player->GetTimer().IsRunning());
    delete player;
}

TEST_F(SlideShowGui, ClicksMoveOnAndKeysOrARightClickEndAtOnce)
{
    auto list = MakeRgb();
    SlideShowPlayer* player = Play(list.get(), 3);
    // The clock is stopped first, so that finding it running after the click proves that the click
    // started it afresh with the full interval.
    player->GetTimer().Stop();
    Click(player, wxEVT_LEFT_DOWN);
    EXPECT_STREQ("green", Named(Centre(player)));
    EXPECT_TRUE(player->GetTimer().IsRunning());
    EXPECT_EQ(3000, player->GetTimer().GetInterval());
    Click(player, wxEVT_LEFT_DOWN);
    EXPECT_STREQ("blue", Named(Centre(player)));
    EXPECT_EQ(0, m_sink.ends);
    Click(player, wxEVT_LEFT_DOWN);
    ASSERT_TRUE(test::PumpUntil([&] { return m_sink.ends == 1; }));
    delete player;

    struct Case
    {
        const char* name;
        std::function<void(SlideShowPlayer*)> end;
    };
    const Case cases[] = {
        {"key up", [](SlideShowPlayer* p) { wxKeyEvent key(wxEVT_KEY_UP); key.m_keyCode = 'A'; Post(p, key); }},
        {"right up", [](SlideShowPlayer* p) { Click(p, wxEVT_RIGHT_UP); }},
    };
    for (const Case& c : cases) {
        // The sink is shared by all the shows of this test, so the count must start again for each
        // one.
        m_sink.ends = 0;
        SlideShowPlayer* ended = Play(list.get(), 3);
        c.end(ended);
        EXPECT_TRUE(test::PumpUntil([&] { return m_sink.ends == 1; })) << c.name;
        // The first photo is still up: the key or right click ended the show without moving it on.
        EXPECT_STREQ("red", Named(Centre(ended))) << c.name;
        EXPECT_FALSE(ended->GetTimer().IsRunning()) << c.name;
        delete ended;
    }
}

// Silently: a message box would cover the show and take its keys. A photo
// that does not load gets no turn of black: the show goes from the photo
// before it to the one after, first, middle or last.
TEST_F(SlideShowGui, APhotoThatDoesNotLoadIsPassedOverSilently)
{
    struct Spoil
    {
        const char* what;
        std::function<void(const wxString& path)> spoil;
    };
    // The ASSERT macros return from the function they stand in, so they need these lambdas to
    // return void; a failure there leaves the lambda, not the test.
    const Spoil spoils[] = {
        {"its file vanished", [](const wxString& path) { ASSERT_TRUE(wxRemoveFile(path)); }},
        {"its file is cut short",
         [](const wxString& path) {
             // Half the file stays, so it exists and still begins like a JPEG. Finding the file is
             // thus not enough to accept it; it has to be read.
             const wxULongLong size = wxFileName::GetSize(path);
             ASSERT_EQ(0, test::RunShell(wxString::Format(wxS("truncate -s %llu '%s'"),
                                                          static_cast<unsigned long long>(size.GetValue() / 2),
                                                          path)));
         }},
    };
    struct Place
    {
        int spoiled;
        std::vector<std::string> shown;
    };
    const Place places[] = {{0, {"green", "blue"}}, {1, {"red", "blue"}}, {2, {"red", "green"}}};
    for (const Spoil& s : spoils) {
        for (const Place& p : places) {
            SCOPED_TRACE(std::string(s.what) + ", photo " + std::to_string(p.spoiled));
            // Made anew on every round: the same paths are written again, which also repairs the
            // file the round before has spoiled.
            auto list = MakeColours({{"red", {64, 48}}, {"lime", {320, 240}}, {"blue", {64, 48}}});
            s.spoil(list->GetItem(p.spoiled)->GetPath());
            m_sink.ends = 0;
            // The log is caught before the player exists, because with photo 0 spoiled the failed
            // load already happens in the constructor.
            test::RecordingLog log;
            SlideShowPlayer* player = Play(list.get(), 2);
            EXPECT_EQ(p.shown[0], Named(Centre(player)));
            // With photo 1 spoiled the show goes red, blue, end; with photo 2 spoiled red, green,
            // end. Two good photos take two ticks either way.
            Tick(player);
            EXPECT_EQ(p.shown[1], Named(Centre(player)));
            EXPECT_EQ(0, m_sink.ends);
            // The last photo shown keeps its turn; the next tick ends the show.
            Tick(player);
            EXPECT_TRUE(test::PumpUntil([&] { return m_sink.ends == 1; }));
            delete player;
            EXPECT_TRUE(log.records.empty()) << log.Texts(wxLOG_Error);
        }
    }
}

TEST_F(SlideShowGui, LargePhotosShrinkToFitAndSmallOnesKeepTheirSizeCentred)
{
    auto list = MakeColours({{"red", {6000, 4000}}, {"blue", {100, 80}}});
    SlideShowPlayer* player = Play(list.get(), 2);
    const wxSize area(600, 500);
    // 6000 x 4000 into 600 x 500: 600 x 400, 50 down.
    wxImage large = Shown(player, area);
    // The scale is the smaller of 600/6000 and 500/4000, so 0.1. The photo covers rows 50 to 449;
    // the samples stay a pixel or so off its edges, where scaling may blend colours.
    EXPECT_STREQ("black", Named(test::Pixel(large, 300, 48)));
    EXPECT_STREQ("red", Named(test::Pixel(large, 300, 51)));
    EXPECT_STREQ("red", Named(test::Pixel(large, 300, 448)));
    EXPECT_STREQ("black", Named(test::Pixel(large, 300, 451)));
    EXPECT_STREQ("red", Named(test::Pixel(large, 1, 250)));
    EXPECT_STREQ("red", Named(test::Pixel(large, 598, 250)));
    Tick(player);
    // 100 x 80 at (250, 210).
    wxImage small = Shown(player, area);
    // The photo covers columns 250 to 349 and rows 210 to 289. Stretched to fit it would be 600 x
    // 480, and the points expected black here would be blue.
    EXPECT_STREQ("black", Named(test::Pixel(small, 249, 250)));
    EXPECT_STREQ("blue", Named(test::Pixel(small, 251, 250)));
    EXPECT_STREQ("blue", Named(test::Pixel(small, 348, 250)));
    EXPECT_STREQ("black", Named(test::Pixel(small, 350, 250)));
    EXPECT_STREQ("black", Named(test::Pixel(small, 300, 209)));
    EXPECT_STREQ("blue", Named(test::Pixel(small, 300, 211)));
    EXPECT_STREQ("blue", Named(test::Pixel(small, 300, 288)));
    EXPECT_STREQ("black", Named(test::Pixel(small, 300, 290)));
    delete player;
}

TEST_F(SlideShowGui, PlayRunsTheShowAndItsEndBringsTheWindowBackForAnother)
{
    auto list = MakeRgb();
    SlideShow* show = Open(list.get());
    SelectInterval(show, 1);
    PressPlay(show);
    SlideShowPlayer* player = show->GetPlayer();
    ASSERT_NE(nullptr, player);
    EXPECT_EQ(2, player->GetSeconds());
    EXPECT_EQ(show, player->GetParent());
    EXPECT_EQ(nullptr, player->GetMusic());
    // The show's items are the tool's, not the caller's list.
    player->GetTimer().SetOwner(&m_clock, SlideShowPlayer::ID_TICK);
    EXPECT_STREQ("red", Named(Centre(player)));
    // After the third tick the show is over and the settings window lets its player go, so the
    // pointer must not be used past this loop.
    for (int i = 0; i < 3; ++i)
        Tick(player);
    ASSERT_TRUE(test::PumpUntil([&] { return show->GetPlayer() == nullptr; }));
    EXPECT_TRUE(show->IsShown());
    PressPlay(show);
    EXPECT_NE(nullptr, show->GetPlayer());
    // The second show is still running; its player is a child of the settings window and goes with
    // it.
    delete show;
}

// Keys pressed for real on the display (Escape, Space, a letter) end the
// show started by Play at once, and the settings window stays for another.
TEST_F(SlideShowGui, RealKeysEndTheShowStartedByPlay)
{
    auto list = MakeRgb();
    SlideShow* show = Open(list.get());
    for (int key : {int(WXK_ESCAPE), int(WXK_SPACE), int('Q')}) {
        SCOPED_TRACE(key);
        PressPlay(show);
        SlideShowPlayer* player = show->GetPlayer();
        ASSERT_NE(nullptr, player);
        player->GetTimer().SetOwner(&m_clock, SlideShowPlayer::ID_TICK);
        // The simulator types into whichever window has the keyboard, so the key must wait until
        // the player is on screen and active.
        ASSERT_TRUE(test::PumpUntil([&] { return player->IsShownOnScreen() && player->IsActive(); }));
        wxUIActionSimulator input;
        input.Char(key);
        EXPECT_TRUE(test::PumpUntil([&] { return show->GetPlayer() == nullptr; }, 5000));
        EXPECT_TRUE(show->IsShown());
    }
    delete show;
}

TEST_F(SlideShowGui, MusicFilesAreCheckedWhenChosenAndAgainAtPlay)
{
    auto list = MakeRgb();
    SlideShow* show = Open(list.get());
    const wxString text = m_media.File(wxS("notes.txt"));
    ASSERT_TRUE(test::WriteTextFile(text, wxS("not music")));
    show->AcceptMusicFile(text);
    ASSERT_EQ(1u, m_ui.messages.size());
    EXPECT_EQ(wxS("Invalid music file"), m_ui.messages[0].text);
    EXPECT_EQ(wxS("Slide Show"), m_ui.messages[0].caption);
    EXPECT_TRUE(m_ui.messages[0].style & wxICON_EXCLAMATION);
    EXPECT_TRUE(show->GetMusicText()->IsEmpty());

    const wxString song = test::FixturePath(wxS("song_cbr128.mp3"));
    show->AcceptMusicFile(song);
    EXPECT_EQ(song, show->GetMusicText()->GetValue());
    EXPECT_EQ(1u, m_ui.messages.size());

    // A music file gone by Play: the show runs silent.
    const wxString gone = test::MakeTone(m_media, wxS("gone.wav"), 1);
    // The file exists while it is chosen and is removed before Play, so the second check alone can
    // notice that it is gone.
    show->AcceptMusicFile(gone);
    ASSERT_TRUE(wxRemoveFile(gone));
    PressPlay(show);
    ASSERT_NE(nullptr, show->GetPlayer());
    EXPECT_EQ(nullptr, show->GetPlayer()->GetMusic());
    EXPECT_TRUE(show->GetPlayer()->IsStarted());
    delete show;

    // Every photo taken out of the strip: nothing to play.
    SlideShow* emptied = Open(list.get());
    emptied->EnableStripEditing();
    emptied->GetStrip()->RemoveAll();
    PressPlay(emptied);
    EXPECT_EQ(nullptr, emptied->GetPlayer());
    // The second message is the one about the photos, which also shows that the vanished music
    // file raised none.
    ASSERT_EQ(2u, m_ui.messages.size());
    EXPECT_EQ(wxS("There are no photos to display"), m_ui.messages[1].text);
    // This caption is "Slideshow", while the music message has "Slide Show"; both are compared
    // exactly.
    EXPECT_EQ(wxS("Slideshow"), m_ui.messages[1].caption);
    delete emptied;
}

TEST_F(SlideShowGui, MusicStartsWithTheShowAndPlaysAgainAfterEachStop)
{
    auto list = MakeRgb();
    const wxString tone = test::MakeTone(m_media, wxS("tone.wav"), 1);
    // Made without Play, since here the player's own timer has to stay connected. Three photos at
    // seven seconds give 21 seconds, time enough for a short tone to end and start over.
    auto* player = new SlideShowPlayer(list.get(), m_parent, &m_sink, 7, tone);
    test::MediaEventLog events(player);
    ASSERT_NE(nullptr, player->GetMusic());
    EXPECT_FALSE(player->GetMusic()->IsShown());
    ASSERT_TRUE(events.WaitFor(wxEVT_MEDIA_PLAY, 1));
    EXPECT_TRUE(player->IsStarted());
    EXPECT_EQ(SlideShowPlayer::ID_TICK, player->GetTimer().GetId());
    EXPECT_EQ(7000, player->GetTimer().GetInterval());
    // A second play event means that the music began again after it had run out.
    ASSERT_TRUE(events.WaitFor(wxEVT_MEDIA_PLAY, 2, 20000));
    EXPECT_GE(events.Count(wxEVT_MEDIA_STOP), 1u);
    // The show goes on through the restarts.
    EXPECT_TRUE(player->GetTimer().IsRunning());
    EXPECT_EQ(0, m_sink.ends);
    delete player;
    // Events the media control left in the queue are handled now, while the fixture still stands.
    test::PumpEventsOnce();
}

TEST_F(SlideShowGui, WithoutTheSettingsWindowAShowStartsAtOnceAndGoesByItself)
{
    m_config->Write(wxS("/Slideshow/ShowDlg"), false);
    auto list = MakeColours({{"red", {64, 48}}, {"blue", {64, 48}}});
    // False says that no settings window was opened, not that the show failed.
    EXPECT_FALSE(OpenSlideShow(list.get(), m_parent));
    EXPECT_EQ(nullptr, wxWindow::FindWindowByName(wxS("SlideShow")));
    SlideShowPlayer* player = nullptr;
    // The opener hands out no pointer to the player, so it is looked up among the top-level
    // windows by its type.
    for (wxWindow* window : wxTopLevelWindows) {
        if (auto* found = dynamic_cast<SlideShowPlayer*>(window))
            player = found;
    }
    ASSERT_NE(nullptr, player);
    EXPECT_EQ(m_parent, player->GetParent());
    EXPECT_TRUE(player->IsStarted());
    // With no pace stored, this way in uses four seconds, while the settings window shows five.
    EXPECT_EQ(4, player->GetSeconds());
    EXPECT_EQ(nullptr, player->GetMusic());
    player->GetTimer().SetOwner(&m_clock, SlideShowPlayer::ID_TICK);
    // Its items outlive the list it was given.
    list.reset();
    EXPECT_STREQ("red", Named(Centre(player)));
    Tick(player);
    EXPECT_STREQ("blue", Named(Centre(player)));
    // The weak reference turns null when the window is destroyed. Nobody deletes this player: it
    // was given no sink and removes itself at its end.
    wxWeakRef<wxWindow> alive(player);
    Tick(player);
    // Destroyed windows go at idle time.
    EXPECT_TRUE(test::PumpUntil([&] {
        wxTheApp->ProcessIdle();
        return !alive;
    }));
    EXPECT_EQ(0, m_sink.ends);

    // Without photos the window opens all the same, to say there are none.
    ContentList none(&m_node);
    // True although ShowDlg is still off: an empty list overrides that setting.
    EXPECT_TRUE(OpenSlideShow(&none, m_parent));
    wxWindow* window = wxWindow::FindWindowByName(wxS("SlideShow"));
    ASSERT_NE(nullptr, window);
    delete window;
}

TEST_F(SlideShowGui, ASecondOpenFocusesTheFirstAndALanguageChangeKeepsThePace)
{
    auto list = MakeRgb();
    EXPECT_TRUE(OpenSlideShow(list.get(), m_parent));
    auto* show = dynamic_cast<SlideShow*>(wxWindow::FindWindowByName(wxS("SlideShow")));
    ASSERT_NE(nullptr, show);
    EXPECT_EQ(6012, show->GetId());
    EXPECT_EQ(wxS("Slideshow (3 photos)"), show->GetTitle());
    EXPECT_TRUE(show->HasFlag(wxFRAME_TOOL_WINDOW));
    EXPECT_TRUE(show->HasFlag(wxFRAME_FLOAT_ON_PARENT));
    EXPECT_FALSE(OpenSlideShow(list.get(), m_parent));
    EXPECT_EQ(show, wxWindow::FindWindowByName(wxS("SlideShow")));

    // Just two of the seven entries are translated, so the rest must stay in English, as "One
    // Second" does below.
    test::TempDir catalogs;
    ASSERT_TRUE(test::WriteCatalog(catalogs.Path(), wxS("fr"), wxS("ZoltSlides"),
                                   wxS("msgid \"Two Seconds\"\nmsgstr \"Deux secondes\"\n\n"
                                       "msgid \"Seven Seconds\"\nmsgstr \"Sept secondes\"\n")));
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(catalogs.Path());
    auto* translations = new wxTranslations;
    // Set takes ownership of the object.
    wxTranslations::Set(translations);
    translations->SetLanguage(wxS("fr"));
    ASSERT_TRUE(translations->AddCatalog(wxS("ZoltSlides")));
    SelectInterval(show, 1);
    wxCommandEvent changed(wxEVT_LANGUAGE_CHANGED);
    show->GetEventHandler()->ProcessEvent(changed);
    wxChoice* choice = show->GetIntervalChoice();
    ASSERT_EQ(7u, choice->GetCount());
    // The entry at index 1 is still selected, though its text has changed: the pace is kept by
    // position, not by label.
    EXPECT_EQ(wxS("Deux secondes"), choice->GetStringSelection());
    EXPECT_EQ(wxS("Sept secondes"), choice->GetString(6));
    EXPECT_EQ(wxS("One Second"), choice->GetString(0));
    // This deletes the translations, so later tests see English texts again.
    wxTranslations::Set(nullptr);
    delete show;
}

} // namespace
