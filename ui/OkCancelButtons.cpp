/*
 * Builds both buttons as children of the dialog and returns them in a new sizer, which the caller
 * must add to another sizer or delete.
 */
#include "ui/OkCancelButtons.h"

#include "ui/XMLBitmapButton.h"

#include <wx/intl.h>
#include <wx/sizer.h>

wxBoxSizer* CreateOkCancelRow(wxWindow* dialog, int okId, int cancelId)
{
    const wxString picture = wxS("dlg_btn_bottom.png");
    const wxString container = wxS("Dialogs");
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new XMLBitmapButton(dialog, okId, picture, wxS("OK"), _("OK"), container));
    row->Add(new XMLBitmapButton(dialog, cancelId, picture, wxS("Cancel"), _("Cancel"), container), 0, wxLEFT, 5);
    return row;
}
