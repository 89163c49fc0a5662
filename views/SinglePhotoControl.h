#pragma once
// The photo envelope's view of one photo: the list's current item at full
// resolution, scaled by the zoom slider's value, centred while smaller than
// the window and panned with the mouse while larger. Its tools step to the
// previous and next photo (wrapping round), turn the photo and save it
// through its node, fit it to the window or show it at its actual size. It
// publishes "node: path, WxH, size, zoom%" as its status text.
//
// Zoom: the slider's value is a percentage; for photos of 8 megapixels and
// more a factor cuts the slider's range so that its top is 300, 200 or 100 %
// of the full image. The factor is kept as a fraction, so that actual size is
// exactly one image pixel per screen pixel. Without a slider in the skin the
// view keeps the value and range itself (maximum 100). GUI thread.
//
// The full image is loaded on a worker thread (FullImageThread.h), the
// photo's thumbnail shown meanwhile, so that no picture holds the window. A
// photo that cannot be loaded shows the broken-picture mark, and the status
// text says why, naming the file.

#include "views/ControlBase.h"

#include <wx/bitmap.h>
#include <wx/cursor.h>
#include <wx/scrolwin.h>

#include <memory>

class CIPhoto;
class FullImageHandover;
struct FullImageResult;
class VDSlider;
class wxImage;

class SinglePhotoControl : public wxScrolledWindow, public ControlBase
{
public:
    enum
    {
        ID_ROTATE_LEFT = 6102,
        ID_ROTATE_RIGHT = 6103,
        ID_ACTUAL_SIZE = 6104,
        ID_FIT = 6105,
        ID_NEXT = 6117,
        ID_PREVIOUS = 6118,
        ID_ZOOM_SLIDER = 6128,
        ID_DELETE = 6141
    };
    static const int PIXELS_PER_UNIT = 50;

    SinglePhotoControl(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
                       const wxSize& size = wxDefaultSize, long style = wxVSCROLL,
                       const wxString& name = wxS("SinglePhotoControl"));
    ~SinglePhotoControl() override;

    wxSize GetDefaultSize() override;
    // A new list has shown no photo yet.
    void SetContentList(ContentList* list) override;
    // Back to fit-to-window for whatever photo is current; when the photo
    // shown left the list (deleted), the one that took its place, or the
    // last when it was the last.
    void Refresh() override;
    // Only the photo on screen.
    bool IsItemShown(int index) const override;
    void SetTools(Toolbar* top, Toolbar* bottom, wxEvtHandler* sink, wxObjectEventFunction forward) override;
    bool UpdateMenus() override;
    // Rescales the full image into the shown bitmap and repaints.
    void RefreshWindow() override;

    // The current photo's full image; null without one, and while it is
    // being loaded (which this starts when it is not held yet).
    wxImage* GetFullImage();
    // Whether the current photo's full image is being loaded.
    bool IsLoadingFullImage() const;
    // A load's result, from its thread; dropped when the view let go of the
    // load meanwhile.
    void TakeFullImage(std::shared_ptr<FullImageHandover> handover, std::shared_ptr<FullImageResult> result);
    // The slider's percentage as the zoom; the picture is rescaled only when
    // the zoom or the photo changed.
    void SetZoom(int percent);
    // The zoom of the slider's value, with scroll bars and the grab cursor
    // while the picture is larger than the window.
    void ApplyZoom();
    // The slider percentage at which the picture fits the client area, at
    // most its actual size; the slider's minimum without a picture.
    int GetFitZoom();
    void UpdateStatusText();

    void FitToWindow();
    void ShowActualSize();
    void ShowNext();
    void ShowPrevious();
    // Only the current photo, selected or not. A photo whose file cannot be
    // written stays as it was, on screen and on disk.
    void Rotate(bool clockwise);

    // The slider's (or the view's own) value and range.
    int GetZoomValue() const;
    int GetZoomMinimum() const;
    int GetZoomMaximum() const;
    // Full-image pixels to screen pixels.
    double GetZoom() const { return m_zoom; }
    // Where the picture is drawn in the scrolled area; empty without one.
    wxRect GetPictureRect() const;
    bool HasScrollbars() const;

protected:
    wxSize DoGetBestSize() const override;

private:
    // The factor of the slider's percentage as a fraction.
    struct ZoomFactor
    {
        int numerator;
        int denominator;
    };

    ZoomFactor GetZoomFactor() const;
    CIPhoto* GetCurrentPhoto() const;
    void SetZoomValue(int value);
    void SetZoomMinimum(int minimum);
    void SelectTools(bool fit, bool actual);
    // Rezooms, republishes and repaints while the view is shown.
    void ShowZoom();
    void ForgetScaled();
    void StartLoading(CIPhoto* photo);
    // Lets go of the load under way, if any; its thread ends by itself.
    void StopLoading();
    // The current photo's thumbnail fitted into the client area, drawn while
    // its full image loads.
    void DrawThumbnail(wxDC& dc);
    void ShowIndex(int index);
    // A tool button clicked took the keyboard: the arrow keys step through
    // the photos again only while the view has it.
    void TakeKeyboardBack();
    static wxCursor LoadCursor(const wxString& name);

    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnMouse(wxMouseEvent& event);
    void OnKeyUp(wxKeyEvent& event);
    void OnNext(wxCommandEvent& event);
    void OnPrevious(wxCommandEvent& event);
    void OnRotateLeft(wxCommandEvent& event);
    void OnRotateRight(wxCommandEvent& event);
    void OnFit(wxCommandEvent& event);
    void OnActualSize(wxCommandEvent& event);
    // Arrives as the base type through the records.
    void OnZoomSlider(wxEvent& event);

    int m_margin = 0;
    // The list index of the photo shown last; -1 before any.
    int m_shownIndex = -1;
    double m_zoom = 1.0;
    int m_scaledWidth = 0;
    int m_scaledHeight = 0;
    wxBitmap m_scaledBitmap;
    const wxImage* m_scaledSource = nullptr;
    // The photo whose image did not load, shown with the broken-picture
    // mark; not tried again until the view moves on or refreshes. Why, in
    // the load's words (empty when it said nothing).
    const CIPhoto* m_failedPhoto = nullptr;
    wxString m_failure;
    // The load under way, of this photo at this path.
    std::shared_ptr<FullImageHandover> m_load;
    const CIPhoto* m_loadingPhoto = nullptr;
    wxString m_loadingPath;
    // Actual size was asked for while the photo loaded.
    bool m_actualWanted = false;
    wxWindow* m_nextTool = nullptr;
    wxWindow* m_previousTool = nullptr;
    wxWindow* m_rotateLeftTool = nullptr;
    wxWindow* m_rotateRightTool = nullptr;
    wxWindow* m_fitTool = nullptr;
    wxWindow* m_actualSizeTool = nullptr;
    VDSlider* m_slider = nullptr;
    // The zoom range while the skin has no slider.
    int m_ownMinimum = 1;
    int m_ownMaximum = 100;
    int m_ownValue = 100;
    wxCursor m_grabCursor;
    wxCursor m_grabbingCursor;
    wxCursor m_normalCursor;
    int m_panUnitsX = 0;
    int m_panUnitsY = 0;
    int m_lastMouseX = 0;
    int m_lastMouseY = 0;

    wxDECLARE_CLASS(SinglePhotoControl);
    wxDECLARE_EVENT_TABLE();
};
