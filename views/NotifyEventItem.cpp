/*
 * Loops over a view's binding records and connects or disconnects each one at run time, with the
 * target window or sink also serving as the object the handler is called on.
 */
#include "views/NotifyEventItem.h"

#include <wx/window.h>

void ConnectNotifyEvents(wxWindow* window, const NotifyEventList& items)
{
    for (const auto& item : items)
        window->Connect(item->GetId(), wxID_ANY, item->GetEventType(), item->GetHandler(), nullptr, window);
}

void ConnectNotifyEventsTo(wxEvtHandler* sink, const NotifyEventList& items, wxObjectEventFunction function)
{
    if (!sink)
        return;
    for (const auto& item : items)
        sink->Connect(item->GetId(), wxID_ANY, item->GetEventType(), function, nullptr, sink);
}

void DisconnectNotifyEventsFrom(wxEvtHandler* sink, const NotifyEventList& items, wxObjectEventFunction function)
{
    if (!sink)
        return;
    // Disconnect matches on id, type, function and sink, so pass the same values as when
    // connecting.
    for (const auto& item : items)
        sink->Disconnect(item->GetId(), wxID_ANY, item->GetEventType(), function, nullptr, sink);
}
