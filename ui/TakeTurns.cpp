#include "ui/TakeTurns.h"

#include <wx/window.h>

void LayOutHolderOnShow(wxWindow* window)
{
    window->Bind(wxEVT_SHOW, [window](wxShowEvent& event) {
        event.Skip();
        if (wxWindow* holder = window->GetParent()) {
            holder->InvalidateBestSize();
            holder->Layout();
        }
    });
}
