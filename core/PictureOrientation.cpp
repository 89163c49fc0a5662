/*
 * Combines and applies orientations. ComposeOrientations multiplies two entries of TURNS and looks
 * the product up in the same table, while OrientPicture picks the toolkit's mirrors and quarter
 * turns that have the same effect as the entry. The two must agree: a changed entry needs its case
 * changed too.
 */
#include "core/PictureOrientation.h"

#include <wx/image.h>

bool SwapsSides(int orientation)
{
    return orientation >= 5 && orientation <= 8;
}

namespace {

// Each orientation as the matrix that takes a stored pixel's place, counted
// from the picture's centre with y downwards, to where it is seen.
struct Turn
{
    int xx, xy, yx, yy;
};
const Turn TURNS[8] = {
    {1, 0, 0, 1},   {-1, 0, 0, 1}, {-1, 0, 0, -1}, {1, 0, 0, -1},
    {0, 1, 1, 0},   {0, -1, 1, 0}, {0, -1, -1, 0}, {0, 1, -1, 0},
};

const Turn& TurnOf(int orientation)
{
    return TURNS[orientation >= 1 && orientation <= 8 ? orientation - 1 : 0];
}

} // namespace

int ComposeOrientations(int first, int then)
{
    // The later turn stands on the left, as its matrix acts on the result of the first. Two
    // clockwise quarters, 6 and 6, give {-1, 0, 0, -1}, which is 3.
    const Turn& a = TurnOf(then);
    const Turn& b = TurnOf(first);
    const Turn product{a.xx * b.xx + a.xy * b.yx, a.xx * b.xy + a.xy * b.yy, a.yx * b.xx + a.yy * b.yx,
                       a.yx * b.xy + a.yy * b.yy};
    for (int orientation = 1; orientation <= 8; ++orientation) {
        const Turn& t = TURNS[orientation - 1];
        if (t.xx == product.xx && t.xy == product.xy && t.yx == product.yx && t.yy == product.yy)
            return orientation;
    }
    return 1;
}

wxImage OrientPicture(const wxImage& image, int orientation)
{
    if (!image.IsOk())
        return image;
    switch (orientation) {
    case 2:
        return image.Mirror(true);
    case 3:
        return image.Rotate180();
    case 4:
        return image.Mirror(false);
    case 5:
        return image.Rotate90(true).Mirror(true);
    case 6:
        return image.Rotate90(true);
    case 7:
        return image.Rotate90(false).Mirror(true);
    case 8:
        return image.Rotate90(false);
    default:
        return image;
    }
}
