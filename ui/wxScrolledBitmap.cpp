/*
 * Paints a bitmap through an off-screen canvas and keeps the scroll range matched to the bitmap
 * and window sizes. One scroll unit is one pixel, so the view start can be used directly as a
 * bitmap coordinate. The centring margins are recomputed from the current sizes before each use,
 * and the rectangles given to the owner are built from them and the view start.
 */
#include "ui/wxScrolledBitmap.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>

#include <algorithm>

wxIMPLEMENT_DYNAMIC_CLASS(wxScrolledBitmap, wxScrolledWindow);

wxBEGIN_EVENT_TABLE(wxScrolledBitmap, wxScrolledWindow)
    EVT_PAINT(wxScrolledBitmap::OnPaint)
    EVT_ERASE_BACKGROUND(wxScrolledBitmap::OnEraseBackground)
    EVT_SIZE(wxScrolledBitmap::OnSize)
    EVT_SCROLLWIN(wxScrolledBitmap::OnScroll)
wxEND_EVENT_TABLE()

wxScrolledBitmap::wxScrolledBitmap(wxWindow* parent, wxWindowID id, const wxBitmap& bitmap, const wxPoint& position,
                                   const wxSize& size)
    : wxScrolledWindow(parent, id, position, size, wxHSCROLL | wxVSCROLL, wxS("panel"))
{
    SetBitmap(bitmap, false);
}

void wxScrolledBitmap::SetBitmap(const wxBitmap& bitmap, bool resetPosition)
{
    m_bitmap = bitmap;
    if (!m_bitmap.IsOk())
        return;
    SetVirtualSize(m_bitmap.GetWidth(), m_bitmap.GetHeight());
    Refresh();
    AdjustScrollbars(resetPosition);
}

void wxScrolledBitmap::AdjustScrollbars(bool resetPosition)
{
    const wxSize client = GetClientSize();
    if (!m_bitmap.IsOk() || (m_bitmap.GetWidth() <= client.x && m_bitmap.GetHeight() <= client.y)) {
        // The bitmap fits both ways; zero units switch scrolling off.
        SetScrollbars(0, 0, 0, 0, 0, 0, true);
        return;
    }
    int x = 0;
    int y = 0;
    if (!resetPosition)
        GetViewStart(&x, &y);
    SetScrollbars(1, 1, m_bitmap.GetWidth(), m_bitmap.GetHeight(), x, y, true);
}

wxSize wxScrolledBitmap::GetBitmapSize() const
{
    return m_bitmap.IsOk() ? m_bitmap.GetSize() : wxSize(0, 0);
}

void wxScrolledBitmap::UpdateOffsets()
{
    const wxSize client = GetClientSize();
    const wxSize bitmap = GetBitmapSize();
    // A 300-pixel bitmap in a 500-pixel window gets a margin of (500 - 300) / 2 = 100; in a
    // 200-pixel window it gets 0.
    m_offsetX = client.x > bitmap.x ? (client.x - bitmap.x) / 2 : 0;
    m_offsetY = client.y > bitmap.y ? (client.y - bitmap.y) / 2 : 0;
}

wxPoint wxScrolledBitmap::GetMargins()
{
    UpdateOffsets();
    return wxPoint(m_offsetX, m_offsetY);
}

wxRect wxScrolledBitmap::GetVisibleRect()
{
    UpdateOffsets();
    int x = 0;
    int y = 0;
    GetViewStart(&x, &y);
    const wxSize client = GetClientSize();
    // Continuing that example, 500 - 2 * 100 = 300 shows the whole width, while the 200-pixel
    // window shows 200 from the scroll position on.
    return wxRect(x, y, client.x - 2 * m_offsetX, client.y - 2 * m_offsetY);
}

wxRect wxScrolledBitmap::GetDisplayRect()
{
    wxRect visible = GetVisibleRect();
    const wxSize client = GetClientSize();
    // A part that fills the window is drawn from its edge, so the scroll position is dropped; a
    // narrower one begins after the margin.
    visible.x = visible.width >= client.x ? 0 : visible.x + m_offsetX;
    visible.y = visible.height >= client.y ? 0 : visible.y + m_offsetY;
    return visible;
}

void wxScrolledBitmap::PutVisiblePart(const wxBitmap& image)
{
    if (!m_bitmap.IsOk())
        return;
    const wxRect visible = GetVisibleRect();
    {
        // The block makes the DC release the bitmap before the repaint draws from it.
        wxMemoryDC dc(m_bitmap);  // selecting the bitmap unshares it
        dc.DrawBitmap(image, visible.x, visible.y);
    }
    Refresh();
}

void wxScrolledBitmap::SetScrollAllowed(bool allowed)
{
    // OnScroll returns to this position for as long as the lock holds.
    if (!allowed)
        GetViewStart(&m_savedScrollX, &m_savedScrollY);
    m_scrollAllowed = allowed;
}

void wxScrolledBitmap::OnPaint(wxPaintEvent&)
{
    // A paint handler has to create its paint DC even when it draws nothing, so this precedes the
    // test.
    wxPaintDC dc(this);
    PrepareDC(dc);
    if (!m_bitmap.IsOk())
        return;
    UpdateOffsets();
    const wxSize client = GetClientSize();
    // The canvas covers the larger extent each way: a 300x900 bitmap in a 500x400 window needs
    // 500x900. Margins, bitmap and overlay then reach the screen in one step, without a separate
    // background erase.
    const int width = std::max(m_bitmap.GetWidth(), client.x);
    const int height = std::max(m_bitmap.GetHeight(), client.y);
    wxBitmap canvas(width, height);
    {
        wxMemoryDC memory(canvas);
        memory.SetBackground(wxBrush(GetBackgroundColour()));
        memory.Clear();
        memory.DrawBitmap(m_bitmap, m_offsetX, m_offsetY);
        DrawOverlay(memory, wxPoint(m_offsetX, m_offsetY));
    }
    // PrepareDC has shifted the origin by the scroll position, so (0, 0) is the canvas's corner,
    // not the window's.
    dc.DrawBitmap(canvas, 0, 0);
}

void wxScrolledBitmap::OnSize(wxSizeEvent& event)
{
    if (GetAutoLayout())
        Layout();
    // A window that shrank below the bitmap scrolls it; one that grew past
    // it stops scrolling.
    AdjustScrollbars(false);
    event.Skip();
}

void wxScrolledBitmap::OnScroll(wxScrollWinEvent& event)
{
    if (m_scrollAllowed) {
        GetViewStart(&m_savedScrollX, &m_savedScrollY);
        event.Skip();
        return;
    }
    // Without Skip the scrolled window does not handle the move itself.
    Scroll(m_savedScrollX, m_savedScrollY);
}
