// The batch panel's applying of recognised tags to the working copies, and
// the writing of the songs. In auto mode these run on the AutoClean thread,
// so they touch no window there.

#include "properties/MultiFingerprintManager.h"

#include "core/CISong.h"
#include "core/ContentList.h"
#include "core/ProgressCallback.h"
#include "core/UserInterface.h"
#include "core/WriteFailure.h"
#include "core/ZoltNode.h"
#include "properties/lookup/RoviSongLookup.h"
#include "ui/XMLChoice.h"
#include "ui/XMLTextCtrl.h"

#include <wx/intl.h>

#include <memory>
#include <optional>

namespace {

// Passed to LoadCover when a match's cover is fetched for a song.
constexpr int kCoverFetchSize = 250;

} // namespace

// Copies one match into a song. False means only that the song or the match was missing; true says
// that the match was worked through, even if no tag changed. With conservative set, a genre "Rock"
// stays when the match says "Pop", while an empty genre becomes "Pop"; without it both end as
// "Pop".
bool MultiFingerprintManager::ApplyResult(CISong* song, const TrackMatch* result, bool conservative)
{
    if (!song || !result)
        return false;
    // Only the first candidate supplies the album artist, album, track number, year and cover. A
    // match without candidates still gives artist, composer, genre and title.
    AlbumMatch* match = result->candidates.empty() ? nullptr : result->candidates.front();
    // Taken before the first setter runs, because NoteEditsSince below needs the song as it was.
    // The unique_ptr frees the copy on each return path.
    const std::unique_ptr<ContentItem> before(song->Clone());
    song->SetChecked(true);
    // An empty value is one the service did not give.
    auto apply = [conservative](const wxString& current, const wxString& value, auto set) {
        if (!value.empty() && (!conservative || current.empty()))
            set(value);
    };
    apply(song->GetArtist(), result->artists, [&](const wxString& v) { song->SetArtist(v.wc_str()); });
    if (match)
        apply(song->GetAlbumArtist(), match->artist, [&](const wxString& v) { song->SetAlbumArtist(v.wc_str()); });
    apply(song->GetComposer(), result->composers, [&](const wxString& v) { song->SetComposer(v.wc_str()); });
    apply(song->GetGenre(), result->genre, [&](const wxString& v) { song->SetGenre(v.wc_str()); });
    apply(song->GetTitle(), result->title, [&](const wxString& v) { song->SetTitle(v); });
    if (match) {
        apply(song->GetAlbum(), match->title, [&](const wxString& v) { song->SetAlbum(v.wc_str()); });
        // Numbers below 1 count as not given on both sides. With 7 in the match, a song at track 0
        // becomes 7 in either mode; a song at track 3 keeps 3 when conservative and becomes 7 when
        // not.
        if (match->trackNumber > 0 && (!conservative || song->GetTrack() < 1))
            song->SetTrack(match->trackNumber);
        apply(song->GetYear(), match->year, [&](const wxString& v) { song->SetYear(v.wc_str()); });
    }
    song->SetTagsCleaned(true);
    song->NoteEditsSince(static_cast<const CISong&>(*before));
    SetModified(true);

    ZoltNode* owner = song->GetOwner();
    // From here on only the cover is left, so these returns still report success. A conservative
    // run leaves a song alone that already has a picture.
    if (!match || !owner || (conservative && song->GetCoverImage().IsOk()))
        return true;
    // Outside auto mode the cover is applied only once m_coverFetched is set; auto mode goes on to
    // load it without that flag.
    if (!m_coverFetched && !IsAutoMode())
        return true;
    // A cover that cannot be fetched leaves the tags applied. Bold cleaning
    // puts the new cover into the file too; conservative cleaning only into a
    // file that has no picture of its own.
    if (match->LoadCover(nullptr, kCoverFetchSize) && owner->SetAlbumCover(song->GetAlbum(), match->cover) &&
        !conservative)
        song->SetCoverChanged(true);
    return true;
}

// Applies the stored results to each song of one group. The indices in the group count from the
// start of the looked-up batch, while the edited list may start earlier: with firstIndex 40, song
// index 3 takes result 3 but changes item 43.
void MultiFingerprintManager::CleanAlbumTracks(int row, bool conservative, int firstIndex)
{
    ProgressCallback* progress = GetProgress();
    const AlbumGroup group = CopyGroup(row);
    if (group.unmatched) {
        if (progress)
            progress->SetItemName(_("Status: No tags").wc_str());
        return;
    }
    // No cursor from the AutoClean thread.
    std::optional<BusyScope> busy;
    if (!IsAutoMode())
        busy.emplace();
    ContentList* edited = GetEditedItems();
    for (int songIndex : group.trackIndices) {
        // Checked between songs, so a cancelled run keeps the tags already applied to the earlier
        // ones.
        if (ProgressCallback::IsCancelled(progress))
            break;
        // Songs without a result are passed over. A missing edited list or an item that is no
        // CISong gives null, which ApplyResult turns down.
        if (const TrackMatch* result = FindResult(songIndex))
            ApplyResult(edited ? dynamic_cast<CISong*>(edited->GetItem(songIndex + firstIndex)) : nullptr, result,
                        conservative);
    }
}

// Entry 0 of the row's choice means the whole group; another entry means that one song. GUI only,
// since it reads and sets the row's controls.
void MultiFingerprintManager::ApplyAlbum(int row, bool conservative)
{
    if (m_trackChoices[row]->GetSelection() == 0) {
        CleanAlbumTracks(row, conservative, 0);
        RefreshAlbumStatus(row);
        return;
    }
    const TrackMatch* result = GetChosenResult(row);
    if (!result)
        return;
    const int entry = m_trackChoices[row]->GetSelection();
    CISong* song = GetChoiceItem(row);
    ApplyResult(song, result, conservative);
    // ChangeValue, unlike SetValue, sends no text event, so showing the new album does not look
    // like typing.
    if (song && !song->GetAlbum().empty())
        m_albumFields[row]->ChangeValue(song->GetAlbum());
    RefreshAlbumStatus(row);
    // The refresh chose "All" again; the row follows the song once more.
    m_trackChoices[row]->SetSelection(entry);
    UpdateAlbumRow(row, wxString());
}

// Follows what each row has chosen: a row set to a single song gets only that song's tags, not the
// whole album's. Rows done before a cancel stay changed.
void MultiFingerprintManager::ApplyAll(bool conservative)
{
    BusyScope busy;
    for (int row = 0; row < GetRowCount(); ++row) {
        if (ProgressCallback::IsCancelled(GetProgress()))
            break;
        ApplyAlbum(row, conservative);
    }
}

// Goes to CleanAlbumTracks directly and not through ApplyAlbum, which would touch the rows'
// controls. The mode comes from m_autoConservative, as nobody can be asked here.
void MultiFingerprintManager::AutoCleanBatch(int firstIndex)
{
    ProgressCallback* progress = GetProgress();
    ContentList* edited = GetEditedItems();
    if (progress)
        progress->Start(edited ? edited->GetCount() : 0, _("Copying new tags").wc_str());
    const int groups = GroupCount();
    for (int row = 0; row < groups; ++row) {
        if (ProgressCallback::IsCancelled(progress))
            break;
        if (progress)
            progress->SetItemName(wxString::Format(_("Album %d of %d"), row + 1, groups).wc_str());
        CleanAlbumTracks(row, m_autoConservative, firstIndex);
    }
    if (progress)
        progress->Finish();
}

// Returns true even when songs failed, so a caller cannot learn of failures from the result; they
// are told to the user in message boxes.
bool MultiFingerprintManager::SaveTags(bool apply)
{
    ContentList* edited = GetEditedItems();
    ContentList* source = GetSourceItems();
    if (!edited || !source)
        return true;
    ProgressCallback* progress = GetProgress();
    if (progress)
        progress->Start(edited->GetCount(), _("Saving music files").wc_str());
    PropertiesManagerBase::SaveTags(apply);
    // Songs that are not playing may fail for one cause many times over:
    // told once, after the batch.
    int failed = 0;
    wxString firstTitle, firstCause;
    for (int i = 0; i < source->GetCount(); ++i) {
        if (ProgressCallback::IsCancelled(progress))
            break;
        auto* song = dynamic_cast<CISong*>(source->GetItem(i));
        // With apply set, checked songs are written; songs that ask for a reload of their details
        // are written in either case.
        if (!song || !((apply && song->IsChecked()) || song->ShouldReloadDetails()))
            continue;
        // Made anew for each song and before its write, so that DescribeSaveFailure is given a
        // watch covering this write alone.
        const WriteFailureWatch watch;
        if (!song->SaveTags(apply)) {
            // A playing song is reported at once and left out of the count. For the others the
            // post-increment keeps the title and cause of the first: after three failures failed
            // is 3 and the texts still belong to the first.
            if (song->IsPlaying()) {
                ShowMessageBox(wxString::Format(_("Failed to save new tags for song: '%s'. Reason: %s."),
                                                song->GetTitle(), DescribeSaveFailure(*song, watch)),
                               _("Message"), wxOK, GetParent());
            } else if (failed++ == 0) {
                firstTitle = song->GetTitle();
                firstCause = DescribeSaveFailure(*song, watch);
            }
            song->SetTagsCleaned(false);
        }
        // Skipped songs do not get here, so the bar jumps: if the first nine are skipped, writing
        // the tenth moves it straight to 10.
        if (progress)
            progress->SetProgress(i + 1);
    }
    if (failed == 1)
        ShowMessageBox(wxString::Format(_("Failed to save new tags for song: '%s'. Reason: %s."), firstTitle,
                                        firstCause),
                       _("Message"), wxOK, GetParent());
    else if (failed > 1)
        ShowMessageBox(wxString::Format(_("Failed to save new tags for %d songs. Reason for '%s': %s."), failed,
                                        firstTitle, firstCause),
                       _("Message"), wxOK, GetParent());
    if (progress)
        progress->Finish();
    return true;
}
