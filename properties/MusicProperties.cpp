/*
 * Runs the song properties window, in which a panel for one song and an optional panel for a batch
 * of albums take turns. m_activePanel names the one that loading, saving and cancelling go to. In
 * clean mode, loading songs starts a lookup, whose end comes back as an event that shows the
 * results and updates the buttons. Reviewing an album lends its songs to the single panel through
 * m_songs until BackToAlbums. OK saves and closes, but closing is put off while a lookup runs,
 * because its threads still report here.
 */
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
#include "properties/MultiFingerprintManager.h"
#include "properties/MusicPreferences.h"
#include "properties/SingleFingerprintManager.h"
#include "ui/CentreWhenShown.h"
#include "ui/VDBitmapSizer.h"
#include "ui/XMLBitmapButton.h"

#include <wx/filedlg.h>
#include <wx/intl.h>

// The buttons and choices of the album rows arrive as id ranges, and their handlers subtract the
// base to get the row: ID_REVIEW + 4 is row 4. The end of a range is inclusive, hence the - 1.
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
    EVT_BUTTON(MusicProperties::ID_BACK_TO_ALBUMS, MusicProperties::OnBackToAlbums)
    EVT_COMMAND_RANGE(MultiFingerprintManager::ID_COPY_TAGS,
                      MultiFingerprintManager::ID_COPY_TAGS + MultiFingerprintManager::ID_ROW_RANGE - 1, wxEVT_BUTTON,
                      MusicProperties::OnCopyAlbumTags)
    EVT_COMMAND_RANGE(MultiFingerprintManager::ID_REVIEW,
                      MultiFingerprintManager::ID_REVIEW + MultiFingerprintManager::ID_ROW_RANGE - 1, wxEVT_BUTTON,
                      MusicProperties::OnReviewAlbum)
    EVT_COMMAND_RANGE(MultiFingerprintManager::ID_TRACK_CHOICE,
                      MultiFingerprintManager::ID_TRACK_CHOICE + MultiFingerprintManager::ID_ROW_RANGE - 1,
                      wxEVT_CHOICE, MusicProperties::OnAlbumChoice)
wxEND_EVENT_TABLE()

namespace {

// Used as starting, minimum and best size alike, depending on the mode.
const wxSize kPlainSize(470, 520);
const wxSize kCleanSize(900, 520);
// The result code while a close waits for the lookup to end.
constexpr int kClosePending = 2;

} // namespace

// Works in one of three ways: with a batch panel handed in, for a single song, or with a new batch
// panel. The single panel is made in each case, since reviewing an album needs it. m_created
// becomes true only once the window exists and is taken back when the songs cannot be loaded.
MusicProperties::MusicProperties(ContentList* items, wxWindow* parent, bool singleTrack, bool cleanMode,
                                 MultiFingerprintManager* existing)
{
    // Only one such window may be open. The second object brings the first to the front and stays
    // without a window of its own.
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
    // A panel from outside is only moved into this window. m_batchHandedIn keeps the destructor
    // from deleting it, and its songs are not loaded again below.
    if (existing) {
        m_batchPanel = existing;
        m_batchPanel->SetParent(this);
        m_batchHandedIn = true;
        m_activePanel = m_batchPanel;
    } else if (singleTrack) {
        m_activePanel = m_singlePanel;
        if (items) {
            // This list is the window's own and is what the Previous and Next buttons walk
            // through. It is told not to own its items, so deleting it in the destructor leaves
            // the songs alone.
            m_songs = items->Clone(false);
            m_songs->SetOwnsItems(false);
        }
    } else {
        m_batchPanel = new MultiFingerprintManager(this, items, nullptr, false);
        m_activePanel = m_batchPanel;
    }
    CreateControls();
    if (!existing && !LoadSongs(items)) {
        m_created = false;
        return;
    }
    PushBitmapSizerHandlers(this);
    const wxSize size = cleanMode ? kCleanSize : kPlainSize;
    SetMinSize(size);
    SetSize(size);
    SetDefaultButtons(wxID_OK, wxID_CANCEL, true);
    UpdateButtons();
    CentreWhenShown(this, wxBOTH);
}

MusicProperties::~MusicProperties()
{
    // The panel's controls report their last focus change to the panel.
    DestroyChildren();
    delete m_singlePanel;
    // A panel handed in belongs to whoever made it.
    if (!m_batchHandedIn)
        delete m_batchPanel;
    delete m_songs;
}

// Reports a fixed size, so the content of the panels does not decide how large the window wants to
// be.
wxSize MusicProperties::DoGetBestSize() const
{
    return m_cleanMode ? kCleanSize : kPlainSize;
}

void MusicProperties::CreateControls()
{
    auto* sizer = new VDBitmapSizer(wxVERTICAL, this, wxS("FingerprintDlg"));
    SetSizer(sizer);
    // Both panels are built into this window and only one is shown, so switching later needs no
    // new controls. The window's sizer has to be set first, because the batch panel adds itself to
    // it.
    m_singlePanel->CreateControls();
    m_singlePanel->Show(m_singleTrack);
    if (m_batchPanel) {
        m_batchPanel->CreateControls();
        m_batchPanel->Show(!m_singleTrack);
        // Rows that came into view while the thumb was dragged are drawn at its end.
        if (wxWindow* rows = m_batchPanel->GetPanel())
            rows->Bind(wxEVT_SCROLLWIN_THUMBRELEASE, [rows](wxScrollWinEvent& event) {
                rows->Layout();
                rows->Refresh();
                event.Skip();
            });
    }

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
    // The only item with a proportion, so it takes all spare width and keeps OK and Cancel at the
    // right edge.
    row->Add(30, 0, 8192);
    row->Add(m_okButton, 0, wxRIGHT, 5);
    row->Add(m_cancelButton, 0, wxRIGHT, 5);
    // There is nothing to save before the lookup has answered; the handlers that show results
    // enable the button again.
    if (m_cleanMode && m_singleTrack)
        m_okButton->Disable();
    if (m_cleanMode) {
        m_previousButton->Disable();
        m_nextButton->Disable();
    }
    sizer->Add(row, 0, wxEXPAND | wxTOP, 15);
    sizer->Layout();
}

// Gives the songs to the active panel and starts a lookup if that panel is in clean mode. Used for
// the first load and again by StepSong for each further song. False means that no list was given
// or that none of its songs can be edited.
bool MusicProperties::LoadSongs(ContentList* items)
{
    if (!items)
        return false;
    m_activePanel->SetItems(items, true);
    ContentList* edited = m_activePanel->GetEditedItems();
    if (!edited || edited->GetCount() == 0) {
        ShowMessageBox(_("The selected files cannot be modified."), _("Message"), wxOK, this);
        // Set before Close, since OnClose treats -1 as a close nobody has decided on yet and might
        // ask the user.
        m_resultCode = 0;
        Close();
        return false;
    }
    // Read back after SetItems, so the window follows the mode the panel reports rather than the
    // one it was opened with.
    m_cleanMode = m_activePanel->IsCleanMode();
    if (m_cleanMode) {
        m_activePanel->StartLookup();
        UpdateButtons();
    }
    Layout();
    return true;
}

// Brings the buttons in line with the active panel, the song list and the lookup. It has to be
// called after each change of one of these. The OK button is touched only for the single panel;
// with the batch panel it keeps its state.
void MusicProperties::UpdateButtons()
{
    SetFocus();
    if (m_activePanel == m_singlePanel)
        m_okButton->Enable(m_singlePanel->CanSave());
    // Stepping needs a list, so deleting m_songs is enough to hide both buttons on the way back to
    // the albums.
    const bool navigable = m_songs && m_cleanMode && (m_singleTrack || IsReviewing());
    m_previousButton->Show(navigable);
    m_nextButton->Show(navigable);
    if (navigable) {
        // Both stay off during a lookup. With three songs, current 0 allows only Next and current
        // 2 only Previous, as 2 < 3 - 1 is false.
        const bool idle = !m_activePanel->IsLookupRunning();
        m_previousButton->Enable(idle && m_songs->GetCurrent() > 0);
        m_nextButton->Enable(idle && m_songs->GetCurrent() < m_songs->GetCount() - 1);
    }
    Layout();
}

// Marks the song so that the batch panel's SaveTags writes it. Without a list, or with an empty
// one, nothing happens.
void MusicProperties::FlagCurrentSongModified()
{
    if (ContentItem* song = m_songs && m_songs->GetCount() > 0 ? m_songs->GetItem(m_songs->GetCurrent()) : nullptr)
        song->SetChecked(true);
}

// These buttons belong to the single panel, which exists in every mode, so the same handler serves
// a song opened alone and one under review.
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

// Returns false after Cancel and leaves m_conservative as it was. The stored mode is read only
// after the dialog has written it, also when a kept default made the dialog unnecessary.
bool MusicProperties::AskCleaningPreferences()
{
    if (!MusicPreferences::AskUnlessDefault(this))
        return false;
    m_conservative = MusicPreferences::IsConservative();
    return true;
}

void MusicProperties::OnApplyAll(wxCommandEvent& event)
{
    // The single-song panel's button replaces every value; only the batch asks how.
    if (m_activePanel == m_batchPanel) {
        if (!AskCleaningPreferences())
            return;
        m_batchPanel->ApplyAll(m_conservative);
    } else {
        m_singlePanel->ApplyAll(false);
    }
    SetFocus();
}

// Cancelling the question leaves the album untouched. The button with id ID_COPY_TAGS + 2 applies
// row 2.
void MusicProperties::OnCopyAlbumTags(wxCommandEvent& event)
{
    if (!m_batchPanel || !AskCleaningPreferences())
        return;
    m_batchPanel->ApplyAlbum(event.GetId() - MultiFingerprintManager::ID_COPY_TAGS, m_conservative);
    SetFocus();
}

void MusicProperties::OnAlbumChoice(wxCommandEvent& event)
{
    if (m_batchPanel)
        m_batchPanel->UpdateAlbumRow(event.GetId() - MultiFingerprintManager::ID_TRACK_CHOICE, wxString());
}

// While an album is under review the single panel is active, but the lookup in progress is the
// batch's, so the count goes to the batch panel.
void MusicProperties::ShowResults(int count)
{
    m_okButton->Enable();
    Show();
    PropertiesManagerBase* panel = IsReviewing() ? m_batchPanel : m_activePanel;
    panel->ShowResults(count);
}

// Tells the batch panel, if there is one, even when the single panel is active for a review.
void MusicProperties::OnLookupFinished()
{
    (m_batchPanel ? static_cast<PropertiesManagerBase*>(m_batchPanel) : m_activePanel)->OnLookupFinished();
    // Completes a close that had to wait. The code must change before Close is called: with
    // kClosePending still set, OnClose would veto again.
    if (m_closeRequested) {
        m_resultCode = 0;
        Close();
        return;
    }
    UpdateButtons();
}

// The event's integer is the count given to ShowResults. Results are shown first and the panel is
// told of the end afterwards; only then may a waiting close go through.
void MusicProperties::OnSongLookupDone(wxCommandEvent& event)
{
    m_okButton->Enable();
    Show();
    PropertiesManagerBase* panel = IsReviewing() ? m_batchPanel : m_activePanel;
    panel->ShowResults(event.GetInt());
    m_activePanel->OnLookupFinished();
    if (m_closeRequested) {
        m_resultCode = 0;
        Close();
        return;
    }
    UpdateButtons();
}

// Shows the match the batch already holds, so no new lookup is started. GetChosenResult goes by
// the row's choice, which must therefore be on the right song beforehand. A song without a match
// shows as 0 results.
void MusicProperties::ShowReviewedSong()
{
    const TrackMatch* result = m_batchPanel->GetChosenResult(m_reviewedAlbum);
    m_singlePanel->SetChosenResult(result);
    m_singlePanel->SetItems(m_songs, false);
    m_singlePanel->ShowResults(result ? 1 : 0);
}

// Switches from the album rows to one album's songs. The list is built and checked first: if the
// row yields no songs, the window stays on the albums with m_songs null.
void MusicProperties::OnReviewAlbum(wxCommandEvent& event)
{
    if (!m_batchPanel)
        return;
    const int row = event.GetId() - MultiFingerprintManager::ID_REVIEW;
    delete m_songs;
    m_songs = new ContentList(m_batchPanel->GetEditedItems() ? m_batchPanel->GetEditedItems()->GetOwner() : nullptr);
    // The songs belong to the batch panel's edited list, and this one is deleted when the review
    // ends.
    m_songs->SetOwnsItems(false);
    if (!m_batchPanel->CollectAlbumTracks(row, m_songs) || m_songs->GetCount() == 0) {
        delete m_songs;
        m_songs = nullptr;
        return;
    }
    // Set only now, after the last early return, so a failed attempt does not leave a row marked
    // as reviewed.
    m_reviewedAlbum = row;
    // The panel shows the current song alone, never the album's songs at once.
    m_songs->SetAllSelected(false);
    ShowReviewedSong();
    m_activePanel = m_singlePanel;
    m_batchPanel->Show(false);
    m_singlePanel->Show(true);
    UpdateButtons();
    Layout();
    Refresh();
}

void MusicProperties::OnBackToAlbums(wxCommandEvent& event)
{
    if (IsReviewing())
        BackToAlbums();
}

// Ends a review. The row is refreshed while m_reviewedAlbum still names it, and m_songs is gone
// before UpdateButtons runs, which is what hides Previous and Next.
void MusicProperties::BackToAlbums()
{
    m_activePanel = m_batchPanel;
    m_batchPanel->RefreshAlbumStatus(m_reviewedAlbum);
    m_batchPanel->UpdateAlbumRow(m_reviewedAlbum, wxString());
    m_batchPanel->Show(true);
    m_singlePanel->Show(false);
    Layout();
    Refresh();
    m_reviewedAlbum = -1;
    delete m_songs;
    m_songs = nullptr;
    UpdateButtons();
    SetFocus();
}

// The fields go into the song first, since IsModified is asked afterwards, and the check mark is
// set before the panel saves.
void MusicProperties::KeepReviewedSong()
{
    m_singlePanel->ApplyFieldsToItem(nullptr);
    if (m_singlePanel->IsModified())
        FlagCurrentSongModified();
    m_singlePanel->SaveTags(true);
}

// Asks only when the batch panel is active and its lookup is running; in every other case the
// answer is true without a question. A lookup for a single song is thus stopped without asking.
bool MusicProperties::ConfirmStopCleaning()
{
    if (!m_batchPanel || m_activePanel != m_batchPanel || !m_batchPanel->IsLookupRunning())
        return true;
    return ShowMessageBox(_("Tag cleaning is still in progress. Are you sure you want to close this window and stop "
                            "the tag cleaning?"),
                          _("Confirm Exit"), wxYES_NO, this) == wxYES;
}

// During a review OK means "keep this song": it goes back to the albums and the window stays open.
// Otherwise it saves, tells the parent, and closes now or once the lookup has ended.
void MusicProperties::OnOK(wxCommandEvent& event)
{
    if (IsReviewing()) {
        KeepReviewedSong();
        BackToAlbums();
        return;
    }
    if (!ConfirmStopCleaning())
        return;
    // The user was told why; the window stays with what was typed.
    if (!m_activePanel->SaveTags(true))
        return;
    // wxPostEvent queues a copy, so the local event may go out of scope. Only the pointer to the
    // owning list travels with it, not the list itself.
    if (wxWindow* parent = GetParent()) {
        wxCommandEvent updated(wxEVT_CONTENT_LIST_UPDATED, wxID_ANY);
        updated.SetInt(ContentItem::MEDIA_MUSIC);
        ContentList* edited = m_activePanel->GetEditedItems();
        updated.SetClientData(edited ? edited->GetOwner() : nullptr);
        wxPostEvent(parent, updated);
    }
    if (m_activePanel == m_batchPanel)
        m_batchPanel->CancelLookup();
    // Cancelling only asks the threads to stop. If one is still running, the close is left to the
    // handler that hears of its end.
    if (m_activePanel->IsLookupRunning()) {
        m_closeRequested = true;
        return;
    }
    m_resultCode = 1;
    Close();
}

// During a review this returns to the albums without calling KeepReviewedSong, so what stands in
// the fields is not applied by this step.
void MusicProperties::OnCancel(wxCommandEvent& event)
{
    if (IsReviewing()) {
        BackToAlbums();
        return;
    }
    if (!ConfirmStopCleaning())
        return;
    m_activePanel->CancelLookup();
    // CancelLookup may return before the lookup has really ended; closing then has to wait for its
    // final report.
    if (m_activePanel->IsLookupRunning()) {
        m_closeRequested = true;
        return;
    }
    m_resultCode = 0;
    Close();
}

void MusicProperties::OnClose(wxCloseEvent& event)
{
    // The lookup threads report to this window or through it: it stays until
    // the running one has reported its end.
    if (event.CanVeto()) {
        // A further attempt to close while the first one waits is refused without asking again.
        if (m_resultCode == kClosePending) {
            event.Veto();
            return;
        }
        // Only a close that did not come through OK or Cancel gets here, as those set the code to
        // 1 or 0 beforehand. They have asked the user already.
        if (m_resultCode == -1 && m_cleanMode) {
            if (!ConfirmStopCleaning()) {
                event.Veto();
                return;
            }
            bool running = false;
            PropertiesManagerBase* reviewed = IsReviewing() ? m_batchPanel : nullptr;
            // Under review the active panel is the single one while the batch may still be looking
            // up, so both are checked. Otherwise the second entry is null and passed over.
            for (PropertiesManagerBase* panel : {m_activePanel, reviewed}) {
                if (panel && panel->IsLookupRunning()) {
                    panel->CancelLookup();
                    running = true;
                }
            }
            if (running) {
                // The end of the lookup finds this flag, sets the code to 0 and calls Close again,
                // which then gets through.
                m_closeRequested = true;
                m_resultCode = kClosePending;
                event.Veto();
                return;
            }
        }
    }
    if (wxWindow* parent = GetParent()) {
        wxCommandEvent changed(wxEVT_ITEM_TAGS_CHANGED, 0);
        changed.SetInt(m_resultCode);
        wxPostEvent(parent, changed);
    }
    // Deletion of a top-level window is delayed until the pending events are handled, so the
    // button handler that called Close can still return safely into this object.
    Destroy();
}

// Moves by step within m_songs. From song 0 a step of -1 gives -1 and nothing happens, the same as
// stepping past the last one. The present song is saved before the list moves.
void MusicProperties::StepSong(int step)
{
    if (!m_songs || m_activePanel->IsLookupRunning())
        return;
    const int next = m_songs->GetCurrent() + step;
    if (next < 0 || next >= m_songs->GetCount())
        return;
    // A song that could not be saved stays, with what was typed; the user was told why.
    if (IsReviewing())
        KeepReviewedSong();
    else if (!m_activePanel->SaveTags(true))
        return;
    // Cleared before the new current song is set, so the panel works on that one song and not on
    // the whole list.
    m_songs->SetAllSelected(false);
    m_songs->SetCurrent(next);
    if (IsReviewing()) {
        // Has to come before ShowReviewedSong, which takes its match from the row's choice;
        // otherwise the new song would appear beside the previous song's match.
        m_batchPanel->SelectChoiceTrack(m_reviewedAlbum, next);
        ShowReviewedSong();
        UpdateButtons();
        return;
    }
    // Loads the list again at its new position, which in clean mode also starts the lookup for
    // that song.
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

// The album name is checked before the file dialog opens, so nobody picks a picture that could not
// be used.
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
    // A negative type means the file is not a known picture; the present cover then stays.
    if (GetPhotoFileType(path) < 0) {
        ShowMessageBox(_("Invalid picture format"), _("Message"), wxOK, this);
        return;
    }
    m_singlePanel->SetCoverImage(path, true);
    // The check mark goes on the song only if the panel has a current one.
    if (CISong* song = m_singlePanel->GetCurrentSong())
        song->SetChecked(true);
}

void MusicProperties::OnRemoveCover(wxCommandEvent& event)
{
    // A cover is dropped from one album too, never from "(multiple values)".
    if (!m_singlePanel->CheckAlbumNameForCover())
        return;
    // The word takes the place of a file path here and tells the panel to go without a cover.
    m_singlePanel->SetCoverImage(wxS("Nocover"), true);
    if (CISong* song = m_singlePanel->GetCurrentSong())
        song->SetChecked(true);
}
