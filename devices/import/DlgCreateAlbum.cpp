/*
 * Builds a small form by hand and ends the dialog only after the node has accepted the new name.
 * The constructor stores the node and the media type before anything else, since the title, the
 * label and the messages are chosen by that type. On OK the typed name is trimmed, checked for
 * being empty or too long, then handed to the node; a refusal at any of these steps shows a
 * message and returns with the dialog still open.
 */
#include "devices/import/DlgCreateAlbum.h"

#include "core/UserInterface.h"
#include "core/ZoltNode.h"
#include "ui/CentreWhenShown.h"
#include "ui/OkCancelButtons.h"
#include "ui/VDBitmapSizer.h"
#include "ui/XMLBitmapButton.h"
#include "ui/wxTrnspStaticText.h"

#include <wx/intl.h>
#include <wx/textctrl.h>

wxIMPLEMENT_DYNAMIC_CLASS(DlgCreateAlbum, VDDialogBase);

// OnOK does not skip its event, so no later handler closes the dialog on the button alone; the
// EndDialog at the end of OnOK is what lets a confirmed name through.
wxBEGIN_EVENT_TABLE(DlgCreateAlbum, VDDialogBase)
    EVT_BUTTON(wxID_OK, DlgCreateAlbum::OnOK)
wxEND_EVENT_TABLE()

namespace {

const long DIALOG_STYLE = wxRESIZE_BORDER | wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxMINIMIZE_BOX | wxMAXIMIZE_BOX;

} // namespace

DlgCreateAlbum::DlgCreateAlbum(ZoltNode* node, int mediaType, wxWindow* parent)
    : m_node(node), m_mediaType(mediaType)
{
    Create(parent, wxID_ANY, IsPhotoAlbum() ? _("Create new album") : _("Create new playlist"), wxDefaultPosition,
           wxDefaultSize, DIALOG_STYLE, wxS("dialog"));

    auto* frame = new VDBitmapSizer(wxVERTICAL, this, wxS("Dialogs"));
    auto* inner = new VDBitmapSizer(wxVERTICAL, this, wxS("PhotoWizard"));
    const wxString labelKey = IsPhotoAlbum() ? wxS("Enter album name:") : wxS("Enter playlist name:");
    inner->Add(new wxTrnspStaticText(this, 5105, labelKey, wxGetTranslation(labelKey), wxS("Dialogs"),
                                     wxDefaultPosition, wxDefaultSize, 0, wxS("staticText")),
               0, wxALL, 5);
    m_name = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER,
                            wxDefaultValidator, wxS("text"));
    inner->Add(m_name, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 5);
    frame->Add(inner, 1, wxEXPAND | wxTOP | wxLEFT | wxRIGHT, 10);

    wxBoxSizer* buttons = CreateOkCancelRow(this);
    // Width only: a square spacer would add its height under the buttons.
    buttons->Prepend(100, 0);
    frame->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 10);

    SetSizer(frame);
    PushBitmapSizerHandlers(this);
    // Laid out at its content's size before it is shown, which is also its
    // least: a window manager that maps it at some other size first can
    // neither squeeze the field nor cut off the buttons.
    frame->SetSizeHints(this);
    Layout();
    CentreWhenShown(this, wxBOTH);
    SetDefaultButtons(wxID_OK, wxID_CANCEL);
}

wxString DlgCreateAlbum::GetAlbumName() const
{
    // Trim changes the string it is called on, hence the copy: the field keeps the text as typed.
    // White space inside the name stays, so "  My  trip " gives "My  trip". Without a field, as
    // after the default constructor, the name is empty.
    return m_name ? wxString(m_name->GetValue()).Trim(true).Trim(false) : wxString();
}

void DlgCreateAlbum::ShowError(const wxString& text)
{
    ShowMessageBox(text, _("Error"), wxOK | wxCENTRE, this);
}

void DlgCreateAlbum::OnOK(wxCommandEvent&)
{
    // The default constructor leaves the node null; there is then nothing to create the album on,
    // and OK does nothing.
    if (!m_node)
        return;
    const wxString name = GetAlbumName();
    if (name.empty()) {
        ShowError(IsPhotoAlbum() ? _("Please enter a name for your new Album")
                                 : _("Please enter a name for your new Playlist"));
        return;
    }
    // Measured after trimming: 30 characters pass, 31 are refused, and blanks at the ends do not
    // count.
    if (name.length() > MAX_NAME_LENGTH) {
        ShowError(_("Too many characters in name"));
        return;
    }
    if (!m_node->CreateAlbum(m_mediaType, name)) {
        // A name in use is the usual refusal: say so plainly.
        if (m_node->HasAlbum(m_mediaType, name))
            ShowError(wxString::Format(IsPhotoAlbum() ? _("There is already an album named \"%s\".\n\nPlease choose "
                                                          "another name.")
                                                      : _("There is already a playlist named \"%s\".\n\nPlease "
                                                          "choose another name."),
                                       name));
        else
            ShowError(IsPhotoAlbum() ? _("Error creating Album, Please check that Album does not exist already.")
                                     : _("Error creating Playlist, Please check that Playlist does not exist "
                                         "already."));
        return;
    }
    EndDialog(wxID_OK);
}
