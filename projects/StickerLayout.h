#pragma once
// A label sheet: label size, grid, margins and gaps in thousandths of an
// inch, and the file name of the label shape's overlay picture.

#include <wx/string.h>

struct StickerLayout
{
    int Width = 0;
    int Height = 0;
    int Columns = 0;
    int Rows = 0;
    int MarginLeft = 0;
    int MarginTop = 0;
    int SpaceH = 0;
    int SpaceV = 0;
    wxString Template;
};
