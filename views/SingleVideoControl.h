#pragma once
// The video envelope's view of one video at a time: plays the list's
// current video in a VideoPlayer, or, for web nodes, shows the video's page
// in an embedded browser or hands its address to the desktop's browser once.
// Previous and next tools and the arrow keys step through the list, wrapping
// round. GUI thread.

#include "views/ControlBase.h"

#include <wx/scrolwin.h>

class ContentItem;
class MySubclassingwxWindow;
class VideoPlayer;
class wxMultiMediaCtrl;
class wxWebView;

class SingleVideoControl : public wxScrolledWindow, public ControlBase
{
public:
    enum
    {
        ID_NEXT = 6117,
        ID_PREVIOUS = 6118,
        ID_BROWSER = 6139
    };

    SingleVideoControl(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                       const wxSize& size = wxDefaultSize, long style = wxVSCROLL,
                       const wxString& name = wxS("SingleVideoControl"));
    ~SingleVideoControl() override;

    void AttachPlayer(wxMultiMediaCtrl* media, int* loadState, ContentItem** currentItem,
                      MySubclassingwxWindow** hookCell);
    void StopPlayback();
    // Shows the list's current video (the first when none is current).
    void ShowCurrent();

    void SetContentList(ContentList* list) override;
    void Refresh() override;
    // Also makes the player.
    void SetTools(Toolbar* top, Toolbar* bottom, wxEvtHandler* sink, wxObjectEventFunction forward) override;
    void Activate() override;
    void Deactivate() override;

    VideoPlayer* GetPlayer() const { return m_player; }
    // Null until a node's video was played in it, and when the toolkit has
    // no browser engine here.
    wxWebView* GetBrowser() const { return m_browser; }

private:
    // The page that plays a web node's videos, made the first time one is
    // shown: each page runs a web process of its own.
    wxWebView* ProvideBrowser();
    void Step(int delta);
    void ClearBrowser();
    void UpdateStatusText();

    void OnPrevious(wxCommandEvent& event);
    void OnNext(wxCommandEvent& event);
    void OnPlayerCommand(wxCommandEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnKeyDown(wxKeyEvent& event);

    VideoPlayer* m_player = nullptr;
    wxWebView* m_browser = nullptr;
    wxWindow* m_previousTool = nullptr;
    wxWindow* m_nextTool = nullptr;
    const ContentItem* m_lastOpenedItem = nullptr;
    // Kept until the player exists.
    wxMultiMediaCtrl* m_media = nullptr;
    int* m_loadState = nullptr;
    ContentItem** m_currentItem = nullptr;
    MySubclassingwxWindow** m_hookCell = nullptr;

    wxDECLARE_CLASS(SingleVideoControl);
    wxDECLARE_EVENT_TABLE();
};
