// The node controller's road from a tree item to the envelope, the album
// items of the tree, and transfers by drag and drop.

#include "app/NodeController.h"

#include "app/NodeTree.h"
#include "app/ZoltTreeCtl.h"
#include "core/ApiKeys.h"
#include "core/ContentItem.h"
#include "core/ContentList.h"
#include "core/RescannableNode.h"
#include "core/UserInterface.h"
#include "core/ZoltContentDataObject.h"
#include "core/ZoltNode.h"
#include "views/EnvelopeBase.h"
#include "web/NodeInternet.h"

#include <wx/dnd.h>
#include <wx/thread.h>
#include <wx/translation.h>

namespace {

// The caption is translated here but the text is not: callers pass a caption key and a text that
// is already translated.
void ShowError(const wxString& text, const wxString& caption)
{
    ShowMessageBox(text, wxGetTranslation(caption), wxOK | wxCENTRE);
}

// The node's translated name in a translated message.
wxString FormatForNode(const wxString& format, const ZoltNode* node)
{
    // The format is translated before the name goes in, so the lookup sees the text with its %s
    // still in place.
    return wxString::Format(wxGetTranslation(format), wxGetTranslation(node->GetName()));
}

bool IsWebNode(const ZoltNode* node)
{
    return (node->GetKindBits() & ZoltNode::KIND_INTERNET) != 0;
}

// A web node whose own sign-in window ended unsigned has told the user.
bool HasLoginFailed(const ZoltNode* node)
{
    const auto* web = dynamic_cast<const NodeInternet*>(node);
    return web && web->HasLoginFailed();
}

// The name with ASCII letters upper-cased, as the library's SQL upper()
// sorts it.
wxString AsciiUpper(const wxString& name)
{
    // Only a to z change: 'b' (98) becomes 98 - 97 + 65 = 66, 'B'. A letter such as é stays as it
    // is, so this must not be swapped for a full Unicode upper-casing, which would order such
    // names differently from the library.
    wxString upper(name);
    for (wxString::iterator it = upper.begin(); it != upper.end(); ++it)
        if (*it >= 'a' && *it <= 'z')
            *it = wxUniChar(wxUniChar(*it).GetValue() - 'a' + 'A');
    return upper;
}

// A node that is not a web node gets the first sentence alone. A web node gets the advice on
// connection and sign-in as well, or no box at all if its sign-in window has already reported the
// failure.
void ReportConnectionFailure(const ZoltNode* node)
{
    wxString message = FormatForNode(wxS("Unable to Connect to %s"), node);
    if (IsWebNode(node)) {
        if (HasLoginFailed(node))
            return;
        message += wxGetTranslation(
            wxS(",\n\nPlease verify that you have a valid internet connection.\n\nIf you are connected to the "
                "internet, click the desired social network button to try again.\nRemember, you must wait until "
                "you have logged in successfully before closing the login window"));
    }
    ShowError(message, wxS("Connection Error"));
}

} // namespace

// True means that the user has been told and the caller should not try to connect. Nodes that are
// not web nodes have no such settings and give false.
bool NodeController::ReportMissingSettings(const ZoltNode* node)
{
    const auto* web = dynamic_cast<const NodeInternet*>(node);
    const wxArrayString missing = web ? web->GetMissingSettings() : wxArrayString();
    if (missing.empty())
        return false;
    // Nothing was connected to: the box is not a connection error.
    ShowMessageBox(DescribeServiceNotSetUp(wxGetTranslation(node->GetName()), missing),
                   wxGetTranslation(wxS("Service Not Set Up")), wxOK | wxCENTRE);
    return true;
}

// Level 1 holds the nodes and level 2 their albums, so the parent of a level 2 item is its node's
// item. Callers pass an item of one of these two levels.
ZoltTreeItem* NodeController::GetNodeItemOf(ZoltTreeItem* item)
{
    return item->GetLevel() == 2 ? item->GetParent() : item;
}

// Loads the node on its first choice for the current media type, then hands the envelope either
// the node's whole list or one album's. Album items carry their node as data too, so the same path
// serves both levels.
void NodeController::OnNodeSelected(ZoltTreeItem* item)
{
    if (!item || (item->GetLevel() != 1 && item->GetLevel() != 2) || !item->GetData())
        return;
    ZoltNode* node = item->GetData();
    const int mediaType = GetMediaType();
    EnvelopeBase* envelope = GetCurrentEnvelope();
    if (node->IsContentLoaded(mediaType)) {
        // Chosen again: a source that changed since is read again.
        if (auto* source = dynamic_cast<RescannableNode*>(node))
            source->ScanAgain(false);
    } else if (!ReportMissingSettings(node)) {
        // Success is read back through IsContentLoaded rather than from the call. The album items
        // are added only after that, and only if the node's item has no children yet, so albums
        // already in the tree are not listed twice.
        node->LoadMedia(mediaType, envelope, true);
        if (node->IsContentLoaded(mediaType)) {
            ZoltTreeItem* nodeItem = GetNodeItemOf(item);
            if (!nodeItem->HasChildren())
                AddAlbumItems(nodeItem);
            GetTree()->SetItemConnected(nodeItem, true);
        } else if (!node->IsContentIncomplete()) {
            // A node that knows why it read nothing says so in its own
            // state, behind no box.
            ReportConnectionFailure(node);
        }
    }
    // Cleared first, so that choosing the node itself after one of its albums leaves no album name
    // behind. For a level 2 item the name is set again before SelectAlbum is called.
    node->SetSelectedAlbumName(wxString());
    ContentList* list;
    if (item->GetLevel() == 1) {
        list = node->GetContentList(mediaType);
    } else {
        node->SetSelectedAlbumName(item->GetLabel());
        list = node->SelectAlbum(mediaType, item->GetLabel());
    }
    // Runs after a failed load as well, so the envelope is handed this node's list instead of
    // staying on the one chosen before.
    if (envelope)
        envelope->SetContent(list);
}

// LoadAlbums has to succeed before GetNextAlbumName is called, which then gives one name per call
// until it returns false. The names are appended in the order the node gives them.
void NodeController::AddAlbumItems(ZoltTreeItem* nodeItem)
{
    ZoltNode* node = nodeItem->GetData();
    const int mediaType = GetMediaType();
    if (!node || !node->LoadAlbums(mediaType))
        return;
    wxString name;
    while (node->GetNextAlbumName(mediaType, name))
        AppendAlbumItem(nodeItem, name, true);
}

// Index -1 appends. That suits names the node lists itself, and nodes outside the library. A new
// library album is placed by name instead: with "Beach", "Family" and "Zoo" present, "cats"
// becomes "CATS", only "BEACH" is not greater, and the index is 1, between Beach and Family. An
// equal name counts too, so the new item follows it. Counting gives the right place only if the
// existing items are already in this order.
void NodeController::AppendAlbumItem(ZoltTreeItem* nodeItem, const wxString& albumName, bool listed)
{
    ZoltTreeCtl* tree = GetTree();
    int index = -1;
    const ZoltNode* node = nodeItem->GetData();
    if (!listed && node && (node->GetKindBits() & ZoltNode::KIND_LIBRARY)) {
        const wxString key = AsciiUpper(albumName);
        index = 0;
        for (const ZoltTreeItem* child = nodeItem->GetFirstChild(); child; child = child->GetNextSibling())
            if (!child->IsHeading() && AsciiUpper(child->GetLabel()) <= key)
                ++index;
    }
    // The album item shares its node's pointer. OnNodeSelected, DeleteSelectedAlbum and drops on
    // an album all reach the node through it.
    if (ZoltTreeItem* album = tree->AppendItem(albumName, nodeItem, index))
        tree->SetItemData(album, nodeItem->GetData());
}

// May be called from a worker thread. On the GUI thread the item is added before this returns;
// from a worker it is added later, so the worker cannot count on seeing it.
void NodeController::AddAlbumItem(ZoltNode* node, const wxString& albumName, int mediaType, bool expand)
{
    if (wxThread::IsMain()) {
        AddAlbumItemNow(node, albumName, mediaType, expand);
        return;
    }
    // The tree has no lock: the worker's change waits for the GUI thread.
    const wxString name(albumName.wc_str());
    // The node may be deleted before this runs, so ContainsNode checks the pointer before it is
    // used. The name is captured as a copy built from its characters, since the caller's string
    // may be gone by then.
    m_guiCalls.CallAfter([this, node, name, mediaType, expand] {
        if (ContainsNode(node))
            AddAlbumItemNow(node, name, mediaType, expand);
    });
}

// Ignores an album of a media type other than the one on view, and a node without an item. A name
// already present, compared with case, is not added again, but the node is still expanded if
// asked.
void NodeController::AddAlbumItemNow(ZoltNode* node, const wxString& albumName, int mediaType, bool expand)
{
    if (!HasCurrentView() || mediaType != GetMediaType())
        return;
    ZoltTreeItem* nodeItem = FindNodeItem(node);
    if (!nodeItem)
        return;
    bool present = false;
    for (const ZoltTreeItem* child = nodeItem->GetFirstChild(); child && !present; child = child->GetNextSibling())
        present = child->GetLabel() == albumName;
    if (!present)
        AppendAlbumItem(nodeItem, albumName);
    if (expand && !nodeItem->IsExpanded())
        GetTree()->Expand(nodeItem);
    GetTree()->Refresh();
}

// The checks run from the particular to the general, so the user gets one message, the first that
// applies: no albums of this media type, no albums at all, or not signed in. The item is added as
// soon as the prompt returns true; if there is no prompt or it returns false, nothing changes.
void NodeController::CreateAlbum()
{
    ZoltTreeCtl* tree = GetTree();
    ZoltTreeItem* selected = tree ? tree->GetSelection() : nullptr;
    if (!selected || !selected->GetData())
        return;
    ZoltNode* node = selected->GetData();
    const int mediaType = GetMediaType();
    const wxString errorCaption = wxS("Album Creation error");
    if (mediaType == ContentItem::MEDIA_VIDEO && !node->SupportsVideoAlbums()) {
        ShowError(FormatForNode(wxS("Cannot Create Video Albums for %s"), node), wxS("Video Albums"));
    } else if (mediaType == ContentItem::MEDIA_PHOTO && !node->SupportsPhotoAlbums()) {
        ShowError(FormatForNode(wxS("Cannot Create Photo Albums for %s"), node), wxS("Photo Albums"));
    } else if (!node->CanCreateAlbums()) {
        ShowError(FormatForNode(wxS("Cannot Create Albums for %s"), node), errorCaption);
    } else if (!node->IsReady()) {
        ShowError(FormatForNode(wxS("Cannot Create Album for %s, Please login first."), node), errorCaption);
    } else {
        wxString name;
        if (!m_albumPrompt || !m_albumPrompt(node, mediaType, name))
            return;
        ZoltTreeItem* nodeItem = GetNodeItemOf(selected);
        AppendAlbumItem(nodeItem, name);
        if (!nodeItem->IsExpanded())
            tree->Expand(nodeItem);
        tree->Refresh();
    }
}

void NodeController::DeleteSelectedAlbum()
{
    ZoltTreeCtl* tree = GetTree();
    ZoltTreeItem* selected = tree ? tree->GetSelection() : nullptr;
    if (!selected || selected->GetLevel() != 2 || !selected->GetData()) {
        ShowError(wxGetTranslation(wxS("You must select a valid Album or Playlist to delete")), wxS("Message"));
        return;
    }
    ZoltNode* node = selected->GetData();
    const wxString albumName = selected->GetLabel();
    // The selection goes to the node before the album is deleted, so the item is no longer
    // selected when it is removed. The label was copied beforehand because the messages and the
    // deletion still need it. After a failure the node stays selected.
    tree->SelectItem(selected->GetParent());
    if (!node->DeleteAlbum(GetMediaType(), albumName)) {
        // The album is still there, so its item stays.
        ShowError(wxString::Format(wxGetTranslation(wxS("Unable to delete \"%s\"")), albumName), wxS("Message"));
        return;
    }
    tree->DeleteItem(selected);
    tree->Refresh();
}

// Takes a list dropped on a node or on one of its albums. The refusals come first, so a refused
// transfer neither creates an album nor queues anything.
void NodeController::TransferItemsToNode(ZoltNode* node, ContentList* list)
{
    if (!node || !list)
        return;
    if (IsWebNode(node) && !node->IsReady()) {
        ShowError(wxGetTranslation(wxS("Please make sure to Login to this site first.\n\nTo do this click on the "
                                       "button for the site and follow the instructions")),
                  wxS("Transfer Error"));
        return;
    }
    // The first item stands for the whole list in both the video check and the album's media type.
    // An item without an owner passes the check, and an empty list has no first item.
    const ContentItem* first = list->GetItem(0);
    if (first && first->GetMediaType() == ContentItem::MEDIA_VIDEO && first->GetOwner() &&
        !first->GetOwner()->CanCopyVideosOut()) {
        ShowError(wxGetTranslation(wxS("Cannot Copy Videos from this site")), wxS("Transfer Error"));
        return;
    }
    // An empty album has nothing to take its media type from: it is not made.
    if (list->GetAlbumFlag() && first && node->CreateAlbum(first->GetMediaType(), list->GetName())) {
        if (ZoltTreeItem* nodeItem = FindNodeItem(node)) {
            AppendAlbumItem(nodeItem, list->GetName());
            GetTree()->Refresh();
        }
    }
    // The sink is set before queueing so that the tree can receive the transfer's events from the
    // start. This point is also reached when the album could not be created; the items are queued
    // all the same.
    node->SetSink(m_nodeTree);
    node->QueueItems(list, true);
}

// DoDragDrop returns only when the drag is over, so the data object can live on the stack. The
// drag offers copying alone, so a drop target cannot ask for a move.
void NodeController::BeginDragItems(ZoltNode* node, const wxString& albumName)
{
    ZoltContentDataObject data;
    data.SetAlbum(node, albumName);
    // GTK drags need a widget to start from.
    wxDropSource source(data, GetTree());
    source.DoDragDrop(wxDrag_CopyOnly);
}
