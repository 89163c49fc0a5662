/*
 * Relays mouse and key input from an engine's picture window to the player that currently holds
 * it. HookVideoWindow installs a hook in the shared cell and DestroyVideoWindowHook clears it,
 * while SetTarget moves an existing hook between players. Both windows are held by weak
 * references, so either may be destroyed first. No handler calls Skip, so the original events end
 * here.
 */
#include "views/VideoWindowHook.h"

#include "core/AppEvents.h"
#include "ui/wxMultiMediaCtrl.h"

MySubclassingwxWindow::MySubclassingwxWindow(wxWindow* window, wxWindow* target) : m_window(window), m_target(target)
{
    window->Bind(wxEVT_LEFT_DCLICK, &MySubclassingwxWindow::OnDoubleClick, this);
    window->Bind(wxEVT_KEY_DOWN, &MySubclassingwxWindow::OnKeyDown, this);
    window->Bind(wxEVT_LEFT_DOWN, &MySubclassingwxWindow::OnLeftDown, this);
    window->Bind(wxEVT_RIGHT_DOWN, &MySubclassingwxWindow::OnRightDown, this);
}

MySubclassingwxWindow::~MySubclassingwxWindow()
{
    // Null when the picture window went first; its bindings went with it.
    wxWindow* window = m_window.get();
    if (!window)
        return;
    window->Unbind(wxEVT_LEFT_DCLICK, &MySubclassingwxWindow::OnDoubleClick, this);
    window->Unbind(wxEVT_KEY_DOWN, &MySubclassingwxWindow::OnKeyDown, this);
    window->Unbind(wxEVT_LEFT_DOWN, &MySubclassingwxWindow::OnLeftDown, this);
    window->Unbind(wxEVT_RIGHT_DOWN, &MySubclassingwxWindow::OnRightDown, this);
}

void MySubclassingwxWindow::OnDoubleClick(wxMouseEvent&)
{
    if (wxWindow* target = m_target.get()) {
        // The id 0 is matched by the player's wxID_ANY table entry.
        wxCommandEvent doubleClick(wxEVT_VIDEO_WINDOW_DCLICK, 0);
        doubleClick.SetEventObject(target);
        target->GetEventHandler()->ProcessEvent(doubleClick);
    }
}

void MySubclassingwxWindow::OnKeyDown(wxKeyEvent& event)
{
    if (wxWindow* target = m_target.get()) {
        // A copy is sent with the target as its event object, so VideoPlayer::OnKeyDown treats it
        // as the player's own key and skips it on to the base.
        wxKeyEvent key(event);
        key.SetEventObject(target);
        target->GetEventHandler()->ProcessEvent(key);
    }
}

void MySubclassingwxWindow::OnLeftDown(wxMouseEvent&)
{
    // The press is not skipped, so the default focus change does not happen and the focus is set
    // here.
    if (m_target && m_window)
        m_window->SetFocus();
}

void MySubclassingwxWindow::OnRightDown(wxMouseEvent& event)
{
    wxWindow* target = m_target.get();
    wxWindow* view = target ? target->GetParent() : nullptr;
    if (!view || !m_window)
        return;
    // A context menu event carries screen coordinates, while the mouse position is relative to the
    // picture window.
    wxContextMenuEvent menu(wxEVT_CONTEXT_MENU, view->GetId(), m_window->ClientToScreen(event.GetPosition()));
    menu.SetEventObject(view);
    view->GetEventHandler()->ProcessEvent(menu);
}

void HookVideoWindow(MySubclassingwxWindow** cell, wxWindow* target, wxMultiMediaCtrl* media)
{
    // The old hook goes even when no new one can be made, which leaves the cell empty.
    DestroyVideoWindowHook(cell);
    if (!media)
        return;
    const int engine = media->GetBackendIndex();
    if (engine < 0 || engine >= wxMultiMediaCtrl::ENGINE_COUNT)
        return;
    if (wxWindow* picture = media->GetBackendHandle())
        *cell = new MySubclassingwxWindow(picture, target);
}

void DestroyVideoWindowHook(MySubclassingwxWindow** cell)
{
    if (!cell || !*cell)
        return;
    delete *cell;
    *cell = nullptr;
}
