#pragma once
// Cancels every dialog shown modally while it lives, once the dialog's own
// loop runs; counts them.

#include <wx/dialog.h>
#include <wx/modalhook.h>

namespace test {

class CancelDialogs : public wxModalDialogHook
{
public:
    CancelDialogs() { Register(); }
    ~CancelDialogs() override { Unregister(); }
    int shown = 0;

protected:
    int Enter(wxDialog* dialog) override
    {
        ++shown;
        dialog->CallAfter([dialog] { dialog->EndModal(wxID_CANCEL); });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}
};

} // namespace test
