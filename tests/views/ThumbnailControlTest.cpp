// The thumbnail grid: its geometry from the skin, hits and selection by
// mouse and keys (also under a date filter), the delete key, the status
// text it publishes, and the mark of a picture that cannot be read.

#include "core/AppEvents.h"
#include "core/CIPhoto.h"
#include "core/ContentList.h"
#include "tests/core/NodeFakes.h"
#include "tests/ui/Canvas.h"
#include "tests/views/ViewFixture.h"
#include "views/ThumbnailControl.h"
#include "ui/XMLBitmapButton.h"
#include "views/TimeLineFilterControl.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A node whose loading state the test sets.
class LoadingNode : public test::KindNode
{
public:
    using KindNode::KindNode;
    bool IsLoading() override { return loading; }
    bool loading = false;
};

// The sizes go in as raw XML, so the caller passes a whole Sizes element.
wxString SkinWithSizes(const wxString& sizes)
{
    return wxS("<Skin><ThumbnailControl>") + sizes + wxS("</ThumbnailControl></Skin>");
}

// Each test loads a skin, then calls MakeList and MakeView in that order, because the view is
// handed the list that m_list holds at that moment. Events are passed straight to the view's
// handler, so no real mouse, keyboard or focus is involved.
class ThumbnailControlGui : public test::EnvelopeFixture
{
protected:
    void SetUp() override { test::EnvelopeFixture::SetUp(); }

    // Paths are numbered from 0 with two digits, so index 4 is /photos/04.jpg; the status text
    // test relies on this.
    void MakeList(int count)
    {
        m_list = std::make_unique<ContentList>(&m_node);
        m_list->SetMediaType(ContentItem::MEDIA_PHOTO);
        for (int i = 0; i < count; ++i)
            m_list->Add(new CIPhoto(wxString::Format(wxS("/photos/%02d.jpg"), i)), true);
    }

    // A view of the given client width over the list, shown and active.
    ThumbnailControl* MakeView(int clientWidth, int clientHeight = 300)
    {
        auto* envelope = MakeEnvelope(wxS("BareEnvelope"), wxSize(600, 400));
        auto* view = new ThumbnailControl(envelope, 6001, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE,
                                          wxS("ThumbnailControl"));
        // The client size is set directly because the tests work out columns from the client
        // width: 116 * 3 + 20 = 368 holds three cells of 116 and leaves 20 over.
        view->SetClientSize(clientWidth, clientHeight);
        view->SetTools(envelope->GetTopToolbar(), envelope->GetBottomToolbar(), envelope,
                       wxEventHandler(EnvelopeBase::ForwardToView));
        view->SetPublishStatus(true);
        envelope->views.push_back(view);
        envelope->SetContent(m_list.get());
        envelope->Activate();
        envelope->SetView(view);
        return view;
    }

    // ProcessEvent runs the handlers before it returns, so a test can check the list right after
    // the call. Only the key-down event is sent, with no character or key-up event after it.
    static void Key(wxWindow* window, int code, bool control = false, bool shift = false)
    {
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = code;
        key.m_controlDown = control;
        key.m_shiftDown = shift;
        key.SetEventObject(window);
        window->GetEventHandler()->ProcessEvent(key);
    }

    // Handled before it returns, like Key. A click is just the button-down event at a point in the
    // view's window; no button-up follows.
    static void Mouse(wxWindow* window, wxEventType type, int x, int y, bool control = false)
    {
        wxMouseEvent mouse(type);
        mouse.m_x = x;
        mouse.m_y = y;
        mouse.m_controlDown = control;
        mouse.SetEventObject(window);
        window->GetEventHandler()->ProcessEvent(mouse);
    }

    // Gives list indexes, not positions in the view, so items hidden by a date filter are reported
    // too.
    std::vector<int> Selected() const
    {
        std::vector<int> selected;
        for (int i = 0; i < m_list->GetCount(); ++i)
            if (m_list->GetItem(i)->IsSelected())
                selected.push_back(i);
        return selected;
    }

    // Declared before m_list so that it is destroyed after it: the list is built with a pointer to
    // this node.
    LoadingNode m_node{ZoltNode::KIND_LIBRARY | ZoltNode::KIND_DISK};
    std::unique_ptr<ContentList> m_list;
};

// Sizes are in pixels, and cell is the side of a square cell.
struct SizesCase
{
    const char* sizes;
    int thumb;
    int cell;
    int imageMargin;
};

// A cell is the thumbnail plus the between-thumbs margin on both sides: 100 + 2 * 8 = 116, and 120
// + 2 * 3 = 126. The "120px" row also shows that a unit after the number is accepted.
TEST_F(ThumbnailControlGui, CellsFollowTheSkinsSizes)
{
    const SizesCase cases[] = {
        {"", 160, 176, 8},
        {R"(<Sizes ThumbSize="100" BetweenThumbsMargin="8" ImageToFrameMargin="4"/>)", 100, 116, 4},
        // A missing image margin reads as 0, not the default.
        {R"(<Sizes ThumbSize="120px" BetweenThumbsMargin="3"/>)", 120, 126, 0},
        // No size (or 0) would leave cells without width: the smallest size.
        {R"(<Sizes BetweenThumbsMargin="2"/>)", ThumbnailControl::MIN_THUMB_SIZE,
         ThumbnailControl::MIN_THUMB_SIZE + 4, 0},
    };
    for (const SizesCase& c : cases) {
        ASSERT_TRUE(LoadSkin(SkinWithSizes(wxString::FromUTF8(c.sizes))));
        // A new control is made after each skin is loaded, so no case can see sizes taken from the
        // skin before it.
        auto* view = new ThumbnailControl(m_frame, wxID_ANY);
        EXPECT_EQ(view->GetThumbSize(), c.thumb) << c.sizes;
        EXPECT_EQ(view->GetCellSize(), wxSize(c.cell, c.cell)) << c.sizes;
        EXPECT_EQ(view->GetImageMargin(), c.imageMargin) << c.sizes;
        view->Destroy();
    }
}

// A client width of 80 is less than one cell of 116, so a plain division would give 0 columns; the
// view must still count one. Down and Up then move by a single index.
TEST_F(ThumbnailControlGui, ANarrowWindowShowsOneColumnAndArrowsMoveByOne)
{
    ASSERT_TRUE(LoadSkin(SkinWithSizes(wxS(R"(<Sizes ThumbSize="100" BetweenThumbsMargin="8"/>)"))));
    MakeList(5);
    ThumbnailControl* view = MakeView(80);
    EXPECT_EQ(view->GetColumns(), 1);

    m_list->SetCurrent(2);
    Key(view, WXK_DOWN);
    EXPECT_EQ(m_list->GetCurrent(), 3);
    Key(view, WXK_UP);
    Key(view, WXK_UP);
    EXPECT_EQ(m_list->GetCurrent(), 1);
    EXPECT_EQ(Selected(), std::vector<int>({1}));

    // 368 / 116 gives 3 whole columns. Down now moves by a row, from index 1 to 1 + 3 = 4, the
    // last photo.
    view->SetClientSize(116 * 3 + 20, 300);
    EXPECT_EQ(view->GetColumns(), 3);
    Key(view, WXK_DOWN);
    EXPECT_EQ(m_list->GetCurrent(), 4);
}

// A current of -1 means that no photo is current. With selectAll, Ctrl+A is sent before the arrow
// key.
struct ArrowCase
{
    const char* what;
    int current;
    bool selectAll;
    int key;
    bool control;
    bool shift;
    int expectedCurrent;
    std::vector<int> expectedSelected;
};

TEST_F(ThumbnailControlGui, APlainArrowSelectsThePhotoItMovesToAloneAndTheFirstArrowStartsAtTheFirst)
{
    ASSERT_TRUE(LoadSkin(SkinWithSizes(wxS(R"(<Sizes ThumbSize="100" BetweenThumbsMargin="8"/>)"))));
    MakeList(6);
    ThumbnailControl* view = MakeView(116 * 3 + 20);
    ASSERT_EQ(view->GetColumns(), 3);
    // Six photos in three columns make the rows 0 to 2 and 3 to 5, so Down from 1 lands on 4. With
    // nothing current, the direction does not matter and the arrow lands on 0.
    const ArrowCase cases[] = {
        {"after Ctrl+A", 0, true, WXK_RIGHT, false, false, 1, {1}},
        {"after Ctrl+A, down", 1, true, WXK_DOWN, false, false, 4, {4}},
        {"nothing current, right", -1, false, WXK_RIGHT, false, false, 0, {0}},
        {"nothing current, up", -1, true, WXK_UP, false, false, 0, {0}},
        {"Shift keeps the range", 1, false, WXK_RIGHT, false, true, 2, {1, 2}},
        {"Ctrl adds", 0, false, WXK_RIGHT, true, false, 1, {0, 1}},
    };
    for (const ArrowCase& c : cases) {
        // All cases share one list and view, so each starts by clearing what the last one left.
        // The current photo is then selected explicitly, which gives the Shift and Ctrl rows
        // something to extend: Ctrl+Right from 0 ends with 0 and 1.
        m_list->SetAllSelected(false);
        m_list->SetCurrent(c.current);
        if (c.current >= 0)
            m_list->GetItem(c.current)->SetSelected(true);
        if (c.selectAll)
            Key(view, 'A', true);
        Key(view, c.key, c.control, c.shift);
        EXPECT_EQ(m_list->GetCurrent(), c.expectedCurrent) << c.what;
        EXPECT_EQ(Selected(), c.expectedSelected) << c.what;
    }
}

// Thirty photos in three columns make ten rows, 1160 pixels high in a window of 300, so the rows
// checked here can all be scrolled to the top.
TEST_F(ThumbnailControlGui, TheWheelScrollsARowANotch)
{
    ASSERT_TRUE(LoadSkin(SkinWithSizes(wxS(R"(<Sizes ThumbSize="100" BetweenThumbsMargin="8"/>)"))));
    MakeList(30);
    ThumbnailControl* view = MakeView(116 * 3 + 20, 300);
    ASSERT_EQ(view->GetColumns(), 3);
    const int row = view->GetCellSize().y;
    // A rotation of 120 is one notch and a negative one scrolls down. The event asks for 3 lines
    // per action, yet a notch is expected to move one row.
    auto wheel = [view](int rotation) {
        wxMouseEvent event(wxEVT_MOUSEWHEEL);
        event.m_wheelRotation = rotation;
        event.m_wheelDelta = 120;
        event.m_linesPerAction = 3;
        event.SetEventObject(view);
        view->GetEventHandler()->ProcessEvent(event);
    };
    // GetViewStart counts in scroll units, so it is multiplied by the pixels per unit. Tops need
    // not fall exactly on a row's edge, which is why topRow adds 9: a top of 110 gives 119 / 116 =
    // 1, still row 1.
    auto top = [view] {
        int unitX = 0, unitY = 0;
        view->GetScrollPixelsPerUnit(&unitX, &unitY);
        return view->GetViewStart().y * unitY;
    };
    // The top of the row at the top, shown whole to the unit.
    auto topRow = [&] { return (top() + 9) / row; };
    wheel(-120);
    EXPECT_EQ(topRow(), 1) << top();
    EXPECT_LT(top() - row, 10);
    wheel(-240);
    EXPECT_EQ(topRow(), 3) << top();
    // A fine-grained wheel adds up to a notch.
    wheel(-60);
    // Half a notch must not move the view but has to be remembered, or the second half would not
    // complete the step to row 4.
    EXPECT_EQ(topRow(), 3) << top();
    wheel(-60);
    EXPECT_EQ(topRow(), 4) << top();
    wheel(120);
    EXPECT_EQ(topRow(), 3) << top();
    // Ten notches up from row 3 would go past the start, so the view must stop at 0.
    wheel(1200);
    EXPECT_EQ(top(), 0);
}

// The width of 282 holds two columns and a free strip of 50. Point (120, 10) is column 1 of row 0,
// index 1; (10, 120) is column 0 of row 1, index 2. Point (130, 240) is column 1 of row 2, which
// would be index 5, one past the last photo.
TEST_F(ThumbnailControlGui, ClicksHitCellsOnlyAndSelect)
{
    ASSERT_TRUE(LoadSkin(SkinWithSizes(wxS(R"(<Sizes ThumbSize="100" BetweenThumbsMargin="8"/>)"))));
    MakeList(5);
    ThumbnailControl* view = MakeView(116 * 2 + 50);
    EXPECT_EQ(view->HitTest(wxPoint(120, 10)), 1);
    EXPECT_EQ(view->HitTest(wxPoint(10, 120)), 2);
    // Right of the last whole column, and past the last cell.
    EXPECT_EQ(view->HitTest(wxPoint(116 * 2 + 10, 10)), wxNOT_FOUND);
    EXPECT_EQ(view->HitTest(wxPoint(130, 240)), wxNOT_FOUND);

    Mouse(view, wxEVT_LEFT_DOWN, 10, 10);
    // Column 1 of row 1 is index 3; with Ctrl held it joins photo 0 in the selection instead of
    // replacing it.
    Mouse(view, wxEVT_LEFT_DOWN, 120, 120, true);
    EXPECT_EQ(Selected(), std::vector<int>({0, 3}));
    EXPECT_EQ(m_list->GetCurrent(), 3);

    // A plain click in the free strip hits no cell, and clears both the selection and the current
    // photo.
    Mouse(view, wxEVT_LEFT_DOWN, 116 * 2 + 10, 10);
    EXPECT_TRUE(Selected().empty());
    EXPECT_EQ(m_list->GetCurrent(), -1);
}

TEST_F(ThumbnailControlGui, CtrlASelectsTheWholeListAlsoUnderADateFilter)
{
    ASSERT_TRUE(LoadSkin(SkinWithSizes(wxString())));
    MakeList(6);
    ThumbnailControl* view = MakeView(400);
    // The even photos were taken in 2008, the odd ones in 2009.
    for (int i = 0; i < 6; ++i)
        static_cast<CIPhoto*>(m_list->GetItem(i))->SetDateTaken(wxDateTime(1 + i, wxDateTime::Mar, 2008 + i % 2));
    auto* filter = new TimeLineFilterControl(m_frame, wxID_ANY);
    filter->SetContentList(m_list.get());
    // The event id and the entry of GetYears both use offset 1, so they name the same year button.
    wxCommandEvent year2008(wxEVT_BUTTON, TimeLineFilterControl::YEAR_ID_FIRST + 1);
    filter->GetYears()[1]->button->GetEventHandler()->ProcessEvent(year2008);
    view->SetTimeLineFilter(filter);
    // The filter leaves indexes 0, 2 and 4 at positions 0, 1 and 2, so position 2 and index 4 map
    // to each other.
    EXPECT_EQ(view->GetVisibleCount(), 3);
    EXPECT_EQ(view->PositionToIndex(2), 4);
    EXPECT_EQ(view->IndexToPosition(4), 2);

    Key(view, 'A', true);
    EXPECT_EQ(Selected(), std::vector<int>({0, 1, 2, 3, 4, 5}));
    // All six are selected, but only the three that pass the filter are counted here.
    EXPECT_EQ(view->CountSelectedVisible(), 3);
}

TEST_F(ThumbnailControlGui, DeleteAsksTheEnvelopeAndReturnOpensTheCurrentItem)
{
    ASSERT_TRUE(LoadSkin(SkinWithSizes(wxString())));
    MakeList(3);
    ThumbnailControl* view = MakeView(400);
    std::vector<int> menus;
    std::vector<int> activated;
    // The handlers sit on the view's parent, which shows that the view passes these commands up.
    // They do not call Skip, so the events end here.
    view->GetParent()->Bind(wxEVT_MENU, [&menus](wxCommandEvent& event) { menus.push_back(event.GetId()); });
    view->GetParent()->Bind(wxEVT_CONTENT_ITEM_ACTIVATED,
                            [&activated](wxCommandEvent& event) { activated.push_back(event.GetInt()); });

    // Delete sends its command even though nothing has been selected. The first Return comes while
    // no photo is current and must send nothing, so only the 2 from the second one is recorded.
    Key(view, WXK_DELETE);
    Key(view, WXK_RETURN);
    m_list->SetCurrent(2);
    Key(view, WXK_RETURN);
    // Lets queued events arrive before the vectors are compared.
    PumpAll();
    EXPECT_EQ(menus, std::vector<int>({6141}));
    EXPECT_EQ(activated, std::vector<int>({2}));
}

TEST_F(ThumbnailControlGui, StatusTextNamesTheNodeTheCountAndTheCurrentPath)
{
    ASSERT_TRUE(LoadSkin(SkinWithSizes(wxString())));
    m_node.SetName(wxS("My Computer"));
    MakeList(30);
    ThumbnailControl* view = MakeView(400);
    EXPECT_EQ(view->GetStatusText(), wxS("My Computer, 30 photos"));

    m_list->SetCurrent(4);
    // The test changes the list and node directly, so it asks for the text to be rebuilt before
    // each check.
    view->UpdateStatusText();
    EXPECT_EQ(view->GetStatusText(), wxS("My Computer, 30 photos Current: /photos/04.jpg"));

    m_list->SetName(wxS("Summer"));
    m_list->SetCurrent(-1);
    view->UpdateStatusText();
    // A list name goes in front of the node's name, and with no current photo the path part
    // disappears.
    EXPECT_EQ(view->GetStatusText(), wxS("Summer - My Computer, 30 photos"));

    m_node.loading = true;
    view->UpdateStatusText();
    EXPECT_EQ(view->GetStatusText(), wxS("Summer - My Computer (Loading..), 30 photos"));
}

TEST_F(ThumbnailControlGui, LoadNoticesOfAListThatIsGoneAreDropped)
{
    ASSERT_TRUE(LoadSkin(SkinWithSizes(wxString())));
    MakeList(3);
    ThumbnailControl* view = MakeView(400);
    // A notice queued by a loader, then the list it names goes before the
    // notice is handled: nothing of that list may be read any more.
    auto gone = std::make_unique<ContentList>(&m_node);
    // The notice carries the list's address and its serial number. The address alone cannot show
    // whether the list still exists, and reading through it to find out would touch freed memory.
    wxCommandEvent loaded(wxEVT_THUMBNAILS_LOADED, -1);
    loaded.SetClientData(gone.get());
    loaded.SetExtraLong(gone->GetSerial());
    // AddPendingEvent queues a copy, so the same event object can be filled in again below for the
    // list on show.
    view->GetEventHandler()->AddPendingEvent(loaded);
    gone.reset();
    // The shown list's own notice still comes through.
    loaded.SetClientData(m_list.get());
    loaded.SetExtraLong(m_list->GetSerial());
    view->GetEventHandler()->AddPendingEvent(loaded);
    // Both notices are handled here, after the first list has been destroyed.
    test::PumpUntil([] { return !wxTheApp->HasPendingEvents(); }, 2000);
    EXPECT_EQ(view->GetContentList(), m_list.get());
}

// A cell whose picture could not be read shows a mark, never an empty card;
// one still loading keeps the empty card until its thumbnail comes.
TEST_F(ThumbnailControlGui, APictureThatCannotBeReadShowsAMarkInItsCell)
{
    ASSERT_TRUE(LoadSkin(SkinWithSizes(wxS(R"(<Sizes ThumbSize="100" BetweenThumbsMargin="8" ImageToFrameMargin="6"/>)"))));
    MakeList(2);
    m_list->GetItem(0)->SetThumbnailFailed(true);
    ThumbnailControl* view = MakeView(400);
    const wxSize cell = view->GetCellSize();
    // The 8 repeats the skin's BetweenThumbsMargin and must change with it. With the image margin
    // of 6 the inset is 14, which leaves a picture box of 116 - 28 = 88 pixels a side.
    const int inset = 8 + view->GetImageMargin();
    for (int index : {0, 1}) {
        SCOPED_TRACE(index);
        // A new canvas for each photo keeps the first one's mark out of the second one's pixels.
        test::Canvas canvas(cell.x, cell.y);
        ASSERT_TRUE(view->DrawItem(&canvas.Dc(), index, true));
        const wxImage drawn = canvas.Image();
        // The box's top left pixel stands for the card's colour, so the mark must leave that
        // corner free. For the failed photo, more than 7744 / 4 = 1936 pixels have to differ from
        // it.
        const wxColour card = test::Pixel(drawn, inset, inset);
        int unlike = 0;
        for (int y = inset; y < cell.y - inset; ++y)
            for (int x = inset; x < cell.x - inset; ++x)
                unlike += test::Pixel(drawn, x, y) != card;
        const int area = (cell.x - 2 * inset) * (cell.y - 2 * inset);
        if (index == 0)
            EXPECT_GT(unlike, area / 4) << "the mark covers a good part of the picture's box";
        else
            EXPECT_EQ(unlike, 0) << "still loading: the empty card";
    }
    // The photo still loading must have been given top priority by now, while the failed one must
    // not, or it would be requested again with each drawing.
    EXPECT_EQ(m_list->GetItem(1)->GetLoadPriority(), ContentItem::PRIORITY_WANTED_NOW);
    EXPECT_NE(m_list->GetItem(0)->GetLoadPriority(), ContentItem::PRIORITY_WANTED_NOW) << "not asked for again";
}

} // namespace
