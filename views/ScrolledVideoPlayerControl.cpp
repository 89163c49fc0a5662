/*
 * Hosts a media control in a scrollable area, in a fitted or a natural-size mode, and paints a
 * still while the media is hidden. SetFitMode and SetNaturalSize set the mode and size the media;
 * Relayout repeats that from m_fitMode on every resize. Scroll bars take room from the client
 * area, so the order of sizing, centring and updating them matters. Whether the media is visible
 * follows from m_still, whichever of SetMedia and ShowStill comes first.
 */
#include "views/ScrolledVideoPlayerControl.h"

#include "ui/wxMultiMediaCtrl.h"

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/image.h>

wxIMPLEMENT_DYNAMIC_CLASS(ScrolledVideoPlayerControl, wxScrolledWindow);

// clang-format off
wxBEGIN_EVENT_TABLE(ScrolledVideoPlayerControl, wxScrolledWindow)
    EVT_SIZE(ScrolledVideoPlayerControl::OnSize)
    EVT_PAINT(ScrolledVideoPlayerControl::OnPaint)
wxEND_EVENT_TABLE()
// clang-format on

ScrolledVideoPlayerControl::ScrolledVideoPlayerControl(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                                       const wxSize& size, long style, const wxString& name)
{
    Create(parent, id, pos, size, style, name);
}

bool ScrolledVideoPlayerControl::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                        long style, const wxString& name)
{
    const wxSize initial = size.GetWidth() > 0 && size.GetHeight() > 0 ? size : wxDefaultSize;
    if (!wxScrolledWindow::Create(parent, id, pos, initial, style, name))
        return false;
    SetBackgroundColour(*wxBLACK);
    return true;
}

void ScrolledVideoPlayerControl::SetMedia(wxMultiMediaCtrl* media)
{
    m_media = media;
    if (!m_media)
        return;
    if (m_media->GetParent() != this)
        m_media->Reparent(this);
    // Media attached while a still is set stays hidden, or it would cover the still.
    m_media->Show(!m_still.IsOk());
}

void ScrolledVideoPlayerControl::ShowStill(const wxImage& image)
{
    // wxImage assignment shares pixel data, so a real copy keeps the still apart from later
    // changes to the caller's image.
    m_still = image.IsOk() ? image.Copy() : wxImage();
    // OnPaint reuses m_fitted when its size matches, so a new still of equal size would otherwise
    // be drawn as the old one.
    m_fitted = wxBitmap();
    // The media may have moved to another parent since; its visibility is then left alone.
    if (m_media && m_media->GetParent() == this)
        m_media->Show(!m_still.IsOk());
    Refresh();
}

void ScrolledVideoPlayerControl::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    // Keeps the divisions below from dividing by zero.
    if (!m_still.IsOk() || m_still.GetWidth() < 1 || m_still.GetHeight() < 1)
        return;
    // Where the media's picture would be: the whole area, or the media's
    // place at the video's natural size.
    const wxRect place = m_fitMode || !m_media ? wxRect(GetClientSize()) : m_media->GetRect();
    // The smaller ratio keeps the whole still visible: 320 x 240 in 800 x 450 gives 1.875, so 600
    // x 450, drawn 100 pixels from the left edge.
    const double scale = std::min(double(place.GetWidth()) / m_still.GetWidth(),
                                  double(place.GetHeight()) / m_still.GetHeight());
    const int width = std::max(1, int(m_still.GetWidth() * scale));
    const int height = std::max(1, int(m_still.GetHeight() * scale));
    if (!m_fitted.IsOk() || m_fitted.GetSize() != wxSize(width, height))
        m_fitted = wxBitmap(m_still.Scale(width, height, wxIMAGE_QUALITY_HIGH));
    dc.DrawBitmap(m_fitted, place.x + (place.GetWidth() - width) / 2, place.y + (place.GetHeight() - height) / 2);
}

void ScrolledVideoPlayerControl::SetFitMode()
{
    m_fitMode = true;
    if (!m_media)
        return;
    // Without scroll bars first: they take from the client area.
    UpdateScrollBars();
    m_media->SetSize(0, 0, GetClientSize().GetWidth(), GetClientSize().GetHeight());
    Relayout();
}

void ScrolledVideoPlayerControl::SetNaturalSize(int width, int height)
{
    m_fitMode = false;
    if (!m_media)
        return;
    // A height without a width is ignored: the mode has changed, but the media keeps its size.
    if (width == 0 && height != 0)
        return;
    if (width == 0 && height == 0) {
        const wxSize best = m_media->GetBestSize();
        // No width means the media does not know its size yet; the present one stays.
        if (best.GetWidth() == 0)
            return;
        width = best.GetWidth();
        height = best.GetHeight();
    }
    m_media->SetSize(width, height);
    Centre();
    UpdateScrollBars();
}

bool ScrolledVideoPlayerControl::ExceedsArea(int width, int height) const
{
    if (!m_media)
        return true;
    if (width == 0 && height == 0) {
        const wxSize best = m_media->GetBestSize();
        width = best.GetWidth();
        height = best.GetHeight();
    }
    const wxSize client = GetClientSize();
    return width == 0 || width > client.GetWidth() || height > client.GetHeight();
}

void ScrolledVideoPlayerControl::Relayout()
{
    if (m_media) {
        if (m_fitMode) {
            UpdateScrollBars();
            m_media->SetSize(GetClientSize());
        } else {
            // An engine that does not know the picture's size yet keeps the
            // size given last.
            const wxSize best = m_media->GetBestSize();
            // A size given to SetNaturalSize lasts until here, where a known best size replaces
            // it.
            if (best.GetWidth() > 0 && best.GetHeight() > 0)
                m_media->SetSize(best);
        }
        Centre();
        UpdateScrollBars();
    }
    Refresh();
}

// Needs m_media set. Media of 640 x 480 in an 800 x 600 area goes to 80, 61; a side that does not
// fit starts at 0 or, vertically, 1.
void ScrolledVideoPlayerControl::Centre()
{
    const wxSize size = m_media->GetSize();
    const wxSize client = GetClientSize();
    const int x = client.GetWidth() > size.GetWidth() ? (client.GetWidth() - size.GetWidth()) / 2 : 0;
    const int y = client.GetHeight() > size.GetHeight() ? (client.GetHeight() - size.GetHeight()) / 2 + 1 : 1;
    m_media->Move(x, y);
}

void ScrolledVideoPlayerControl::UpdateScrollBars()
{
    if (!m_fitMode && m_media) {
        const wxSize size = m_media->GetSize();
        const wxSize client = GetClientSize();
        if (size.GetWidth() > client.GetWidth() || size.GetHeight() > client.GetHeight()) {
            // One scroll unit is one pixel, so the range equals the media's size; the view returns
            // to the top left.
            SetScrollbars(1, 1, size.GetWidth(), size.GetHeight(), 0, 0);
            return;
        }
    }
    // Zero units remove the scroll bars.
    SetScrollbars(0, 0, 0, 0);
}

void ScrolledVideoPlayerControl::OnSize(wxSizeEvent& event)
{
    Relayout();
    event.Skip();
}
