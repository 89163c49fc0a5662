// The video envelope on the real engines under a display: ffmpeg's test
// picture plays inside the players' areas, never in a window of an engine's
// own, also after the shared control, made hidden, has moved into a player
// and while it moves on between players; double clicks on the picture, sent
// by xdotool, reach the players through the hook. The screen is read back.

#include "core/ContentList.h"
#include "tests/common/X11ScreenRect.h"
#include "tests/ui/PlaybackSupport.h"
#include "tests/views/VideoEnvelopeFixture.h"
#include "ui/wxMultiMediaCtrl.h"
#include "views/FullscreenVideoControl.h"
#include "views/ScrolledVideoPlayerControl.h"
#include "views/SingleVideoControl.h"
#include "views/ThumbnailVideoControl.h"
#include "views/ThumbnailVideoPlayer.h"
#include "views/VideoEnvelope.h"
#include "views/VideoPlayer.h"
#include "views/VideoWindowHook.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/image.h>
#include <wx/mediactrl.h>
#include <wx/timer.h>
#include <wx/tokenzr.h>

#include <algorithm>
#include <memory>
#include <set>

namespace {

// The windows shown on the screen's top level, by id.
std::set<wxString> ShownTopLevelWindows()
{
    std::set<wxString> ids;
    wxStringTokenizer lines(test::CaptureShell(wxS("xdotool search --maxdepth 1 --onlyvisible --name ''")), wxS("\n"));
    while (lines.HasMoreTokens())
        ids.insert(lines.GetNextToken());
    return ids;
}

// How much of the window shows strong colour on the screen (0 to 1).
double ColouredShare(wxWindow* window)
{
    return test::ColouredShare(test::CaptureScreen(window->GetScreenRect()));
}

// The middle of the part of the rectangle on the screen (without a window
// manager a full-screen dialog may stand partly off it).
wxPoint VisibleMiddle(const wxRect& rect)
{
    const int left = std::max(rect.x, 0);
    const int top = std::max(rect.y, 0);
    return wxPoint((left + rect.GetRight()) / 2, (top + rect.GetBottom()) / 2);
}

void DoubleClickAt(const wxPoint& point)
{
    test::RunShell(
        wxString::Format("xdotool mousemove --sync %d %d click --repeat 2 --delay 80 1", point.x, point.y));
}

// Where the X server has the window.
void DoubleClickOn(wxWindow* window)
{
    wxRect rect = test::GetX11ScreenRect(window);
    if (rect.IsEmpty())
        rect = window->GetScreenRect();
    DoubleClickAt(VisibleMiddle(rect));
}

class VideoEmbeddingGui : public test::VideoEnvelopeFixture
{
protected:
    VideoEmbeddingGui() { m_events = std::make_unique<test::MediaEventLog>(Media()); }

    void AddClip(const wxString& name, const wxString& codec)
    {
        m_list.Append(AddVideo(test::MakeTestVideo(m_dir, name, 60, codec), 60, 320, 240), false);
    }
    void Show()
    {
        m_before = ShownTopLevelWindows();
        m_envelope->SetContent(&m_list);
        m_envelope->Activate();
        ASSERT_TRUE(
            test::PumpWithIdleUntil([this] { return m_envelope->GetView() == Tiles() && Tiles()->IsShownOnScreen(); }));
        m_list.SetCurrent(0);
    }
    bool WaitPlaying()
    {
        return test::PumpWithIdleUntil(
            [this] { return Media()->GetState() == wxMEDIASTATE_PLAYING && Media()->Tell() > 0; });
    }
    // The picture fills most of the control inside the player's area on the
    // screen, and the position goes on rising.
    void ExpectPictureIn(wxWindow* area, const char* where)
    {
        ASSERT_EQ(area, Media()->GetParent()) << where;
        double share = 0;
        EXPECT_TRUE(test::PumpWithIdleUntil([&] { return (share = ColouredShare(Media())) > 0.5; }))
            << where << ": " << share;
        const wxFileOffset position = Media()->Tell();
        EXPECT_TRUE(test::PumpWithIdleUntil([&] { return Media()->Tell() > position + 300; })) << where;
        std::set<wxString> added = ShownTopLevelWindows();
        for (const wxString& id : m_before)
            added.erase(id);
        EXPECT_TRUE(added.empty()) << where << ": a window of the engine's own, " << *added.begin();
    }
    void PlayInTheTile(int engine)
    {
        Key(Tiles(), WXK_SPACE);
        ASSERT_TRUE(WaitPlaying());
        EXPECT_EQ(engine, Media()->GetBackendIndex());
        ExpectPictureIn(Tiles()->GetInlinePlayer()->GetVideoArea(), "tile");
    }

    std::unique_ptr<test::MediaEventLog> m_events;
    std::set<wxString> m_before;
    test::TempDir m_dir;
};

TEST_F(VideoEmbeddingGui, LibvlcPlaysInsideTheTileAndFollowsTheControlToTheSingleView)
{
    AddClip(wxS("clip.ogg"), wxS("libtheora -q:v 6"));
    Show();
    PlayInTheTile(wxMultiMediaCtrl::ENGINE_VLC);
    Key(Tiles(), WXK_RETURN);
    ASSERT_TRUE(test::PumpWithIdleUntil([this] { return m_envelope->GetView() == m_envelope->GetSingleView(); }));
    ExpectPictureIn(SinglePlayer()->GetVideoArea(), "single view");
    EXPECT_EQ(1u, m_events->Count(wxEVT_MEDIA_LOADED)) << "moved, not loaded again";
}

// Looks at the full-screen dialog from its modal loop, then double-clicks
// the picture there, which should end it; ends it itself when that fails.
class FullScreenProbe : public wxTimer
{
public:
    explicit FullScreenProbe(VideoPlayer* player) : m_player(player) { Start(20); }

    bool ran = false;
    bool fullScreen = false;
    bool inDialog = false;
    bool endedByDoubleClick = true;
    bool clicked = false;

private:
    void Notify() override
    {
        FullscreenVideoControl* dialog = m_player->GetFullScreenDialog();
        if (!dialog || !dialog->IsModal())
            return;
        if (!ran) {
            ran = true;
            fullScreen = dialog->IsFullScreen() && m_player->IsFullScreen();
            inDialog = m_player->GetParent() == dialog;
            m_deadline = wxGetLocalTimeMillis() + 10000;
            // Without a window manager nothing puts it on the screen.
            dialog->SetSize(0, 0, 800, 600);
        } else if (!clicked) {
            // Input reaches the picture only once the X server shows it
            // where the dialog's layout put it, with no other window (the
            // engine's own, while it moves its output) over it.
            wxWindow* picture = m_player->GetVideoArea()->GetMedia()->GetBackendHandle();
            const wxRect shown = test::GetX11ScreenRect(picture);
            const wxPoint point = VisibleMiddle(shown);
            if (shown.IsEmpty() || shown != picture->GetScreenRect() ||
                test::GetX11ScreenRect(dialog).GetSize() != wxSize(800, 600) || !test::IsX11WindowAt(picture, point)) {
                if (wxGetLocalTimeMillis() > m_deadline)
                    dialog->EndModal(0);
                return;
            }
            clicked = true;
            m_deadline = wxGetLocalTimeMillis() + 10000;
            DoubleClickAt(point);
        } else if (wxGetLocalTimeMillis() > m_deadline) {
            endedByDoubleClick = false;
            dialog->EndModal(0);
        }
    }

    VideoPlayer* m_player;
    wxLongLong m_deadline;
};

TEST_F(VideoEmbeddingGui, DoubleClicksOnLibvlcsPictureReachThePlayers)
{
    AddClip(wxS("first.ogg"), wxS("libtheora -q:v 6"));
    AddClip(wxS("second.ogg"), wxS("libtheora -q:v 6"));
    Show();
    PlayInTheTile(wxMultiMediaCtrl::ENGINE_VLC);
    ASSERT_NE(nullptr, m_envelope->GetVideoWindowHook());

    // The inline player hands the double click to the tiles, which open the
    // video on its own.
    int tileDoubleClicks = 0;
    Tiles()->Bind(wxEVT_LEFT_DCLICK, [&tileDoubleClicks](wxMouseEvent& event) {
        ++tileDoubleClicks;
        event.Skip();
    });
    DoubleClickOn(Media());
    ASSERT_TRUE(test::PumpWithIdleUntil([&] { return tileDoubleClicks >= 1; }));
    ASSERT_TRUE(test::PumpWithIdleUntil([this] { return m_envelope->GetView() == m_envelope->GetSingleView(); }));
    ExpectPictureIn(SinglePlayer()->GetVideoArea(), "single view");

    // The single player took the hook with the control: full screen and back.
    FullScreenProbe probe(SinglePlayer());
    DoubleClickOn(Media());
    ASSERT_TRUE(test::PumpWithIdleUntil([&] { return probe.ran && !SinglePlayer()->IsFullScreen(); }, 30000));
    EXPECT_TRUE(probe.clicked) << "the picture never showed in the dialog";
    EXPECT_TRUE(probe.fullScreen);
    EXPECT_TRUE(probe.inDialog);
    EXPECT_TRUE(probe.endedByDoubleClick);
    EXPECT_EQ(m_envelope->GetSingleView(), SinglePlayer()->GetParent());
    ExpectPictureIn(SinglePlayer()->GetVideoArea(), "back from full screen");
    EXPECT_EQ(1u, m_events->Count(wxEVT_MEDIA_LOADED));

    // A video the single player loads itself has no hook: a double click on
    // its picture reaches the picture and nothing more.
    wxCommandEvent next(wxEVT_BUTTON, SingleVideoControl::ID_NEXT);
    m_envelope->GetSingleView()->GetEventHandler()->ProcessEvent(next);
    ASSERT_TRUE(m_events->WaitFor(wxEVT_MEDIA_LOADED, 2));
    EXPECT_EQ(nullptr, m_envelope->GetVideoWindowHook());
    Click(SinglePlayer(), 6249);
    ASSERT_TRUE(WaitPlaying());
    int pictureDoubleClicks = 0;
    Media()->GetBackendHandle()->Bind(wxEVT_LEFT_DCLICK, [&pictureDoubleClicks](wxMouseEvent& event) {
        ++pictureDoubleClicks;
        event.Skip();
    });
    DoubleClickOn(Media());
    ASSERT_TRUE(test::PumpWithIdleUntil([&] { return pictureDoubleClicks >= 1; }));
    test::PumpEventsOnce();
    EXPECT_FALSE(SinglePlayer()->IsFullScreen());
    EXPECT_EQ(nullptr, SinglePlayer()->GetFullScreenDialog());
}

} // namespace
