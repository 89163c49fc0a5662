/*
 * Draws a popup from a bitmap, label, colour and font given by the caller: SetLabel stores the
 * text and repaints, and MoveToPointer places the window and shows it on first use.
 */
#include "views/VDGridDragColImage.h"

#include <wx/dcbuffer.h>

VDGridDragColImage::VDGridDragColImage(wxWindow* parent, const wxBitmap& bitmap)
    : wxPopupWindow(parent, wxBORDER_NONE), m_bitmap(bitmap)
{
    // wxAutoBufferedPaintDC needs this style; it also leaves the background to OnPaint alone, so
    // nothing is erased beforehand.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    if (m_bitmap.IsOk())
        SetClientSize(m_bitmap.GetSize());
    Bind(wxEVT_PAINT, &VDGridDragColImage::OnPaint, this);
}

void VDGridDragColImage::SetLabel(const wxString& label, const wxColour& colour, const wxFont& font)
{
    m_label = label;
    m_labelColour = colour;
    m_labelFont = font;
    // Without a bitmap the label sets the size, with 4 pixels on each side: text of 60 by 14 gives
    // a window of 68 by 22.
    if (!m_bitmap.IsOk()) {
        int width = 0;
        int height = 0;
        GetTextExtent(label, &width, &height, nullptr, nullptr, &font);
        SetClientSize(width + 8, height + 8);
    }
    Refresh();
}

void VDGridDragColImage::MoveToPointer(const wxPoint& screenPoint)
{
    Move(screenPoint + wxPoint(POINTER_OFFSET, POINTER_OFFSET));
    if (!IsShown())
        Show();
}

void VDGridDragColImage::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    if (m_bitmap.IsOk())
        dc.DrawBitmap(m_bitmap, 0, 0, true);
    if (m_labelFont.IsOk())
        dc.SetFont(m_labelFont);
    if (m_labelColour.IsOk())
        dc.SetTextForeground(m_labelColour);
    dc.SetBackgroundMode(wxTRANSPARENT);
    const wxSize text = dc.GetTextExtent(m_label);
    dc.DrawText(m_label, 4, (size.y - text.y) / 2);
}
