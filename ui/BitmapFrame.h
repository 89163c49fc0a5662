#pragma once
// Bitmap frames of the skin: the graphics names of a "BitmapFrame" element by
// slot, its margins, and the eight edge and corner pieces loaded and drawn
// around a rectangle. GUI thread (bitmaps).

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/string.h>

#include <array>

class wxDC;

// Slots of a frame description, by the "Type" of its "ITEM"s. The first eight
// are the pieces DrawBitmapFrame draws, in its order.
enum FrameSlot
{
    FRAME_LEFT,
    FRAME_RIGHT,
    FRAME_TOP,             // also "MID": the middle of three-piece strips
    FRAME_BOTTOM,          // also "SEPARATOR"
    FRAME_LEFTTOP,
    FRAME_LEFTBOTTOM,
    FRAME_RIGHTTOP,
    FRAME_RIGHTBOTTOM,
    FRAME_BACKGROUND,
    FRAME_LEFTPLAYER,
    FRAME_MIDPLAYER,
    FRAME_RIGHTPLAYER,
    FRAME_PROGRESSHANDLE,
    FRAME_PROGRESSLEFTAFTER,
    FRAME_PROGRESSLEFTBEFORE,
    FRAME_PROGRESSMIDAFTER,
    FRAME_PROGRESSMIDBEFORE,
    FRAME_PROGRESSRIGHTAFTER,
    FRAME_PROGRESSRIGHTBEFORE,
    FRAME_SLOT_COUNT
};

const int FRAME_PIECE_COUNT = 8;

// Graphics names by slot; empty where the skin names none.
using FrameGraphics = std::array<wxString, FRAME_SLOT_COUNT>;
// The eight pieces; a piece that is not valid is not drawn.
using FrameBitmaps = std::array<wxBitmap, FRAME_PIECE_COUNT>;

// Space kept free inside a frame; the skin's "MARGINS" overwrite only the
// sides it gives, so -1 marks a side the skin left to the graphics.
struct FrameMargins
{
    int top = -1;
    int left = -1;
    int bottom = -1;
    int right = -1;
};

// Loads each piece whose name is not empty from the graphics folder
// (language sub-folder first); other pieces are left as they are. A file
// that does not load leaves an invalid piece.
void LoadFrameBitmaps(const FrameGraphics& names, FrameBitmaps& bitmaps);

// Fills (x, y, width, height) with the colour when it is valid, then draws
// the corners and tiles the edges between them. An edge's last tile may run
// under the corner at its end, which is drawn after it.
void DrawBitmapFrame(wxDC& dc, int x, int y, int width, int height, const FrameBitmaps& bitmaps,
                     const wxColour& background);
