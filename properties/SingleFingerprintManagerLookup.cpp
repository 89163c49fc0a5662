// The single-song panel's lookup: the thread, the recognised tags of the
// right-hand column, the album candidates and the copying into the fields.
#include "properties/SingleFingerprintManager.h"

#include "core/CISong.h"
#include "core/ContentList.h"
#include "core/ProgressCallback.h"
#include "properties/SingleFingerprintThread.h"
#include "properties/lookup/RoviSongLookup.h"
#include "ui/VDAnimateCtl.h"
#include "ui/XMLChoice.h"
#include "ui/XMLCombo.h"
#include "ui/XMLTextCtrl.h"
#include "ui/wxIntTextCtrl.h"
#include "ui/wxTrnspStaticText.h"

#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>

namespace {

// Requested when a cover is loaded. It is larger than the 100 by 100 at which ShowResultCover puts
// the picture on the panel.
constexpr int kCoverFetchSize = 250;
constexpr int kResultCoverSize = 100;
// As wide as the recognised tags' column.
constexpr int kProblemWidth = 300;

} // namespace

// Ends in one of three ways: an unusable song goes straight to the no-results view, a result that
// was already chosen needs no thread, and otherwise a SingleFingerprintThread is started whose
// closing event carries the outcome.
void SingleFingerprintManager::StartLookup()
{
    if (!m_currentSong || !CheckItem(m_currentSong)) {
        ShowResults(0);
        return;
    }
    if (m_chosenResult)
        return;
    auto* thread = new SingleFingerprintThread(GetParent(), GetEditedItems(), GetLookup(), GetProgress());
    SetThread(thread);
    PropertiesManagerBase::StartLookup();
    // The thread is registered before it starts, so after a failed start the stored pointer would
    // dangle unless it is cleared. No event will come from that thread either, so the empty result
    // is shown from here.
    if (!thread->Start()) {
        // Start deleted it.
        SetThread(nullptr);
        ShowResults(0);
    }
}

// Takes the number the thread posts: 1 for a recognised song, 0 for none. Outside clean mode, or
// once the progress is cancelled, the panels stay as they are. Nothing may return between Freeze
// and Thaw, or the parent window would stay frozen.
void SingleFingerprintManager::ShowResults(int found)
{
    if (!IsCleanMode() || ProgressCallback::IsCancelled(GetProgress()))
        return;
    wxWindow* parent = GetParent();
    parent->Freeze();
    if (found > 0)
        ShowLookupResults();
    else
        ShowNoResults();
    parent->Thaw();
}

void SingleFingerprintManager::ShowNoResults()
{
    m_retrievingPanel->Hide();
    if (m_animation)
        m_animation->Stop();
    m_resultsPanel->Hide();
    // A service that could not be asked found nothing either: the user learns
    // why instead.
    wxString problem = GetLookup()->DescribeServiceState();
    // The length is considered only when the service reports no problem, so a service failure
    // takes precedence for a song that is also too short.
    if (problem.empty() && GetLookup()->IsTooShort())
        problem = _("This song is too short to be identified: the look-up needs at least 20 seconds of music.");
    // Exactly one of the two labels is visible afterwards. GetNoResultsText relies on this to tell
    // which text to return.
    m_noResultsLabel->Show(problem.empty());
    m_serviceProblemLabel->Show(!problem.empty());
    if (!problem.empty()) {
        m_serviceProblemLabel->SetLabel(problem);
        m_serviceProblemLabel->Wrap(kProblemWidth);
        m_serviceProblemLabel->InvalidateBestSize();
    }
    m_noResultsPanel->Show();
    GetPanel()->Layout();
    GetPanel()->Refresh();
}

// Empties the right-hand column before a new result fills it. Clearing m_resultHasCover makes
// CopyCover do nothing until ShowResultCover has put up a real cover.
void SingleFingerprintManager::ClearResults()
{
    for (wxTrnspStaticText* label :
         {m_resultTitle, m_resultArtist, m_resultGenre, m_resultComposer, m_resultYear, m_resultAlbumArtist,
          m_resultTrack, m_albumPosition})
        label->SetLabel(wxString());
    m_albumChoice->Clear();
    if (GetParent()->IsShown())
        m_resultCover->SetBitmap(wxNullBitmap);
    m_resultHasCover = false;
}

// Copies the pointers, not the albums: a cover loaded through one of them stays with the shown
// track. Without a result the list is empty, so the callers' range checks fail and they do
// nothing.
std::vector<AlbumMatch*> SingleFingerprintManager::Candidates() const
{
    const TrackMatch* result = GetShownResult();
    return result ? result->candidates : std::vector<AlbumMatch*>();
}

// A result chosen earlier takes precedence over the lookup. Otherwise the first track stands for
// the whole lookup, and null means that it found none.
const TrackMatch* SingleFingerprintManager::GetShownResult() const
{
    if (m_chosenResult)
        return m_chosenResult;
    // Read once the thread has reported: nothing appends to it meanwhile.
    return GetLookup()->GetTracks().empty() ? nullptr : GetLookup()->GetTracks().front().get();
}

void SingleFingerprintManager::ShowLookupResults()
{
    if (!IsCleanMode())
        return;
    ClearResults();
    const TrackMatch* shown = GetShownResult();
    if (!shown)
        return;
    const TrackMatch& track = *shown;
    m_resultTitle->SetLabel(track.title);
    m_resultArtist->SetLabel(track.artists);
    m_resultGenre->SetLabel(track.genre);
    m_resultComposer->SetLabel(track.composers);
    // Must come before the choice is filled and selected, because it sets the index that
    // SetSelection and ShowChosenAlbum use.
    FindChosenAlbum();
    for (const AlbumMatch* candidate : track.candidates)
        m_albumChoice->Append(candidate->title);
    // FindChosenAlbum falls back to index 0, which is not a valid selection in an empty choice.
    if (!track.candidates.empty())
        m_albumChoice->SetSelection(m_chosenAlbum);
    // With no candidates this returns at once, and the year, album artist, track and position stay
    // blank as ClearResults left them.
    ShowChosenAlbum();

    m_retrievingPanel->Hide();
    if (m_animation)
        m_animation->Stop();
    m_noResultsPanel->Hide();
    m_resultsPanel->Show();
    GetPanel()->Layout();
}

// Looks for the remembered id among the candidates and falls back to the first album. If the id
// belongs to the third of five, the index becomes 2 and the panel reads "3 of 5".
void SingleFingerprintManager::FindChosenAlbum()
{
    m_chosenAlbum = 0;
    if (m_rememberedAlbum.empty())
        return;
    const std::vector<AlbumMatch*> candidates = Candidates();
    for (size_t i = 0; i < candidates.size(); ++i) {
        if (candidates[i]->id == m_rememberedAlbum) {
            m_chosenAlbum = static_cast<int>(i);
            return;
        }
    }
}

// Keeps the album's id rather than its index, because the same album may stand at another place in
// another result's list. An index out of range leaves the earlier memory untouched.
void SingleFingerprintManager::RememberChosenAlbum()
{
    const std::vector<AlbumMatch*> candidates = Candidates();
    if (m_chosenAlbum >= 0 && m_chosenAlbum < static_cast<int>(candidates.size()))
        m_rememberedAlbum = candidates[m_chosenAlbum]->id;
}

// Fills the fields that depend on the album from m_chosenAlbum. That index, not the selection in
// the choice, decides which candidate is shown and whose cover is copied.
void SingleFingerprintManager::ShowChosenAlbum()
{
    const std::vector<AlbumMatch*> candidates = Candidates();
    if (!IsCleanMode() || m_chosenAlbum < 0 || m_chosenAlbum >= static_cast<int>(candidates.size()))
        return;
    AlbumMatch* candidate = candidates[m_chosenAlbum];
    // Two candidates of one title show the first of them in the choice.
    m_albumChoice->SetStringSelection(candidate->title);
    m_resultYear->SetLabel(candidate->year);
    m_resultAlbumArtist->SetLabel(candidate->artist);
    m_albumPosition->SetLabel(
        wxString::Format(_("%d of %d"), m_chosenAlbum + 1, static_cast<int>(candidates.size())));
    m_resultTrack->SetLabel(wxString::Format(_("%d"), candidate->trackNumber));
    m_resultCoverRow->Layout();
    GetParent()->Layout();
    ShowResultCover(candidate);
}

void SingleFingerprintManager::OnAlbumChosen()
{
    const int selection = m_albumChoice->GetSelection();
    if (selection == wxNOT_FOUND)
        return;
    m_chosenAlbum = selection;
    ShowChosenAlbum();
}

void SingleFingerprintManager::ShowNextAlbum()
{
    // The size is made signed before 1 is subtracted: an empty list gives -1 and the test fails,
    // where an unsigned size would wrap to a huge number. With five candidates the last step is
    // from 3 to 4.
    if (m_chosenAlbum < static_cast<int>(Candidates().size()) - 1) {
        ++m_chosenAlbum;
        ShowChosenAlbum();
    }
}

void SingleFingerprintManager::ShowPreviousAlbum()
{
    if (m_chosenAlbum >= 1) {
        --m_chosenAlbum;
        ShowChosenAlbum();
    }
}

void SingleFingerprintManager::ShowResultCover(AlbumMatch* candidate)
{
    if (!GetParent()->IsShown())
        return;
    m_resultCover->SetBitmap(wxNullBitmap);
    // A cover that is already there is not loaded again, so paging back to an album reuses it.
    if (candidate && !candidate->cover.IsOk())
        candidate->LoadCover(nullptr, kCoverFetchSize);
    if (!candidate || !candidate->cover.IsOk()) {
        // Scale returns a new image, so the blank picture keeps its own size for the next use.
        if (m_blankServiceAlbum.IsOk())
            m_resultCover->SetBitmap(wxBitmap(m_blankServiceAlbum.Scale(kResultCoverSize, kResultCoverSize)));
        m_resultHasCover = false;
        return;
    }
    m_resultHasCover = true;
    // Rescale changes the candidate's own image, so a second visit finds it at 100 by 100 and
    // skips this step.
    if (candidate->cover.GetWidth() != kResultCoverSize || candidate->cover.GetHeight() != kResultCoverSize)
        candidate->cover.Rescale(kResultCoverSize, kResultCoverSize, wxIMAGE_QUALITY_HIGH);
    m_resultCover->SetBitmap(wxBitmap(candidate->cover));
}

// Like the other text copies, takes what the panel shows rather than asking the lookup again.
// ChangeValue raises no text event, so the change is flagged explicitly.
void SingleFingerprintManager::CopyTitle()
{
    m_titleField->ChangeValue(m_resultTitle->GetLabel());
    SetModified(true);
}

void SingleFingerprintManager::CopyArtist()
{
    m_artistField->ChangeValue(m_resultArtist->GetLabel());
    SetModified(true);
}

void SingleFingerprintManager::CopyAlbumArtist()
{
    m_albumArtistField->ChangeValue(m_resultAlbumArtist->GetLabel());
    SetModified(true);
}

void SingleFingerprintManager::CopyComposer()
{
    m_composerField->ChangeValue(m_resultComposer->GetLabel());
    SetModified(true);
}

void SingleFingerprintManager::CopyGenre()
{
    m_genreBox->ChangeValue(m_resultGenre->GetLabel());
    SetModified(true);
}

void SingleFingerprintManager::CopyYear()
{
    m_yearField->ChangeValue(m_resultYear->GetLabel());
    SetModified(true);
}

void SingleFingerprintManager::CopyTrack()
{
    m_trackField->ChangeValue(m_resultTrack->GetLabel());
    SetModified(true);
    // A track number is right only for the album it came from, so copying it settles the album
    // just as copying the album name or the cover does.
    RememberChosenAlbum();
}

void SingleFingerprintManager::CopyAlbum()
{
    m_albumField->ChangeValue(m_albumChoice->GetStringSelection());
    SetModified(true);
    RememberChosenAlbum();
}

void SingleFingerprintManager::CopyCover()
{
    // The cover flag is tested first, so the album name is not checked when there is nothing to
    // copy.
    if (!m_resultHasCover || !CheckAlbumNameForCover())
        return;
    const std::vector<AlbumMatch*> candidates = Candidates();
    if (m_chosenAlbum < 0 || m_chosenAlbum >= static_cast<int>(candidates.size()))
        return;
    m_coverChanged = true;
    ShowCurrentCover(candidates[m_chosenAlbum]->cover);
    RememberChosenAlbum();
    SetModified(true);
}

// With conservative set, a field is copied only where the song's own tag is empty: a song with a
// title but no genre gets the genre and keeps the title. Otherwise every copy is attempted. The
// tests read the song, not the edit fields, so unsaved typing does not count as a filled tag.
void SingleFingerprintManager::ApplyAll(bool conservative)
{
    CISong* song = m_currentSong;
    if (!song)
        return;
    auto wanted = [conservative](bool empty) { return !conservative || empty; };
    if (wanted(song->GetTitle().empty()))
        CopyTitle();
    if (wanted(song->GetGenre().empty()))
        CopyGenre();
    if (wanted(song->GetArtist().empty()))
        CopyArtist();
    if (wanted(song->GetAlbumArtist().empty()))
        CopyAlbumArtist();
    if (wanted(song->GetComposer().empty()))
        CopyComposer();
    if (wanted(song->GetAlbum().empty()))
        CopyAlbum();
    if (wanted(!song->GetCoverImage().IsOk()))
        CopyCover();
    if (wanted(song->GetYear().empty()))
        CopyYear();
    // Track numbers below 1 count as empty.
    if (wanted(song->GetTrack() < 1))
        CopyTrack();
}

wxString SingleFingerprintManager::GetResultText(ResultLabel label) const
{
    // The order must match the values of ResultLabel, which index this array without a range
    // check.
    const wxTrnspStaticText* labels[] = {m_resultTitle,    m_resultArtist, m_resultAlbumArtist, m_resultComposer,
                                         m_resultGenre,    m_resultYear,   m_resultTrack,       m_albumPosition};
    return labels[label]->GetLabel();
}

wxString SingleFingerprintManager::GetNoResultsText() const
{
    return m_serviceProblemLabel->IsShown() ? m_serviceProblemLabel->GetLabel() : m_noResultsLabel->GetLabel();
}

wxWindow* SingleFingerprintManager::GetResultsPanel() const
{
    return m_resultsPanel;
}

wxWindow* SingleFingerprintManager::GetRetrievingPanel() const
{
    return m_retrievingPanel;
}

wxWindow* SingleFingerprintManager::GetNoResultsPanel() const
{
    return m_noResultsPanel;
}
