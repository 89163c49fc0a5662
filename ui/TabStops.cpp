#include "ui/TabStops.h"

#include <wx/window.h>

#include <gtk/gtk.h>

#include <algorithm>
#include <vector>

namespace {

bool IsStop(wxWindow* window)
{
    return gtk_widget_get_can_focus(window->GetConnectWidget());
}

// The stops inside the window in tab order; the first and past-the-last
// index of those inside `within` go to the bounds.
void CollectStops(wxWindow* window, const wxWindow* within, std::vector<wxWindow*>& stops, size_t& first,
                  size_t& last)
{
    if (window == within)
        first = stops.size();
    if (!window->IsTopLevel() && IsStop(window)) {
        stops.push_back(window);
    } else {
        for (wxWindow* child : window->GetChildren()) {
            if (child->IsShown() && child->IsEnabled() && !child->IsTopLevel() && child->AcceptsFocusFromKeyboard())
                CollectStops(child, within, stops, first, last);
        }
    }
    if (window == within)
        last = stops.size();
}

} // namespace

bool MoveFocusByTab(wxWindow* from, bool forward)
{
    wxWindow* top = from ? wxGetTopLevelParent(from) : nullptr;
    if (!top)
        return false;
    std::vector<wxWindow*> stops;
    size_t first = 0;
    size_t last = 0;
    CollectStops(top, from, stops, first, last);
    stops.erase(stops.begin() + first, stops.begin() + last);
    if (stops.empty())
        return false;
    // From the stop after the window round to the one before it.
    std::rotate(stops.begin(), stops.begin() + first % stops.size(), stops.end());
    gtk_widget_grab_focus((forward ? stops.front() : stops.back())->GetConnectWidget());
    return true;
}
