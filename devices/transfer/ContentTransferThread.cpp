/*
 * Drains the target node's queue on a worker thread, then reports the count from OnExit. The
 * queue's first item is cloned, transferred and only then removed, so an item waiting when a stop
 * is seen stays queued.
 */
#include "devices/transfer/ContentTransferThread.h"

#include "core/ContentItem.h"
#include "core/ThreadRegistry.h"
#include "core/UserInterface.h"
#include "core/ZoltNode.h"

#include <wx/intl.h>

#include <memory>

ContentTransferThread::ContentTransferThread(ZoltNode* target, int) : m_target(target) {}

bool ContentTransferThread::Cancel()
{
    // The stop waits for this thread's end.
    wxASSERT_MSG(wxThread::This() != this, "a transfer cannot cancel itself");
    m_target->StopTransfer();
    return true;
}

bool ContentTransferThread::ConfirmExit()
{
    const wxString question =
        wxString::Format(_("Media files are being copied to %s. Are you sure you want to terminate the application?"),
                         m_target->GetName());
    return ShowMessageBox(question, _("Confirm Exit"), wxYES_NO) == wxYES;
}

wxThread::ExitCode ContentTransferThread::Entry()
{
    // Leaves without FinishTransferBatch; OnExit still reports, with 0 transferred.
    if (!m_target->IsReadyForTransfer())
        return nullptr;
    // A copy of each item: the queue's own may be read meanwhile (a window).
    for (std::unique_ptr<ContentItem> item(m_target->CloneFirstQueuedItem()); item;
         item.reset(m_target->CloneFirstQueuedItem())) {
        if (TestDestroy())
            break;
        if (item->GetTargetAlbum().empty())
            item->SetTargetAlbum(m_target->GetTransferAlbum());
        if (m_target->TransferItem(item.get()))
            ++m_transferred;
        // A failed item leaves the queue too, or the loop would clone it again forever. Three
        // items with one failure count as 2.
        m_target->RemoveFirstQueuedItem();
    }
    m_target->FinishTransferBatch();
    return nullptr;
}

void ContentTransferThread::OnExit()
{
    m_target->OnTransferThreadDone(m_transferred);
    LeaveRegistry();
}
