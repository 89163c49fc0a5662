// NodeController: drives and servers coming and going as nodes, the copies
// of the library to a device and the runs that get media from one.

#include "app/NodeController.h"
#include "app/CameraDriverRun.h"
#include "app/NodeTree.h"
#include "app/ZoltTreeCtl.h"
#include "app/ZoltTreeItem.h"
#include "cd/nodes/NodeAudioCD.h"
#include "core/AppEvents.h"
#include "core/ContentItem.h"
#include "core/ContentList.h"
#include "core/ProgressData.h"
#include "core/UserInterface.h"
#include "core/ZoltNode.h"
#include "devices/disk/DeviceInfo.h"
#include "devices/import/DlgSendaroPrompt.h"
#include "devices/import/GetMediaFromDeviceThread.h"
#include "devices/import/ImportProgress.h"
#include "devices/transfer/CopyMediaThread.h"
#include "ui/ControlsDocument.h"
#include "views/EnvelopeBase.h"

#include <wx/app.h>
#include <wx/intl.h>

// A second maker for the same kind replaces the first. AddDeviceNode looks makers up here, and a
// kind without one gets no node.
void NodeController::RegisterDeviceNodeMaker(int deviceKind, DeviceNodeMaker maker)
{
    m_deviceNodeMakers[deviceKind] = std::move(maker);
}

// Returns null when the skin ignores blank CDs, when the kind has no maker, or when the maker
// declines. The name comes from the first source that has one: the maker, then the device's label,
// then, for a removable disk, its root path. An unlabelled disk at /media/usb thus becomes
// "Removable Drive (/media/usb)".
ZoltNode* NodeController::AddDeviceNode(const DeviceInfo& device, bool show)
{
    const ControlsDocument* skin = GetControlsDocument();
    if (device.m_kind == DEVICE_BLANK_CD && skin && skin->IgnoreBlankCD())
        return nullptr;
    const auto maker = m_deviceNodeMakers.find(device.m_kind);
    ZoltNode* node = maker != m_deviceNodeMakers.end() ? maker->second(device) : nullptr;
    if (!node)
        return nullptr;
    // RenameDeviceNode and RemoveDeviceNode know a device by this path alone, so it has to be set
    // before the node can be found again.
    node->SetRootPath(device.m_rootPath);
    if (node->GetName().empty())
        node->SetName(device.m_label);
    if (node->GetName().empty() && device.m_kind == DEVICE_REMOVABLE_DISK)
        node->SetName(wxString::Format(_("Removable Drive (%s)"), device.m_rootPath));
    // The node is registered even if it gets no item now, so a device of another media type can
    // still be renamed and removed.
    AddNode(node);
    if (show && NodeHasCurrentMediaType(node))
        InsertNodeItem(node, GetNodeInsertIndex(node));
    return node;
}

// Stops at the first node with this root path. The node is renamed even when it has no item, as
// happens when it was added without being shown.
void NodeController::RenameDeviceNode(const wxString& rootPath, const wxString& name)
{
    for (int i = 0; i < GetNodeCount(); ++i) {
        ZoltNode* node = GetNode(i);
        if (node->GetRootPath() != rootPath)
            continue;
        node->SetName(name);
        if (ZoltTreeItem* item = FindNodeItem(node)) {
            item->SetLabel(name);
            GetTree()->Refresh();
        }
        return;
    }
}

// The node is deleted last because every step before it may still use the pointer: the views hear
// of the removal, the photo loader stops, the tree item goes, the threads using the node end, and
// the windows are told. The video and music views get their event even if no node has this root
// path.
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
        // The selection moves off the item before it is deleted, to the first top-level item that
        // is neither a heading nor this one. If there is no such item, the selection is left as it
        // is.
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

    // Despite its name, this event goes out for a node of any device kind. The kind bits in its
    // int let a receiver tell them apart, and the string is set just for an audio CD.
    wxCommandEvent removed(wxEVT_AUDIO_CD_REMOVED, 0);
    removed.SetInt(static_cast<int>(node->GetKindBits()));
    // The windows of a removed CD are found by its disc.
    if (auto* disc = dynamic_cast<NodeAudioCD*>(node))
        removed.SetString(disc->GetDiscId());
    if (EnvelopeBase* envelope = GetCurrentEnvelope())
        envelope->GetEventHandler()->ProcessEvent(removed);
    if (wxWindow* top = wxTheApp ? wxTheApp->GetTopWindow() : nullptr)
        top->GetEventHandler()->ProcessEvent(removed);
    DeleteNode(node);
}

// Does nothing while another media run is active, so the single progress panel serves one run at a
// time. OnCopyToDeviceDone must follow each successful start, or IsMediaRunActive stays true and
// blocks later runs.
void NodeController::CopyToDevice(ZoltNode* target, int mediaMask)
{
    if (IsMediaRunActive() || !m_nodeTree || !target)
        return;
    auto* thread = new CopyMediaThread(target, mediaMask);
    thread->SetEventSink(m_nodeTree->GetImportProgress());
    // A thread that could not start has deleted itself.
    if (!thread->Start())
        return;
    // Recorded after a successful start, so a failed one leaves no dangling pointer and does not
    // count as an active run.
    m_copyThread = thread;
    m_copyProgress = std::make_unique<ProgressData>();
    m_copyProgress->m_mediaTypes = mediaMask;
    m_nodeTree->ShowProgress(true, m_copyProgress.get(), thread,
                             wxString::Format(_("Transferring to: %s"), wxGetTranslation(target->GetName())));
}

void NodeController::OnCopyToDeviceDone()
{
    m_copyThread = nullptr;
    // The panel was given a raw pointer to the progress record, so it has to let go of it before
    // the record is freed below.
    if (m_nodeTree)
        m_nodeTree->ShowProgress(false, nullptr, nullptr, wxString());
    m_copyProgress.reset();
}


// A run counts as active as long as its pointer is set, so each run's completion path has to clear
// its own pointer before another can begin.
bool NodeController::IsMediaRunActive() const
{
    return m_importThread || m_copyThread || m_getMediaThread || m_cameraDriver;
}

// Without a driver program the thread starts at once. With one, the thread has to wait for the
// driver to end, and OnCameraDriverDone decides from the exit code whether it starts.
void NodeController::GetMediaFromDevice()
{
    if (IsMediaRunActive() || !m_nodeTree)
        return;
    const wxString driver = m_getMediaData.GetProgramPath();
    if (driver.empty()) {
        StartGetMediaThread();
        return;
    }
    // The driver puts the camera's pictures where the run then finds them.
    const wxString folder = m_getMediaData.GetImportFolder(ZoltNode::MASK_PHOTOS, wxString());
    // The callback clears m_cameraDriver before handling the exit code. In the other order
    // StartGetMediaThread would still see an active run and return without starting.
    m_cameraDriver = CameraDriverRun::Start(driver, folder, m_getMediaData.m_deleteAfterCopy, [this](int exitCode) {
        m_cameraDriver = nullptr;
        OnCameraDriverDone(exitCode);
    });
    // A driver that cannot start finds no camera.
    if (!m_cameraDriver)
        OnCameraDriverDone(-1);
}

// 0 means no photos, and -1 or 255 no camera; 255 is what -1 becomes in an eight-bit exit status,
// so it is tested ahead of the general positive case. Any other positive code, such as 3, starts
// the media run. Other negative codes, such as -2, do nothing.
void NodeController::OnCameraDriverDone(int exitCode)
{
    if (exitCode == 0) {
        ShowMessageBox(_("No Photos were found in the Camera."), _("No Photos"), wxOK | wxCENTRE);
    } else if (exitCode == -1 || exitCode == 255) {
        ShowMessageBox(
            _("No Camera found plugged into the USB drive of your Computer.\n\nPlease plug in Camera and try again."),
            _("No Camera Found"), wxOK | wxCENTRE);
    } else if (exitCode > 0) {
        StartGetMediaThread();
    }
}

// Checks for an active run again because it is also reached from the driver's callback, some time
// after GetMediaFromDevice made its own check.
void NodeController::StartGetMediaThread()
{
    if (IsMediaRunActive() || !m_nodeTree)
        return;
    auto* thread = new GetMediaFromDeviceThread;
    // The thread and the panel both point at this member, which is not freed when the run ends.
    // OnGetMediaComplete still reads the share targets from it.
    thread->SetProgressData(&m_getMediaData);
    thread->SetEventSink(m_nodeTree->GetImportProgress());
    // A thread that could not start has deleted itself.
    if (!thread->Start())
        return;
    m_getMediaThread = thread;
    m_nodeTree->ShowProgress(true, &m_getMediaData, thread, _("Transferring from device..."));
}

// The thread pointer and the panel are cleared before any box opens, so the run no longer counts
// as active while the user reads the message or the upload prompt. The prompt appears only if the
// run's record has share targets.
void NodeController::OnGetMediaComplete()
{
    m_getMediaThread = nullptr;
    if (m_nodeTree)
        m_nodeTree->ShowProgress(false, nullptr, nullptr, wxString());
    if (!m_getMediaData.HasShareTargets()) {
        ShowMessageBox(_("Getting media from device has completed."), _("Get media complete"), wxOK | wxCENTRE);
        return;
    }
    DlgSendaroPrompt prompt(&m_getMediaData, nullptr, ID_UPLOAD_PROMPT,
                            _("Upload Photos and Videos to your Sites via Sendaro"), wxDefaultPosition,
                            wxSize(330, 240), wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    prompt.ShowModal();
}
