#pragma once
// Memory-bitmap drawing surfaces and pixel probes of the drawing tests.

#include "tests/common/TestSupport.h"

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/dcmemory.h>
#include <wx/filefn.h>
#include <wx/image.h>

#include <ostream>

namespace test {

// A canvas of memory bitmap pixels, white at first.
class Canvas
{
public:
    Canvas(int width, int height) : m_bitmap(width, height, 24)
    {
        m_dc.SelectObject(m_bitmap);
        m_dc.SetBackground(*wxWHITE_BRUSH);
        m_dc.Clear();
    }

    wxDC& Dc() { return m_dc; }

    // The picture as drawn so far.
    wxImage Image()
    {
        m_dc.SelectObject(wxNullBitmap);
        wxImage image = m_bitmap.ConvertToImage();
        m_dc.SelectObject(m_bitmap);
        return image;
    }

private:
    wxBitmap m_bitmap;
    wxMemoryDC m_dc;
};

inline wxColour Pixel(const wxImage& image, int x, int y)
{
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

// What the screen shows in the rectangle (screen coordinates), read afresh
// from the display by ImageMagick: within one process the toolkit's screen
// device context keeps answering its first picture of the screen.
inline wxImage CaptureScreen(const wxRect& rect)
{
    TempDir folder;
    const wxString file = folder.File(wxS("shot.png"));
    RunShell(wxString::Format(wxS("import -silent -window root -crop %dx%d+%d+%d +repage '%s'"), rect.width,
                              rect.height, rect.x, rect.y, file));
    wxImage shot;
    if (!wxFileExists(file) || !shot.LoadFile(file, wxBITMAP_TYPE_PNG))
        shot.Create(rect.width, rect.height);
    return shot;
}

} // namespace test

// Colours in test failures as numbers, not addresses.
inline void PrintTo(const wxColour& colour, std::ostream* out)
{
    *out << "(" << int(colour.Red()) << ", " << int(colour.Green()) << ", " << int(colour.Blue()) << ")";
}
