#pragma once
// The tag panel of the song properties window for one song at a time, or for
// several songs at once: a field whose values differ between the songs shows
// "(multiple values)" and is not written while it still shows it. The left
// column holds the current tags, the album cover and the file details; in
// clean mode the right-hand column offers the tags the recognition service
// found. Everything edited is a working copy; saving writes the copies into
// their files and then copies them back onto the caller's songs. GUI thread.

#include "properties/PropertiesManagerBase.h"

#include "platform/LassoKit.h"

#include <wx/image.h>

#include <set>

class AlbumMatch;
class CISong;
class TrackMatch;
class VDAnimateCtl;
class XMLChoice;
class XMLCombo;
class XMLTextCtrl;
class wxBoxSizer;
class wxHyperlinkCtrl;
class wxIntTextCtrl;
class wxPanel;
class wxStaticBitmap;
class wxTextCtrl;
class wxTrnspStaticText;

class SingleFingerprintManager : public PropertiesManagerBase
{
public:
    enum
    {
        ID_TITLE = 2500,
        ID_SELECT_COVER = 2501,
        ID_DELETE_COVER = 2502,
        ID_COPY_TITLE = 2505,
        ID_COPY_TRACK = 2506,
        ID_COPY_GENRE = 2507,
        ID_COPY_ARTIST = 2508,
        ID_COPY_ALBUM_ARTIST = 2509,
        ID_COPY_COMPOSER = 2510,
        ID_COPY_ALBUM = 2511,
        ID_COPY_COVER = 2512,
        ID_COPY_YEAR = 2513,
        ID_PREVIOUS_ALBUM = 2514,
        ID_NEXT_ALBUM = 2515,
        ID_FILE_LINK = 2516,
        ID_ALBUM_CHOICE = 2517,
        ID_TRACK = 2518,
        ID_GENRE = 2519,
        ID_ARTIST = 2520,
        ID_COMPOSER = 2522,
        ID_ALBUM = 2523,
        // The comment and the path field share it.
        ID_COMMENT = 2526,
        ID_APPLY_ALL = 990
    };

    // Owns progress (may be null).
    SingleFingerprintManager(wxWindow* parent, ContentList* items, bool cleanMode, ProgressCallback* progress);
    ~SingleFingerprintManager() override;

    void Reset() override;
    // Builds the scrolled panel into the parent window's sizer.
    void CreateControls() override;
    void SetItems(ContentList* items, bool reloadDetails) override;
    // Writes the fields into every working copy, then the copies into their
    // files; false when a write failed (reported), the failed copies then
    // not copied back.
    bool SaveTags(bool apply) override;
    // Refuses (with a message) songs whose file may not be changed.
    bool CheckItem(ContentItem* item) override;
    bool CanSave() override;
    // Tag fields editable exactly when CanSave.
    void UpdateControls() override;

    void ShowCurrentTags();

    // Looks the current song up on a SingleFingerprintThread, which posts
    // wxEVT_SONG_LOOKUP_DONE (int 1 when it was recognised) to the parent;
    // nothing when a result was handed in.
    void StartLookup() override;
    // A result another panel's lookup found for the current song, shown
    // instead of this panel's own (not owned; null: the panel's own).
    void SetChosenResult(const TrackMatch* result) { m_chosenResult = result; }
    // The chosen result, else the panel's own first result, or null.
    const TrackMatch* GetShownResult() const;
    // The parent's answer to that event: the results, or "No results" when
    // found is 0; nothing once the lookup was cancelled.
    void ShowResults(int found) override;
    void ShowLookupResults();
    void ShowNoResults();
    void ClearResults();

    // The album candidates of the shown result: one is chosen, and the
    // album, album artist, year, track and cover shown follow it. The album
    // the user copied from is remembered and chosen again for the next song
    // that offers it.
    void FindChosenAlbum();
    void RememberChosenAlbum();
    void ShowChosenAlbum();
    void OnAlbumChosen();
    void ShowNextAlbum();
    void ShowPreviousAlbum();
    // The candidate's 250-pixel cover, fetched once; the blank service album
    // when there is none.
    void ShowResultCover(AlbumMatch* candidate);
    int GetChosenAlbum() const { return m_chosenAlbum; }
    XMLChoice* GetAlbumChoice() const { return m_albumChoice; }

    // Each puts a recognised value into its current-tag field and marks the
    // panel modified.
    void CopyTitle();
    void CopyArtist();
    void CopyAlbumArtist();
    void CopyComposer();
    void CopyGenre();
    void CopyYear();
    void CopyTrack();
    void CopyAlbum();
    // Only with a fetched cover and an album name.
    void CopyCover();
    // Every recognised value; conservative: only where the song has none.
    void ApplyAll(bool conservative) override;

    enum ResultLabel
    {
        RESULT_TITLE,
        RESULT_ARTIST,
        RESULT_ALBUM_ARTIST,
        RESULT_COMPOSER,
        RESULT_GENRE,
        RESULT_YEAR,
        RESULT_TRACK,
        RESULT_POSITION
    };
    wxString GetResultText(ResultLabel label) const;
    wxWindow* GetResultsPanel() const;
    wxWindow* GetRetrievingPanel() const;
    wxWindow* GetNoResultsPanel() const;
    // What the no-results panel says: "No results", or why the service could
    // not be asked.
    wxString GetNoResultsText() const;
    bool HasResultCover() const { return m_resultHasCover; }

    // What a field shows for the working copies: the one song's value; for
    // several the common value, or "(multiple values)" once a song's value
    // differs from a non-empty value before it.
    wxString GetCommonTitle() const;
    wxString GetCommonArtist() const;
    wxString GetCommonAlbum() const;
    wxString GetCommonAlbumArtist() const;
    wxString GetCommonComposer() const;
    wxString GetCommonGenre() const;
    wxString GetCommonYear() const;
    wxString GetCommonComment() const;
    wxString GetCommonTrack() const;
    wxString GetCommonPath() const;

    // The placeholder leaves a field when it gains the focus, and comes back
    // to a field that showed it when it loses the focus empty.
    void OnFieldFocus(wxWindow* field);
    void OnFieldFocusLost(wxWindow* field);

    // Shows the picture at path (empty: the current song's cover) as the
    // current cover; with changed, the next save stores it.
    void SetCoverImage(const wxString& path, bool changed);
    // False, with a message, while the album field is empty.
    bool CheckAlbumNameForCover();
    // Writes the fields into song (null: the current song).
    void ApplyFieldsToItem(ContentItem* song);

    enum Field
    {
        FIELD_TITLE,
        FIELD_ARTIST,
        FIELD_ALBUM_ARTIST,
        FIELD_COMPOSER,
        FIELD_ALBUM,
        FIELD_YEAR,
        FIELD_TRACK,
        FIELD_COMMENT,
        FIELD_PATH
    };
    wxTextCtrl* GetField(Field field) const;

    CISong* GetCurrentSong() const { return m_currentSong; }
    bool IsCoverChanged() const { return m_coverChanged; }
    bool HasCurrentCover() const { return m_currentHasCover; }

    // The label texts of the file details: link, size, duration, "minutes",
    // format and bit rate; and the link's target.
    wxHyperlinkCtrl* GetFileLink() const { return m_fileLink; }
    wxString GetFileDetailsText() const;
    wxString GetFormatText() const;

private:
    void ShowCurrentCover(const wxImage& picture);
    // The candidates of the shown result (empty when there is none).
    std::vector<AlbumMatch*> Candidates() const;
    wxString CommonText(wxString (*value)(const CISong&)) const;
    // Step 2 of showing the tags for one song.
    void ShowFileDetails();
    void ConnectFocus(wxWindow* field);
    void SetField(wxWindow* field, const wxString& text);
    void BuildResultsPanel(wxWindow* scrolled, wxBoxSizer* row);

    CISong* m_currentSong = nullptr;
    XMLTextCtrl* m_pathField = nullptr;
    XMLTextCtrl* m_titleField = nullptr;
    XMLTextCtrl* m_albumField = nullptr;
    XMLTextCtrl* m_artistField = nullptr;
    XMLTextCtrl* m_composerField = nullptr;
    XMLCombo* m_genreBox = nullptr;
    wxIntTextCtrl* m_trackField = nullptr;
    XMLTextCtrl* m_yearField = nullptr;
    XMLTextCtrl* m_albumArtistField = nullptr;
    XMLTextCtrl* m_commentField = nullptr;
    wxStaticBitmap* m_currentCover = nullptr;
    wxHyperlinkCtrl* m_fileLink = nullptr;
    wxTrnspStaticText* m_sizeLabel = nullptr;
    wxTrnspStaticText* m_formatLabel = nullptr;
    wxTrnspStaticText* m_bitRateLabel = nullptr;
    wxTrnspStaticText* m_durationLabel = nullptr;
    wxTrnspStaticText* m_minutesLabel = nullptr;
    wxPanel* m_resultsPanel = nullptr;
    wxPanel* m_retrievingPanel = nullptr;
    wxPanel* m_noResultsPanel = nullptr;
    wxTrnspStaticText* m_noResultsLabel = nullptr;
    wxTrnspStaticText* m_serviceProblemLabel = nullptr;
    wxTrnspStaticText* m_resultTitle = nullptr;
    wxTrnspStaticText* m_resultTrack = nullptr;
    wxTrnspStaticText* m_resultArtist = nullptr;
    wxTrnspStaticText* m_resultAlbumArtist = nullptr;
    wxTrnspStaticText* m_resultGenre = nullptr;
    wxTrnspStaticText* m_resultComposer = nullptr;
    wxTrnspStaticText* m_resultYear = nullptr;
    XMLChoice* m_albumChoice = nullptr;
    wxTrnspStaticText* m_albumPosition = nullptr;
    int m_chosenAlbum = 0;
    const TrackMatch* m_chosenResult = nullptr;
    lasso::Bytes m_rememberedAlbum;
    wxStaticBitmap* m_resultCover = nullptr;
    wxBoxSizer* m_resultCoverRow = nullptr;
    wxImage m_blankAlbum;
    wxImage m_blankServiceAlbum;
    VDAnimateCtl* m_animation = nullptr;
    bool m_resultHasCover = false;
    bool m_currentHasCover = false;
    bool m_coverChanged = false;
    // The shown cover at its own size, which a save stores.
    wxImage m_coverPicture;
    // Fields that showed "(multiple values)" once.
    std::set<wxWindow*> m_multipleValues;
    ProgressCallback* m_ownedProgress;
};
