/*
 * Paints a grid cell in layers: the plain background, the row's bitmap or brush, then the content
 * chosen by the type name the table gives for the cell. The table supplies the values and the
 * flags that steer the drawing, and the grid supplies margin and colours when it is a
 * VDGridControl. The status animation is not painted but is a real child window that the table
 * holds, so drawing a cell can move, show or hide it.
 */
#include "views/DetailViewRenderer.h"

#include "core/PictureSizing.h"
#include "ui/VDAnimateCtl.h"
#include "views/ContentListTable.h"
#include "views/VDGridControl.h"

#include <wx/dc.h>

namespace {

// Repeats the bitmap across the rectangle from its top left corner.
void TileBitmap(wxDC& dc, const wxBitmap& bitmap, const wxRect& rect)
{
    wxDCClipper clip(dc, rect);
    // GetBottom is the last row inside the rectangle, hence the + 1. With y 10, height 20 and a
    // bitmap 8 high, tiles start at 10, 18 and 26, and the clipper cuts the last one at 30. The
    // bitmap must be valid, which the callers check: a size of 0 would never advance the loop.
    for (int y = rect.y; y < rect.GetBottom() + 1; y += bitmap.GetHeight())
        for (int x = rect.x; x < rect.GetRight() + 1; x += bitmap.GetWidth())
            dc.DrawBitmap(bitmap, x, y, true);
}

void FillRect(wxDC& dc, const wxBrush& brush, const wxRect& rect)
{
    dc.SetBrush(brush);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(rect);
}

ContentListTable* TableOf(wxGrid& grid)
{
    return dynamic_cast<ContentListTable*>(grid.GetTable());
}

} // namespace

DetailViewRenderer::DetailViewRenderer(const wxBitmap& selected, const wxBitmap& normal, const wxBitmap& focused,
                                       const wxBitmap& playing, const wxBitmap& thumbnail,
                                       const wxBrush& playingBrush, const wxBrush& selectionBrush)
    : m_selectedBack(selected), m_normalBack(normal), m_focusedBack(focused), m_playingBack(playing),
      m_thumbnailBack(thumbnail), m_playingBrush(playingBrush), m_selectionBrush(selectionBrush)
{
}

// The caller gets a new renderer of its own. Bitmaps and brushes are reference counted, so no
// pixels are copied.
wxGridCellRenderer* DetailViewRenderer::Clone() const
{
    return new DetailViewRenderer(m_selectedBack, m_normalBack, m_focusedBack, m_playingBack, m_thumbnailBack,
                                  m_playingBrush, m_selectionBrush);
}

void DetailViewRenderer::Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect, int row, int col,
                              bool isSelected)
{
    // Calls the root class and not wxGridCellStringRenderer, which would also draw the value as
    // text. Its plain fill is what stays visible on a normal row without a bitmap.
    wxGridCellRenderer::Draw(grid, attr, dc, rect, row, col, isSelected);
    DrawRowBackground(grid, dc, rect, row, isSelected);

    const wxString type = grid.GetTable()->GetTypeName(row, col);
    if (type == wxS("animation"))
        DrawAnimation(grid, attr, dc, rect, row, col, isSelected);
    else if (type == wxS("image"))
        DrawPicture(grid, dc, rect, row, col);
    else
        DrawCellText(grid, attr, dc, rect, row, col, isSelected);
}

void DetailViewRenderer::DrawRowBackground(wxGrid& grid, wxDC& dc, const wxRect& rect, int row,
                                           bool isSelected) const
{
    // Playing comes before selected, so a selected row that plays keeps the playing background.
    if (grid.GetTable()->GetValueAsBool(row, ContentListTable::PLAYING_COLUMN)) {
        if (m_playingBack.IsOk())
            TileBitmap(dc, m_playingBack, rect);
        else
            FillRect(dc, m_playingBrush, rect);
    } else if (isSelected) {
        if (m_selectedBack.IsOk())
            TileBitmap(dc, m_selectedBack, rect);
        else
            FillRect(dc, m_selectionBrush, rect);
    } else if (m_normalBack.IsOk()) {
        TileBitmap(dc, m_normalBack, rect);
    }
}

void DetailViewRenderer::DrawAnimation(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect, int row,
                                       int col, bool isSelected)
{
    ContentListTable* table = TableOf(grid);
    VDAnimateCtl* animation = table ? table->GetRowAnimation() : nullptr;
    if (animation && table->GetValueAsBool(row, col)) {
        // Cell rectangles are unscrolled; the control sits in window pixels.
        const wxPoint at = grid.CalcScrolledPosition(rect.GetTopLeft());
        // Five pixels in from the left and centred vertically: a cell at y 100 with height 40 and
        // a control 16 high give y 112.
        const wxPoint position(at.x + 5, at.y + (rect.height - animation->GetSize().y) / 2);
        // Moving or showing it again would paint the row again.
        if (animation->GetPosition() != position)
            animation->Move(position);
        animation->Show();
        table->SetAnimationRow(row);
        return;
    }
    // Only the row that holds the control may hide it. Other rows are painted too and would
    // otherwise remove it from the playing one. Row -1 means that no row holds it.
    if (animation && table->GetAnimationRow() == row) {
        animation->Hide();
        table->SetAnimationRow(-1);
    }
    DrawCellText(grid, attr, dc, rect, row, col, isSelected);
}

void DetailViewRenderer::DrawPicture(wxGrid& grid, wxDC& dc, const wxRect& rect, int row, int col) const
{
    wxSize box(rect.width, rect.height);
    if (m_thumbnailBack.IsOk()) {
        // With a frame bitmap the picture is fitted to the frame and not to the cell.
        box = m_thumbnailBack.GetSize();
        dc.DrawBitmap(m_thumbnailBack, rect.x + (rect.width - box.x) / 2, rect.y + (rect.height - box.y) / 2, true);
    }
    wxGridTableBase* table = grid.GetTable();
    const auto* picture = static_cast<const wxImage*>(table->GetValueAsCustom(row, col, wxS("image")));
    if (!picture || !picture->IsOk())
        return;
    wxBitmap bitmap;
    // True asks for the picture to be fitted to the box; otherwise it is drawn in its own size. A
    // picture that already has the fitted size is not scaled again.
    if (table->GetValueAsBool(row, col)) {
        const wxSize fitted = FitSizeToBox(picture->GetWidth(), picture->GetHeight(), box.x, box.y - 1);
        // A very narrow picture or box can give a side of 0, which cannot be scaled to.
        if (fitted.x < 1 || fitted.y < 1)
            return;
        bitmap = fitted == picture->GetSize()
                     ? wxBitmap(*picture)
                     : wxBitmap(picture->Scale(fitted.x, fitted.y, wxIMAGE_QUALITY_NORMAL));
    } else {
        bitmap = wxBitmap(*picture);
    }
    dc.DrawBitmap(bitmap, rect.x + (rect.width - bitmap.GetWidth()) / 2,
                  rect.y + (rect.height - bitmap.GetHeight()) / 2, true);
}

void DetailViewRenderer::DrawCellText(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect, int row,
                                      int col, bool isSelected) const
{
    const auto* owner = dynamic_cast<const VDGridControl*>(&grid);
    const int margin = owner ? owner->GetLeftMargin() : 0;
    // The rectangle moves right by the margin but loses only 2 pixels of width, so the margin is
    // taken off again for the text. A cell 100 wide with margin 4 leaves 94 pixels for text, which
    // end at 98.
    const wxRect textRect(rect.x + margin, rect.y, rect.width - 2, rect.height);

    wxColour colour = attr.GetTextColour();
    // Selection comes first here, unlike in DrawRowBackground: a row that is both has the selected
    // text colour on the playing background.
    if (owner && isSelected)
        colour = owner->GetSelectedTextColour();
    else if (owner && grid.GetTable()->GetValueAsBool(row, ContentListTable::PLAYING_COLUMN))
        colour = owner->GetPlayingTextColour();
    dc.SetBackgroundMode(wxTRANSPARENT);
    dc.SetTextForeground(colour);
    dc.SetFont(attr.GetFont());

    int horizontal = wxALIGN_LEFT;
    attr.GetAlignment(&horizontal, nullptr);
    const wxString text = EllipsizeCellText(dc, grid.GetCellValue(row, col), textRect.width - margin);
    wxDCClipper clip(dc, rect);
    grid.DrawTextRectangle(dc, text, textRect, horizontal, wxALIGN_CENTRE);
}

wxString DetailViewRenderer::EllipsizeCellText(wxDC& dc, const wxString& text, int width)
{
    if (dc.GetTextExtent(text).x <= width)
        return text;
    wxString kept = text;
    wxString ellipsis = wxS("...");
    const int ellipsisWidth = dc.GetTextExtent(ellipsis).x;
    // With characters and dots 10 pixels wide and width 60, "abcdefgh" shrinks until its width
    // plus 30 is below 60, which gives "ab...".
    while (kept.length() > 1 && dc.GetTextExtent(kept).x + ellipsisWidth >= width)
        kept.RemoveLast();
    const int keptWidth = dc.GetTextExtent(kept).x;
    // Reached with dots to remove only when one character is left and is still too wide with them:
    // at width 25 the result is "a.".
    while (!ellipsis.empty() && keptWidth + dc.GetTextExtent(ellipsis).x >= width)
        ellipsis.RemoveLast();
    return kept + ellipsis;
}
