#include "core/PictureOrientation.h"

#include <wx/image.h>

bool SwapsSides(int orientation)
{
    return orientation >= 5 && orientation <= 8;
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
