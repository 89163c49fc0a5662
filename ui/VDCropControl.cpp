/*
 * Lets the user adjust a crop rectangle over a picture in a window. Attach joins the window's
 * handler chain, BeginCrop supplies the rectangle, bounds and picture, and EndCrop drops the
 * rectangle and picture. In between, left-button drags change m_crop and request a repaint, which
 * hands m_crop to Draw. The crop and bounds share window coordinates; the picture's pixel (0, 0)
 * lies at the bounds' origin.
 */
#include "ui/VDCropControl.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/window.h>

// OnMotion must come before OnMouse: it measures a drag step from m_lastX and m_lastY, which
// OnMouse would already have moved to the pointer. Motion that OnMotion skips still reaches
// OnMouse, which ends the drag once the button is up.
wxBEGIN_EVENT_TABLE(VDCropControl, wxEvtHandler)
    EVT_MOTION(VDCropControl::OnMotion)
    EVT_MOUSE_EVENTS(VDCropControl::OnMouse)
    EVT_PAINT(VDCropControl::OnPaint)
wxEND_EVENT_TABLE()

namespace {

// Pure white marks the frame and handles in the mask.
bool IsMarked(const wxImage& mask, int x, int y)
{
    return mask.GetRed(x, y) == 255 && mask.GetGreen(x, y) == 255 && mask.GetBlue(x, y) == 255;
}

// Adding 127 rounds to the nearest value: 100 under black at alpha 128 gives 12827 / 255 = 50,
// where plain division would give 49.
unsigned char Blend(unsigned char below, unsigned char above, int alpha)
{
    return static_cast<unsigned char>((below * (255 - alpha) + above * alpha + 127) / 255);
}

} // namespace

VDCropControl::~VDCropControl()
{
    // The window's chain must not keep a handler that is gone.
    if (m_window)
        m_window->RemoveEventHandler(this);
}

void VDCropControl::Attach(wxWindow* window)
{
    m_window = window;
    window->PushEventHandler(this);
}

void VDCropControl::BeginCrop(const wxRect& crop, int boundsX, int boundsY, int boundsWidth, int boundsHeight,
                              int shade, int handleSize, const wxBitmap& content)
{
    m_bounds = wxRect(boundsX, boundsY, boundsWidth, boundsHeight);
    // Empty bounds stand for the window's whole client area.
    if ((boundsWidth <= 0 || boundsHeight <= 0) && m_window)
        m_bounds = wxRect(wxPoint(0, 0), m_window->GetClientSize());
    m_shade = shade;
    m_handleSize = handleSize;
    m_snapshot = content;
    m_crop = crop;
    m_active = true;
    if (m_window)
        m_window->Refresh();
}

void VDCropControl::EndCrop()
{
    m_crop = wxRect();
    m_snapshot = wxNullBitmap;
    m_active = false;
}

void VDCropControl::Draw(wxDC& dc, const wxRect& rect)
{
    m_crop = rect;
    if (!m_snapshot.IsOk())
        return;
    const wxRect relative(rect.GetPosition() - m_bounds.GetPosition(), rect.GetSize());
    // One pixel larger, so the frame is centred just outside the crop.
    const wxRect grown = wxRect(relative).Inflate(1);
    const int width = m_snapshot.GetWidth();
    const int height = m_snapshot.GetHeight();

    // The inner scope ends the memory DC, releasing the bitmap before it is read back as an image.
    wxBitmap maskBitmap(width, height);
    {
        wxMemoryDC mask(maskBitmap);
        mask.SetBackground(*wxBLACK_BRUSH);
        mask.Clear();
        mask.SetPen(wxPen(*wxWHITE, m_handleSize));
        mask.SetBrush(*wxTRANSPARENT_BRUSH);
        mask.DrawRectangle(grown);
        mask.SetPen(*wxWHITE_PEN);
        mask.SetBrush(*wxWHITE_BRUSH);
        const int h = m_handleSize;
        const int right = grown.x + grown.width - 1 - h;
        const int bottom = grown.y + grown.height - 1 - h;
        for (const wxPoint& corner : {wxPoint(grown.x - h, grown.y - h), wxPoint(right, grown.y - h),
                                      wxPoint(right, bottom), wxPoint(grown.x - h, bottom)})
            mask.DrawRectangle(corner.x, corner.y, 2 * h, 2 * h);
    }

    // Outside: black at the shade's opacity; frame and handles: white at 200;
    // inside: the picture as it is.
    const wxImage mask = maskBitmap.ConvertToImage();
    wxImage composed = m_snapshot.ConvertToImage();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool marked = IsMarked(mask, x, y);
            // The mark is tested first because the handles reach into the crop, where alpha would
            // otherwise be 0.
            const int alpha = marked ? 200 : relative.Contains(x, y) ? 0 : m_shade;
            if (!alpha)
                continue;
            const unsigned char over = marked ? 255 : 0;
            composed.SetRGB(x, y, Blend(composed.GetRed(x, y), over, alpha), Blend(composed.GetGreen(x, y), over, alpha),
                            Blend(composed.GetBlue(x, y), over, alpha));
        }
    }
    dc.DrawBitmap(wxBitmap(composed), m_bounds.x, m_bounds.y);
}

void VDCropControl::OnPaint(wxPaintEvent& event)
{
    // While cropping, the event is not skipped, so the window's own paint handler does not draw
    // over the result.
    if (!m_active || !m_window) {
        event.Skip();
        return;
    }
    wxPaintDC dc(m_window);
    Draw(dc, m_crop);
}

void VDCropControl::OnMouse(wxMouseEvent& event)
{
    if (!event.LeftIsDown()) {
        m_dragMode = DRAG_NONE;
    } else {
        m_lastX = event.GetX();
        m_lastY = event.GetY();
    }
    event.Skip();
}

int VDCropControl::ChooseDragMode(const wxPoint& pointer, int dx, int dy)
{
    // The grab zone runs from 4 pixels outside each edge to 4 inside. For a crop covering x 100 to
    // 199, reach covers 96 to 203: up to 104 takes the left edge, from 195 the right. Near a
    // corner two flags combine; further in, the whole crop moves.
    const wxRect reach = wxRect(m_crop).Inflate(4);
    if (!reach.Contains(pointer)) {
        m_crop = wxRect(pointer.x, pointer.y, 0, 0);
        return (dy >= 0 ? DRAG_BOTTOM : DRAG_TOP) | (dx >= 0 ? DRAG_RIGHT : DRAG_LEFT);
    }
    int mode = DRAG_NONE;
    if (reach.x + reach.width - 1 - pointer.x <= 8)
        mode |= DRAG_RIGHT;
    if (pointer.x - reach.x <= 8)
        mode |= DRAG_LEFT;
    if (reach.y + reach.height - 1 - pointer.y <= 8)
        mode |= DRAG_BOTTOM;
    if (pointer.y - reach.y <= 8)
        mode |= DRAG_TOP;
    return mode ? mode : DRAG_MOVE;
}

void VDCropControl::OnMotion(wxMouseEvent& event)
{
    if (!event.LeftIsDown() || !m_active) {
        event.Skip();
        return;
    }
    const wxPoint pointer = event.GetPosition();
    const int dx = pointer.x - m_lastX;
    const int dy = pointer.y - m_lastY;
    if (m_dragMode == DRAG_NONE)
        m_dragMode = ChooseDragMode(pointer, dx, dy);

    wxRect moved = m_crop;
    if (m_dragMode == DRAG_MOVE) {
        moved.Offset(dx, dy);
    } else {
        if (m_dragMode & DRAG_LEFT) {
            // The right edge stays put: x 100, width 50 and dx 5 give x 105, width 45.
            moved.x += dx;
            moved.width -= dx;
        }
        if (m_dragMode & DRAG_RIGHT)
            moved.width += dx;
        if (m_dragMode & DRAG_TOP) {
            moved.y += dy;
            moved.height -= dy;
        }
        if (m_dragMode & DRAG_BOTTOM)
            moved.height += dy;
    }
    m_lastX = pointer.x;
    m_lastY = pointer.y;

    const bool inside = moved.x >= m_bounds.x && moved.y >= m_bounds.y &&
                        moved.x + moved.width - 1 <= m_bounds.x + m_bounds.width - 1 &&
                        moved.y + moved.height - 1 <= m_bounds.y + m_bounds.height - 1;
    // A step that fails is dropped whole, not clamped, and m_crop keeps its last valid value.
    if (inside && moved.width >= 10 && moved.height >= 10) {
        m_crop = moved;
        if (m_window)
            m_window->Refresh();
    }
}
