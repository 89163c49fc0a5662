#pragma once
// The tag panel for cleaning many songs in one run. Its lookup thread sends
// the songs to the recognition service in batches; the service groups each
// batch into albums, and the panel shows one row per album group: the songs
// and album name as they are now on the left, the album found with its cover
// on the right, with buttons to copy the found tags into the songs, to review
// an album song by song and to apply everything.
//
// Manual mode: the main frame creates the panel, sets its songs and starts
// the lookup; every wxEVT_MANUAL_TAG_LOOKUP_RESULTS it receives is answered
// on the GUI thread with ShowResults (which the "Song properties" window
// hosts once it is open), and the thread waits for that answer before it
// sends the next batch. Auto mode (AutoClean): no window and no rows; the
// thread applies the best album of every group itself (AutoCleanBatch) and
// saves at the end, then posts wxEVT_AUTO_TAG_LOOKUP_DONE.
//
// Row r belongs to album group r of the panel's lookup; rows are only
// added. The result records are read under the lookup's results lock, since
// the manual thread may be appending the next batch meanwhile.

#include "properties/PropertiesManagerBase.h"

#include <wx/image.h>
#include <wx/string.h>
#include <wx/thread.h>

#include <vector>

class AlbumGroup;
class AlbumMatch;
class CISong;
class TrackMatch;
class VDBitmapSizer;
class WheelRowScroll;
class XMLBitmapButton;
class XMLChoice;
class XMLTextCtrl;
class wxSizer;
class wxStaticBitmap;
class wxTrnspStaticText;

class MultiFingerprintManager : public PropertiesManagerBase
{
public:
    enum
    {
        ID_APPLY_ALL = 990,
        // Each row control's id is its base plus the row index; a range
        // holds ID_ROW_RANGE ids.
        ID_COPY_TAGS = 6899,
        ID_REVIEW = 11899,
        ID_TRACK_CHOICE = 16899,
        ID_ALBUM_FIELD = 21899,
        ID_ROW_RANGE = 5000
    };

    // The right-hand values of a row.
    enum MatchValue
    {
        MATCH_ARTIST,
        MATCH_ALBUM,
        MATCH_TRACK,
        MATCH_YEAR
    };

    // items are not taken here (SetItems takes them); progress is not owned
    // and may be null.
    MultiFingerprintManager(wxWindow* parent, ContentList* items, ProgressCallback* progress, bool skipCleaned);
    ~MultiFingerprintManager() override;

    // Clears the row counters, reads the batch size ("/BatchTagValue",
    // default 50, never written back) and loads the placeholder cover.
    void Reset() override;
    // Builds the scrolled panel with its two column headings into the parent
    // window's sizer; the rows come with ShowResults.
    void CreateControls() override;
    // Starts an AutoMultiFingerprintThread in auto mode, otherwise a
    // ManualMultiFingerprintThread, and lets it send its first batch.
    void StartLookup() override;
    // The answer to a results event: count songs are done (0 when the batch
    // failed). Adds a row per new album group, then lets the thread go on.
    void ShowResults(int count) override;
    // Never while the panel cleans (it always does); false for a read-only
    // node.
    bool CanSave() override;
    // Copies the checked working copies onto their songs and writes every
    // song that changed (or wants its details reloaded) through its node. A
    // song that could not be written loses its cleaned flag; when it is the
    // playing song the user is told.
    bool SaveTags(bool apply) override;
    // Every album row's tags into its songs, stopping on cancel.
    void ApplyAll(bool conservative) override;
    // Auto mode, on the AutoClean thread after each batch: applies the best
    // album of every group of the batch whose first song is firstIndex, with
    // the "ApplyAllConservative" preference (read as the lookup starts, on
    // the GUI thread, since the configuration is not the worker's to touch).
    void AutoCleanBatch(int firstIndex);

    // The recognised tags of result into song (conservative: only where the
    // song has none); flags the song modified and cleaned. False without a
    // song.
    bool ApplyResult(CISong* song, const TrackMatch* result, bool conservative);
    // Applies every song of album group row; group indexes are offset by
    // firstIndex (the batch start in auto mode, 0 otherwise).
    void CleanAlbumTracks(int row, bool conservative, int firstIndex);
    // The "Copy tags" button of a row: the chosen song, or all of them when
    // the row shows "All".
    void ApplyAlbum(int row, bool conservative);

    // Row building and refreshing (GUI thread).
    void AddAlbumGroup(int row);
    void ShowAlbumMatch(int row);
    // Shows match's cover (fetched once, 250 pixels) in the row, or the
    // placeholder when it cannot be fetched; a null match leaves it empty.
    void SetGroupCover(int row, AlbumMatch* match);
    // The song count, the choice's entries, the common album and the
    // parent's title.
    void RefreshAlbumStatus(int row);
    // Follows the row's choice: "All" shows album (or "<Unknown album>") in
    // a disabled field; a song enables the field and "Review" and becomes
    // the edited list's current song.
    void UpdateAlbumRow(int row, const wxString& album);

    // The choice of row: entry e >= 1 stands for the group's song at e - 1;
    // "All" or no selection for none.
    // The chosen working copy, which becomes the edited list's current item;
    // null for none.
    CISong* GetChoiceItem(int row);
    // The chosen song's recognition result (stays valid while the panel
    // lives), or null.
    const TrackMatch* GetChosenResult(int row);
    // Appends the working copies of the row's songs to list (not owning)
    // when the row has songs to choose, and makes the chosen one current.
    bool CollectAlbumTracks(int row, ContentList* list);
    void SelectChoiceTrack(int row, int position);

    // The order the threads sort the songs in before looking them up
    // (ContentList::Sort with the list as context): songs without an album
    // first, then by album (case-sensitive).
    static int CompareByAlbum(const void* first, const void* second);

    int GetRowCount() const { return static_cast<int>(m_trackChoices.size()); }
    int GetRowsShown() const { return m_rowsShown; }
    int GetSongsDone() const { return m_songsDone; }
    int GetBatchSize() const { return m_batchSize; }
    bool IsCoverFetched() const { return m_coverFetched; }
    // Whether row stands for the songs the service did not recognise.
    bool IsNoTagsRow(int row) const;
    XMLBitmapButton* GetApplyAllButton() const { return m_applyAllButton; }
    XMLChoice* GetTrackChoice(int row) const { return m_trackChoices[row]; }
    XMLTextCtrl* GetAlbumField(int row) const { return m_albumFields[row]; }
    XMLBitmapButton* GetReviewButton(int row) const { return m_reviewButtons[row]; }
    // Null for the no-tags row.
    XMLBitmapButton* GetCopyButton(int row) const { return m_copyButtons[row]; }
    wxStaticBitmap* GetCover(int row) const { return m_covers[row]; }
    wxString GetSongCountText(int row) const;
    wxString GetMatchText(int row, MatchValue value) const;

    // Shared with the lookup thread: the paths of the batch being looked up,
    // and the hand-over that lets it send the next batch.
    std::vector<wxString>& GetBatchPaths() { return m_batchPaths; }
    // Tells the user, once a run, that the service could not be asked (not
    // set up, no answer), when so; the rows show the results as they came.
    void TellServiceProblem();
    wxSemaphore& GetBatchSemaphore() { return m_batchSemaphore; }

private:
    // A copy of album group row, taken under the results lock.
    AlbumGroup CopyGroup(int row);
    // The first result of song index, under the results lock.
    const TrackMatch* FindResult(int songIndex);
    // The song index the choice of row stands for, or -1.
    int ChosenSongIndex(int row);
    int GroupCount();
    void LayOutColumns();
    void AlignRowHeights(int row);
    void SetMatchText(int row, MatchValue value, const wxString& text);

    std::vector<wxTrnspStaticText*> m_artistValues;
    std::vector<wxTrnspStaticText*> m_albumValues;
    std::vector<wxTrnspStaticText*> m_trackValues;
    std::vector<wxTrnspStaticText*> m_yearValues;
    std::vector<wxStaticBitmap*> m_covers;
    std::vector<wxTrnspStaticText*> m_songCounts;
    std::vector<XMLTextCtrl*> m_albumFields;
    std::vector<XMLChoice*> m_trackChoices;
    std::vector<XMLBitmapButton*> m_reviewButtons;
    std::vector<XMLBitmapButton*> m_copyButtons;
    // Each row's two halves.
    std::vector<wxWindow*> m_leftRows;
    std::vector<wxWindow*> m_rightRows;
    // The group indexes' no-tags flags, kept per row.
    std::vector<bool> m_noTagsRows;
    XMLBitmapButton* m_applyAllButton = nullptr;
    std::vector<wxString> m_batchPaths;
    VDBitmapSizer* m_leftColumn = nullptr;
    VDBitmapSizer* m_rightColumn = nullptr;
    wxSizer* m_headingRow = nullptr;
    // Owned by the rows' panel, which it scrolls; gone with it.
    WheelRowScroll* m_rowWheel = nullptr;
    wxImage m_placeholderCover;
    bool m_coverFetched = false;
    int m_rowsShown = 0;
    int m_rowsAddedLast = 0;
    int m_batchSize = 50;
    int m_songsDone = 0;
    bool m_autoConservative = true;
    bool m_serviceProblemTold = false;
    wxSemaphore m_batchSemaphore;
};
