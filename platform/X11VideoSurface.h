#pragma once
// An X window of the program's own inside a window's drawing area, for a
// playback engine to draw its picture into. The toolkit gives a window a new
// X window each time it is realized anew (a Reparent does), and an engine
// drawing into the old one would lose its picture or open a window of its
// own; this one lives as long as the object. While its window is not
// realized it waits, unmapped, under the root window; it follows its window
// into each new X window and to each new size. It takes no input: clicks and
// keys on the picture reach the window. GUI thread; the window must outlive
// the object.

class wxWindow;

namespace platform {

class X11VideoSurface
{
public:
    explicit X11VideoSurface(wxWindow* window);
    ~X11VideoSurface();
    X11VideoSurface(const X11VideoSurface&) = delete;
    X11VideoSurface& operator=(const X11VideoSurface&) = delete;

    // 0 when the display is not X11.
    unsigned long GetId() const { return m_id; }

    // The toolkit's signals of the window.
    void OnRealized();
    void OnUnrealizing();
    void OnResized(int width, int height);

private:
    wxWindow* m_window;
    unsigned long m_id = 0;
};

} // namespace platform
