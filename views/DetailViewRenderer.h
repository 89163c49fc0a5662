#pragma once
// Draws every cell of a content grid: the row's background (playing,
// selected or normal, from the skin's bitmaps or brushes), then by the
// column's type the status animation, the thumbnail or media-type icon, or
// the value as text cut to fit with an ellipsis. Reads the grid's text
// colours and margin and the table's values. GUI thread.

#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/grid.h>

class VDGridControl;

class DetailViewRenderer : public wxGridCellStringRenderer
{
public:
    // Row backgrounds that are not valid are not drawn.
    DetailViewRenderer(const wxBitmap& selected, const wxBitmap& normal, const wxBitmap& focused,
                       const wxBitmap& playing, const wxBitmap& thumbnail, const wxBrush& playingBrush,
                       const wxBrush& selectionBrush);

    void Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect, int row, int col,
              bool isSelected) override;
    wxGridCellRenderer* Clone() const override;

    const wxBitmap& GetThumbnailBackground() const { return m_thumbnailBack; }

    // The text cut from its end until it, with what is left of "...", is
    // narrower than width; unchanged when it is not wider than width. The
    // first character always stays.
    static wxString EllipsizeCellText(wxDC& dc, const wxString& text, int width);

private:
    void DrawRowBackground(wxGrid& grid, wxDC& dc, const wxRect& rect, int row, bool isSelected) const;
    void DrawAnimation(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect, int row, int col,
                       bool isSelected);
    void DrawPicture(wxGrid& grid, wxDC& dc, const wxRect& rect, int row, int col) const;
    void DrawCellText(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect, int row, int col,
                      bool isSelected) const;

    wxBitmap m_selectedBack;
    wxBitmap m_normalBack;
    // Loaded with the others but not drawn: the grid draws no focus.
    wxBitmap m_focusedBack;
    wxBitmap m_playingBack;
    wxBitmap m_thumbnailBack;
    wxBrush m_playingBrush;
    wxBrush m_selectionBrush;
};
