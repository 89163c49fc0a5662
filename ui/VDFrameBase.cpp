#include "ui/VDFrameBase.h"

#include "ui/AppState.h"
#include "ui/ChoiceFocus.h"

wxIMPLEMENT_DYNAMIC_CLASS(VDFrameBase, ToolFrame);

VDFrameBase::VDFrameBase()
{
    if (AppState* state = GetAppState())
        state->AddToolWindow();
    Bind(wxEVT_ACTIVATE, &VDFrameBase::OnActivate, this);
    TrackChoicesFocus(this);
}

VDFrameBase::~VDFrameBase()
{
    if (AppState* state = GetAppState())
        state->RemoveToolWindow();
}

void VDFrameBase::SetDefaultButtons(int defaultId, int cancelId, bool returnClicks)
{
    m_keys.SetDefaultButtons(this, defaultId, cancelId, returnClicks);
}

void VDFrameBase::OnActivate(wxActivateEvent& event)
{
    event.Skip();
    if (!event.GetActive())
        return;
    // Only the first activation: later ones find the keyboard where the user
    // left it.
    Unbind(wxEVT_ACTIVATE, &VDFrameBase::OnActivate, this);
    // The toolkit puts the keyboard on the first control as the window is
    // activated: look once it has.
    CallAfter([this] {
        VDBitmapButton* button = m_keys.GetDefaultButton();
        auto* focused = dynamic_cast<VDBitmapButton*>(FindFocus());
        if (button && focused && focused != button && IsDescendant(focused) && button->IsShownOnScreen() &&
            button->IsEnabled())
            button->SetFocus();
    });
}
