/*
 * Shows the album names of one media type in a list box and copies the chosen album's items into
 * the caller's ContentList. The constructor builds the controls and fills the list from the
 * library node; OnOK finds the album again by its name and rewrites the target. A double-click
 * takes the same path, by way of a posted OK button event.
 */
#include "phototools/DlgSelectAlbum.h"

#include "core/ContentList.h"
#include "core/NodeRegistry.h"
#include "core/UserInterface.h"
#include "core/ZoltNode.h"
#include "ui/VDBitmapSizer.h"
#include "ui/XMLBitmapButton.h"

#include <wx/intl.h>
#include <wx/listbox.h>

namespace {

// Null when there is no registry; both callers test for it.
ZoltNode* GetLibrary()
{
    NodeRegistry* registry = GetNodeRegistry();
    return registry ? registry->GetLibraryNode() : nullptr;
}

} // namespace

wxIMPLEMENT_DYNAMIC_CLASS(DlgSelectAlbum, VDDialogBase);

wxBEGIN_EVENT_TABLE(DlgSelectAlbum, VDDialogBase)
    EVT_BUTTON(wxID_OK, DlgSelectAlbum::OnOK)
    EVT_LISTBOX_DCLICK(DlgSelectAlbum::ID_ALBUMS, DlgSelectAlbum::OnDoubleClick)
wxEND_EVENT_TABLE()

DlgSelectAlbum::DlgSelectAlbum() = default;

// The target is tested before it is asked for its type; a null target or a type of 0 gives 1.
DlgSelectAlbum::DlgSelectAlbum(ContentList* target, wxWindow* parent)
    : m_target(target), m_mediaType(target && target->GetMediaType() != 0 ? target->GetMediaType() : 1)
{
    if (!Create(parent, wxID_ANY, _("Select Album"), wxDefaultPosition, wxDefaultSize,
                wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxMAXIMIZE_BOX | wxCLOSE_BOX | wxRESIZE_BORDER |
                    wxCLIP_CHILDREN,
                wxS("dialog")))
        return;
    const wxString container = wxS("Dialogs");
    const wxString button = wxS("dlg_btn_bottom.png");
    auto* outer = new VDBitmapSizer(wxVERTICAL, this, container);
    SetSizer(outer);
    m_albums = new wxListBox(this, ID_ALBUMS, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0, wxDefaultValidator,
                             wxS("listBox"));
    auto* ok = new XMLBitmapButton(this, wxID_OK, button, wxS("OK"), _("OK"), container);
    auto* cancel = new XMLBitmapButton(this, wxID_CANCEL, button, wxS("Cancel"), _("Cancel"), container);
    auto* inner = new VDBitmapSizer(wxVERTICAL, this, wxS("PhotoWizard"));
    inner->Add(m_albums, 1, wxEXPAND | wxBOTTOM, 10);
    // Proportion 1 gives the list all the extra height when the dialog grows; the gap and the
    // button row keep theirs.
    outer->Add(inner, 1, wxEXPAND);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(ok, 0, wxRIGHT, 5);
    buttons->Add(cancel, 0, wxRIGHT, 5);
    outer->Add(0, 40, 0, wxEXPAND);
    outer->Add(buttons, 0, wxALIGN_RIGHT | wxTOP, 5);
    SetInitialSize(GetBestSize());
    Centre(wxBOTH);
    SetDefaultButtons(wxID_OK, wxID_CANCEL);
    PushBitmapSizerHandlers(this);
    FillAlbums();
}

void DlgSelectAlbum::FillAlbums()
{
    ZoltNode* library = GetLibrary();
    // A failed load leaves the list empty but the dialog usable, and OK then finds no selection.
    if (!library || !library->LoadAlbums(m_mediaType))
        return;
    wxString name;
    while (library->GetNextAlbumName(m_mediaType, name))
        m_albums->Append(name);
}

void DlgSelectAlbum::OnOK(wxCommandEvent&)
{
    const int selected = m_albums->GetSelection();
    if (selected == wxNOT_FOUND) {
        ShowMessageBox(_("No Album Selected.\n\nPlease Select an Album."), wxS("Message"), wxOK | wxCENTRE, this);
        // Without EndModal the dialog stays open for another choice.
        return;
    }
    ZoltNode* library = GetLibrary();
    const ContentList* album = library ? library->SelectAlbum(m_mediaType, m_albums->GetString(selected)) : nullptr;
    if (m_target) {
        // Cleared only after a selection is certain, so the message above leaves the target's
        // items alone.
        m_target->Clear();
        for (int i = 0; album && i < album->GetCount(); ++i)
            m_target->Add(album->GetItem(i), false);
    }
    EndModal(wxID_OK);
}

void DlgSelectAlbum::OnDoubleClick(wxCommandEvent&)
{
    // Posted rather than handled here, so the dialog ends after the list box has finished with its
    // double-click.
    wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
    click.SetEventObject(this);
    wxPostEvent(this, click);
}
