/*
 * Takes dropped media into one node's queue. During the drag only the node itself is checked; the
 * drop then loads the data, tests the list with CanAccept and queues it as a whole, so one unfit
 * item turns the entire drop away.
 */
#include "devices/transferwindow/TransferDlgDropTarget.h"

#include "core/ContentItem.h"
#include "core/ContentList.h"
#include "core/NodeRegistry.h"
#include "core/UserInterface.h"
#include "core/ZoltContentDataObject.h"
#include "core/ZoltNode.h"

#include <wx/intl.h>

TransferDlgDropTarget::TransferDlgDropTarget(int nodeId) : m_nodeId(nodeId), m_data(new ZoltContentDataObject)
{
    // The base class owns and deletes the data object; m_data is a second pointer to it that keeps
    // its own type.
    SetDataObject(m_data);
}

ZoltNode* TransferDlgDropTarget::FindTarget() const
{
    NodeRegistry* registry = GetNodeRegistry();
    return registry ? registry->FindNodeById(m_nodeId) : nullptr;
}

wxDragResult TransferDlgDropTarget::OnDragOver(wxCoord, wxCoord, wxDragResult def)
{
    ZoltNode* target = FindTarget();
    return target && !target->IsReadOnly() ? def : wxDragNone;
}

wxDragResult TransferDlgDropTarget::OnData(wxCoord, wxCoord, wxDragResult def)
{
    ZoltNode* target = FindTarget();
    // GetData fills m_data, so it has to come before GetContentList.
    if (!target || !GetData())
        return wxDragNone;
    ContentList* dropped = m_data->GetContentList(true, true);
    if (!dropped || dropped->GetCount() == 0)
        return wxDragNone;
    if (!CanAccept(target, dropped)) {
        ShowMessageBox(_("Cannot transfer the selected files to target"), wxS("Message"), wxOK);
        return wxDragNone;
    }
    // The flag is read before the new items join, so it tells whether a transfer was already
    // running.
    target->QueueItems(dropped, target->HasQueuedItems());
    OnLeave();
    return def;
}

bool TransferDlgDropTarget::CanAccept(ZoltNode* target, const ContentList* list)
{
    if (!list || !target)
        return false;
    for (int i = 0; i < list->GetCount(); ++i) {
        const ContentItem* item = list->GetItem(i);
        if (!item)
            return true;
        switch (item->GetMediaType()) {
        case ContentItem::MEDIA_VIDEO: {
            // Plain dropped files belong to the library, a disk node.
            const ZoltNode* owner = item->GetOwner();
            // A video without an owner passes the owner test; one owned by a node without
            // KIND_DISK is refused even when the target shows videos.
            if ((owner && !(owner->GetKindBits() & ZoltNode::KIND_DISK)) || !target->HasVideos())
                return false;
            break;
        }
        case ContentItem::MEDIA_MUSIC:
            if (!target->HasMusic())
                return false;
            break;
        default:
            break;
        }
    }
    return true;
}
