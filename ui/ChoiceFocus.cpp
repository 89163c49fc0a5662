#include "ui/ChoiceFocus.h"

#include <wx/choice.h>
#include <wx/combobox.h>

#include <gtk/gtk.h>

namespace {

// Whether the keyboard is in the native control: a window that is not active
// moves its focus child too, when it is shown or hidden, and must not take
// the keys back from the window that has them.
bool HasKeys(GtkWidget* native)
{
    GtkWidget* top = gtk_widget_get_toplevel(native);
    GtkWidget* focus = GTK_IS_WINDOW(top) ? gtk_window_get_focus(GTK_WINDOW(top)) : nullptr;
    return focus && gtk_widget_has_focus(focus) && gtk_widget_is_ancestor(focus, native);
}

// The native control's child on the way to the focused button changed; null
// when the focus left it.
void OnFocusChild(void*, void* child, void* data)
{
    auto* choice = static_cast<wxChoice*>(data);
    // Once the button has the focus: told while it takes it, the toolkit
    // would give it the focus a second time.
    if (child)
        choice->CallAfter([choice] {
            if (HasKeys(choice->GetHandle()) && wxWindow::FindFocus() != choice)
                choice->SetFocus();
        });
}

// The button of a combo box's native control: the toolkit knows only the
// field as the combo box's, so the field is its one stop.
void KeepButtonFromTab(GtkWidget* child, gpointer)
{
    if (GTK_IS_TOGGLE_BUTTON(child))
        gtk_widget_set_can_focus(child, FALSE);
    else if (GTK_IS_CONTAINER(child))
        gtk_container_forall(GTK_CONTAINER(child), &KeepButtonFromTab, nullptr);
}

// A window realized inside the tracked one: the toolkit tells its parents of
// each, and a window realized again is tracked once.
void OnRealized(wxWindowCreateEvent& event)
{
    event.Skip();
    if (auto* combo = wxDynamicCast(event.GetWindow(), wxComboBox)) {
        gtk_container_forall(GTK_CONTAINER(combo->GetHandle()), &KeepButtonFromTab, nullptr);
        return;
    }
    auto* choice = wxDynamicCast(event.GetWindow(), wxChoice);
    if (!choice)
        return;
    auto* native = G_OBJECT(choice->GetHandle());
    const auto handler = reinterpret_cast<void*>(&OnFocusChild);
    if (!g_signal_handler_find(native, static_cast<GSignalMatchType>(G_SIGNAL_MATCH_FUNC | G_SIGNAL_MATCH_DATA), 0,
                               0, nullptr, handler, choice))
        g_signal_connect(native, "set-focus-child", G_CALLBACK(&OnFocusChild), choice);
}

} // namespace

void TrackChoicesFocus(wxWindow* window)
{
    window->Bind(wxEVT_CREATE, &OnRealized);
}
