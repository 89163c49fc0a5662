/*
 * Builds a tree control inside a shown frame and turns what the tree reports into records that a
 * test can read back. Events from the control travel up to the parent panel, whose handlers append
 * to one shared list; that list is then filtered or counted by event type. StyleTree has to run
 * before pixels or row positions mean anything, as it loads the images and sets the final size.
 * Mouse input is handed straight to the control and snapshots are drawn into memory, so no real
 * pointer or screen content is involved.
 */
#include "tests/app/TreeFixture.h"

#include "core/ContentItem.h"
#include "core/ContentList.h"

#include <algorithm>

namespace test {

wxBEGIN_EVENT_TABLE(TreeParent, wxPanel)
    EVT_ZOLTTREE(wxEVT_COMMAND_ZOLTTREE_SEL_CHANGED, wxID_ANY, TreeParent::OnTreeEvent)
    EVT_ZOLTTREE(wxEVT_COMMAND_ZOLTTREE_STATUS_CLICKED, wxID_ANY, TreeParent::OnTreeEvent)
    EVT_ZOLTTREE(wxEVT_COMMAND_ZOLTTREE_DROP, wxID_ANY, TreeParent::OnTreeEvent)
    EVT_ZOLTTREE(wxEVT_COMMAND_ZOLTTREE_ITEM_MENU, wxID_ANY, TreeParent::OnTreeEvent)
    EVT_COMMAND(wxID_ANY, wxEVT_NODE_BEGIN_DRAG, TreeParent::OnBeginDrag)
wxEND_EVENT_TABLE()

void TreeParent::OnTreeEvent(ZoltTreeCtlEvent& event)
{
    // The album names are copied out while the event is handled; without a content list they stay
    // empty.
    TreeNotice notice{event.GetEventType(), event.GetEventObject(), event.GetItem(), event.GetX(), event.GetY(), {}};
    if (const ContentList* list = event.GetContentList())
        for (int i = 0; i < list->GetCount(); ++i)
            notice.targetAlbums.Add(list->GetItem(i)->GetTargetAlbum());
    notices.push_back(notice);
}

void TreeParent::OnBeginDrag(wxCommandEvent& event)
{
    // This is a plain command event, so the item arrives as untyped client data and there is no
    // position to record, hence the zeros.
    notices.push_back({event.GetEventType(), event.GetEventObject(), static_cast<ZoltTreeItem*>(event.GetClientData()),
                       0, 0, {}});
}

// Returns copies in the order of arrival and leaves the list as it is, so repeated calls count the
// same notices again.
std::vector<TreeNotice> TreeParent::Take(wxEventType type) const
{
    std::vector<TreeNotice> matching;
    std::copy_if(notices.begin(), notices.end(), std::back_inserter(matching),
                 [type](const TreeNotice& notice) { return notice.type == type; });
    return matching;
}

TreeFixture::TreeFixture()
{
    m_frame = new wxFrame(nullptr, wxID_ANY, wxS("tree"), wxDefaultPosition, wxSize(400, 500));
    m_parent = new TreeParent(m_frame);
    m_tree = new ZoltTreeCtl(m_parent, 6005, wxPoint(0, 0), wxSize(TREE_WIDTH, TREE_HEIGHT));
    m_frame->Show();
}

TreeFixture::~TreeFixture()
{
    // A top-level window is deleted only once the event loop gets round to it, so events are
    // pumped here before the next test starts.
    m_frame->Destroy();
    PumpUntil([] { return !wxTheApp->Pending(); }, 1000);
}

bool TreeFixture::StyleTree()
{
    const auto strip = [this](const wxString& name, int images, int width, wxColour (*colour)(int)) {
        // Integer division turns a column into an image index: with images 10 wide, column 25
        // belongs to image 2.
        return WritePicture(name, images * width, STRIP_HEIGHT,
                            [width, colour](int x, int) { return colour(x / width); });
    };
    const bool loaded = m_tree->SetNodeBitmaps(strip(wxS("tree_node_left.png"), 6, LEFT_WIDTH, LeftImageColour),
                                               strip(wxS("tree_node_mid.png"), 2, MIDDLE_WIDTH, MiddleImageColour),
                                               strip(wxS("tree_node_right.png"), 8, RIGHT_WIDTH, RightImageColour));
    const wxString piece = WritePicture(wxS("heading.png"), 5, HEADING_HEIGHT, HEADING_COLOUR);
    m_tree->SetStaticBitmaps(piece, piece, piece);
    m_tree->SetAlbumFont(FontSpec());
    // The best size became the initial size; the tests want theirs.
    m_tree->SetSize(TREE_WIDTH, TREE_HEIGHT);
    // Comes after the resize, since the scrollbar depends on the final height.
    m_tree->UpdateScrollbar();
    return loaded;
}

wxImage TreeFixture::Snapshot()
{
    const wxSize client = m_tree->GetClientSize();
    wxBitmap bitmap(client.x, client.y, 24);
    {
        // The inner block ends the device context before the conversion, because a bitmap should
        // not be read while it is still selected into one.
        wxMemoryDC dc(bitmap);
        m_tree->Draw(dc);
    }
    return bitmap.ConvertToImage();
}

void TreeFixture::Mouse(wxEventType type, int x, int y, bool leftHeld)
{
    wxMouseEvent event(type);
    event.SetEventObject(m_tree);
    event.SetPosition(wxPoint(x, y));
    // A press implies that the button is down; for a drag the caller has to pass leftHeld with the
    // motion event.
    event.SetLeftDown(leftHeld || type == wxEVT_LEFT_DOWN);
    // ProcessEvent runs the handlers before it returns, so nothing has to be pumped for them.
    m_tree->GetEventHandler()->ProcessEvent(event);
}

int TreeFixture::CountNotices(wxEventType type) const
{
    return static_cast<int>(m_parent->Take(type).size());
}

} // namespace test
