#pragma once
// The bottom row of the skinned dialogs: "OK" (wxID_OK) and "Cancel"
// (wxID_CANCEL) drawn with "dlg_btn_bottom.png" in the "Dialogs" style, 5
// pixels apart. The caller places the row (right-aligned under the frame).
// Dialogs that end with their own results give the buttons other ids.

#include <wx/defs.h>

class wxBoxSizer;
class wxWindow;

wxBoxSizer* CreateOkCancelRow(wxWindow* dialog, int okId = wxID_OK, int cancelId = wxID_CANCEL);
