#pragma once
// The "Song properties" tool window: the single-song tag panel over the
// chosen songs with OK and Cancel below it, and Previous and Next to step
// through a list of songs while cleaning. Several songs cleaned in one run
// show the batch panel instead, one row per album, whose albums can be
// reviewed song by song in the single-song panel. One such window exists at
// a time (id 6023): a second request raises it. OK saves the songs and
// tells the parent (wxEVT_CONTENT_LIST_UPDATED with int 3); closing posts
// wxEVT_ITEM_TAGS_CHANGED with the result code (1 after OK, 0 after Cancel
// or when nothing could be edited, -1 from the title bar). In clean mode the
// song is looked up as the window opens; a close during a lookup cancels it
// and is done once the lookup thread reported its end. GUI thread.

#include "ui/VDFrameBase.h"

class ContentList;
class MultiFingerprintManager;
class PropertiesManagerBase;
class SingleFingerprintManager;
class XMLBitmapButton;

class MusicProperties : public VDFrameBase
{
public:
    enum
    {
        ID_WINDOW = 6023,
        ID_PREVIOUS_SONG = 2503,
        ID_NEXT_SONG = 2504,
        ID_BACK_TO_ALBUMS = 2527
    };

    // The caller shows the window when IsCreated(), and deletes it otherwise
    // (another one was open and got the focus, or nothing was editable and
    // the window is closing). With existing, the window shows that running
    // batch lookup's results, and existing stays the caller's; without it,
    // several songs not in single-track mode get a batch panel of their own.
    MusicProperties(ContentList* items, wxWindow* parent, bool singleTrack, bool cleanMode,
                    MultiFingerprintManager* existing = nullptr);
    ~MusicProperties() override;

    bool IsCreated() const { return m_created; }
    int GetResultCode() const { return m_resultCode; }
    SingleFingerprintManager* GetSinglePanel() const { return m_singlePanel; }
    MultiFingerprintManager* GetBatchPanel() const { return m_batchPanel; }
    PropertiesManagerBase* GetActivePanel() const { return m_activePanel; }
    // The batch row shown in the single-song panel, or -1.
    int GetReviewedAlbum() const { return m_reviewedAlbum; }

    // The batch lookup's reports, which its thread sends to the main frame:
    // count songs looked up so far; the thread ended (a close that waited
    // for it is done now).
    void ShowResults(int count);
    void OnLookupFinished();

    // Hands the items to the panel; false (and the window closes) when
    // nothing among them can be edited.
    bool LoadSongs(ContentList* items);
    void UpdateButtons();
    // A chosen cover file: a picture becomes the shown cover, anything else
    // is refused with "Invalid picture format".
    void SelectCoverFile(const wxString& path);

protected:
    wxSize DoGetBestSize() const override;

private:
    void CreateControls();
    void OnOK(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnPreviousSong(wxCommandEvent& event);
    void OnNextSong(wxCommandEvent& event);
    void OnSelectCover(wxCommandEvent& event);
    void OnRemoveCover(wxCommandEvent& event);
    void OnContextMenu(wxContextMenuEvent& event) {}
    // The batch panel's rows: copy an album's tags, review it song by song,
    // choose one of its songs.
    void OnCopyAlbumTags(wxCommandEvent& event);
    void OnReviewAlbum(wxCommandEvent& event);
    void OnAlbumChoice(wxCommandEvent& event);
    void OnBackToAlbums(wxCommandEvent& event);
    void BackToAlbums();
    // The reviewed song's fields into its working copy, saved there.
    void KeepReviewedSong();
    // The single-song panel on the song list's current song of the reviewed
    // album, with that song's batch result.
    void ShowReviewedSong();
    // False when the batch lookup runs and the user does not want it
    // stopped.
    bool ConfirmStopCleaning();
    // Before tags are copied from the batch results: false when the
    // preferences dialog was cancelled.
    bool AskCleaningPreferences();
    bool IsReviewing() const { return m_reviewedAlbum >= 0; }
    // The result column's buttons, forwarded to the panel.
    void OnCopyResult(wxCommandEvent& event);
    void OnAlbumChosen(wxCommandEvent& event);
    void OnApplyAll(wxCommandEvent& event);
    // The lookup thread's end: its results, then a close that waited for it.
    void OnSongLookupDone(wxCommandEvent& event);
    void StepSong(int step);
    // The song shown gets the modified flag.
    void FlagCurrentSongModified();

    XMLBitmapButton* m_okButton = nullptr;
    XMLBitmapButton* m_cancelButton = nullptr;
    // The songs Previous and Next step through (not owning them).
    ContentList* m_songs = nullptr;
    XMLBitmapButton* m_previousButton = nullptr;
    XMLBitmapButton* m_nextButton = nullptr;
    bool m_created = false;
    bool m_singleTrack = false;
    bool m_batchHandedIn = false;
    PropertiesManagerBase* m_activePanel = nullptr;
    SingleFingerprintManager* m_singlePanel = nullptr;
    MultiFingerprintManager* m_batchPanel = nullptr;
    bool m_cleanMode = false;
    bool m_conservative = true;
    int m_reviewedAlbum = -1;
    int m_resultCode = -1;
    bool m_closeRequested = false;

    wxDECLARE_EVENT_TABLE();
};
