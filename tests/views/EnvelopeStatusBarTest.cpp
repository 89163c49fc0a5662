// The envelope's status bar: its height from the skin picture, the tiled
// background and the text at the skin's margins, cut at the edge.

#include "tests/views/ViewFixture.h"

#include "views/EnvelopeStatusBar.h"

#include <gtest/gtest.h>

#include <wx/dcmemory.h>

namespace {

using namespace test;

using EnvelopeStatusBarGui = EnvelopeFixture;

// Draws the bar off screen. The bitmap starts black, so pixels the bar leaves unpainted do not
// pass for its background. The inner scope ends the DC, which releases the bitmap before it is
// converted. The bar needs a client area that is not empty.
wxImage DrawInto(const EnvelopeStatusBar* bar)
{
    const wxSize size = bar->GetClientSize();
    wxBitmap bitmap(size.x, size.y, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        bar->DrawStatusBar(dc);
    }
    return bitmap.ConvertToImage();
}

bool IsColour(const wxImage& image, int x, int y, const wxColour& colour)
{
    return image.GetRed(x, y) == colour.Red() && image.GetGreen(x, y) == colour.Green() &&
           image.GetBlue(x, y) == colour.Blue();
}

// Columns from x on that hold a pixel other than the background.
bool HasInkFrom(const wxImage& image, int x0, const wxColour& background)
{
    // A pixel of another colour in any row counts as ink, blended glyph edges included.
    for (int x = x0; x < image.GetWidth(); ++x)
        for (int y = 0; y < image.GetHeight(); ++y)
            if (!IsColour(image, x, y, background))
                return true;
    return false;
}

TEST_F(EnvelopeStatusBarGui, TheSkinPictureIsTiledUnderTheTextWhichIsCutAtTheEdge)
{
    FontSpec font;
    font.textColour1 = *wxWHITE;
    auto* bar = new EnvelopeStatusBar(m_frame, wxS("status.png"), 2, 4, font, wxID_ANY, wxDefaultPosition,
                                      wxSize(100, 0));
    EXPECT_EQ(18, bar->GetBestSize().y);
    EXPECT_EQ(wxSize(100, 18), bar->GetSize()) << "a size without height gives way to the best size";

    bar->SetText(wxString());
    wxImage image = DrawInto(bar);
    // The points reach the last column, 99, and the last row, 17, of the 100 x 18 bar; empty text
    // keeps glyphs out of the way.
    for (int x : {0, 7, 8, 50, 99})
        EXPECT_TRUE(IsColour(image, x, 17, *wxRED)) << x;

    // 200 letters are far wider than the 100 pixel bar, so ink in columns 96 to 99 shows the text
    // cut by the edge and not by a right margin. Columns 0 to 3 stay red because the text starts
    // at 4.
    bar->SetText(wxString('W', 200));
    image = DrawInto(bar);
    EXPECT_TRUE(HasInkFrom(image, 96, *wxRED)) << "the text runs on to the edge";
    for (int x = 0; x < 4; ++x)
        EXPECT_TRUE(IsColour(image, x, 9, *wxRED)) << "left margin " << x;
}

TEST_F(EnvelopeStatusBarGui, WithoutItsPictureTheBarKeepsTheToolkitsHeightAndPlainBackground)
{
    auto* plain = new wxWindow(m_frame, wxID_ANY);
    auto* bar = new EnvelopeStatusBar(m_frame, wxS("missing.png"), 0, 0, FontSpec(), wxID_ANY);
    EXPECT_EQ(plain->GetBestSize().y, bar->GetBestSize().y);
    bar->SetSize(60, 20);
    // Close to black but not equal to it, so a match cannot come from DrawInto's own clearing.
    bar->SetBackgroundColour(wxColour(1, 2, 3));
    bar->SetText(wxString());
    const wxImage image = DrawInto(bar);
    EXPECT_TRUE(IsColour(image, 30, 10, wxColour(1, 2, 3)));
    // Nothing stands in the bar before the first status text.
    EXPECT_TRUE((new EnvelopeStatusBar(m_frame, wxString(), 0, 0, FontSpec(), wxID_ANY))->GetText().empty());
}

} // namespace
