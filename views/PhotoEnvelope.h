#pragma once
// The content area of photos: shows the list of the selected node or album
// in the thumbnail grid, in the same grid filtered by the date bar (the
// timeline view), one photo at a time, in the details grid or on the map of
// the located photos, and owns the photo commands of the skin's tools and menus:
// switching views, deleting, copying to the clipboard, opening the photo
// tools and posting the upload wizards' "VDGO:" words to the frame. The
// tools shown follow the node of the list (web services and blank discs
// hide some). GUI thread.

#include "core/PhotoToolServices.h"
#include "views/EnvelopeBase.h"
#include "views/PhotoOrder.h"

#include <memory>

class GoogleMapControl;
class PhotoDetailsControl;
class SinglePhotoControl;
class ThumbnailControl;
class TimeLineFilterControl;
class wxUpdateUIEvent;

class PhotoEnvelope : public EnvelopeBase
{
public:
    // Window ids of the views and the commands the views send here.
    enum
    {
        ID_THUMBNAIL_VIEW = 6001,
        ID_SINGLE_VIEW = 6003,
        ID_DETAILS_VIEW = 6007,
        ID_MAP_VIEW = 6015,
        ID_TIMELINE_BAR = 6008,
        ID_SHOW_SINGLE = 6100,
        ID_SHOW_THUMBNAILS = 6101,
        ID_SHOW_TIMELINE = 6106,
        ID_SHOW_MAP = 6107,
        ID_SHOW_DETAILS = 6134,
        ID_DELETE = 6141
    };

    // When the base cannot be created only the base part is built.
    PhotoEnvelope(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
                  const wxSize& size = wxDefaultSize, long style = 0, const wxString& name = wxS("PhotoEnvelope"));

    // Both keep the list in the photo area's order (PhotoOrder) unless the
    // user sorted the details by a column.
    void SetContent(ContentList* list) override;
    void RefreshContent() override;
    void SetContentList(ContentList* list) override;
    bool UpdateMenus() override;

    // Also in the timeline view.
    bool IsThumbnailViewActive() const;
    bool IsShowingTitles() const;

    ThumbnailControl* GetThumbnailControl() const { return m_thumbnailControl; }
    TimeLineFilterControl* GetTimelineControl() const { return m_timelineControl; }
    SinglePhotoControl* GetSinglePhotoControl() const { return m_singlePhotoControl; }
    PhotoDetailsControl* GetDetailsControl() const { return m_detailsControl; }
    // Null until the map is first shown, and when the skin has no map tool.
    GoogleMapControl* GetMapControl() const { return m_mapControl; }
    bool IsSingleViewActive() const;
    bool IsDetailsViewActive() const;
    bool IsMapViewActive() const;

private:
    void ShowSingleView();
    void ShowThumbnailView();
    void ShowTimelineView();
    void ShowDetailsView();
    void ShowMapView();
    // Hides the date bar and clears the thumbnails' filter.
    void LeaveTimeline();
    void UpdateViewButtons();
    void LayoutTimeline();
    void LayoutToolbars();
    // Shows the window when it exists.
    void ShowTool(wxWindow* tool, bool show);
    void OpenTool(PhotoToolServices::Tool tool, ContentList* list);
    void KeepInOrder(ContentList* list);
    // Makes the first photo current when none is.
    void EnsureCurrent();
    // The photos selected in the view (CloneShownSelection); none when no
    // photo shown is selected.
    std::unique_ptr<ContentList> CloneSelectedOrNothing() const;

    void OnSize(wxSizeEvent& event);
    void OnTimelineChanged(wxCommandEvent& event);
    void OnItemActivated(wxCommandEvent& event);
    void OnShowSingle(wxCommandEvent& event);
    void OnShowThumbnails(wxCommandEvent& event);
    void OnShowTimeline(wxCommandEvent& event);
    void OnShowDetails(wxCommandEvent& event);
    void OnShowMap(wxCommandEvent& event);
    void OnViewMenu(wxCommandEvent& event);
    void OnForwardCommandToView(wxCommandEvent& event);
    void OnOpenEditor(wxCommandEvent& event);
    void OnOpenPrint(wxCommandEvent& event);
    void OnOpenEmail(wxCommandEvent& event);
    void OnStartSlideshow(wxCommandEvent& event);
    void OnOpenGeotag(wxCommandEvent& event);
    void OnOpenListTool(wxCommandEvent& event);
    void OnDelete(wxCommandEvent& event);
    void OnCopyToClipboard(wxCommandEvent& event);
    void OnUpdateCopy(wxUpdateUIEvent& event);
    void OnPostVdgoCommand(wxCommandEvent& event);

    ThumbnailControl* m_thumbnailControl = nullptr;
    TimeLineFilterControl* m_timelineControl = nullptr;
    SinglePhotoControl* m_singlePhotoControl = nullptr;
    PhotoDetailsControl* m_detailsControl = nullptr;
    GoogleMapControl* m_mapControl = nullptr;
    wxWindow* m_singleTool = nullptr;
    wxWindow* m_thumbnailsTool = nullptr;
    wxWindow* m_mapTool = nullptr;
    wxWindow* m_detailsTool = nullptr;
    wxWindow* m_timelineTool = nullptr;
    wxWindow* m_getMediaTool = nullptr;
    wxWindow* m_editTool = nullptr;
    wxWindow* m_emailTool = nullptr;
    wxWindow* m_printTool = nullptr;
    wxWindow* m_slideshowTool = nullptr;
    wxWindow* m_burnTool = nullptr;
    wxWindow* m_geotagTool = nullptr;
    PhotoOrder m_order;

    wxDECLARE_CLASS(PhotoEnvelope);
    wxDECLARE_EVENT_TABLE();
};
