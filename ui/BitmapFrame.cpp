/*
 * Loads a skin's eight frame pieces and paints them around a rectangle. Invalid pieces count as
 * zero wide and high and draw nothing, so the same arithmetic serves a frame with pieces missing.
 * Painting order matters: the edges are tiled without clipping, and the corner at an edge's far
 * end is drawn later to cover the overrun.
 */
#include "ui/BitmapFrame.h"

#include "ui/SkinGraphics.h"

#include <wx/dc.h>

namespace {

int Width(const wxBitmap& bitmap)
{
    return bitmap.IsOk() ? bitmap.GetWidth() : 0;
}

int Height(const wxBitmap& bitmap)
{
    return bitmap.IsOk() ? bitmap.GetHeight() : 0;
}

void DrawPiece(wxDC& dc, const wxBitmap& bitmap, int x, int y)
{
    if (bitmap.IsOk())
        dc.DrawBitmap(bitmap, x, y, false);
}

// Tiles along a row from `from` while a tile starts at or before `last`.
void TileRow(wxDC& dc, const wxBitmap& tile, int from, int last, int y)
{
    if (!tile.IsOk())
        return;
    for (int x = from; x <= last; x += tile.GetWidth())
        dc.DrawBitmap(tile, x, y, false);
}

void TileColumn(wxDC& dc, const wxBitmap& tile, int x, int from, int last)
{
    if (!tile.IsOk())
        return;
    for (int y = from; y <= last; y += tile.GetHeight())
        dc.DrawBitmap(tile, x, y, false);
}

} // namespace

void LoadFrameBitmaps(const FrameGraphics& names, FrameBitmaps& bitmaps)
{
    for (int i = 0; i < FRAME_PIECE_COUNT; ++i) {
        if (!names[i].empty())
            LoadSkinBitmap(bitmaps[i], FindSkinGraphic(names[i]));
    }
}

void DrawBitmapFrame(wxDC& dc, int x, int y, int width, int height, const FrameBitmaps& bitmaps,
                     const wxColour& background)
{
    const int r = x + width;
    const int b = y + height;
    const wxBitmap& left = bitmaps[FRAME_LEFT];
    const wxBitmap& right = bitmaps[FRAME_RIGHT];
    const wxBitmap& top = bitmaps[FRAME_TOP];
    const wxBitmap& bottom = bitmaps[FRAME_BOTTOM];
    const wxBitmap& leftTop = bitmaps[FRAME_LEFTTOP];
    const wxBitmap& leftBottom = bitmaps[FRAME_LEFTBOTTOM];
    const wxBitmap& rightTop = bitmaps[FRAME_RIGHTTOP];
    const wxBitmap& rightBottom = bitmaps[FRAME_RIGHTBOTTOM];

    if (background.IsOk()) {
        dc.SetBrush(wxBrush(background));
        // DrawRectangle outlines with the pen, so it takes the fill colour too; both stay selected
        // in dc afterwards.
        dc.SetPen(wxPen(background, 1));
        dc.DrawRectangle(x, y, width, height);
    }

    // Without its corner, an edge runs to the last pixel of the rectangle.
    DrawPiece(dc, leftTop, x, y);
    // With x 0, width 100, corners 10 wide and a 30-wide tile, tiles start at 10, 40 and 70; the
    // last may start at 90, so 100 ends the loop.
    TileRow(dc, top, x + Width(leftTop), rightTop.IsOk() ? r - Width(rightTop) : r - 1, y);
    DrawPiece(dc, rightTop, r - Width(rightTop), y);

    TileColumn(dc, left, x, y + Height(leftTop), leftBottom.IsOk() ? b - Height(leftBottom) : b - 1);
    DrawPiece(dc, leftBottom, x, b - Height(leftBottom));

    // Both edges meeting at the bottom right corner are tiled before it is drawn, since either may
    // run under it.
    TileColumn(dc, right, r - Width(right), y + Height(rightTop), rightBottom.IsOk() ? b - Height(rightBottom) : b - 1);
    TileRow(dc, bottom, x + Width(leftBottom), rightBottom.IsOk() ? r - Width(rightBottom) : r - 1, b - Height(bottom));

    DrawPiece(dc, rightBottom, r - Width(rightBottom), b - Height(rightBottom));
}
