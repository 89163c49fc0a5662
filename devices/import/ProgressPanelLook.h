#pragma once
// The parts every progress panel under the node tree is made of: the skin's
// "ProgressWindow" frame as the panel's sizer, transparent texts styled from
// "Dialogs", the busy animation and the stop button. GUI thread.

#include <wx/string.h>

class VDAnimateCtl;
class VDBitmapButton;
class VDBitmapSizer;
class wxTrnspStaticText;
class wxWindow;

// Ids the panels give their texts and their stop button.
const int PROGRESS_TEXT_ID = 5105;
const int PROGRESS_STOP_ID = 6154;

// The frame that paints the panel's background, installed as its sizer.
VDBitmapSizer* CreateProgressFrame(wxWindow* panel);

// A text line showing the key's translation.
wxTrnspStaticText* CreateProgressText(wxWindow* panel, const wxString& key);

// The busy animation from the strip at that path; null when the strip does
// not load, so a skin without it still gets a working panel.
VDAnimateCtl* CreateProgressAnimation(wxWindow* panel, const wxString& stripPath);
// The strip's path, preferring the language sub-folder.
wxString FindProgressAnimation();
// The strip's path straight in the graphics folder.
wxString GetProgressAnimationPath();

// Runs the animation while the panel shows; null is ignored.
void RunProgressAnimation(VDAnimateCtl* animation, bool run);

VDBitmapButton* CreateStopButton(wxWindow* panel);
