/*
 * Carries the main frame's placement between the configuration and the window. Read and FromFrame
 * fill the values; Write and ApplyTo put them out. The values are held as they came and judged
 * only by GetPosition and GetClientSize, so Write also stores ones that ApplyTo would pass over.
 * ApplyTo does not maximise the frame: that state is left to the caller through IsMaximized.
 */
#include "app/FrameGeometry.h"

#include <wx/config.h>
#include <wx/display.h>
#include <wx/toplevel.h>

namespace {

const int MIN_CLIENT_SIDE = 201;

} // namespace

FrameGeometry FrameGeometry::Read(wxConfigBase& config)
{
    FrameGeometry geometry;
    if (!config.HasGroup(wxS("/FramePosition")) && !config.HasEntry(wxS("/FramePosition")))
        return geometry;
    geometry.m_x = config.ReadLong(wxS("/FramePosition/x"), geometry.m_x);
    geometry.m_y = config.ReadLong(wxS("/FramePosition/y"), geometry.m_y);
    geometry.m_width = config.ReadLong(wxS("/FramePosition/w"), geometry.m_width);
    geometry.m_height = config.ReadLong(wxS("/FramePosition/h"), geometry.m_height);
    // When the group exists but this key does not, the frame counts as not maximised, although the
    // field itself starts as true.
    geometry.m_maximized = config.ReadLong(wxS("/FramePosition/Maximized"), 0) != 0;
    return geometry;
}

FrameGeometry FrameGeometry::FromFrame(const wxTopLevelWindow& frame)
{
    FrameGeometry geometry;
    const wxPoint position = frame.GetPosition();
    // The client area is stored because ApplyTo sets a client size; storing the outer size would
    // make the frame grow by its decorations at every restart.
    const wxSize client = frame.GetClientSize();
    geometry.m_x = position.x;
    geometry.m_y = position.y;
    geometry.m_width = client.x;
    geometry.m_height = client.y;
    geometry.m_maximized = frame.IsMaximized();
    return geometry;
}

void FrameGeometry::Write(wxConfigBase& config) const
{
    config.Write(wxS("/FramePosition/x"), m_x);
    config.Write(wxS("/FramePosition/y"), m_y);
    config.Write(wxS("/FramePosition/w"), m_width);
    config.Write(wxS("/FramePosition/h"), m_height);
    config.Write(wxS("/FramePosition/Maximized"), m_maximized);
}

void FrameGeometry::ApplyTo(wxTopLevelWindow& frame) const
{
    const wxSize minimum = frame.GetMinSize();
    // The old minimum is lifted first, as it could otherwise hold the frame above a smaller stored
    // size.
    frame.SetMinSize(wxDefaultSize);
    const wxPoint position = GetPosition();
    if (position != wxDefaultPosition)
        frame.Move(position);
    const wxSize client = GetClientSize();
    frame.SetClientSize(client != wxDefaultSize ? client : frame.GetClientSize());
    wxSize start = minimum;
    // DecTo takes the smaller value on each side: a minimum of 800x600 and a frame of 700x650 give
    // 700x600.
    start.DecTo(frame.GetSize());
    frame.SetMinSize(start);
}

wxPoint FrameGeometry::GetPosition() const
{
    // A frame placed on a display that is gone (or kept far off, as a
    // minimised window is on some desktops) could not be reached again. The
    // screen's edges are places like any other.
    if (wxDisplay::GetFromPoint(wxPoint(m_x, m_y)) == wxNOT_FOUND)
        return wxDefaultPosition;
    return wxPoint(m_x, m_y);
}

wxSize FrameGeometry::GetClientSize() const
{
    // One side too small discards both: 900x200 gives the default size, not a width of 900.
    if (m_width < MIN_CLIENT_SIDE || m_height < MIN_CLIENT_SIDE)
        return wxDefaultSize;
    return wxSize(m_width, m_height);
}
