// The envelope base: bars, status bar and frame from the skin with the view
// rectangle between them, the search and its lists, the full-view toggle,
// the copy-to-device tool, and the keys: the view's, Tab on to the search.

#include "tests/views/ViewFixture.h"

#include "core/CIPhoto.h"
#include "devices/disk/NodeDisk.h"
#include "tests/core/NodeFakes.h"
#include "ui/Toolbar.h"
#include "views/BlankDiscCapacity.h"
#include "views/EnvelopeStatusBar.h"

#include <gtest/gtest.h>

#include <wx/uiaction.h>

namespace {

using namespace test;

using EnvelopeBaseGui = EnvelopeFixture;

// For PlainEnvelope the view starts at y = 4 + 26 = 30 and is 400 - 3 - 5 = 392 wide. The bottom
// bar starts at 300 - 6 - 22 = 272 and the status bar at 272 - 18 = 254, which leaves 254 - 30 =
// 224 for the view. The bars keep side margins of their own: 400 - 7 - 9 = 384 above, 400 - 8 - 10
// = 382 below. BareEnvelope leaves 300 - 30 - 30 = 240.
TEST_F(EnvelopeBaseGui, BarsStatusBarAndViewRectangleFollowTheSkin)
{
    struct Case
    {
        const char* container;
        bool statusBar;
        wxRect viewRect;  // for a 400 x 300 client area
        wxRect top;
        wxRect bottom;
    };
    // PlainEnvelope: frame LEFT 3, RIGHT 5, TOP 4, BOTTOM 6, LEFTTOP 7,
    // LEFTBOTTOM 8, RIGHTTOP 9, RIGHTBOTTOM 10; bars 26 and 22 high, status
    // bar 18. BareEnvelope: no frame, bars of the default 30, no status bar.
    const Case cases[] = {
        {"PlainEnvelope", true, wxRect(3, 30, 392, 224), wxRect(7, 4, 384, 26), wxRect(8, 272, 382, 22)},
        {"BareEnvelope", false, wxRect(0, 30, 400, 240), wxRect(0, 0, 400, 30), wxRect(0, 270, 400, 30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.container);
        TestEnvelope* envelope = MakeEnvelope(c.container);
        // GetViewRect works from the size passed in, so it can be asked before the envelope has
        // that size; the bars are checked after a size event has laid them out.
        EXPECT_EQ(c.viewRect, envelope->GetViewRect(400, 300));
        envelope->SetSize(400, 300);
        envelope->SendSizeEvent();
        EXPECT_EQ(c.top, envelope->GetTopToolbar()->GetRect());
        EXPECT_EQ(c.bottom, envelope->GetBottomToolbar()->GetRect());
        ASSERT_EQ(c.statusBar, envelope->GetStatusBar() != nullptr);
        if (c.statusBar) {
            EXPECT_EQ(wxRect(3, 254, 392, 18), envelope->GetStatusBar()->GetRect());
        }
    }
}

TEST_F(EnvelopeBaseGui, WithoutAGivenSizeTheSkinsMinimumSizeIsTaken)
{
    // wxDefaultSize is -1 x -1, so the window falls back on its best size, which comes from the
    // skin.
    TestEnvelope* envelope = MakeEnvelope(wxS("PlainEnvelope"), wxDefaultSize);
    EXPECT_EQ(wxSize(320, 240), envelope->GetBestSize());
    EXPECT_EQ(wxSize(320, 240), envelope->GetSize());
    EXPECT_EQ(wxS("PlainEnvelope"), envelope->GetSkinName());
}

TEST_F(EnvelopeBaseGui, FullViewPostsOnlyOnChangeOrWhenForced)
{
    TestEnvelope* envelope = MakeEnvelope(wxS("ToolEnvelope"));
    wxWindow* exitTool = envelope->FindWindow(6699);
    wxWindow* enterTool = envelope->FindWindow(6700);
    ASSERT_TRUE(exitTool && enterTool);
    EXPECT_FALSE(exitTool->IsShown());
    EXPECT_TRUE(enterTool->IsShown());

    // Two calls but one change, so one event. Events are queued, hence PumpAll before m_toggles is
    // read; 1 stands for on and 0 for off.
    envelope->SetFullView(true, false);
    envelope->SetFullView(true, false);
    PumpAll();
    EXPECT_EQ(m_toggles, (std::vector<int>{1}));
    EXPECT_TRUE(exitTool->IsShown());
    EXPECT_FALSE(enterTool->IsShown());

    envelope->SetFullView(true, true);
    PumpAll();
    EXPECT_EQ(m_toggles, (std::vector<int>{1, 1}));

    // The tools: entering while on does nothing, leaving turns it off.
    const int clicks[] = {6700, 6699, 6699};
    for (int id : clicks) {
        // In order: 6700 while already on posts nothing, the first 6699 turns the full view off
        // and posts 0, the second finds it off and posts nothing.
        wxCommandEvent click(wxEVT_BUTTON, id);
        envelope->GetEventHandler()->ProcessEvent(click);
    }
    PumpAll();
    EXPECT_EQ(m_toggles, (std::vector<int>{1, 1, 0}));
    EXPECT_FALSE(envelope->IsFullView());
    EXPECT_TRUE(m_frameButtons.empty()) << "the full-view tools stop at the envelope";
}

// Entering the full view gives the view the keyboard; Escape, pressed for
// real there, leaves it again. Escape out of the full view, or with a
// modifier, stays with the view.
TEST_F(EnvelopeBaseGui, EscapeLeavesTheFullView)
{
    TestEnvelope* envelope = MakeEnvelope(wxS("ToolEnvelope"));
    TestView* view = AddView(envelope, wxS("FirstView"));
    envelope->SetView(view);
    envelope->Activate();
    int viewKeys = 0;
    view->Bind(wxEVT_KEY_DOWN, [&](wxKeyEvent& event) {
        // The comparison adds 1 for Escape and 0 for other keys, such as Shift itself. Skip lets
        // the view's own handling go on.
        viewKeys += event.GetKeyCode() == WXK_ESCAPE;
        event.Skip();
    });
    m_frame->Show();
    m_frame->Raise();
    // Simulated keys go to whichever window holds the keyboard, so the frame has to be active, and
    // then the view focused, before input is sent.
    ASSERT_TRUE(test::PumpUntil([&] { return m_frame->IsActive(); }));

    envelope->SetFullView(true, false);
    ASSERT_TRUE(test::PumpUntil([&] { return view->HasFocus(); }));
    wxUIActionSimulator input;
    input.Char(WXK_ESCAPE, wxMOD_SHIFT);
    PumpAll();
    EXPECT_TRUE(envelope->IsFullView());
    input.Char(WXK_ESCAPE);
    ASSERT_TRUE(test::PumpUntil([&] { return !envelope->IsFullView(); }));
    // IsFullView can change before the posted toggle is delivered, so the queue is emptied before
    // m_toggles is read.
    PumpAll();
    EXPECT_EQ(m_toggles, (std::vector<int>{1, 0}));
    EXPECT_EQ(viewKeys, 1) << "the shifted Escape went on to the view";

    input.Char(WXK_ESCAPE);
    EXPECT_TRUE(test::PumpUntil([&] { return viewKeys == 2; }));
    EXPECT_EQ(m_toggles, (std::vector<int>{1, 0}));
}

// Real key presses need the display to themselves.
using EnvelopeBaseScreenGui = EnvelopeFixture;

TEST_F(EnvelopeBaseScreenGui, TheEnvelopesKeysAreItsViewsAndTabLeadsOnToTheSearchField)
{
    TestEnvelope* envelope = MakeEnvelope(wxS("BareEnvelope"));
    TestView* view = AddView(envelope, wxS("FirstView"));
    envelope->AddSearchTools();
    envelope->SetView(view);
    envelope->Activate();
    m_frame->Show();
    m_frame->Raise();
    ASSERT_TRUE(test::PumpUntil([&] { return m_frame->IsActive(); }));

    // Focus given to the envelope is handed on to its current view. Each step waits, because focus
    // changes and key presses arrive through the event loop.
    envelope->SetFocus();
    ASSERT_TRUE(test::PumpUntil([&] { return view->HasFocus(); }));
    wxUIActionSimulator input;
    input.Char(WXK_TAB);
    EXPECT_TRUE(test::PumpUntil([&] { return envelope->searchField->HasFocus(); }));
    input.Char(WXK_TAB, wxMOD_SHIFT);
    EXPECT_TRUE(test::PumpUntil([&] { return view->HasFocus(); }));
}

TEST_F(EnvelopeBaseGui, CopyToDeviceToolReachesTheFrameAndFollowsTheNode)
{
    TestEnvelope* envelope = MakeEnvelope(wxS("ToolEnvelope"));
    wxWindow* copyTool = envelope->FindWindow(6710);
    ASSERT_TRUE(copyTool);
    wxCommandEvent click(wxEVT_BUTTON, 6710);
    // The click starts at the tool and climbs through the envelope to the frame, which records its
    // id.
    copyTool->GetEventHandler()->ProcessEvent(click);
    PumpAll();
    EXPECT_EQ(m_frameButtons, (std::vector<int>{6710}));

    // Only a disk node that is an import device offers it; lists of other
    // nodes hide it.
    KindNode library(ZoltNode::KIND_LIBRARY);
    NodeDisk disk;
    ContentList libraryList(&library);
    ContentList diskList(&disk);
    for (ContentList* list : {&libraryList, &diskList}) {
        // Shown afresh on each pass, so that being hidden is the work of this SetContent and not
        // left from the pass before.
        copyTool->Show();
        envelope->SetContent(list);
        EXPECT_FALSE(copyTool->IsShown());
    }
}

// A list of photos titled by their names, owned by a node.
class SearchList
{
public:
    // The list is built on the node's address, so node is declared ahead of it: made first,
    // destroyed last.
    explicit SearchList(std::initializer_list<const char*> names) : list(&node)
    {
        for (const char* name : names) {
            auto* photo = new CIPhoto(wxString::Format("/pictures/%s.jpg", name));
            photo->SetTitle(name);
            list.Append(photo, true);
        }
    }

    KindNode node;
    ContentList list;
};

TEST_F(EnvelopeBaseGui, ClearingTheSearchShowsTheListShownBeforeTheFirstKeystroke)
{
    TestEnvelope* envelope = MakeEnvelope(wxS("BareEnvelope"));
    envelope->AddSearchTools();
    TestView* view = AddView(envelope, wxS("FirstView"));
    envelope->SetView(view);
    SearchList photos{"abc", "abd", "xyz"};
    envelope->SetContent(&photos.list);
    EXPECT_FALSE(envelope->clearButton->IsEnabled());

    struct Step
    {
        const char* text;
        int shown;
    };
    // "abcq" finds nothing, and an empty list is shown rather than the photos. "x" then finds xyz,
    // which the earlier results lacked, so a search runs over the full list and not over the last
    // results.
    const Step steps[] = {{"a", 2}, {"ab", 2}, {"abc", 1}, {"abcq", 0}, {"x", 1}};
    for (const Step& step : steps) {
        // SetValue sends a text event, as typing does, so the search has run by the time it
        // returns.
        envelope->searchField->SetValue(step.text);
        ContentList* shown = view->GetContentList();
        ASSERT_NE(shown, &photos.list) << step.text;
        EXPECT_EQ(shown, envelope->GetContentList());
        EXPECT_EQ(step.shown, shown->GetCount()) << step.text;
        EXPECT_TRUE(envelope->clearButton->IsEnabled());
    }

    wxCommandEvent clear(wxEVT_BUTTON, 6159);
    envelope->clearButton->GetEventHandler()->ProcessEvent(clear);
    EXPECT_EQ(view->GetContentList(), &photos.list);
    EXPECT_EQ(envelope->GetContentList(), &photos.list);
    EXPECT_TRUE(envelope->searchField->GetValue().empty());
    EXPECT_FALSE(envelope->clearButton->IsEnabled());
    EXPECT_EQ(3, photos.list.GetCount());
}

TEST_F(EnvelopeBaseGui, SameListAgainResetsTheSearchWithoutRefreshing)
{
    TestEnvelope* envelope = MakeEnvelope(wxS("BareEnvelope"));
    envelope->AddSearchTools();
    SearchList photos{"abc", "xyz"};
    envelope->SetContent(&photos.list);
    EXPECT_EQ(1, envelope->refreshes);

    envelope->searchField->SetValue("ab");
    EXPECT_EQ(2, envelope->refreshes);
    // The search put its own list in place of the photos, so setting the photos again is a change
    // and refreshes goes from 2 to 3. Emptying the field adds no refresh of its own, or the count
    // would be 4. The repeat below finds the photos already shown and leaves it at 3.
    envelope->SetContent(&photos.list);
    EXPECT_EQ(3, envelope->refreshes) << "the list differs from the search's";
    EXPECT_TRUE(envelope->searchField->GetValue().empty());

    envelope->SetContent(&photos.list);
    EXPECT_EQ(3, envelope->refreshes);
    EXPECT_EQ(envelope->GetContentList(), &photos.list);
}

TEST_F(EnvelopeBaseGui, RemovingDuringASearchTakesTheItemFromBothLists)
{
    TestEnvelope* envelope = MakeEnvelope(wxS("BareEnvelope"));
    envelope->AddSearchTools();
    SearchList photos{"abc", "abd", "xyz"};
    envelope->SetContent(&photos.list);
    envelope->searchField->SetValue("ab");
    ContentItem* item = photos.list.GetItem(1);

    // "ab" shows abc and abd, and item is abd. Removing it takes the search's list from 2 to 1 and
    // the photos from 3 to 2.
    EXPECT_TRUE(envelope->RemoveItem(item));
    EXPECT_EQ(1, envelope->GetContentList()->GetCount());
    EXPECT_EQ(2, photos.list.GetCount());
    envelope->searchField->SetValue("");
    EXPECT_EQ(envelope->GetContentList(), &photos.list);

    // Without a search only the shown list is asked.
    EXPECT_TRUE(envelope->RemoveItem(photos.list.GetItem(1)));
    EXPECT_EQ(1, photos.list.GetCount());
    EXPECT_FALSE(envelope->RemoveItem(nullptr));
}

TEST_F(EnvelopeBaseGui, StatusTextEventsReachTheStatusBarEvenWithoutAView)
{
    TestEnvelope* envelope = MakeEnvelope(wxS("PlainEnvelope"));
    wxCommandEvent status(wxEVT_VIEW_STATUS_TEXT);
    status.SetString(wxS("12 photos"));
    envelope->GetEventHandler()->ProcessEvent(status);
    EXPECT_EQ(wxS("12 photos"), envelope->GetStatusBar()->GetText());

    // And a context menu without a view is ignored.
    wxContextMenuEvent menu(wxEVT_CONTEXT_MENU, envelope->GetId(), wxPoint(-1, -1));
    // The position (-1, -1) is wxDefaultPosition, as for a menu asked for by keyboard. No
    // expectation follows: it is enough that the handler returns with no view set.
    envelope->GetEventHandler()->ProcessEvent(menu);
}

// Plays a disc with 120 of 700 MB used, 120 / 700 being about 17 percent. The burn mode is fixed,
// and SetBurnMode drops what it is given.
class BlankDiscNode : public KindNode, public BlankDiscCapacity
{
public:
    BlankDiscNode() : KindNode(ZoltNode::KIND_BLANK_CD) {}
    wxString GetCapacityText() const override { return wxS("120 MB of 700 MB"); }
    int GetUsedPercent() const override { return 17; }
    int GetBurnMode() const override { return BURN_DATA; }
    void SetBurnMode(int) override {}
};

TEST_F(EnvelopeBaseGui, BlankDiscCapacityShowsOnlyForABlankDisc)
{
    TestEnvelope* envelope = MakeEnvelope(wxS("CapacityEnvelope"));
    wxWindow* text = envelope->FindWindow(6702);
    ASSERT_TRUE(text);

    BlankDiscNode disc;
    KindNode disk(ZoltNode::KIND_DISK);
    ContentList discList(&disc);
    ContentList diskList(&disk);
    envelope->SetContent(&discList);
    EXPECT_TRUE(text->IsShown());
    EXPECT_EQ(wxS("120 MB of 700 MB"), text->GetLabel());

    // The text shown for the blank disc is hidden again for a node of another kind. The orphan
    // list that follows has no node to judge by, so the text stays hidden.
    envelope->SetContent(&diskList);
    EXPECT_FALSE(text->IsShown());

    // A list without a node leaves the tools as they are.
    ContentList orphan;
    envelope->SetContent(&orphan);
    EXPECT_FALSE(text->IsShown());
}

} // namespace
