/*
 * Makes holders and has a window's show events lay its holder out again.
 */
#include "ui/TakeTurns.h"

#include <wx/panel.h>
#include <wx/sizer.h>

wxPanel* CreateTurnHolder(wxWindow* parent, int orient)
{
    auto* holder = new wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxNO_BORDER, wxS("panel"));
    holder->SetSizer(new wxBoxSizer(orient));
    return holder;
}

void LayOutHolderOnShow(wxWindow* window)
{
    window->Bind(wxEVT_SHOW, [window](wxShowEvent& event) {
        event.Skip();
        if (wxWindow* holder = window->GetParent()) {
            // The best size cached from before the change would still be reported, so it is
            // dropped first.
            holder->InvalidateBestSize();
            holder->Layout();
        }
    });
}
