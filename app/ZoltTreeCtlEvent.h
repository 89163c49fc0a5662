#pragma once
// What the node tree tells its parent: a new selection, a click on a node's
// transfer status, a request for an item's context menu, and a drop. The tree
// processes these at once, so receivers may use the item and the content
// list only while they handle the event. GUI thread.

#include <wx/event.h>

class ContentList;
class ZoltTreeItem;

class ZoltTreeCtlEvent : public wxNotifyEvent
{
public:
    explicit ZoltTreeCtlEvent(wxEventType type = wxEVT_NULL, int id = 0);

    wxEvent* Clone() const override { return new ZoltTreeCtlEvent(*this); }

    ZoltTreeItem* GetItem() const { return m_item; }
    void SetItem(ZoltTreeItem* item) { m_item = item; }
    // Drops only; owned by the drop target's data object.
    ContentList* GetContentList() const { return m_contentList; }
    void SetContentList(ContentList* list) { m_contentList = list; }
    // Item menus only: the pointer in client coordinates.
    int GetX() const { return m_x; }
    int GetY() const { return m_y; }
    void SetPosition(int x, int y)
    {
        m_x = x;
        m_y = y;
    }

private:
    ZoltTreeItem* m_item = nullptr;
    ContentList* m_contentList = nullptr;
    int m_x = 0;
    int m_y = 0;

    wxDECLARE_DYNAMIC_CLASS(ZoltTreeCtlEvent);
};

wxDECLARE_EVENT(wxEVT_COMMAND_ZOLTTREE_SEL_CHANGED, ZoltTreeCtlEvent);
wxDECLARE_EVENT(wxEVT_COMMAND_ZOLTTREE_STATUS_CLICKED, ZoltTreeCtlEvent);
wxDECLARE_EVENT(wxEVT_COMMAND_ZOLTTREE_DROP, ZoltTreeCtlEvent);
wxDECLARE_EVENT(wxEVT_COMMAND_ZOLTTREE_ITEM_MENU, ZoltTreeCtlEvent);

typedef void (wxEvtHandler::*ZoltTreeCtlEventFunction)(ZoltTreeCtlEvent&);
#define ZoltTreeCtlEventHandler(func) wxEVENT_HANDLER_CAST(ZoltTreeCtlEventFunction, func)
#define EVT_ZOLTTREE(type, id, func) wx__DECLARE_EVT1(type, id, ZoltTreeCtlEventHandler(func))
