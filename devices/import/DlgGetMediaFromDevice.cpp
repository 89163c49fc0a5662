/*
 * Lets the user pick a source, the media types, a folder and an album, and writes the choice into
 * a GetMediaData record that the caller supplies. Create builds the controls, sets the first
 * choices and fills the list with disk nodes and camera models; after that each selection or tick
 * enables the controls that apply to it. Get Media checks the input in FillRecord and, if it
 * holds, posts wxEVT_START_GET_MEDIA with 1 to the parent. Closing posts the same event with 0, so
 * a confirmed run sends 1 and then 0, a cancelled one just 0. SetProgressData has to hand over the
 * record before the user confirms.
 */
#include "devices/import/DlgGetMediaFromDevice.h"

#include "core/AppEvents.h"
#include "core/GetMediaData.h"
#include "core/GraphicsFolder.h"
#include "core/NodeRegistry.h"
#include "core/ProgramFolders.h"
#include "core/UserInterface.h"
#include "core/ZoltNode.h"
#include "devices/import/DeviceItemData.h"
#include "ui/VDBitmapSizer.h"
#include "ui/VDRadioButton.h"
#include "ui/XMLBitmapButton.h"
#include "ui/XMLCheckBox.h"
#include "ui/XMLRadioButton.h"
#include "ui/wxTrnspStaticText.h"

#include <wx/choice.h>
#include <wx/config.h>
#include <wx/dirdlg.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/log.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <wx/wfstream.h>

wxBEGIN_EVENT_TABLE(DlgGetMediaFromDevice, VDFrameBase)
    EVT_LISTBOX(DlgGetMediaFromDevice::ID_DEVICES, DlgGetMediaFromDevice::OnDeviceSelected)
    EVT_RADIOBUTTON(DlgGetMediaFromDevice::ID_STANDARD_FOLDER, DlgGetMediaFromDevice::OnStandardFolder)
    EVT_RADIOBUTTON(DlgGetMediaFromDevice::ID_OTHER_FOLDER, DlgGetMediaFromDevice::OnOtherFolder)
    EVT_RADIOBUTTON(DlgGetMediaFromDevice::ID_NEW_ALBUM, DlgGetMediaFromDevice::OnNewAlbum)
    EVT_RADIOBUTTON(DlgGetMediaFromDevice::ID_EXISTING_ALBUM, DlgGetMediaFromDevice::OnExistingAlbum)
    EVT_CHECKBOX(DlgGetMediaFromDevice::ID_PHOTOS, DlgGetMediaFromDevice::OnMediaTypeChanged)
    EVT_CHECKBOX(DlgGetMediaFromDevice::ID_VIDEOS, DlgGetMediaFromDevice::OnMediaTypeChanged)
    EVT_BUTTON(DlgGetMediaFromDevice::ID_BROWSE, DlgGetMediaFromDevice::OnBrowse)
    EVT_BUTTON(DlgGetMediaFromDevice::ID_GET_MEDIA, DlgGetMediaFromDevice::OnGetMedia)
    EVT_BUTTON(DlgGetMediaFromDevice::ID_CANCEL, DlgGetMediaFromDevice::OnCancel)
    EVT_CLOSE(DlgGetMediaFromDevice::OnClose)
wxEND_EVENT_TABLE()

namespace {

const wxString kDialogs = wxS("Dialogs");
const wxString kWizard = wxS("PhotoWizard");
// Serves as the starting size, the least size and the best size of the frame; CreateControls
// raises the least size when the controls need more room.
const wxSize kSize(650, 570);

// The English text is both the label's key and the text looked up for translation. All these
// labels share ID_LABEL, so none can be told from the others by its ID.
wxTrnspStaticText* MakeLabel(wxWindow* parent, const wxString& key)
{
    return new wxTrnspStaticText(parent, DlgGetMediaFromDevice::ID_LABEL, key, wxGetTranslation(key), kDialogs,
                                 wxDefaultPosition, wxDefaultSize, 0, wxS("staticText"));
}

// The radio button with its label, both alike.
void EnableRadio(XMLRadioButton* radio, bool enable)
{
    radio->GetRadioButton()->Enable(enable);
    radio->GetLabel()->Enable(enable);
}

// The node's album names of the media type; the first is selected when
// there is one.
void FillAlbumChoice(wxChoice* choice, ZoltNode* library, int mediaType)
{
    // The albums must be loaded before GetNextAlbumName can step through them. With no library, or
    // when loading fails, the choice stays empty and nothing is selected.
    if (!library || !library->LoadAlbums(mediaType))
        return;
    wxString name;
    while (library->GetNextAlbumName(mediaType, name))
        choice->Append(name);
    if (!choice->IsEmpty())
        choice->SetSelection(0);
}

wxString GetChoiceText(const wxChoice* choice)
{
    // An empty choice has no selection, and GetString must not be called with wxNOT_FOUND; the
    // caller gets an empty name instead.
    const int selected = choice->GetSelection();
    return selected == wxNOT_FOUND ? wxString() : choice->GetString(selected);
}

// Returns false in every case, so that a check in FillRecord can show its message and fail in one
// statement.
bool Refuse(const wxString& text, const wxString& caption, wxWindow* parent)
{
    ShowMessageBox(text, caption, wxOK | wxCENTRE, parent);
    return false;
}

} // namespace

DlgGetMediaFromDevice::DlgGetMediaFromDevice(wxWindow* parent, ZoltNode* preselect, wxWindowID id)
{
    Create(parent, id, preselect);
}

DlgGetMediaFromDevice::~DlgGetMediaFromDevice() = default;

// A fixed answer that does not depend on the controls, so a layout asking for the best size gets
// 650 by 570 whatever the lettering.
wxSize DlgGetMediaFromDevice::DoGetBestSize() const
{
    return kSize;
}

void DlgGetMediaFromDevice::SetProgressData(GetMediaData* data)
{
    // The pointer is kept and FillRecord later writes through it, so the record must outlive its
    // use here. It is reset at once, which drops the choices of an earlier run; null is accepted
    // and leaves Get Media without effect.
    m_data = data;
    if (m_data)
        m_data->Reset();
}

bool DlgGetMediaFromDevice::Create(wxWindow* parent, wxWindowID id, ZoltNode* preselect)
{
    if (!wxFrame::Create(parent, id, _("Get media from device"), wxDefaultPosition, kSize,
                         wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxMINIMIZE_BOX | wxMAXIMIZE_BOX | wxRESIZE_BORDER |
                             wxFRAME_FLOAT_ON_PARENT | wxFRAME_TOOL_WINDOW,
                         wxS("DlgGetMediaFromDevice")))
        return false;
    if (const GraphicsFolder* folder = GetGraphicsFolderInstance()) {
        if (folder->GetAppIcon().IsOk())
            SetIcon(folder->GetAppIcon());
    }
    SetMinSize(kSize);
    CreateControls();
    Centre(wxBOTH);
    PushBitmapSizerHandlers(this);

    // Setting a radio button from code is not relied on to run its handler, so the matching fields
    // are disabled by hand below. The window starts with the standard folder and no album.
    m_standardFolder->SetValue(true);
    m_noAlbum->SetValue(true);
    EnableFolderField(false);
    EnableAlbumChoices(false);
    m_albumName->Enable(false);

    // Nodes come before cameras, so the fallback to entry 0 prefers a device when there is one.
    // The fallback applies only if the preselected node was null or not listed.
    FillDeviceList(preselect);
    AddCameraEntries();
    if (!m_devices->IsEmpty() && m_devices->GetSelection() == wxNOT_FOUND)
        m_devices->SetSelection(0);
    // SetSelection sends no list event, so the first entry's state has to be applied here;
    // otherwise the boxes would not match it until the user clicked in the list.
    UpdateForSelection();
    SetFocus();
    return true;
}

void DlgGetMediaFromDevice::CreateControls()
{
    auto* outer = new VDBitmapSizer(wxVERTICAL, this, kDialogs);
    auto* inner = new VDBitmapSizer(wxVERTICAL, this, kWizard);
    outer->Add(inner, 1, wxEXPAND | wxALL, 5);

    auto* types = new wxBoxSizer(wxHORIZONTAL);
    m_boxes.photos = new XMLCheckBox(this, ID_PHOTOS, wxS("Get photos"), _("Get photos"), kWizard);
    m_boxes.videos = new XMLCheckBox(this, ID_VIDEOS, wxS("Get videos"), _("Get videos"), kWizard);
    // Spelled so in every settings file.
    if (wxConfigBase::Get()->Read(wxS("/GetRecordungs"), wxS("0")) == wxS("1"))
        m_boxes.music = new XMLCheckBox(this, ID_RECORDINGS, wxS("Get recordings"), _("Get recordings"), kWizard);
    // The recordings box exists only when the setting read above is "1", so the loop has to pass
    // over a null pointer. The boxes that do exist start ticked.
    for (XMLCheckBox* box : {m_boxes.photos, m_boxes.videos, m_boxes.music}) {
        if (!box)
            continue;
        box->SetValue(true);
        types->Add(box, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 20);
    }
    inner->Add(types, 0, wxALL, 10);

    // The second column takes the spare width and the first row, with the device list, the spare
    // height; the folder and album rows keep their own height.
    auto* grid = new wxFlexGridSizer(2, 30, 10);
    grid->AddGrowableCol(1);
    grid->AddGrowableRow(0);
    grid->Add(MakeLabel(this, wxS("Acquire media from:")), 0);
    m_devices = new wxListBox(this, ID_DEVICES, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxLB_SINGLE,
                              wxDefaultValidator, wxS("listBox"));
    grid->Add(m_devices, 1, wxEXPAND);
    grid->Add(MakeLabel(this, wxS("Save photos and videos to:")), 0);
    grid->Add(CreateFolderChoice(), 0, wxEXPAND);
    grid->Add(MakeLabel(this, wxS("Add photos and videos to:")), 0);
    grid->Add(CreateAlbumChoice(), 0, wxEXPAND);
    inner->Add(grid, 1, wxEXPAND | wxLEFT | wxRIGHT, 10);

    m_remove = new XMLCheckBox(this, ID_REMOVE, wxS("Remove media after import"), _("Remove media after import"),
                               kWizard);
    m_remove->SetValue(false);
    inner->Add(m_remove, 0, wxALL, 10);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new XMLBitmapButton(this, ID_GET_MEDIA, wxS("dlg_btn_bottom.png"), wxS("Get Media"),
                                     _("Get Media"), kDialogs),
                 0, wxRIGHT, 5);
    buttons->Add(new XMLBitmapButton(this, ID_CANCEL, wxS("dlg_btn_bottom.png"), wxS("Cancel"), _("Cancel"),
                                     kDialogs));
    outer->Add(buttons, 0, wxEXPAND | wxALL, 10);

    SetSizer(outer);
    // Wider lettering than the skin was drawn for grows the window rather
    // than cutting controls off.
    const wxSize needed = outer->GetMinSize();
    // From here the limit is on the client area, without title bar and borders, because the
    // sizer's least size is measured that way.
    SetMinClientSize(needed);
    wxSize client = GetClientSize();
    // IncTo raises each side on its own and never shrinks one: a client area of 640 by 530 with
    // 700 by 500 needed becomes 700 by 530.
    client.IncTo(needed);
    SetClientSize(client);
    SetDefaultButtons(ID_GET_MEDIA, ID_CANCEL, true);
}

wxSizer* DlgGetMediaFromDevice::CreateFolderChoice()
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    // wxRB_GROUP marks the start of the folder pair; the button for the other directory is made
    // without it and so belongs to the same choice. Keep the two in this order.
    m_standardFolder = new XMLRadioButton(this, ID_STANDARD_FOLDER, wxS("Standard media directory"),
                                          _("Standard media directory"), wxRB_GROUP, kWizard);
    column->Add(m_standardFolder, 0, wxBOTTOM, 5);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    m_otherFolder = new XMLRadioButton(this, ID_OTHER_FOLDER, wxS("Other directory:"), _("Other directory:"), 0,
                                       kWizard);
    row->Add(m_otherFolder, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    m_folder = new wxTextCtrl(this, ID_FOLDER, wxString(), wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                              wxS("text"));
    row->Add(m_folder, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    m_browse = new XMLBitmapButton(this, ID_BROWSE, wxS("wiz_btn_body_half.png"), wxS("Browse"), _("Browse"),
                                   kDialogs);
    row->Add(m_browse, 0, wxALIGN_CENTER_VERTICAL);
    column->Add(row, 0, wxEXPAND);
    return column;
}

wxSizer* DlgGetMediaFromDevice::CreateAlbumChoice()
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // Starts a second group, so picking an album option does not clear the folder choice.
    m_newAlbum = new XMLRadioButton(this, ID_NEW_ALBUM, wxS("New album:"), _("New album:"), wxRB_GROUP, kWizard);
    row->Add(m_newAlbum, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    m_albumName = new wxTextCtrl(this, ID_ALBUM_NAME, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                                 wxDefaultValidator, wxS("text"));
    row->Add(m_albumName, 1, wxALIGN_CENTER_VERTICAL);
    column->Add(row, 0, wxEXPAND | wxBOTTOM, 5);

    row = new wxBoxSizer(wxHORIZONTAL);
    m_existingAlbum = new XMLRadioButton(this, ID_EXISTING_ALBUM, wxS("Existing album:"), _("Existing album:"), 0,
                                         kWizard);
    row->Add(m_existingAlbum, 0, wxALIGN_TOP | wxRIGHT, 5);
    // A button the user never sees that stands for "no album". Create turns it on so that neither
    // visible option starts out chosen; FillRecord sees both of those off and records ALBUM_NONE.
    m_noAlbum = new wxRadioButton(this, wxID_ANY, wxString());
    m_noAlbum->Hide();

    const NodeRegistry* registry = GetNodeRegistry();
    ZoltNode* library = registry ? registry->GetLibraryNode() : nullptr;
    auto* albums = new wxFlexGridSizer(2, 5, 5);
    albums->Add(MakeLabel(this, wxS("photos:")), 0, wxALIGN_CENTER_VERTICAL);
    m_photoAlbums = new wxChoice(this, ID_PHOTO_ALBUMS, wxDefaultPosition, wxSize(200, -1), 0, nullptr, 0,
                                 wxDefaultValidator, wxS("choice"));
    // 1 asks for photo albums and 2, further down, for video albums, the same numbers that
    // DlgCreateAlbum passes to the node.
    FillAlbumChoice(m_photoAlbums, library, 1);
    albums->Add(m_photoAlbums, 0);
    albums->Add(MakeLabel(this, wxS("videos:")), 0, wxALIGN_CENTER_VERTICAL);
    m_videoAlbums = new wxChoice(this, ID_VIDEO_ALBUMS, wxDefaultPosition, wxSize(200, -1), 0, nullptr, 0,
                                 wxDefaultValidator, wxS("choice"));
    FillAlbumChoice(m_videoAlbums, library, 2);
    albums->Add(m_videoAlbums, 0);
    row->Add(albums, 0);
    column->Add(row, 0, wxEXPAND);
    return column;
}

void DlgGetMediaFromDevice::FillDeviceList(ZoltNode* preselect)
{
    const NodeRegistry* registry = GetNodeRegistry();
    const int count = registry ? registry->GetNodeCount() : 0;
    for (int i = 0; i < count; ++i) {
        ZoltNode* node = registry->GetNode(i);
        const unsigned kinds = node->GetKindBits();
        // Only disks are offered, and the library is left out even if it is a disk too, so media
        // is not fetched from the place it is added to.
        if (!(kinds & ZoltNode::KIND_DISK) || (kinds & ZoltNode::KIND_LIBRARY))
            continue;
        // The list takes ownership of the DeviceItemData and deletes it with the entry. The node
        // itself stays with the registry and may vanish while its entry is still listed, so each
        // use of it has to ask the registry first.
        const int entry = m_devices->Append(wxGetTranslation(node->GetName()), new DeviceItemData(node));
        if (node == preselect)
            m_devices->SetSelection(entry);
        m_hasEntries = true;
    }
}

void DlgGetMediaFromDevice::AddCameraEntries()
{
    const wxString path = JoinPath(GetUserDataFolder(), wxS("camera.txt"));
    if (!wxFileName::FileExists(path))
        return;
    // Silences wxWidgets' log messages until the function returns, so a camera file that cannot be
    // opened or parsed adds no entries and raises no message box.
    wxLogNull quiet;
    wxFileInputStream stream(path);
    if (!stream.IsOk())
        return;
    const wxFileConfig cameras(stream);
    // Models are numbered from 1 without gaps: the first one lacking a name ends the search, while
    // one lacking just its driver is passed over. With Model1 complete, Model2 without a driver,
    // Model3 complete and no Model4, models 1 and 3 are listed.
    for (int model = 1;; ++model) {
        const wxString name = cameras.Read(wxString::Format(wxS("/Model%d/CameraDisplayName"), model), wxString());
        if (name.empty())
            break;
        const wxString driver = cameras.Read(wxString::Format(wxS("/Model%d/CameraDriver"), model), wxString());
        if (driver.empty())
            continue;
        m_devices->Append(name, new DeviceItemData(driver));
        m_hasEntries = true;
    }
}

DeviceItemData* DlgGetMediaFromDevice::GetSelectedEntry() const
{
    const int selected = m_devices->GetSelection();
    // The cast holds because both places that append to the list attach a DeviceItemData. The
    // result belongs to the list and is valid only as long as its entry.
    return selected == wxNOT_FOUND ? nullptr : static_cast<DeviceItemData*>(m_devices->GetClientObject(selected));
}

void DlgGetMediaFromDevice::UpdateForSelection()
{
    const DeviceItemData* entry = GetSelectedEntry();
    if (!entry)
        return;
    const bool camera = entry->GetKind() == DEVICE_ENTRY_CAMERA;
    if (!camera) {
        const NodeRegistry* registry = GetNodeRegistry();
        // The entry may hold a pointer to a node that is gone, so the registry is asked before
        // IsReadOnly is called on it. When the node has left, the other controls stay as they were
        // for the previous entry.
        if (!registry || !registry->ContainsNode(entry->GetNode())) {
            ShowMessageBox(_("Device has been removed"), _("Message"), wxOK | wxCENTRE, this);
            return;
        }
        // A read-only device cannot have its files removed, so the box is hidden. Its tick is
        // kept, which is why FillRecord also looks at whether it is shown.
        m_remove->Show(!entry->GetNode()->IsReadOnly());
    }
    // A camera's driver fetches photos and videos together, into the
    // standard folder.
    m_boxes.photos->Enable(!camera);
    m_boxes.videos->Enable(!camera);
    if (camera) {
        // The standard folder must be set before OnMediaTypeChanged runs below, since that reads
        // the folder choice to decide whether Browse is enabled.
        m_standardFolder->SetValue(true);
        EnableFolderField(false);
        m_boxes.photos->SetValue(true);
        m_boxes.videos->SetValue(true);
        m_remove->Show(true);
        wxCommandEvent changed;
        // Called directly with an empty event, which the handler ignores. If the user had unticked
        // both boxes for a device, the folder and album buttons were disabled; this enables them
        // again now that both are ticked.
        OnMediaTypeChanged(changed);
    }
    // Showing or hiding the remove box changes what the sizer has to place, so the window is laid
    // out anew.
    Layout();
}

void DlgGetMediaFromDevice::EnableFolderField(bool enable)
{
    m_folder->Enable(enable);
    // The button takes a "disabled" flag, the opposite of Enable, hence the negation here and in
    // OnMediaTypeChanged.
    m_browse->SetDisabled(!enable);
}

void DlgGetMediaFromDevice::EnableAlbumChoices(bool enable)
{
    m_photoAlbums->Enable(enable);
    m_videoAlbums->Enable(enable);
}

void DlgGetMediaFromDevice::OnDeviceSelected(wxCommandEvent& event)
{
    UpdateForSelection();
    event.Skip();
}

void DlgGetMediaFromDevice::OnStandardFolder(wxCommandEvent& event)
{
    EnableFolderField(false);
    event.Skip();
}

void DlgGetMediaFromDevice::OnOtherFolder(wxCommandEvent& event)
{
    EnableFolderField(true);
    event.Skip();
}

void DlgGetMediaFromDevice::OnNewAlbum(wxCommandEvent& event)
{
    // The name field and the two album lists exclude each other; OnExistingAlbum does the reverse.
    // Skipping the event leaves it to other handlers as well.
    EnableAlbumChoices(false);
    m_albumName->Enable(true);
    event.Skip();
}

void DlgGetMediaFromDevice::OnExistingAlbum(wxCommandEvent& event)
{
    EnableAlbumChoices(true);
    m_albumName->Enable(false);
    event.Skip();
}

void DlgGetMediaFromDevice::OnMediaTypeChanged(wxCommandEvent&)
{
    // Recordings do not count here, as they use neither the chosen folder nor an album. With
    // photos and videos both unticked the four radio buttons go grey but keep their state.
    const bool any = m_boxes.photos->GetValue() || m_boxes.videos->GetValue();
    for (XMLRadioButton* radio : {m_standardFolder, m_otherFolder, m_newAlbum, m_existingAlbum})
        EnableRadio(radio, any);
    // Browse and the album lists need two things: a ticked type and their own radio button.
    // Ticking photos again with "Other directory" still chosen brings Browse back, while with the
    // standard folder it stays disabled.
    m_browse->SetDisabled(!(any && m_otherFolder->GetValue()));
    EnableAlbumChoices(any && m_existingAlbum->GetValue());
}

void DlgGetMediaFromDevice::OnBrowse(wxCommandEvent&)
{
    wxDirDialog chooser(this, _("Choose Folder"), wxString(), wxDD_DEFAULT_STYLE, wxDefaultPosition, wxDefaultSize,
                        wxS("wxDirCtrl"));
    // Cancelling the chooser leaves the typed path alone. A path from either source is checked for
    // existence only in FillRecord.
    if (chooser.ShowModal() == wxID_OK)
        m_folder->SetValue(chooser.GetPath());
}

// Checks the input and copies it into the record as it goes, stopping with a message at the first
// thing missing. A refusal can therefore leave the record partly written; its contents count only
// after true is returned. The caller must have made sure that m_data is not null.
bool DlgGetMediaFromDevice::FillRecord()
{
    const bool photosOrVideos = m_boxes.photos->GetValue() || m_boxes.videos->GetValue();
    if (!m_boxes.IsAnyShownTicked())
        return Refuse(_("Please check at least one media type to import"), _("Alert"), this);
    m_data->m_mediaTypes = m_boxes.GetTickedMask();

    // Recordings alone go to the music folder without an album.
    if (photosOrVideos) {
        if (m_otherFolder->GetValue()) {
            const wxString folder = m_folder->GetValue();
            if (folder.empty())
                return Refuse(_("Missing folder name"), _("Message"), this);
            // The folder is not created on the user's behalf: it has to exist when Get Media is
            // pressed.
            if (!wxFileName::DirExists(folder))
                return Refuse(_("Folder does not exist"), _("Message"), this);
            m_data->m_folderMode = GetMediaData::FOLDER_CHOSEN;
            m_data->m_folder = folder;
        } else {
            m_data->m_folderMode = GetMediaData::FOLDER_STANDARD;
            m_data->m_folder.clear();
        }
        if (m_existingAlbum->GetValue()) {
            // Both names are passed even if just one type is ticked; a list without albums yields
            // an empty name.
            m_data->SetAlbums(GetMediaData::ALBUM_EXISTING, GetChoiceText(m_photoAlbums), GetChoiceText(m_videoAlbums));
        } else if (m_newAlbum->GetValue()) {
            const wxString album = m_albumName->GetValue();
            if (album.empty())
                return Refuse(_("Missing album name"), _("Message"), this);
            // One typed name serves for both the photo and the video album.
            m_data->SetAlbums(GetMediaData::ALBUM_NEW, album, album);
        } else {
            m_data->SetAlbums(GetMediaData::ALBUM_NONE, wxString(), wxString());
        }
    }

    const DeviceItemData* entry = GetSelectedEntry();
    if (!entry)
        return Refuse(_("No device selected"), _("Message"), this);
    if (entry->GetKind() == DEVICE_ENTRY_CAMERA) {
        m_data->SetProgramPath(entry->GetDriverPath());
    } else {
        const NodeRegistry* registry = GetNodeRegistry();
        // Asked again although UpdateForSelection did so: the device may have been removed between
        // its selection and this click, and the record must not receive a stale node.
        if (!registry || !registry->ContainsNode(entry->GetNode()))
            return Refuse(_("Device has been removed"), _("Message"), this);
        m_data->m_sourceNode = entry->GetNode();
    }
    // A hidden box may still be ticked from another entry: a read-only
    // device keeps its files.
    m_data->m_deleteAfterCopy = m_remove->IsShown() && m_remove->GetValue();
    return true;
}

void DlgGetMediaFromDevice::OnGetMedia(wxCommandEvent&)
{
    // The order matters, as FillRecord writes through m_data without testing it. On a refusal the
    // window stays open with the user's input.
    if (m_devices->IsEmpty() || !m_data || !FillRecord())
        return;
    // Must come before Close, whose handler posts 0: pending events are handled in the order they
    // were added, so the parent sees the start before the end.
    PostStart(1);
    Close(false);
}

void DlgGetMediaFromDevice::OnCancel(wxCommandEvent&)
{
    Close(false);
}

bool DlgGetMediaFromDevice::ShowAsModal()
{
    // Disables the program's other top-level windows for as long as the object lives. Unlike
    // ShowModal this returns at once and runs no event loop of its own, so the caller learns the
    // outcome from the posted events.
    m_modal = std::make_unique<wxWindowDisabler>(this);
    return Show(true);
}

void DlgGetMediaFromDevice::PostStart(int value)
{
    if (wxWindow* parent = GetParent()) {
        wxCommandEvent event(wxEVT_START_GET_MEDIA, 0);
        event.SetInt(value);
        // Queued rather than handled on the spot, so the parent acts on it only after the handler
        // that posted it has returned. Without a parent nobody is told.
        parent->GetEventHandler()->AddPendingEvent(event);
    }
}

void DlgGetMediaFromDevice::OnClose(wxCloseEvent&)
{
    // Enables the other windows again before the parent hears of the end, so that it can take
    // input when it reacts. Without ShowAsModal the pointer is empty and the reset does nothing.
    m_modal.reset();
    PostStart(0);
}
