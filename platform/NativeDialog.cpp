#include "platform/NativeDialog.h"

#include <wx/window.h>

#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

namespace platform {

namespace {

#ifdef GDK_WINDOWING_X11
void PresentNow(GtkWidget* widget)
{
    gtk_window_present_with_time(GTK_WINDOW(widget), gdk_x11_get_server_time(gtk_widget_get_window(widget)));
}

gboolean OnFirstMap(GtkWidget* widget, GdkEvent*, gpointer)
{
    g_signal_handlers_disconnect_by_func(widget, reinterpret_cast<gpointer>(OnFirstMap), nullptr);
    PresentNow(widget);
    return FALSE;
}
#endif

} // namespace

bool CancelNativeDialog(wxWindow* dialog)
{
    GtkWidget* widget = dialog ? dialog->GetHandle() : nullptr;
    if (!widget || !GTK_IS_DIALOG(widget))
        return false;
    gtk_dialog_response(GTK_DIALOG(widget), GTK_RESPONSE_CANCEL);
    return true;
}

void SetNativeDialogTitle(wxWindow* dialog, const wxString& title)
{
    GtkWidget* widget = dialog ? dialog->GetHandle() : nullptr;
    if (widget && GTK_IS_WINDOW(widget))
        gtk_window_set_title(GTK_WINDOW(widget), title.utf8_str());
}

wxString GetNativeDialogTitle(wxWindow* dialog)
{
    GtkWidget* widget = dialog ? dialog->GetHandle() : nullptr;
    const char* title = widget && GTK_IS_WINDOW(widget) ? gtk_window_get_title(GTK_WINDOW(widget)) : nullptr;
    return title ? wxString::FromUTF8(title) : wxString();
}

void FocusNativeDialog(wxWindow* dialog)
{
    GtkWidget* widget = dialog ? dialog->GetHandle() : nullptr;
    GdkWindow* window = widget && GTK_IS_WINDOW(widget) ? gtk_widget_get_window(widget) : nullptr;
    if (!window)
        return;
#ifdef GDK_WINDOWING_X11
    // A window shown without a time of the user's input gets none from the
    // toolkit, and the window manager keeps the keyboard where it was; the
    // X server's time now stands for the start the user just made. A window
    // manager takes the request only once it shows the window.
    if (!GDK_IS_X11_WINDOW(window) || gdk_x11_display_get_user_time(gdk_window_get_display(window)) != 0)
        return;
    if (!(gdk_window_get_state(window) & GDK_WINDOW_STATE_WITHDRAWN)) {
        PresentNow(widget);
        return;
    }
    g_signal_connect(widget, "map-event", G_CALLBACK(OnFirstMap), nullptr);
#endif
}

} // namespace platform
