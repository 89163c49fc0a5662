// The main frame's part in an audio CD's life.

#include "app/NodeController.h"
#include "app/NodeTree.h"
#include "app/ZoltDeviceListener.h"
#include "app/ZoltFrame.h"
#include "cd/VDBurnCD.h"
#include "cd/nodes/BurnProgress.h"
#include "cd/nodes/BurnProgressInfo.h"
#include "cd/nodes/DlgBurnCD.h"
#include "cd/nodes/DlgRipCD.h"
#include "cd/nodes/NodeAudioCD.h"
#include "cd/nodes/NodeBlankCD.h"
#include "cd/nodes/RipProgress.h"
#include "core/AppEvents.h"
#include "core/ContentItem.h"
#include "core/NodeRegistry.h"
#include "core/ProgramFolders.h"
#include "core/UserInterface.h"
#include "platform/OpticalDrives.h"
#include "properties/DlgSubmitAlbum.h"
#include "views/EnvelopeBase.h"

#include <wx/toplevel.h>

#include <wx/intl.h>

namespace {

// A CD command found no disc to work on (a blank one to burn, else an audio
// CD): says whether the machine has no CD drive at all or no such disc.
void TellNoDisc(bool blank)
{
    const wxString root = GetDeviceRootFolder();
    wxString text;
    // An empty root falls back to "/", so the search has a folder to start from. The drive list is
    // tested before the kind of disc: with no drive at all, the first message is shown whichever
    // disc was wanted.
    if (platform::OpticalDrives(root.empty() ? wxString(wxS("/")) : root).List().empty())
        text = _("No CD drive was found on this computer.");
    else if (blank)
        text = _("No blank CD was found in the CD drive. Insert a blank CD and try again.");
    else
        text = _("No audio CD was found in the CD drive. Insert an audio CD and try again.");
    ShowMessageBox(text, _("Message"), wxOK);
}

} // namespace

// Handles five kinds of event that carry their node as a raw client pointer. The pointer goes to
// ContainsNode before anything here calls through it, because the event does not keep the node
// alive. A type outside the five does nothing.
void ZoltFrame::OnAudioCDEvent(wxCommandEvent& event)
{
    NodeController* controller = GetNodeController();
    auto* node = static_cast<NodeAudioCD*>(event.GetClientData());
    // A disc taken out between the post and now is gone.
    if (!controller || !controller->ContainsNode(node))
        return;
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_AUDIO_CD_TOC_READ) {
        node->StartScan();
    } else if (type == wxEVT_AUDIO_CD_INFO_CHANGED) {
        controller->UpdateNodeItem(node);
        controller->RefreshCurrentView(ContentItem::MEDIA_MUSIC, node);
        node->OnScanThreadFinished();
    } else if (type == wxEVT_RIP_TRACK_REQUESTED) {
        node->StartRip();
    } else if (type == wxEVT_SINGLE_RIP_ENDED) {
        node->OnRipStopped();
    } else if (type == wxEVT_SHOW_AUDIO_CD_INFO) {
        ShowAudioCDInfo(node);
    }
}

void ZoltFrame::OnBurnCD(wxCommandEvent&)
{
    NodeRegistry* registry = GetNodeRegistry();
    // A null from FindNodeByKind passes through dynamic_cast as null, so a missing registry, a
    // missing node and a node of another class all end in the same message.
    auto* node = registry ? dynamic_cast<NodeBlankCD*>(registry->FindNodeByKind(ZoltNode::KIND_BLANK_CD)) : nullptr;
    if (!node) {
        TellNoDisc(true);
        return;
    }
    // A node that is not idle is refused before the dialog is built, so a second burn cannot be
    // set up on the same disc.
    if (!node->IsIdle()) {
        ShowMessageBox(_("Burning of a CD in progress."), _("Message"), wxOK);
        return;
    }
    DlgBurnCD dialog(node, this);
    // The dialog runs first and the tree is tested afterwards. A burn can therefore start without
    // a tree, just with no progress panel to show.
    if (dialog.ShowAndBurn() && m_nodeTree)
        m_nodeTree->ShowBurnProgress(true);
}

void ZoltFrame::OnBurnNextStep(wxCommandEvent& event)
{
    auto* burner = static_cast<VDBurnCD*>(event.GetClientData());
    // The pointer may outlive its burner, so the static IsAlive decides before RunNextStep is
    // called on it. A step for a burner that is gone is dropped.
    if (VDBurnCD::IsAlive(burner))
        burner->RunNextStep();
}

void ZoltFrame::OnCDProgress(wxCommandEvent& event)
{
    // Burn and rip progress share this handler, and anything that is not wxEVT_BURN_PROGRESS is
    // treated as rip progress.
    const bool burn = event.GetEventType() == wxEVT_BURN_PROGRESS;
    wxWindow* panel = nullptr;
    if (m_nodeTree)
        panel = burn ? static_cast<wxWindow*>(m_nodeTree->GetBurnProgress()) : m_nodeTree->GetRipProgress();
    if (panel) {
        // Clone copies the client data pointer, not the record behind it. From here the record
        // belongs to whoever handles the clone, so this method must return without deleting it.
        // QueueEvent takes ownership of the clone itself.
        panel->GetEventHandler()->QueueEvent(event.Clone());
        return;
    }
    // Nobody takes the burn's record.
    if (burn)
        delete static_cast<BurnProgressInfo*>(event.GetClientData());
}

void ZoltFrame::OnBurnFinished(wxCommandEvent&)
{
    if (m_nodeTree)
        m_nodeTree->ShowBurnProgress(false);
}

void ZoltFrame::OnRipFinished(wxCommandEvent&)
{
    if (m_nodeTree)
        m_nodeTree->ShowRipProgress(false);
    NodeRegistry* registry = GetNodeRegistry();
    // The disc may have been removed by the time the rip ends. Then only the panel is hidden,
    // which is why that happens before the node is looked up.
    if (auto* node = registry ? dynamic_cast<NodeAudioCD*>(registry->FindNodeByKind(ZoltNode::KIND_AUDIO_CD)) : nullptr) {
        node->OnRipFinished();
        node->OnRipStopped();
    }
}

NodeAudioCD* ZoltFrame::GetCurrentAudioCD() const
{
    // The disc shown in the current view wins. The registry is asked only when the view's list
    // belongs to something else or there is no list, so a command given while looking at one disc
    // is not applied to another.
    NodeController* controller = GetNodeController();
    EnvelopeBase* envelope = controller ? controller->GetCurrentEnvelope() : nullptr;
    ContentList* list = envelope ? envelope->GetContentList() : nullptr;
    if (auto* shown = list ? dynamic_cast<NodeAudioCD*>(list->GetOwner()) : nullptr)
        return shown;
    NodeRegistry* registry = GetNodeRegistry();
    return registry ? dynamic_cast<NodeAudioCD*>(registry->FindNodeByKind(ZoltNode::KIND_AUDIO_CD)) : nullptr;
}

void ZoltFrame::OnRipCD(wxCommandEvent&)
{
    NodeAudioCD* node = GetCurrentAudioCD();
    if (!node) {
        TellNoDisc(false);
        return;
    }
    if (DlgRipCD::RunRipCD(this, node) && m_nodeTree)
        m_nodeTree->ShowRipProgress(true);
}

void ZoltFrame::OnRipStopRequested(wxCommandEvent&)
{
    // Only the node is told to cancel; the progress panel stays until OnRipFinished hides it.
    NodeRegistry* registry = GetNodeRegistry();
    if (auto* node = registry ? dynamic_cast<NodeAudioCD*>(registry->FindNodeByKind(ZoltNode::KIND_AUDIO_CD)) : nullptr)
        node->OnRipCancelled();
}

void ZoltFrame::OnAudioCDInfo(wxCommandEvent&)
{
    if (NodeAudioCD* node = GetCurrentAudioCD())
        ShowAudioCDInfo(node);
    else
        TellNoDisc(false);
}

void ZoltFrame::ShowAudioCDInfo(NodeAudioCD* node)
{
    // The info command and wxEVT_SHOW_AUDIO_CD_INFO both end up here, so the connection is tested
    // in one place for both.
    if (!IsInternetAvailable()) {
        ShowMessageBox(_("No internet connection!  You must be connected to the internet to use this feature, please "
                         "connect and try again"),
                       _("Message"), wxOK);
        return;
    }
    DlgSubmitAlbum::ShowForNode(this, node);
}

void ZoltFrame::OnAudioCDRemoved(wxCommandEvent& event)
{
    // The event's integer is a set of kind bits, so it is masked rather than compared; removals
    // without the audio CD bit are ignored.
    if (!(static_cast<unsigned>(event.GetInt()) & ZoltNode::KIND_AUDIO_CD))
        return;
    // Windows are matched by the disc's ID string, so the removed node is never touched and
    // windows open for another disc stay open.
    const wxString discId = event.GetString();
    for (wxWindow* window : wxTopLevelWindows) {
        if (auto* rip = dynamic_cast<DlgRipCD*>(window)) {
            // EndModal may be called only on a dialog that is inside its modal loop, hence the
            // IsModal test.
            if (rip->GetDiscId() == discId && rip->IsModal())
                rip->EndModal(DlgRipCD::ID_CANCEL);
        } else if (auto* info = dynamic_cast<DlgSubmitAlbum*>(window)) {
            // A window already being deleted is not closed a second time. The true argument tells
            // the close handler that it cannot veto.
            if (info->GetDiscId() == discId && !info->IsBeingDeleted())
                info->Close(true);
        }
    }
}
