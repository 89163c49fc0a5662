#pragma once
// The modal windows open now, as the toolkit's modal hook reports them (its
// own dialogs and the desktop's message boxes alike), so that an end request
// can close them first: the code that opened one still runs after it ends,
// and must find the windows it works on. A message box captioned "Message"
// gets that title, which the toolkit leaves off. GUI thread.

#include <wx/modalhook.h>
#include <wx/weakref.h>

#include <vector>

class ModalWindows : public wxModalDialogHook
{
public:
    ModalWindows() = default;
    ModalWindows(const ModalWindows&) = delete;
    ModalWindows& operator=(const ModalWindows&) = delete;

    bool IsAnyOpen() const { return !m_open.empty(); }
    // Ends each open one as its Cancel would, the innermost first.
    void CancelAll();

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog* dialog) override;

private:
    struct Open
    {
        wxDialog* dialog;
        wxWeakRef<wxWindow> owner;
    };
    std::vector<Open> m_open;
};
