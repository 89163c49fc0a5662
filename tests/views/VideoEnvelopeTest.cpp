// The video envelope on the shipped skin over fake engines: its views and
// the shared media control, the tiles' selection, zoom and keys, the single
// view's stepping and its web nodes, stopping on a view change and on a
// removed drive; and a snapshot over the real engines into a real library.

#include "core/AppEvents.h"
#include "core/ContentList.h"
#include "core/NodeRegistry.h"
#include "core/PhotoToolServices.h"
#include "core/ProgramFolders.h"
#include "library/NodeDB.h"
#include "tests/core/Sandbox.h"
#include "tests/ui/PlaybackSupport.h"
#include "tests/ui/PlayerFixture.h"
#include "tests/core/NodeFakes.h"
#include "ui/DlgDBDeletePrompt.h"
#include "ui/VDBitmapButton.h"
#include "ui/VDSlider.h"
#include "ui/wxMultiMediaCtrl.h"
#include "views/DetailsVideoControl.h"
#include "views/ScrolledVideoPlayerControl.h"
#include "views/SingleVideoControl.h"

#include <wx/webview.h>
#include "views/ThumbnailVideoControl.h"
#include "views/ThumbnailVideoPlayer.h"
#include "views/VideoEnvelope.h"
#include "views/VideoPlayer.h"
#include "views/ViewFunctions.h"

#include <gtest/gtest.h>

#include <wx/config.h>
#include <wx/filename.h>
#include <wx/radiobut.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

namespace {

using test::g_fakeMedia;

// A node whose videos open in the desktop's browser.
class WebVideoNode : public test::PlayerNode
{
public:
    // The override is the node's one difference from PlayerNode. A video counts as this node's
    // through SetOwner, so a test that uses it must set the owner on each item.
    bool OpensVideosInWebBrowser() override { return true; }
};

// A node whose videos play in a page of the single view.
class PageVideoNode : public test::PlayerNode
{
public:
    // As above, but for videos shown in a page inside the single view. Its test expects the page
    // in place of the player, and the player again when an ordinary video follows.
    bool PlaysVideosInBrowser() override { return true; }
};

// Base of the tests here. It puts one envelope over a list that each test fills, then Show hands
// the list over and waits for a view. Key, Mouse and Command push events straight into a window's
// handler, so what they cause can mostly be checked on the next line; PumpUntil is for what
// arrives through the event loop, such as the engine's state.
class VideoEnvelopeGui : public test::PlayerFixture
{
protected:
    VideoEnvelopeGui() : m_list(&m_node)
    {
        // The list only refers to its videos, so several lists can hold items from AddVideo
        // without deleting them twice.
        m_list.SetOwnsItems(false);
        m_list.SetMediaType(ContentItem::MEDIA_VIDEO);
        m_envelope = new VideoEnvelope(m_owner, 6199, wxDefaultPosition, wxSize(600, 480));
        m_owner->SetSizer(new wxBoxSizer(wxVERTICAL));
        // Proportion 1 with wxEXPAND lets the envelope fill its parent, so the sizes in the tests
        // come from the frame's layout and not from the 600 by 480 given above.
        m_owner->GetSizer()->Add(m_envelope, 1, wxEXPAND);
        m_frame->Layout();
    }
    // The body runs before the members go, so the envelope is destroyed while m_list, which it may
    // still show, is alive. Pumping once afterwards lets events that are already queued run out
    // before the base fixture is taken down.
    ~VideoEnvelopeGui() override
    {
        m_envelope->Destroy();
        test::PumpEventsOnce();
    }

    void AddVideos(int count, int seconds = 65)
    {
        // The paths need not exist, since the fake engines open no file. Numbers start at 0, so
        // clip1.avi is item 1 of an empty list. The default length of 65 seconds runs over a
        // minute, which shows up as 00:01:05 in the length text.
        for (int i = 0; i < count; ++i)
            m_list.Append(AddVideo(wxString::Format("/media/u/A/clip%d.avi", i), seconds, 320, 240), false);
    }
    void Show()
    {
        // The content goes in before Activate, so that the envelope has its list when it picks a
        // view. The wait's result is not checked here; a test that depends on the view checks it
        // itself.
        m_envelope->SetContent(&m_list);
        m_envelope->Activate();
        test::PumpUntil([this] { return m_envelope->GetView() != nullptr; });
    }
    ThumbnailVideoControl* Tiles() const { return m_envelope->GetThumbnailView(); }
    // The tile of the index made current and played by Return; the shared
    // media control, playing.
    wxMultiMediaCtrl* PlayTileByReturn(int index)
    {
        // Return acts on the current tile, so the index is made current first. The tile must not
        // be playing already: Return on a playing tile opens the single view instead, which is how
        // the tests use a second Return.
        m_list.SetCurrent(index);
        Key(Tiles(), WXK_RETURN);
        wxMultiMediaCtrl* media = m_envelope->GetMediaCtrl();
        EXPECT_TRUE(test::PumpUntil([media] { return media->GetState() == wxMEDIASTATE_PLAYING; }));
        return media;
    }
    // The event is built by hand and handled before the call returns, with no regard to the
    // keyboard focus. A test about where real keys go has to use wxUIActionSimulator instead.
    static void Key(wxWindow* window, int code, bool shift = false)
    {
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = code;
        key.m_shiftDown = shift;
        key.SetEventObject(window);
        window->GetEventHandler()->ProcessEvent(key);
    }
    static void Mouse(wxWindow* window, wxEventType type, const wxPoint& at)
    {
        wxMouseEvent mouse(type);
        mouse.SetPosition(at);
        // Only a press carries the left button as down; a motion or release sent through here
        // carries it as up. The position is in the window's client coordinates, as wxMouseEvent
        // has it.
        mouse.m_leftDown = type == wxEVT_LEFT_DOWN;
        mouse.SetEventObject(window);
        window->GetEventHandler()->ProcessEvent(mouse);
    }
    // A point on the tile for Mouse, in the middle across but only a third of the way down: for a
    // tile 120 wide and 90 high it lies 60 right of and 30 below the corner.
    wxPoint TileCentre(int index) const
    {
        wxRect tile;
        Tiles()->TileRect(index, tile);
        // TileRect works in the coordinates of the whole scrolled area, and CalcScrolledPosition
        // turns them into client ones. Without it the point would miss the tile as soon as the
        // view is scrolled.
        return Tiles()->CalcScrolledPosition(tile.GetTopLeft()) + wxPoint(tile.width / 2, tile.height / 3);
    }
    // The selected indexes in rising order, so a test can compare them with a plain list such as
    // {3, 4}. The current item counts only if it is also selected; the two are kept apart.
    std::vector<int> Selected() const
    {
        std::vector<int> selected;
        for (int i = 0; i < m_list.GetCount(); ++i)
            if (m_list.GetItem(i)->IsSelected())
                selected.push_back(i);
        return selected;
    }
    // Sends a tool's or a menu's command to the envelope without the button itself, so neither the
    // button's state nor the focus plays a part.
    void Command(wxEventType type, int id)
    {
        wxCommandEvent command(type, id);
        m_envelope->GetEventHandler()->ProcessEvent(command);
    }

    ContentList m_list;
    // The parent window owns the envelope, and the destructor destroys whichever one this points
    // to at the end. A test that replaces it must destroy the old one itself.
    VideoEnvelope* m_envelope;
};

TEST_F(VideoEnvelopeGui, TheEnvelopeHoldsItsViewsAndTheSharedMediaControl)
{
    EXPECT_EQ(6199, m_envelope->GetId());
    EXPECT_EQ(VideoEnvelope::ID_THUMBNAIL_VIEW, Tiles()->GetId());
    EXPECT_EQ(VideoEnvelope::ID_SINGLE_VIEW, m_envelope->GetSingleView()->GetId());
    ASSERT_NE(nullptr, m_envelope->GetMediaCtrl());
    // The engines' controls carry the id and the name.
    wxWindow* engine = m_envelope->GetMediaCtrl()->GetBackendHandle();
    ASSERT_NE(nullptr, engine);
    EXPECT_EQ(VideoEnvelope::ID_MEDIA, engine->GetId());
    EXPECT_EQ(wxS("mediaCtrl"), engine->GetName());
    AddVideos(2);
    Show();
    EXPECT_EQ(Tiles(), m_envelope->GetView());
    // The one media control is a child of the player that uses it at the moment. With the tiles
    // shown that is the inline player's video area.
    EXPECT_EQ(Tiles()->GetInlinePlayer()->GetVideoArea(), m_envelope->GetMediaCtrl()->GetParent());
    auto* thumbnailsTool = dynamic_cast<VDBitmapButton*>(m_envelope->FindWindow(VideoEnvelope::ID_SHOW_THUMBNAILS));
    ASSERT_NE(nullptr, thumbnailsTool);
    EXPECT_TRUE(thumbnailsTool->IsSelected());
    // 65 seconds are one minute and five seconds; the position before the slash is zero because
    // nothing has played.
    EXPECT_EQ(wxS("00:00:00 / 00:01:05"), ThumbnailVideoControl::LengthText(m_list.GetItem(0)));
}

TEST_F(VideoEnvelopeGui, TheDetailsToolListsTheVideosAndARowOpensInTheSingleView)
{
    AddVideos(3);
    Show();
    Command(wxEVT_BUTTON, VideoEnvelope::ID_SHOW_DETAILS);
    DetailsVideoControl* grid = m_envelope->GetDetailsView();
    ASSERT_NE(nullptr, grid);
    EXPECT_EQ(VideoEnvelope::ID_DETAILS_VIEW, grid->GetId());
    EXPECT_EQ(static_cast<ControlBase*>(grid), m_envelope->GetView());
    EXPECT_TRUE(grid->IsShown());
    EXPECT_FALSE(Tiles()->IsShown());
    EXPECT_TRUE(static_cast<VDBitmapButton*>(m_envelope->FindWindow(VideoEnvelope::ID_SHOW_DETAILS))->IsSelected());
    ASSERT_EQ(3, grid->GetNumberRows());
    // The last column holds the path. Row numbers are list indexes, so row 1 is clip1.avi.
    EXPECT_EQ(wxS("/media/u/A/clip1.avi"), grid->GetCellValue(1, grid->GetNumberCols() - 1));

    // A double click on a row opens that video on its own.
    wxGridEvent click(grid->GetId(), wxEVT_GRID_CELL_LEFT_DCLICK, grid, 1, 1);
    // The event names row 1 and column 1. The row alone decides which video opens, and it becomes
    // the list's current item as well.
    grid->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(static_cast<ControlBase*>(m_envelope->GetSingleView()), m_envelope->GetView());
    EXPECT_EQ(1, m_list.GetCurrent());
    EXPECT_FALSE(grid->IsShown());
}

// A clip's tile and its row of the details name it alike: by its title,
// else by its file name without the extension.
TEST_F(VideoEnvelopeGui, TheTileAndTheDetailsRowNameAClipAlike)
{
    CIVideo* titled = AddVideo(wxS("/media/u/A/test pattern.avi"), 10, 320, 240);
    titled->SetTitle(wxS("Test Pattern"));
    // It gets no title, so both views must fall back to the file name, and "holiday clip.mp4" has
    // to appear as "holiday clip".
    CIVideo* untitled = AddVideo(wxS("/media/u/A/holiday clip.mp4"), 10, 320, 240);
    m_list.Append(titled, false);
    m_list.Append(untitled, false);
    Show();
    Command(wxEVT_BUTTON, VideoEnvelope::ID_SHOW_DETAILS);
    DetailsVideoControl* grid = m_envelope->GetDetailsView();
    ASSERT_EQ(2, grid->GetNumberRows());
    // The first column is the picture's, the second the title's.
    EXPECT_EQ(wxS("Test Pattern"), grid->GetCellValue(0, 1));
    EXPECT_EQ(wxS("holiday clip"), grid->GetCellValue(1, 1));
    EXPECT_EQ(grid->GetCellValue(0, 1), ThumbnailVideoControl::TileName(*titled));
    EXPECT_EQ(grid->GetCellValue(1, 1), ThumbnailVideoControl::TileName(*untitled));
}

TEST_F(VideoEnvelopeGui, ANarrowWindowShowsOneColumn)
{
    AddVideos(3);
    Show();
    // Half a tile's width holds no whole tile, so a plain division would give 0 columns. The count
    // must stay at 1 or more, and the second tile then stands at x 0, one tile height down.
    Tiles()->SetClientSize(Tiles()->GetTileSize().GetWidth() / 2, 300);
    EXPECT_EQ(1, Tiles()->GetColumns());
    wxRect second;
    ASSERT_TRUE(Tiles()->TileRect(1, second));
    EXPECT_EQ(0, second.x);
    EXPECT_EQ(Tiles()->GetTileSize().GetHeight(), second.y);
}

TEST_F(VideoEnvelopeGui, ShiftRightExtendsAndAClickLeavesOnlyItsTile)
{
    AddVideos(6);
    Show();
    m_list.SetCurrent(3);
    // Making an item current does not select it here, so the test does both. Shift and Right then
    // add item 4 to the selection and make it current, which gives {3, 4}.
    m_list.GetItem(3)->SetSelected(true);
    Key(Tiles(), WXK_RIGHT, true);
    EXPECT_EQ(4, m_list.GetCurrent());
    EXPECT_EQ((std::vector<int>{3, 4}), Selected());

    // Clicking a selected tile keeps the selection for a drag...
    Mouse(Tiles(), wxEVT_LEFT_DOWN, TileCentre(4));
    EXPECT_EQ((std::vector<int>{3, 4}), Selected());
    // ...and the release without a move leaves only that tile.
    Mouse(Tiles(), wxEVT_LEFT_UP, TileCentre(4));
    EXPECT_EQ((std::vector<int>{4}), Selected());

    // A move between press and release keeps the earlier selection.
    m_list.GetItem(1)->SetSelected(true);
    // Items 1 and 4 are selected at this point, 1 by hand and 4 from the click before. The press
    // on 4 keeps both, and the small move that follows stops the release from narrowing the
    // selection to 4.
    Mouse(Tiles(), wxEVT_LEFT_DOWN, TileCentre(4));
    Mouse(Tiles(), wxEVT_MOTION, TileCentre(4) + wxPoint(3, 3));
    Mouse(Tiles(), wxEVT_LEFT_UP, TileCentre(4) + wxPoint(3, 3));
    EXPECT_EQ((std::vector<int>{1, 4}), Selected());
}

TEST_F(VideoEnvelopeGui, ZoomKeepsTheRelativeScrollPosition)
{
    AddVideos(40);
    Show();
    // A small fixed client area makes the 40 tiles need several screens, so there is something to
    // scroll both before and after the zoom.
    Tiles()->SetClientSize(400, 300);
    auto* slider = dynamic_cast<VDSlider*>(m_envelope->FindWindow(6233));
    ASSERT_NE(nullptr, slider);
    // Scroll takes units, and the factor 10 in the next line takes a unit as 10 pixels. A virtual
    // height of 4000 gives 200 units, which is 2000 pixels, so the view starts about halfway down.
    Tiles()->Scroll(0, Tiles()->GetVirtualSize().GetHeight() / 20);
    const double before = double(Tiles()->GetViewStart().y * 10) / Tiles()->GetVirtualSize().GetHeight();
    // Guards the comparison at the end: had the view not scrolled, both shares would be 0 and the
    // test would pass without showing anything.
    ASSERT_GT(before, 0.2);
    slider->SetValue(240);
    VDSliderEvent zoom(wxEVT_VDSLIDER_CHANGED, slider->GetId(), 240);
    zoom.SetEventObject(slider);
    // The tiles are told of the zoom by this event, so the test sends it after setting the slider,
    // with the same value in both.
    slider->GetEventHandler()->ProcessEvent(zoom);
    test::PumpEventsOnce();
    // A tile is 16 pixels wider than the slider's value, so 240 gives 256.
    EXPECT_EQ(240 + 16, Tiles()->GetTileSize().GetWidth());
    const double after = double(Tiles()->GetViewStart().y * 10) / Tiles()->GetVirtualSize().GetHeight();
    // The match can't be exact: larger tiles change the number of rows, and the start of the view
    // is counted in whole scroll units.
    EXPECT_NEAR(before, after, 0.03);
}

// The tiles hold the inline player, whose tools can take the focus; a click
// on a tile must still bring the keys to the tiles themselves.
TEST_F(VideoEnvelopeGui, KeysPressedAfterAClickOnATileReachTheTiles)
{
    AddVideos(3);
    Show();
    ASSERT_TRUE(test::PumpUntil([this] { return Tiles()->IsShownOnScreen(); }));
    m_frame->Raise();
    // Unlike Key, the simulator sends input through the display, and the keys go to whichever
    // window has the focus. That is the point of this test, so the frame is raised and the tiles
    // are on the screen before it starts.
    wxUIActionSimulator input;
    input.MouseMove(Tiles()->ClientToScreen(TileCentre(0)));
    input.MouseClick();
    // Simulated input arrives through the event loop, so each step waits for its effect before the
    // next is sent. Otherwise Right could be handled before the click had moved the focus.
    ASSERT_TRUE(test::PumpUntil([this] { return m_list.GetCurrent() == 0; }));
    input.Char(WXK_RIGHT);
    EXPECT_TRUE(test::PumpUntil([this] { return m_list.GetCurrent() == 1; })) << "Right after the click";
    input.Char(WXK_RETURN);
    wxMultiMediaCtrl* media = m_envelope->GetMediaCtrl();
    EXPECT_TRUE(test::PumpUntil([media] { return media->GetState() == wxMEDIASTATE_PLAYING; })) << "Return";
}

TEST_F(VideoEnvelopeGui, EnterPlaysAStoppedTileAndOpensAPlayingOne)
{
    AddVideos(3);
    Show();
    wxMultiMediaCtrl* media = PlayTileByReturn(1);
    EXPECT_EQ(m_list.GetItem(1), m_envelope->GetPlayingItem());
    EXPECT_TRUE(Tiles()->GetInlinePlayer()->IsExpanded());
    EXPECT_EQ(Tiles(), m_envelope->GetView());

    // The same key a second time: the tile is playing now, so Return opens the single view instead
    // of starting it.
    Key(Tiles(), WXK_RETURN);
    ASSERT_TRUE(test::PumpUntil([this] { return m_envelope->GetView() == m_envelope->GetSingleView(); }));
    // The single player goes on with the same media, not loaded again.
    VideoPlayer* player = m_envelope->GetSingleView()->GetPlayer();
    EXPECT_EQ(player->GetVideoArea(), media->GetParent());
    EXPECT_EQ(wxMEDIASTATE_PLAYING, media->GetState());
    // One load in all shows that the playing control was moved into the single player, not started
    // afresh.
    EXPECT_EQ(1u, g_fakeMedia.loads.size());
}

// A stopped engine draws nothing into the tile: a clip that ended in the
// single view shows its thumbnail in its tile, and plays again from there.
TEST_F(VideoEnvelopeGui, AClipThatEndedInTheSingleViewShowsItsThumbnailInItsTile)
{
    AddVideos(3);
    Show();
    wxMultiMediaCtrl* media = PlayTileByReturn(1);
    Key(Tiles(), WXK_RETURN);
    ASSERT_TRUE(test::PumpUntil([this] { return m_envelope->GetView() == m_envelope->GetSingleView(); }));

    // Makes the fake engine reach the end of the clip. The player handles that through the event
    // loop, and its slider going back to 0 is the sign that it has done so.
    test::FakeMediaBackend::Of(media)->Finish();
    ASSERT_TRUE(test::PumpUntil([this] {
        return m_envelope->GetSingleView()->GetPlayer()->GetProgressSlider()->GetValue() == 0;
    }));
    test::PumpEventsOnce();
    // libvlc stays stopped once ended: the player's pause changes nothing there.
    media->Stop();
    Command(wxEVT_BUTTON, VideoEnvelope::ID_SHOW_THUMBNAILS);
    ASSERT_TRUE(test::PumpUntil([this] { return m_envelope->GetView() == Tiles(); }));
    ThumbnailVideoPlayer* player = Tiles()->GetInlinePlayer();
    EXPECT_FALSE(player->IsExpanded());
    EXPECT_TRUE(player->GetPlayTool()->IsShown());

    // The clip is still loaded although it ended in another player, so Return plays it again from
    // the tile and the count of loads stays at 1.
    Key(Tiles(), WXK_RETURN);
    EXPECT_TRUE(player->IsExpanded());
    EXPECT_TRUE(test::PumpUntil([media] { return media->GetState() == wxMEDIASTATE_PLAYING; }));
    EXPECT_EQ(1u, g_fakeMedia.loads.size());
}

TEST_F(VideoEnvelopeGui, TheStatusBarsNameAServersClipByTheTitleItGave)
{
    // Each row gives a path, a title and the name the status bars should show. A local file is
    // named by its path even when it has a title; a server's clip by its title, or by its address
    // when the title is empty.
    const struct
    {
        const char* path;
        const char* title;
        const char* name;
    } cases[] = {
        {"/media/u/A/test pattern.avi", "Test Pattern", "/media/u/A/test pattern.avi"},
        {"http://192.0.2.1:49600/MediaExport/i/MzQy/res/primary_http.mp4", "clip", "clip"},
        {"http://192.0.2.1:8200/MediaItems/21.mp4", "", "http://192.0.2.1:8200/MediaItems/21.mp4"},
    };
    for (const auto& one : cases) {
        CIVideo* video = AddVideo(wxString::FromUTF8(one.path), 10, 320, 240);
        video->SetTitle(wxString::FromUTF8(one.title));
        m_list.Append(video, false);
    }
    Show();
    for (int i = 0; i < m_list.GetCount(); ++i) {
        const wxString name = wxString::FromUTF8(cases[i].name);
        // The press makes the tile's video current, which both status texts depend on. The loop
        // returns to the thumbnails at its end so that the next press finds the tiles shown.
        Mouse(Tiles(), wxEVT_LEFT_DOWN, TileCentre(i));
        ASSERT_EQ(i, m_list.GetCurrent());
        EXPECT_TRUE(Tiles()->GetStatusText().EndsWith(wxS(" Current: ") + name)) << Tiles()->GetStatusText();
        Command(wxEVT_BUTTON, VideoEnvelope::ID_SHOW_SINGLE);
        const wxString single = m_envelope->GetSingleView()->GetStatusText();
        // The single view may add more after the name, set off by a comma, so the name is accepted
        // at the end or before one.
        EXPECT_TRUE(single.EndsWith(wxS(": ") + name) || single.Contains(wxS(": ") + name + wxS(", "))) << single;
        Command(wxEVT_BUTTON, VideoEnvelope::ID_SHOW_THUMBNAILS);
    }
}

TEST_F(VideoEnvelopeGui, SingleViewStepsRoundAndLetsGoWhenLeft)
{
    AddVideos(3);
    Show();
    m_list.SetCurrent(2);
    Command(wxEVT_BUTTON, VideoEnvelope::ID_SHOW_SINGLE);
    SingleVideoControl* single = m_envelope->GetSingleView();
    ASSERT_EQ(single, m_envelope->GetView());
    EXPECT_EQ(m_list.GetItem(2), m_envelope->GetPlayingItem());

    wxCommandEvent next(wxEVT_BUTTON, SingleVideoControl::ID_NEXT);
    // Three videos with the last one current: Next wraps from 2 to 0, Previous wraps back from 0
    // to 2, and Left then steps to 1.
    single->GetEventHandler()->ProcessEvent(next);
    EXPECT_EQ(0, m_list.GetCurrent());
    EXPECT_EQ(m_list.GetItem(0), m_envelope->GetPlayingItem());
    wxCommandEvent previous(wxEVT_BUTTON, SingleVideoControl::ID_PREVIOUS);
    single->GetEventHandler()->ProcessEvent(previous);
    EXPECT_EQ(2, m_list.GetCurrent());
    Key(single, WXK_LEFT);
    EXPECT_EQ(1, m_list.GetCurrent());

    Command(wxEVT_BUTTON, VideoEnvelope::ID_SHOW_THUMBNAILS);
    // Leaving must take the control away from the single player as well as hand it to the tiles; a
    // player that still held it could act on a video shown elsewhere.
    EXPECT_EQ(nullptr, single->GetPlayer()->GetVideoArea()->GetMedia());
    EXPECT_EQ(Tiles()->GetInlinePlayer()->GetVideoArea(), m_envelope->GetMediaCtrl()->GetParent());
}

TEST_F(VideoEnvelopeGui, TheSingleViewChosenByItsCommandTakesTheKeysThatStepAndPlay)
{
    AddVideos(3);
    Show();
    // The focus starts on the tiles, so finding it on the single player later proves that the
    // command moved it.
    Tiles()->SetFocus();
    ASSERT_TRUE(test::PumpUntil([this] { return Tiles()->HasFocus(); }));
    for (wxEventType type : {wxEVT_MENU, wxEVT_BUTTON}) {
        // Puts the second round back where the first began. Without it the menu round would leave
        // the single view open, and the button's command would have no view to change.
        Command(wxEVT_BUTTON, VideoEnvelope::ID_SHOW_THUMBNAILS);
        m_list.SetCurrent(0);
        Command(type, VideoEnvelope::ID_SHOW_SINGLE);
        VideoPlayer* player = m_envelope->GetSingleView()->GetPlayer();
        // Key ignores the focus, so the focus needs this check of its own; the keys below would
        // reach the player even if it had stayed on the tiles.
        ASSERT_TRUE(test::PumpUntil([player] { return wxWindow::FindFocus() == player; }));
        Key(player, WXK_RIGHT);
        EXPECT_EQ(1, m_list.GetCurrent());
        Key(player, WXK_LEFT);
        EXPECT_EQ(0, m_list.GetCurrent());
        Key(player, WXK_SPACE);
        EXPECT_TRUE(test::PumpUntil([this] { return m_envelope->GetMediaCtrl()->GetState() == wxMEDIASTATE_PLAYING; }));
        Key(player, WXK_SPACE);
        EXPECT_TRUE(test::PumpUntil([this] { return m_envelope->GetMediaCtrl()->GetState() == wxMEDIASTATE_PAUSED; }));
    }
}

TEST_F(VideoEnvelopeGui, AWebNodesVideoOpensInTheBrowserOncePerVisit)
{
    // The node is local to the test while the fixture's items outlive it, which is why every item
    // is given back to m_node at the end.
    WebVideoNode web;
    for (int i = 0; i < 2; ++i) {
        CIVideo* video = AddVideo(wxString::Format("https://videos.example/watch?v=%d", i), 65, 320, 240);
        video->SetOwner(&web);
        m_list.Append(video, false);
    }
    Show();
    m_list.SetCurrent(0);
    Command(wxEVT_BUTTON, VideoEnvelope::ID_SHOW_SINGLE);
    EXPECT_EQ(std::vector<wxString>{wxS("https://videos.example/watch?v=0")}, m_ui.links);
    // Refreshing shows the same item again but is no new visit, so the count of links stays at 1.
    // Going on to the other video and back is one, and the first address is then opened a second
    // time.
    m_envelope->RefreshContent();
    EXPECT_EQ(1u, m_ui.links.size()) << "a refresh opens nothing again";
    wxCommandEvent next(wxEVT_BUTTON, SingleVideoControl::ID_NEXT);
    m_envelope->GetSingleView()->GetEventHandler()->ProcessEvent(next);
    wxCommandEvent previous(wxEVT_BUTTON, SingleVideoControl::ID_PREVIOUS);
    m_envelope->GetSingleView()->GetEventHandler()->ProcessEvent(previous);
    EXPECT_EQ((std::vector<wxString>{wxS("https://videos.example/watch?v=0"), wxS("https://videos.example/watch?v=1"),
                                     wxS("https://videos.example/watch?v=0")}),
              m_ui.links);
    // The media control is left out altogether: a video handed to the desktop's browser must not
    // be loaded into an engine too.
    EXPECT_TRUE(g_fakeMedia.loads.empty());
    for (int i = 0; i < m_list.GetCount(); ++i)
        m_list.GetItem(i)->SetOwner(&m_node);
}

// A page runs a web process of its own: the single view makes its page only
// for the first video that plays in one.
TEST_F(VideoEnvelopeGui, TheSingleViewMakesItsPageOnlyForAVideoPlayedInOne)
{
    if (!wxWebView::IsBackendAvailable(wxWebViewBackendDefault))
        GTEST_SKIP() << "no browser engine";
    AddVideos(1);
    PageVideoNode pages;
    CIVideo* video = AddVideo(wxS("https://videos.example/embed/1"), 65, 320, 240);
    video->SetOwner(&pages);
    m_list.Append(video, false);
    Show();
    SingleVideoControl* single = m_envelope->GetSingleView();
    // Starts on the ordinary video, so that the single view is already in use when the test checks
    // that it has no page yet.
    m_list.SetCurrent(0);
    Command(wxEVT_BUTTON, VideoEnvelope::ID_SHOW_SINGLE);
    EXPECT_EQ(nullptr, single->GetBrowser());
    EXPECT_EQ(nullptr, single->FindWindow(SingleVideoControl::ID_BROWSER));
    EXPECT_TRUE(single->GetPlayer()->IsShown());

    wxCommandEvent next(wxEVT_BUTTON, SingleVideoControl::ID_NEXT);
    single->GetEventHandler()->ProcessEvent(next);
    wxWebView* page = single->GetBrowser();
    ASSERT_NE(nullptr, page);
    EXPECT_TRUE(page->IsShown());
    EXPECT_FALSE(single->GetPlayer()->IsShown());
    // Going back to the ordinary video hides the page but keeps it, so the pointer stays good and
    // the next step can find the same page again.
    wxCommandEvent previous(wxEVT_BUTTON, SingleVideoControl::ID_PREVIOUS);
    single->GetEventHandler()->ProcessEvent(previous);
    EXPECT_FALSE(page->IsShown());
    EXPECT_TRUE(single->GetPlayer()->IsShown());
    single->GetEventHandler()->ProcessEvent(next);
    EXPECT_EQ(page, single->GetBrowser()) << "one page serves every such video";
    // The page node goes at the end of the test, before the item and the envelope, so the item
    // must not point to it any longer.
    video->SetOwner(&m_node);
}

TEST_F(VideoEnvelopeGui, ARemovedDriveStopsOnlyAVideoUnderIt)
{
    // A root matches whole folder names only, so /media/u/AB is not under /media/u/A. Case counts,
    // a slash at the end of the root changes nothing, the root itself counts as under it, and an
    // empty root has nothing under it.
    const struct
    {
        const wxChar* path;
        const wxChar* root;
        bool under;
    } cases[] = {
        {wxS("/media/u/A/clip.avi"), wxS("/media/u/A"), true},
        {wxS("/media/u/A/clip.avi"), wxS("/media/u/A/"), true},
        {wxS("/media/u/AB/clip.avi"), wxS("/media/u/A"), false},
        {wxS("/media/u/a/clip.avi"), wxS("/media/u/A"), false},
        {wxS("/media/u/A"), wxS("/media/u/A"), true},
        {wxS("/media/u/A/clip.avi"), wxS(""), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.under, IsPathUnderRoot(c.path, c.root)) << c.path << " " << c.root;

    m_list.Append(AddVideo(wxS("/media/u/AB/clip.avi"), 65, 320, 240), false);
    m_list.Append(AddVideo(wxS("/media/u/A/clip.avi"), 65, 320, 240), false);
    Show();
    wxMultiMediaCtrl* media = m_envelope->GetMediaCtrl();
    // Item 0 lies in AB and must play on when A is removed; item 1 lies in A and must pause. The
    // order matters, as the unaffected video is tried while nothing has been paused yet.
    for (int index : {0, 1}) {
        m_list.SetCurrent(index);
        Key(Tiles(), WXK_SPACE);
        ASSERT_TRUE(test::PumpUntil([media] { return media->GetState() == wxMEDIASTATE_PLAYING; }));
        wxCommandEvent removed(wxEVT_DEVICE_REMOVED, wxID_ANY);
        removed.SetString(wxS("/media/u/A"));
        m_envelope->GetEventHandler()->ProcessEvent(removed);
        EXPECT_EQ(index == 1 ? wxMEDIASTATE_PAUSED : wxMEDIASTATE_PLAYING, media->GetState()) << index;
    }
}

TEST_F(VideoEnvelopeGui, StoppingPausesThePlayerOfTheViewShown)
{
    AddVideos(2);
    Show();
    m_list.SetCurrent(0);
    Key(Tiles(), WXK_SPACE);
    wxMultiMediaCtrl* media = m_envelope->GetMediaCtrl();
    ASSERT_TRUE(test::PumpUntil([media] { return media->GetState() == wxMEDIASTATE_PLAYING; }));
    m_envelope->Deactivate();
    // The player pauses and does not stop, so the control keeps its media. This is checked without
    // pumping, so it must have happened by the time Deactivate returns.
    EXPECT_EQ(wxMEDIASTATE_PAUSED, media->GetState());
}

TEST_F(VideoEnvelopeGui, TheDetailsViewPausesTakesTheSelectionAndOpensARowInTheSingleView)
{
    AddVideos(3);
    Show();
    m_list.SetCurrent(0);
    Key(Tiles(), WXK_SPACE);
    wxMultiMediaCtrl* media = m_envelope->GetMediaCtrl();
    ASSERT_TRUE(test::PumpUntil([media] { return media->GetState() == wxMEDIASTATE_PLAYING; }));
    // Item 0 is current but not selected, item 2 selected but not current. The grid has to take
    // both, which leaves row 1 as the only one unselected.
    m_list.GetItem(2)->SetSelected(true);

    Command(wxEVT_BUTTON, VideoEnvelope::ID_SHOW_DETAILS);
    DetailsVideoControl* details = m_envelope->GetDetailsView();
    ASSERT_EQ(details, m_envelope->GetView());
    EXPECT_EQ(VideoEnvelope::ID_DETAILS_VIEW, details->GetId());
    EXPECT_TRUE(details->IsShown());
    EXPECT_FALSE(Tiles()->IsShown());
    EXPECT_EQ(wxMEDIASTATE_PAUSED, media->GetState());
    auto* detailsTool = dynamic_cast<VDBitmapButton*>(m_envelope->FindWindow(VideoEnvelope::ID_SHOW_DETAILS));
    ASSERT_NE(nullptr, detailsTool);
    EXPECT_TRUE(detailsTool->IsSelected());
    EXPECT_EQ(3, details->GetNumberRows());
    // The current and the selected video are the grid's selected rows.
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(row != 1, details->IsInSelection(row, 1)) << row;
    // No playing from the details view.
    wxUpdateUIEvent play(6249);
    // The paused video could go on, but this view has no player to show it, so both playing and
    // the snapshot are refused here.
    EXPECT_FALSE(m_envelope->OnUpdatePlay(play));
    wxUpdateUIEvent snapshot(VideoEnvelope::ID_SNAPSHOT);
    m_envelope->GetEventHandler()->ProcessEvent(snapshot);
    EXPECT_FALSE(snapshot.GetEnabled());

    // A double click on a row opens that video on its own.
    wxGridEvent doubleClick(details->GetId(), wxEVT_GRID_CELL_LEFT_DCLICK, details, 1, 1);
    details->GetEventHandler()->ProcessEvent(doubleClick);
    EXPECT_EQ(m_envelope->GetSingleView(), m_envelope->GetView());
    EXPECT_EQ(1, m_list.GetCurrent());
    EXPECT_EQ(m_list.GetItem(1), m_envelope->GetPlayingItem());
    EXPECT_FALSE(details->IsShown());
}

TEST_F(VideoEnvelopeGui, DeleteIsDisabledForAReadOnlyNode)
{
    struct ReadOnlyNode : test::KindNode
    {
        bool IsReadOnly() override { return readOnly; }
        bool readOnly = true;
    } node;
    // A list of its own, because the command's state depends on the node behind the list and the
    // fixture's list belongs to m_node.
    ContentList list(&node);
    list.SetOwnsItems(false);
    list.Append(AddVideo(wxS("/media/cd/clip.avi"), 65, 320, 240), false);
    list.SetCurrent(0);
    m_envelope->SetContent(&list);
    for (bool readOnly : {true, false}) {
        // The node is asked anew at each update, so changing the flag under the same content is
        // enough to switch the command on.
        node.readOnly = readOnly;
        wxUpdateUIEvent update(VideoEnvelope::ID_DELETE);
        m_envelope->GetEventHandler()->ProcessEvent(update);
        EXPECT_EQ(!readOnly, update.GetEnabled());
    }
    // The list and its node end with this test, before the fixture destroys the envelope, so the
    // envelope has to let go of them first.
    m_envelope->SetContent(nullptr);
}

TEST_F(VideoEnvelopeGui, SnapshotDoesNothingBeforeAnythingPlayed)
{
    AddVideos(1);
    Show();
    // An empty path is the answer when there is no picture to take. No message goes with it,
    // unlike the case of a missing pictures folder.
    EXPECT_EQ(wxString(), m_envelope->TakeSnapshot());
    EXPECT_TRUE(m_ui.messages.empty());
    wxUpdateUIEvent update(VideoEnvelope::ID_SNAPSHOT);
    m_envelope->GetEventHandler()->ProcessEvent(update);
    EXPECT_FALSE(update.GetEnabled());
}

TEST_F(VideoEnvelopeGui, SearchPreferencesOpenTheLanguageDialogOverTheEnvelope)
{
    struct Recorder : PhotoToolServices
    {
        // Records what was asked for and over which window, and returns true as if the tool had
        // opened, so no real dialog holds up the test.
        bool OpenTool(Tool tool, ContentList* list, wxWindow* parent) override
        {
            opened.push_back(tool);
            parents.push_back(parent);
            return true;
        }
        std::vector<Tool> opened;
        std::vector<wxWindow*> parents;
    } tools;
    SetPhotoToolServices(&tools);
    AddVideos(1);
    Show();
    Command(wxEVT_MENU, VideoEnvelope::ID_SEARCH_PREFERENCES);
    // The recorder is a local, so the program's pointer to it is cleared before the test ends.
    SetPhotoToolServices(nullptr);
    EXPECT_EQ(std::vector<PhotoToolServices::Tool>{PhotoToolServices::TOOL_SEARCH_PREFERENCES}, tools.opened);
    EXPECT_EQ(std::vector<wxWindow*>{m_envelope}, tools.parents);
}

// A snapshot of a playing video over the real engines, into a real library.
class VideoSnapshotGui : public VideoEnvelopeGui
{
protected:
    // Members go in reverse order, so the home sandbox is there until after the registry with its
    // library has gone.
    test::HomeSandbox m_sandbox;
    NodeRegistry m_registry;
    test::TempDir m_dir;
};

// Without a pictures folder the snapshot is refused, and said so: it never
// lands in the folder the program was started from, named by a relative path
// that no library row can hold. With one, it goes to the next free name there
// and into the snapshot album.
TEST_F(VideoSnapshotGui, SnapshotGoesToTheNextFreeNameInThePicturesFolderAndTheSnapshotAlbum)
{
    test::UseSilentVLC();
    const wxString clip = test::MakeTestVideo(m_dir, wxS("clip.ogg"), 4, wxS("libtheora -q:v 6"));
    auto* library = new NodeDB;
    m_registry.AddNode(library);
    m_config->Write(wxS("/Snapshot/Index"), 5);

    // The real engines, in the control of a new envelope.
    m_engines.Restore();
    // The fixture's envelope made its control while the fake engines were in place, and restoring
    // the real ones does not change that control. So the envelope is replaced, after Restore and
    // not before.
    m_envelope->Destroy();
    m_envelope = new VideoEnvelope(m_owner, 6199, wxDefaultPosition, wxSize(600, 480));
    // Clear without an argument drops the sizer's entries and deletes no window, so only the new
    // envelope is laid out.
    m_owner->GetSizer()->Clear();
    m_owner->GetSizer()->Add(m_envelope, 1, wxEXPAND);
    m_frame->Layout();
    m_list.Append(AddVideo(clip, 4, 320, 240), false);
    Show();
    m_list.SetCurrent(0);
    Key(Tiles(), WXK_SPACE);
    wxMultiMediaCtrl* media = m_envelope->GetMediaCtrl();
    ASSERT_TRUE(test::PumpUntil([media] { return media->GetState() == wxMEDIASTATE_PLAYING && media->Tell() >= 1000; },
                                20000));
    // Holding the clip past its first second gives both snapshot attempts a picture and keeps the
    // four-second clip from ending meanwhile.
    media->Pause();

    {
        ASSERT_TRUE(GetMyPicturesFolder().empty());
        test::TempDir started;
        // Declared after the temporary folder, so the old working folder is back before that one
        // is removed.
        test::ScopedWorkingFolder working(started.Path());
        EXPECT_EQ(wxString(), m_envelope->TakeSnapshot());
        // With -A the listing includes hidden files, so an empty answer means the refused snapshot
        // left nothing in the working folder.
        EXPECT_EQ(wxString(), test::CaptureShell(wxS("ls -A ") + test::ShellQuote(started.Path())));
        ASSERT_EQ(1u, m_ui.messages.size());
        EXPECT_EQ(wxS("The snapshot was not saved: no pictures folder is set up for this user."),
                  m_ui.messages[0].text);
        // A refusal must use up no number and create no album, so the later attempt starts from 5
        // with a library that has no snapshot album.
        EXPECT_EQ(5, m_config->ReadLong(wxS("/Snapshot/Index"), 0));
        EXPECT_EQ(nullptr, library->SelectPhotoAlbum(wxS("Snapshot Images")));
        m_ui.messages.clear();
    }

    // From here on the sandbox's home has a pictures folder, named the way the desktop's user-dirs
    // file does it.
    ASSERT_TRUE(test::WriteTextFile(m_sandbox.File(wxS(".config/user-dirs.dirs")),
                                    wxS("XDG_PICTURES_DIR=\"$HOME/Pictures\"\n")));
    const wxString folder = m_sandbox.File(wxS("Pictures/Snapshot"));
    ASSERT_TRUE(wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    // Occupies the name that the stored index 5 would give, so the snapshot has to find another.
    ASSERT_TRUE(test::WriteTextFile(folder + wxS("/Snapshot5.jpg"), wxS("taken")));

    const wxString path = m_envelope->TakeSnapshot();
    // With 5 taken the expected number is 15, not 6, and the index stored afterwards is 16, one
    // past the number used.
    EXPECT_EQ(folder + wxS("/Snapshot15.jpg"), path);
    // The picture has the clip's own size, not that of the control it was shown in.
    EXPECT_EQ(wxS("320x240"), test::CaptureShell(wxS("identify -format %wx%h ") + test::ShellQuote(path)));
    EXPECT_EQ(16, m_config->ReadLong(wxS("/Snapshot/Index"), 0));
    ASSERT_EQ(1u, m_ui.messages.size());
    EXPECT_EQ(wxString::Format("Snapshot was saved to '%s' and added to album 'Snapshot Images'", path),
              m_ui.messages[0].text);
    EXPECT_EQ(wxS("taken"), test::CaptureShell(wxS("cat ") + test::ShellQuote(folder + wxS("/Snapshot5.jpg"))));
    EXPECT_NE(nullptr, library->FindPhotoByPath(path));
    ContentList* album = library->SelectPhotoAlbum(wxS("Snapshot Images"));
    ASSERT_NE(nullptr, album);
    // The album may fill only once events are handled, so its count is waited for before the first
    // item is read.
    ASSERT_TRUE(test::PumpUntil([album] { return album->GetCount() == 1; }));
    EXPECT_EQ(path, album->GetItem(0)->GetPath());
}

// Deleting real videos of a real library, played on the fake engines.
class VideoLibraryGui : public VideoEnvelopeGui
{
protected:
    // The members are built in the order of their declaration, so the sandboxed home is in place
    // before the library is made.
    VideoLibraryGui() : m_library(new NodeDB) { m_registry.AddNode(m_library); }
    // This runs before the registry and the library go, while the base destructor, which destroys
    // the envelope, runs after. Without it the envelope would still hold one of the library's
    // lists once the library had gone.
    ~VideoLibraryGui() override { m_envelope->SetContent(nullptr); }

    // Library videos made by ffmpeg, shown in the tiles.
    ContentList* ShowLibrary(int count)
    {
        for (int i = 0; i < count; ++i) {
            const wxString path = test::MakeTestVideo(m_dir, wxString::Format("deleted-video-%d.avi", i), 1,
                                                      wxS("mpeg4 -q:v 8"));
            EXPECT_TRUE(m_library->AddVideoFile(path));
            // Kept in the order of creation. The tests take m_paths[i] to be item i of the list
            // returned, so the library must list the videos in that order.
            m_paths.push_back(path);
        }
        ContentList* videos = m_library->LoadVideos(nullptr);
        m_envelope->SetContent(videos);
        m_envelope->Activate();
        test::PumpEventsOnce();
        return videos;
    }
    // Answers the library's delete prompt once it runs: picks the choice and
    // presses OK.
    void AnswerPrompt(int choice)
    {
        // The prompt runs its own modal loop inside Delete, so nothing after Delete can answer it.
        // The timer ticks in that loop, and so AnswerPrompt has to be called first.
        m_answer.Bind(wxEVT_TIMER, [this, choice](wxTimerEvent&) {
            for (wxWindow* window : wxTopLevelWindows) {
                auto* prompt = dynamic_cast<DlgDBDeletePrompt*>(window);
                // A prompt that is not modal yet is passed over, and a later tick tries again.
                if (!prompt || !prompt->IsModal())
                    continue;
                // Stopped before OK is sent, so no further tick answers twice. A timer that has
                // stopped is also how the tests tell that the prompt really appeared.
                m_answer.Stop();
                static_cast<wxRadioButton*>(prompt->FindWindow(choice))->SetValue(true);
                wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
                prompt->GetEventHandler()->ProcessEvent(ok);
            }
        });
        m_answer.Start(20);
    }
    void Delete() { Command(wxEVT_MENU, VideoEnvelope::ID_DELETE); }

    test::HomeSandbox m_sandbox;
    NodeRegistry m_registry;
    NodeDB* m_library;
    test::TempDir m_dir;
    std::vector<wxString> m_paths;
    // Declared last, so it goes first, before the other members its handler can reach through
    // this.
    wxTimer m_answer;
};

TEST_F(VideoLibraryGui, DeletingThePlayingVideoFromTheLibraryOnlyStopsItAndKeepsTheFiles)
{
    ContentList* videos = ShowLibrary(3);
    ASSERT_EQ(3, videos->GetCount());
    videos->SetCurrent(0);
    Key(Tiles(), WXK_SPACE);
    wxMultiMediaCtrl* media = m_envelope->GetMediaCtrl();
    ASSERT_TRUE(test::PumpUntil([media] { return media->GetState() == wxMEDIASTATE_PLAYING; }));
    videos->GetItem(1)->SetSelected(true);
    // The playing video is among those selected, so deleting it must make the player let go of an
    // item that is about to vanish.
    videos->GetItem(0)->SetSelected(true);

    AnswerPrompt(DlgDBDeletePrompt::ID_LIBRARY_ONLY);
    Delete();
    EXPECT_FALSE(m_answer.IsRunning());
    // Stopped, where a change of view only pauses: a paused control would still hold the deleted
    // video's media.
    EXPECT_EQ(wxMEDIASTATE_STOPPED, media->GetState());
    EXPECT_EQ(nullptr, m_envelope->GetPlayingItem()) << "nothing holds the deleted video";
    EXPECT_EQ(0, m_envelope->GetPlayerState());
    ASSERT_EQ(1, videos->GetCount());
    EXPECT_EQ(m_paths[2], videos->GetItem(0)->GetPath());
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(wxFileExists(m_paths[i])) << i;
        // Videos 0 and 1 lose their library rows while all three files remain; only video 2 keeps
        // both.
        EXPECT_EQ(i == 2, m_library->HasVideoFile(m_paths[i])) << i;
    }
    EXPECT_TRUE(m_ui.messages.empty());
}

TEST_F(VideoLibraryGui, DeletingFromTheComputerTakesTheFileAndAnAlbumOnlyItsMembership)
{
    ContentList* videos = ShowLibrary(2);
    ASSERT_EQ(2, videos->GetCount());
    ASSERT_TRUE(m_library->CreateVideoAlbum(wxS("Holiday")));
    ASSERT_TRUE(m_library->AddToVideoAlbum(wxS("Holiday"), m_paths[1]));

    // From the album: asked, and only the membership goes.
    ContentList* album = m_library->SelectVideoAlbum(wxS("Holiday"));
    ASSERT_NE(nullptr, album);
    ASSERT_EQ(1, album->GetCount());
    m_envelope->SetContent(album);
    album->GetItem(0)->SetSelected(true);
    // The album's question is a plain message answered by the fixture's reply, not the library's
    // prompt, so AnswerPrompt is not needed here.
    m_ui.messageReply = wxYES;
    Delete();
    ASSERT_EQ(1u, m_ui.messages.size());
    EXPECT_EQ(wxS("Remove Video(s) from Album?"), m_ui.messages[0].text);
    EXPECT_EQ(wxS("Confirm Delete"), m_ui.messages[0].caption);
    EXPECT_EQ(0, m_library->SelectVideoAlbum(wxS("Holiday"))->GetCount());
    EXPECT_TRUE(m_library->HasVideoFile(m_paths[1]));
    EXPECT_TRUE(wxFileExists(m_paths[1]));

    // From the library and the computer: the row and the file go.
    m_envelope->SetContent(videos);
    // Clears whatever selection the list may have, so that the delete takes video 0 alone and
    // video 1 is left to check.
    videos->SetAllSelected(false);
    videos->GetItem(0)->SetSelected(true);
    AnswerPrompt(DlgDBDeletePrompt::ID_LIBRARY_AND_COMPUTER);
    Delete();
    EXPECT_FALSE(m_answer.IsRunning());
    ASSERT_EQ(1, videos->GetCount());
    EXPECT_FALSE(m_library->HasVideoFile(m_paths[0]));
    EXPECT_FALSE(wxFileExists(m_paths[0]));
    EXPECT_TRUE(wxFileExists(m_paths[1]));
    // Cleans up after the delete by removing the file of that name from the trash under the
    // process's data home. The result is not checked, so it has no say in whether the test passes.
    wxRemoveFile(test::ProcessDataHome() + wxS("/Trash/files/") + wxFileName(m_paths[0]).GetFullName());
}

} // namespace
