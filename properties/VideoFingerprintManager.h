#pragma once
// The tag panel of the video properties window: the tags of one video
// ("Current video tags") in editable boxes beside its cover, a new cover
// chosen from a file or dropped, the lines of the file details, and the save
// into the video. In lookup mode the right-hand column searches the movie
// search for the video's title and offers what it found. The panel edits a
// clone of the first chosen video and writes it back when saving. The window
// routes the panel's control ids to it. GUI thread.

#include "properties/PropertiesManagerBase.h"

#include <wx/arrstr.h>
#include <wx/image.h>

#include <memory>
#include <vector>

class CIVideo;
class VideoLookupClient;
class VideoSearchResult;
class VideoSearchResults;
class VDAnimateCtl;
class XMLBitmapButton;
class XMLCheckBox;
class XMLChoice;
class XMLTextCtrl;
class wxBoxSizer;
class wxPanel;
class wxScrolledWindow;
class wxSizer;
class wxStaticBitmap;
class wxTextCtrl;
class wxXmlNode;
class wxTrnspStaticText;

class VideoFingerprintManager : public PropertiesManagerBase
{
public:
    enum
    {
        ID_TITLE = 1000,
        ID_DELETE_COVER = 1002,
        ID_SELECT_COVER = 1003,
        ID_PREVIOUS_RESULT = 1008,
        ID_NEXT_RESULT = 1009,
        ID_RESULT_CHOICE = 1007,
        ID_DIRECTORS_EXPAND = 1010,
        ID_DIRECTORS_COLLAPSE = 1011,
        ID_PRODUCERS_EXPAND = 1012,
        ID_PRODUCERS_COLLAPSE = 1013,
        ID_DESCRIPTION_EXPAND = 1014,
        ID_DESCRIPTION_COLLAPSE = 1015,
        ID_CAST_EXPAND = 1016,
        ID_CAST_COLLAPSE = 1017,
        ID_CHAPTERS_EXPAND = 1018,
        ID_CHAPTERS_COLLAPSE = 1019,
        ID_SHOW_ALL = 1022,
        ID_SEARCH = 1023,
        ID_COPY_TAGS = 990,
        ID_SEARCH_FIELD = 6195,
        ID_SEARCH_PANEL = 6196,
        // A result group's "Copy tags" and "Details" buttons: the group's
        // index after these.
        ID_GROUP_COPY = 6899,
        ID_GROUP_DETAILS = 11899,
        ID_GROUP_LAST = 16898
    };

    // The covers' box.
    static const int kCoverWidth = 92;
    static const int kCoverHeight = 120;

    VideoFingerprintManager(wxWindow* parent, ContentList* items, bool searchEnabled, ProgressCallback* progress);
    ~VideoFingerprintManager() override;

    void Reset() override;
    // Builds the scrolled panel into the outer sizer (SetOuterSizer first).
    void CreateControls() override;
    // Shows the first item; in lookup mode its title goes into the search
    // boxes.
    void SetItems(ContentList* items, bool reloadDetails) override;
    // The boxes, and the cover when one was chosen, into the video, which is
    // then stored through its node; false without a video or when the node
    // did not store it. The argument is not consulted.
    bool SaveTags(bool apply) override;
    // Forgets the results and the shown result; then, as the base, hands
    // the cancel semaphore to the thread set.
    void StartLookup() override;
    // Cancels the running search (the progress callback and the exchange)
    // without saving anything; the thread ends on its own.
    bool CancelLookup() override;
    // After the search request: count above 0 lists what it found, else "No
    // results found".
    void ShowResults(int count) override;

    void SetOuterSizer(wxSizer* sizer) { m_outerSizer = sizer; }
    void ShowCurrentTags();
    // Shows the picture at path (empty: the video's thumbnail) as the cover;
    // with fromFile it becomes the cover the next save stores, unless it did
    // not decode.
    void SetCover(const wxString& path, bool fromFile);
    // Forgets a chosen cover and shows the one the node provides.
    void DeleteCover();
    // Type, size, bit rate, codecs, frame rate and path of the video.
    void GetFileDetails(wxArrayString& lines) const;
    // Grows (even ids 1010-1018) or shrinks (odd ids) one multi-line field;
    // the shown form takes the other's text.
    void ToggleField(int id);
    // "Clean video tags" in lookup mode, else "Video properties".
    void UpdateWindowTitle();

    // Searches the title of the shown search box on a lookup thread. False
    // when a lookup ran: it is cancelled, and the search is to be asked
    // again once its done event came. True otherwise, also when the title
    // was refused.
    bool Search();
    // A details report of the lookup: entries up to last (-1: all) of the
    // movies or the releases are filled; reports of another title than the
    // one searched (unless empty) are ignored.
    void OnResultsArrived(int last, bool releases, const wxString& title);
    // The right-hand column shows the search pane with "No results found",
    // or with the search problem when there is one.
    void ShowNoResults();
    // What the user is told instead of "No results found" when the last
    // search could not ask its service; empty when it could.
    void SetSearchProblem(const wxString& problem) { m_searchProblem = problem; }
    // The result list again, from the details.
    void GoBack();
    void OpenResultDetails(int i);
    void ShowNextResult();
    void ShowPreviousResult();
    // The entry chosen in the result titles' choice.
    void OnResultChosen();
    // The list shows every release (on) or one entry per movie.
    void ShowAllReleases(bool on);
    // Copies the shown result's tags and cover into the current tags, once
    // its details have arrived.
    void CopyAllTags();
    void CopyResultTags(int i);

    // A result's lists as the panel shows them.
    static wxString JoinNames(const wxArrayString& names);
    static wxString FormatCast(const VideoSearchResult& result);
    static wxString FormatChapters(const VideoSearchResult& result);

    CIVideo* GetCurrentVideo() const { return m_currentVideo; }
    wxTextCtrl* GetDurationBox() const;
    // The one-line or multi-line box of the field whose grow id is given.
    wxTextCtrl* GetFieldBox(int expandId, bool multiLine) const;
    bool IsCoverChanged() const { return m_coverChanged; }
    const wxString& GetSearchTitle() const { return m_searchTitle; }
    bool IsSearchEnabled() const { return m_searchEnabled; }
    wxStaticBitmap* GetCurrentCover() const { return m_currentCover; }
    wxStaticBitmap* GetDetailsCover() const { return m_detailsCover; }
    wxPanel* GetSearchPane() const { return m_searchPane; }
    wxPanel* GetResultsPane() const { return m_resultsPane; }
    wxPanel* GetDetailsPane() const { return m_detailsPane; }
    wxPanel* GetProgressPane() const { return m_progressPane; }
    VideoSearchResults* GetResults() const { return m_results.get(); }
    int GetShownCount() const { return m_shownCount; }
    int GetCurrentIndex() const { return m_currentIndex; }
    bool IsShowingAllReleases() const { return m_showAllReleases; }
    const wxImage& GetNewCover() const { return m_newCover; }
    // The texts of result group i: title, genre, year, duration; empty
    // without the group.
    wxArrayString GetGroupTexts(int i) const;
    // Whether group i's cover still shows the loading picture.
    bool IsGroupCoverLoading(int i) const;
    // The details pane's genre line, position and value of field (a grow id).
    wxString GetDetailsGenre() const;
    wxString GetPositionText() const;
    wxString GetDetailsText(int expandId) const;
    wxString GetResultsHeading() const;
    wxString GetSearchHint() const;

private:
    // The controls of one result group.
    struct ResultGroup
    {
        wxPanel* panel = nullptr;
        wxTrnspStaticText* title = nullptr;
        wxTrnspStaticText* genre = nullptr;
        wxTrnspStaticText* year = nullptr;
        wxTrnspStaticText* duration = nullptr;
        wxStaticBitmap* cover = nullptr;
        XMLBitmapButton* details = nullptr;
        // The cover shows the loading picture.
        bool loading = true;
    };

    // One multi-line field of the left column and its twin on the right.
    struct ExpandableField
    {
        int expandId;
        XMLTextCtrl* box = nullptr;
        XMLTextCtrl* text = nullptr;
        XMLBitmapButton* expand = nullptr;
        XMLBitmapButton* collapse = nullptr;
        wxTrnspStaticText* detailLabel = nullptr;
        XMLTextCtrl* detailText = nullptr;
    };
    enum
    {
        FIELD_DIRECTORS,
        FIELD_PRODUCERS,
        FIELD_DESCRIPTION,
        FIELD_CAST,
        FIELD_CHAPTERS,
        FIELD_COUNT
    };

    void BuildLeftColumn(wxScrolledWindow* scrolled, wxBoxSizer* row);
    void BuildRightPanes(wxScrolledWindow* scrolled, wxBoxSizer* row);
    // A search field with its "Search" button into a right-hand pane.
    void CreateSearchRow(wxWindow* parent, wxSizer* sizer, bool withHint);
    wxXmlNode* SearchElement() const;
    // The search rows' left margin, read from the skin once.
    int SearchMargin();
    void SetFieldValue(int field, const wxString& value);
    void RefreshPanel();
    // Stops the lookup thread and waits for its end.
    void StopLookup();

    // The length of the list shown (releases or movies) and its entry i,
    // or null; nothing before the search answered.
    int ShownListSize() const;
    VideoSearchResult* ShownResult(int i) const;
    void SetSearchText(const wxString& text);
    void UpdateResultsHeading();
    void ClearResultRows();
    void BuildResultList();
    void CreateResultGroup(int i);
    void FillResultGroup(int i);
    void RefreshGroupCover(int i);
    void UpdateGroupCover(int i);
    void ShowDetails(bool switchPane);
    void ShowResultDetails();
    void ClearResultDetails(bool clearChoice);
    void ShowDetailsCover(VideoSearchResult* result);
    void StopAnimation();
    void CopyTitle();
    void CopyGenre();
    // A multi-line field's result text into both its boxes.
    void CopyField(int field);
    void CopyDirectors() { CopyField(FIELD_DIRECTORS); }
    void CopyProducers() { CopyField(FIELD_PRODUCERS); }
    void CopyDescription() { CopyField(FIELD_DESCRIPTION); }
    void CopyCast() { CopyField(FIELD_CAST); }
    void CopyChapters() { CopyField(FIELD_CHAPTERS); }
    void CopyYear();
    void CopyRating();
    void CopyCover();
    // The picture scaled down (never up) to the cover box.
    static wxBitmap FitCover(const wxImage& image, int width, int height);

    wxSizer* m_outerSizer = nullptr;
    CIVideo* m_currentVideo = nullptr;
    XMLTextCtrl* m_titleBox = nullptr;
    XMLTextCtrl* m_ratingBox = nullptr;
    XMLTextCtrl* m_durationBox = nullptr;
    XMLTextCtrl* m_genreBox = nullptr;
    XMLTextCtrl* m_yearBox = nullptr;
    ExpandableField m_fields[FIELD_COUNT];
    wxTrnspStaticText* m_searchHintLabel = nullptr;
    wxString m_searchProblem;
    wxStaticBitmap* m_currentCover = nullptr;
    bool m_searchEnabled = false;
    wxPanel* m_resultsPane = nullptr;
    wxSizer* m_searchHintSizer = nullptr;
    wxScrolledWindow* m_resultsWindow = nullptr;
    wxBoxSizer* m_resultsSizer = nullptr;
    wxPanel* m_detailsPane = nullptr;
    wxPanel* m_progressPane = nullptr;
    wxPanel* m_searchPane = nullptr;
    // The result's year, rating, duration and genre.
    wxTrnspStaticText* m_detailYear = nullptr;
    wxTrnspStaticText* m_detailRating = nullptr;
    wxTrnspStaticText* m_detailDuration = nullptr;
    wxTrnspStaticText* m_detailGenre = nullptr;
    XMLChoice* m_resultChoice = nullptr;
    XMLBitmapButton* m_nextButton = nullptr;
    XMLBitmapButton* m_previousButton = nullptr;
    wxTrnspStaticText* m_positionLabel = nullptr;
    wxTrnspStaticText* m_searchTitleLabel = nullptr;
    wxTrnspStaticText* m_resultsTitleLabel = nullptr;
    wxStaticBitmap* m_detailsCover = nullptr;
    wxImage m_noCoverImage;
    wxImage m_groupNoCoverImage;
    wxImage m_groupLoadingImage;
    wxImage m_resultNoCoverImage;
    int m_currentIndex = 0;
    VDAnimateCtl* m_animation = nullptr;
    bool m_coverChanged = false;
    wxImage m_newCover;
    wxString m_searchTitle;
    int m_margin = -1;
    XMLCheckBox* m_showAllCheck = nullptr;
    int m_duration = 0;
    bool m_showAllReleases = false;
    wxSizer* m_navigationSizer = nullptr;
    wxSizer* m_detailsCoverSizer = nullptr;
    std::unique_ptr<VideoSearchResults> m_results;
    // The search answered: the worker adds no more entries to the lists.
    bool m_listsReady = false;
    std::unique_ptr<VideoLookupClient> m_client;
    std::vector<ResultGroup> m_groups;
    int m_shownCount = 0;
    int m_moviesLoaded = 0;
    int m_releasesLoaded = 0;
};
