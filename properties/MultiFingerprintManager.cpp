/*
 * Runs the lookup for many songs and shows its album groups as rows, adding rows as batches come
 * in. StartLookup creates the thread and releases its first batch; each results event then leads
 * to ShowResults, which adds the new groups, fills them and posts the semaphore for the next
 * batch. The worker may be extending the results meanwhile, so rows read them through CopyGroup
 * and FindResult, which take the results lock. A row's choice control links it to the edited
 * songs: entry 0 is "All", and the later entries follow the order of the group's song indexes.
 */
#include "properties/MultiFingerprintManager.h"

#include "core/CISong.h"
#include "core/ContentList.h"
#include "core/GraphicsFolder.h"
#include "core/JPEGFile.h"
#include "core/ProgressCallback.h"
#include "core/UserInterface.h"
#include "core/ZoltNode.h"
#include "properties/AutoMultiFingerprintThread.h"
#include "properties/ManualMultiFingerprintThread.h"
#include "properties/lookup/RoviSongLookup.h"
#include "ui/AppState.h"
#include "ui/VDBitmapSizer.h"
#include "ui/XMLBitmapButton.h"
#include "ui/XMLChoice.h"
#include "ui/XMLTextCtrl.h"
#include "ui/wxTrnspStaticText.h"

#include <wx/config.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/scrolwin.h>
#include <wx/statbmp.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include <algorithm>

namespace {

constexpr int kDefaultBatchSize = 50;
constexpr int kCoverFetchSize = 250;
constexpr int kRowCoverSize = 60;

// Falls back to the file name without folder and extension when the song has no title.
wxString SongName(const ContentItem& item)
{
    if (!item.GetTitle().empty())
        return item.GetTitle();
    return wxFileName(item.GetPath()).GetName();
}

// Items that are not songs, and null, count as having no album.
wxString AlbumOf(const ContentItem* item)
{
    const auto* song = dynamic_cast<const CISong*>(item);
    return song ? song->GetAlbum() : wxString();
}

} // namespace

// The semaphore starts at 0, so the thread cannot pass its wait before StartLookup posts; the
// second 0 means no upper limit.
MultiFingerprintManager::MultiFingerprintManager(wxWindow* parent, ContentList* items, ProgressCallback* progress,
                                                 bool skipCleaned)
    : PropertiesManagerBase(parent, items, progress, skipCleaned), m_batchSemaphore(0, 0)
{
    // Called from a constructor, this runs the Reset of this class even if a further class
    // overrides it.
    Reset();
}

MultiFingerprintManager::~MultiFingerprintManager()
{
    // The thread uses the batch paths and semaphore, and in auto mode the
    // panel itself.
    StopLookupThread();
}

void MultiFingerprintManager::Reset()
{
    PropertiesManagerBase::Reset();
    m_rowsShown = 0;
    m_rowsAddedLast = 0;
    m_songsDone = 0;
    m_coverFetched = false;
    m_batchSize = kDefaultBatchSize;
    // Read without a default, so that the default is not recorded.
    long configured = 0;
    // Get(false) does not create a configuration object; without one, or without the entry, the
    // default set above stays.
    if (wxConfigBase* config = wxConfigBase::Get(false); config && config->Read(wxS("/BatchTagValue"), &configured))
        m_batchSize = static_cast<int>(configured);
    // A batch of no songs would never end the run.
    if (m_batchSize < 1)
        m_batchSize = kDefaultBatchSize;
    // Emptied first, so that without a graphics folder the image is invalid, which SetGroupCover
    // tests for.
    m_placeholderCover = wxImage();
    if (GraphicsFolder* folder = GetGraphicsFolderInstance()) {
        const wxString path = folder->FindGraphicsFile(wxS("blank_amg_album_group.png"));
        LoadPicture(m_placeholderCover, path, false);
    }
}

void MultiFingerprintManager::StartLookup()
{
    if (IsLookupRunning() || !GetEditedItems())
        return;
    FingerprintThread* thread = nullptr;
    if (IsAutoMode()) {
        // Without a configuration or a stored preference the run is conservative.
        m_autoConservative = true;
        bool conservative = true;
        if (wxConfigBase* config = wxConfigBase::Get(false);
            config && config->Read(wxS("/MusicPreferences/ApplyAllConservative"), &conservative))
            m_autoConservative = conservative;
        thread = new AutoMultiFingerprintThread(GetParent(), GetEditedItems(), GetLookup(), GetProgress(), this,
                                                &m_batchPaths, m_batchSize);
    } else {
        thread = new ManualMultiFingerprintThread(GetParent(), GetEditedItems(), GetLookup(), GetProgress(),
                                                  &m_batchPaths, &m_batchSemaphore, m_batchSize);
    }
    // Registered before it starts, so that the panel already knows the thread while it runs and
    // can stop it.
    SetThread(thread);
    // Stands in for the answer to a batch before the first, which the manual thread waits for like
    // any other.
    m_batchSemaphore.Post();
    PropertiesManagerBase::StartLookup();
    if (!thread->Start())
        SetThread(nullptr);  // Start deleted it
}

void MultiFingerprintManager::ShowResults(int count)
{
    // Rows of the previous call become old ones only now. If the first batch gives 3 groups,
    // m_rowsShown stays 0 and m_rowsAddedLast becomes 3; when the second brings the total to 5,
    // m_rowsShown becomes 3 and rows 3 and 4 are added.
    m_rowsShown += m_rowsAddedLast;
    // Counted once: a batch that adds nothing must not count these again.
    m_rowsAddedLast = 0;
    m_songsDone = count;
    if (count < 1) {
        // Each way out of this method has to post, or the thread would wait until the run is
        // cancelled.
        m_batchSemaphore.Post();
        return;
    }
    // The qualified name calls the base version, not this class's override.
    PropertiesManagerBase::SaveTags(true);
    const int groups = GroupCount();
    const int added = groups - m_rowsShown;
    wxWindow* parent = GetParent();
    auto* scrolled = wxDynamicCast(GetPanel(), wxScrolledWindow);
    if (added < 0 || !scrolled || !parent) {
        m_batchSemaphore.Post();
        return;
    }

    m_applyAllButton->Show(groups + m_rowsShown > 1);
    m_headingRow->Layout();
    // Keeps the parent from repainting while the rows are built and aligned, so that half-built
    // rows do not flicker.
    parent->Freeze();
    for (int row = m_rowsShown; row < groups; ++row) {
        AddAlbumGroup(row);
        // Lets pending events through while user input is blocked. The thread cannot report
        // another batch meanwhile, as the semaphore is posted only after the rows are complete.
        wxSafeYield(nullptr, true);
    }
    LayOutColumns();
    for (int row = m_rowsShown; row < groups; ++row)
        AlignRowHeights(row);
    parent->Thaw();
    // Filling comes after the thaw, so the new rows appear first and then get their texts and
    // covers one by one.
    for (int row = m_rowsShown; row < groups; ++row) {
        ShowAlbumMatch(row);
        RefreshAlbumStatus(row);
        wxSafeYield(nullptr, true);
    }
    // The scrollable area has to be measured again, since rows were added and their contents
    // changed.
    scrolled->FitInside();
    LayOutColumns();
    parent->Refresh();

    m_rowsAddedLast = groups - m_rowsShown;
    m_batchSemaphore.Post();
    // Comes after the post, so that an open message box does not hold up the thread.
    TellServiceProblem();
}

void MultiFingerprintManager::TellServiceProblem()
{
    const wxString problem = GetLookup() ? GetLookup()->DescribeServiceState() : wxString();
    if (problem.empty() || m_serviceProblemTold)
        return;
    // Set before the box opens: events handled while it is open could lead here again and show it
    // twice.
    m_serviceProblemTold = true;
    ShowMessageBox(problem, _("Message"), wxOK, GetParent());
}

void MultiFingerprintManager::LayOutColumns()
{
    m_leftColumn->Layout();
    m_rightColumn->Layout();
    GetPanel()->Layout();
    GetParent()->Layout();
}

void MultiFingerprintManager::AlignRowHeights(int row)
{
    // The two halves of a row sit in different columns; they line up only
    // when they are equally high.
    wxWindow* left = m_leftRows[row];
    wxWindow* right = m_rightRows[row];
    // With best heights of 80 and 64 both halves get a minimum of 80, while each keeps its own
    // minimum width.
    const int height = std::max(left->GetBestSize().GetHeight(), right->GetBestSize().GetHeight());
    left->SetMinSize(wxSize(left->GetMinSize().GetWidth(), height));
    right->SetMinSize(wxSize(right->GetMinSize().GetWidth(), height));
}

bool MultiFingerprintManager::CanSave()
{
    ContentList* edited = GetEditedItems();
    // A missing list or a list without an owner does not count as read-only.
    if (edited && edited->GetOwner() && edited->GetOwner()->IsReadOnly())
        return false;
    return !IsCleanMode();
}

int MultiFingerprintManager::GroupCount()
{
    std::lock_guard<std::mutex> lock(GetLookup()->GetResultsLock());
    return static_cast<int>(GetLookup()->GetAlbumGroups().size());
}

// Returns a copy, so that callers can walk the song indexes without holding the lock. A row
// outside the groups gives an empty group.
AlbumGroup MultiFingerprintManager::CopyGroup(int row)
{
    std::lock_guard<std::mutex> lock(GetLookup()->GetResultsLock());
    const auto& groups = GetLookup()->GetAlbumGroups();
    if (row < 0 || row >= static_cast<int>(groups.size()))
        return AlbumGroup();
    return *groups[row];
}

const TrackMatch* MultiFingerprintManager::FindResult(int songIndex)
{
    // The records themselves never change once appended; only the arrays
    // grow, so the pointer stays good after the lock.
    std::lock_guard<std::mutex> lock(GetLookup()->GetResultsLock());
    // Searches in order, so the first record wins if a song has several.
    for (const auto& track : GetLookup()->GetTracks()) {
        if (track->batchIndex == songIndex)
            return track.get();
    }
    return nullptr;
}

bool MultiFingerprintManager::IsNoTagsRow(int row) const
{
    // Rows without a recorded flag count as ordinary ones.
    return row >= 0 && row < static_cast<int>(m_noTagsRows.size()) && m_noTagsRows[row];
}

void MultiFingerprintManager::ShowAlbumMatch(int row)
{
    if (IsNoTagsRow(row))
        return;
    const AlbumGroup group = CopyGroup(row);
    SetMatchText(row, MATCH_ALBUM, group.title);
    // The first song of the group speaks for the whole album: its first candidate supplies artist,
    // year and cover. Without a result or candidate, artist and year are left as they are.
    const TrackMatch* result = group.trackIndices.empty() ? nullptr : FindResult(group.trackIndices.front());
    AlbumMatch* match = result && !result->candidates.empty() ? result->candidates.front() : nullptr;
    if (match) {
        SetMatchText(row, MATCH_ARTIST, match->artist.empty() ? result->artists : match->artist);
        SetMatchText(row, MATCH_YEAR, match->year);
    }
    SetMatchText(row, MATCH_TRACK, _("(multiple tracks)"));
    // Called for a null match too, so that the old cover is removed.
    SetGroupCover(row, match);
}

void MultiFingerprintManager::SetGroupCover(int row, AlbumMatch* match)
{
    wxStaticBitmap* cover = m_covers[row];
    cover->SetBitmap(wxNullBitmap);
    if (!match)
        return;
    // The flag tells only about the latest cover asked for, not about each row.
    m_coverFetched = match->LoadCover(nullptr, kCoverFetchSize);
    const wxImage& picture = m_coverFetched ? match->cover : m_placeholderCover;
    // The placeholder may have failed to load, and an invalid image cannot be scaled.
    if (picture.IsOk())
        cover->SetBitmap(wxBitmap(picture.Scale(kRowCoverSize, kRowCoverSize, wxIMAGE_QUALITY_HIGH)));
}

void MultiFingerprintManager::RefreshAlbumStatus(int row)
{
    const AlbumGroup group = CopyGroup(row);
    ContentList* edited = GetEditedItems();
    const int songs = static_cast<int>(group.trackIndices.size());
    wxString countText = wxString::Format(_("%d Songs"), songs);

    XMLChoice* choice = m_trackChoices[row];
    choice->Clear();
    int cleaned = 0;
    wxString common;
    bool differ = false;
    for (int songIndex : group.trackIndices) {
        const ContentItem* item = edited ? edited->GetItem(songIndex) : nullptr;
        wxString text;
        if (item) {
            text = SongName(*item);
            if (item->AreTagsCleaned()) {
                text += _(" (cleaned)");
                ++cleaned;
            }
            const wxString album = AlbumOf(item);
            // Takes the first album name found as the common one; albums X, X, Y set differ, and
            // the row then shows "<Unknown album>".
            if (common.empty())
                common = album;
            else if (album != common)
                differ = true;
        }
        // Appended even when the item is missing, as an empty text, because entries must stay in
        // step with the group's song indexes.
        choice->Append(text);
    }
    if (cleaned > 0)
        countText += wxString::Format(_(" (%d cleaned)"), cleaned);
    wxTrnspStaticText* count = m_songCounts[row];
    count->SetLabel(countText);
    // The row's sizer keeps the size the text had when it was made.
    count->SetMinSize(count->GetSize());
    count->GetParent()->Layout();

    // Inserted last, which moves the song at position p of the group to entry p + 1.
    choice->Insert(_("All"), 0);
    // With a single song there is nothing to choose, so its own entry is selected instead of
    // "All".
    if (songs < 2) {
        choice->SetSelection(1);
        choice->Disable();
    } else {
        choice->SetSelection(0);
    }
    // Needs the selection made above, since it decides between album and single-song display. An
    // empty name stands for differing albums.
    UpdateAlbumRow(row, differ ? wxString() : common);
    if (auto* window = wxDynamicCast(GetParent(), wxTopLevelWindow))
        window->SetTitle(wxString::Format(_("Clean multiple tracks (%d of %d)"), m_songsDone,
                                               edited ? edited->GetCount() : 0));
}

void MultiFingerprintManager::UpdateAlbumRow(int row, const wxString& album)
{
    XMLTextCtrl* field = m_albumFields[row];
    const bool noTags = IsNoTagsRow(row);
    if (m_trackChoices[row]->GetSelection() == 0) {
        field->ChangeValue(album.empty() ? _("<Unknown album>") : album);
        field->Disable();
        m_reviewButtons[row]->Disable();
        if (!noTags)
            SetMatchText(row, MATCH_TRACK, _("(multiple tracks)"));
        return;
    }
    if (!noTags) {
        // A song without a result leaves the track text as it was.
        if (const TrackMatch* result = GetChosenResult(row))
            SetMatchText(row, MATCH_TRACK, result->title);
    }
    field->Enable();
    m_reviewButtons[row]->Enable();
    // GetChoiceItem also makes the song the edited list's current one, so this call does more than
    // supply the album name.
    if (CISong* song = GetChoiceItem(row))
        field->ChangeValue(song->GetAlbum());
}

int MultiFingerprintManager::ChosenSongIndex(int row)
{
    const int entry = m_trackChoices[row]->GetSelection();
    // Covers both "All" at 0 and no selection, which is negative.
    if (entry < 1)
        return -1;
    const AlbumGroup group = CopyGroup(row);
    if (entry - 1 >= static_cast<int>(group.trackIndices.size()))
        return -1;
    // For song indexes 4, 7 and 9, entry 3 gives 9.
    return group.trackIndices[entry - 1];
}

CISong* MultiFingerprintManager::GetChoiceItem(int row)
{
    const int songIndex = ChosenSongIndex(row);
    ContentList* edited = GetEditedItems();
    // The group may name a position beyond the edited list, so the index is checked before it is
    // used.
    if (songIndex < 0 || !edited || songIndex >= edited->GetCount())
        return nullptr;
    edited->SetCurrent(songIndex);
    return dynamic_cast<CISong*>(edited->GetItem(songIndex));
}

const TrackMatch* MultiFingerprintManager::GetChosenResult(int row)
{
    const int songIndex = ChosenSongIndex(row);
    return songIndex < 0 ? nullptr : FindResult(songIndex);
}

bool MultiFingerprintManager::CollectAlbumTracks(int row, ContentList* list)
{
    if (!list)
        return false;
    XMLChoice* choice = m_trackChoices[row];
    // "All" is itself an entry, so two entries mean at least one song.
    if (choice->GetCount() >= 2) {
        ContentList* edited = GetEditedItems();
        for (int songIndex : CopyGroup(row).trackIndices) {
            if (ContentItem* item = edited ? edited->GetItem(songIndex) : nullptr)
                list->Append(item, false);
        }
    }
    // Positions in list are one below the entries; with "All" selected this passes -1, meaning no
    // current song.
    list->SetCurrent(choice->GetSelection() - 1);
    return true;
}

void MultiFingerprintManager::SelectChoiceTrack(int row, int position)
{
    XMLChoice* choice = m_trackChoices[row];
    // Position 0 selects entry 1 and -1 selects "All"; positions past the last entry leave the
    // choice alone.
    if (position + 1 >= 0 && position + 1 < static_cast<int>(choice->GetCount()))
        choice->SetSelection(position + 1);
}

int MultiFingerprintManager::CompareByAlbum(const void* first, const void* second)
{
    const auto* a = static_cast<const ContentSortPair*>(first);
    const auto* b = static_cast<const ContentSortPair*>(second);
    // The pairs hold only indexes, so the albums are looked up in the list passed as context.
    const auto* list = static_cast<const ContentList*>(a->context);
    const wxString albumA = AlbumOf(list->GetItem(a->index));
    const wxString albumB = AlbumOf(list->GetItem(b->index));
    // Decides only when exactly one album is empty; two empty ones compare equal below.
    if (albumA.empty() != albumB.empty())
        return albumA.empty() ? -1 : 1;
    return albumA.compare(albumB);
}

wxString MultiFingerprintManager::GetSongCountText(int row) const
{
    return m_songCounts[row]->GetLabel();
}

wxString MultiFingerprintManager::GetMatchText(int row, MatchValue value) const
{
    // The order must match the MatchValue enum, whose value is the index here; SetMatchText keeps
    // the same table.
    const std::vector<wxTrnspStaticText*>* values[] = {&m_artistValues, &m_albumValues, &m_trackValues,
                                                       &m_yearValues};
    return (*values[value])[row]->GetLabel();
}

void MultiFingerprintManager::SetMatchText(int row, MatchValue value, const wxString& text)
{
    std::vector<wxTrnspStaticText*>* values[] = {&m_artistValues, &m_albumValues, &m_trackValues, &m_yearValues};
    (*values[value])[row]->SetLabel(text);
}
