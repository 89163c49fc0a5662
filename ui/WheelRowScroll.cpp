#include "ui/WheelRowScroll.h"

#include <wx/scrolwin.h>

#include <algorithm>

WheelRowScroll::WheelRowScroll(wxScrolledWindow* window, std::function<int()> rowHeight)
    : m_window(window), m_rowHeight(std::move(rowHeight))
{
    BindChild(window);
}

void WheelRowScroll::BindChild(wxWindow* child)
{
    child->Bind(wxEVT_MOUSEWHEEL, [this](wxMouseEvent& event) { OnWheel(event); });
}

void WheelRowScroll::OnWheel(wxMouseEvent& event)
{
    int unitX = 0, unitY = 0;
    m_window->GetScrollPixelsPerUnit(&unitX, &unitY);
    const int delta = event.GetWheelDelta();
    if (event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL || unitY <= 0 || delta <= 0) {
        event.Skip();
        return;
    }
    m_rotation += event.GetWheelRotation();
    const int notches = m_rotation / delta;
    if (notches == 0)
        return;
    m_rotation -= notches * delta;
    const int rowHeight = std::max(1, m_rowHeight());
    int x = 0, y = 0;
    m_window->GetViewStart(&x, &y);
    // The row at the top; one shown from less than a unit below its top
    // counts as whole, since the units seldom meet the rows.
    const int top = y * unitY;
    int row = top / rowHeight;
    // A positive rotation is the wheel turned away from the user: upwards,
    // where the first notch only shows the top row whole.
    const bool whole = top - row * rowHeight < unitY;
    row = std::max(0, row - notches + (notches > 0 && !whole ? 1 : 0));
    m_window->Scroll(-1, (row * rowHeight + unitY - 1) / unitY);
}
