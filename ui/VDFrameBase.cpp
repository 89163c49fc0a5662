#include "ui/VDFrameBase.h"

#include "platform/X11Window.h"
#include "ui/AppState.h"

wxIMPLEMENT_DYNAMIC_CLASS(VDFrameBase, wxFrame);

VDFrameBase::VDFrameBase()
{
    if (AppState* state = GetAppState())
        state->AddToolWindow();
}

VDFrameBase::~VDFrameBase()
{
    if (AppState* state = GetAppState())
        state->RemoveToolWindow();
}

bool VDFrameBase::Show(bool show)
{
    if (show)
        platform::ListForWindowSwitching(this);
    return wxFrame::Show(show);
}

void VDFrameBase::SetDefaultButtons(int defaultId, int cancelId, bool hookKeys)
{
    m_keys.SetDefaultButtons(this, defaultId, cancelId, hookKeys);
}
