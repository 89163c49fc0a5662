/*
 * Counts the uploads of a print order, collects copies of those that succeeded, and tells the
 * application's top window when the order is complete or albums need refreshing. BeginPrintOrder
 * sets the expected number and clears the last order; CountPrintUpload then runs once for each
 * upload, with the mutex guarding counters and list between them.
 */
#include "web/NodePrintService.h"

#include "core/AppEvents.h"
#include "core/ContentItem.h"

#include <wx/app.h>
#include <wx/window.h>

void NodePrintService::BeginPrintOrder(int count)
{
    std::lock_guard<std::mutex> lock(m_printLock);
    m_printExpected = count;
    m_printCounted = 0;
    m_printList.Clear();
}

bool NodePrintService::RefreshAlbums()
{
    AnnounceAlbum(wxString());
    return true;
}

void NodePrintService::CountPrintUpload(const ContentItem* uploaded)
{
    {
        std::lock_guard<std::mutex> lock(m_printLock);
        // Past the announced number the order was told already.
        if (m_printExpected <= 0 || m_printCounted >= m_printExpected)
            return;
        // With 3 expected and one failed, the third call finds two copies and posts the event; if
        // all three fail, the list is empty and none is posted.
        ++m_printCounted;
        if (uploaded) {
            ContentItem* copy = uploaded->Clone();
            copy->SetSelected(true);
            m_printList.Append(copy, false);
        }
        // A failed photo still counts, so that the others get printed.
        if (m_printCounted < m_printExpected || m_printList.GetCount() == 0)
            return;
    }
    // Counted on the transfer thread.
    auto* done = new wxCommandEvent(wxEVT_ORDER_PRINTS_UPLOAD_DONE);
    done->SetClientData(this);
    PostToTopWindow(done);
}

void NodePrintService::AnnounceAlbum(const wxString& name)
{
    wxWindow* top = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    if (!top)
        return;
    // May live on the stack, because ProcessEvent returns after the handlers have run.
    wxCommandEvent refresh(wxEVT_REFRESH_PHOTO_NODE);
    refresh.SetString(name);
    refresh.SetClientData(this);
    top->GetEventHandler()->ProcessEvent(refresh);
}
