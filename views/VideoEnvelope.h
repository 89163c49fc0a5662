#pragma once
// The content area of videos: the thumbnails (with the inline player), the
// single video (with its player) and the details grid of the list of the
// selected node or album, one at a time. It owns the one media control of
// the videos and the three cells its players borrow in turn (load state,
// the video given to the control, the picture window's hook), so playback
// survives a change of view. It carries out the video commands: views,
// delete, properties and lookup, snapshot of the frame shown, the movie
// maker, the upload wizards' "VDGO:" words and the players' menu commands.
// GUI thread.

#include "core/PhotoToolServices.h"
#include "views/EnvelopeBase.h"

class ContentItem;
class DetailsVideoControl;
class MySubclassingwxWindow;
class SingleVideoControl;
class ThumbnailVideoControl;
class wxMultiMediaCtrl;
class wxUpdateUIEvent;

class VideoEnvelope : public EnvelopeBase
{
public:
    enum
    {
        ID_THUMBNAIL_VIEW = 6200,
        ID_SINGLE_VIEW = 6201,
        ID_DETAILS_VIEW = 6202,
        ID_MEDIA = 6203,
        ID_SHOW_THUMBNAILS = 6230,
        ID_SHOW_SINGLE = 6231,
        ID_SHOW_DETAILS = 6232,
        ID_SNAPSHOT = 6240,
        ID_MOVIE_MAKER = 6241,
        ID_DELETE = 6141,
        ID_PROPERTIES = 6157,
        ID_LOOKUP = 6194,
        ID_SEARCH_PREFERENCES = 6133
    };

    VideoEnvelope(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                  const wxSize& size = wxDefaultSize, long style = 0, const wxString& name = wxS("VideoEnvelope"));
    ~VideoEnvelope() override;

    void SetContent(ContentList* list) override;
    void SetContentList(ContentList* list) override;
    void Activate() override;
    void Deactivate() override;
    bool UpdateMenus() override;
    // Also the playing video when it is the node's: it stops, and the single
    // view's player says that its source has gone.
    void ReleaseNode(const ZoltNode* node) override;

    // The frame's update rule for play (6249) and pause (6250) while this
    // envelope is current: enables the command and says whether it is.
    bool OnUpdatePlay(wxUpdateUIEvent& event);
    bool OnUpdateStop(wxUpdateUIEvent& event);

    // Saves the frame shown as the next "Snapshot%d.jpg" of the pictures
    // folder and adds it to the library's snapshot album; the path, or
    // empty when nothing was saved.
    wxString TakeSnapshot();

    wxMultiMediaCtrl* GetMediaCtrl() const { return m_media; }
    ContentItem* GetPlayingItem() const { return m_playingItem; }
    int GetPlayerState() const { return m_playerState; }
    MySubclassingwxWindow* GetVideoWindowHook() const { return m_hook; }
    ThumbnailVideoControl* GetThumbnailView() const { return m_thumbnailView; }
    SingleVideoControl* GetSingleView() const { return m_singleView; }
    DetailsVideoControl* GetDetailsView() const { return m_detailsView; }

protected:
    // The playing video stops, and the players let go of it, before its
    // node deletes it or its file.
    void ReleaseItem(ContentItem* item) override;

private:
    void ShowThumbnails();
    void ShowSingle();
    void ShowDetails();
    void Latch(int id);
    void SendVdgo(const wxString& command);
    void StopPlayback();
    void OpenTool(PhotoToolServices::Tool tool);
    void LayoutToolbars();

    void OnMediaFocus(wxFocusEvent& event);
    void OnShowView(wxCommandEvent& event);
    void OnItemActivated(wxCommandEvent& event);
    void OnProperties(wxCommandEvent& event);
    void OnSnapshot(wxCommandEvent& event);
    void OnMovieMaker(wxCommandEvent& event);
    void OnSearchPreferences(wxCommandEvent& event);
    void OnDelete(wxCommandEvent& event);
    void OnUpdateDelete(wxUpdateUIEvent& event);
    void OnUpdateSnapshot(wxUpdateUIEvent& event);
    void OnUpload(wxCommandEvent& event);
    void OnPlayerMenu(wxCommandEvent& event);
    void OnZoomMenu(wxCommandEvent& event);
    void OnDeviceRemoved(wxCommandEvent& event);
    void OnStopPlayback(wxCommandEvent& event);
    void OnTagsChanged(wxCommandEvent& event);
    void OnSize(wxSizeEvent& event);

    ThumbnailVideoControl* m_thumbnailView = nullptr;
    SingleVideoControl* m_singleView = nullptr;
    DetailsVideoControl* m_detailsView = nullptr;
    wxMultiMediaCtrl* m_media = nullptr;
    int m_playerState = 0;
    ContentItem* m_playingItem = nullptr;
    MySubclassingwxWindow* m_hook = nullptr;
    wxWindow* m_thumbnailsTool = nullptr;
    wxWindow* m_singleTool = nullptr;
    wxWindow* m_detailsTool = nullptr;
    wxWindow* m_burnTool = nullptr;
    wxWindow* m_importTool = nullptr;
    wxWindow* m_lookupTool = nullptr;
    wxRect m_viewRect;

    wxDECLARE_CLASS(VideoEnvelope);
    wxDECLARE_EVENT_TABLE();
};

