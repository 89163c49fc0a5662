// The movie preview panel on the installed skin, driving a renderer of the
// test's own: the play and pause keys, the ticks, the time text, the display
// modes and the empty tool area.

#include "core/CIPhoto.h"
#include "moviemaker/MMCIPhoto.h"
#include "moviemaker/MMProjectRenderer.h"
#include "moviemaker/MMVideoPlayer.h"
#include "moviemaker/ScrolledMMVideoPlayerControl.h"
#include "tests/common/TestSupport.h"
#include "tests/common/WindowTreeDump.h"
#include "tests/core/Sandbox.h"
#include "tests/ui/SkinFixture.h"
#include "ui/ControlsDocument.h"
#include "ui/TextFitting.h"
#include "ui/VDBitmapButton.h"
#include "ui/VDSlider.h"
#include "ui/VDSliderEvent.h"

#include <gtest/gtest.h>

#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include <memory>

namespace {

using test::ShellQuote;

// Answers from fields and counts the calls.
class FakeRenderer : public MMProjectRenderer
{
public:
    void RenderProject(MMProject*, wxString, const Progress&) override {}
    void Play() override
    {
        // The state changes within the call, so the player sees the new state as soon as it asks.
        ++plays;
        state = STATE_RUNNING;
    }
    void Stop() override
    {
        ++stops;
        state = STATE_STOPPED;
    }
    void Pause() override
    {
        ++pauses;
        state = STATE_PAUSED;
    }
    int GetState() override { return state; }
    // A seek is only recorded, in milliseconds. It does not move the position field, which tests
    // set themselves.
    void SetPosition(const wxTimeSpan& at) override { seeks.push_back(at.GetMilliseconds().GetValue()); }
    wxTimeSpan GetPosition() override { return wxTimeSpan::Milliseconds(position); }
    void SetWindowSize(const wxSize& size) override { windowSize = size; }
    wxSize GetWindowSize() override { return windowSize; }
    bool IsFullScreen() override { return fullScreen; }
    void SetFullScreen(bool on) override { fullScreen = on; }

    int plays = 0;
    int stops = 0;
    int pauses = 0;
    int state = STATE_STOPPED;
    // In milliseconds. Playing does not advance it, so each test decides how far the movie has
    // come.
    long long position = 0;
    std::vector<long long> seeks;
    wxSize windowSize;
    bool fullScreen = false;
};

// Builds a shown frame holding one player whose renderer is the fake, with no item set. Tests then
// change the fake's fields, send events to the player and read back the fake's counts and the
// state of the tools. Nothing moves on by itself: a test that needs a tick calls UpdatePosition().
class MMVideoPlayerGui : public ::testing::Test
{
protected:
    MMVideoPlayerGui()
    {
        // The order matters: the path is configured before the skin loads, and the skin loads
        // before the player that takes its tools from it is built.
        m_config->Write(wxS("/Paths/Graphics"), wxS("graphics"));
        EXPECT_TRUE(m_skin.Load());
        m_frame = new wxFrame(nullptr, wxID_ANY, wxS("preview"), wxPoint(0, 0), wxSize(640, 480));
        m_frame->SetSizer(new wxBoxSizer(wxVERTICAL));
        m_player = new MMVideoPlayer(m_frame, 0);
        m_frame->GetSizer()->Add(m_player, 1, wxEXPAND);
        // The renderer is swapped in before SetItem(nullptr), so that call already runs against
        // the fake.
        m_player->m_renderer = &m_renderer;
        m_player->SetItem(nullptr);
        m_renderer.SetOwnerWindow(m_player->GetVideoControl());
        m_frame->Show();
        m_frame->Layout();
        // Showing a top-level window can take effect only after events are processed, so the loop
        // runs until the player is really visible.
        EXPECT_TRUE(test::PumpUntil([&] { return m_player->IsShownOnScreen(); }));
    }
    ~MMVideoPlayerGui() override
    {
        // At once: the player reaches the test's renderer.
        delete m_frame;
    }

    // Makes a plain orange picture of the given size with ImageMagick and wraps it in a movie item
    // lasting the given seconds. The returned pointer stays owned by m_items, so it is valid until
    // the fixture ends and must not be deleted by a test.
    MMCIPhoto* Photo(const wxString& name, int seconds, const wxString& size = wxS("64x48"))
    {
        const wxString path = m_media.File(name);
        EXPECT_EQ(test::RunShell(wxS("convert -size ") + size + wxS(" xc:orange ") + ShellQuote(path)), 0);
        auto* photo = new MMCIPhoto(new CIPhoto(path));
        // The library would make it; here the picture is its own thumbnail.
        photo->GetLibraryItem()->SetThumbnail(wxImage(path));
        photo->SetDuration(seconds);
        m_items.emplace_back(photo);
        return photo;
    }

    wxWindow* Tool(int id) { return m_player->FindWindow(id); }
    // Yields null if the tool is missing or is not a VDSlider; the tests use the result without
    // checking.
    VDSlider* Position() { return dynamic_cast<VDSlider*>(Tool(MMVideoPlayer::ID_POSITION)); }
    // Hands the event straight to the player's handler, so the test does not depend on keyboard
    // focus.
    void Key(int code)
    {
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = code;
        m_player->GetEventHandler()->ProcessEvent(key);
    }
    // Reaches the player without the button itself, so it works even for a tool that is hidden or
    // disabled at that moment.
    void Click(int id)
    {
        wxCommandEvent click(wxEVT_BUTTON, id);
        m_player->GetEventHandler()->ProcessEvent(click);
    }

    // Members are built in this order and destroyed in reverse. The renderer and the items are
    // still alive while the destructor body deletes the frame, which the player's pointers to them
    // require.
    test::HomeSandbox m_sandbox;
    test::ScopedConfig m_config;
    ControlsDocument m_skin;
    test::ActiveEventLoop m_loop;
    test::TempDir m_media;
    FakeRenderer m_renderer;
    wxFrame* m_frame;
    MMVideoPlayer* m_player;
    std::vector<std::unique_ptr<MMContentItemBase>> m_items;
};

TEST_F(MMVideoPlayerGui, SkinGivesEveryTool)
{
    // The ids are written as numbers, so the test does not follow along if the player's constants
    // change.
    for (int id : {6269, 6270, 6271, 6272, 6273, 6274, 6275})
        EXPECT_NE(Tool(id), nullptr) << id;
    EXPECT_EQ(m_player->GetVideoControl()->GetName(), wxS("ScrolledMMVideoPlayerControl"));
    EXPECT_EQ(m_player->GetVideoControl()->GetId(), 1);
}

TEST_F(MMVideoPlayerGui, SpaceTogglesPlayAndPauseAndOtherKeysDoNothing)
{
    m_player->SetItem(Photo(wxS("a.jpg"), 10));
    Key(WXK_SPACE);
    EXPECT_EQ(m_renderer.plays, 1);
    EXPECT_TRUE(m_player->IsPlaying());
    EXPECT_FALSE(Tool(MMVideoPlayer::ID_PLAY)->IsShown());
    EXPECT_TRUE(Tool(MMVideoPlayer::ID_PAUSE)->IsShown());
    Key('A');
    Key(WXK_RETURN);
    EXPECT_EQ(m_renderer.plays, 1);
    EXPECT_EQ(m_renderer.pauses, 0);
    Key(WXK_SPACE);
    EXPECT_EQ(m_renderer.pauses, 1);
    EXPECT_FALSE(m_player->IsPlaying());
    EXPECT_TRUE(Tool(MMVideoPlayer::ID_PLAY)->IsShown());
    // The play tool clicked while playing pauses.
    Key(WXK_SPACE);
    // The count of plays stays at the 2 made by the space key, while pauses goes from 1 to 2.
    Click(MMVideoPlayer::ID_PLAY);
    EXPECT_EQ(m_renderer.plays, 2);
    EXPECT_EQ(m_renderer.pauses, 2);
}

TEST_F(MMVideoPlayerGui, TickThatFindsTheRendererStoppedResetsThePlayer)
{
    m_player->SetItem(Photo(wxS("a.jpg"), 10));
    Click(MMVideoPlayer::ID_PLAY);
    m_renderer.position = 4000;
    m_player->UpdatePosition();
    // The slider runs in percent of the item: 4000 ms of 10 seconds is 40.
    EXPECT_EQ(Position()->GetValue(), 40);
    // The state is set directly instead of through Stop(), which leaves the counter alone. The one
    // stop expected below is therefore the player's own call.
    m_renderer.state = MMProjectRenderer::STATE_STOPPED;
    m_renderer.position = 0;
    m_player->UpdatePosition();
    EXPECT_EQ(Position()->GetValue(), 0);
    EXPECT_TRUE(Tool(MMVideoPlayer::ID_PLAY)->IsShown());
    EXPECT_FALSE(m_player->IsPlaying());
    EXPECT_EQ(m_renderer.stops, 1) << "the end's";
}

TEST_F(MMVideoPlayerGui, TimeTextShowsPositionAndDuration)
{
    m_player->SetItem(Photo(wxS("a.jpg"), 10));
    m_renderer.position = 7400;
    // 7400 ms shows as 7 seconds, cut and not rounded up. No tick happened since the position was
    // set, so the text asks the renderer itself.
    EXPECT_EQ(m_player->GetTimeText(), wxS("00:00:07 / 00:00:10"));
    EXPECT_EQ(m_player->GetFileName(), wxS("a.jpg"));

    // A duration of zero leaves nothing to divide the position by, so the slider has to stay at 0
    // even with the renderer at 5 seconds.
    m_player->SetItem(Photo(wxS("b.jpg"), 0));
    m_renderer.position = 0;
    EXPECT_EQ(m_player->GetTimeText(), wxS("00:00:00 / 00:00:00"));
    Click(MMVideoPlayer::ID_PLAY);
    m_renderer.position = 5000;
    m_player->UpdatePosition();
    EXPECT_EQ(Position()->GetValue(), 0) << "no duration, no progress";
}

TEST_F(MMVideoPlayerGui, LongFileNameIsCutBeforeTheTimeText)
{
    const wxString name = wxString(wxS('n'), 150) + wxS(".jpg");
    m_player->SetItem(Photo(name, 10));
    wxClientDC dc(m_player);
    const wxRect rect = m_player->GetFileNameRect(dc);
    ASSERT_GT(rect.width, 0);
    // Makes sure the name really is too wide; otherwise the check for the dots would prove
    // nothing.
    EXPECT_GT(dc.GetTextExtent(name).x, rect.width);
    EXPECT_TRUE(EllipsizeText(dc, name, rect.width, dc.GetFont()).EndsWith(wxS("...")));
    const wxRect slider = Position()->GetRect();
    // The time text takes its width from the slider's right end, and the name has to stop before
    // that.
    EXPECT_LE(rect.GetRight(), slider.GetRight() - dc.GetTextExtent(m_player->GetTimeText()).x);
}

TEST_F(MMVideoPlayerGui, FitAndActualSizeSwitchTheirButtonsAndPlaceThePicture)
{
    EXPECT_FALSE(Tool(MMVideoPlayer::ID_FIT)->IsEnabled()) << "starts fitted";
    EXPECT_TRUE(Tool(MMVideoPlayer::ID_ACTUAL_SIZE)->IsEnabled());
    EXPECT_TRUE(Tool(MMVideoPlayer::ID_FULL_SCREEN)->IsEnabled());

    m_player->SetItem(Photo(wxS("small.jpg"), 10, wxS("64x48")));
    // Differs from the photo's 64x48 on purpose: the renderer's window must take the video size,
    // while the still picture keeps its own.
    m_player->SetVideoSize(wxSize(100, 80));
    Click(MMVideoPlayer::ID_ACTUAL_SIZE);
    EXPECT_TRUE(Tool(MMVideoPlayer::ID_FIT)->IsEnabled());
    EXPECT_FALSE(Tool(MMVideoPlayer::ID_ACTUAL_SIZE)->IsEnabled());
    EXPECT_TRUE(Tool(MMVideoPlayer::ID_FULL_SCREEN)->IsEnabled());
    EXPECT_EQ(m_renderer.windowSize, wxSize(100, 80));
    ScrolledMMVideoPlayerControl* control = m_player->GetVideoControl();
    const wxSize client = control->GetClientSize();
    // Centred at its own size: in a 600x400 area the corner would be at 268, 176.
    EXPECT_EQ(control->GetPictureRect(), wxRect((client.x - 64) / 2, (client.y - 48) / 2, 64, 48));

    Click(MMVideoPlayer::ID_FIT);
    EXPECT_FALSE(Tool(MMVideoPlayer::ID_FIT)->IsEnabled());
    EXPECT_TRUE(Tool(MMVideoPlayer::ID_ACTUAL_SIZE)->IsEnabled());
    EXPECT_EQ(m_renderer.windowSize, client);
    EXPECT_EQ(control->GetPictureRect(), wxRect((client.x - 64) / 2, (client.y - 48) / 2, 64, 48))
        << "centred, not enlarged";
    // A photo larger than the area fills it along one side and is centred
    // along the other.
    m_player->SetItem(Photo(wxS("tall.jpg"), 10, wxS("200x1600")));
    const wxRect tall = control->GetPictureRect();
    // Height is the limiting side: in an area 400 high, 200x1600 shrinks to 50x400 and leaves
    // equal margins left and right.
    EXPECT_EQ(tall.height, client.y);
    EXPECT_LT(tall.width, client.x);
    EXPECT_EQ(tall.y, 0);
    EXPECT_EQ(tall.x, (client.x - tall.width) / 2);

    Click(MMVideoPlayer::ID_FULL_SCREEN);
    EXPECT_TRUE(m_renderer.fullScreen);
}

TEST_F(MMVideoPlayerGui, PositionSliderSeeksWithinTheItem)
{
    m_player->SetItem(Photo(wxS("a.jpg"), 10));
    Position()->SetValue(50);
    // The event is sent through the slider, as a user's drag would be, and carries the same value
    // the slider holds.
    VDSliderEvent moved(wxEVT_VDSLIDER_CHANGED, MMVideoPlayer::ID_POSITION, 50);
    moved.SetEventObject(Position());
    Position()->GetEventHandler()->ProcessEvent(moved);
    // Exactly one seek, so neither setting the item nor SetValue() may add another. Half of 10
    // seconds is 5000 ms.
    ASSERT_EQ(m_renderer.seeks.size(), 1u);
    EXPECT_EQ(m_renderer.seeks[0], 5000);
}

TEST_F(MMVideoPlayerGui, WithoutItemTheToolRowIsHiddenAndTheAreaEmpty)
{
    EXPECT_FALSE(m_player->HasItem());
    EXPECT_FALSE(Tool(MMVideoPlayer::ID_PLAY)->IsShown());
    const wxColour empty = m_skin.GetColour(wxS("MMVideoPlayer"), wxS("EmptyControlAreaBackgroundColor"));
    // Without a valid colour and an area of some height, the pixel comparison below would mean
    // nothing.
    ASSERT_TRUE(empty.IsOk());
    const wxRect area = m_player->GetToolArea();
    ASSERT_GT(area.height, 0);
    const wxImage shot = test::CaptureScreen(m_player);
    ASSERT_TRUE(shot.IsOk());
    // The capture is of the player alone, so the tool area's coordinates index the image directly.
    const wxPoint middle(area.x + area.width / 2, area.y + area.height / 2);
    EXPECT_EQ(wxColour(shot.GetRed(middle.x, middle.y), shot.GetGreen(middle.x, middle.y),
                       shot.GetBlue(middle.x, middle.y)),
              empty);

    m_player->SetItem(Photo(wxS("a.jpg"), 10));
    EXPECT_TRUE(Tool(MMVideoPlayer::ID_PLAY)->IsShown());
    // Taking the item away again must undo what setting it did, not just leave the first empty
    // state intact.
    m_player->SetItem(nullptr);
    EXPECT_FALSE(Tool(MMVideoPlayer::ID_PLAY)->IsShown());
    EXPECT_TRUE(m_player->GetFileName().empty());
}

TEST_F(MMVideoPlayerGui, ScreenshotWithAnItem)
{
    m_player->SetItem(Photo(wxS("holiday_at_the_sea.jpg"), 12, wxS("320x240")));
    m_renderer.position = 3000;
    // Passes once the picture is saved; its contents are not compared here.
    EXPECT_TRUE(test::SaveScreenshot(m_player, wxS("mm_video_player.png")));
}

} // namespace
