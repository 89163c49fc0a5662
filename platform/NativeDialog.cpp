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

} // namespace platform
