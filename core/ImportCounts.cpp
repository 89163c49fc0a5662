/*
 * Queues media run events, to be handled later by the event loop.
 */
#include "core/ImportCounts.h"

#include "core/AppEvents.h"

void PostMediaRunEvent(wxEvtHandler* sink, const wxEventType& type, void* clientData)
{
    if (!sink)
        return;
    wxCommandEvent event(type, -1);
    event.SetClientData(clientData);
    if (type == wxEVT_IMPORT_COUNTS || type == wxEVT_GET_MEDIA_ITEMS)
        event.SetEventObject(sink);
    // The queued clone carries the same payload pointer, which must outlive this call.
    sink->AddPendingEvent(event);
}
