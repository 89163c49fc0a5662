/*
 * Builds the scan dialog's controls and gathers the user's choice in one record, m_data. The
 * constructor makes the window, then the controls with their starting state, and last lets the
 * skin's presets act on the media boxes, so each step finds what the one before it made. The radio
 * handlers write the scan mode at once and switch the folder field to match. Media types, the
 * album flag and the folder stay in their controls until OnStartSearch checks them and copies them
 * over.
 */
#include "devices/import/DlgImportMedia.h"

#include "core/UserInterface.h"
#include "ui/ControlsDocument.h"
#include "ui/ImportMediaPresets.h"
#include "ui/VDBitmapSizer.h"
#include "ui/XMLBitmapButton.h"
#include "ui/XMLCheckBox.h"
#include "ui/XMLRadioButton.h"
#include "ui/wxTrnspStaticText.h"

#include <wx/dirdlg.h>
#include <wx/intl.h>
#include <wx/textctrl.h>

wxBEGIN_EVENT_TABLE(DlgImportMedia, VDDialogBase)
    EVT_RADIOBUTTON(DlgImportMedia::ID_COMMON_FOLDERS, DlgImportMedia::OnCommonFolders)
    EVT_RADIOBUTTON(DlgImportMedia::ID_SELECTED_FOLDER, DlgImportMedia::OnSelectedFolder)
    EVT_BUTTON(DlgImportMedia::ID_BROWSE, DlgImportMedia::OnBrowse)
    EVT_BUTTON(DlgImportMedia::ID_START_SEARCH, DlgImportMedia::OnStartSearch)
wxEND_EVENT_TABLE()

namespace {

const wxString kDialogs = wxS("Dialogs");
const wxString kWizard = wxS("PhotoWizard");

} // namespace

DlgImportMedia::DlgImportMedia(int skinItemId, wxWindow* parent, wxWindowID id) : m_skinItemId(skinItemId)
{
    // The base class is spelled out because the Create() of this class hides its namesake. The
    // window has to exist first, as each control takes it as parent. DoGetBestSize reads no
    // member, so it can be called this early.
    VDDialogBase::Create(parent, id, _("Scan computer"), wxDefaultPosition, DoGetBestSize(),
                         wxRESIZE_BORDER | wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxMINIMIZE_BOX | wxMAXIMIZE_BOX,
                         wxS("DlgImportMedia"));
    Create();
    ApplyPresets();
}

XMLCheckBox* DlgImportMedia::GetMediaBox(int mediaBit) const
{
    // The value is one bit, not a mask: 3, photos and videos together, gives null.
    switch (mediaBit) {
    case 1:
        return m_photos;
    case 2:
        return m_videos;
    case 4:
        return m_music;
    default:
        return nullptr;
    }
}

wxSize DlgImportMedia::DoGetBestSize() const
{
    return wxSize(430, 340);
}

void DlgImportMedia::Create()
{
    auto* outer = new VDBitmapSizer(wxVERTICAL, this, kDialogs);
    auto* inner = new VDBitmapSizer(wxVERTICAL, this, kWizard);
    outer->Add(inner, 1, wxEXPAND | wxALL, 5);

    auto* types = new wxBoxSizer(wxHORIZONTAL);
    types->Add(new wxTrnspStaticText(this, ID_LABEL, wxS("Search for media type:"), _("Search for media type:"),
                                     kDialogs),
               0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 10);
    m_photos = new XMLCheckBox(this, ID_PHOTOS, wxS("Photos"), _("Photos"), kWizard);
    m_videos = new XMLCheckBox(this, ID_VIDEOS, wxS("Videos"), _("Videos"), kWizard);
    m_music = new XMLCheckBox(this, ID_MUSIC, wxS("Music"), _("Music"), kWizard);
    for (XMLCheckBox* box : {m_photos, m_videos, m_music})
        types->Add(box, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 10);
    inner->Add(types, 0, wxALL, 10);

    inner->Add(new wxTrnspStaticText(this, ID_LABEL, wxS("Search In:"), _("Search In:"), kDialogs), 0,
               wxLEFT | wxRIGHT | wxTOP, 10);
    inner->AddSpacer(20);
    // wxRB_GROUP opens the group and the next button, made without it, joins, so the two exclude
    // each other.
    m_commonFolders = new XMLRadioButton(this, ID_COMMON_FOLDERS, wxS("Most commonly used media folders"),
                                         _("Most commonly used media folders"), wxRB_GROUP, kWizard);
    m_selectedFolder = new XMLRadioButton(this, ID_SELECTED_FOLDER, wxS("Selected folder"), _("Selected folder"),
                                          kWizard);
    inner->Add(m_commonFolders, 0, wxLEFT | wxRIGHT | wxTOP, 10);
    inner->Add(m_selectedFolder, 0, wxLEFT | wxRIGHT | wxTOP, 10);

    auto* folderRow = new wxBoxSizer(wxHORIZONTAL);
    m_folder = new wxTextCtrl(this, ID_FOLDER, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER,
                              wxDefaultValidator, wxS("text"));
    m_browse = new XMLBitmapButton(this, ID_BROWSE, wxS("wiz_btn_body_half.png"), wxS("Browse"), _("Browse"),
                                   kDialogs);
    folderRow->Add(m_folder, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    folderRow->Add(m_browse, 0, wxALIGN_CENTER_VERTICAL);
    inner->Add(folderRow, 0, wxEXPAND | wxALL, 10);

    inner->AddSpacer(20);
    m_albums = new XMLCheckBox(this, ID_ALBUMS, wxS("Create album or playlist for each folder with media"),
                               _("Create album or playlist for each folder with media"), kWizard, wxDefaultPosition,
                               wxSize(-1, 40));
    inner->Add(m_albums, 0, wxLEFT | wxRIGHT, 10);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new XMLBitmapButton(this, ID_START_SEARCH, wxS("dlg_btn_bottom.png"), wxS("Start Search"),
                                     _("Start Search"), kDialogs),
                 0, wxRIGHT, 5);
    buttons->Add(new XMLBitmapButton(this, ID_CANCEL, wxS("dlg_btn_bottom.png"), wxS("Cancel"), _("Cancel"),
                                     kDialogs));
    outer->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM | wxTOP, 20);

    SetSizer(outer);
    // Wider lettering than the skin was drawn for grows the dialog rather
    // than cutting controls off.
    const wxSize needed = outer->GetMinSize();
    SetMinClientSize(needed);
    wxSize client = GetClientSize();
    // Takes the larger value per direction: a client area of 430 by 310 with 470 by 300 needed
    // becomes 470 by 310.
    client.IncTo(needed);
    SetClientSize(client);
    PushBitmapSizerHandlers(this);
    SetDefaultButtons(ID_START_SEARCH, ID_CANCEL);

    // Mode, button and folder field are set together here because the handlers that keep them in
    // step run only on radio events.
    m_data.m_scanMode = MediaImportData::SCAN_STANDARD_FOLDERS;
    m_commonFolders->SetValue(true);
    const ControlsDocument* skin = GetControlsDocument();
    // Ticked unless a skin is loaded and asks for no playlists; without a skin it is ticked.
    m_albums->SetValue(!(skin && skin->DontCreatePlaylists()));
    EnableFolderChoice(false);
    Layout();
}

void DlgImportMedia::ApplyPresets()
{
    // Laid out again afterwards because the presets decide which boxes are offered, which changes
    // the row.
    ApplyImportMediaPresets(m_skinItemId, GetMediaBoxes());
    Layout();
}

MediaTypeBoxes DlgImportMedia::GetMediaBoxes() const
{
    // Filled by position, so photos, videos and music must stay in the order of the struct's
    // fields.
    return MediaTypeBoxes{m_photos, m_videos, m_music};
}

void DlgImportMedia::EnableFolderChoice(bool enable)
{
    // The two calls take opposite senses: SetDisabled wants the negated flag. Text typed earlier
    // stays in the disabled field and is there again when the user switches back.
    m_browse->SetDisabled(!enable);
    m_folder->Enable(enable);
}

void DlgImportMedia::OnCommonFolders(wxCommandEvent& event)
{
    m_data.m_scanMode = MediaImportData::SCAN_STANDARD_FOLDERS;
    EnableFolderChoice(false);
}

void DlgImportMedia::OnSelectedFolder(wxCommandEvent& event)
{
    m_data.m_scanMode = MediaImportData::SCAN_ONE_FOLDER;
    EnableFolderChoice(true);
}

void DlgImportMedia::OnBrowse(wxCommandEvent& event)
{
    wxDirDialog chooser(this, _("Choose Folder to Scan for media"), wxString(), wxDD_DEFAULT_STYLE,
                        wxDefaultPosition, wxDefaultSize, wxS("wxDirCtrl"));
    // Cancelling the chooser leaves the field as it was.
    if (chooser.ShowModal() == wxID_OK)
        m_folder->SetValue(chooser.GetPath());
}

void DlgImportMedia::OnStartSearch(wxCommandEvent& event)
{
    const MediaTypeBoxes boxes = GetMediaBoxes();
    // Both refusals return before EndModal, so the dialog stays open with its controls unchanged.
    if (!boxes.IsAnyShownTicked()) {
        ShowMessageBox(_("Please select media type for the Search"), _("Error"), wxOK | wxCENTRE, this);
        return;
    }
    // One bit per ticked box: photos and music give 1 + 4 = 5. Should the folder check below
    // refuse, the next attempt writes these two fields again.
    m_data.m_mediaTypes = boxes.GetTickedMask();
    m_data.m_albumPerFolder = m_albums->GetValue();
    // With the standard folders the field is disabled and its text does not reach the record.
    if (m_data.m_scanMode == MediaImportData::SCAN_ONE_FOLDER) {
        if (m_folder->GetValue().empty()) {
            ShowMessageBox(_("You Must provide a Folder to Search"), _("Error"), wxOK | wxCENTRE, this);
            return;
        }
        m_data.m_folder = m_folder->GetValue();
    }
    EndModal(ID_START_SEARCH);
}
