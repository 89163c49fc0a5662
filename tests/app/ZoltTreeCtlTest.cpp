// The node tree's items, hit tests, skin styling, drawing and scrolling.

#include "tests/app/TreeFixture.h"

#include <wx/dcscreen.h>

namespace {

using namespace test;

class ZoltTreeCtlGui : public TreeFixture
{
protected:
    std::vector<wxString> TopLabels() const
    {
        std::vector<wxString> labels;
        for (ZoltTreeItem* item = m_tree->GetRoot()->GetFirstChild(); item; item = item->GetNextSibling())
            labels.push_back(item->GetLabel());
        return labels;
    }
};

TEST_F(ZoltTreeCtlGui, InsertingCountsOnlyNodesBetweenHeadings)
{
    struct Case
    {
        int index;
        std::vector<wxString> order;
    };
    const std::vector<Case> cases = {
        {0, {"X", "H1", "N1", "N2", "H2", "N3"}},
        {1, {"H1", "N1", "X", "N2", "H2", "N3"}},
        {2, {"H1", "N1", "N2", "X", "H2", "N3"}},
        {3, {"H1", "N1", "N2", "H2", "N3", "X"}},
        {7, {"H1", "N1", "N2", "H2", "N3", "X"}},
        {-1, {"H1", "N1", "N2", "H2", "N3", "X"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        m_tree->DeleteAllItems();
        m_tree->AddHeading(wxS("H1"));
        m_tree->AppendItem(wxS("N1"), nullptr);
        m_tree->AppendItem(wxS("N2"), nullptr);
        m_tree->AddHeading(wxS("H2"));
        m_tree->AppendItem(wxS("N3"), nullptr);
        ZoltTreeItem* item = m_tree->AppendItem(wxS("X"), nullptr, c.index);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(TopLabels(), c.order);
        EXPECT_EQ(item->GetLevel(), 1);
        EXPECT_TRUE(item->IsTopLevel());
        EXPECT_TRUE(item->IsConnected());
        EXPECT_FALSE(item->IsSelected() || item->IsExpanded() || item->IsTransferring() || item->IsHeading());
    }
}

TEST_F(ZoltTreeCtlGui, AlbumsAreTheLastLevel)
{
    m_tree->AddHeading(wxS("Sources"));
    ZoltTreeItem* node = m_tree->AppendItem(wxS("Library"), nullptr);
    ZoltTreeItem* first = m_tree->AppendItem(wxS("Holidays"), node);
    ZoltTreeItem* second = m_tree->AppendItem(wxS("Garden"), node, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetLevel(), 2);
    EXPECT_FALSE(first->IsTopLevel());
    EXPECT_EQ(first->GetParent(), node);
    EXPECT_EQ(m_tree->GetFirstChild(node), second);
    EXPECT_EQ(second->GetNextSibling(), first);

    EXPECT_EQ(m_tree->AppendItem(wxS("Deeper"), first), nullptr);
    EXPECT_FALSE(first->HasChildren());
    // Expanding an album means nothing.
    m_tree->Expand(first);
    EXPECT_FALSE(first->IsExpanded());

    // The first top-level item that is not a heading.
    EXPECT_EQ(m_tree->GetFirstChild(nullptr), node);
    m_tree->DeleteItem(node);
    EXPECT_EQ(m_tree->GetFirstChild(nullptr), nullptr);
    EXPECT_EQ(TopLabels(), std::vector<wxString>{"Sources"});
}

TEST_F(ZoltTreeCtlGui, HitTestsGiveTheGapAboveARowToItAndSkipCollapsedAlbums)
{
    ASSERT_TRUE(StyleTree());
    ZoltTreeItem* heading = m_tree->AddHeading(wxS("Sources"));
    ZoltTreeItem* library = m_tree->AppendItem(wxS("Library"), nullptr);
    ZoltTreeItem* album = m_tree->AppendItem(wxS("Holidays"), library);
    ZoltTreeItem* disk = m_tree->AppendItem(wxS("Disk"), nullptr);
    EXPECT_EQ(m_tree->GetTotalHeight(), HEADING_ROW + 2 * NODE_ROW);

    m_tree->Expand(library);
    const int albumRow = m_tree->GetTotalHeight() - (HEADING_ROW + 2 * NODE_ROW);
    ASSERT_GT(albumRow, 3);

    struct Case
    {
        int y;
        ZoltTreeItem* item;
    };
    const int libraryBottom = HEADING_ROW + NODE_ROW;
    const std::vector<Case> expanded = {
        {0, heading},  // over the heading's gap
        {HEADING_ROW, heading},
        {HEADING_ROW + 1, library},  // the node's gap belongs to the node
        {libraryBottom, library},
        {libraryBottom + 1, album},
        {libraryBottom + albumRow, album},
        {libraryBottom + albumRow + 1, disk},
        {libraryBottom + albumRow + NODE_ROW, disk},
        {libraryBottom + albumRow + NODE_ROW + 1, nullptr},
    };
    for (const Case& c : expanded)
        EXPECT_EQ(m_tree->HitTest(c.y), c.item) << "y " << c.y;

    // Collapsing by the expander hides the album from hit tests and height.
    Mouse(wxEVT_LEFT_DOWN, MARGIN + 2, HEADING_ROW + 10);
    EXPECT_FALSE(library->IsExpanded());
    EXPECT_EQ(m_tree->GetTotalHeight(), HEADING_ROW + 2 * NODE_ROW);
    EXPECT_EQ(m_tree->HitTest(libraryBottom + 1), disk);
    EXPECT_EQ(m_tree->HitTest(libraryBottom + NODE_ROW + 1), nullptr);
}

TEST_F(ZoltTreeCtlGui, SelectionAndDeletion)
{
    ZoltTreeItem* library = m_tree->AppendItem(wxS("Library"), nullptr);
    ZoltTreeItem* album = m_tree->AppendItem(wxS("Holidays"), library);
    ZoltTreeItem* disk = m_tree->AppendItem(wxS("Disk"), nullptr);
    EXPECT_EQ(m_tree->GetSelection(), nullptr);

    m_tree->SelectItem(album);
    EXPECT_EQ(m_tree->GetSelection(), album);
    m_tree->SelectItem(disk);
    EXPECT_EQ(m_tree->GetSelection(), disk);
    EXPECT_FALSE(album->IsSelected());
    EXPECT_EQ(m_tree->ClearSelection(), disk);
    EXPECT_EQ(m_tree->GetSelection(), nullptr);

    m_tree->Expand(library);
    const int expandedHeight = m_tree->GetTotalHeight();
    m_tree->SelectItem(album);
    m_tree->DeleteItem(library);
    EXPECT_EQ(m_tree->GetSelection(), nullptr);
    EXPECT_EQ(m_tree->GetFirstChild(nullptr), disk);
    EXPECT_LT(m_tree->GetTotalHeight(), expandedHeight);
}

TEST_F(ZoltTreeCtlGui, NodeStripsAllOrNothing)
{
    const wxSize unstyled = m_tree->CalcBestSize();
    EXPECT_EQ(unstyled, wxSize(100, 200));
    const wxString left = WritePicture(wxS("left.png"), 6 * LEFT_WIDTH, STRIP_HEIGHT, *wxRED);
    const wxString middle = WritePicture(wxS("mid.png"), 2 * MIDDLE_WIDTH, STRIP_HEIGHT, *wxGREEN);
    EXPECT_FALSE(m_tree->SetNodeBitmaps(left, middle, m_dir.File(wxS("missing.png"))));
    EXPECT_EQ(m_tree->CalcBestSize(), unstyled);
    m_tree->AppendItem(wxS("Library"), nullptr);
    EXPECT_EQ(m_tree->GetTotalHeight(), 4);  // the gap only: no node height yet

    ASSERT_TRUE(StyleTree());
    EXPECT_EQ(m_tree->GetTotalHeight(), NODE_ROW);
    EXPECT_EQ(m_tree->CalcBestSize(), wxSize(LEFT_WIDTH + 20 * MIDDLE_WIDTH + RIGHT_WIDTH, 4 * NODE_ROW));
    m_tree->SetNodeGap(6);
    m_tree->UpdateScrollbar();
    EXPECT_EQ(m_tree->CalcBestSize().y, 4 * (6 + STRIP_HEIGHT));
}

TEST_F(ZoltTreeCtlGui, IconsAreForNodesOnly)
{
    ZoltTreeItem* node = m_tree->AppendItem(wxS("CD"), nullptr);
    ZoltTreeItem* album = m_tree->AppendItem(wxS("Album"), node);
    const wxString icon = WritePicture(wxS("icon.png"), 12, 14, *wxBLUE);

    EXPECT_FALSE(m_tree->SetItemImage(album, icon));
    EXPECT_FALSE(album->GetIcon().IsOk());
    // Nodes that take no transfers keep their icon.
    node->SetTopLevel(false);
    EXPECT_TRUE(m_tree->SetItemImage(node, icon));
    EXPECT_EQ(node->GetIcon().GetSize(), wxSize(12, 14));
    EXPECT_FALSE(m_tree->SetItemImage(node, m_dir.File(wxS("missing.png"))));
    EXPECT_FALSE(node->GetIcon().IsOk());
}

TEST_F(ZoltTreeCtlGui, NodeImagesShowChildrenSelectionAndStatus)
{
    ASSERT_TRUE(StyleTree());
    struct Case
    {
        const char* name;
        bool albums;
        bool expanded;
        bool selected;
        bool connected;
        bool transferring;
        bool topLevel;
        int left;
        int right;
    };
    const Case cases[] = {
        {"plain without albums", false, false, false, true, false, true, 4, 0},
        {"expanded without albums", false, true, true, true, false, true, 5, 1},
        {"collapsed with albums", true, false, false, true, false, true, 0, 0},
        {"expanded with albums", true, true, true, true, false, true, 3, 1},
        {"transferring", false, false, false, true, true, true, 4, 2},
        {"transferring and selected", true, false, true, true, true, true, 1, 3},
        {"no status area", false, false, false, true, true, false, 4, 4},
        {"no status area, selected", false, false, true, true, false, false, 5, 5},
        {"not connected while transferring", false, false, false, false, true, true, 4, 6},
        {"not connected, selected", false, false, true, false, false, false, 5, 7},
    };
    std::vector<ZoltTreeItem*> items;
    int expandedWithAlbums = 0;
    for (const Case& c : cases) {
        ZoltTreeItem* item = m_tree->AppendItem(c.name, nullptr);
        if (c.albums)
            m_tree->AppendItem(wxS("album"), item);
        item->SetExpanded(c.expanded);
        item->SetSelected(c.selected);
        item->SetTopLevel(c.topLevel);
        m_tree->SetItemConnected(item, c.connected);
        m_tree->SetItemTransferring(item, c.transferring);
        items.push_back(item);
        expandedWithAlbums += c.expanded && c.albums ? 1 : 0;
    }
    m_tree->SetSize(TREE_WIDTH, 2000);
    m_tree->UpdateScrollbar();
    const int nodeRows = NODE_ROW * static_cast<int>(items.size());
    const int albumRow = (m_tree->GetTotalHeight() - nodeRows) / expandedWithAlbums;
    ASSERT_GT(albumRow, 3);

    const wxImage image = Snapshot();
    const wxColour background(219, 219, 219);
    int y = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int middle = y + 4 + STRIP_HEIGHT / 2;
        EXPECT_EQ(Pixel(image, MARGIN + 3, middle), LeftImageColour(c.left));
        EXPECT_EQ(Pixel(image, TREE_WIDTH - MARGIN - RIGHT_WIDTH + 3, middle), RightImageColour(c.right));
        // The middle strip runs up to the right image, cut to fit; the gap
        // and the margins show the background.
        EXPECT_EQ(Pixel(image, TREE_WIDTH - MARGIN - RIGHT_WIDTH - 1, y + 5), MiddleImageColour(c.selected ? 1 : 0));
        EXPECT_EQ(Pixel(image, MARGIN + 3, y + 1), background);
        EXPECT_EQ(Pixel(image, 2, middle), background);
        EXPECT_EQ(Pixel(image, TREE_WIDTH - 2, middle), background);
        y += NODE_ROW + (c.expanded && c.albums ? albumRow : 0);
    }
    // Below the last row.
    EXPECT_EQ(Pixel(image, TREE_WIDTH / 2, y + 5), background);
}

} // namespace
