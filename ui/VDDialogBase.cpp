/*
 * Fills in a missing parent when the dialog is created and routes Return and Escape through m_keys
 * instead of the toolkit's escape id.
 */
#include "ui/VDDialogBase.h"

#include "ui/ChoiceFocus.h"

#include <wx/app.h>

wxIMPLEMENT_DYNAMIC_CLASS(VDDialogBase, wxDialog);

wxBEGIN_EVENT_TABLE(VDDialogBase, wxDialog)
    EVT_BUTTON(wxID_CANCEL, VDDialogBase::OnCancel)
wxEND_EVENT_TABLE()

VDDialogBase::VDDialogBase()
{
    TrackChoicesFocus(this);
}

bool VDDialogBase::Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                          const wxSize& size, long style, const wxString& name)
{
    if (!parent && wxTheApp)
        parent = wxTheApp->GetTopWindow();
    if (!wxDialog::Create(parent, id, title, position, size, style, name))
        return false;
    // Set after creation succeeds, so that Escape reaches the dialog only through m_keys.
    SetEscapeId(wxID_NONE);
    return true;
}

void VDDialogBase::SetDefaultButtons(int defaultId, int cancelId)
{
    m_keys.SetDefaultButtons(this, defaultId, cancelId, true);
}

void VDDialogBase::OnCancel(wxCommandEvent&)
{
    // The event is not skipped, so wxDialog's own cancel handling does not run too.
    EndDialog(wxID_CANCEL);
}
