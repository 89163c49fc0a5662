/*
 * Builds the window that sends chosen photos or videos to a web service and hands them to that
 * service's node. SignInAndCreate signs in first and goes on to make the window once that worked;
 * BuildLayout then fills it, and FillAlbumChoice lists the account's albums. The radio buttons
 * enable or disable the album fields, and ChooseTargetAlbum reads that state back at "Upload".
 * QueueUpload passes copies to the node and closes the window, and the parent hears of both steps
 * through queued events.
 */
#include "web/DlgUploadMedia.h"

#include "core/AppEvents.h"
#include "core/ContentItem.h"
#include "core/ContentList.h"
#include "core/GraphicsFolder.h"
#include "core/JPEGFile.h"
#include "core/UserInterface.h"
#include "core/ZoltNode.h"
#include "ui/ControlsDocument.h"
#include "ui/VDBitmapSizer.h"
#include "ui/XMLBitmapButton.h"
#include "ui/XMLChoice.h"
#include "ui/XMLRadioButton.h"
#include "ui/XMLTextCtrl.h"
#include "ui/wxTrnspStaticText.h"
#include "web/NodeInternet.h"

#include <wx/app.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>

#include <memory>

namespace {

const wxChar kNoAlbum[] = wxS("No Album");
const wxChar kExistingAlbum[] = wxS("Existing Album");
const wxChar kNewAlbum[] = wxS("New Album");

} // namespace

wxIMPLEMENT_DYNAMIC_CLASS(DlgUploadMedia, PhotoWizardBase);

// clang-format off
wxBEGIN_EVENT_TABLE(DlgUploadMedia, PhotoWizardBase)
    EVT_RADIOBUTTON(DlgUploadMedia::ID_NO_ALBUM, DlgUploadMedia::OnNoAlbum)
    EVT_RADIOBUTTON(DlgUploadMedia::ID_EXISTING_ALBUM, DlgUploadMedia::OnExistingAlbum)
    EVT_RADIOBUTTON(DlgUploadMedia::ID_NEW_ALBUM, DlgUploadMedia::OnNewAlbum)
    EVT_BUTTON(wxID_OK, DlgUploadMedia::OnUpload)
    EVT_BUTTON(wxID_CANCEL, DlgUploadMedia::OnCancel)
    EVT_CLOSE(DlgUploadMedia::OnClose)
wxEND_EVENT_TABLE()
// clang-format on

DlgUploadMedia::DlgUploadMedia() : m_heading(wxS("Upload")), m_noticeStyle(wxS("UploadDialogTerms"))
{
}

DlgUploadMedia::DlgUploadMedia(wxWindow* parent, ContentList* items, ZoltNode* node, const wxString& logoFile,
                               const wxString& title, const wxString& titleText, const wxString& notice)
    : DlgUploadMedia()
{
    // Has to be set before SignInAndCreate, because BuildLayout runs inside that call and puts the
    // notice into the window.
    m_notice = notice;
    SignInAndCreate(parent, items, node, logoFile, title, titleText);
}

void DlgUploadMedia::SignInAndCreate(wxWindow* parent, ContentList* items, ZoltNode* node, const wxString& logoFile,
                                     const wxString& title, const wxString& titleText, bool loginWithParent)
{
    m_node = node;
    // 0 stays for a null node and for one that takes both kinds or neither. Photos without videos
    // gives MEDIA_PHOTO, and the reverse gives MEDIA_VIDEO.
    int mediaType = 0;
    if (node && node->HasPhotos() && !node->HasVideos())
        mediaType = ContentItem::MEDIA_PHOTO;
    else if (node && node->HasVideos() && !node->HasPhotos())
        mediaType = ContentItem::MEDIA_VIDEO;
    SetItems(items, mediaType, true);

    auto* site = dynamic_cast<NodeInternet*>(node);
    // Read before Login, which may change the answer: ChooseTargetAlbum later asks whether the
    // node was ready before this window signed it in. A node that is not a NodeInternet makes the
    // cast null; both flags are then false and no window is made.
    m_wasSignedIn = site && site->IsReady();
    m_signedIn = site && site->Login(loginWithParent ? parent : nullptr, true);
    if (!m_signedIn)
        return;
    m_logoFile = wxFileName(GetGraphicsFolder() + logoFile);
    if (!Create(parent, ID_WINDOW, title, titleText, wxDefaultPosition, wxSize(640, 505),
                wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxFRAME_TOOL_WINDOW | wxFRAME_FLOAT_ON_PARENT |
                    wxTAB_TRAVERSAL,
                wxS("Upload Media")))
        return;
    if (const ControlsDocument* skin = GetControlsDocument())
        SetBackgroundColour(skin->GetColour(wxS("Dialogs"), wxS("BackgroundColor")));
    BuildLayout();
    Centre(wxBOTH);
    PushBitmapSizerHandlers(this);
}

void DlgUploadMedia::BuildLayout()
{
    const wxString dialogs = wxS("Dialogs");
    const wxString photoWizard = wxS("PhotoWizard");
    auto* outer = new VDBitmapSizer(wxVERTICAL, this, dialogs);
    m_sizer->Add(outer, 1, wxEXPAND | wxALL, 0);
    auto* panel = new VDBitmapSizer(wxVERTICAL, this, photoWizard);
    outer->Add(panel, 1, wxEXPAND | wxBOTTOM, 5);

    if (!m_heading.empty())
        panel->Add(new wxTrnspStaticText(this, wxID_ANY, m_heading, wxGetTranslation(m_heading),
                                         wxS("UploadDialogLarge")),
                   0, wxALL, 5);

    auto* noticeRow = new wxBoxSizer(wxHORIZONTAL);
    wxImage logo;
    if (LoadPicture(logo, m_logoFile.GetFullPath(), false))
        noticeRow->Add(new wxStaticBitmap(this, wxID_ANY, wxBitmap(logo), wxDefaultPosition, wxDefaultSize, 0,
                                          wxS("logo")),
                       0, wxALL, 5);
    // The notice is the service's own text, shown as it comes.
    noticeRow->Add(new wxTrnspStaticText(this, wxID_ANY, m_notice, m_notice, m_noticeStyle, wxDefaultPosition,
                                         wxDefaultSize, 0, wxS("notice")),
                   1, wxEXPAND | wxALL, 5);
    panel->Add(noticeRow, 1, wxEXPAND);

    if (m_showAlbums) {
        const wxString prompt = wxS("Select a target album for your uploaded media:");
        panel->Add(new wxTrnspStaticText(this, wxID_ANY, prompt, wxGetTranslation(prompt), wxS("UploadDialogSmall")),
                   0, wxLEFT | wxRIGHT | wxTOP, 5);
        // Three rows of two cells, filled from left to right: a radio button, then its field. "No
        // Album" has no field, so a 5 by 20 spacer takes its second cell; without it "Existing
        // Album" would move up beside it and the later rows would shift.
        auto* grid = new wxFlexGridSizer(3, 2, 0, 0);
        grid->AddGrowableCol(1);
        m_noAlbum = new XMLRadioButton(this, ID_NO_ALBUM, kNoAlbum, wxGetTranslation(kNoAlbum), wxRB_GROUP,
                                       photoWizard);
        grid->Add(m_noAlbum, 0, wxALL, 5);
        grid->Add(5, 20);
        m_existingAlbum = new XMLRadioButton(this, ID_EXISTING_ALBUM, kExistingAlbum,
                                             wxGetTranslation(kExistingAlbum), 0, photoWizard);
        grid->Add(m_existingAlbum, 0, wxALL, 5);
        m_albumChoice = new XMLChoice(this, ID_ALBUM_CHOICE, wxDefaultPosition, wxDefaultSize, wxArrayString(),
                                      photoWizard, 0, wxDefaultValidator, wxS("choice"));
        grid->Add(m_albumChoice, 0, wxEXPAND | wxALL, 5);
        m_newAlbum = new XMLRadioButton(this, ID_NEW_ALBUM, kNewAlbum, wxGetTranslation(kNewAlbum), 0, photoWizard);
        grid->Add(m_newAlbum, 0, wxALL, 5);
        m_newAlbumName = new XMLTextCtrl(this, ID_NEW_ALBUM_NAME, wxString(), photoWizard, wxDefaultPosition,
                                         wxDefaultSize, 0, wxDefaultValidator, wxS("text"));
        grid->Add(m_newAlbumName, 0, wxEXPAND | wxALL, 5);
        panel->Add(grid, 0, wxEXPAND | wxALL, 5);

        // The starting state matches what OnNoAlbum leaves behind. The name field must start
        // disabled, since ChooseTargetAlbum takes an enabled one to mean "New Album".
        m_noAlbum->SetValue(true);
        FillAlbumChoice();
        m_albumChoice->Disable();
        m_newAlbumName->Disable();
        const bool photoAlbums = m_node && m_node->SupportsPhotoAlbums();
        const bool videoAlbums = m_node && m_node->SupportsVideoAlbums();
        // A node without albums of either kind leaves "No Album" as the fixed choice. The else
        // branch can use m_node unchecked, because one of the two flags is true only when the node
        // is not null.
        if (!photoAlbums && !videoAlbums) {
            m_noAlbum->Disable();
            m_existingAlbum->Disable();
            m_newAlbum->Disable();
        } else if (!m_node->CanCreateAlbums()) {
            m_newAlbum->Disable();
        }
    }

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    const wxString button = wxS("dlg_btn_bottom.png");
    m_upload = new XMLBitmapButton(this, wxID_OK, button, wxS("Upload"), _("Upload"), dialogs);
    m_cancel = new XMLBitmapButton(this, wxID_CANCEL, button, wxS("Cancel"), _("Cancel"), dialogs);
    buttons->Add(m_upload, 0, wxLEFT, 5);
    buttons->Add(m_cancel, 0, wxLEFT, 5);
    outer->Add(buttons, 0, wxTOP | wxALIGN_RIGHT, 10);
    m_upload->SetDisabled(!m_items || m_items->GetCount() == 0);
    SetDefaultButtons(0, wxID_CANCEL, true);
    Layout();
}

// Merges the names of photo and video albums into one sorted list. A name found under both kinds
// is added once; the comparison minds case, so "Trip" and "trip" are two entries. An empty name
// ends the reading of a kind, and a kind whose albums do not load is skipped.
void DlgUploadMedia::FillAlbumChoice()
{
    wxArrayString names;
    const int mediaTypes[] = {ContentItem::MEDIA_PHOTO, ContentItem::MEDIA_VIDEO};
    for (int mediaType : mediaTypes) {
        if (!m_node || !m_node->LoadAlbums(mediaType))
            continue;
        wxString name;
        while (m_node->GetNextAlbumName(mediaType, name) && !name.empty()) {
            if (names.Index(name, true) == wxNOT_FOUND)
                names.Add(name);
        }
    }
    names.Sort();
    m_albumChoice->Append(names);
    if (!names.empty())
        m_albumChoice->SetSelection(0);
}

wxSize DlgUploadMedia::DoGetBestSize() const
{
    return wxSize(640, 505);
}

void DlgUploadMedia::Retranslate()
{
    PhotoWizardBase::Retranslate();
    // BuildLayout makes the three buttons together or, without m_showAlbums, not at all, so one
    // check covers them.
    if (m_noAlbum) {
        m_noAlbum->SetLabel(kNoAlbum);
        m_existingAlbum->SetLabel(kExistingAlbum);
        m_newAlbum->SetLabel(kNewAlbum);
    }
    Layout();
}

void DlgUploadMedia::OnContentListUpdated(wxCommandEvent& event)
{
    // The base handler runs first, so the count is read after its work. m_upload is null as long
    // as BuildLayout has not run.
    PhotoWizardBase::OnContentListUpdated(event);
    if (m_upload)
        m_upload->SetDisabled(!m_items || m_items->GetCount() == 0);
}

void DlgUploadMedia::OnNoAlbum(wxCommandEvent&)
{
    m_albumChoice->Disable();
    m_newAlbumName->Disable();
}

void DlgUploadMedia::OnExistingAlbum(wxCommandEvent&)
{
    m_albumChoice->Enable();
    m_newAlbumName->Disable();
    m_albumChoice->SetFocus();
}

void DlgUploadMedia::OnNewAlbum(wxCommandEvent&)
{
    m_albumChoice->Disable();
    m_newAlbumName->Enable();
    m_newAlbumName->SetFocus();
}

// Returns true with album empty for an upload without a target. A preset album wins over the
// controls, and where the album controls were not built, the null m_noAlbum counts as "No Album".
bool DlgUploadMedia::ChooseTargetAlbum(wxString& album)
{
    album.clear();
    if (!m_presetAlbum.empty()) {
        album = m_presetAlbum;
        return true;
    }
    if (!m_noAlbum || m_noAlbum->GetValue())
        return true;
    if (m_newAlbumName->IsEnabled()) {
        // Blanks at both ends are cut, so "  Trip " asks for "Trip". A name of nothing but blanks
        // ends up empty and is refused before the node is asked.
        const wxString name = m_newAlbumName->GetValue().Strip(wxString::both);
        // Going on would put the items into whatever album the node has open.
        if (name.empty() || !m_node->CreatePhotoAlbum(name)) {
            ShowMessageBox(wxString::Format(_("The album \"%s\" could not be created. Choose another album or "
                                              "name, and try again."),
                                            name),
                           _("Upload"), wxOK, this);
            return false;
        }
        album = name;
        // Sent only when the node was already signed in before this window opened. ProcessEvent
        // runs the handlers before it returns, so the event can live on the stack.
        if (m_wasSignedIn) {
            wxCommandEvent refresh(wxEVT_REFRESH_PHOTO_NODE);
            refresh.SetString(name);
            refresh.SetClientData(m_node);
            if (wxWindow* top = wxTheApp ? wxTheApp->GetTopWindow() : nullptr)
                top->GetEventHandler()->ProcessEvent(refresh);
        }
        return true;
    }
    // With nothing in the list the selection text is empty, and the upload goes on without a
    // target album.
    album = m_albumChoice->GetStringSelection();
    return true;
}

void DlgUploadMedia::QueueUpload(const wxString& album)
{
    // Copies carry the target album: the view's own items are only borrowed.
    ContentList copies;
    for (int i = 0; i < m_items->GetCount(); ++i) {
        ContentItem* copy = m_items->GetItem(i)->Clone();
        copy->SetTargetAlbum(album);
        copies.Append(copy, false);
    }
    m_node->QueueItems(&copies, true);
    m_node->ShowTransferWindow();
    // Posted before Close, whose handler posts the 0, so the parent gets the 1 with the node first
    // and the 0 after it.
    PostUploadFinished(1, m_node);
    Close();
}

void DlgUploadMedia::OnUpload(wxCommandEvent&)
{
    if (!m_node || !m_items || m_items->GetCount() == 0)
        return;
    wxString album;
    if (ChooseTargetAlbum(album))
        QueueUpload(album);
}

void DlgUploadMedia::OnCancel(wxCommandEvent&)
{
    Close();
}

void DlgUploadMedia::OnClose(wxCloseEvent& event)
{
    // The flag keeps the closing notice to a single event even if the window is asked to close
    // again.
    if (!m_closeNotified) {
        m_closeNotified = true;
        PostUploadFinished(0, nullptr);
    }
    // The frame's own handler then lets the window go.
    event.Skip();
}

void DlgUploadMedia::PostUploadFinished(int count, ZoltNode* node)
{
    wxWindow* parent = GetParent();
    if (!parent)
        return;
    // Made on the heap because QueueEvent takes ownership and deletes the event after delivery.
    // The parent handles it later from the event loop, not in the middle of this window's closing.
    auto* finished = new wxCommandEvent(wxEVT_UPLOAD_FINISHED, GetId());
    finished->SetInt(count);
    finished->SetClientData(node);
    parent->GetEventHandler()->QueueEvent(finished);
}
