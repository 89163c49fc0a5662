/*
 * Lets the user tick the tracks to rip and name the playlist they go to. RunRipCD is the whole
 * route: it checks the node, shows the dialog over the node's own track list and a local name
 * string, and hands both to StartBatchRip. OnOK writes the chosen name through the caller's
 * pointer, so that string must outlive the dialog. Cancelling leaves the name alone, but ticks
 * already changed in the list are not put back.
 */
#include "cd/nodes/DlgRipCD.h"

#include "cd/nodes/NodeAudioCD.h"
#include "cd/nodes/RipCDGrid.h"
#include "core/ContentItem.h"
#include "core/ContentList.h"
#include "core/NodeRegistry.h"
#include "core/UserInterface.h"
#include "ui/OkCancelButtons.h"
#include "ui/VDBitmapSizer.h"
#include "ui/XMLRadioButton.h"
#include "ui/wxTrnspStaticText.h"

#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

wxIMPLEMENT_DYNAMIC_CLASS(DlgRipCD, VDDialogBase);

wxBEGIN_EVENT_TABLE(DlgRipCD, VDDialogBase)
    EVT_PAINT(DlgRipCD::OnPaint)
    EVT_BUTTON(DlgRipCD::ID_OK, DlgRipCD::OnOK)
    EVT_BUTTON(DlgRipCD::ID_CANCEL, DlgRipCD::OnCancelButton)
    EVT_SIZE(DlgRipCD::OnSize)
wxEND_EVENT_TABLE()

DlgRipCD::DlgRipCD(wxWindow* parent, ContentList* tracks, wxString* playlistName, wxWindowID id,
                   const wxString& title, const wxPoint& position, const wxSize& size, long style)
    : m_tracks(tracks), m_playlistName(playlistName)
{
    // A null list, or one owned by another kind of node, leaves the disc id empty.
    if (tracks) {
        if (auto* node = dynamic_cast<NodeAudioCD*>(tracks->GetOwner()))
            m_discId = node->GetDiscId();
    }
    Create(parent, id, title.empty() ? _("Rip CD") : title, position, size, style);
    // The grid is made by CreateControls inside Create, so the tracks can be handed over only now.
    m_grid->SetContentList(tracks);
    SetDefaultButtons(ID_OK, ID_CANCEL);
    PushBitmapSizerHandlers(this);
    // A size wider than 600 or higher than 500 is kept, and anything else becomes 600 by 500. The
    // default of 400 by 300 is therefore enlarged, while 700 by 300 stays as given.
    SetSize(size.x > 600 || size.y > 500 ? size : wxSize(600, 500));
}

bool DlgRipCD::Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                      const wxSize& size, long style)
{
    // Keeps command events of the controls from travelling past the dialog to its parent window.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    if (!VDDialogBase::Create(parent, id, title, position, size, style, wxS("dialog")))
        return false;
    SetMinSize(wxSize(400, 300));
    CreateControls();
    Layout();
    Centre(wxBOTH);
    return true;
}

void DlgRipCD::CreateControls()
{
    auto* panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER,
                              wxS("panel"));
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(panel, 1, wxEXPAND);
    SetSizer(top);

    auto* outer = new VDBitmapSizer(wxVERTICAL, panel, wxS("Dialogs"));
    auto* inner = new VDBitmapSizer(wxVERTICAL, panel, wxS("PhotoWizard"));
    outer->Add(inner, 1, wxEXPAND | wxALL, 18);

    m_grid = new RipCDGrid(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL | wxNO_BORDER,
                           wxS("MusicDetailsControl"));
    inner->Add(m_grid, 1, wxEXPAND | wxALL, 10);
    const wxString labelKey = wxS("Add ripped tracks to:");
    inner->Add(new wxTrnspStaticText(panel, 5105, labelKey, wxGetTranslation(labelKey), wxDefaultPosition,
                                     wxDefaultSize, 0, wxS("staticText")),
               0, wxLEFT | wxRIGHT | wxTOP, 10);

    auto* choices = new wxFlexGridSizer(2, 2, 7, 3);
    choices->AddGrowableCol(1, 1);
    const wxString newKey = wxS("New playlist:");
    // wxRB_GROUP opens the group; the second button is made without it and so joins, which makes
    // the two exclusive.
    m_newPlaylist = new XMLRadioButton(panel, ID_NEW_PLAYLIST, newKey, wxGetTranslation(newKey), wxRB_GROUP,
                                       wxS("PhotoWizard"));
    m_newPlaylist->SetValue(true);
    choices->Add(m_newPlaylist);
    m_nameField = new wxTextCtrl(panel, ID_PLAYLIST_NAME, m_playlistName ? *m_playlistName : wxString(),
                                 wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, wxS("text"));
    choices->Add(m_nameField, 1, wxEXPAND);
    const wxString existingKey = wxS("Existing playlist:");
    m_existingPlaylist = new XMLRadioButton(panel, ID_EXISTING_PLAYLIST, existingKey,
                                            wxGetTranslation(existingKey), 0, wxS("PhotoWizard"));
    m_existingPlaylist->SetValue(false);
    choices->Add(m_existingPlaylist);
    m_playlists = new wxChoice(panel, ID_PLAYLIST_CHOICE, wxDefaultPosition, m_nameField->GetSize(), 0, nullptr, 0,
                               wxDefaultValidator, wxS("choice"));
    choices->Add(m_playlists, 1, wxEXPAND);
    inner->Add(choices, 0, wxEXPAND | wxALL, 10);

    NodeRegistry* nodes = GetNodeRegistry();
    // Without a registry or a library node the list of existing playlists just stays empty.
    if (ZoltNode* library = nodes ? nodes->GetLibraryNode() : nullptr) {
        // The result decides only whether the first entry is preselected. Names are appended in
        // either case, until GetNextPlaylistName returns false.
        const bool loaded = library->LoadPlaylists();
        wxString name;
        while (library->GetNextPlaylistName(name))
            m_playlists->Append(name);
        if (loaded && !m_playlists->IsEmpty())
            m_playlists->SetSelection(0);
    }

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(5, 5, 1);
    buttons->Add(CreateOkCancelRow(panel, ID_OK, ID_CANCEL), 0, wxRIGHT | wxALIGN_BOTTOM, 5);
    outer->Add(buttons, 0, wxEXPAND | wxTOP, 10);
    panel->SetSizer(outer);
    outer->SetSizeHints(panel);
}

void DlgRipCD::OnOK(wxCommandEvent&)
{
    bool anyChecked = false;
    // Stops at the first ticked track. A null or empty list leaves the flag false, so the message
    // is shown and the dialog stays open.
    for (int i = 0; m_tracks && i < m_tracks->GetCount() && !anyChecked; ++i)
        anyChecked = m_tracks->GetItem(i)->IsChecked();
    if (!anyChecked) {
        ShowMessageBox(_("To rip you need to have at least one song selected. If you want to cancel, press "
                         "\"Cancel\" button."),
                       _("Message"), wxOK, this);
        return;
    }
    wxString name;
    if (m_newPlaylist->GetValue()) {
        name = m_nameField->GetValue();
        // Only a new playlist needs a typed name; returning here keeps the dialog open for another
        // try.
        if (name.empty()) {
            ShowMessageBox(_("Please enter the new playlist name for your ripped tracks"), _("Message"), wxOK, this);
            return;
        }
    } else {
        name = m_playlists->GetStringSelection();
    }
    // Has to be written before the dialog ends, since the caller reads its string once the modal
    // loop returns.
    if (m_playlistName)
        *m_playlistName = name;
    EndDialog(ID_OK);
}

void DlgRipCD::OnCancelButton(wxCommandEvent&)
{
    EndDialog(ID_CANCEL);
}

void DlgRipCD::OnSize(wxSizeEvent& event)
{
    event.Skip();
    Layout();
    // Size events can arrive while the window is still being created, before CreateControls has
    // made the grid.
    if (m_grid)
        m_grid->FitColumnsToWidth();
}

bool DlgRipCD::RunRipCD(wxWindow* parent, NodeAudioCD* node)
{
    if (!node)
        return false;
    // The batch ripper is tested besides the busy state because it stays in place after
    // OnRipCancelled, until OnRipStopped drops it.
    if (node->IsBusy() || node->GetBatchRipper()) {
        ShowMessageBox(_("CD is already being ripped."), _("Message"), wxOK, parent);
        return false;
    }
    // This check has a side effect: when a track of the disc is playing, CanRip has the playback
    // stopped.
    if (!node->CanRip()) {
        ShowMessageBox(_("CD is playing. You can not rip and play simultaneously."), _("Message"), wxOK, parent);
        return false;
    }
    wxString playlistName = node->GetName();
    ContentList* tracks = node->GetContentList(ContentItem::MEDIA_MUSIC);
    // The inner scope destroys the dialog before the rip starts. The result and the list are taken
    // out of it first, and playlistName already holds the choice.
    int result;
    {
        DlgRipCD dialog(parent, tracks, &playlistName);
        result = dialog.ShowModal();
        tracks = dialog.GetTracks();
    }
    return result == ID_OK && node->StartBatchRip(playlistName, tracks);
}
