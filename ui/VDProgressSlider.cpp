/*
 * Paints a slider track in two looks that meet at the thumb. Create builds the ordinary slider
 * through VDSlider and then loads three more pieces for the played side. On each paint
 * DrawProgress takes the thumb's place from the base class, which derives it from the current
 * value, and chooses the pieces from that, so no separate progress is stored.
 */
#include "ui/VDProgressSlider.h"

#include "ui/SkinGraphics.h"

#include <wx/dcbuffer.h>

namespace {

// A played piece that did not load is drawn in the ordinary look.
const wxBitmap& PlayedOr(const std::unique_ptr<wxBitmap>& played, const wxBitmap& ordinary)
{
    // The reference points into the slider's own pictures and is meant for use within one drawing
    // pass.
    return played ? *played : ordinary;
}

} // namespace

wxIMPLEMENT_DYNAMIC_CLASS(VDProgressSlider, VDSlider);

// Only painting is replaced; mouse, key, timer and erase events still reach VDSlider's handlers
// through the chained table.
wxBEGIN_EVENT_TABLE(VDProgressSlider, VDSlider)
    EVT_PAINT(VDProgressSlider::OnPaint)
wxEND_EVENT_TABLE()

VDProgressSlider::VDProgressSlider(wxWindow* parent, wxWindowID id, const wxString& leftPath,
                                   const wxString& middlePath, const wxString& rightPath,
                                   const wxString& progressLeftPath, const wxString& progressMiddlePath,
                                   const wxString& progressRightPath, const wxString& thumbPath, int width,
                                   int minimum, int maximum, const wxPoint& position)
{
    Create(parent, id, leftPath, middlePath, rightPath, progressLeftPath, progressMiddlePath, progressRightPath,
           thumbPath, width, minimum, maximum, position);
}

bool VDProgressSlider::Create(wxWindow* parent, wxWindowID id, const wxString& leftPath, const wxString& middlePath,
                              const wxString& rightPath, const wxString& progressLeftPath,
                              const wxString& progressMiddlePath, const wxString& progressRightPath,
                              const wxString& thumbPath, int width, int minimum, int maximum,
                              const wxPoint& position)
{
    // The chain stops at the first failure, and the pieces after it stay null. Drawing still works
    // then, because PlayedOr puts the ordinary piece in their place.
    return VDSlider::Create(parent, id, leftPath, middlePath, rightPath, thumbPath, width, minimum, maximum,
                            position) &&
           LoadControlBitmap(m_progressLeft, progressLeftPath) &&
           LoadControlBitmap(m_progressRight, progressRightPath) &&
           LoadControlBitmap(m_progressMiddle, progressMiddlePath);
}

void VDProgressSlider::DrawProgress(wxDC& dc) const
{
    const wxSize size = GetSize();
    const int thumbX = GetThumbX();
    if (HasTrackPieces()) {
        const int thumbRight = thumbX + GetThumbWidth();
        // The left end looks played once the thumb has left x 0, the right end only when the thumb
        // touches the right edge. In a control 200 wide with a thumb of 10, the highest value puts
        // the thumb at 190, and 190 + 10 meets the width exactly.
        const wxBitmap& leftEnd = thumbX > 0 ? PlayedOr(m_progressLeft, *m_trackLeft) : *m_trackLeft;
        const wxBitmap& rightEnd = thumbRight == size.x ? PlayedOr(m_progressRight, *m_trackRight) : *m_trackRight;
        const wxBitmap& played = PlayedOr(m_progressMiddle, *m_trackMiddle);
        dc.DrawBitmap(leftEnd, 0, 0, false);
        const int rightX = size.x - rightEnd.GetWidth();
        // The last played tile may reach past the thumb's left edge. With a left end of 4, tiles
        // of 10 and the thumb at 27, tiles start at 4, 14 and 24. The ordinary tiles start at the
        // thumb's right edge and are drawn later, so they cover what sticks out beyond it.
        for (int x = leftEnd.GetWidth(); x <= thumbX; x += played.GetWidth())
            dc.DrawBitmap(played, x, 0, false);
        for (int x = thumbRight; x <= rightX; x += m_trackMiddle->GetWidth())
            dc.DrawBitmap(*m_trackMiddle, x, 0, false);
        // Drawn last to cover the part of the final tile that runs into the right end.
        dc.DrawBitmap(rightEnd, rightX, 0, false);
    }
    if (m_showThumb && m_thumb)
        dc.DrawBitmap(*m_thumb, thumbX, (size.y - m_thumb->GetHeight()) / 2, false);
}

void VDProgressSlider::OnPaint(wxPaintEvent&)
{
    // The overlapping tiles are put together in a buffer and reach the window in one step when dc
    // is destroyed.
    wxBufferedPaintDC dc(this);
    DrawProgress(dc);
}
