#include "ui/DefaultButtonKeys.h"

#include "core/SmallDialogs.h"

#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/window.h>

#include <algorithm>

namespace {

const int KEY_RETURN = 13;
const int KEY_ESCAPE = 27;

} // namespace

void DefaultButtonKeys::SetDefaultButtons(wxWindow* window, int defaultId, int cancelId, bool returnClicks)
{
    m_window = window;
    m_returnClicks = returnClicks;
    m_defaultButton.Release();
    m_cancelButton.Release();
    m_hooked.clear();
    wxWindowList descendants;
    CollectChildWindows(window, descendants);
    for (wxWindow* child : descendants) {
        HookKeys(child);
        auto* button = dynamic_cast<VDBitmapButton*>(child);
        if (!button)
            continue;
        if (defaultId >= 1 && button->GetId() == defaultId)
            m_defaultButton = button;
        else if (cancelId >= 1 && button->GetId() == cancelId)
            m_cancelButton = button;
    }
    HookKeys(window);
    window->Unbind(wxEVT_CHAR_HOOK, &DefaultButtonKeys::OnCharHook, this);
    window->Bind(wxEVT_CHAR_HOOK, &DefaultButtonKeys::OnCharHook, this);
}

void DefaultButtonKeys::HookKeys(wxWindow* window)
{
    // Hooked once however often the buttons are set, so one key is one click.
    window->Unbind(wxEVT_KEY_DOWN, &DefaultButtonKeys::OnKeyDown, this);
    window->Unbind(wxEVT_KEY_UP, &DefaultButtonKeys::OnKeyUp, this);
    window->Unbind(wxEVT_KILL_FOCUS, &DefaultButtonKeys::OnKillFocus, this);
    window->Bind(wxEVT_KEY_DOWN, &DefaultButtonKeys::OnKeyDown, this);
    window->Bind(wxEVT_KEY_UP, &DefaultButtonKeys::OnKeyUp, this);
    window->Bind(wxEVT_KILL_FOCUS, &DefaultButtonKeys::OnKillFocus, this);
    m_hooked.emplace_back(window);
}

void DefaultButtonKeys::OnCharHook(wxKeyEvent& event)
{
    // The window hears of every press before the focused control does: a
    // control made since the buttons were set is hooked in time for its own
    // press and release.
    auto* source = dynamic_cast<wxWindow*>(event.GetEventObject());
    if (source && m_window->IsDescendant(source) &&
        std::none_of(m_hooked.begin(), m_hooked.end(), [source](const wxWeakRef<wxWindow>& hooked) {
            return hooked == source;
        })) {
        // Windows gone meanwhile are left out once a new one comes.
        m_hooked.erase(std::remove(m_hooked.begin(), m_hooked.end(), nullptr), m_hooked.end());
        HookKeys(source);
    }
    event.Skip();
}

void DefaultButtonKeys::OnKeyDown(wxKeyEvent& event)
{
    m_pressedKey = event.GetKeyCode();
    // GTK flips a focused check box or radio button on Return as on Space;
    // here Return belongs to the default button, which must see the boxes as
    // the user left them.
    const wxObject* source = event.GetEventObject();
    if (m_pressedKey == KEY_RETURN && m_returnClicks && m_defaultButton &&
        (dynamic_cast<const wxCheckBox*>(source) || dynamic_cast<const wxRadioButton*>(source)))
        return;
    event.Skip();
}

void DefaultButtonKeys::OnKillFocus(wxFocusEvent& event)
{
    // A release that comes after the keyboard went elsewhere (a menu, a
    // drop-down, another window) belongs to a press made there.
    m_pressedKey = 0;
    event.Skip();
}

void DefaultButtonKeys::OnKeyUp(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    // A focused skinned button took the key on its press, as a toolkit
    // button does, in place of the default button.
    const auto* focusedButton = dynamic_cast<VDBitmapButton*>(event.GetEventObject());
    const bool pressedHere = key == m_pressedKey && !(focusedButton && focusedButton->TakesKey(key));
    m_pressedKey = 0;
    if (pressedHere && m_returnClicks && m_defaultButton && key == KEY_RETURN)
        m_defaultButton->SimulateClick(true);
    else if (pressedHere && m_cancelButton && key == KEY_ESCAPE)
        m_cancelButton->SimulateClick(true);
    else
        event.Skip();
}
