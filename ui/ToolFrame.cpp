/*
 * Lists the frame for window switching before it is shown; hiding skips that step.
 */
#include "ui/ToolFrame.h"

#include "platform/X11Window.h"

wxIMPLEMENT_DYNAMIC_CLASS(ToolFrame, wxFrame);

bool ToolFrame::Show(bool show)
{
    if (show)
        platform::ListForWindowSwitching(this);
    return wxFrame::Show(show);
}
