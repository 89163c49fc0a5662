// The node tree's mouse: expanding, status clicks, selection, context menus,
// tool tips, the start of album drags, and the highlight under a drop.

#include "app/ZoltTreeCtl.h"

#include "app/ZoltTreeCtlEvent.h"
#include "core/AppEvents.h"
#include "ui/AppState.h"

#include <wx/intl.h>

// Sorts one mouse event by button and by the zone of the row it falls in: expander on the left,
// status area on the right, the rest selects. Headings and the side margins react to nothing
// beyond taking the focus.
void ZoltTreeCtl::OnMouse(wxMouseEvent& event)
{
    // Each mouse event cancels a pending hover, so the timer started below fires only once the
    // pointer has rested for 200 ms.
    m_hoverTimer.Stop();
    // The keys follow the click, not the button that had them before.
    if (event.LeftDown() || event.RightDown())
        SetFocus();
    const int width = GetClientSize().x;
    const int x = event.GetX();
    const int y = event.GetY();
    ZoltTreeItem* item = x < m_margin || x > width - m_margin ? nullptr : HitTest(y);
    if (!item || item->IsHeading()) {
        ClearStatusTip();
        return;
    }
    const bool overExpander = x > m_margin && x < m_margin + GetNodeLeftWidth();
    const bool overStatus = x > width - m_margin - GetNodeRightWidth() && x < width - m_margin;

    if (event.LeftDown()) {
        if (item->HasChildren() && overExpander) {
            item->SetExpanded(!item->IsExpanded());
            UpdateScrollbar();
        } else if (HasStatusArea(item) && overStatus) {
            SendTreeEvent(wxEVT_COMMAND_ZOLTTREE_STATUS_CLICKED, item);
        } else {
            SelectItem(item);
            // Only a press that selects arms a drag, and the first drag event over a level 2 item
            // disarms it, so one press posts at most one begin-drag event.
            m_dragArmed = true;
        }
    } else if (event.RightDown()) {
        const AppState* state = GetAppState();
        if (state && state->GetToolWindowCount() > 0)
            return;
        // The selection moves before the menu is asked for, so the menu's handler finds the
        // clicked item already passed to SelectItem.
        SelectItem(item);
        SendTreeEvent(wxEVT_COMMAND_ZOLTTREE_ITEM_MENU, item, nullptr, x, y);
    } else if (event.Moving()) {
        if (!HasStatusArea(item)) {
            // A node that is not signed in offers "Click to Login" after a while.
            m_hoverY = y;
            m_hoverTimer.StartOnce(200);
            ClearStatusTip();
        } else if (!overStatus) {
            ClearStatusTip();
        } else if (!m_statusTipShown) {
            SetToolTip(wxGetTranslation(wxS("Click for Transfer Status")));
            m_statusTipShown = true;
        }
    } else if (event.Dragging() && m_dragArmed && item->GetLevel() == 2) {
        m_dragArmed = false;
        wxCommandEvent drag(wxEVT_NODE_BEGIN_DRAG, GetId());
        drag.SetEventObject(this);
        drag.SetClientData(item);
        // Posted, not processed here, so the drag begins after this handler has returned; the item
        // travels as a plain pointer that the event does not own.
        wxPostEvent(GetEventHandler(), drag);
    }
}

void ZoltTreeCtl::ClearStatusTip()
{
    UnsetToolTip();
    m_statusTipShown = false;
}

ZoltTreeItem* ZoltTreeCtl::DragOverHit(int y)
{
    ClearDropHighlights();
    ZoltTreeItem* item = HitTest(y);
    if (item && item->IsHeading())
        item = nullptr;
    if (item)
        item->SetDropHighlighted(true);
    // In a view 300 pixels high, y from 291 scrolls down and y below 10 scrolls up. Between them a
    // repaint comes only when the item under the pointer changes, also when it changes to none.
    if (y > GetClientSize().y - 10) {
        ScrollTo(m_scrollOffset + 1);
    } else if (y < 10) {
        ScrollTo(m_scrollOffset - GetNodeRowHeight());
    } else if (item != m_lastDropItem) {
        Refresh();
        m_lastDropItem = item;
    }
    return item;
}

void ZoltTreeCtl::EndDragOver()
{
    // Forgetting the item makes the next drag repaint even if it enters over the same one.
    m_lastDropItem = nullptr;
    ClearDropHighlights();
    Refresh();
}

void ZoltTreeCtl::ClearDropHighlights()
{
    for (ZoltTreeItem* item : GetAllItems())
        item->SetDropHighlighted(false);
}
