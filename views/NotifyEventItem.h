#pragma once
// One run-time event binding of a view (id, event type, handler), and the
// functions that make or remove the bindings of a view's list: on the view
// window itself with each record's handler, or on another handler (the
// envelope) with one function for every record. GUI thread.

#include <wx/event.h>

#include <memory>
#include <vector>

class wxWindow;

class NotifyEventItem : public wxObject
{
public:
    NotifyEventItem(int id, wxEventType eventType, wxObjectEventFunction handler)
        : m_id(id), m_eventType(eventType), m_handler(handler)
    {
    }

    int GetId() const { return m_id; }
    wxEventType GetEventType() const { return m_eventType; }
    wxObjectEventFunction GetHandler() const { return m_handler; }

private:
    int m_id;
    wxEventType m_eventType;
    wxObjectEventFunction m_handler;
};

using NotifyEventList = std::vector<std::unique_ptr<NotifyEventItem>>;

// Binds every record's id and type to the record's handler on the window.
void ConnectNotifyEvents(wxWindow* window, const NotifyEventList& items);
// Binds every record's id and type to function on sink; nothing for null.
void ConnectNotifyEventsTo(wxEvtHandler* sink, const NotifyEventList& items, wxObjectEventFunction function);
// Removes what ConnectNotifyEventsTo made.
void DisconnectNotifyEventsFrom(wxEvtHandler* sink, const NotifyEventList& items, wxObjectEventFunction function);
