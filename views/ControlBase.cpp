/*
 * Keeps a view and its envelope in step through one stored state. Attach comes first and stores
 * the window that the other methods work on. SetTools then builds the tool items, names the skin
 * section after that window and stores the sink and forward function. Activate puts those items on
 * the bars, merges the menus and connects the records to the sink; Deactivate undoes this with the
 * same stored values. The m_active flag makes a repeated call of either do nothing and also
 * decides whether status text is taken.
 */
#include "views/ControlBase.h"

#include "core/AppEvents.h"
#include "core/ContentList.h"
#include "core/ZoltNode.h"
#include "ui/ControlsDocument.h"
#include "ui/Toolbar.h"
#include "views/ControlBaseDropTarget.h"
#include "views/ViewFunctions.h"

#include <wx/window.h>

namespace {

const wxString NO_NAME_SET = wxS("NoNameSet");

} // namespace

ControlBase::ControlBase() : m_skinName(NO_NAME_SET) {}

ControlBase::~ControlBase() = default;

// Leaves the window, the notify records, the tool items and the forward function as they are, so
// bindings already added survive. The skin name goes back to the placeholder, so a caller that has
// a name must set it afterwards.
void ControlBase::Reset()
{
    m_contentList = nullptr;
    m_topToolbar = nullptr;
    m_bottomToolbar = nullptr;
    m_eventSink = nullptr;
    m_active = false;
    m_skinName = NO_NAME_SET;
    m_statusText.clear();
    m_publishStatus = true;
}

void ControlBase::AddNotifyItem(int id, wxEventType eventType, wxObjectEventFunction handler)
{
    m_notifyItems.push_back(std::make_unique<NotifyEventItem>(id, eventType, handler));
}

void ControlBase::Attach(wxWindow* window)
{
    m_window = window;
    ConnectNotifyEvents(window, m_notifyItems);
    const wxSize client = window->GetClientSize();
    // One side at 0 is enough for the fallback: a client area of 200 x 0 takes GetDefaultSize. The
    // window is stored above because the base GetDefaultSize reads it.
    window->SetInitialSize(client.x > 0 && client.y > 0 ? client : GetDefaultSize());
    window->SetDropTarget(new ControlBaseDropTarget(this));
}

wxSize ControlBase::GetDefaultSize()
{
    return m_window ? m_window->GetClientSize() : wxDefaultSize;
}

void ControlBase::SetContentList(ContentList* list)
{
    m_contentList = list;
    Refresh();
}

void ControlBase::OnDropItems(ContentList* list)
{
    // Without a list, or with a list that has no owner, there is no node to receive the drop and
    // it is ignored.
    ZoltNode* node = m_contentList ? m_contentList->GetOwner() : nullptr;
    if (!node)
        return;
    node->SetSink(m_window);
    node->QueueItems(list, true);
}

void ControlBase::Refresh() {}

void ControlBase::SetTools(Toolbar* top, Toolbar* bottom, wxEvtHandler* sink, wxObjectEventFunction forward)
{
    m_topToolbar = top;
    m_bottomToolbar = bottom;
    m_eventSink = sink;
    m_forwardFunction = forward;
    if (m_window)
        m_skinName = m_window->GetName();
    if (const ControlsDocument* skin = GetControlsDocument())
        skin->BuildToolbars(top, bottom, m_topTools, m_bottomTools, m_skinName, wxS("Tools"));
    ApplySkinBackground();
}

void ControlBase::Activate()
{
    if (m_active)
        return;
    if (m_topToolbar)
        m_topToolbar->AddItems(m_topTools);
    if (m_bottomToolbar)
        m_bottomToolbar->AddItems(m_bottomTools);
    if (const ControlsDocument* skin = GetControlsDocument())
        skin->MergeViewMenus(m_window, m_skinName, true);
    // Set before SetStatusText below, which drops the text while the view is inactive.
    m_active = true;
    ConnectNotifyEventsTo(m_eventSink, m_notifyItems, m_forwardFunction);
    if (m_window) {
        m_window->Show();
        m_window->SetFocus();
    }
    Refresh();
    // Publishes the stored text again, since the bar may still show that of another view.
    SetStatusText(m_statusText);
}

void ControlBase::Deactivate()
{
    if (!m_active)
        return;
    if (m_topToolbar)
        m_topToolbar->RemoveItems(m_topTools);
    if (m_bottomToolbar)
        m_bottomToolbar->RemoveItems(m_bottomTools);
    if (const ControlsDocument* skin = GetControlsDocument())
        skin->MergeViewMenus(m_window, m_skinName, false);
    m_active = false;
    // Must get the sink and function that Activate connected, so SetTools may not replace them
    // while the view is active.
    DisconnectNotifyEventsFrom(m_eventSink, m_notifyItems, m_forwardFunction);
    if (m_window)
        m_window->Hide();
}

void ControlBase::SetViewBackgroundColour(const wxColour& colour)
{
    m_backgroundColour = colour;
    if (m_window)
        m_window->SetBackgroundColour(colour);
}

bool ControlBase::UpdateMenus()
{
    const ControlsDocument* skin = GetControlsDocument();
    return skin && skin->MergeViewMenus(m_window, m_skinName, m_active);
}

void ControlBase::RefreshWindow()
{
    if (m_window)
        m_window->Refresh(true);
}

void ControlBase::ApplySkinBackground()
{
    const ControlsDocument* skin = GetControlsDocument();
    if (skin && m_window)
        SetViewBackgroundColour(skin->GetColour(m_window->GetName(), wxS("BackgroundColor")));
}

void ControlBase::ShowContextMenu(wxContextMenuEvent& event)
{
    if (!m_contentList || m_contentList->GetCount() == 0 || m_contentList->GetCurrent() < 0 || !m_window)
        return;
    ShowSkinContextMenu(m_window, m_skinName, event.GetPosition(), true, wxS("Context"));
}

void ControlBase::SetStatusText(const wxString& text)
{
    if (!m_active || !m_publishStatus)
        return;
    m_statusText = text;
    if (!m_window)
        return;
    // The window's handler owns the queued event. As a command event it climbs from the view to
    // its parents, where the envelope shows it.
    auto* event = new wxCommandEvent(wxEVT_VIEW_STATUS_TEXT, wxID_ANY);
    event->SetString(text);
    m_window->GetEventHandler()->QueueEvent(event);
}
