#pragma once
// A frame that helps another window of the program (a tool window, floating
// on its parent as its style asks) and that the user still reaches by
// Alt+Tab: the toolkit gives a tool window the state that keeps it out of
// the task bar, by which window managers leave it out of Alt+Tab too, and
// Show takes that state away. GUI thread.

#include <wx/frame.h>

class ToolFrame : public wxFrame
{
public:
    ToolFrame() = default;

    bool Show(bool show = true) override;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(ToolFrame);
};
