// The movie maker's strip of items: geometry and hit tests on a skin of
// known sizes, painting, moves inside the strip, drops from outside, keys
// and mouse.

#include "core/AppEvents.h"
#include "core/CIPhoto.h"
#include "core/CISong.h"
#include "core/CIVideo.h"
#include "core/ZoltContentDataObject.h"
#include "moviemaker/MMCIPhoto.h"
#include "moviemaker/MMCIText.h"
#include "moviemaker/MMCITransition.h"
#include "moviemaker/MMCIVideo.h"
#include "moviemaker/MMContentItemList.h"
#include "moviemaker/MovieMakerThumbnailStrip.h"
#include "core/NodeRegistry.h"
#include "tests/common/WindowTreeDump.h"
#include "tests/core/NodeFakes.h"
#include "tests/ui/SkinFixture.h"

#include <gtest/gtest.h>

#include <wx/file.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/settings.h>

#include <vector>

namespace {

// Each part of the skin gets a flat colour of its own, so reading a single pixel of a screenshot
// tells which picture was drawn there.
const wxColour BACKGROUND(90, 90, 90);
const wxColour INSTRUCTION(0, 160, 0);
const wxColour PLAY(255, 0, 255);
const wxColour NORMAL(230, 230, 230);
const wxColour SELECTED(255, 200, 0);
// The sizes put a frame's top at (120 - 90) / 2 = 15, and the boxes of the six items FillThree
// makes at x = 6, 118, 180, 292, 354 and 466: a box takes its width, 100 or 50, plus a gap of 6 on
// either side.
constexpr int FRAME_W = 100;
constexpr int FRAME_H = 90;
constexpr int STRIP_H = 120;
constexpr int GAP = 6;

// The strip's parent: records what the strip tells it.
class RecordingPanel : public wxPanel
{
public:
    // The id 77 is what KeysAndMouse looks for in the activation events: they have to carry the id
    // of the strip's parent, not that of the strip, which is made with wxID_ANY.
    explicit RecordingPanel(wxWindow* parent) : wxPanel(parent, 77)
    {
        // Custom command events travel from the strip up to its parent, so binding here is enough.
        // The counters only grow; a test that wants the events of one step sets them back to 0
        // first.
        Bind(wxEVT_MMSTRIP_ITEMS_CHANGED, [this](wxCommandEvent&) { ++itemsChanged; });
        Bind(wxEVT_MMSTRIP_SEL_CHANGED, [this](wxCommandEvent&) { ++selectionChanged; });
        Bind(wxEVT_CONTENT_ITEM_ACTIVATED, [this](wxCommandEvent& e) {
            activatedIds.push_back(e.GetId());
            activatedIndex = e.GetInt();
        });
    }
    int itemsChanged = 0;
    int selectionChanged = 0;
    std::vector<int> activatedIds;
    // Starts at -2, which is neither an item index nor the -1 used for "none", so a handler that
    // never ran can't pass for one that did.
    int activatedIndex = -2;
};

// Builds a skin from generated pictures, a shown frame with the recording panel and the strip in
// it, and an item list that each test fills. The strip works on that list in place through a
// pointer, so a test can change the list directly and the strip's keys and drops show up in it.
class MovieStripGui : public test::SkinFixture
{
protected:
    MovieStripGui()
    {
        WritePicture(wxS("normal.png"), FRAME_W, FRAME_H, NORMAL);
        WritePicture(wxS("selected.png"), FRAME_W, FRAME_H, SELECTED);
        WritePicture(wxS("instruction.png"), 60, FRAME_H, INSTRUCTION);
        WritePicture(wxS("play.png"), 20, 16, PLAY);
        // The three background parts are STRIP_H high; Geometry expects the strip to report that
        // height, although it is created with a height of -1.
        for (const char* part : {"left", "mid", "right"})
            WritePicture(wxString::Format("bg_%s.png", part), 8, STRIP_H, BACKGROUND);
        // EXPECT and not ASSERT, because the ASSERT macros return from the function, which a
        // constructor can't do. A skin that fails to load marks the test as failed, but the
        // windows are still built.
        EXPECT_TRUE(LoadSkin(wxS("<Controls><MovieMakerThumbnailStrip>"
                                 "<ThumbnailBitmaps Normal=\"normal.png\" Selected=\"selected.png\" "
                                 "Instruction=\"instruction.png\" PlayButton=\"play.png\"/>"
                                 "<SelectionColor Red=\"0\" Green=\"0\" Blue=\"255\"/>"
                                 "<BkgdBitmaps Left=\"bg_left.png\" Right=\"bg_right.png\" Middle=\"bg_mid.png\"/>"
                                 "<Margins Thumbnails=\"6\" Left=\"5\" Right=\"5\" Top=\"5\" Bottom=\"4\" "
                                 "ControlAreaHeight=\"30\"/>"
                                 "</MovieMakerThumbnailStrip></Controls>")));
        // The frame owns the panel and the panel owns the strip, as wx parents do, so only the
        // frame is destroyed at the end. As the frame's only child the panel is stretched over its
        // client area, which leaves room for the 500 pixel strip.
        m_frame = new wxFrame(nullptr, wxID_ANY, wxS("strip"), wxDefaultPosition, wxSize(600, 200));
        m_panel = new RecordingPanel(m_frame);
        m_strip = new MovieMakerThumbnailStrip(m_panel, wxID_ANY, wxPoint(0, 0), wxSize(500, -1));
        m_frame->Show();
        // Sizes may settle only once events have run, and the tests work with the client width, so
        // wait until the strip is really wide.
        test::PumpUntil([this] { return m_strip->GetClientSize().x > 400; });
    }
    ~MovieStripGui() override
    {
        // The strip must let go of the list first: Destroy() only schedules a top-level window for
        // deletion, and m_items dies right after this body. The pump that follows gives the frame
        // the chance to go while the event loop still exists.
        m_strip->SetItems(nullptr);
        m_frame->Destroy();
        test::PumpEventsOnce();
    }

    // photo, transition, video, transition, text, transition
    void FillThree()
    {
        // An index of -1 appends. Each photo, clip or slide is followed by its own transition, so
        // the even indices hold the items and the odd ones the transitions; the geometry, move and
        // drop tests all count on that.
        m_items.Insert(Photo(), -1);
        m_items.Insert(new MMCITransition, -1);
        m_items.Insert(Video(), -1);
        m_items.Insert(new MMCITransition, -1);
        auto* slide = new MMCIText(wxSize(640, 480));
        slide->SetText(wxS("The end"));
        m_items.Insert(slide, -1);
        m_items.Insert(new MMCITransition, -1);
        m_items.SetCurrentIndex(0);
        m_strip->SetItems(&m_items);
    }

    // The thumbnail is set by hand, since there is no such file to read a picture from. Its plain
    // red is what the screenshot test looks for inside the frame.
    static MMCIPhoto* Photo()
    {
        auto* photo = new CIPhoto(wxS("/photos/red.jpg"));
        wxImage picture(320, 240);
        picture.SetRGB(wxRect(0, 0, 320, 240), 200, 30, 30);
        photo->SetThumbnail(picture);
        return new MMCIPhoto(photo);
    }

    static MMCIVideo* Video()
    {
        auto* video = new CIVideo(wxS("/videos/clip.avi"));
        video->SetDuration(10);
        wxImage picture(320, 180);
        picture.SetRGB(wxRect(0, 0, 320, 180), 30, 30, 200);
        video->SetThumbnail(picture);
        return new MMCIVideo(video);
    }

    // The client point at the middle of a box.
    wxPoint Centre(int index) const
    {
        // The box is used as GetItemRect gives it, with no scroll offset added, so this is a
        // client point only while the strip is scrolled to its left end.
        const wxRect box = m_strip->GetItemRect(index);
        return wxPoint(box.x + box.width / 2, box.y + box.height / 2);
    }

    // Where a drop lands on a box: the left quarter of a photo, clip or
    // slide (the drop goes before it), the middle of a transition.
    wxPoint Onto(int index) const
    {
        const wxRect box = m_strip->GetItemRect(index);
        if (At(index)->GetItemType() == MMContentItemBase::TYPE_TRANSITION)
            return Centre(index);
        // A quarter of the width is safely inside the left half: for item 4, 354 + 100 / 4 = 379,
        // while the half ends at 403. GetDropIndex then answers 4, the item itself.
        return wxPoint(box.x + box.width / 4, box.y + box.height / 2);
    }

    const MMContentItemBase* At(int index) const { return m_items.GetItem(index); }

    void Key(int code)
    {
        // The event goes straight to the strip's handlers, so the test needs neither the keyboard
        // focus nor real input.
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = code;
        key.SetEventObject(m_strip);
        m_strip->ProcessWindowEvent(key);
    }

    // A key the strip skips is one the toolkit hands on.
    bool KeyPassedOn(int code)
    {
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = code;
        key.SetEventObject(m_strip);
        // ProcessEvent returns false when no handler took the event or the one that did called
        // Skip(). Key events don't travel up to the parent, so the answer is about the strip
        // alone.
        return !m_strip->GetEventHandler()->ProcessEvent(key);
    }

    // Declared first and so destroyed last: the loop is there before the constructor body pumps
    // events and outlives the item list.
    test::ActiveEventLoop m_loop;
    MMContentItemList m_items;
    wxFrame* m_frame;
    RecordingPanel* m_panel;
    MovieMakerThumbnailStrip* m_strip;
};

TEST_F(MovieStripGui, Geometry)
{
    EXPECT_EQ(m_strip->GetStripHeight(), STRIP_H);
    EXPECT_EQ(m_strip->GetFrameSize(), wxSize(FRAME_W, FRAME_H));
    EXPECT_EQ(m_strip->GetFrameTop(), (STRIP_H - FRAME_H) / 2);
    // The picture area is the frame less its margins and control area: 100 - 5 - 5 = 90 wide and
    // 90 - 30 - 4 - 5 = 51 high.
    EXPECT_EQ(m_strip->GetPictureSize(), wxSize(FRAME_W - 10, FRAME_H - 30 - 4 - 5));

    FillThree();
    int x = GAP;
    for (int i = 0; i < 6; ++i) {
        const wxRect box = m_strip->GetItemRect(i);
        EXPECT_EQ(box.x, x) << i;
        // Transitions are centred in the height above the 30 pixel control area, (120 - 30 - 40) /
        // 2 = 25, while frames are centred in the whole strip, at 15.
        if (i % 2) {
            EXPECT_EQ(box.GetSize(), wxSize(50, 40));
            EXPECT_EQ(box.y, (STRIP_H - 30 - 40) / 2);
        } else {
            EXPECT_EQ(box.GetSize(), wxSize(FRAME_W, FRAME_H));
            EXPECT_EQ(box.y, (STRIP_H - FRAME_H) / 2);
        }
        // The gap counts twice, once behind this box and once before the next: 6 + 100 + 12 = 118
        // for the first transition.
        x += box.width + 2 * GAP;
    }

    const wxRect first = m_strip->GetItemRect(0);
    struct HitCase
    {
        wxPoint point;
        int index;
    };
    // Boxes are half open: the first covers x from 6 to 105, so 105 hits it and 106 doesn't. The
    // gaps between the boxes belong to no item.
    const HitCase hits[] = {
        {first.GetTopLeft(), 0},
        {wxPoint(first.x + first.width - 1, first.y + 5), 0},
        {wxPoint(first.x + first.width, first.y + 5), -1},
        {wxPoint(first.x + 5, first.y + first.height), -1},
        {Centre(1), 1},
        {wxPoint(1, 1), -1},
    };
    for (const HitCase& c : hits)
        EXPECT_EQ(m_strip->HitTest(c.point), c.index) << c.point.x << "," << c.point.y;

    // A drop goes before the item whose left half it is on, else behind the
    // item and its transition.
    const wxRect last = m_strip->GetItemRect(5);
    const wxRect second = m_strip->GetItemRect(2);
    struct DropCase
    {
        int x;
        int index;
        const char* what;
    };
    // The first box is split at 6 + 50 = 56: x = 55 gives 0 and x = 56 gives 2, past the item and
    // its transition. A drop never comes between the two; where no item follows, the answer is -1,
    // to append.
    const DropCase drops[] = {
        {1, 0, "left of the first box"},
        {first.x + first.width / 2 - 1, 0, "the first item's left half"},
        {first.x + first.width / 2, 2, "the first item's right half"},
        {first.x + first.width + 1, 2, "between an item and its transition"},
        {Centre(1).x, 2, "a transition: behind the item it follows"},
        {second.x + 5, 2, "the second item's left edge"},
        {Centre(3).x, 4, "the second transition"},
        {Centre(5).x, -1, "the last transition"},
        {last.x + last.width + 3, -1, "right of the last box"},
    };
    // The y of 10 lies above the frames, which start at 15: only x decides where a drop goes.
    for (const DropCase& c : drops)
        EXPECT_EQ(m_strip->GetDropIndex(c.x, 10), c.index) << c.what;

    m_items.Clear();
    m_strip->SetItems(&m_items);
    EXPECT_EQ(m_strip->GetDropIndex(10, 10), -1);
}

TEST_F(MovieStripGui, ScrollUnits)
{
    const int client = m_strip->GetClientSize().x;
    m_strip->SetItems(&m_items);
    int ppu = 0;
    int unused = 0;
    m_strip->GetScrollPixelsPerUnit(&ppu, &unused);
    EXPECT_EQ(ppu, MovieMakerThumbnailStrip::SCROLL_UNIT);
    // The virtual width is made of whole scroll units, so both sides are compared in units. With a
    // client 500 wide, an empty list gives (500 + 100) / 20 = 30.
    EXPECT_EQ(m_strip->GetVirtualSize().x / ppu, (client + 100) / 20);

    for (int i = 0; i < 5; ++i) {
        m_items.Insert(Photo(), -1);
        m_items.Insert(new MMCITransition, -1);
    }
    m_strip->SetItems(&m_items);
    const wxRect last = m_strip->GetItemRect(9);
    // Five pairs of 174 pixels each put the last box at 6 + 4 * 174 + 112 = 814. The content is
    // then 814 + 50 + 24 - 1 + 60 = 947, which is 47 whole units.
    const int content = last.x + last.width + 4 * GAP - 1 + 60;
    // The formula is meant for content at least as wide as the client, so the test stops here if
    // the window came out wider than that.
    ASSERT_GE(content, client);
    EXPECT_EQ(m_strip->GetVirtualSize().x / ppu, content / 20);
    EXPECT_EQ(m_strip->GetViewStart().x, 0);
}

TEST_F(MovieStripGui, PaintingAnEmptyListAndAVideo)
{
    m_strip->SetItems(&m_items);
    wxImage shot = test::CaptureScreen(m_strip);
    ASSERT_TRUE(shot.IsOk());
    // Ten pixels below the frame top is y = 25, well inside the instruction picture. That is 60
    // wide and starts at GAP - 1, so it covers x from 5 to 64; 4 and 66 must show the background.
    const int y = m_strip->GetFrameTop() + 10;
    EXPECT_EQ(wxColour(shot.GetRed(GAP - 1, y), shot.GetGreen(GAP - 1, y), shot.GetBlue(GAP - 1, y)), INSTRUCTION);
    EXPECT_EQ(wxColour(shot.GetRed(GAP - 2, y), shot.GetGreen(GAP - 2, y), shot.GetBlue(GAP - 2, y)), BACKGROUND);
    EXPECT_EQ(wxColour(shot.GetRed(GAP + 60, y), shot.GetGreen(GAP + 60, y), shot.GetBlue(GAP + 60, y)), BACKGROUND);

    m_items.Insert(Video(), -1);
    m_items.Insert(new MMCITransition, -1);
    m_items.SetCurrentIndex(1);
    m_strip->SetItems(&m_items);
    shot = test::CaptureScreen(m_strip);
    const wxRect box = m_strip->GetItemRect(0);
    // The play symbol, centred, its bottom one pixel above the bottom margin.
    const int px = box.x + (box.width - 20) / 2;
    // With the box at (6, 15) the symbol starts at (46, 84) and its last row is 99. The bottom
    // margin takes rows 101 to 104, which leaves row 100 free between them.
    const int py = box.y + box.height - 4 - 16 - 1;
    EXPECT_EQ(wxColour(shot.GetRed(px, py), shot.GetGreen(px, py), shot.GetBlue(px, py)), PLAY);
    EXPECT_EQ(wxColour(shot.GetRed(px + 19, py + 15), shot.GetGreen(px + 19, py + 15), shot.GetBlue(px + 19, py + 15)),
              PLAY);
    // The pixels just left of and just below the symbol must differ, or a symbol drawn too large
    // or shifted would pass the two checks above.
    EXPECT_NE(wxColour(shot.GetRed(px - 1, py), shot.GetGreen(px - 1, py), shot.GetBlue(px - 1, py)), PLAY);
    EXPECT_NE(wxColour(shot.GetRed(px, py + 16), shot.GetGreen(px, py + 16), shot.GetBlue(px, py + 16)), PLAY);
    // The current transition in the selection colour.
    const wxPoint t = Centre(1);
    EXPECT_EQ(wxColour(shot.GetRed(t.x, t.y), shot.GetGreen(t.x, t.y), shot.GetBlue(t.x, t.y)), *wxBLUE);
}

TEST_F(MovieStripGui, ScreenshotOfAPhotoAClipAndASlide)
{
    FillThree();
    m_items.SetCurrentIndex(2);
    m_strip->RefreshItems();
    EXPECT_TRUE(test::SaveScreenshot(m_strip, wxS("movie_strip.png")));
    const wxImage shot = test::CaptureScreen(m_strip);
    const wxRect clip = m_strip->GetItemRect(2);
    // One pixel in from the corner lies within the 5 pixel margins, where the thumbnail doesn't
    // reach, so the frame picture shows: the selected one for the current item, the normal one for
    // the others.
    EXPECT_EQ(wxColour(shot.GetRed(clip.x + 1, clip.y + 1), shot.GetGreen(clip.x + 1, clip.y + 1),
                       shot.GetBlue(clip.x + 1, clip.y + 1)),
              SELECTED);
    const wxRect photo = m_strip->GetItemRect(0);
    EXPECT_EQ(wxColour(shot.GetRed(photo.x + 1, photo.y + 1), shot.GetGreen(photo.x + 1, photo.y + 1),
                       shot.GetBlue(photo.x + 1, photo.y + 1)),
              NORMAL);
    // The photo's thumbnail inside its frame.
    const wxPoint inside(photo.x + FRAME_W / 2, photo.y + (FRAME_H - 30) / 2);
    EXPECT_EQ(wxColour(shot.GetRed(inside.x, inside.y), shot.GetGreen(inside.x, inside.y),
                       shot.GetBlue(inside.x, inside.y)),
              wxColour(200, 30, 30));
}

// One drag of the current item. An item moves together with its transition, and the order lists,
// for each new place, the old index: {2, 3, 4, 5, 0, 1} means that the first pair went to the end
// and is now at 4 and 5.
struct MoveCase
{
    const char* what;
    int current;
    // The box dropped on, or -1 right of the last one.
    int target;
    bool moved;
    // Item order afterwards as indices of the original items, and the current index.
    std::vector<int> order;
    int newCurrent;
};

TEST_F(MovieStripGui, MovesInsideTheStrip)
{
    // Targets pass through the drop index. Item 4 dropped on transition 1 gets index 2 and lands
    // before item 2, so the order is {0, 1, 4, 5, 2, 3} and the current index 2. Item 2 dropped on
    // the left of item 4 gets index 4, where its pair already ends, so nothing moves.
    const MoveCase cases[] = {
        {"onto its own box", 2, 2, false, {0, 1, 2, 3, 4, 5}, 2},
        {"just behind its transition", 2, 4, false, {0, 1, 2, 3, 4, 5}, 2},
        {"the last pair to the end", 4, -1, false, {0, 1, 2, 3, 4, 5}, 4},
        {"the first pair to the end", 0, -1, true, {2, 3, 4, 5, 0, 1}, 4},
        {"right onto an item", 0, 4, true, {2, 3, 0, 1, 4, 5}, 2},
        {"left onto an item", 4, 0, true, {4, 5, 0, 1, 2, 3}, 0},
        {"left onto a transition", 4, 1, true, {0, 1, 4, 5, 2, 3}, 2},
        {"right onto a transition", 0, 3, true, {2, 3, 0, 1, 4, 5}, 2},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.what);
        m_items.Clear();
        FillThree();
        // Pointers are collected anew for each case, since the list is refilled. Comparing
        // pointers also proves that a move keeps the very same objects and doesn't replace them
        // with copies.
        std::vector<const MMContentItemBase*> original;
        for (int i = 0; i < 6; ++i)
            original.push_back(At(i));
        m_panel->itemsChanged = 0;
        m_items.SetCurrentIndex(c.current);
        // The token names the running drag, and the drop has to hand it back before
        // EndInternalDrag. The dragged item is the current one, so the index must be set before
        // this call.
        const wxString token = m_strip->StartInternalDrag();
        ASSERT_FALSE(token.empty());
        const wxRect last = m_strip->GetItemRect(5);
        const wxPoint at = c.target < 0 ? wxPoint(last.x + last.width + 10, 20) : Onto(c.target);
        const wxDragResult result = m_strip->DropInternal(token, at.x, at.y, wxDragMove);
        m_strip->EndInternalDrag();
        // wxDragMove is suggested every time, but a drop that changes nothing must answer
        // wxDragNone and send no change event.
        EXPECT_EQ(result, c.moved ? wxDragMove : wxDragNone);
        ASSERT_EQ(m_items.GetCount(), 6u);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(At(i), original[c.order[i]]) << i;
        EXPECT_EQ(m_items.GetCurrentIndex(), c.newCurrent);
        EXPECT_EQ(m_panel->itemsChanged, c.moved ? 1 : 0);
    }

    // A token of another drag moves nothing.
    m_items.SetCurrentIndex(0);
    const wxString token = m_strip->StartInternalDrag();
    m_strip->EndInternalDrag();
    // The second drag starts from the same item, so only the token tells the two apart. The old
    // one must be refused although a drag is running.
    m_strip->StartInternalDrag();
    const MMContentItemBase* first = At(0);
    EXPECT_EQ(m_strip->DropInternal(token, Centre(4).x, 20, wxDragMove), wxDragNone);
    EXPECT_EQ(At(0), first);
    m_strip->EndInternalDrag();

    // The payload is the token, through the data object's bytes.
    MovieMakerThumbnailStripDataInternalObject sent(wxS("123:4"));
    // The buffer is sized by GetDataSize() before GetDataHere() fills it, as the toolkit does when
    // it carries the data from the drag source to the target.
    std::vector<char> bytes(sent.GetDataSize());
    ASSERT_TRUE(sent.GetDataHere(bytes.data()));
    MovieMakerThumbnailStripDataInternalObject received;
    ASSERT_TRUE(received.SetData(bytes.size(), bytes.data()));
    EXPECT_EQ(received.GetToken(), wxS("123:4"));
}

TEST_F(MovieStripGui, DropsFromOutside)
{
    NodeRegistry registry;
    auto* library = new test::FakeLibrary;
    auto* node = new test::AlbumNode;
    registry.AddNode(library);
    registry.AddNode(node);
    node->SetNodeId(5);
    auto* libraryPhoto = new CIPhoto(wxS("/pictures/trip.jpg"));
    libraryPhoto->SetId(40);
    node->GetContentList(ContentItem::MEDIA_PHOTO)->Add(libraryPhoto, true);
    auto* librarySong = new CISong(wxS("/music/s.mp3"));
    librarySong->SetId(41);
    node->GetContentList(ContentItem::MEDIA_MUSIC)->Add(librarySong, true);
    auto* libraryVideo = new CIVideo(wxS("/videos/v.avi"));
    libraryVideo->SetId(42);
    node->GetContentList(ContentItem::MEDIA_VIDEO)->Add(libraryVideo, true);

    test::TempDir files;
    const wxString photo = files.File(wxS("a.jpg"));
    const wxString song = files.File(wxS("b.mp3"));
    const wxString clip = files.File(wxS("c.avi"));
    // The files are created empty, so a photo, a song and a clip can be told apart by their names
    // alone.
    for (const wxString& f : {photo, song, clip})
        ASSERT_TRUE(wxFile().Create(f));

    struct DropCase
    {
        const char* what;
        bool fromLibrary;
        std::vector<wxString> dropped;
        // Drop on this box, -1 after the last, -2 on the item's right half.
        int target;
        // In these lists 1 is a photo, 2 a video and 4 a transition. The list starts as {1, 4}
        // with the transition current.
        std::vector<int> types;
        int current;
        int changes;
    };
    // Songs are dropped from the strip's point of view: they add nothing, and a song alone changes
    // neither the list nor the current index and sends no event. Otherwise the first added item
    // becomes current, at 2 behind the existing pair or at 0 before it, with one event for the
    // whole drop.
    const DropCase cases[] = {
        {"files at the end", false, {photo, song, clip}, -1, {1, 4, 1, 4, 2, 4}, 2, 1},
        {"files before the first item", false, {photo, song, clip}, 0, {1, 4, 2, 4, 1, 4}, 0, 1},
        {"a song file alone", false, {song}, -1, {1, 4}, 1, 0},
        {"library items on a transition, behind its item", true, {}, 1, {1, 4, 1, 4, 2, 4}, 2, 1},
        {"files on the item's right half, behind it", false, {photo}, -2, {1, 4, 1, 4}, 2, 1},
    };
    for (const DropCase& c : cases) {
        SCOPED_TRACE(c.what);
        m_items.Clear();
        m_items.Insert(Photo(), -1);
        m_items.Insert(new MMCITransition, -1);
        m_items.SetCurrentIndex(1);
        m_strip->SetItems(&m_items);
        m_panel->itemsChanged = 0;
        MovieMakerThumbnailStripDropTarget target(m_strip);
        for (const wxString& f : c.dropped)
            target.GetContentData()->AddFile(f);
        // The casts give the braced list one element type; with three different pointer types the
        // loop wouldn't compile.
        if (c.fromLibrary)
            for (const ContentItem* item : {static_cast<ContentItem*>(libraryPhoto), static_cast<ContentItem*>(librarySong),
                                            static_cast<ContentItem*>(libraryVideo)})
                target.GetContentData()->AddItem(item);
        const wxRect item = m_strip->GetItemRect(0);
        const wxPoint at = c.target == -1   ? wxPoint(m_strip->GetItemRect(1).GetRight() + 20, 20)
                           : c.target == -2 ? wxPoint(item.x + item.width * 3 / 4, 20)
                                            : Onto(c.target);
        // Called directly in place of the toolkit, with the data object already filled as a real
        // drag would have left it.
        target.DropData(at.x, at.y, wxDragCopy);
        std::vector<int> types;
        for (size_t i = 0; i < m_items.GetCount(); ++i)
            types.push_back(At(static_cast<int>(i))->GetItemType());
        EXPECT_EQ(types, c.types);
        EXPECT_EQ(m_items.GetCurrentIndex(), c.current);
        EXPECT_EQ(m_panel->itemsChanged, c.changes);
    }
}

// Photos and videos dropped past the most items a project holds are left
// out, and the user is told how many once the drop has ended.
TEST_F(MovieStripGui, DropsPastTheBoundAreLeftOutAndTold)
{
    NodeRegistry registry;
    registry.AddNode(new test::FakeLibrary);
    test::RecordingUserInterface ui;
    test::TempDir files;
    std::vector<wxString> photos;
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) {
        photos.push_back(files.File(name));
        ASSERT_TRUE(wxFile().Create(photos.back()));
    }
    // An int, because it goes through %d in the expected message as well as into the sums below.
    const int most = int(MMContentItemList::MAX_ITEMS);
    const struct
    {
        const char* what;
        int before;  // items in the list
        int added;   // items the drop adds, transitions included
        int leftOut; // 0: no word
    } cases[] = {
        {"room for all three", most - 6, 6, 0},
        {"room for two", most - 4, 4, 1},
        {"no room", most, 0, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ui.messages.clear();
        // Transitions alone fill the list, which needs no pictures. Onto(0) then aims at the
        // middle of a transition.
        m_items.Clear();
        for (int i = 0; i < c.before; ++i)
            m_items.Insert(new MMCITransition, -1);
        m_items.SetCurrentIndex(0);
        m_strip->SetItems(&m_items);
        m_panel->itemsChanged = 0;
        MovieMakerThumbnailStripDropTarget target(m_strip);
        for (const wxString& photo : photos)
            target.GetContentData()->AddFile(photo);
        const wxPoint first = Onto(0);
        target.DropData(first.x, first.y, wxDragCopy);
        // The message comes after the drop, so events run once before the check that there is
        // none; checking at once would miss a late one.
        test::PumpEventsOnce();
        EXPECT_EQ(m_items.GetCount(), size_t(c.before + c.added));
        EXPECT_EQ(m_panel->itemsChanged, c.added ? 1 : 0);
        if (c.leftOut == 0) {
            EXPECT_TRUE(ui.messages.empty());
            continue;
        }
        ASSERT_TRUE(test::PumpUntil([&] { return !ui.messages.empty(); }));
        // Must stop the test on failure, as the next check reads messages[0].
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, wxString::Format("A movie project holds at most %d items: %d of the photos and "
                                                        "videos dropped were left out.",
                                                        most, c.leftOut));
    }
    m_strip->SetItems(nullptr);
    m_items.Clear();
}

TEST_F(MovieStripGui, KeysAndMouse)
{
    FillThree();
    m_items.SetCurrentIndex(0);
    // At either end the arrow key is skipped and the index stays, so that the toolkit can use the
    // key. The count of 1 after the first Right also shows that this Left sent no selection event.
    EXPECT_TRUE(KeyPassedOn(WXK_LEFT));
    EXPECT_EQ(m_items.GetCurrentIndex(), 0);
    Key(WXK_RIGHT);
    EXPECT_EQ(m_items.GetCurrentIndex(), 1);
    EXPECT_EQ(m_panel->selectionChanged, 1);
    m_items.SetCurrentIndex(5);
    EXPECT_TRUE(KeyPassedOn(WXK_RIGHT));
    EXPECT_EQ(m_items.GetCurrentIndex(), 5);

    // Arrows bring the box into view.
    m_frame->SetClientSize(200, 200);
    m_strip->SetSize(200, -1);
    test::PumpUntil([this] { return m_strip->GetClientSize().x <= 200; });
    m_items.SetCurrentIndex(0);
    // A -1 leaves that direction as it is. The view starts at the left end, and item 4 lies at x =
    // 354 to 453, outside a 200 pixel client, so the strip has to scroll to show the whole box.
    m_strip->Scroll(0, -1);
    for (int i = 0; i < 4; ++i)
        Key(WXK_RIGHT);
    EXPECT_TRUE(m_strip->GetViewRect().Contains(m_strip->GetItemRect(4)));
    // Wide again and back at the left end, because the mouse points below come from Centre, which
    // knows nothing of scrolling.
    m_strip->SetSize(500, -1);
    m_strip->Scroll(0, -1);

    // A click on a transition makes it current without arming a drag.
    m_panel->selectionChanged = 0;
    wxMouseEvent down(wxEVT_LEFT_DOWN);
    down.SetPosition(Centre(3));
    down.SetEventObject(m_strip);
    m_strip->ProcessWindowEvent(down);
    EXPECT_EQ(m_items.GetCurrentIndex(), 3);
    EXPECT_FALSE(m_strip->IsDragArmed());
    EXPECT_EQ(m_panel->selectionChanged, 1);
    // A press on a clip arms the drag, unlike one on a transition, and also makes item 2 current,
    // which the keys below act on. Releasing the button disarms it.
    down.SetPosition(Centre(2));
    m_strip->ProcessWindowEvent(down);
    EXPECT_TRUE(m_strip->IsDragArmed());
    wxMouseEvent up(wxEVT_LEFT_UP);
    up.SetEventObject(m_strip);
    m_strip->ProcessWindowEvent(up);
    EXPECT_FALSE(m_strip->IsDragArmed());

    wxMouseEvent twice(wxEVT_LEFT_DCLICK);
    twice.SetPosition(Centre(2));
    twice.SetEventObject(m_strip);
    m_strip->ProcessWindowEvent(twice);
    Key(WXK_RETURN);
    Key(WXK_SPACE);
    // The double click, Return and Space each activate once. The panel keeps just the last index,
    // 2, the clip.
    EXPECT_EQ(m_panel->activatedIds, (std::vector<int>{77, 77, 77}));
    EXPECT_EQ(m_panel->activatedIndex, 2);
}

} // namespace
