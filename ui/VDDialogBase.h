#pragma once
// Base of the skinned dialogs. Their buttons are skinned image buttons, so
// the base gives Return and Escape to the buttons named by SetDefaultButtons
// (by convention 5100 and 5101) and leaves the toolkit's own Escape handling
// off: a dialog without a cancel button stays open on Escape. A click of
// 5101 that the dialog does not handle itself ends it with 5101, as 5100
// ends it with 5100. Its choices are tracked for the focus (ChoiceFocus).
// GUI thread.

#include "ui/DefaultButtonKeys.h"

#include <wx/dialog.h>

class VDDialogBase : public wxDialog
{
public:
    VDDialogBase();

    // Without a parent the application's top window becomes the parent.
    bool Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxDEFAULT_DIALOG_STYLE,
                const wxString& name = wxASCII_STR(wxDialogNameStr));

    // Called once the children exist: Return then clicks the button with the
    // default id and Escape the one with the cancel id (0 for none).
    void SetDefaultButtons(int defaultId, int cancelId);

    VDBitmapButton* GetDefaultButton() const { return m_keys.GetDefaultButton(); }
    VDBitmapButton* GetCancelButton() const { return m_keys.GetCancelButton(); }

private:
    void OnCancel(wxCommandEvent& event);

    DefaultButtonKeys m_keys;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(VDDialogBase);
    wxDECLARE_EVENT_TABLE();
};
