#include "ui/DefaultButtonKeys.h"

#include "core/SmallDialogs.h"

#include <wx/window.h>

namespace {

const int KEY_RETURN = 13;
const int KEY_ESCAPE = 27;

} // namespace

void DefaultButtonKeys::SetDefaultButtons(wxWindow* window, int defaultId, int cancelId, bool hookKeys)
{
    m_defaultButton.Release();
    m_cancelButton.Release();
    wxWindowList descendants;
    CollectChildWindows(window, descendants);
    for (wxWindow* child : descendants) {
        if (hookKeys)
            HookKeys(child);
        auto* button = dynamic_cast<VDBitmapButton*>(child);
        if (!button)
            continue;
        if (defaultId >= 1 && button->GetId() == defaultId)
            m_defaultButton = button;
        else if (cancelId >= 1 && button->GetId() == cancelId)
            m_cancelButton = button;
    }
    if (hookKeys)
        HookKeys(window);
}

void DefaultButtonKeys::HookKeys(wxWindow* window)
{
    // Hooked once however often the buttons are set, so one key is one click.
    window->Unbind(wxEVT_KEY_UP, &DefaultButtonKeys::OnKeyUp, this);
    window->Bind(wxEVT_KEY_UP, &DefaultButtonKeys::OnKeyUp, this);
}

void DefaultButtonKeys::OnKeyUp(wxKeyEvent& event)
{
    if (m_defaultButton && event.GetKeyCode() == KEY_RETURN)
        m_defaultButton->SimulateClick(true);
    else if (m_cancelButton && event.GetKeyCode() == KEY_ESCAPE)
        m_cancelButton->SimulateClick(true);
    else
        event.Skip();
}
