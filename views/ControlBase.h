#pragma once
// The view interface: every window an envelope shows (thumbnails, single
// photo, details grids, map, video views) also derives from ControlBase. It
// ties the view window to its content list, its own skin tools (put on the
// envelope's tool bars while the view is active), its "Context" menus, its
// status text, its background colour and a drop target that hands dropped
// content to the node of the view's list.
//
// Tool events: the view's tool windows are children of the envelope's bars,
// so their events reach the envelope. While the view is active the envelope
// binds each of the view's NotifyEventItems to its forward function, which
// queues a copy to the view window, where Attach bound the view's handler.
// GUI thread.

#include "ui/ToolItem.h"
#include "views/NotifyEventItem.h"

#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <memory>
#include <vector>

class ContentList;
class Toolbar;
class wxContextMenuEvent;
class wxWindow;

class ControlBase
{
public:
    ControlBase();
    virtual ~ControlBase();
    ControlBase(const ControlBase&) = delete;
    ControlBase& operator=(const ControlBase&) = delete;

    // Called once by the view with its own window: binds the view's records
    // on it, sizes it (its client size, or GetDefaultSize when a side is not
    // above 0) and gives it a drop target.
    virtual void Attach(wxWindow* window);
    virtual wxSize GetDefaultSize();
    // Stores the list and refreshes; also while inactive.
    virtual void SetContentList(ContentList* list);
    // Queues copies of the dropped items for transfer to the node of the
    // view's list, whose events then go to the view window.
    virtual void OnDropItems(ContentList* list);
    // Re-reads the list into the view.
    virtual void Refresh();
    // Given by the envelope when the view is added to it: builds the view's
    // skin tools (container = the window's name) and applies the skin's
    // background colour. Views may override it to find their tool windows.
    virtual void SetTools(Toolbar* top, Toolbar* bottom, wxEvtHandler* sink, wxObjectEventFunction forward);
    virtual void Activate();
    virtual void Deactivate();
    virtual void SetViewBackgroundColour(const wxColour& colour);
    virtual bool UpdateMenus();
    virtual void RefreshWindow();
    // Whether the view shows the list's item at the index; a view that
    // filters its list, or shows one item of it, shows fewer.
    virtual bool IsItemShown(int index) const { return true; }
    virtual void ApplySkinBackground();

    // Pops up the skin's "Context" menu when the list has a current item.
    void ShowContextMenu(wxContextMenuEvent& event);
    // Stores and publishes the text to the envelope's status bar; does
    // nothing while the view is inactive or publishing is off.
    void SetStatusText(const wxString& text);

    ContentList* GetContentList() const { return m_contentList; }
    wxWindow* GetWindow() const { return m_window; }
    bool IsActive() const { return m_active; }
    wxString GetSkinName() const { return m_skinName; }
    wxString GetStatusText() const { return m_statusText; }
    wxColour GetViewBackgroundColour() const { return m_backgroundColour; }
    void SetPublishStatus(bool publish) { m_publishStatus = publish; }
    const ToolItemList& GetTopTools() const { return m_topTools; }
    const ToolItemList& GetBottomTools() const { return m_bottomTools; }

protected:
    // Back to the state of a view not yet given a list or tools.
    void Reset();
    // Views add their bindings while they are constructed, before Attach.
    void AddNotifyItem(int id, wxEventType eventType, wxObjectEventFunction handler);

    ContentList* m_contentList = nullptr;
    NotifyEventList m_notifyItems;
    ToolItemList m_topTools;
    ToolItemList m_bottomTools;
    Toolbar* m_topToolbar = nullptr;
    Toolbar* m_bottomToolbar = nullptr;
    wxEvtHandler* m_eventSink = nullptr;
    wxObjectEventFunction m_forwardFunction = nullptr;
    wxColour m_backgroundColour;
    bool m_active = false;
    wxString m_skinName;
    wxString m_statusText;
    wxWindow* m_window = nullptr;
    bool m_publishStatus = true;
};
