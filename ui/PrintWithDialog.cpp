/*
 * Runs the dialog on a copy of the caller's settings and copies the choices back after a
 * successful print.
 */
#include "ui/PrintWithDialog.h"

#include "core/ProgramFolders.h"
#include "platform/PrintToFileFolder.h"

#include <wx/print.h>

bool PrintWithDialog(wxWindow* parent, wxPrintout& printout, wxPrintData& data)
{
    // Must come before dialogData takes its copy, or the dialog would not see the folder.
    platform::SetPrintToFileFolder(data, GetDocumentsOrHomeFolder());
    wxPrintDialogData dialogData(data);
    wxPrinter printer(&dialogData);
    if (!printer.Print(parent, &printout, true))
        return false;
    data = printer.GetPrintDialogData().GetPrintData();
    return true;
}
