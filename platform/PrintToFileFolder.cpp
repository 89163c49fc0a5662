#include "platform/PrintToFileFolder.h"

#include <wx/cmndata.h>
#include <wx/gtk/print.h>

#include <gtk/gtk.h>

namespace platform {

void SetPrintToFileFolder(wxPrintData& data, const wxString& folder)
{
    // The settings are shared by the copies of data, the dialog's among them.
    auto* native = dynamic_cast<wxGtkPrintNativeData*>(data.GetNativeData());
    if (native && native->GetPrintConfig())
        gtk_print_settings_set(native->GetPrintConfig(), GTK_PRINT_SETTINGS_OUTPUT_DIR, folder.fn_str());
}

} // namespace platform
