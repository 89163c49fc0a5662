/*
 * Shows a picture with a template laid over it that the user drags and resizes, and saves the part
 * of the picture beneath it as a PNG. The template's position is kept in picture pixels, and its
 * current size is that of m_templateBitmap. m_templateImage stays at the loaded size as the source
 * for every rescaling. OnMouse records the press, OnMotion picks a drag mode and changes the
 * rectangle, and SaveCropped uses the result.
 */
#include "projects/ScrapBookCropView.h"

#include "core/DrawingRoutines.h"
#include "core/JPEGFile.h"
#include "core/ReplacingFileStream.h"

#include <wx/dc.h>
#include <wx/log.h>

#include <algorithm>

wxIMPLEMENT_DYNAMIC_CLASS(ScrapBookCropView, wxScrolledBitmap);

wxBEGIN_EVENT_TABLE(ScrapBookCropView, wxScrolledBitmap)
    EVT_MOTION(ScrapBookCropView::OnMotion)
    EVT_MOUSE_EVENTS(ScrapBookCropView::OnMouse)
wxEND_EVENT_TABLE()

namespace {

// How far outside and inside a template edge a press still takes the edge.
const int kEdgeOutside = 4;
const int kEdgeBand = 8;

} // namespace

ScrapBookCropView::ScrapBookCropView(wxWindow* parent, wxWindowID id, const wxBitmap& bitmap,
                                     const wxPoint& position, const wxSize& size)
    : wxScrolledBitmap(parent, id, bitmap, position, size)
{
}

// When loading fails, the previous template stays in place. A new one starts at its own size, at
// the position of the last.
bool ScrapBookCropView::SetTemplate(const wxString& path)
{
    wxImage image;
    if (!LoadPicture(image, path, false))
        return false;
    m_templateImage = image;
    m_templateBitmap = wxBitmap(image);
    Refresh();
    return true;
}

wxRect ScrapBookCropView::GetTemplateRect() const
{
    if (!m_templateBitmap.IsOk())
        return wxRect();
    return wxRect(m_templatePosition, m_templateBitmap.GetSize());
}

int ScrapBookCropView::HitTestTemplate(const wxPoint& point)
{
    int x = 0;
    int y = 0;
    GetViewStart(&x, &y);
    // The view start is added as pixels, which counts on a scroll step of one pixel.
    const wxPoint picture = point + wxPoint(x, y);
    const wxRect r = GetTemplateRect().Inflate(kEdgeOutside);
    if (!r.Contains(picture))
        return HIT_OUTSIDE;
    int hit = HIT_NONE;
    // Distances count from the grown rectangle: a template starting at x 50 has its left band from
    // 46 to 54. A corner adds up two edges.
    if (r.GetRight() - picture.x <= kEdgeBand)
        hit += HIT_RIGHT;
    if (picture.x - r.x <= kEdgeBand)
        hit += HIT_LEFT;
    if (r.GetBottom() - picture.y <= kEdgeBand)
        hit += HIT_BOTTOM;
    if (picture.y - r.y <= kEdgeBand)
        hit += HIT_TOP;
    if (hit != HIT_NONE)
        return hit;
    SetCursor(wxCursor(wxCURSOR_CROSS));
    return HIT_MOVE;
}

void ScrapBookCropView::OnMotion(wxMouseEvent& event)
{
    if (!event.LeftIsDown() || !m_templateBitmap.IsOk()) {
        m_dragMode = HIT_NONE;
        event.Skip();
        return;
    }
    const wxPoint position = event.GetPosition();
    const int dx = position.x - m_lastMouse.x;
    const int dy = position.y - m_lastMouse.y;
    // HIT_OUTSIDE sticks as well, so a drag begun beside the template does not catch it on the
    // way.
    if (m_dragMode == HIT_NONE)
        m_dragMode = HitTestTemplate(position - GetMargins());
    if (m_dragMode == HIT_MOVE) {
        m_templatePosition += wxPoint(dx, dy);
    } else if (m_dragMode != HIT_OUTSIDE) {
        // Each edge stops where the template would get smaller than the
        // smallest size, the opposite edge staying put.
        const wxSize old = m_templateBitmap.GetSize();
        wxRect rect(m_templatePosition, old);
        if (m_dragMode & HIT_LEFT) {
            const int width = std::max(MIN_TEMPLATE, rect.width - dx);
            // Has to run before the new width is stored. Pulling the left edge of a 100 wide
            // template 30 to the right gives width 70 and moves x by 30; at the minimum x moves
            // only as far as the width shrank.
            rect.x += rect.width - width;
            rect.width = width;
        } else if (m_dragMode & HIT_RIGHT) {
            rect.width = std::max(MIN_TEMPLATE, rect.width + dx);
        }
        if (m_dragMode & HIT_TOP) {
            const int height = std::max(MIN_TEMPLATE, rect.height - dy);
            rect.y += rect.height - height;
            rect.height = height;
        } else if (m_dragMode & HIT_BOTTOM) {
            rect.height = std::max(MIN_TEMPLATE, rect.height + dy);
        }
        m_templatePosition = rect.GetPosition();
        // Scaled from the loaded image, not the current bitmap, so shrinking and growing again
        // loses no detail.
        if (rect.GetSize() != old)
            m_templateBitmap = wxBitmap(m_templateImage.Scale(rect.width, rect.height, wxIMAGE_QUALITY_NORMAL));
    }
    m_lastMouse = position;
    Refresh();
}

void ScrapBookCropView::OnMouse(wxMouseEvent& event)
{
    if (!event.LeftIsDown()) {
        m_dragMode = HIT_NONE;
        SetCursor(wxCursor(wxCURSOR_ARROW));
    } else {
        m_lastMouse = event.GetPosition();
    }
    event.Skip();
}

// A scroll by dx = -20 shifts the picture 20 pixels left, so the template's position in the
// picture grows by 20.
void ScrapBookCropView::ScrollWindow(int dx, int dy, const wxRect* rect)
{
    wxScrolledBitmap::ScrollWindow(dx, dy, rect);
    // The picture moved under the template, which stays where it was shown.
    m_templatePosition -= wxPoint(dx, dy);
    Refresh();
}

void ScrapBookCropView::DrawOverlay(wxDC& dc, const wxPoint& origin)
{
    if (!m_templateBitmap.IsOk())
        return;
    const wxPoint at = origin + m_templatePosition;
    dc.DrawBitmap(m_templateBitmap, at, true);
    DrawSelectionFrame(dc, at.x, at.y, m_templateBitmap.GetWidth(), m_templateBitmap.GetHeight(), true);
}

// Cuts the overlap of template and picture. Returns false when there is no template, no picture or
// no overlap, or when writing fails.
bool ScrapBookCropView::SaveCropped(const wxString& path) const
{
    const wxBitmap& picture = GetBitmap();
    if (!m_templateImage.IsOk() || !m_templateBitmap.IsOk() || !picture.IsOk())
        return false;
    int x = m_templatePosition.x;
    int y = m_templatePosition.y;
    wxRect source(0, 0, m_templateBitmap.GetWidth(), m_templateBitmap.GetHeight());
    // Drops the part left of the picture: a 100 wide template at x -30 uses its columns from 30
    // on, 70 wide, starting at picture column 0.
    if (x < 0) {
        source.x = -x;
        source.width += x;
        x = 0;
    }
    if (y < 0) {
        source.y = -y;
        source.height += y;
        y = 0;
    }
    const int availableWidth = picture.GetWidth() - x;
    const int availableHeight = picture.GetHeight() - y;
    if (availableWidth <= 0 || availableHeight <= 0 || source.width <= 0 || source.height <= 0)
        return false;
    const wxImage mask = m_templateImage.Scale(m_templateBitmap.GetWidth(), m_templateBitmap.GetHeight(),
                                               wxIMAGE_QUALITY_NORMAL)
                             .GetSubImage(source);
    // Also ends at the picture's far edges: in a 200 wide picture, a 100 wide mask at x 150 is cut
    // to 50.
    const wxSize size(std::min(mask.GetWidth(), availableWidth), std::min(mask.GetHeight(), availableHeight));
    wxImage result = picture.ConvertToImage().GetSubImage(wxRect(wxPoint(x, y), size));
    if (!result.HasAlpha())
        result.InitAlpha();
    // Where the template is opaque the cut is clear, and the other way round.
    const bool maskAlpha = mask.HasAlpha();
    // Template alpha 255 gives 0, and 0 gives 255. A template without alpha leaves the whole cut
    // opaque. The picture's own alpha is overwritten.
    for (int row = 0; row < size.y; ++row) {
        for (int column = 0; column < size.x; ++column)
            result.SetAlpha(column, row, 255 - (maskAlpha ? mask.GetAlpha(column, row) : 0));
    }
    wxLogNull quiet;
    ReplacingFileStream out(path);
    // The order of the tests matters: Commit is reached only after the PNG was written
    // successfully.
    return out.IsOk() && result.SaveFile(out, wxBITMAP_TYPE_PNG) && out.Commit();
}
