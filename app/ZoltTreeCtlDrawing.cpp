// Painting, scrolling and the hover tip of the node tree. Everything is drawn
// straight to the paint DC, every row from the first visible one down.

#include "app/ZoltTreeCtl.h"

#include "ui/TextFitting.h"

#include <wx/dcclient.h>
#include <wx/intl.h>

#include <algorithm>

namespace {

// Image index of a strip of equally wide images.
wxBitmap GetStripImage(const wxBitmap& strip, int count, int index, int width = -1)
{
    // A strip 60 wide with 6 images has images of 10, and index 3 starts at 30. A given width
    // keeps only the left part of the image, which trims the last middle piece of a node.
    const int imageWidth = strip.GetWidth() / count;
    return strip.GetSubBitmap(wxRect(index * imageWidth, 0, width < 0 ? imageWidth : width, strip.GetHeight()));
}

// Left image index of a node: without children, expanded or collapsed.
int GetNodeLeftIndex(const ZoltTreeItem* item)
{
    // Each state has a pair of images, plain then selected: an expanded, selected node uses 2 + 1
    // = 3.
    const int index = !item->HasChildren() ? 4 : item->IsExpanded() ? 2 : 0;
    return index + (item->IsSelected() ? 1 : 0);
}

// Right image index: the status part shows the node's state.
int GetNodeRightIndex(const ZoltTreeItem* item)
{
    // The order of the tests is a ranking: a node that is not connected shows that, whatever its
    // other flags say. A connected top-level node that is transferring and selected gives 3.
    const int index = !item->IsConnected() ? 6 : !item->IsTopLevel() ? 4 : item->IsTransferring() ? 2 : 0;
    return index + (item->IsSelected() ? 1 : 0);
}

void FillSolid(wxDC& dc, int x, int y, int width, int height, const wxColour& colour)
{
    dc.SetBrush(wxBrush(colour));
    // The outline is drawn with the pen, so it needs the same colour or a border would show.
    dc.SetPen(wxPen(colour));
    dc.DrawRectangle(x, y, width, height);
}

void TileBitmap(wxDC& dc, const wxBitmap& tile, int x, int y, int width, int height)
{
    // Tiles may run past the right and bottom edges, so callers set a clip first. The tile must be
    // valid, as a size of 0 would never advance the loops.
    for (int ty = y; ty < y + height; ty += tile.GetHeight())
        for (int tx = x; tx < x + width; tx += tile.GetWidth())
            dc.DrawBitmap(tile, tx, ty, false);
}

} // namespace

void ZoltTreeCtl::OnPaint(wxPaintEvent&)
{
    // A paint handler must create this DC even if nothing is drawn, or the system may keep asking
    // for a repaint.
    wxPaintDC dc(this);
    Draw(dc);
}

// Left empty so that the system does not erase first: Draw covers the whole client area, and
// erasing before it would flicker.
void ZoltTreeCtl::OnEraseBackground(wxEraseEvent&)
{
}

void ZoltTreeCtl::OnSize(wxSizeEvent& event)
{
    UpdateScrollbar();
    // Lets the default size handling run as well.
    event.Skip();
}

// Paints margins, rows and the rest below, and settles the scroll offset on the way. The margins
// come first because headings later paint across the full width, while node and album rows leave
// the margins as they are.
void ZoltTreeCtl::Draw(wxDC& dc)
{
    const wxSize client = GetClientSize();
    FillBackground(dc, client.x - m_margin, 0, m_margin, client.y, false);
    FillBackground(dc, 0, 0, m_margin, client.y, false);

    int contentY = 0;
    int drawnY = 0;
    bool snapped = false;
    for (const Row& row : GetVisibleRows()) {
        // A row whose top lies above the offset is skipped whole. With rows of 28, 34 and 34 and
        // an offset of 30, the first two are passed, the offset becomes 62 and the third is drawn
        // at 0. Storing the new offset keeps HitTest in step with the picture.
        if (contentY < m_scrollOffset) {
            contentY += row.height;
            continue;
        }
        if (!snapped) {
            // The window always starts at a row boundary.
            m_scrollOffset = contentY;
            snapped = true;
        }
        if (row.item->IsHeading())
            DrawHeading(dc, drawnY, row.item->GetLabel());
        else if (row.item->GetLevel() == 1)
            DrawNodeItem(dc, row.item, drawnY);
        else
            DrawAlbumItem(dc, row.item, drawnY);
        contentY += row.height;
        drawnY += row.height;
    }
    if (drawnY < client.y)
        FillBackground(dc, 0, drawnY, client.x, client.y - drawnY, false);
    // The offset may have moved to a row boundary, so the scroll thumb is set to match.
    SetScrollPos(wxVERTICAL, m_scrollOffset);
}

void ZoltTreeCtl::FillBackground(wxDC& dc, int x, int y, int width, int height, bool forceColour) const
{
    // In a very narrow window the callers' sums, such as the width less two margins, can fall to
    // zero or below.
    if (width <= 0 || height <= 0)
        return;
    if (!m_backgroundBitmap.IsOk() || forceColour) {
        FillSolid(dc, x, y, width, height, m_backgroundColour);
        return;
    }
    // Tiling overshoots the area, so it is clipped. The pattern starts at the corner of each
    // filled area, not at the window's.
    wxDCClipper clip(dc, x, y, width, height);
    TileBitmap(dc, m_backgroundBitmap, x, y, width, height);
}

void ZoltTreeCtl::DrawHeading(wxDC& dc, int y, const wxString& label) const
{
    const int width = GetClientSize().x;
    // The gap is always plain colour, even with a background picture; y then moves to the strip
    // itself.
    FillBackground(dc, 0, y, width, m_headingGap, true);
    y += m_headingGap;
    if (m_headingLeft.IsOk())
        dc.DrawBitmap(m_headingLeft, 0, y, false);
    if (m_headingMiddle.IsOk()) {
        const int left = m_headingLeft.IsOk() ? m_headingLeft.GetWidth() : 0;
        // The middle runs from the left piece to the window's edge, and the right piece is drawn
        // over its end afterwards.
        wxDCClipper clip(dc, left, y, width - left, m_headingMiddle.GetHeight());
        TileBitmap(dc, m_headingMiddle, left, y, width - left, m_headingMiddle.GetHeight());
    }
    if (m_headingRight.IsOk())
        dc.DrawBitmap(m_headingRight, width - m_headingRight.GetWidth(), y, false);
    if (!m_headingMiddle.IsOk())
        return;

    SelectRowFont(dc, m_headingFont);
    // The item keeps the untranslated label, and it is translated at each drawing.
    const wxString text = wxGetTranslation(label);
    const wxSize extent = dc.GetTextExtent(text);
    // Centred on the middle piece, which is why no text is drawn without it: a strip of 20 and
    // text 14 high start the text 3 down.
    const int textY = y + (m_headingMiddle.GetHeight() - extent.y) / 2;
    const int textX = m_headingJustification == 2 ? (width - extent.x) / 2 : m_margin;
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    // The shadow goes first, one pixel right and down, so that the label lies on top.
    if (m_headingShadowColour.IsOk()) {
        dc.SetTextForeground(m_headingShadowColour);
        dc.DrawText(text, textX + 1, textY + 1);
    }
    dc.SetTextForeground(m_headingTextColour.IsOk() ? m_headingTextColour : *wxBLACK);
    dc.DrawText(text, textX, textY);
}

void ZoltTreeCtl::DrawNodeItem(wxDC& dc, const ZoltTreeItem* item, int y) const
{
    const int width = GetClientSize().x;
    FillBackground(dc, 0, y, width, m_nodeGap, false);
    y += m_nodeGap;
    const int leftWidth = GetNodeLeftWidth();
    // Where the middle and the label must end: a window 200 wide with a margin of 10 and a right
    // image of 10 gives 180.
    const int rightX = width - GetNodeRightWidth() - m_margin;
    if (m_nodeLeft.IsOk())
        dc.DrawBitmap(GetStripImage(m_nodeLeft, 6, GetNodeLeftIndex(item)), m_margin, y, false);
    if (m_nodeMiddle.IsOk()) {
        const int middleIndex = item->IsSelected() ? 1 : 0;
        const int middleWidth = m_nodeMiddle.GetWidth() / 2;
        // The last piece is cut to fit. From 20 to 180 with images of 50, pieces start at 20, 70,
        // 120 and 170, the last only 10 wide. A middle strip one pixel wide would give a width of
        // 0, and the loop must not start then.
        for (int x = m_margin + leftWidth; x < rightX && middleWidth > 0; x += middleWidth)
            dc.DrawBitmap(GetStripImage(m_nodeMiddle, 2, middleIndex, std::min(middleWidth, rightX - x)), x, y,
                          false);
    }
    if (m_nodeRight.IsOk())
        dc.DrawBitmap(GetStripImage(m_nodeRight, 8, GetNodeRightIndex(item)), rightX, y, false);

    int labelX = m_margin + leftWidth;
    const wxBitmap& icon = item->GetIcon();
    if (icon.IsOk()) {
        dc.DrawBitmap(icon, labelX, y + (m_nodeItemHeight - icon.GetHeight()) / 2, false);
        // With an icon the label moves right by the icon's width and a margin; without one it
        // starts where the left image ends.
        labelX += m_margin + icon.GetWidth();
    }
    SelectRowFont(dc, m_nodeFont);
    dc.SetTextForeground(GetLabelColour(item, m_nodeTextColour, m_nodeSelectedTextColour));
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    DrawEllipsizedText(dc, labelX, y, rightX - labelX, m_nodeItemHeight, item->GetLabel(), false, true);
}

void ZoltTreeCtl::DrawAlbumItem(wxDC& dc, const ZoltTreeItem* item, int y) const
{
    const int width = GetClientSize().x;
    FillBackground(dc, m_margin, y, width - 2 * m_margin, m_albumRowHeight, false);
    // The bar is inset by 10 on both sides: in a window 200 wide with a margin of 10 it runs from
    // 20 to 180.
    if (item->IsSelected())
        FillSolid(dc, m_margin + 10, y, width - 2 * m_margin - 20, m_albumRowHeight, m_albumSelectionColour);
    SelectRowFont(dc, m_albumFont);
    dc.SetTextForeground(GetLabelColour(item, m_albumTextColour, m_albumSelectedTextColour));
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    const int labelX = m_margin + GetNodeLeftWidth();
    // The text stops 10 pixels short of the bar's right end, at 170 in the same window.
    DrawEllipsizedText(dc, labelX, y, width - 2 * m_margin - 20 - GetNodeLeftWidth(), m_albumRowHeight,
                       item->GetLabel(), false, true);
}

void ZoltTreeCtl::SelectRowFont(wxDC& dc, const wxFont& font) const
{
    dc.SetFont(font.IsOk() ? font : GetFont());
}

const wxColour& ZoltTreeCtl::GetLabelColour(const ZoltTreeItem* item, const wxColour& normal,
                                            const wxColour& selected) const
{
    // The drop highlight outranks the selection, so the target stands out even when it is the
    // selected item.
    if (item->IsDropHighlighted())
        return m_dropTextColour;
    return item->IsSelected() ? selected : normal;
}

// Must follow any change to the visible rows or the window's height, since ScrollTo limits itself
// by the total computed here.
void ZoltTreeCtl::UpdateScrollbar()
{
    m_totalHeight = 0;
    for (const Row& row : GetVisibleRows())
        m_totalHeight += row.height;
    const int clientHeight = GetClientSize().y;
    if (m_totalHeight > clientHeight) {
        SetScrollbar(wxVERTICAL, m_scrollOffset, clientHeight, m_totalHeight);
    } else {
        // A range of 0 hides the bar, and the offset returns to 0 so that no row stays out of
        // reach above.
        SetScrollbar(wxVERTICAL, 0, 0, 0);
        m_scrollOffset = 0;
    }
    Refresh();
}

void ZoltTreeCtl::ScrollTo(int position)
{
    // With 400 in total and 300 visible the limit is 100, and a request for 250 ends there. It is
    // held at 0 or more because clamp needs its lower bound not to exceed the upper.
    const int limit = std::max(0, m_totalHeight - GetClientSize().y);
    m_scrollOffset = std::clamp(position, 0, limit);
    SetScrollPos(wxVERTICAL, m_scrollOffset);
    Refresh();
}

// One pixel is enough to go down a line, as Draw moves on to the next row boundary: from 28, with
// rows of 28 and 34, 29 becomes 62. Going up needs a full row height, since 61 would only come
// back to 62.
void ZoltTreeCtl::OnScroll(wxScrollWinEvent& event)
{
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_SCROLLWIN_LINEUP)
        ScrollTo(m_scrollOffset - GetNodeRowHeight());
    else if (type == wxEVT_SCROLLWIN_LINEDOWN)
        ScrollTo(m_scrollOffset + 1);
    else if (type == wxEVT_SCROLLWIN_PAGEUP)
        ScrollTo(m_scrollOffset - 3 * GetNodeRowHeight());
    else if (type == wxEVT_SCROLLWIN_PAGEDOWN)
        ScrollTo(m_scrollOffset + 3 * GetNodeRowHeight());
    else if (type == wxEVT_SCROLLWIN_THUMBTRACK || type == wxEVT_SCROLLWIN_THUMBRELEASE)
        ScrollTo(event.GetPosition());
}

void ZoltTreeCtl::OnHoverTimer(wxTimerEvent&)
{
    // Stopped at once, so that one rest of the mouse leads to a single check. A negative position
    // means there is nothing to look up.
    m_hoverTimer.Stop();
    if (m_hoverY < 0)
        return;
    const ZoltTreeItem* item = HitTest(m_hoverY);
    if (item && !item->IsConnected())
        SetToolTip(wxGetTranslation(wxS("Click to Login")));
}
