// The node tree's mouse: expander, status part, selection and context menus,
// tool tips, album drags and the highlight under a drag.

#include "tests/app/TreeFixture.h"

#include "ui/AppState.h"

#include <wx/tooltip.h>

namespace {

using namespace test;

// The three x values aim at the middle of a node strip's parts. The right image ends MARGIN before
// the tree's edge and the left image starts MARGIN after it, so half an image's width inward lands
// well within each.
const int STATUS_X = TREE_WIDTH - MARGIN - RIGHT_WIDTH / 2;
const int EXPANDER_X = MARGIN + LEFT_WIDTH / 2;
const int LABEL_X = TREE_WIDTH / 2;

// A heading, the library with one album (expanded), a web node that is not
// signed in, and a CD without a status area.
class ZoltTreeMouseGui : public TreeFixture
{
protected:
    void SetUp() override
    {
        // The strips must be loaded before any height is read, because a node's height comes from
        // its pictures.
        ASSERT_TRUE(StyleTree());
        m_heading = m_tree->AddHeading(wxS("Sources"));
        m_library = m_tree->AppendItem(wxS("Library"), nullptr);
        m_album = m_tree->AppendItem(wxS("Holidays"), m_library);
        m_web = m_tree->AppendItem(wxS("Web"), nullptr);
        m_cd = m_tree->AppendItem(wxS("CD"), nullptr);
        m_tree->Expand(m_library);
        m_tree->SetItemConnected(m_web, false);
        m_cd->SetTopLevel(false);
        // Only the library is open, so taking the heading and the three nodes from the total
        // leaves exactly the height of the one album row.
        m_albumRow = m_tree->GetTotalHeight() - HEADING_ROW - 3 * NODE_ROW;
    }

    // A y inside the item's strip (or the album's row).
    int RowY(const ZoltTreeItem* item) const
    {
        // The sums follow the order in which SetUp adds the items and hold only while the library
        // is expanded. A closed library would move the web node and the CD up by m_albumRow. Any
        // item other than the first four counts as the CD.
        if (item == m_heading)
            return HEADING_ROW / 2;
        if (item == m_library)
            return HEADING_ROW + NODE_ROW / 2;
        if (item == m_album)
            return HEADING_ROW + NODE_ROW + m_albumRow / 2;
        const int webTop = HEADING_ROW + NODE_ROW + m_albumRow;
        return (item == m_web ? webTop : webTop + NODE_ROW) + NODE_ROW / 2;
    }

    wxString ToolTip() const { return m_tree->GetToolTipText(); }

    ZoltTreeItem* m_heading = nullptr;
    ZoltTreeItem* m_library = nullptr;
    ZoltTreeItem* m_album = nullptr;
    ZoltTreeItem* m_web = nullptr;
    ZoltTreeItem* m_cd = nullptr;
    int m_albumRow = 0;
};

TEST_F(ZoltTreeMouseGui, LeftPressesExpandReportStatusOrSelect)
{
    // The outcomes exclude each other: a press that toggles or reports the status must leave the
    // selection empty, and one that selects must send no status notice.
    enum Outcome
    {
        NOTHING,
        TOGGLED,
        STATUS,
        SELECTED
    };
    struct Case
    {
        const char* name;
        ZoltTreeItem* item;
        int x;
        Outcome outcome;
    };
    const std::vector<Case> cases = {
        {"expander of a node with albums", m_library, EXPANDER_X, TOGGLED},
        {"expander of a node without albums", m_web, EXPANDER_X, SELECTED},
        {"status of a connected node", m_library, STATUS_X, STATUS},
        {"status of a node not connected", m_web, STATUS_X, SELECTED},
        {"status of a node without status area", m_cd, STATUS_X, SELECTED},
        {"label of a node", m_library, LABEL_X, SELECTED},
        {"album", m_album, LABEL_X, SELECTED},
        {"left margin", m_library, MARGIN - 2, NOTHING},
        {"right margin", m_library, TREE_WIDTH - MARGIN + 2, NOTHING},
        {"heading", m_heading, LABEL_X, NOTHING},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZoltTreeItem* item = c.item;
        // Each case starts from the same state. Without clearing, the margin cases would still
        // find the album selected by the case before them, and without Expand the first case would
        // leave the library closed and RowY wrong. The notices go last, so that whatever these two
        // calls send is not counted.
        m_tree->ClearSelection();
        m_tree->Expand(m_library);
        m_parent->notices.clear();

        Mouse(wxEVT_LEFT_DOWN, c.x, RowY(item));

        // The library is open before the press, so it may be found closed only when its own
        // expander was hit.
        EXPECT_EQ(m_library->IsExpanded(), c.outcome != TOGGLED);
        const auto status = m_parent->Take(wxEVT_COMMAND_ZOLTTREE_STATUS_CLICKED);
        ASSERT_EQ(status.size(), c.outcome == STATUS ? 1u : 0u);
        if (c.outcome == STATUS) {
            EXPECT_EQ(status[0].item, item);
            EXPECT_EQ(status[0].source, m_tree);
        }
        const auto selected = m_parent->Take(wxEVT_COMMAND_ZOLTTREE_SEL_CHANGED);
        ASSERT_EQ(selected.size(), c.outcome == SELECTED ? 1u : 0u);
        EXPECT_EQ(m_tree->GetSelection(), c.outcome == SELECTED ? item : nullptr);
        if (c.outcome == SELECTED) {
            EXPECT_EQ(selected[0].item, item);
        }
    }
}

TEST_F(ZoltTreeMouseGui, SelectingAgainRepeatsOnlyForNodesNotConnected)
{
    // Four presses give three notices: the library's first press changes the selection, its second
    // changes nothing, the web node's first changes it again, and its second is repeated because
    // that node is not connected.
    for (ZoltTreeItem* item : {m_library, m_library, m_web, m_web})
        Mouse(wxEVT_LEFT_DOWN, LABEL_X, RowY(item));
    const auto selected = m_parent->Take(wxEVT_COMMAND_ZOLTTREE_SEL_CHANGED);
    ASSERT_EQ(selected.size(), 3u);
    EXPECT_EQ(selected[0].item, m_library);
    EXPECT_EQ(selected[1].item, m_web);
    EXPECT_EQ(selected[2].item, m_web);
}

TEST_F(ZoltTreeMouseGui, RightPressSelectsAndAsksForTheMenuUnlessAToolWindowIsOpen)
{
    // The state object is not handed to the tree, yet the right press has to heed it: with a tool
    // window added, the press neither selects nor asks for a menu.
    AppState state;
    state.AddToolWindow();
    Mouse(wxEVT_RIGHT_DOWN, LABEL_X, RowY(m_album));
    EXPECT_TRUE(m_parent->notices.empty());
    EXPECT_EQ(m_tree->GetSelection(), nullptr);

    state.RemoveToolWindow();
    Mouse(wxEVT_RIGHT_DOWN, LABEL_X, RowY(m_album));
    // The order matters to whoever shows the menu: the selection notice comes first, so the item
    // is already selected when the menu is asked for. The menu notice carries the same x and y as
    // the press.
    ASSERT_EQ(m_parent->notices.size(), 2u);
    EXPECT_EQ(m_parent->notices[0].type, wxEVT_COMMAND_ZOLTTREE_SEL_CHANGED);
    const TreeNotice& menu = m_parent->notices[1];
    EXPECT_EQ(menu.type, wxEVT_COMMAND_ZOLTTREE_ITEM_MENU);
    EXPECT_EQ(menu.item, m_album);
    EXPECT_EQ(menu.x, LABEL_X);
    EXPECT_EQ(menu.y, RowY(m_album));
    EXPECT_EQ(m_tree->GetSelection(), m_album);
}

TEST_F(ZoltTreeMouseGui, ToolTipsForTheStatusPartAndForSigningIn)
{
    // The status tip appears with the motion itself, without the timer. Moving off and back on
    // shows that it is both cleared and set again.
    Mouse(wxEVT_MOTION, STATUS_X, RowY(m_library));
    EXPECT_EQ(ToolTip(), wxS("Click for Transfer Status"));
    Mouse(wxEVT_MOTION, LABEL_X, RowY(m_library));
    EXPECT_EQ(ToolTip(), wxString());
    Mouse(wxEVT_MOTION, STATUS_X, RowY(m_library));
    EXPECT_EQ(ToolTip(), wxS("Click for Transfer Status"));
    Mouse(wxEVT_MOTION, LABEL_X, RowY(m_heading));
    EXPECT_EQ(ToolTip(), wxString());

    // The hover timer's expiry, delivered at once.
    const auto expire = [this] {
        // The timer is never started. It only lends its id to the event, and 1001 has to be the id
        // the tree handles, or the expiry would go unnoticed and the login tip below would not
        // appear.
        wxTimer timer(m_tree, 1001);
        wxTimerEvent event(timer);
        m_tree->GetEventHandler()->ProcessEvent(event);
    };
    // Expiry over an album sets no tip. Over the web node's status part the motion gives none
    // either, as that node is not connected, and only the expiry brings the login tip.
    Mouse(wxEVT_MOTION, LABEL_X, RowY(m_album));
    expire();
    EXPECT_EQ(ToolTip(), wxString());
    Mouse(wxEVT_MOTION, STATUS_X, RowY(m_web));
    EXPECT_EQ(ToolTip(), wxString());
    expire();
    EXPECT_EQ(ToolTip(), wxS("Click to Login"));
    // Any mouse event clears it again.
    Mouse(wxEVT_MOTION, LABEL_X, RowY(m_library));
    EXPECT_EQ(ToolTip(), wxString());
}

TEST_F(ZoltTreeMouseGui, DraggingFromAPressedItemOverAnAlbumPostsOneBeginDrag)
{
    Mouse(wxEVT_LEFT_DOWN, LABEL_X, RowY(m_web));
    Mouse(wxEVT_MOTION, LABEL_X, RowY(m_library), true);
    Mouse(wxEVT_MOTION, LABEL_X, RowY(m_cd), true);
    // A begin-drag notice travels through the event queue, so the queue is emptied before
    // counting. Otherwise a count of zero could just mean that the notice had not arrived yet.
    PumpUntil([] { return !wxTheApp->Pending(); }, 1000);
    EXPECT_EQ(CountNotices(wxEVT_NODE_BEGIN_DRAG), 0);

    // The item dragged is the album under the pointer, not the library that was pressed. The
    // second motion, one pixel further on, must not start another drag.
    Mouse(wxEVT_LEFT_DOWN, LABEL_X, RowY(m_library));
    Mouse(wxEVT_MOTION, LABEL_X, RowY(m_album), true);
    Mouse(wxEVT_MOTION, LABEL_X, RowY(m_album) + 1, true);
    // Posted, not sent.
    EXPECT_EQ(CountNotices(wxEVT_NODE_BEGIN_DRAG), 0);
    ASSERT_TRUE(PumpUntil([this] { return CountNotices(wxEVT_NODE_BEGIN_DRAG) > 0; }));
    // After the first notice has arrived the queue is drained once more, so that a second one
    // would show up in the count.
    PumpUntil([] { return !wxTheApp->Pending(); }, 1000);
    const auto drags = m_parent->Take(wxEVT_NODE_BEGIN_DRAG);
    ASSERT_EQ(drags.size(), 1u);
    EXPECT_EQ(drags[0].item, m_album);
    EXPECT_EQ(drags[0].source, m_tree);
}

TEST_F(ZoltTreeMouseGui, DragOverHighlightsOneItemAndNeverAHeading)
{
    // DragOverHit both returns the item at y and moves the highlight to it. Each call therefore
    // has to take the highlight from the item before, even when the new place is a heading and the
    // result is null.
    EXPECT_EQ(m_tree->DragOverHit(RowY(m_album)), m_album);
    EXPECT_TRUE(m_album->IsDropHighlighted());
    EXPECT_EQ(m_tree->DragOverHit(RowY(m_web)), m_web);
    EXPECT_FALSE(m_album->IsDropHighlighted());
    EXPECT_TRUE(m_web->IsDropHighlighted());
    EXPECT_EQ(m_tree->DragOverHit(RowY(m_heading) + 10), nullptr);
    EXPECT_FALSE(m_web->IsDropHighlighted());
    m_tree->DragOverHit(RowY(m_cd));
    // Ending the drag removes the highlight without a further hit.
    m_tree->EndDragOver();
    EXPECT_FALSE(m_cd->IsDropHighlighted());
    // Everything fits: the edges do not scroll.
    m_tree->DragOverHit(TREE_HEIGHT - 2);
    EXPECT_EQ(m_tree->GetScrollOffset(), 0);
}

} // namespace
