#pragma once
// The keys of a player panel holding tools. A tool takes the focus when
// pressed; hidden while it holds it (play and pause take turns), it would
// take the keys away with it. GUI thread.

class wxPanel;
class wxWindow;

// Before the tool is hidden: the panel takes the focus itself when the tool
// holds it.
void PassFocusFromTool(wxWindow* tool, wxPanel* panel);
