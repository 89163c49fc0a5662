#include "platform/NativeDialog.h"

#include <wx/window.h>

#include <gtk/gtk.h>

namespace platform {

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

} // namespace platform
