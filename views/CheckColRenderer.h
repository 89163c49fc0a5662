#pragma once
// Draws the check column of a content grid with the grid's two check-box
// bitmaps, on the selection brush when the row is selected. GUI thread.

#include <wx/brush.h>
#include <wx/grid.h>

class CheckColRenderer : public wxGridCellBoolRenderer
{
public:
    explicit CheckColRenderer(const wxBrush& selectionBrush);

    void Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect, int row, int col,
              bool isSelected) override;
    wxGridCellRenderer* Clone() const override { return new CheckColRenderer(m_selectionBrush); }

private:
    wxBrush m_selectionBrush;
};
