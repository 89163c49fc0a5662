// The node tree's keys: selection by the arrows, Home, End and the page keys
// with the row brought into view, closing and opening by Left and Right,
// Return as a click, no arrow passed on, and the keyboard taken by a click.

#include "tests/app/TreeFixture.h"

#include <wx/button.h>

namespace {

using namespace test;

// A heading, the library with two albums (open), and twelve more nodes,
// more than the tree shows at once.
class ZoltTreeKeysGui : public TreeFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(StyleTree());
        m_tree->AddHeading(wxS("Sources"));
        m_library = m_tree->AppendItem(wxS("Library"), nullptr);
        m_albums[0] = m_tree->AppendItem(wxS("Holidays"), m_library);
        m_albums[1] = m_tree->AppendItem(wxS("Garden"), m_library);
        for (int i = 0; i < 12; ++i)
            m_nodes.push_back(m_tree->AppendItem(wxString::Format(wxS("Node %d"), i), nullptr));
        m_tree->Expand(m_library);
        ASSERT_GT(m_tree->GetTotalHeight(), TREE_HEIGHT);
    }

    // Whether the tree kept the key for itself.
    bool Key(int code)
    {
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = code;
        event.SetEventObject(m_tree);
        m_tree->GetEventHandler()->ProcessEvent(event);
        return !event.GetSkipped();
    }

    // The selected row lies whole between the scroll offset and the bottom.
    bool SelectionShown() const
    {
        std::vector<WindowTreeDump::Record> records;
        m_tree->AddDumpRecords(records, 0);
        for (const WindowTreeDump::Record& record : records)
            if (record.value == 1)
                return record.shown;
        return false;
    }

    ZoltTreeItem* m_library = nullptr;
    ZoltTreeItem* m_albums[2] = {};
    std::vector<ZoltTreeItem*> m_nodes;
};

TEST_F(ZoltTreeKeysGui, ArrowsHomeEndAndPagesSelectRowsAndShowThem)
{
    struct Case
    {
        const char* name;
        int key;
        ZoltTreeItem* expected;
    };
    const std::vector<Case> cases = {
        {"down without a selection", WXK_DOWN, m_library},
        {"up at the first row", WXK_UP, m_library},
        {"down into the albums", WXK_DOWN, m_albums[0]},
        {"down", WXK_DOWN, m_albums[1]},
        {"down past the albums", WXK_DOWN, m_nodes[0]},
        {"end", WXK_END, m_nodes[11]},
        {"down at the last row", WXK_DOWN, m_nodes[11]},
        {"home", WXK_HOME, m_library},
        {"page down", WXK_PAGEDOWN, m_nodes[TREE_HEIGHT / NODE_ROW - 3]},
        {"page up", WXK_PAGEUP, m_library},
        {"up", WXK_NUMPAD_UP, m_library},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_parent->notices.clear();
        const ZoltTreeItem* before = m_tree->GetSelection();
        EXPECT_TRUE(Key(c.key));
        EXPECT_EQ(m_tree->GetSelection(), c.expected);
        const auto selected = m_parent->Take(wxEVT_COMMAND_ZOLTTREE_SEL_CHANGED);
        ASSERT_EQ(selected.size(), before == c.expected ? 0u : 1u);
        if (!selected.empty()) {
            EXPECT_EQ(selected[0].item, c.expected);
        }
        m_tree->Update();
        EXPECT_TRUE(SelectionShown());
    }
}

TEST_F(ZoltTreeKeysGui, LeftClosesRightOpensAndReturnClicks)
{
    m_tree->SelectItem(m_albums[1]);
    m_parent->notices.clear();
    EXPECT_TRUE(Key(WXK_LEFT));
    EXPECT_FALSE(m_library->IsExpanded());
    EXPECT_EQ(m_tree->GetSelection(), m_library);
    EXPECT_EQ(CountNotices(wxEVT_COMMAND_ZOLTTREE_SEL_CHANGED), 1);

    EXPECT_TRUE(Key(WXK_RIGHT));
    EXPECT_TRUE(m_library->IsExpanded());
    EXPECT_TRUE(Key(WXK_LEFT));
    EXPECT_FALSE(m_library->IsExpanded());
    EXPECT_TRUE(Key(WXK_DOWN));
    EXPECT_EQ(m_tree->GetSelection(), m_nodes[0]);

    // Right on a node without albums leaves it as it was.
    EXPECT_TRUE(Key(WXK_RIGHT));
    EXPECT_FALSE(m_nodes[0]->IsExpanded());

    // Return repeats the click: a node that is not signed in retries.
    m_tree->SetItemConnected(m_nodes[0], false);
    m_parent->notices.clear();
    EXPECT_TRUE(Key(WXK_RETURN));
    const auto selected = m_parent->Take(wxEVT_COMMAND_ZOLTTREE_SEL_CHANGED);
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected[0].item, m_nodes[0]);

    // Tab and letters go on to the window.
    EXPECT_FALSE(Key(WXK_TAB));
    EXPECT_FALSE(Key('a'));
}

TEST_F(ZoltTreeKeysGui, AClickTakesTheKeyboardFromTheButtonBelow)
{
    auto* remove = new wxButton(m_parent, wxID_ANY, wxS("-"), wxPoint(0, TREE_HEIGHT + 4));
    remove->SetFocus();
    PumpUntil([remove] { return wxWindow::FindFocus() == remove; }, 2000);
    ASSERT_EQ(wxWindow::FindFocus(), remove);
    Mouse(wxEVT_LEFT_DOWN, TREE_WIDTH / 2, HEADING_ROW + NODE_ROW / 2);
    EXPECT_TRUE(PumpUntil([this] { return wxWindow::FindFocus() == m_tree; }, 2000));
    EXPECT_EQ(m_tree->GetSelection(), m_library);
}

} // namespace
