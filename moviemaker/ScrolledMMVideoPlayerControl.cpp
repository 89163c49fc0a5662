/*
 * Keeps the movie renderer's window at one of two sizes and paints the item's thumbnail on the
 * background. FitToWindow and ShowActualSize set the mode, the virtual size and the renderer's
 * size together, while OnSize repeats only the renderer's part. OnPaint takes the place from
 * GetPictureRect, which works it out anew from m_item and m_videoSize, so a change of these fields
 * shows only after a repaint.
 */
#include "moviemaker/ScrolledMMVideoPlayerControl.h"

#include "core/PictureSizing.h"
#include "moviemaker/MMContentItemBase.h"
#include "moviemaker/MMProjectRenderer.h"
#include "moviemaker/MMVideoPlayer.h"

#include <wx/dcclient.h>
#include <wx/image.h>

// clang-format off
wxBEGIN_EVENT_TABLE(ScrolledMMVideoPlayerControl, wxScrolledWindow)
    EVT_SIZE(ScrolledMMVideoPlayerControl::OnSize)
    EVT_PAINT(ScrolledMMVideoPlayerControl::OnPaint)
    EVT_ERASE_BACKGROUND(ScrolledMMVideoPlayerControl::OnEraseBackground)
wxEND_EVENT_TABLE()
// clang-format on

bool ScrolledMMVideoPlayerControl::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                          long style, const wxString& name)
{
    if (!wxScrolledWindow::Create(parent, id, pos, size, style, name))
        return false;
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // One scroll unit is one pixel, so the virtual sizes set below scroll to the exact pixel.
    SetScrollRate(1, 1);
    // The player replaces it by the skin's colour.
    SetBackgroundColour(*wxRED);
    return true;
}

MMProjectRenderer* ScrolledMMVideoPlayerControl::GetRenderer() const
{
    // Null under a parent of another type as well as before the player has a renderer, hence the
    // test in each caller.
    auto* player = dynamic_cast<MMVideoPlayer*>(GetParent());
    return player ? player->m_renderer : nullptr;
}

void ScrolledMMVideoPlayerControl::FitToWindow()
{
    m_fitToWindow = true;
    SetVirtualSize(GetClientSize());
    if (MMProjectRenderer* renderer = GetRenderer())
        renderer->SetWindowSize(GetClientSize());
    Refresh();
}

void ScrolledMMVideoPlayerControl::ShowActualSize()
{
    m_fitToWindow = false;
    // The scroll range is taken from m_videoSize only here; a new movie size needs another call.
    SetVirtualSize(m_videoSize);
    if (MMProjectRenderer* renderer = GetRenderer())
        renderer->SetWindowSize(m_videoSize);
    Refresh();
}

void ScrolledMMVideoPlayerControl::OnSize(wxSizeEvent& event)
{
    if (MMProjectRenderer* renderer = GetRenderer())
        renderer->SetWindowSize(m_fitToWindow ? GetClientSize() : m_videoSize);
    Refresh();
    // Lets the scrolled window's own size handling run too.
    event.Skip();
}

wxRect ScrolledMMVideoPlayerControl::GetPictureRect()
{
    if (!m_item)
        return wxRect();
    m_item->LoadThumbnail();
    const wxImage* image = m_item->GetThumbnail();
    if (!image || !image->IsOk())
        return wxRect();
    const wxSize client = GetClientSize();
    wxSize box = m_videoSize;
    if (m_fitToWindow) {
        box = GetVirtualSize();
        // OnSize leaves the virtual size alone, so the box is raised to at least the present
        // client area.
        box.IncTo(client);
    }
    const wxSize scaled = FitSizeToBox(image->GetWidth(), image->GetHeight(), box.x, box.y, true);
    if (scaled.x <= 0 || scaled.y <= 0)
        return wxRect();
    // Centred in the area, as the movie shows it; at actual size only when
    // the movie is smaller than the area (else it scrolls from its corner).
    wxPoint at(0, 0);
    if (m_fitToWindow)
        at = wxPoint((box.x - scaled.x) / 2, (box.y - scaled.y) / 2);
    else if (m_videoSize.x < client.x || m_videoSize.y < client.y)
        at = wxPoint((client.x - scaled.x) / 2, (client.y - scaled.y) / 2);
    return wxRect(at, scaled);
}

void ScrolledMMVideoPlayerControl::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    DoPrepareDC(dc);
    // DoPrepareDC shifts the drawing by the scroll position; starting at the unscrolled origin
    // makes the rectangle cover the visible area.
    const wxPoint origin = CalcUnscrolledPosition(wxPoint(0, 0));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(GetBackgroundColour()));
    dc.DrawRectangle(wxRect(origin, GetClientSize()));
    const wxRect place = GetPictureRect();
    if (place.IsEmpty())
        return;
    // A copy, so that Rescale leaves the item's own thumbnail at its size.
    wxImage image = *m_item->GetThumbnail();
    if (image.GetSize() != place.GetSize())
        image.Rescale(place.width, place.height, wxIMAGE_QUALITY_HIGH);
    dc.DrawBitmap(wxBitmap(image), place.GetPosition(), false);
}

void ScrolledMMVideoPlayerControl::OnEraseBackground(wxEraseEvent&) {}
