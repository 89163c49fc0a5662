/*
 * Paints one check cell in three layers: the plain cell background, the selection brush when
 * selected, then a checked or unchecked bitmap taken from the owning VDGridControl.
 */
#include "views/CheckColRenderer.h"

#include "views/VDGridControl.h"

#include <wx/dc.h>
#include <wx/renderer.h>

#include <algorithm>

CheckColRenderer::CheckColRenderer(const wxBrush& selectionBrush) : m_selectionBrush(selectionBrush)
{
}

void CheckColRenderer::Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect, int row, int col,
                            bool isSelected)
{
    // The call names wxGridCellRenderer to skip the bool renderer's own Draw, whose native check
    // box would show beneath the bitmap.
    wxGridCellRenderer::Draw(grid, attr, dc, rect, row, col, isSelected);
    if (isSelected) {
        dc.SetBrush(m_selectionBrush);
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.DrawRectangle(rect);
    }
    const auto* owner = dynamic_cast<const VDGridControl*>(&grid);
    if (!owner)
        return;

    wxSize box = wxRendererNative::Get().GetCheckBoxSize(&grid);
    const int side = std::min(rect.width, rect.height) - 2;
    if (box.x > side || box.y > side)
        box = wxSize(side, side);
    int horizontal = wxALIGN_CENTRE;
    attr.GetAlignment(&horizontal, nullptr);
    // With a rect 60 wide at x 0 and a box 13 wide, a centred box starts at 30 - 6 = 24.
    int x = rect.x + rect.width / 2 - box.x / 2;
    if (horizontal == wxALIGN_LEFT)
        x = rect.x + 2;
    else if (horizontal == wxALIGN_RIGHT)
        x = rect.GetRight() - box.x - 2;
    const int y = rect.y + rect.height / 2 - box.y / 2;

    wxGridTableBase* table = grid.GetTable();
    // ContentListTable does not override CanGetValueAs, and wxGridTableBase agrees to strings
    // only, so its check arrives as the text "1".
    const bool checked = table->CanGetValueAs(row, col, wxGRID_VALUE_BOOL) ? table->GetValueAsBool(row, col)
                                                                          : table->GetValue(row, col) == wxS("1");
    const wxBitmap& bitmap = checked ? owner->GetCheckedBitmap() : owner->GetUncheckedBitmap();
    if (bitmap.IsOk())
        dc.DrawBitmap(bitmap, x, y, true);
}
