// The strip under a display: paging by its scroll buttons and their repeat
// timer, hit testing, mouse and keyboard selection, removing, rotating through
// the node, and adding files and dropped items.

#include "core/AppEvents.h"
#include "core/CIVideo.h"
#include "core/ZoltContentDataObject.h"
#include "tests/views/StripSkinFixture.h"
#include "ui/VDBitmapButton.h"
#include "views/ThumbnailStrip.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>

#include <string>

namespace {

// One command event as the frame received it, copied field by field because the event object is
// gone once its handler returns.
struct Posted
{
    wxEventType type;
    int id;
    // Depends on the type: the item's index for a selection change or an activation, the strip's
    // media type for a list update.
    int value;
    void* clientData;
};

// Puts a real strip into a shown frame and drives it with events made by hand. The helpers hand an
// event straight to a handler, so the strip has reacted when they return; what it queues for its
// parent reaches m_events only after Pumped(). Coordinates rely on a strip of 500 by 100 pixels.
class ThumbnailStripGui : public test::StripFixture
{
protected:
    void SetUp() override
    {
        StripFixture::SetUp();
        // The strip's notifications carry this frame's id, 4321, although the strip itself is made
        // with wxID_ANY.
        m_frame = new wxFrame(nullptr, 4321, wxS("strip"), wxDefaultPosition, wxSize(520, 160));
        for (wxEventType type :
             {wxEVT_CONTENT_SELECTION_CHANGED, wxEVT_CONTENT_ITEM_ACTIVATED, wxEVT_CONTENT_LIST_UPDATED})
            m_frame->Bind(wxEventTypeTag<wxCommandEvent>(type), [this](wxCommandEvent& event) {
                m_events.push_back({event.GetEventType(), event.GetId(), event.GetInt(), event.GetClientData()});
            });
        // The frame is the strip's parent and deletes it, so no test deletes m_strip.
        m_strip = new ThumbnailStrip(m_frame, wxID_ANY, wxDefaultPosition, wxSize(500, 100), 0,
                                      wxS("ThumbnailStrip"));
        m_frame->Show();
    }
    // The tests' lists are gone by now.
    void TearDown() override
    {
        // Must come before the frame goes, so that the strip does not reach through a dead list
        // while it is being destroyed.
        m_strip->SetItems(nullptr, false);
        m_frame->Destroy();
        // A top-level window's Destroy() only schedules the deletion; this round of events lets it
        // happen before the next test.
        test::PumpEventsOnce();
    }


    // Gives the strip a list without taking it over: the caller keeps the list alive for as long
    // as the strip shows it.
    void Show(ContentList* list)
    {
        m_strip->SetItems(list, false);
        m_strip->SetSize(500, 100);
        // Setting a size the window already has need not raise a size event, so one is sent to
        // have the cells laid out for the new list.
        m_strip->SendSizeEvent();
        // Tests count events from here on, without those that showing the list delivered.
        m_events.clear();
    }

    void Mouse(wxEventType type, const wxPoint& at, bool control = false, bool shift = false)
    {
        wxMouseEvent event(type);
        event.SetPosition(at);
        event.SetControlDown(control);
        event.SetShiftDown(shift);
        event.SetEventObject(m_strip);
        m_strip->GetEventHandler()->ProcessEvent(event);
    }
    // Cells are 80 by 90 pixels, start at x 32 and y 5 and follow each other every 86 pixels,
    // which leaves gaps of 6. Cell 1 spans x 118 to 197 and has its centre at (158, 50). The
    // number is a place on the strip, not an item's index: after paging, cell 0 shows the item at
    // GetFirstVisible().
    static wxPoint CellCentre(int cell) { return wxPoint(32 + cell * 86 + 40, 5 + 45); }

    // Sends half a click to the button itself, as the toolkit would. A full click takes a
    // wxEVT_LEFT_DOWN and then a wxEVT_LEFT_UP; a press without its release leaves the repeat
    // timer running.
    void Button(bool right, wxEventType type)
    {
        VDBitmapButton* button = m_strip->GetScrollButton(right);
        wxMouseEvent event(type);
        event.SetPosition(wxPoint(5, 5));
        event.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(event);
    }
    // Stands in for the timer running out. Real ticks need the event loop, so a test that does not
    // pump gets exactly the ticks it sends. The event is built from the timer and carries its id,
    // which tells the two directions apart.
    void Tick(bool right)
    {
        wxTimerEvent event(m_strip->GetScrollTimer(right));
        m_strip->GetEventHandler()->ProcessEvent(event);
    }
    void Command(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(m_strip);
        m_strip->GetEventHandler()->ProcessEvent(event);
    }
    void Key(int code)
    {
        wxKeyEvent event(wxEVT_KEY_UP);
        // wxKeyEvent has no setter for the key code, so the public member is written.
        event.m_keyCode = code;
        event.SetEventObject(m_strip);
        m_strip->GetEventHandler()->ProcessEvent(event);
    }
    // What the strip shows now.
    wxImage Shot()
    {
        m_strip->Refresh();
        // Paints at once; Refresh() alone only marks the window as needing it.
        m_strip->Update();
        test::PumpEventsOnce();
        wxBitmap shot(500, 100);
        {
            // The inner scope ends the memory DC before the bitmap is converted, since a bitmap
            // should not be read elsewhere while a DC still has it selected.
            wxMemoryDC memory(shot);
            wxClientDC screen(m_strip);
            memory.Blit(0, 0, 500, 100, &screen, 0, 0);
        }
        return shot.ConvertToImage();
    }
    // Returns what has arrived since m_events was last cleared, and does not clear it. The second
    // round delivers events that handlers of the first one queued.
    std::vector<Posted> Pumped()
    {
        test::PumpEventsOnce();
        test::PumpEventsOnce();
        return m_events;
    }
    // Indices into the list in ascending order, including items that are paged out of sight.
    static std::vector<int> Selected(const ContentList& list)
    {
        std::vector<int> selected;
        for (int i = 0; i < list.GetCount(); ++i)
            if (list.GetItem(i)->IsSelected())
                selected.push_back(i);
        return selected;
    }

    wxFrame* m_frame = nullptr;
    ThumbnailStrip* m_strip = nullptr;
    std::vector<Posted> m_events;
};

TEST_F(ThumbnailStripGui, ScrollButtonsPageByTheVisibleCountAndRepeatWhileHeld)
{
    auto list = MakeList(10);
    Show(list.get());
    // The width has room for five cells, and the fifth belongs to the add cell.
    ASSERT_EQ(4, m_strip->GetVisibleCount());
    VDBitmapButton* left = m_strip->GetScrollButton(false);
    VDBitmapButton* right = m_strip->GetScrollButton(true);
    ASSERT_TRUE(left && right);
    EXPECT_FALSE(left->IsEnabled());

    std::vector<int> pages;
    for (int click = 0; click < 3; ++click) {
        Button(true, wxEVT_LEFT_DOWN);
        Button(true, wxEVT_LEFT_UP);
        pages.push_back(m_strip->GetFirstVisible());
    }
    // Ten items in pages of four start at 0, 4 and 8. The page at 8 holds the last two items, so
    // the third click changes nothing.
    EXPECT_EQ((std::vector<int>{4, 8, 8}), pages);
    EXPECT_FALSE(right->IsEnabled());
    EXPECT_FALSE(right->IsSelected());
    EXPECT_FALSE(m_strip->GetScrollTimer(true).IsRunning());

    pages.clear();
    for (int click = 0; click < 3; ++click) {
        Button(false, wxEVT_LEFT_DOWN);
        Button(false, wxEVT_LEFT_UP);
        pages.push_back(m_strip->GetFirstVisible());
    }
    EXPECT_EQ((std::vector<int>{4, 0, 0}), pages);
    EXPECT_FALSE(left->IsEnabled());

    // Held: latched, every tick pages once, the end stops and unlatches.
    Button(true, wxEVT_LEFT_DOWN);
    EXPECT_TRUE(right->IsSelected());
    EXPECT_TRUE(m_strip->GetScrollTimer(true).IsRunning());
    Tick(true);
    // Still the first page after the press: pressing only latches the button and starts the timer.
    // Had it paged as well, this tick would have reached 8.
    EXPECT_EQ(4, m_strip->GetFirstVisible());
    EXPECT_TRUE(m_strip->GetScrollTimer(true).IsRunning());
    Tick(true);
    EXPECT_EQ(8, m_strip->GetFirstVisible());
    EXPECT_FALSE(right->IsSelected());
    EXPECT_FALSE(m_strip->GetScrollTimer(true).IsRunning());
    Button(true, wxEVT_LEFT_UP);
    // The release after a held scroll must not move the strip either.
    EXPECT_EQ(8, m_strip->GetFirstVisible());
}

TEST_F(ThumbnailStripGui, HitTestFindsCellsAndNotTheGapsOrMargins)
{
    auto list = MakeList(10);
    Show(list.get());
    struct Case
    {
        wxPoint at;
        int index;
    };
    // The gap's point is x 115, between cell 0 ending before 112 and cell 1 starting at 118. The
    // add cell's centre is x 416; it gives -1 although the list does have an item 4, which is on
    // the next page.
    const Case cases[] = {
        {CellCentre(0), 0}, {CellCentre(1), 1}, {CellCentre(3), 3},
        {wxPoint(32 + 80 + 3, 50), -1},  // the gap after the first cell
        {wxPoint(10, 50), -1},           // the left margin
        {wxPoint(60, 2), -1},            // above the cells
        {wxPoint(32 + 4 * 86 + 40, 50), -1},  // the add cell
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.index, m_strip->HitTest(c.at)) << c.at.x << "," << c.at.y;
    m_strip->Page(true);
    // Hit testing counts from the first visible item: 4 + 1.
    EXPECT_EQ(5, m_strip->HitTest(CellCentre(1)));
}

TEST_F(ThumbnailStripGui, ClicksSelectAndTellTheParent)
{
    auto list = MakeList(10);
    Show(list.get());
    Mouse(wxEVT_LEFT_DOWN, CellCentre(2));
    // The selection change is queued, so it shows up only after pumping, unlike the activation
    // further down.
    auto events = Pumped();
    ASSERT_EQ(1u, events.size());
    EXPECT_EQ(wxEVT_CONTENT_SELECTION_CHANGED, events[0].type);
    EXPECT_EQ(4321, events[0].id);
    EXPECT_EQ(2, events[0].value);

    Mouse(wxEVT_LEFT_DOWN, CellCentre(3) + wxPoint(0, 0), false, true);
    list->GetItem(0)->SetSelected(false);
    EXPECT_EQ((std::vector<int>{2, 3}), Selected(*list));
    m_strip->Page(true);  // items 4 to 7
    Mouse(wxEVT_LEFT_DOWN, CellCentre(1), false, true);
    // Shift extends the selection across pages, to items 2 and 3 that are no longer shown.
    EXPECT_EQ((std::vector<int>{2, 3, 4, 5}), Selected(*list));
    EXPECT_EQ(5, list->GetCurrent());

    Mouse(wxEVT_LEFT_DOWN, CellCentre(0), true);  // item 4, selected
    EXPECT_EQ((std::vector<int>{2, 3, 5}), Selected(*list));
    // Control-click takes item 4 out of the selection and still makes it current.
    EXPECT_EQ(4, list->GetCurrent());

    m_events.clear();
    Mouse(wxEVT_LEFT_DCLICK, CellCentre(2));  // item 6: processed at once
    ASSERT_EQ(1u, m_events.size());
    EXPECT_EQ(wxEVT_CONTENT_ITEM_ACTIVATED, m_events[0].type);
    EXPECT_EQ(6, m_events[0].value);
    EXPECT_EQ((std::vector<int>{6}), Selected(*list));

    // A click in the left margin hits no item and clears both the selection and the current item.
    Mouse(wxEVT_LEFT_DOWN, wxPoint(10, 50));
    EXPECT_TRUE(Selected(*list).empty());
    EXPECT_EQ(-1, list->GetCurrent());
}

TEST_F(ThumbnailStripGui, RemovingTakesTheSelectedAndCurrentItems)
{
    for (bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "Delete key" : "command 6141");
        auto list = MakeList(7);
        Show(list.get());
        // Items 1 and 5 are selected and item 3 is merely current; the three go together, leaving
        // these four in their old order.
        std::vector<ContentItem*> kept = {list->GetItem(0), list->GetItem(2), list->GetItem(4), list->GetItem(6)};
        list->GetItem(1)->SetSelected(true);
        list->GetItem(5)->SetSelected(true);
        list->SetCurrent(3);

        // Read-only must block both ways of removing and withdraw the context menu; the same
        // command then works once it is lifted.
        m_strip->SetReadOnly(true);
        byKey ? Key(WXK_DELETE) : Command(6141);
        EXPECT_EQ(7, list->GetCount());
        EXPECT_TRUE(m_strip->GetContextMenuName().empty());
        m_strip->SetReadOnly(false);
        EXPECT_EQ(wxS("Context"), m_strip->GetContextMenuName());

        byKey ? Key(WXK_DELETE) : Command(6141);
        ASSERT_EQ(4, list->GetCount());
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(kept[i], list->GetItem(i));
        const auto events = Pumped();
        // One notification for the whole removal, not one for each of the three items.
        ASSERT_EQ(1u, events.size());
        EXPECT_EQ(wxEVT_CONTENT_LIST_UPDATED, events[0].type);
        EXPECT_EQ(m_strip->GetMediaType(), events[0].value);
        EXPECT_EQ(&m_node, events[0].clientData);
        // Removed items belong to the list's owner still: it deletes them.
        EXPECT_TRUE(m_strip->TakeRemovedOutsideItems().empty());
    }
}

TEST_F(ThumbnailStripGui, RotateCommandsTurnTheSelectedPhotosThroughTheirNode)
{
    auto list = MakeList(3);
    Show(list.get());
    list->GetItem(1)->SetSelected(true);
    // The commands run one after the other on the same file: 64 by 48 becomes 48 by 64, and the
    // second turn brings the first size back. The picture is loaded from its path, so the saved
    // file is what gets measured.
    for (int id : {6102, 6103}) {
        Command(id);
        const wxImage turned(list->GetItem(1)->GetPath());
        EXPECT_EQ(id == 6102 ? wxSize(48, 64) : wxSize(64, 48), turned.GetSize()) << id;
    }
    EXPECT_EQ(wxSize(64, 48), wxImage(list->GetItem(0)->GetPath()).GetSize());
    const auto calls = m_node.Calls();
    EXPECT_EQ(2, std::count(calls.begin(), calls.end(), std::string("SaveImage")));
}

TEST_F(ThumbnailStripGui, AddedFilesAndDropsAreOutsideItemsOfTheLibrary)
{
    // Like a photo tool's list, it borrows its items.
    auto list = MakeList(2);
    // Without this the list and the pointers in made would both delete the same two items.
    list->SetOwnsItems(false);
    std::vector<std::unique_ptr<ContentItem>> made;
    for (int i = 0; i < 2; ++i)
        made.emplace_back(list->GetItem(i));
    Show(list.get());
    m_strip->SetMediaType(1);

    const wxString video = m_media.File(wxS("clip.mp4"));
    EXPECT_FALSE(m_strip->AddFilePath(video));
    ASSERT_EQ(1u, m_ui.messages.size());
    EXPECT_EQ(wxS("Cannot add this media type for this function"), m_ui.messages[0].text);
    EXPECT_EQ(wxS("Error"), m_ui.messages[0].caption);

    const std::vector<wxString> files = MakeJpegs(4);
    const wxString extra = files[2];  // not shown yet
    EXPECT_TRUE(m_strip->AddFilePath(extra));
    // A path already in the list is refused, and without a second update event, as the count below
    // shows.
    EXPECT_FALSE(m_strip->AddFilePath(extra));
    ASSERT_EQ(3, list->GetCount());
    ContentItem* added = list->GetItem(2);
    EXPECT_TRUE(added->IsOutsideFile());
    EXPECT_FALSE(added->IsSelected());
    EXPECT_EQ(m_library, added->GetOwner());
    auto events = Pumped();
    ASSERT_EQ(1u, events.size());
    EXPECT_EQ(wxEVT_CONTENT_LIST_UPDATED, events[0].type);

    // A uri-list of a shown file and a new one adds the new one, cloned.
    const wxString dropped = files[3];
    ZoltContentDataObject carrier;
    const std::string uris = ("file://" + extra + "\r\nfile://" + dropped + "\r\n").ToStdString();
    ASSERT_TRUE(carrier.SetData(uris.size(), uris.data()));
    ContentList* payload = carrier.GetContentList(false, true);
    ASSERT_NE(nullptr, payload);
    // Returns how many were added: the first file is in the list already, so one of the two.
    EXPECT_EQ(1, m_strip->AddDroppedItems(*payload));
    ASSERT_EQ(4, list->GetCount());
    EXPECT_EQ(dropped, list->GetItem(3)->GetPath());
    EXPECT_TRUE(list->GetItem(3)->IsOutsideFile());
    EXPECT_EQ(-1, payload->IndexOf(list->GetItem(3)));

    // The strip owns nothing: the removed outside items wait for the
    // list's holder.
    m_strip->RemoveAll();
    EXPECT_EQ(0, list->GetCount());
    for (ContentItem* item : m_strip->TakeRemovedOutsideItems())
        made.emplace_back(item);
    // Two items from the start and the two outside ones handed over here. The first two must not
    // be handed over again, or they would be deleted twice.
    EXPECT_EQ(4u, made.size());
}

TEST_F(ThumbnailStripGui, PaintsFramesTheAddCellAndCaptions)
{
    auto list = MakeList(3);
    Show(list.get());
    for (int i = 0; i < 3; ++i) {
        wxImage thumbnail(60, 40);
        thumbnail.SetRGB(wxRect(0, 0, 60, 40), 10, 20, 30);
        list->GetItem(i)->SetThumbnail(thumbnail);
    }
    list->GetItem(1)->SetSelected(true);
    list->SetCurrent(2);
    m_strip->Refresh();
    m_strip->Update();
    test::PumpEventsOnce();

    const wxImage image = Shot();
    // With this variable set to a path, the picture is also saved there to be looked at; the
    // checks do not depend on it.
    if (const char* path = getenv("ZM_STRIP_SHOT"))
        image.SaveFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG);
    auto colourAt = [&](int x, int y) { return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)); };
    // A frame's corner shows its colour; the image sits inside the margins.
    EXPECT_EQ(test::NORMAL_COLOUR, colourAt(32 + 2, 5 + 2));
    EXPECT_EQ(test::SELECTED_COLOUR, colourAt(118 + 2, 5 + 2));
    EXPECT_EQ(test::FOCUSED_COLOUR, colourAt(204 + 2, 5 + 2));
    EXPECT_EQ(test::INSTRUCTION_COLOUR, colourAt(290 + 2, 5 + 2));
    // The image, raised by the caption's height, in the middle of its frame.
    EXPECT_EQ(wxColour(10, 20, 30), colourAt(32 + 40, 5 + 35));
    EXPECT_TRUE(m_strip->HasCaptions());
    EXPECT_EQ(std::string("Photo 1"), list->GetItem(0)->GetDisplayTitle().ToStdString());
}

// The add cell says under its picture what may be dropped on the strip:
// photos, videos, or either where the strip takes both.
TEST_F(ThumbnailStripGui, TheAddCellNamesWhatMayBeDropped)
{
    auto list = MakeList(3);
    Show(list.get());
    const struct
    {
        int mediaType;
        const char* text;
    } cases[] = {{1, "Drop photos"}, {2, "Drop videos"}, {0, "Drop photos or videos"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        m_strip->SetMediaType(c.mediaType);
        EXPECT_EQ(wxString(c.text), m_strip->GetDropText());
        // Written in the cell's lower part, below its picture's plus.
        const wxImage image = Shot();
        // Counts the pixels in the lower part of the add cell that differ from its background.
        // This proves that something is written there; the wording is checked through
        // GetDropText().
        int written = 0;
        for (int y = 5 + 50; y < 5 + 90; ++y)
            for (int x = 290; x < 290 + 80; ++x)
                written += wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)) !=
                           test::INSTRUCTION_COLOUR;
        EXPECT_GT(written, 20);
    }
}

} // namespace
