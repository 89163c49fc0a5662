#include "ui/TabStops.h"

#include <wx/panel.h>
#include <wx/weakref.h>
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

struct Chain
{
    wxPanel* panel;
    std::vector<wxWeakRef<wxWindow>> inner;
};

// The toolkit walks Tab through the panel (direction is Tab or Shift+Tab, or
// an arrow): the next stop of the chain takes the keys, or none does and the
// walk goes on past the panel.
gboolean OnChainFocus(GtkWidget* widget, GtkDirectionType direction, gpointer data)
{
    if (direction != GTK_DIR_TAB_FORWARD && direction != GTK_DIR_TAB_BACKWARD)
        return FALSE;
    const auto* chain = static_cast<const Chain*>(data);
    std::vector<wxWindow*> stops{chain->panel};
    for (wxWindow* window : chain->inner) {
        if (window && window->IsShown() && window->IsEnabled())
            stops.push_back(window);
    }
    const bool forward = direction == GTK_DIR_TAB_FORWARD;
    const auto at = std::find(stops.begin(), stops.end(), wxWindow::FindFocus());
    // From elsewhere the walk enters at the end it comes to.
    const ptrdiff_t next = at == stops.end() ? (forward ? 0 : ptrdiff_t(stops.size()) - 1)
                                             : (at - stops.begin()) + (forward ? 1 : -1);
    // The toolkit's own handling of a stop that takes the focus itself would
    // take the keys back to the panel.
    g_signal_stop_emission_by_name(widget, "focus");
    if (next < 0 || next >= ptrdiff_t(stops.size()))
        return FALSE;
    if (stops[next] == chain->panel)
        chain->panel->SetFocusIgnoringChildren();
    else
        stops[next]->SetFocus();
    return TRUE;
}

void DeleteChain(gpointer data, GClosure*)
{
    delete static_cast<Chain*>(data);
}

} // namespace

void ChainTabStops(wxPanel* panel, const std::vector<wxWindow*>& inner)
{
    auto* chain = new Chain{panel, {}};
    for (wxWindow* window : inner) {
        if (window)
            chain->inner.emplace_back(window);
    }
    g_signal_connect_data(panel->GetHandle(), "focus", G_CALLBACK(&OnChainFocus), chain, &DeleteChain,
                          GConnectFlags(0));
}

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
    // As the toolkit's own walk enters a stop, so that a chain of stops
    // (ChainTabStops) is entered at the right end.
    gtk_widget_child_focus((forward ? stops.front() : stops.back())->GetConnectWidget(),
                           forward ? GTK_DIR_TAB_FORWARD : GTK_DIR_TAB_BACKWARD);
    return true;
}
