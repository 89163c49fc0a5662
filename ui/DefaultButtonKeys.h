#pragma once
// Return and Escape for windows whose buttons are skinned image buttons,
// which the toolkit never treats as default or cancel buttons: on key release
// anywhere in the window, Return clicks the default button and Escape the
// cancel button (a visible click, so the window's own button handler does the
// work), unless a focused skinned button took the key itself. Only a release
// whose press reached the window counts: a key pressed
// in a menu or a drop-down that opened or closed this window on the press
// must not confirm or cancel it on the release. Controls made after the
// buttons were set (rows of results, pages) count as soon as they have the
// keyboard. Shared by the skinned dialog and tool-window bases. GUI thread.

#include "ui/VDBitmapButton.h"

#include <wx/event.h>
#include <wx/weakref.h>

#include <vector>

class wxWindow;

class DefaultButtonKeys : public wxEvtHandler
{
public:
    DefaultButtonKeys() = default;

    // Records the VDBitmapButton descendants of window with these ids (0 for
    // none; when several match, the last one in the walk wins) and listens to
    // the key presses and releases of the window and its descendants.
    // Without returnClicks Return is left to the window's controls (a search
    // field's own Return) and only Escape clicks. Calling it again records
    // and hooks afresh.
    void SetDefaultButtons(wxWindow* window, int defaultId, int cancelId, bool returnClicks);

    VDBitmapButton* GetDefaultButton() const { return m_defaultButton; }
    VDBitmapButton* GetCancelButton() const { return m_cancelButton; }

private:
    void HookKeys(wxWindow* window);
    void OnCharHook(wxKeyEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnKeyUp(wxKeyEvent& event);
    void OnKillFocus(wxFocusEvent& event);

    // Weak, as the buttons are the window's children and may go first.
    wxWeakRef<VDBitmapButton> m_defaultButton;
    wxWeakRef<VDBitmapButton> m_cancelButton;
    // The window whose keys these are; it owns this object.
    wxWindow* m_window = nullptr;
    // Hooked once each, so that handlers the window's controls bind later
    // still come first.
    std::vector<wxWeakRef<wxWindow>> m_hooked;
    bool m_returnClicks = true;
    // The key whose press the window saw last and whose release is still to
    // come; 0 for none.
    int m_pressedKey = 0;

    wxDECLARE_NO_COPY_CLASS(DefaultButtonKeys);
};
