#include "ui/RaiseOpenWindow.h"

#include "ui/ShowToolWindow.h"

#include <wx/app.h>
#include <wx/toplevel.h>

bool RaiseOpenWindow(const wxString& name)
{
    for (wxWindow* window : wxTopLevelWindows) {
        // Closing only queues a top-level window for deletion: raising it
        // would leave the user with nothing once the queue runs.
        if (window->GetName() == name && !window->IsBeingDeleted() && !wxPendingDelete.Member(window)) {
            ShowToolWindow(window);
            window->SetFocus();
            return true;
        }
    }
    return false;
}
