// The main frame's part in an audio CD's life.

#include "app/NodeController.h"
#include "app/ZoltFrame.h"
#include "cd/nodes/NodeAudioCD.h"
#include "core/AppEvents.h"
#include "core/ContentItem.h"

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
    }
}
