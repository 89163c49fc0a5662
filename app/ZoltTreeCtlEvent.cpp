/*
 * Gives the tree's notifications their event type ids and makes the event class they share
 * creatable through wxWidgets' run-time class information.
 */
#include "app/ZoltTreeCtlEvent.h"

wxIMPLEMENT_DYNAMIC_CLASS(ZoltTreeCtlEvent, wxNotifyEvent);

wxDEFINE_EVENT(wxEVT_COMMAND_ZOLTTREE_SEL_CHANGED, ZoltTreeCtlEvent);
wxDEFINE_EVENT(wxEVT_COMMAND_ZOLTTREE_STATUS_CLICKED, ZoltTreeCtlEvent);
wxDEFINE_EVENT(wxEVT_COMMAND_ZOLTTREE_DROP, ZoltTreeCtlEvent);
wxDEFINE_EVENT(wxEVT_COMMAND_ZOLTTREE_ITEM_MENU, ZoltTreeCtlEvent);

ZoltTreeCtlEvent::ZoltTreeCtlEvent(wxEventType type, int id) : wxNotifyEvent(type, id)
{
}
