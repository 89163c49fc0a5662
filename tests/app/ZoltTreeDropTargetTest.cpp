// Drops onto the node tree: what is accepted where, the target album of items
// dropped onto an album, and scrolling while a drag rests near an edge.

#include "tests/app/TreeFixture.h"

#include "app/ZoltTreeDropTarget.h"
#include "core/CIPhoto.h"
#include "core/NodeRegistry.h"
#include "core/ZoltContentDataObject.h"
#include "tests/core/NodeFakes.h"

#include <algorithm>
#include <string>

namespace {

using namespace test;

// The toolkit hands a drop target the dragged data only during a real drag;
// this one is handed a payload instead.
class PayloadDropTarget : public ZoltTreeDropTarget
{
public:
    using ZoltTreeDropTarget::ZoltTreeDropTarget;

    // Album, item and file payloads all go in under the one filename format, so the data object
    // has to tell them apart by their content. An empty payload returns false before SetData is
    // tried, which is how the "no data" case reaches the drop target.
    bool GetData() override
    {
        return !payload.empty() && GetDataObject()->SetData(wxDF_FILENAME, payload.size(), payload.data());
    }

    std::string payload;
};

// Turns a filled source into the bytes a drag would carry. The string needs its full size first,
// because GetDataHere writes straight into the caller's memory and cannot grow it.
std::string Payload(const ZoltContentDataObject& source)
{
    std::string bytes(source.GetDataSize(), '\0');
    source.GetDataHere(&bytes[0]);
    return bytes;
}

// A node with one album holding two photos, shown expanded under a heading,
// and a second node.
class ZoltTreeDropGui : public TreeFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(StyleTree());
        m_registry.AddNode(m_library);
        m_registry.AddNode(m_node);
        m_node->SetNodeId(5);
        // The same photo pointer goes into the photo list and the album list, so an album drop and
        // an item drop concern the same two objects.
        for (const char* path : {"/pictures/a.jpg", "/pictures/b.jpg"}) {
            auto* photo = new CIPhoto(path);
            m_node->GetContentList(ContentItem::MEDIA_PHOTO)->Add(photo, true);
            m_node->AlbumList()->Add(photo, false);
        }
        // AlbumPayload asks for the album by this name, so the two strings have to stay equal.
        m_node->AlbumList()->SetName(wxS("Summer"));

        m_heading = m_tree->AddHeading(wxS("Sources"));
        m_nodeItem = m_tree->AppendItem(wxS("Camera"), nullptr);
        m_album = m_tree->AppendItem(wxS("Summer"), m_nodeItem);
        m_otherAlbum = m_tree->AppendItem(wxS("Winter"), m_nodeItem);
        m_otherNode = m_tree->AppendItem(wxS("Disk"), nullptr);
        m_tree->Expand(m_nodeItem);
        // Derives the album row height from what is left once the heading and the two node rows
        // are taken off. With a heading of 20, node rows of 30 and a total of 120, each album row
        // is (120 - 20 - 60) / 2 = 20. The node must already be expanded, and no further rows may
        // have been added.
        m_albumRow = (m_tree->GetTotalHeight() - HEADING_ROW - 2 * NODE_ROW) / 2;
        m_target = new PayloadDropTarget(m_tree);
        // The window owns its drop target from here on, so the fixture keeps a plain pointer and
        // never deletes it.
        m_tree->SetDropTarget(m_target);
    }

    std::string AlbumPayload()
    {
        ZoltContentDataObject source;
        source.SetAlbum(m_node, wxS("Summer"));
        return Payload(source);
    }

    int NodeY() const { return HEADING_ROW + NODE_ROW / 2; }
    // Index 0 is Summer and 1 is Winter. Like its two neighbours this gives the middle of a row,
    // and it holds only while the node is expanded and the tree is not scrolled.
    int AlbumY(int index) const { return HEADING_ROW + NODE_ROW + index * m_albumRow + m_albumRow / 2; }
    int OtherNodeY() const { return HEADING_ROW + NODE_ROW + 2 * m_albumRow + NODE_ROW / 2; }

    bool NoHighlight() const
    {
        for (const ZoltTreeItem* item : {m_nodeItem, m_album, m_otherAlbum, m_otherNode})
            if (item->IsDropHighlighted())
                return false;
        return true;
    }

    NodeRegistry m_registry;
    FakeLibrary* m_library = new FakeLibrary;
    AlbumNode* m_node = new AlbumNode;
    ZoltTreeItem* m_heading = nullptr;
    ZoltTreeItem* m_nodeItem = nullptr;
    ZoltTreeItem* m_album = nullptr;
    ZoltTreeItem* m_otherAlbum = nullptr;
    ZoltTreeItem* m_otherNode = nullptr;
    int m_albumRow = 0;
    PayloadDropTarget* m_target = nullptr;
};

TEST_F(ZoltTreeDropGui, WhatIsAcceptedWhere)
{
    const std::string files = "file:///home/user/a.jpg\r\nfile:///home/user/b.mp3\r\n";
    struct Case
    {
        const char* name;
        std::string payload;
        int y;
        ZoltTreeItem* target;  // null: refused
    };
    // The case below the last row starts from the middle of that row, so adding NODE_ROW lands
    // half a node row past its bottom edge.
    const std::vector<Case> cases = {
        {"album onto a node", AlbumPayload(), OtherNodeY(), m_otherNode},
        {"album onto its own node", AlbumPayload(), NodeY(), m_nodeItem},
        {"album onto an album", AlbumPayload(), AlbumY(1), nullptr},
        {"files onto a node", files, NodeY(), m_nodeItem},
        {"files onto an album", files, AlbumY(1), m_otherAlbum},
        {"files onto a heading", files, HEADING_ROW / 2, nullptr},
        {"files below the last row", files, OtherNodeY() + NODE_ROW, nullptr},
        {"nothing usable", "file:///home/user/notes.txt\r\n", NodeY(), nullptr},
        {"no data", std::string(), NodeY(), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_parent->notices.clear();
        m_target->payload = c.payload;
        // Entering answers with the suggested action even for payloads that are refused later; the
        // refusal shows only in what OnData returns.
        EXPECT_EQ(m_target->OnEnter(50, c.y, wxDragCopy), wxDragCopy);
        EXPECT_EQ(m_target->OnData(50, c.y, wxDragCopy), c.target ? wxDragCopy : wxDragNone);
        EXPECT_TRUE(NoHighlight());
        const auto drops = m_parent->Take(wxEVT_COMMAND_ZOLTTREE_DROP);
        // An assertion rather than an expectation, since drops[0] is read next and must exist. A
        // refused drop may not send any event at all.
        ASSERT_EQ(drops.size(), c.target ? 1u : 0u);
        if (c.target) {
            EXPECT_EQ(drops[0].item, c.target);
            EXPECT_EQ(drops[0].source, m_tree);
            // One target album for each item carried: the album holds two photos and the file list
            // names two files.
            EXPECT_EQ(drops[0].targetAlbums.size(), 2u);
        }
    }
}

TEST_F(ZoltTreeDropGui, ItemsDroppedOntoAnAlbumCarryItsLabel)
{
    ZoltContentDataObject source;
    // Adds the node's own photos to the source, which is why the end of the test looks at the
    // first one again for a target album left behind.
    for (int i = 0; i < 2; ++i)
        source.AddItem(m_node->GetContentList(ContentItem::MEDIA_PHOTO)->GetItem(i));
    m_target->payload = Payload(source);
    const std::string items = m_target->payload;
    const std::string files = "file:///home/user/a.jpg\r\nfile:///home/user/b.mp3\r\n";

    struct Case
    {
        std::string payload;
        int y;
        wxString album;
    };
    // Items and files take the label of the album row they land on, and items dropped onto a node
    // get an empty name.
    const std::vector<Case> cases = {
        {items, AlbumY(1), wxS("Winter")},
        {files, AlbumY(0), wxS("Summer")},
        {items, OtherNodeY(), wxString()},
        // An album dropped onto a node keeps its own name.
        {AlbumPayload(), OtherNodeY(), wxS("Summer")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        m_parent->notices.clear();
        m_target->payload = c.payload;
        m_target->OnData(50, c.y, wxDragCopy);
        const auto drops = m_parent->Take(wxEVT_COMMAND_ZOLTTREE_DROP);
        ASSERT_EQ(drops.size(), 1u);
        EXPECT_EQ(drops[0].targetAlbums, wxArrayString(2, std::vector<wxString>{c.album, c.album}.data()));
    }
    // The node's own items were not touched: the drop carries copies.
    EXPECT_EQ(m_node->GetContentList(ContentItem::MEDIA_PHOTO)->GetItem(0)->GetTargetAlbum(), wxString());
}

TEST_F(ZoltTreeDropGui, ADragRestingNearAnEdgeScrollsOneRowPerNotice)
{
    // Makes the content taller than the window; otherwise there would be nothing to scroll and the
    // offsets below would stay at 0.
    for (int i = 0; i < 20; ++i)
        m_tree->AppendItem(wxString::Format(wxS("Node %d"), i), nullptr);
    ASSERT_GT(m_tree->GetTotalHeight(), m_tree->GetClientSize().y);
    const int height = m_tree->GetClientSize().y;

    // Rows from the top: heading, node, two albums, nodes.
    const std::vector<int> rowTops = {0, HEADING_ROW, HEADING_ROW + NODE_ROW, HEADING_ROW + NODE_ROW + m_albumRow,
                                      HEADING_ROW + NODE_ROW + 2 * m_albumRow};
    // Starts at 1 because the offset begins at rowTops[0]. Each pass sends one notice near the
    // bottom edge and repaints once, so the offset must advance by exactly one entry.
    for (size_t row = 1; row < rowTops.size(); ++row) {
        m_target->OnDragOver(50, height - 5, wxDragCopy);
        Snapshot();  // the repaint moves to the next row boundary
        EXPECT_EQ(m_tree->GetScrollOffset(), rowTops[row]);
    }
    // Away from the edges nothing scrolls; near the top one node row back,
    // then to the row boundary.
    m_target->OnDragOver(50, height / 2, wxDragCopy);
    Snapshot();
    EXPECT_EQ(m_tree->GetScrollOffset(), rowTops.back());
    m_target->OnDragOver(50, 5, wxDragCopy);
    Snapshot();
    // With a heading of 20, node rows of 30 and album rows of 20 the row tops are 0, 20, 50, 70
    // and 90. Going back gives 90 - 30 = 60, and the first boundary at or after that is 70. The
    // search cannot run off the end, as back lies below the last entry.
    const int back = rowTops.back() - NODE_ROW;
    EXPECT_EQ(m_tree->GetScrollOffset(), *std::find_if(rowTops.begin(), rowTops.end(), [back](int top) { return top >= back; }));
    m_target->OnLeave();
    EXPECT_TRUE(NoHighlight());
}

} // namespace
