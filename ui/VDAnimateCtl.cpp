/*
 * Plays a strip of frames: a timer advances the frame number and asks for a repaint, and the paint
 * handler draws whichever frame is current. Create loads the strip before it makes the window,
 * because the window's size comes from the strip. Play and Stop touch only the timer, so a stopped
 * animation keeps its frame on show and a later Play goes on from there.
 */
#include "ui/VDAnimateCtl.h"

#include "ui/SkinGraphics.h"

#include <wx/dcclient.h>

#include <algorithm>

wxIMPLEMENT_DYNAMIC_CLASS(VDAnimateCtl, wxControl);

wxBEGIN_EVENT_TABLE(VDAnimateCtl, wxControl)
    EVT_TIMER(VDAnimateCtl::TIMER_ID, VDAnimateCtl::OnTimer)
    EVT_PAINT(VDAnimateCtl::OnPaint)
    EVT_ERASE_BACKGROUND(VDAnimateCtl::OnEraseBackground)
wxEND_EVENT_TABLE()

VDAnimateCtl::VDAnimateCtl(wxWindow* parent, wxWindowID id, const wxString& stripPath, int frameCount)
{
    Create(parent, id, stripPath, frameCount);
}

VDAnimateCtl::~VDAnimateCtl()
{
    m_timer.Stop();
}

bool VDAnimateCtl::Create(wxWindow* parent, wxWindowID id, const wxString& stripPath, int frameCount)
{
    m_strip.reset();
    auto strip = std::make_unique<wxBitmap>();
    if (!LoadSkinBitmap(*strip, stripPath))
        return false;
    m_strip = std::move(strip);
    // The frame height divides by the count.
    m_frameCount = std::max(frameCount, 1);
    m_currentFrame = 0;
    if (!wxControl::Create(parent, id, wxDefaultPosition, DoGetBestSize(), wxBORDER_NONE | wxTRANSPARENT_WINDOW,
                           wxDefaultValidator, wxS("control")))
        return false;
    SetInitialSize(DoGetBestSize());
    return true;
}

void VDAnimateCtl::Play(int milliseconds)
{
    m_timer.Start(milliseconds);
}

void VDAnimateCtl::Stop()
{
    m_timer.Stop();
}

int VDAnimateCtl::GetFrameHeight() const
{
    // The division rounds down: 12 frames in a strip 400 high are 33 each, and the last 4 rows are
    // not drawn.
    return m_strip ? m_strip->GetHeight() / m_frameCount : 0;
}

wxSize VDAnimateCtl::DoGetBestSize() const
{
    if (!m_strip)
        return wxSize(0, 0);
    return wxSize(m_strip->GetWidth(), GetFrameHeight());
}

void VDAnimateCtl::DrawFrame(wxDC& dc) const
{
    const int height = GetFrameHeight();
    // The height is 0 without a strip, or when the strip has fewer rows than frames; a sub-bitmap
    // cannot be cut then.
    if (height < 1)
        return;
    const wxRect frame(0, m_currentFrame * height, m_strip->GetWidth(), height);
    dc.DrawBitmap(m_strip->GetSubBitmap(frame), 0, 0, false);
}

void VDAnimateCtl::OnTimer(wxTimerEvent&)
{
    // Four frames run 0, 1, 2, 3 and then 0 again.
    m_currentFrame = m_currentFrame + 1 >= m_frameCount ? 0 : m_currentFrame + 1;
    Refresh(false);
}

void VDAnimateCtl::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    DrawFrame(dc);
}

void VDAnimateCtl::OnEraseBackground(wxEraseEvent&)
{
}
