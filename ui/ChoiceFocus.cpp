#include "ui/ChoiceFocus.h"

#include <wx/choice.h>
#include <wx/combobox.h>

#include <gtk/gtk.h>

#include <functional>

namespace {

using ButtonAction = std::function<void(GtkWidget*)>;

void VisitButtons(GtkWidget* child, gpointer action)
{
    if (GTK_IS_TOGGLE_BUTTON(child))
        (*static_cast<ButtonAction*>(action))(child);
    else if (GTK_IS_CONTAINER(child))
        gtk_container_forall(GTK_CONTAINER(child), &VisitButtons, action);
}

// The action on each button inside the control's native widget.
void ForEachButton(wxWindow* control, ButtonAction action)
{
    gtk_container_forall(GTK_CONTAINER(control->GetHandle()), &VisitButtons, &action);
}

// The button inside a choice took or lost the keyboard: the choice takes or
// loses it at once, as a control whose own native widget has the focus does.
// Told later, the program would name no window as focused meanwhile, and a
// key sent to it then would be taken for one that left the choice. The
// toolkit still draws the button's focus.
gboolean OnButtonFocusIn(GtkWidget*, GdkEventFocus*, gpointer choice)
{
    static_cast<wxWindow*>(choice)->GTKHandleFocusIn();
    return FALSE;
}

// The choice keeps the keyboard while its own list is open.
gboolean OnButtonFocusOut(GtkWidget*, GdkEventFocus*, gpointer choice)
{
    static_cast<wxWindow*>(choice)->GTKHandleFocusOut();
    return FALSE;
}

void TellOfButtonFocus(wxChoice* choice, GtkWidget* button)
{
    // The handlers' window, as they read it.
    wxWindow* window = choice;
    const auto handler = reinterpret_cast<void*>(&OnButtonFocusIn);
    if (g_signal_handler_find(button, static_cast<GSignalMatchType>(G_SIGNAL_MATCH_FUNC | G_SIGNAL_MATCH_DATA), 0, 0,
                              nullptr, handler, window))
        return;
    g_signal_connect(button, "focus-in-event", G_CALLBACK(&OnButtonFocusIn), window);
    g_signal_connect(button, "focus-out-event", G_CALLBACK(&OnButtonFocusOut), window);
    // The native widget, destroyed after the choice, moves the focus away.
    choice->Bind(wxEVT_DESTROY, [window, button](wxWindowDestroyEvent& event) {
        event.Skip();
        g_signal_handlers_disconnect_by_data(button, window);
    });
}

// A window realized inside the tracked one: the toolkit tells its parents of
// each, and a window realized again is tracked once. The button of a combo
// box is kept from Tab: the toolkit knows only the field as the combo box's,
// so the field is its one stop.
void OnRealized(wxWindowCreateEvent& event)
{
    event.Skip();
    if (auto* combo = wxDynamicCast(event.GetWindow(), wxComboBox))
        ForEachButton(combo, [](GtkWidget* button) { gtk_widget_set_can_focus(button, FALSE); });
    else if (auto* choice = wxDynamicCast(event.GetWindow(), wxChoice))
        ForEachButton(choice, [choice](GtkWidget* button) { TellOfButtonFocus(choice, button); });
}

} // namespace

void TrackChoicesFocus(wxWindow* window)
{
    window->Bind(wxEVT_CREATE, &OnRealized);
}
