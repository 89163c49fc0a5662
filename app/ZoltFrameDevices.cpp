// The main frame's part in copying the library to a device.

#include "app/NodeController.h"
#include "app/ZoltFrame.h"
#include "core/ContentList.h"
#include "devices/transfer/DlgCopyMediaToDevice.h"
#include "views/EnvelopeBase.h"

void ZoltFrame::OpenCopyToDevice(wxCommandEvent&)
{
    // One window at a time: it disables the frame while it is open.
    if (m_copyDialog)
        return;
    NodeController* controller = GetNodeController();
    EnvelopeBase* envelope = controller ? controller->GetCurrentEnvelope() : nullptr;
    const ContentList* shown = envelope ? envelope->GetContentList() : nullptr;
    m_copyDialog = new DlgCopyMediaToDevice(this, shown ? shown->GetOwner() : nullptr, ID_COPY_DIALOG);
    m_copyDialog->ShowAsModal();
}

void ZoltFrame::OnStartCopyToDevice(wxCommandEvent& event)
{
    if (!m_copyDialog)
        return;
    if (event.GetInt() != 1) {
        m_copyDialog->Destroy();
        m_copyDialog = nullptr;
        return;
    }
    SetMode(ID_LIBRARY);
    if (NodeController* controller = GetNodeController())
        controller->CopyToDevice(m_copyDialog->GetTargetNode(), m_copyDialog->GetMediaMask());
}

void ZoltFrame::OnCopyToDeviceDone(wxCommandEvent&)
{
    if (NodeController* controller = GetNodeController())
        controller->OnCopyToDeviceDone();
}
