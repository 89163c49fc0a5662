// The node tree's items, hit tests, skin styling, drawing and scrolling.

#include "tests/app/TreeFixture.h"

#include <algorithm>

namespace {

using namespace test;

class ZoltTreeCtlGui : public TreeFixture
{
protected:
    // Walks the root's children only, so headings and nodes appear in their order and albums are
    // left out.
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
    // The index counts nodes and passes over headings. With 1, H1 is not counted, N1 is, and X
    // lands before N2. With 2, X follows N2 directly and stays above H2. With 0 it goes before
    // everything, H1 included. The tree holds three nodes, so 3, 7 and -1 all append at the end.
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
        // Every case rebuilds the same five items, since the X of the case before would shift the
        // count.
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
        // A new node starts out connected and with a status area. Tests that need it otherwise
        // switch these off themselves.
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
    // Index 0 puts the second album ahead of the first, which the sibling checks below rely on.
    ZoltTreeItem* second = m_tree->AppendItem(wxS("Garden"), node, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetLevel(), 2);
    EXPECT_FALSE(first->IsTopLevel());
    EXPECT_EQ(first->GetParent(), node);
    EXPECT_EQ(m_tree->GetFirstChild(node), second);
    EXPECT_EQ(second->GetNextSibling(), first);

    // An album cannot be a parent: the call returns null and adds nothing, so callers have to
    // check the result when the parent may be an album.
    EXPECT_EQ(m_tree->AppendItem(wxS("Deeper"), first), nullptr);
    EXPECT_FALSE(first->HasChildren());
    // Expanding an album means nothing.
    m_tree->Expand(first);
    EXPECT_FALSE(first->IsExpanded());

    // The first top-level item that is not a heading.
    EXPECT_EQ(m_tree->GetFirstChild(nullptr), node);
    // With its only node gone the tree still holds the heading, but GetFirstChild(nullptr) passes
    // over headings and so finds nothing.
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
    // The album exists already but its node is closed, so it adds no height.
    EXPECT_EQ(m_tree->GetTotalHeight(), HEADING_ROW + 2 * NODE_ROW);

    m_tree->Expand(library);
    // The album row's height is measured as what expanding adds, and the boundaries below are
    // built from it.
    const int albumRow = m_tree->GetTotalHeight() - (HEADING_ROW + 2 * NODE_ROW);
    ASSERT_GT(albumRow, 3);

    struct Case
    {
        int y;
        ZoltTreeItem* item;
    };
    // A row owns the y values above its top edge's value up to and including its bottom edge, so y
    // equal to HEADING_ROW is still the heading and one more is the library. Past the last row the
    // result is null.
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
    // With the album hidden, the disk's row moves up to directly below the library, where the
    // album was hit before.
    EXPECT_EQ(m_tree->HitTest(libraryBottom + 1), disk);
    EXPECT_EQ(m_tree->HitTest(libraryBottom + NODE_ROW + 1), nullptr);
}

TEST_F(ZoltTreeCtlGui, SelectionAndDeletion)
{
    ZoltTreeItem* library = m_tree->AppendItem(wxS("Library"), nullptr);
    ZoltTreeItem* album = m_tree->AppendItem(wxS("Holidays"), library);
    ZoltTreeItem* disk = m_tree->AppendItem(wxS("Disk"), nullptr);
    EXPECT_EQ(m_tree->GetSelection(), nullptr);

    // At most one item is selected: choosing the disk takes the mark from the album, and
    // ClearSelection returns the item that had it.
    m_tree->SelectItem(album);
    EXPECT_EQ(m_tree->GetSelection(), album);
    m_tree->SelectItem(disk);
    EXPECT_EQ(m_tree->GetSelection(), disk);
    EXPECT_FALSE(album->IsSelected());
    EXPECT_EQ(m_tree->ClearSelection(), disk);
    EXPECT_EQ(m_tree->GetSelection(), nullptr);

    m_tree->Expand(library);
    const int expandedHeight = m_tree->GetTotalHeight();
    // The selected item is a child of the one deleted. The selection has to go with it, or
    // GetSelection would keep handing out an item that is no longer in the tree.
    m_tree->SelectItem(album);
    m_tree->DeleteItem(library);
    EXPECT_EQ(m_tree->GetSelection(), nullptr);
    EXPECT_EQ(m_tree->GetFirstChild(nullptr), disk);
    EXPECT_LT(m_tree->GetTotalHeight(), expandedHeight);
}

TEST_F(ZoltTreeCtlGui, NodeStripsAllOrNothing)
{
    // Without strips there is nothing to measure, so the best size is a fixed 100 by 200.
    const wxSize unstyled = m_tree->CalcBestSize();
    EXPECT_EQ(unstyled, wxSize(100, 200));
    // A strip picture holds its images side by side: six for the left part, two for the middle.
    const wxString left = WritePicture(wxS("left.png"), 6 * LEFT_WIDTH, STRIP_HEIGHT, *wxRED);
    const wxString middle = WritePicture(wxS("mid.png"), 2 * MIDDLE_WIDTH, STRIP_HEIGHT, *wxGREEN);
    // Two good pictures and one missing file must leave the tree as unstyled as before. Both the
    // best size and the node height below confirm that the two good ones were not taken over.
    EXPECT_FALSE(m_tree->SetNodeBitmaps(left, middle, m_dir.File(wxS("missing.png"))));
    EXPECT_EQ(m_tree->CalcBestSize(), unstyled);
    m_tree->AppendItem(wxS("Library"), nullptr);
    EXPECT_EQ(m_tree->GetTotalHeight(), 4);  // the gap only: no node height yet

    ASSERT_TRUE(StyleTree());
    EXPECT_EQ(m_tree->GetTotalHeight(), NODE_ROW);
    // The best width is one left image, twenty middle images and one right image, and the best
    // height is four node rows, however many items there are.
    EXPECT_EQ(m_tree->CalcBestSize(), wxSize(LEFT_WIDTH + 20 * MIDDLE_WIDTH + RIGHT_WIDTH, 4 * NODE_ROW));
    // The gap is part of every row: with strips 20 high, a gap of 6 makes rows of 26 and a best
    // height of 104 instead of 96.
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
    // A picture that cannot be loaded also removes the icon the node had, so a failed call does
    // not leave the old one showing.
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
    // The left index is 0 for a closed node with albums, 2 for an open one and 4 for a node
    // without albums, whatever its expanded flag says. The right index is 0 when idle, 2 when
    // transferring, 4 without a status area and 6 when not connected. Being selected adds 1 to
    // both. Not connected outranks the other two, and a missing status area outranks transferring:
    // an open, selected node with albums gives 2 + 1 = 3 on the left.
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
        // The flags are set on the item itself, not through the tree's SelectItem, which keeps a
        // single selection. That way one picture can show several selected rows.
        item->SetExpanded(c.expanded);
        item->SetSelected(c.selected);
        item->SetTopLevel(c.topLevel);
        m_tree->SetItemConnected(item, c.connected);
        m_tree->SetItemTransferring(item, c.transferring);
        items.push_back(item);
        // Only rows that really show an album are counted. The count divides the extra height
        // below, so the table needs at least one case that is expanded and has albums.
        expandedWithAlbums += c.expanded && c.albums ? 1 : 0;
    }
    // The tree is made tall enough for all rows to be drawn without scrolling, so y in the picture
    // equals y in the list.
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
        // The strip starts below the gap of 4, so with a strip 20 high the first row is sampled at
        // y 14.
        const int middle = y + 4 + STRIP_HEIGHT / 2;
        EXPECT_EQ(Pixel(image, MARGIN + 3, middle), LeftImageColour(c.left));
        EXPECT_EQ(Pixel(image, TREE_WIDTH - MARGIN - RIGHT_WIDTH + 3, middle), RightImageColour(c.right));
        // The middle strip runs up to the right image, cut to fit; the gap
        // and the margins show the background.
        EXPECT_EQ(Pixel(image, TREE_WIDTH - MARGIN - RIGHT_WIDTH - 1, y + 5), MiddleImageColour(c.selected ? 1 : 0));
        EXPECT_EQ(Pixel(image, MARGIN + 3, y + 1), background);
        EXPECT_EQ(Pixel(image, 2, middle), background);
        EXPECT_EQ(Pixel(image, TREE_WIDTH - 2, middle), background);
        // An open node with albums is followed by its album row, which has to be skipped to reach
        // the next node.
        y += NODE_ROW + (c.expanded && c.albums ? albumRow : 0);
    }
    // Below the last row.
    EXPECT_EQ(Pixel(image, TREE_WIDTH / 2, y + 5), background);
}

TEST_F(ZoltTreeCtlGui, HeadingsSitOnPlainBandsAndAreCentredOrAtTheMargin)
{
    ASSERT_TRUE(StyleTree());
    // Picture, text and shadow get colours that differ from each other and from the plain
    // background, so a single pixel tells which of them was drawn.
    const wxColour tile(0, 128, 0);
    m_tree->SetBackgroundBitmap(WritePicture(wxS("tile.png"), 7, 7, tile));
    const wxColour text(255, 0, 255);
    const wxColour shadow(0, 255, 255);
    m_tree->AddHeading(wxS("MMMM"));
    m_tree->AppendItem(wxS("Library"), nullptr);
    m_tree->AddHeading(wxS("MMMM"));

    struct Case
    {
        const char* justification;
        bool centred;
    };
    // Only CENTER centres a heading. RIGHT is expected at the left margin, just like LEFT.
    for (const Case& c : {Case{"LEFT", false}, Case{"RIGHT", false}, Case{"CENTER", true}}) {
        SCOPED_TRACE(c.justification);
        // The font goes through a skin document, so reading the justification is tested along with
        // the drawing. Channels left out of a colour count as 0: TextColor1 names red and blue
        // only and yields the text colour above.
        ASSERT_TRUE(LoadSkin(wxString::Format(wxS("<Skin><TreeCtl><StaticFont Size=\"10\" Weight=\"BOLD\" "
                                                 "Justification=\"%s\"><TextColor1 Red=\"255\" Blue=\"255\"/>"
                                                 "<TextColor2 Green=\"255\" Blue=\"255\"/></StaticFont>"
                                                 "</TreeCtl></Skin>"),
                                              c.justification)));
        FontSpec font;
        ASSERT_TRUE(m_document.GetFont(wxS("TreeCtl"), wxString(), font, wxS("StaticFont")));
        m_tree->SetHeadingFont(font);
        const wxImage image = Snapshot();

        const int width = m_tree->GetClientSize().x;
        // The second heading starts after the first heading's row and one node row.
        for (const int top : {0, HEADING_ROW + NODE_ROW}) {
            // The band above a heading is the plain colour, over the width.
            for (const int x : {1, width / 2, width - 2})
                EXPECT_EQ(Pixel(image, x, top + 3), wxColour(219, 219, 219)) << top;
            // The starting values are reversed on purpose: if no text pixel is found, left stays
            // at width and right at -1, and the assertion below fails.
            int left = width;
            int right = -1;
            bool shadowSeen = false;
            for (int y = top + 8; y < top + HEADING_ROW; ++y)
                for (int x = 0; x < width; ++x) {
                    const wxColour pixel = Pixel(image, x, y);
                    if (pixel == text) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                    }
                    shadowSeen = shadowSeen || pixel == shadow;
                }
            ASSERT_LT(left, right) << top;
            EXPECT_TRUE(shadowSeen);
            if (c.centred) {
                // The blank space on both sides has to match within 3 pixels. In a width of 200,
                // text from x 80 to 118 leaves 80 on the left and 199 - 118 = 81 on the right. The
                // second check rules out text that merely starts at the margin.
                EXPECT_NEAR(left, width - 1 - right, 3);
                EXPECT_GT(left, MARGIN + 10);
            } else {
                EXPECT_GE(left, MARGIN);
                EXPECT_LE(left, MARGIN + 3);
            }
        }
        // The node's gap and the margins beside it show the tiled picture.
        EXPECT_EQ(Pixel(image, width / 2, HEADING_ROW + 1), tile);
        EXPECT_EQ(Pixel(image, 2, HEADING_ROW + 12), tile);
    }
}

TEST_F(ZoltTreeCtlGui, ScrollingMovesInWholeRows)
{
    ASSERT_TRUE(StyleTree());
    // The two row heights differ so that a scroll step of one fixed height would be noticed.
    m_tree->SetHeadingGap(14);  // a heading row of 30 against node rows of 24
    const int headingRow = 14 + HEADING_HEIGHT;
    m_tree->AddHeading(wxS("Sources"));
    for (int i = 0; i < 3; ++i)
        m_tree->AppendItem(wxString::Format(wxS("Node %d"), i), nullptr);

    // Everything fits: nothing scrolls.
    m_tree->ScrollTo(50);
    EXPECT_EQ(m_tree->GetScrollOffset(), 0);

    for (int i = 3; i < 30; ++i)
        m_tree->AppendItem(wxString::Format(wxS("Node %d"), i), nullptr);
    const int total = headingRow + 30 * NODE_ROW;
    EXPECT_EQ(m_tree->GetTotalHeight(), total);
    EXPECT_EQ(m_tree->GetScrollRange(wxVERTICAL), total);
    EXPECT_EQ(m_tree->GetScrollThumb(wxVERTICAL), m_tree->GetClientSize().y);

    // The limit is the height that does not fit. It need not fall on a row boundary, so lastTop
    // rounds it up to the next one: the total is 30 + 30 * 24 = 750, and a client height of 100
    // would give a limit of 650 and a lastTop of 30 + 26 * 24 = 654.
    const int limit = total - m_tree->GetClientSize().y;
    const int lastTop = headingRow + (limit - headingRow + NODE_ROW - 1) / NODE_ROW * NODE_ROW;
    struct Step
    {
        wxEventType type;
        int position;
        int offset;  // after the repaint
    };
    // Each step starts from the offset the one before left behind, so the order cannot be changed
    // freely. Up to the thumb steps the offsets run 30, 54, 30, 102, 30. The thumb at 35 lies
    // inside a row and goes on to 54, and a negative position ends at 0.
    const Step steps[] = {
        {wxEVT_SCROLLWIN_LINEDOWN, 0, headingRow},  // the second row, whatever its height
        {wxEVT_SCROLLWIN_LINEDOWN, 0, headingRow + NODE_ROW},
        {wxEVT_SCROLLWIN_LINEUP, 0, headingRow},
        {wxEVT_SCROLLWIN_PAGEDOWN, 0, headingRow + 3 * NODE_ROW},
        {wxEVT_SCROLLWIN_PAGEUP, 0, headingRow},
        {wxEVT_SCROLLWIN_THUMBTRACK, headingRow + 5, headingRow + NODE_ROW},
        // Limited to what does not fit, then on to the next row boundary.
        {wxEVT_SCROLLWIN_THUMBRELEASE, 100000, lastTop},
        {wxEVT_SCROLLWIN_THUMBTRACK, -5, 0},
    };
    for (const Step& step : steps) {
        wxScrollWinEvent event(step.type, step.position, wxVERTICAL);
        m_tree->GetEventHandler()->ProcessEvent(event);
        // The offset is compared only after a repaint, as the expected values are those that hold
        // once the tree has been drawn.
        Snapshot();
        EXPECT_EQ(m_tree->GetScrollOffset(), step.offset) << step.type << " " << step.position;
        // The toolkit keeps its thumb within the range.
        EXPECT_EQ(m_tree->GetScrollPos(wxVERTICAL), std::min(step.offset, limit));
    }
}

} // namespace
