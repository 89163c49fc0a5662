#include "properties/MusicProperties.h"

#include "core/AppEvents.h"
#include "core/CISong.h"
#include "core/ContentItem.h"
#include "core/ContentList.h"
#include "core/GraphicsFolder.h"
#include "core/MediaFileTypes.h"
#include "core/ProgramFolders.h"
#include "core/ProgressCallback.h"
#include "core/UserInterface.h"
#include "properties/SingleFingerprintManager.h"
#include "ui/VDBitmapSizer.h"
#include "ui/XMLBitmapButton.h"

#include <wx/filedlg.h>
#include <wx/intl.h>

wxBEGIN_EVENT_TABLE(MusicProperties, VDFrameBase)
    EVT_CLOSE(MusicProperties::OnClose)
    EVT_CONTEXT_MENU(MusicProperties::OnContextMenu)
    EVT_BUTTON(wxID_OK, MusicProperties::OnOK)
    EVT_BUTTON(wxID_CANCEL, MusicProperties::OnCancel)
    EVT_BUTTON(MusicProperties::ID_PREVIOUS_SONG, MusicProperties::OnPreviousSong)
    EVT_BUTTON(MusicProperties::ID_NEXT_SONG, MusicProperties::OnNextSong)
    EVT_BUTTON(SingleFingerprintManager::ID_SELECT_COVER, MusicProperties::OnSelectCover)
    EVT_BUTTON(SingleFingerprintManager::ID_DELETE_COVER, MusicProperties::OnRemoveCover)
    EVT_BUTTON(SingleFingerprintManager::ID_APPLY_ALL, MusicProperties::OnApplyAll)
    EVT_BUTTON(SingleFingerprintManager::ID_COPY_TITLE, MusicProperties::OnCopyResult)
    EVT_BUTTON(SingleFingerprintManager::ID_COPY_TRACK, MusicProperties::OnCopyResult)
    EVT_BUTTON(SingleFingerprintManager::ID_COPY_GENRE, MusicProperties::OnCopyResult)
    EVT_BUTTON(SingleFingerprintManager::ID_COPY_ARTIST, MusicProperties::OnCopyResult)
    EVT_BUTTON(SingleFingerprintManager::ID_COPY_ALBUM_ARTIST, MusicProperties::OnCopyResult)
    EVT_BUTTON(SingleFingerprintManager::ID_COPY_COMPOSER, MusicProperties::OnCopyResult)
    EVT_BUTTON(SingleFingerprintManager::ID_COPY_ALBUM, MusicProperties::OnCopyResult)
    EVT_BUTTON(SingleFingerprintManager::ID_COPY_COVER, MusicProperties::OnCopyResult)
    EVT_BUTTON(SingleFingerprintManager::ID_COPY_YEAR, MusicProperties::OnCopyResult)
    EVT_BUTTON(SingleFingerprintManager::ID_PREVIOUS_ALBUM, MusicProperties::OnCopyResult)
    EVT_BUTTON(SingleFingerprintManager::ID_NEXT_ALBUM, MusicProperties::OnCopyResult)
    EVT_CHOICE(SingleFingerprintManager::ID_ALBUM_CHOICE, MusicProperties::OnAlbumChosen)
    EVT_COMMAND(wxID_ANY, wxEVT_SONG_LOOKUP_DONE, MusicProperties::OnSongLookupDone)
wxEND_EVENT_TABLE()

namespace {

const wxSize kPlainSize(470, 520);
const wxSize kCleanSize(900, 520);
// The result code while a close waits for the lookup to end.
constexpr int kClosePending = 2;

} // namespace

MusicProperties::MusicProperties(ContentList* items, wxWindow* parent, bool singleTrack, bool cleanMode)
{
    if (wxWindow* open = wxWindow::FindWindowById(ID_WINDOW)) {
        open->Raise();
        open->SetFocus();
        return;
    }
    if (!Create(parent, ID_WINDOW, _("Song properties"), wxDefaultPosition, wxDefaultSize,
                wxDEFAULT_FRAME_STYLE | wxTAB_TRAVERSAL | wxFRAME_TOOL_WINDOW | wxFRAME_FLOAT_ON_PARENT,
                wxS("MusicProperties")))
        return;
    m_cleanMode = cleanMode;
    m_singleTrack = singleTrack;
    m_created = true;
    if (GraphicsFolder* folder = GetGraphicsFolderInstance())
        SetIcon(folder->GetAppIcon());

    m_singlePanel = new SingleFingerprintManager(this, items, cleanMode, new ProgressCallback);
    if (singleTrack && items)
        m_songs = items->Clone(false);
    if (m_songs)
        m_songs->SetOwnsItems(false);
    CreateControls();
    if (!LoadSongs(items)) {
        m_created = false;
        return;
    }
    PushBitmapSizerHandlers(this);
    const wxSize size = cleanMode ? kCleanSize : kPlainSize;
    SetMinSize(size);
    SetSize(size);
    SetDefaultButtons(wxID_OK, wxID_CANCEL, true);
    UpdateButtons();
    Centre(wxBOTH);
}

MusicProperties::~MusicProperties()
{
    // The panel's controls report their last focus change to the panel.
    DestroyChildren();
    delete m_singlePanel;
    delete m_songs;
}

wxSize MusicProperties::DoGetBestSize() const
{
    return m_cleanMode ? kCleanSize : kPlainSize;
}

void MusicProperties::CreateControls()
{
    auto* sizer = new VDBitmapSizer(wxVERTICAL, this, wxS("FingerprintDlg"));
    SetSizer(sizer);
    m_singlePanel->CreateControls();
    m_singlePanel->Show(true);

    const wxString dialogs = wxS("Dialogs");
    auto button = [&](int id, const wxString& caption) {
        return new XMLBitmapButton(this, id, wxS("dlg_btn_bottom.png"), caption, wxGetTranslation(caption), dialogs);
    };
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    m_previousButton = button(ID_PREVIOUS_SONG, wxS("Previous Song"));
    m_nextButton = button(ID_NEXT_SONG, wxS("Next Song"));
    m_okButton = button(wxID_OK, wxS("OK"));
    m_cancelButton = button(wxID_CANCEL, wxS("Cancel"));
    row->Add(m_previousButton, 0, wxLEFT, 5);
    row->Add(m_nextButton, 0, wxLEFT, 5);
    row->Add(30, 0, 8192);
    row->Add(m_okButton, 0, wxRIGHT, 5);
    row->Add(m_cancelButton, 0, wxRIGHT, 5);
    if (m_cleanMode && m_singleTrack)
        m_okButton->Disable();
    if (m_cleanMode) {
        m_previousButton->Disable();
        m_nextButton->Disable();
    }
    sizer->Add(row, 0, wxEXPAND | wxTOP, 15);
    sizer->Layout();
}

bool MusicProperties::LoadSongs(ContentList* items)
{
    if (!items)
        return false;
    m_singlePanel->SetItems(items, true);
    ContentList* edited = m_singlePanel->GetEditedItems();
    if (!edited || edited->GetCount() == 0) {
        ShowMessageBox(_("The selected files cannot be modified."), _("Message"), wxOK, this);
        m_resultCode = 0;
        Close();
        return false;
    }
    m_cleanMode = m_singlePanel->IsCleanMode();
    if (m_cleanMode) {
        m_singlePanel->StartLookup();
        UpdateButtons();
    }
    Layout();
    return true;
}

void MusicProperties::UpdateButtons()
{
    SetFocus();
    m_okButton->Enable(m_singlePanel->CanSave());
    const bool navigable = m_songs && m_cleanMode && m_singleTrack;
    m_previousButton->Show(navigable);
    m_nextButton->Show(navigable);
    if (navigable) {
        const bool idle = !m_singlePanel->IsLookupRunning();
        m_previousButton->Enable(idle && m_songs->GetCurrent() > 0);
        m_nextButton->Enable(idle && m_songs->GetCurrent() < m_songs->GetCount() - 1);
    }
    Layout();
}

void MusicProperties::FlagCurrentSongModified()
{
    if (m_singlePanel->GetCurrentSong())
        m_singlePanel->GetCurrentSong()->SetChecked(true);
}

void MusicProperties::OnCopyResult(wxCommandEvent& event)
{
    SingleFingerprintManager& panel = *m_singlePanel;
    switch (event.GetId()) {
    case SingleFingerprintManager::ID_COPY_TITLE: panel.CopyTitle(); break;
    case SingleFingerprintManager::ID_COPY_TRACK: panel.CopyTrack(); break;
    case SingleFingerprintManager::ID_COPY_GENRE: panel.CopyGenre(); break;
    case SingleFingerprintManager::ID_COPY_ARTIST: panel.CopyArtist(); break;
    case SingleFingerprintManager::ID_COPY_ALBUM_ARTIST: panel.CopyAlbumArtist(); break;
    case SingleFingerprintManager::ID_COPY_COMPOSER: panel.CopyComposer(); break;
    case SingleFingerprintManager::ID_COPY_YEAR: panel.CopyYear(); break;
    case SingleFingerprintManager::ID_COPY_COVER: panel.CopyCover(); break;
    case SingleFingerprintManager::ID_PREVIOUS_ALBUM: panel.ShowPreviousAlbum(); break;
    case SingleFingerprintManager::ID_NEXT_ALBUM: panel.ShowNextAlbum(); break;
    case SingleFingerprintManager::ID_COPY_ALBUM:
        // The album's cover, year and track belong with its title.
        panel.CopyAlbum();
        panel.CopyCover();
        panel.CopyYear();
        panel.CopyTrack();
        break;
    default: break;
    }
}

void MusicProperties::OnAlbumChosen(wxCommandEvent& event)
{
    m_singlePanel->OnAlbumChosen();
}

void MusicProperties::OnApplyAll(wxCommandEvent& event)
{
    // This panel's button replaces every value; only the batch rows ask how.
    m_singlePanel->ApplyAll(false);
    SetFocus();
}

void MusicProperties::OnSongLookupDone(wxCommandEvent& event)
{
    m_okButton->Enable();
    Show();
    m_singlePanel->ShowResults(event.GetInt());
    m_singlePanel->OnLookupFinished();
    if (m_closeRequested) {
        m_resultCode = 0;
        Close();
        return;
    }
    UpdateButtons();
}

void MusicProperties::OnOK(wxCommandEvent& event)
{
    m_singlePanel->SaveTags(true);
    if (wxWindow* parent = GetParent()) {
        wxCommandEvent updated(wxEVT_CONTENT_LIST_UPDATED, wxID_ANY);
        updated.SetInt(ContentItem::MEDIA_MUSIC);
        ContentList* edited = m_singlePanel->GetEditedItems();
        updated.SetClientData(edited ? edited->GetOwner() : nullptr);
        wxPostEvent(parent, updated);
    }
    if (m_singlePanel->IsLookupRunning()) {
        m_closeRequested = true;
        return;
    }
    m_resultCode = 1;
    Close();
}

void MusicProperties::OnCancel(wxCommandEvent& event)
{
    m_singlePanel->CancelLookup();
    if (m_singlePanel->IsLookupRunning()) {
        m_closeRequested = true;
        return;
    }
    m_resultCode = 0;
    Close();
}

void MusicProperties::OnClose(wxCloseEvent& event)
{
    // The lookup thread reports to this window: it stays until that report.
    if (event.CanVeto()) {
        if (m_resultCode == kClosePending) {
            event.Veto();
            return;
        }
        if (m_resultCode == -1 && m_cleanMode && m_singlePanel->IsLookupRunning()) {
            m_singlePanel->CancelLookup();
            m_closeRequested = true;
            m_resultCode = kClosePending;
            event.Veto();
            return;
        }
    }
    if (wxWindow* parent = GetParent()) {
        wxCommandEvent changed(wxEVT_ITEM_TAGS_CHANGED, 0);
        changed.SetInt(m_resultCode);
        wxPostEvent(parent, changed);
    }
    Destroy();
}

void MusicProperties::StepSong(int step)
{
    if (!m_songs || m_singlePanel->IsLookupRunning())
        return;
    const int next = m_songs->GetCurrent() + step;
    if (next < 0 || next >= m_songs->GetCount())
        return;
    m_songs->SetAllSelected(false);
    m_songs->SetCurrent(next);
    m_singlePanel->SaveTags(true);
    LoadSongs(m_songs);
}

void MusicProperties::OnPreviousSong(wxCommandEvent& event)
{
    StepSong(-1);
}

void MusicProperties::OnNextSong(wxCommandEvent& event)
{
    StepSong(1);
}

void MusicProperties::OnSelectCover(wxCommandEvent& event)
{
    if (!m_singlePanel->CheckAlbumNameForCover())
        return;
    wxFileDialog dialog(this, _("Select a new cover"), GetMyMusicFolder(), wxString(),
                        _("JPG Files (*.jpg)|*.jpg|All files (*.*)|*.*"), wxFD_OPEN, wxDefaultPosition,
                        wxDefaultSize, wxS("filedlg"));
    if (dialog.ShowModal() != wxID_OK)
        return;
    SelectCoverFile(dialog.GetPath());
}

void MusicProperties::SelectCoverFile(const wxString& path)
{
    if (GetPhotoFileType(path) < 0) {
        ShowMessageBox(_("Invalid picture format"), _("Message"), wxOK, this);
        return;
    }
    m_singlePanel->SetCoverImage(path, true);
    FlagCurrentSongModified();
}

void MusicProperties::OnRemoveCover(wxCommandEvent& event)
{
    // A cover is dropped from one album too, never from "(multiple values)".
    if (!m_singlePanel->CheckAlbumNameForCover())
        return;
    m_singlePanel->SetCoverImage(wxS("Nocover"), true);
    FlagCurrentSongModified();
}
