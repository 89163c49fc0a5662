#pragma once
// The "Video properties" tool window: the video tag panel with "Advanced...",
// "Back", OK and Cancel below it. In lookup mode it is wide and the panel
// searches the movie search at once. Every request opens a window of its
// own. Closing posts wxEVT_ITEM_TAGS_CHANGED to the parent with the close
// code: 0 after OK or Cancel, -1 from the title bar. A close asked for while
// the panel's lookup thread runs waits for the thread's end. GUI thread.

#include "ui/VDFrameBase.h"

#include <memory>

class BusyScope;
class ContentList;
class ProgressCallback;
class VideoFingerprintManager;
class XMLBitmapButton;

class VideoProperties : public VDFrameBase
{
public:
    enum
    {
        ID_WINDOW = 6021,
        ID_ADVANCED = 1020,
        ID_BACK = 1021
    };

    // progress is not owned and may be null.
    VideoProperties(ContentList* items, wxWindow* parent, bool lookupMode, ProgressCallback* progress = nullptr);
    ~VideoProperties() override;

    bool IsCreated() const { return m_panel != nullptr; }
    bool IsSearchPending() const { return m_searchPending; }
    bool IsClosePending() const { return m_closePending; }
    VideoFingerprintManager* GetPanel() const { return m_panel; }
    int GetCloseCode() const { return m_closeCode; }

    // A chosen cover file: a picture becomes the new cover, anything else is
    // refused with "Invalid picture format".
    void SelectCoverFile(const wxString& path);
    // The lines of the file details, as "Advanced..." shows them.
    wxString GetFileDetailsText() const;

protected:
    wxSize DoGetBestSize() const override;

private:
    void CreateControls();
    void OnAdvanced(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnBack(wxCommandEvent& event);
    void OnSelectCover(wxCommandEvent& event);
    void OnDeleteCover(wxCommandEvent& event);
    void OnToggleField(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnLookupDone(wxCommandEvent& event);
    void OnSearch(wxCommandEvent& event);
    void OnSearchDone(wxCommandEvent& event);
    void OnMovieDetails(wxCommandEvent& event);
    void OnReleaseDetails(wxCommandEvent& event);
    void OnCopyTags(wxCommandEvent& event);
    void OnGroupCopy(wxCommandEvent& event);
    void OnGroupDetails(wxCommandEvent& event);
    void OnPreviousResult(wxCommandEvent& event);
    void OnNextResult(wxCommandEvent& event);
    void OnResultChosen(wxCommandEvent& event);
    void OnShowAllReleases(wxCommandEvent& event);
    // Cancels a running lookup; closes now, or once the lookup has ended.
    void CloseAfterLookup();

    ContentList* m_items;
    bool m_lookupMode;
    VideoFingerprintManager* m_panel = nullptr;
    XMLBitmapButton* m_backButton = nullptr;
    bool m_closePending = false;
    // A search asked for while a lookup ran: started by its done event.
    bool m_searchPending = false;
    std::unique_ptr<BusyScope> m_searchWait;
    // Our own cancel token when the caller gave none.
    std::unique_ptr<ProgressCallback> m_ownProgress;
    int m_closeCode = -1;

    wxDECLARE_EVENT_TABLE();
};
