/*
 * Moves the focus to the panel itself, where plain SetFocus could pick a child.
 */
#include "ui/ToolFocus.h"

#include <wx/panel.h>

void PassFocusFromTool(wxWindow* tool, wxPanel* panel)
{
    if (tool && panel && tool->HasFocus())
        panel->SetFocusIgnoringChildren();
}
