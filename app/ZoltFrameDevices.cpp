// The main frame's part in copying the library to a device and getting
// media from one.

#include "app/NodeController.h"
#include "app/ZoltFrame.h"
#include "core/ContentList.h"
#include "core/UserInterface.h"
#include "devices/import/DlgGetMediaFromDevice.h"
#include "devices/transfer/DlgCopyMediaToDevice.h"
#include "views/EnvelopeBase.h"

#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/toplevel.h>

namespace {

// A device window with no device to list is not opened: the user is told
// why instead, under the window's title. True when told (the window is
// destroyed then).
bool RefuseWithoutDevice(wxTopLevelWindow* window, bool hasDevice)
{
    if (hasDevice)
        return false;
    ShowMessageBox(_("No device is connected to the Computer.\n\nPlease insert a disk or connect a USB device and "
                     "try again."),
                   window->GetTitle(), wxOK | wxCENTRE);
    window->Destroy();
    return true;
}

} // namespace

void ZoltFrame::OpenCopyToDevice(wxCommandEvent&)
{
    // One window at a time: it disables the frame while it is open.
    if (m_copyDialog)
        return;
    NodeController* controller = GetNodeController();
    EnvelopeBase* envelope = controller ? controller->GetCurrentEnvelope() : nullptr;
    const ContentList* shown = envelope ? envelope->GetContentList() : nullptr;
    auto* dialog = new DlgCopyMediaToDevice(this, shown ? shown->GetOwner() : nullptr, ID_COPY_DIALOG);
    if (RefuseWithoutDevice(dialog, !dialog->GetDeviceList()->IsEmpty()))
        return;
    m_copyDialog = dialog;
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

void ZoltFrame::GetMediaFromDevice(wxCommandEvent&)
{
    NodeController* controller = GetNodeController();
    // One window at a time; the record must not change under a run.
    if (m_getMediaDialog || !controller || controller->IsMediaRunActive())
        return;
    EnvelopeBase* envelope = controller->GetCurrentEnvelope();
    const ContentList* shown = envelope ? envelope->GetContentList() : nullptr;
    auto* dialog = new DlgGetMediaFromDevice(this, shown ? shown->GetOwner() : nullptr, ID_GET_MEDIA_DIALOG);
    dialog->SetProgressData(&controller->GetMediaRecord());
    if (RefuseWithoutDevice(dialog, dialog->HasEntries()))
        return;
    m_getMediaDialog = dialog;
    m_getMediaDialog->ShowAsModal();
}

void ZoltFrame::OnStartGetMedia(wxCommandEvent& event)
{
    if (!m_getMediaDialog)
        return;
    if (event.GetInt() != 1) {
        m_getMediaDialog->Destroy();
        m_getMediaDialog = nullptr;
        return;
    }
    SetMode(ID_LIBRARY);
    if (NodeController* controller = GetNodeController())
        controller->GetMediaFromDevice();
}

void ZoltFrame::OnGetMediaDone(wxCommandEvent&)
{
    if (NodeController* controller = GetNodeController())
        controller->OnGetMediaComplete();
}
