#pragma once
// Lets the user pick a crop rectangle on a window that shows a picture. It is
// an event handler pushed in front of the window's own: while a crop is
// active it paints the window itself (the picture with everything outside
// the rectangle darkened, a white frame and four handles) and turns drags
// into moving or resizing the rectangle, which never leaves the bounds and
// never gets smaller than 10 x 10. The owner reads GetCrop when the user
// confirms. GUI thread.

#include <wx/bitmap.h>
#include <wx/event.h>
#include <wx/gdicmn.h>

class wxDC;
class wxWindow;

class VDCropControl : public wxEvtHandler
{
public:
    // Edge flags of the drag mode; MOVE moves the whole rectangle.
    enum DragMode
    {
        DRAG_NONE = 0,
        DRAG_LEFT = 1,
        DRAG_RIGHT = 2,
        DRAG_TOP = 4,
        DRAG_BOTTOM = 8,
        DRAG_MOVE = 22
    };

    VDCropControl() = default;
    // Gives the window its own painting and mouse handling back.
    ~VDCropControl() override;
    VDCropControl(const VDCropControl&) = delete;
    VDCropControl& operator=(const VDCropControl&) = delete;

    void Attach(wxWindow* window);
    // Starts cropping inside the bounds (the whole client area when their
    // width or height is not positive). content is what the window shows
    // inside the bounds, which the owner already draws: the crop paints it.
    void BeginCrop(const wxRect& crop, int boundsX, int boundsY, int boundsWidth, int boundsHeight, int shade,
                   int handleSize, const wxBitmap& content);
    void EndCrop();

    const wxRect& GetCrop() const { return m_crop; }
    const wxRect& GetBounds() const { return m_bounds; }
    bool IsActive() const { return m_active; }
    // Paints the content with the crop's shading, frame and handles at the
    // bounds' origin, taking rect as the crop rectangle.
    void Draw(wxDC& dc, const wxRect& rect);

private:
    void OnMotion(wxMouseEvent& event);
    void OnMouse(wxMouseEvent& event);
    void OnPaint(wxPaintEvent& event);
    int ChooseDragMode(const wxPoint& pointer, int dx, int dy);

    wxRect m_bounds;
    wxRect m_crop;
    wxWindow* m_window = nullptr;
    int m_lastX = 0;
    int m_lastY = 0;
    int m_dragMode = DRAG_NONE;
    bool m_active = false;
    int m_shade = 128;
    int m_handleSize = 3;
    wxBitmap m_snapshot;

    wxDECLARE_EVENT_TABLE();
};
