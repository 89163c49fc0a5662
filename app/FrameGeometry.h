#pragma once
// Where the main frame stands and how big its client area is, as kept in the
// configuration under "/FramePosition/". Values the frame cannot use (a
// position on no display, a client area under 201 pixels either way) fall
// back to the toolkit's defaults.

#include <wx/gdicmn.h>

class wxConfigBase;
class wxTopLevelWindow;

class FrameGeometry
{
public:
    // Without a "/FramePosition/" group or entry: maximised, nothing read.
    // Otherwise every key is read, writing back the default of a missing one.
    static FrameGeometry Read(wxConfigBase& config);
    // The frame's position, client size and maximised state.
    static FrameGeometry FromFrame(const wxTopLevelWindow& frame);

    void Write(wxConfigBase& config) const;
    // Moves the frame when the position is usable and sets its client size
    // (the one it has when the stored one is not usable: a size set as a
    // client size makes the toolkit show the frame at once, rather than from
    // a 1x1 size once the window manager told its decorations, which
    // squeezes the menu bar), below the frame's minimum size. The toolkit
    // learns the decorations only once the frame is up and meanwhile counts
    // them in the minimum: the minimum therefore starts no larger than the
    // frame, and the toolkit adds the decorations to it once it knows them,
    // so a frame closed at its minimum comes back at that size.
    void ApplyTo(wxTopLevelWindow& frame) const;

    // wxDefaultPosition and wxDefaultSize stand for the values not usable.
    wxPoint GetPosition() const;
    wxSize GetClientSize() const;
    bool IsMaximized() const { return m_maximized; }

    int m_x = 50;
    int m_y = 50;
    int m_width = 900;
    int m_height = 600;
    bool m_maximized = true;
};
