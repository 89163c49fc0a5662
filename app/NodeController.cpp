/*
 * Keeps one record per media type and lets the index of the current record decide which envelope
 * shows, which registry nodes the tree lists and what the getters answer. A change of type goes
 * through SetMediaType, which moves that index, rebuilds the tree from the registry and selects a
 * node in it. The tree must be set before Init, which hands it on as the sink, and the sizer after
 * the last AddView, which clears it. Running threads are held as bare pointers that double as busy
 * marks, so they are stopped through the thread registry and then set to null.
 */
#include "app/NodeController.h"
#include "app/CameraDriverRun.h"

#include "app/NodeTree.h"
#include "app/ZoltTreeCtl.h"
#include "core/AppEvents.h"
#include "core/ContentItem.h"
#include "core/ContentList.h"
#include "core/GraphicsFolder.h"
#include "core/LibraryDatabase.h"
#include "core/MediaImportData.h"
#include "devices/disk/DeviceInfo.h"
#include "devices/disk/DeviceWatcher.h"
#include "devices/dlna/DLNAManager.h"
#include "devices/transfer/CopyMediaThread.h"
#include "library/NodeDB.h"
#include "core/MenuManager.h"
#include "core/ZoltNode.h"
#include "devices/import/DlgCreateAlbum.h"
#include "devices/import/GetMediaFromDeviceThread.h"
#include "devices/import/ImportProgress.h"
#include "devices/import/MediaImportThread.h"
#include "ui/AppState.h"
#include "ui/ControlsDocument.h"
#include "ui/VDBitmapButton.h"
#include "views/EnvelopeBase.h"

#include <wx/sizer.h>
#include <wx/thread.h>

namespace {

// Set and cleared only by the controller's own constructor and destructor; it owns nothing.
NodeController* g_controller = nullptr;

// Calls come in pairs: a path that freezes the bar has to thaw it before it returns. Without a
// menu manager both directions do nothing.
void FreezeMenuBar(bool freeze)
{
    MenuManager* menus = GetMenuManagerInstance();
    if (!menus)
        return;
    if (freeze)
        menus->FreezeMenuBar();
    else
        menus->ThawMenuBar();
}

// The album prompt used until SetAlbumPrompt replaces it. On cancel the caller's name stays
// untouched.
bool AskAndCreateAlbum(ZoltNode* node, int mediaType, wxString& name)
{
    DlgCreateAlbum dialog(node, mediaType, nullptr);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    name = dialog.GetAlbumName();
    return true;
}

} // namespace

NodeController* GetNodeController()
{
    return g_controller;
}

NodeController::NodeController() : m_albumPrompt(AskAndCreateAlbum)
{
    g_controller = this;
    SetNodeControllerServices(this);
}

NodeController::~NodeController()
{
    if (m_cameraDriver)
        m_cameraDriver->Forget();
    // The servers' nodes go with the registry; the glue stops first.
    m_dlnaManager.reset();
    // Both pointers are cleared in the destructor's body, so GetNodeController already answers
    // null while the members and then the registry base are torn down.
    SetNodeControllerServices(nullptr);
    g_controller = nullptr;
}

void NodeController::Init()
{
    // The sink is in place before LoadNodes, so the nodes are loaded with the tree already known
    // to the registry.
    SetSink(m_nodeTree);
    const ControlsDocument* skin = GetControlsDocument();
    LoadNodes(skin ? skin->FindContainer(wxS("Nodes")) : nullptr);
    m_deviceListener.Start();
    // The drives present at start: the tree is built for the first media type.
    for (DeviceInfo* device : m_deviceListener.GetWatcher()->GetDrives()) {
        // A drive found at start is no new arrival, so the mark is cleared before the node maker
        // sees the device.
        device->m_newArrival = false;
        AddDeviceNode(*device, false);
    }
    // The callbacks hold this controller's bare pointer, which is why the destructor drops the
    // manager before anything else is torn down. They pass true for show, since a server can turn
    // up after the tree was built.
    if (skin && skin->SupportsDLNA())
        m_dlnaManager = std::make_unique<DLNAManager>(
            [this](const DeviceInfo& device) { return AddDeviceNode(device, true); },
            [this](const wxString& serverId) { RemoveDeviceNode(serverId); },
            [this](const wxString& serverId, const wxString& name) { RenameDeviceNode(serverId, name); });
}

void NodeController::AddView(int mediaType, VDBitmapButton* button, EnvelopeBase* envelope)
{
    m_views.push_back({mediaType, button, envelope});
    // Until SetEnvelopeSizer is called again, ShowCurrentView returns at once and SetMediaType
    // leaves the layout alone.
    m_envelopeSizer = nullptr;
}

void NodeController::ClearViews()
{
    m_views.clear();
    // The index has to go with the records, or GetCurrentView would read past the end of the empty
    // vector.
    m_currentView = -1;
}

// The pointer leads into m_views, so it holds only until the next AddView or ClearViews.
const NodeController::ViewRecord* NodeController::GetCurrentView() const
{
    return m_currentView >= 0 ? &m_views[m_currentView] : nullptr;
}

int NodeController::GetMediaType() const
{
    const ViewRecord* view = GetCurrentView();
    return view ? view->mediaType : 0;
}

EnvelopeBase* NodeController::GetCurrentEnvelope() const
{
    const ViewRecord* view = GetCurrentView();
    return view ? view->envelope : nullptr;
}

// Goes from the current envelope to its content list and on to the list's owner; a gap anywhere on
// that way gives null.
ZoltNode* NodeController::GetShownNode() const
{
    const EnvelopeBase* envelope = GetCurrentEnvelope();
    const ContentList* list = envelope ? envelope->GetContentList() : nullptr;
    return list ? list->GetOwner() : nullptr;
}

ZoltTreeCtl* NodeController::GetTree() const
{
    return m_nodeTree ? m_nodeTree->GetTree() : nullptr;
}

void NodeController::SetMediaType(int mediaType)
{
    // GetMediaType alone would not do: before the first type it answers 0 as well, and a first
    // call with 0 would pass for already done.
    if (GetCurrentView() && GetMediaType() == mediaType)
        return;
    // Read before the loop moves m_currentView, because GetShownNode looks through the current
    // envelope.
    ZoltNode* shownNode = GetShownNode();
    FreezeMenuBar(true);
    for (size_t i = 0; i < m_views.size(); ++i) {
        ViewRecord& view = m_views[i];
        const bool current = view.mediaType == mediaType;
        if (current) {
            m_currentView = static_cast<int>(i);
            if (view.envelope)
                view.envelope->SetFullView(m_fullView, false);
        } else if (view.envelope) {
            view.envelope->Deactivate();
        }
        if (view.button)
            view.button->SetSelected(current);
        if (m_envelopeSizer && view.envelope)
            m_envelopeSizer->Show(view.envelope, current, false);
    }
    // Type 0 has no nodes, so the tree keeps the items it had; the menu bar still has to be thawed
    // on this way out.
    if (mediaType == 0) {
        FreezeMenuBar(false);
        return;
    }
    if (m_nodeTree)
        m_nodeTree->SetMediaType(mediaType);
    // Needs m_currentView already moved, since the rebuild filters the nodes by GetMediaType.
    RebuildNodeTree();
    if (EnvelopeBase* envelope = GetCurrentEnvelope())
        envelope->Activate();
    if (m_envelopeSizer)
        m_envelopeSizer->Layout();
    FreezeMenuBar(false);

    // The rebuild has selected the first node by now. If the node shown earlier also offers the
    // new type it has an item and is selected instead; otherwise the first one stays.
    if (shownNode && shownNode != GetShownNode()) {
        if (ZoltTreeItem* item = FindNodeItem(shownNode))
            GetTree()->SelectItem(item);
    }
}

void NodeController::ShowCurrentView()
{
    if (!GetCurrentView() || !m_envelopeSizer)
        return;
    for (size_t i = 0; i < m_views.size(); ++i) {
        ViewRecord& view = m_views[i];
        if (!view.envelope)
            continue;
        const bool current = static_cast<int>(i) == m_currentView;
        // A view of type 0 is shown in the sizer but neither activated nor given the full view
        // state.
        if (current && view.mediaType != 0) {
            view.envelope->Activate();
            view.envelope->SetFullView(m_fullView, true);
        }
        m_envelopeSizer->Show(view.envelope, current, true);
    }
}

void NodeController::DeactivateCurrentView()
{
    EnvelopeBase* envelope = GetCurrentEnvelope();
    if (!envelope || !HasCurrentView())
        return;
    envelope->Deactivate();
    // Queued rather than handled here, so playback stops once control is back in the event loop;
    // the queue takes ownership of the event.
    if (GetMediaType() == ContentItem::MEDIA_VIDEO)
        wxQueueEvent(envelope, new wxCommandEvent(wxEVT_STOP_VIDEO_PLAYBACK));
}

// Type 0 and a null node each match whatever is shown, and a list without an owner matches any
// node. With a photo list (1) on show, a call for music (3) changes nothing.
void NodeController::RefreshCurrentView(int mediaType, ZoltNode* node)
{
    EnvelopeBase* envelope = GetCurrentEnvelope();
    const ContentList* list = envelope ? envelope->GetContentList() : nullptr;
    if (!list)
        return;
    if (mediaType != 0 && mediaType != list->GetMediaType())
        return;
    if (node && list->GetOwner() && list->GetOwner() != node)
        return;
    envelope->RefreshContent();
}

void NodeController::RebuildNodeTree()
{
    ZoltTreeCtl* tree = GetTree();
    if (!tree)
        return;
    // Has to come before the items are deleted, as their expanded state is read from the items
    // themselves.
    RememberExpandedItems();
    tree->DeleteAllItems();
    wxString pendingHeading;
    ZoltTreeItem* first = nullptr;
    for (int i = 0; i < GetNodeCount(); ++i) {
        ZoltNode* node = GetNode(i);
        wxString heading;
        // A heading waits here until a node after it offers the current type, and a later heading
        // replaces it. A section with no such node therefore leaves no empty heading in the tree.
        if (GetHeadingForNode(node, heading))
            pendingHeading = heading;
        if (!NodeHasCurrentMediaType(node))
            continue;
        if (!pendingHeading.empty()) {
            tree->AddHeading(pendingHeading);
            pendingHeading.clear();
        }
        ZoltTreeItem* item = InsertNodeItem(node, -1);
        if (!first) {
            first = item;
            tree->SelectItem(item);
        }
    }
}

// Only items in the present tree are noted; a node that does not offer the current type keeps the
// state noted earlier.
void NodeController::RememberExpandedItems()
{
    const ZoltTreeCtl* tree = GetTree();
    if (!tree)
        return;
    for (const ZoltTreeItem* item = tree->GetRoot()->GetFirstChild(); item; item = item->GetNextSibling())
        if (!item->IsHeading() && item->GetData())
            m_expandedNodes[item->GetData()] = item->IsExpanded();
}

bool NodeController::IsNodeExpanded(const ZoltNode* node) const
{
    const auto known = m_expandedNodes.find(node);
    if (known != m_expandedNodes.end())
        return known->second;
    // The library's albums are in view from the start.
    return (node->GetKindBits() & ZoltNode::KIND_LIBRARY) != 0;
}

ZoltTreeItem* NodeController::InsertNodeItem(ZoltNode* node, int position)
{
    ZoltTreeCtl* tree = GetTree();
    if (!tree || !node)
        return nullptr;
    ZoltTreeItem* item = tree->AppendItem(node->GetName(), nullptr, position);
    if (node->IsReadOnly() || (node->GetKindBits() & (ZoltNode::KIND_DLNA | ZoltNode::KIND_BLANK_CD)))
        item->SetTopLevel(false);
    tree->SetItemImage(item, GetGraphicsFolder() + node->GetIconName());
    tree->SetItemData(item, node);
    // The item is new, so the transfer mark has to be set again from the node's own queue.
    if (node->HasQueuedItems())
        tree->SetItemTransferring(item, true);
    const int mediaType = GetMediaType();
    node->LoadMedia(mediaType, GetCurrentEnvelope(), false);
    // LoadMedia may return with the content not there yet, so the result is asked of the node.
    // Albums are added only for loaded content; otherwise the item is marked as not connected.
    if (node->IsContentLoaded(mediaType))
        AddAlbumItems(item);
    else
        tree->SetItemConnected(item, false);
    // Comes after the albums are added, so that the item has its children when it opens.
    if (IsNodeExpanded(node))
        tree->Expand(item);
    return item;
}

// Counts the node items, headings left out, that come before the first one with a later place in
// the registry. With nodes A, B, C, D and a tree showing A and D, C has place 2: A (0) is counted,
// D (3) is later, so the answer is 1. A node not in the registry gets the node count as its place
// and is appended.
int NodeController::GetNodeInsertIndex(ZoltNode* node) const
{
    const ZoltTreeCtl* tree = GetTree();
    if (!tree)
        return -1;
    // The tree shows the registry's nodes in its order.
    const auto placeOf = [this](const ZoltNode* wanted) {
        for (int i = 0; i < GetNodeCount(); ++i) {
            if (GetNode(i) == wanted)
                return i;
        }
        return GetNodeCount();
    };
    const int place = placeOf(node);
    int index = 0;
    for (ZoltTreeItem* item = tree->GetRoot()->GetFirstChild(); item; item = item->GetNextSibling()) {
        if (item->IsHeading() || !item->GetData())
            continue;
        if (placeOf(item->GetData()) > place)
            return index;
        ++index;
    }
    return -1;
}

bool NodeController::NodeHasCurrentMediaType(ZoltNode* node) const
{
    switch (GetMediaType()) {
    case ContentItem::MEDIA_PHOTO:
        return node->HasPhotos();
    case ContentItem::MEDIA_VIDEO:
        return node->HasVideos();
    case ContentItem::MEDIA_MUSIC:
        return node->HasMusic();
    // Includes type 0, so no node is listed while no media type is set.
    default:
        return false;
    }
}

ZoltTreeItem* NodeController::FindNodeItem(ZoltNode* node) const
{
    return m_nodeTree ? m_nodeTree->FindItem(node) : nullptr;
}

bool NodeController::SelectNode(ZoltNode* node)
{
    ZoltTreeItem* item = FindNodeItem(node);
    if (!item)
        return false;
    GetTree()->SelectItem(item);
    return true;
}

void NodeController::UpdateNodeItem(ZoltNode* node)
{
    ZoltTreeItem* item = FindNodeItem(node);
    if (!item)
        return;
    item->SetLabel(node->GetName());
    ZoltTreeCtl* tree = GetTree();
    tree->Refresh();
    const ZoltTreeItem* selected = tree->GetSelection();
    EnvelopeBase* envelope = GetCurrentEnvelope();
    if (envelope && selected && selected->GetData() == node && GetMediaType() == ContentItem::MEDIA_MUSIC)
        envelope->SetContent(node->GetContentList(ContentItem::MEDIA_MUSIC));
}

bool NodeController::IsStartupScanNeeded() const
{
    // The cast gives null when there is no library node or it is of another class, and then no
    // scan is needed.
    const auto* library = dynamic_cast<const NodeDB*>(GetLibraryNode());
    // A new library's record says not done yet; a library from a newer
    // version takes no import.
    return library && !library->GetDatabase()->IsReadOnly() && !library->IsFirstImportDone();
}

void NodeController::DeclineFirstImport()
{
    if (auto* library = dynamic_cast<NodeDB*>(GetLibraryNode()))
        library->RecordFirstImportDone();
}

void NodeController::SetNodeTree(NodeTree* tree)
{
    // The threads are stopped while m_nodeTree still points to the old tree, so the done handlers
    // hide the panel that was reporting. Setting the same tree again stops nothing.
    if (tree != m_nodeTree && m_importThread) {
        m_threads.StopThread(m_importThread);
        OnImportScanDone();
    }
    if (tree != m_nodeTree && m_copyThread) {
        m_threads.StopThread(m_copyThread);
        OnCopyToDeviceDone();
    }
    if (tree != m_nodeTree && m_getMediaThread) {
        m_threads.StopThread(m_getMediaThread);
        // Cleared by hand instead of through OnGetMediaComplete, which would open the upload offer
        // or announce the end of the run.
        m_getMediaThread = nullptr;
        if (m_nodeTree)
            m_nodeTree->ShowProgress(false, nullptr, nullptr, wxString());
    }
    m_nodeTree = tree;
}

void NodeController::StartImportScan(const MediaImportData& data)
{
    if (IsMediaRunActive() || !m_nodeTree)
        return;
    auto* thread = new MediaImportThread;
    thread->SetImportData(data);
    thread->SetEventSink(m_nodeTree->GetImportProgress());
    // A thread that could not start has deleted itself.
    if (!thread->Start())
        return;
    m_importThread = thread;
    // The panel is given a pointer to this copy, so it does not depend on how long the caller's
    // data lives.
    m_importRequest.reset(new MediaImportData(data));
    const auto* library = dynamic_cast<const NodeDB*>(GetLibraryNode());
    // A first import on a database that is not new was begun by an earlier start.
    const bool resumed = data.m_firstImport && library && !library->IsNewDatabase();
    m_nodeTree->ShowProgress(true, m_importRequest.get(), thread,
                             wxGetTranslation(resumed ? wxS("Resuming the first import...") : wxS("Scanning...")));
}

void NodeController::OnImportScanDone()
{
    m_importThread = nullptr;
    if (m_nodeTree)
        m_nodeTree->ShowProgress(false, nullptr, nullptr, wxString());
    // Freed only after the panel was told to hide, because the panel was given a pointer to this
    // data.
    m_importRequest.reset();
}

void NodeController::ForgetDroppedItems()
{
    auto* library = dynamic_cast<NodeDB*>(GetLibraryNode());
    const AppState* state = GetAppState();
    if (!library || (state && state->GetToolWindowCount() > 0))
        return;
    // The vector owns the items until the function returns, so the envelopes can let go of them
    // and the view can refresh while they still exist.
    const std::vector<std::unique_ptr<ContentItem>> dropped = library->TakeDroppedItems();
    if (dropped.empty())
        return;
    // Hidden envelopes too: each may list or play them.
    for (const auto& item : dropped) {
        for (const ViewRecord& view : m_views) {
            if (view.envelope)
                view.envelope->ForgetItem(item.get());
        }
    }
    RefreshCurrentView(0, library);
}

void NodeController::OnNodeLeaving(ZoltNode* node)
{
    // The map is keyed by address; an entry left behind could pass its state to a later node
    // created at the same address.
    m_expandedNodes.erase(node);
    if (m_contextList && m_contextList->GetOwner() == node)
        m_contextList = nullptr;
    // Hidden envelopes too: the window listing reads every grid.
    for (const ViewRecord& view : m_views) {
        if (view.envelope)
            view.envelope->ReleaseNode(node);
    }
}

bool NodeController::StopAllThreads(bool askFirst)
{
    // Raised before the threads are stopped, so a worker that asks IsClosing meanwhile already
    // gets true; after success it stays set.
    m_closing = true;
    if (m_threads.StopAllThreads(askFirst))
        return true;
    // The application stays open: the closing flag would silence the DLNA
    // server changes for the rest of the session.
    m_closing = false;
    return false;
}
