#pragma once
// The hook on the window that shows an engine's picture: the engines leave
// their own input handling off, so the picture window's clicks and keys reach
// the program, and the hook turns them into the players' events. A left
// double click processes wxEVT_VIDEO_WINDOW_DCLICK on the target, keys go to
// the target, a left press takes the focus, a right press opens the context
// menu of the target's parent (the view). Without a target it does nothing.
// The players keep the one hook in a cell of the envelope; destroying the
// hook unbinds it. GUI thread.

#include <wx/event.h>
#include <wx/weakref.h>
#include <wx/window.h>

class wxMultiMediaCtrl;

class MySubclassingwxWindow : public wxEvtHandler
{
public:
    // Binds the reactions on window (the engine's picture window).
    MySubclassingwxWindow(wxWindow* window, wxWindow* target);
    ~MySubclassingwxWindow() override;
    MySubclassingwxWindow(const MySubclassingwxWindow&) = delete;
    MySubclassingwxWindow& operator=(const MySubclassingwxWindow&) = delete;

    wxWindow* GetWindow() const { return m_window.get(); }
    wxWindow* GetTarget() const { return m_target.get(); }
    void SetTarget(wxWindow* target) { m_target = target; }

private:
    void OnDoubleClick(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnRightDown(wxMouseEvent& event);

    wxWeakRef<wxWindow> m_window;
    wxWeakRef<wxWindow> m_target;
};

// Replaces the cell's hook by one on the media control's picture window for
// target; none when no engine is current or its index is unknown.
void HookVideoWindow(MySubclassingwxWindow** cell, wxWindow* target, wxMultiMediaCtrl* media);
// Destroys the cell's hook, if any, and empties the cell.
void DestroyVideoWindowHook(MySubclassingwxWindow** cell);
