// NodeController: drives and servers coming and going as nodes, and the
// copies of the library to a device.

#include "app/NodeController.h"
#include "app/NodeTree.h"
#include "app/ZoltTreeCtl.h"
#include "app/ZoltTreeItem.h"
#include "core/AppEvents.h"
#include "core/ContentItem.h"
#include "core/ContentList.h"
#include "core/ProgressData.h"
#include "core/ZoltNode.h"
#include "devices/disk/DeviceInfo.h"
#include "devices/import/ImportProgress.h"
#include "devices/transfer/CopyMediaThread.h"
#include "ui/ControlsDocument.h"
#include "views/EnvelopeBase.h"

#include <wx/intl.h>

void NodeController::RegisterDeviceNodeMaker(int deviceKind, DeviceNodeMaker maker)
{
    m_deviceNodeMakers[deviceKind] = std::move(maker);
}

ZoltNode* NodeController::AddDeviceNode(const DeviceInfo& device, bool show)
{
    const ControlsDocument* skin = GetControlsDocument();
    if (device.m_kind == DEVICE_BLANK_CD && skin && skin->IgnoreBlankCD())
        return nullptr;
    const auto maker = m_deviceNodeMakers.find(device.m_kind);
    ZoltNode* node = maker != m_deviceNodeMakers.end() ? maker->second(device) : nullptr;
    if (!node)
        return nullptr;
    node->SetRootPath(device.m_rootPath);
    if (node->GetName().empty())
        node->SetName(device.m_label);
    if (node->GetName().empty() && device.m_kind == DEVICE_REMOVABLE_DISK)
        node->SetName(wxString::Format(_("Removable Drive (%s)"), device.m_rootPath));
    AddNode(node);
    if (show && NodeHasCurrentMediaType(node))
        InsertNodeItem(node, GetNodeInsertIndex(node));
    return node;
}

void NodeController::RemoveDeviceNode(const wxString& rootPath)
{
    for (const ViewRecord& view : m_views) {
        if (!view.envelope ||
            (view.mediaType != ContentItem::MEDIA_VIDEO && view.mediaType != ContentItem::MEDIA_MUSIC))
            continue;
        wxCommandEvent removed(wxEVT_DEVICE_REMOVED, 0);
        removed.SetString(rootPath);
        view.envelope->GetEventHandler()->ProcessEvent(removed);
    }

    // By the root path: a disk's default photo folder lies below its root.
    ZoltNode* node = nullptr;
    for (int i = 0; i < GetNodeCount() && !node; ++i) {
        if (GetNode(i)->GetRootPath() == rootPath)
            node = GetNode(i);
    }
    if (!node)
        return;

    if (ContentList* photos = node->GetContentList(ContentItem::MEDIA_PHOTO))
        photos->StopLoader();
    if (ZoltTreeItem* item = FindNodeItem(node)) {
        ZoltTreeCtl* tree = GetTree();
        if (tree->GetSelection() == item) {
            for (ZoltTreeItem* first = tree->GetFirstChild(nullptr); first; first = first->GetNextSibling()) {
                if (!first->IsHeading() && first != item) {
                    tree->SelectItem(first);
                    break;
                }
            }
        }
        tree->DeleteItem(item);
    }
    // Nothing may go on reading from or writing to the node once it is gone.
    m_threads.StopThreadsUsingNode(node);

    if (EnvelopeBase* envelope = GetCurrentEnvelope()) {
        wxCommandEvent removed(wxEVT_AUDIO_CD_REMOVED, 0);
        removed.SetInt(static_cast<int>(node->GetKindBits()));
        envelope->GetEventHandler()->ProcessEvent(removed);
    }
    DeleteNode(node);
}

void NodeController::CopyToDevice(ZoltNode* target, int mediaMask)
{
    if (m_copyThread || m_importThread || !m_nodeTree || !target)
        return;
    auto* thread = new CopyMediaThread(target, mediaMask);
    thread->SetEventSink(m_nodeTree->GetImportProgress());
    // A thread that could not start has deleted itself.
    if (!thread->Start())
        return;
    m_copyThread = thread;
    m_copyProgress = std::make_unique<ProgressData>();
    m_copyProgress->m_mediaTypes = mediaMask;
    m_nodeTree->ShowProgress(true, m_copyProgress.get(), thread,
                             wxString::Format(_("Transferring to: %s"), wxGetTranslation(target->GetName())));
}

void NodeController::OnCopyToDeviceDone()
{
    m_copyThread = nullptr;
    if (m_nodeTree)
        m_nodeTree->ShowProgress(false, nullptr, nullptr, wxString());
    m_copyProgress.reset();
}

