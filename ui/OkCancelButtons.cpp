#include "ui/OkCancelButtons.h"

#include "ui/XMLBitmapButton.h"

#include <wx/intl.h>
#include <wx/sizer.h>

wxBoxSizer* CreateOkCancelRow(wxWindow* dialog)
{
    const wxString picture = wxS("dlg_btn_bottom.png");
    const wxString container = wxS("Dialogs");
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new XMLBitmapButton(dialog, wxID_OK, picture, wxS("OK"), _("OK"), container));
    row->Add(new XMLBitmapButton(dialog, wxID_CANCEL, picture, wxS("Cancel"), _("Cancel"), container), 0, wxLEFT, 5);
    return row;
}
