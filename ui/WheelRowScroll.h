#pragma once
// Turns the mouse wheel over a scrolled window into whole rows: one row a
// notch, however small the window's scroll unit (the toolkit's three units a
// notch move a grid of 10-pixel units by 30 pixels, a table of 1-pixel units
// by 3). Fine-grained wheels add up to a notch first. GUI thread.

#include <functional>

class wxMouseEvent;
class wxScrolledWindow;
class wxWindow;

class WheelRowScroll
{
public:
    // rowHeight answers the height of one row in pixels at each notch.
    WheelRowScroll(wxScrolledWindow* window, std::function<int()> rowHeight);

    // Also the wheel over a child window (one without a scroll bar of its
    // own) scrolls the window.
    void BindChild(wxWindow* child);

private:
    void OnWheel(wxMouseEvent& event);

    wxScrolledWindow* m_window;
    std::function<int()> m_rowHeight;
    int m_rotation = 0;
};
