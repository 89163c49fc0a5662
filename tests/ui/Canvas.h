#pragma once
// Memory-bitmap drawing surfaces and pixel probes of the drawing tests (the
// screen's pixels: CaptureScreen, tests/common/TestSupport.h).

#include "tests/common/TestSupport.h"

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/dcmemory.h>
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

} // namespace test

// Colours in test failures as numbers, not addresses.
inline void PrintTo(const wxColour& colour, std::ostream* out)
{
    *out << "(" << int(colour.Red()) << ", " << int(colour.Green()) << ", " << int(colour.Blue()) << ")";
}
