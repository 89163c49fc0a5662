/*
 * Paints one line of text over a background picture that is loaded once, at construction. SetText
 * only stores the text and asks for a repaint; the paint handler then draws everything anew from
 * the members.
 */
#include "views/EnvelopeStatusBar.h"

#include "ui/SkinGraphics.h"

#include <wx/dcbuffer.h>

wxBEGIN_EVENT_TABLE(EnvelopeStatusBar, wxWindow)
    EVT_PAINT(EnvelopeStatusBar::OnPaint)
wxEND_EVENT_TABLE()

namespace {

wxBitmap LoadBackground(const wxString& graphic)
{
    // Stays invalid for an empty name; the best height and the drawing then fall back to the plain
    // window's.
    wxBitmap background;
    if (!graphic.empty())
        LoadSkinBitmap(background, FindSkinGraphic(graphic));
    return background;
}

} // namespace

EnvelopeStatusBar::EnvelopeStatusBar(wxWindow* parent, const wxString& graphic, int verticalMargin,
                                     int leftMargin, const FontSpec& font, wxWindowID id, const wxPoint& pos,
                                     const wxSize& size, long style, const wxString& name)
    : m_background(LoadBackground(graphic)),
      m_verticalMargin(verticalMargin),
      m_leftMargin(leftMargin),
      m_font(font.MakeFont()),
      m_textColour(font.textColour1)
{
    // Everything is drawn in the paint handler.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(parent, id, pos, size, style, name);
    // Both sides must be given: 300 by 0 counts as no size, and the best size replaces the width
    // too.
    SetInitialSize(size.x > 0 && size.y > 0 ? size : GetBestSize());
}

void EnvelopeStatusBar::SetText(const wxString& text)
{
    m_text = text;
    // Also the window's label, which tools that read the screen see.
    SetLabel(text);
    Refresh();
}

wxSize EnvelopeStatusBar::DoGetBestSize() const
{
    wxSize best = wxWindow::DoGetBestSize();
    if (m_background.IsOk())
        best.y = m_background.GetHeight();
    return best;
}

void EnvelopeStatusBar::DrawStatusBar(wxDC& dc) const
{
    const wxSize size = GetClientSize();
    if (m_background.IsOk()) {
        const int width = m_background.GetWidth();
        const int height = m_background.GetHeight();
        // In a client area 250 wide, a picture 100 wide is drawn at 0, 100 and 200, the last one
        // cut by the edge.
        for (int y = 0; y < size.y; y += height)
            for (int x = 0; x < size.x; x += width)
                dc.DrawBitmap(m_background, x, y, true);
    } else {
        dc.SetBackground(wxBrush(GetBackgroundColour()));
        dc.Clear();
    }
    dc.SetFont(m_font);
    if (m_textColour.IsOk())
        dc.SetTextForeground(m_textColour);
    dc.DrawText(m_text, m_leftMargin, m_verticalMargin);
}

void EnvelopeStatusBar::OnPaint(wxPaintEvent& event)
{
    // This DC relies on the paint background style set in the constructor.
    wxAutoBufferedPaintDC dc(this);
    DrawStatusBar(dc);
}
