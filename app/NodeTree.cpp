/*
 * Builds the left-hand panel from the skin and passes what the user does in it on to the node
 * controller. Create makes the tree, the album buttons and six hidden progress panels in one
 * vertical sizer; the other methods use those children, so Create has to succeed first. Showing or
 * hiding a panel lays the sizer out again, and the tree gives up or regains the height. Handlers
 * that need the controller fetch it for each event and do nothing without one. Transfer events
 * carry a node pointer, which FindItem turns back into a tree item to mark.
 */
#include "app/NodeTree.h"

#include "app/NodeController.h"
#include "app/ZoltTreeCtl.h"
#include "app/ZoltTreeCtlEvent.h"
#include "core/AppEvents.h"
#include "core/ContentItem.h"
#include "core/ZoltNode.h"
#include "cd/nodes/BurnProgress.h"
#include "cd/nodes/RipProgress.h"
#include "devices/import/ImportProgress.h"
#include "devices/import/MailProgress.h"
#include "devices/import/VDAMGProgressWnd.h"
#include "devices/import/WebProgress.h"
#include "ui/ControlsDocument.h"
#include "ui/FontSpec.h"
#include "ui/SkinGraphics.h"
#include "ui/VDBitmapButton.h"
#include "views/EnvelopeBase.h"

#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/xml/xml.h>

namespace {

// One key serves for the container, its background, its margins and its tools, so they all come
// from the same part of the skin.
const wxString TREE_CONTAINER = wxS("TreeCtl");

// The skin file named by the attribute (the language's own first); empty
// when the attribute is.
wxString GraphicsPath(const wxXmlNode* element, const wxString& attribute)
{
    const wxString name = element->GetAttribute(attribute);
    return name.empty() ? wxString() : FindSkinGraphic(name);
}

} // namespace

// Creation by class name uses the default constructor, which makes no window; Create has to be
// called afterwards.
wxIMPLEMENT_DYNAMIC_CLASS(NodeTree, wxWindow);

// The transfer events are matched by type under any id, while the tree and button entries also
// need the id given to that child in this class.
wxBEGIN_EVENT_TABLE(NodeTree, wxWindow)
    EVT_SIZE(NodeTree::OnSize)
    EVT_ERASE_BACKGROUND(NodeTree::OnEraseBackground)
    EVT_BUTTON(NodeTree::ID_CREATE_ALBUM, NodeTree::OnCreateAlbum)
    EVT_BUTTON(NodeTree::ID_REMOVE_ALBUM, NodeTree::OnRemoveAlbum)
    EVT_ZOLTTREE(wxEVT_COMMAND_ZOLTTREE_SEL_CHANGED, NodeTree::ID_TREE, NodeTree::OnSelectionChanged)
    EVT_ZOLTTREE(wxEVT_COMMAND_ZOLTTREE_STATUS_CLICKED, NodeTree::ID_TREE, NodeTree::OnStatusClicked)
    EVT_ZOLTTREE(wxEVT_COMMAND_ZOLTTREE_DROP, NodeTree::ID_TREE, NodeTree::OnDrop)
    EVT_ZOLTTREE(wxEVT_COMMAND_ZOLTTREE_ITEM_MENU, NodeTree::ID_TREE, NodeTree::OnItemMenu)
    EVT_COMMAND(NodeTree::ID_TREE, wxEVT_NODE_BEGIN_DRAG, NodeTree::OnBeginDrag)
    EVT_COMMAND(wxID_ANY, wxEVT_NODE_TRANSFER_STARTED, NodeTree::OnTransferStarted)
    EVT_COMMAND(wxID_ANY, wxEVT_NODE_TRANSFER_FINISHED, NodeTree::OnTransferFinished)
wxEND_EVENT_TABLE()

NodeTree::NodeTree() = default;

NodeTree::NodeTree(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size, long style,
                   const wxString& name)
{
    Create(parent, id, position, size, style, name);
}

// Returns false before any child is made if the window itself cannot be created. Tab follows the
// order in which children are created, so the tree is built before the buttons.
bool NodeTree::Create(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size, long style,
                      const wxString& name)
{
    if (!wxWindow::Create(parent, id, position, size, style, name))
        return false;
    m_container.DisableSelfFocus();
    // Both dimensions must be positive to count. A size of (200, -1) is dropped as a whole, and
    // the best size, with its width of BEST_WIDTH, is used instead.
    const wxSize initial = size.x > 0 && size.y > 0 ? size : GetBestSize();
    SetInitialSize(initial);
    SetBackgroundStyle(wxBG_STYLE_COLOUR);
    SetBackgroundColour(wxColour(219, 219, 219));

    const ControlsDocument* skin = GetControlsDocument();
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);
    BuildTree(skin);
    auto* tools = new wxBoxSizer(wxHORIZONTAL);
    BuildTools(skin, tools);
    m_importProgress = new ImportProgress(this, ID_IMPORT_PROGRESS);
    m_webProgress = new WebProgress(this, ID_WEB_PROGRESS);
    m_mailProgress = new MailProgress(this, ID_MAIL_PROGRESS);
    m_lookupProgress = new VDAMGProgressWnd(this, wxID_ANY);
    m_burnProgress = new BurnProgress(this, ID_BURN_PROGRESS);
    m_ripProgress = new RipProgress(this, ID_RIP_PROGRESS);
    sizer->AddSpacer(10);
    // The tree alone has a stretch factor, so it takes the height the others leave. A hidden panel
    // takes none, which is why the panels can sit in the sizer from the start and be shown later
    // without rebuilding it.
    sizer->Add(m_tree, 1, wxEXPAND);
    for (wxWindow* panel : std::initializer_list<wxWindow*>{m_importProgress, m_webProgress, m_mailProgress,
                                                            m_lookupProgress, m_burnProgress, m_ripProgress}) {
        sizer->Add(panel, 0, wxEXPAND);
        panel->Hide();
    }
    sizer->AddSpacer(35);
    sizer->Add(tools, 0, wxALIGN_CENTER_HORIZONTAL | wxBOTTOM, 10);
    return true;
}

// The node bitmaps are set even without a skin. If the skin or its container is missing, the tree
// keeps its own fonts, colours and gaps.
void NodeTree::BuildTree(const ControlsDocument* skin)
{
    m_tree = new ZoltTreeCtl(this, ID_TREE);
    m_tree->SetNodeBitmaps(FindSkinGraphic(wxS("tree_node_left.png")), FindSkinGraphic(wxS("tree_node_mid.png")),
                           FindSkinGraphic(wxS("tree_node_right.png")));
    wxXmlNode* container = skin ? skin->FindContainer(TREE_CONTAINER) : nullptr;
    if (!container)
        return;
    // One FontSpec is filled again and again, so each font has to be handed to the tree before the
    // next is read.
    FontSpec font;
    ControlsDocument::ReadFontSpec(container, font, wxS("L1Font"));
    m_tree->SetNodeFont(font);
    ControlsDocument::ReadFontSpec(container, font, wxS("L2Font"));
    m_tree->SetAlbumFont(font);
    const wxColour back = ControlsDocument::ReadColour(container, wxS("BackgroundColor"));
    // A colour that did not come out valid is not passed on, so the tree keeps its own. The same
    // holds for the album selection colour below.
    if (back.IsOk())
        m_tree->SetBackColour(back);
    const wxString background = skin->GetBackgroundGraphic(TREE_CONTAINER);
    if (!background.empty())
        m_tree->SetBackgroundBitmap(background);
    const wxColour focus = ControlsDocument::ReadColour(container, wxS("L2FocusColor"));
    if (focus.IsOk())
        m_tree->SetAlbumSelectionColour(focus);
    m_tree->SetNodeGap(skin->GetValue(TREE_CONTAINER, wxS("VerticalMargin")));
    m_tree->SetHeadingGap(skin->GetValue(TREE_CONTAINER, wxS("StaticMargin")));
    // Set only if the read succeeds; otherwise the spec could still hold values from the album
    // font read before it.
    if (ControlsDocument::ReadFontSpec(container, font, wxS("StaticFont")))
        m_tree->SetHeadingFont(font);
    // The first StaticBitmaps element wins and later ones are ignored. A missing attribute gives
    // an empty path for that part.
    for (const wxXmlNode* child = container->GetChildren(); child; child = child->GetNext()) {
        if (child->GetName() == wxS("StaticBitmaps")) {
            m_tree->SetStaticBitmaps(GraphicsPath(child, wxS("Left")), GraphicsPath(child, wxS("Middle")),
                                     GraphicsPath(child, wxS("Right")));
            break;
        }
    }
}

// If the skin has no tools, both button pointers stay null, and SetMediaType allows for that. The
// windows are looked up by id, so a skin may order them freely or leave one out.
void NodeTree::BuildTools(const ControlsDocument* skin, wxSizer* sizer)
{
    if (!skin || !skin->BuildToolSizer(this, m_tools, sizer, TREE_CONTAINER, wxS("Tools")))
        return;
    for (const auto& tool : m_tools) {
        if (tool->GetId() == ID_CREATE_ALBUM)
            m_createAlbumButton = tool->GetWindow();
        else if (tool->GetId() == ID_REMOVE_ALBUM)
            m_removeAlbumButton = tool->GetWindow();
    }
}

// A second call to show while the panel is up is dropped whole: the text, thread and record of the
// first run stay. Hiding passes on the null thread and record, so the panel lets go of both before
// the caller frees them.
void NodeTree::ShowProgress(bool show, const ProgressData* data, VDThread* thread, const wxString& text)
{
    if (m_importProgress->IsShown() == show)
        return;
    if (show)
        PlaceProgressPanel(m_importProgress, m_importProgress->GetBestSize());
    m_importProgress->Show(show);
    m_importProgress->SetStatusText(text);
    m_importProgress->SetThread(thread);
    m_importProgress->Start(data);
    Layout();
}

void NodeTree::ShowWebProgress(bool show)
{
    if (m_webProgress->IsShown() != show)
        ShowProgressPanel(m_webProgress, show);
}

void NodeTree::ShowMailProgress(bool show)
{
    ShowProgressPanel(m_mailProgress, show);
}

void NodeTree::ShowLookupProgress(bool show)
{
    ShowProgressPanel(m_lookupProgress, show);
}

void NodeTree::ShowBurnProgress(bool show)
{
    ShowProgressPanel(m_burnProgress, show);
}

void NodeTree::ShowRipProgress(bool show)
{
    ShowProgressPanel(m_ripProgress, show);
}

// The panel's foot lands one pixel above the tree's. With the tree at y 10 and 500 high, and a
// panel 60 high, the top is 10 + 500 - 60 - 1 = 449 and the foot 509, against 510 for the tree.
void NodeTree::PlaceProgressPanel(wxWindow* panel, const wxSize& bestSize)
{
    const wxRect tree = m_tree->GetRect();
    panel->Move(0, tree.y + tree.height - bestSize.y - 1);
}

void NodeTree::ShowProgressPanel(wxWindow* panel, bool show)
{
    // Moved before it is shown, so that it does not appear for a moment where it last stood. The
    // Layout that follows gives it its real place and width.
    if (show)
        PlaceProgressPanel(panel, panel->GetBestSize());
    panel->Show(show);
    Layout();
    Refresh();
}

// The width is fixed whatever the children ask for; just the height comes from the base class,
// which works it out from the sizer.
wxSize NodeTree::DoGetBestSize() const
{
    return wxSize(BEST_WIDTH, wxWindow::DoGetBestSize().y);
}

// The casts cover both a button the skin left out and one that is some other kind of window;
// either is skipped.
void NodeTree::SetMediaType(int mediaType)
{
    const bool photos = mediaType == ContentItem::MEDIA_PHOTO;
    if (auto* create = dynamic_cast<VDBitmapButton*>(m_createAlbumButton))
        create->SetToolTipKey(photos ? wxS("Create Album") : wxS("Create Playlist"));
    if (auto* remove = dynamic_cast<VDBitmapButton*>(m_removeAlbumButton))
        remove->SetToolTipKey(photos ? wxS("Remove Album") : wxS("Remove Playlist"));
}

// Searches the top level only. Album items hold the same node pointer, so a deeper search could
// return an album in place of the node.
ZoltTreeItem* NodeTree::FindItem(const ZoltNode* node) const
{
    for (ZoltTreeItem* item = m_tree->GetRoot()->GetFirstChild(); item; item = item->GetNextSibling()) {
        if (!item->IsHeading() && item->GetData() == node)
            return item;
    }
    return nullptr;
}

void NodeTree::RefreshTree()
{
    m_tree->Refresh();
}

// The event is not skipped, so the default handling that would lay out the sizer does not run and
// it has to be done here.
void NodeTree::OnSize(wxSizeEvent& event)
{
    Layout();
    Refresh();
}

// Taking the event without skipping it keeps the default erase from running, which would otherwise
// flicker before each repaint.
void NodeTree::OnEraseBackground(wxEraseEvent& event)
{
}

void NodeTree::OnCreateAlbum(wxCommandEvent& event)
{
    if (NodeController* controller = GetNodeController())
        controller->CreateAlbum();
}

void NodeTree::OnRemoveAlbum(wxCommandEvent& event)
{
    if (NodeController* controller = GetNodeController())
        controller->DeleteSelectedAlbum();
}

// The item may be null; OnNodeSelected checks that itself.
void NodeTree::OnSelectionChanged(ZoltTreeCtlEvent& event)
{
    if (NodeController* controller = GetNodeController())
        controller->OnNodeSelected(event.GetItem());
}

void NodeTree::OnStatusClicked(ZoltTreeCtlEvent& event)
{
    if (ZoltNode* node = event.GetItem() ? event.GetItem()->GetData() : nullptr)
        node->ShowTransferWindow();
}

// A drop on an album item goes to the album's node, as both carry the same pointer. A null list is
// turned away by TransferItemsToNode.
void NodeTree::OnDrop(ZoltTreeCtlEvent& event)
{
    NodeController* controller = GetNodeController();
    if (controller && event.GetItem())
        controller->TransferItemsToNode(event.GetItem()->GetData(), event.GetContentList());
}

// Does nothing unless the envelope, the item with its node and the skin are all there. The skin
// picks the menu by the envelope's skin name and by whether the item is an album or a node.
void NodeTree::OnItemMenu(ZoltTreeCtlEvent& event)
{
    NodeController* controller = GetNodeController();
    EnvelopeBase* envelope = controller ? controller->GetCurrentEnvelope() : nullptr;
    ZoltTreeItem* item = event.GetItem();
    const ControlsDocument* skin = GetControlsDocument();
    if (!envelope || !item || !item->GetData() || !skin)
        return;
    const bool album = item->GetLevel() == 2;
    wxMenu menu;
    if (!skin->BuildNodeMenu(&menu, envelope->GetSkinName(), album ? wxS("Album") : wxS("Node")))
        return;
    ZoltNode* node = item->GetData();
    const int mediaType = controller->GetMediaType();
    // Set before the menu opens, because PopupMenu does not return until the menu closes and the
    // chosen command may need the list by then.
    controller->SetContextList(album ? node->SelectAlbum(mediaType, item->GetLabel())
                                     : node->GetContentList(mediaType));
    m_tree->PopupMenu(&menu, event.GetX(), event.GetY());
}

void NodeTree::OnBeginDrag(wxCommandEvent& event)
{
    // The event was posted: the album item may have gone meanwhile.
    const auto* dragged = static_cast<const ZoltTreeItem*>(event.GetClientData());
    NodeController* controller = GetNodeController();
    // The dragged pointer is compared by address and not followed, since its item may already be
    // deleted. The drag starts from the matching item found in the tree, and if none matches
    // nothing happens.
    for (ZoltTreeItem* node = m_tree->GetRoot()->GetFirstChild(); node && controller; node = node->GetNextSibling()) {
        for (ZoltTreeItem* album = node->GetFirstChild(); album; album = album->GetNextSibling()) {
            if (album == dragged && album->GetData()) {
                controller->BeginDragItems(album->GetData(), album->GetLabel());
                return;
            }
        }
    }
}

// A node without an item in the tree, such as one of another media type, is passed over, and its
// transfer goes on unmarked.
void NodeTree::OnTransferStarted(wxCommandEvent& event)
{
    if (ZoltTreeItem* item = FindItem(static_cast<ZoltNode*>(event.GetClientData())))
        m_tree->SetItemTransferring(item, true);
}

void NodeTree::OnTransferFinished(wxCommandEvent& event)
{
    auto* node = static_cast<ZoltNode*>(event.GetClientData());
    if (ZoltTreeItem* item = FindItem(node))
        m_tree->SetItemTransferring(item, false);
    // The view is refreshed only for a positive count in the event's int; at 0 it is left alone.
    // This does not depend on the node having an item.
    NodeController* controller = GetNodeController();
    if (controller && event.GetInt() > 0)
        controller->RefreshCurrentView(0, node);
}
