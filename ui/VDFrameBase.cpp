#include "ui/VDFrameBase.h"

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

void VDFrameBase::SetDefaultButtons(int defaultId, int cancelId, bool hookKeys)
{
    m_keys.SetDefaultButtons(this, defaultId, cancelId, hookKeys);
}
