#pragma once
// The bottom row of the skinned dialogs: "OK" (wxID_OK) and "Cancel"
// (wxID_CANCEL) drawn with "dlg_btn_bottom.png" in the "Dialogs" style, 5
// pixels apart. The caller places the row (right-aligned under the frame).

class wxBoxSizer;
class wxWindow;

wxBoxSizer* CreateOkCancelRow(wxWindow* dialog);
