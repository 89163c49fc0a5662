/*
 * Checks where a sheet of labels lands on paper, in which colour, and which labels of a from-to
 * range get printed. Layout lengths are thousandths of an inch and are compared with pixels at a
 * known resolution. PrintOnMemory draws on a bitmap with a chosen printer resolution, so edges are
 * checked to the pixel; PrintLetterPage goes through PostScript and ghostscript, so its edges are
 * checked with three pixels of tolerance. PrintOnMemory sets up the page itself, while a test
 * calling PrintLetterPage must first prepare m_page. Labels count from 1, left to right and then
 * down.
 */
#include "projects/StickersPrintout.h"
#include "tests/common/WindowTreeDump.h"
#include "tests/projects/StickersPageFixture.h"
#include "tests/ui/Canvas.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/generic/prntdlgg.h>
#include <wx/paper.h>
#include <wx/print.h>

#include <string>

namespace {

// Labels of half an inch by a quarter, 3 x 10, the sheet's margins 0.2" and 0.3".
StickerLayout SmallLabels()
{
    // At 600 pixels an inch each length is multiplied by 0.6: the width of 500 gives 300 pixels
    // and columns repeat every (500 + 125) x 0.6 = 375. No vertical gap is set, and the tests
    // expect each row to start where the one above ends, 150 pixels further down.
    StickerLayout layout;
    layout.Width = 500;
    layout.Height = 250;
    layout.Columns = 3;
    layout.Rows = 10;
    layout.SpaceH = 125;
    layout.MarginLeft = 200;
    layout.MarginTop = 300;
    return layout;
}

class StickersPrintoutGui : public test::StickersPageFixture
{
protected:
    // The printout drawn on a memory bitmap standing in for a printer of
    // that resolution.
    wxImage PrintOnMemory(const StickerLayout& layout, int ppiX, int ppiY, int from, int to, int correctionX,
                          int correctionY)
    {
        m_page->NewPage(wxS("small"), layout);
        // Red fills a label up to its edges, so one pixel tells whether a label was printed there.
        m_page->SetPageColour(*wxRED);
        StickersPrintout printout(m_page, wxS("Printout"));
        printout.m_from = from;
        printout.m_to = to;
        printout.m_correctionX = correctionX;
        printout.m_correctionY = correctionY;
        // The bitmap has to hold the whole sheet: at 600 pixels an inch the last column ends at
        // 120 + 2 x 375 + 300 = 1170 and the last row at 180 + 10 x 150 = 1680.
        test::Canvas canvas(1400, 1900);
        printout.SetDC(&canvas.Dc());
        printout.SetPPIPrinter(ppiX, ppiY);
        printout.SetPaperRectPixels(wxRect(0, 0, 1400, 1900));
        EXPECT_TRUE(printout.OnPrintPage(1));
        // The canvas is declared after the printout and so is destroyed before it; detaching here
        // keeps the printout from holding a pointer to a dead device context.
        printout.SetDC(nullptr);
        return canvas.Image();
    }

    // Labels FROM to TO printed to PostScript on portrait Letter as the
    // print dialog hands the job over, and the page rendered by ghostscript at
    // 100 pixels an inch; the PostScript's path in postscript.
    wxImage PrintLetterPage(int from, int to, const wxString& name, wxString& postscript)
    {
        StickersPrintout printout(m_page, wxS("Printout"));
        printout.m_from = from;
        printout.m_to = to;
        postscript = m_dir.File(name + wxS(".ps"));
        wxPrintData data;
        data.SetPaperId(wxPAPER_LETTER);
        data.SetOrientation(wxPORTRAIT);
        // The one page.
        EXPECT_TRUE(test::PrintToPostScript(printout, m_frame, data, postscript, 1));
        // A folder of its own for the rendered pages, so that the number of files in it is the
        // number of pages.
        const wxString pages = m_dir.File(name + wxS("-pages"));
        // Google Test's ASSERT macros cannot be used in a function that returns a value, so
        // failures here are recorded and the run goes on; callers check IsOk on the image they get
        // back.
        EXPECT_TRUE(wxFileName::Mkdir(pages));
        // The %d becomes the page number, so a second page would show up as a second file. Error
        // output is joined to the normal output so that ghostscript's own words appear in the
        // failure message below.
        const wxString gs = test::CaptureShell(wxS("gs -q -dSAFER -dBATCH -dNOPAUSE -sPAPERSIZE=letter -dFIXEDMEDIA "
                                                   "-sDEVICE=png16m -r100 -sOutputFile=") +
                                               test::ShellQuote(pages + wxS("/page%d.png")) + wxS(" ") +
                                               test::ShellQuote(postscript) + wxS(" 2>&1"));
        wxArrayString files;
        wxDir::GetAllFiles(pages, &files);
        EXPECT_EQ(files.size(), 1u) << gs;
        return files.empty() ? wxImage() : wxImage(files[0], wxBITMAP_TYPE_PNG);
    }
};

TEST_F(StickersPrintoutGui, FillsTheRangeAtThePrintersResolution)
{
    const wxImage sheet = PrintOnMemory(SmallLabels(), 600, 600, 4, 6, 0, 0);
    // At 600 pixels an inch: labels 300 x 150 from (120, 180), 375 apart.
    for (int n = 1; n <= 30; ++n) {
        // Label 5, for example, is in column 1 and row 1, so it starts at (120 + 375, 180 + 150) =
        // (495, 330) and is sampled at its centre, (645, 405).
        const int x = 120 + (n - 1) % 3 * 375;
        const int y = 180 + (n - 1) / 3 * 150;
        const wxColour expected = n >= 4 && n <= 6 ? *wxRED : *wxWHITE;
        EXPECT_EQ(test::Pixel(sheet, x + 150, y + 75), expected) << "label " << n;
    }
    // Label 4 covers x 120 to 419 and y 330 to 479. The pixels next to it are white: x 420 lies in
    // the gap between columns, and y 480 already belongs to label 7, which is outside the range.
    EXPECT_EQ(test::Pixel(sheet, 120, 330), *wxRED);
    EXPECT_EQ(test::Pixel(sheet, 119, 330), *wxWHITE);
    EXPECT_EQ(test::Pixel(sheet, 419, 479), *wxRED);
    EXPECT_EQ(test::Pixel(sheet, 420, 330), *wxWHITE);
    EXPECT_EQ(test::Pixel(sheet, 200, 480), *wxWHITE);
}

TEST_F(StickersPrintoutGui, MarginsAndCorrectionsFollowEachAxisResolution)
{
    struct Case
    {
        const char* what;
        int ppiX;
        int ppiY;
        int correctionX;
        int correctionY;
        // Label 4's top-left corner on the device.
        wxPoint corner;
    };
    // Label 4 opens the second row, so uncorrected it starts at 200 x 0.6 = 120 across and (300 +
    // 250) x 0.6 = 330 down. A correction of 62 is 37.2 pixels and moves it by 37. With 300 pixels
    // an inch downwards, x stays and y becomes 550 x 0.3 = 165.
    const Case cases[] = {
        {"no correction", 600, 600, 0, 0, {120, 330}},
        {"62 to the right: 37 pixels", 600, 600, 62, 0, {157, 330}},
        {"-62 upwards", 600, 600, 0, -62, {120, 293}},
        {"unequal resolutions", 600, 300, 0, 0, {120, 90 + 75}},
    };
    for (const Case& c : cases) {
        const wxImage sheet = PrintOnMemory(SmallLabels(), c.ppiX, c.ppiY, 4, 4, c.correctionX, c.correctionY);
        // Red here with white to the left and above pins the corner to the exact pixel.
        EXPECT_EQ(test::Pixel(sheet, c.corner.x, c.corner.y), *wxRED) << c.what;
        EXPECT_EQ(test::Pixel(sheet, c.corner.x - 1, c.corner.y), *wxWHITE) << c.what;
        EXPECT_EQ(test::Pixel(sheet, c.corner.x, c.corner.y - 1), *wxWHITE) << c.what;
    }
}

TEST_F(StickersPrintoutGui, HasOnePageAndNeedsADeviceContext)
{
    m_page->NewPage(wxS("small"), SmallLabels());
    StickersPrintout printout(m_page, wxS("Printout"));
    EXPECT_TRUE(printout.HasPage(1));
    EXPECT_FALSE(printout.HasPage(2));
    // No device context has been set yet, so drawing must report failure even for the page that
    // exists.
    EXPECT_FALSE(printout.OnPrintPage(1));
    int minPage = 0, maxPage = 0, from = 0, to = 0;
    printout.GetPageInfo(&minPage, &maxPage, &from, &to);
    // The upper limit reported is far beyond the single page, so HasPage is what tells where the
    // sheet ends.
    EXPECT_EQ(maxPage, 32000);
    EXPECT_EQ(to, 1);
}

TEST_F(StickersPrintoutGui, PrintsOnePostScriptPageWithoutTheOverlay)
{
    // An opaque overlay would cover the design wherever it was drawn.
    ASSERT_TRUE(test::MakePicture(m_dir.Path() + wxS("/templates/shape.png"), 105, 40, wxS("blue")));
    StickerLayout layout = test::Address30();
    // The template is given by file name alone; the picture was put into the templates folder
    // under m_dir above.
    layout.Template = wxS("shape.png");
    m_page->NewPage(wxS("labels"), layout);
    m_page->SetPageColour(*wxRED);
    ASSERT_TRUE(test::CaptureScreen(m_page).IsOk());
    test::SaveScreenshot(m_page, wxS("stickers_preview_overlay"));

    wxString postscript;
    // Labels 4 to 6 are the whole second row, which leaves unprinted rows above and below to
    // compare with.
    const wxImage page = PrintLetterPage(4, 6, wxS("sheet"), postscript);
    ASSERT_TRUE(page.IsOk());
    const wxString header = test::CaptureShell(wxS("head -c 300 ") + test::ShellQuote(postscript));
    EXPECT_TRUE(header.Contains(wxS("%%Orientation: Portrait"))) << header;
    EXPECT_TRUE(header.Contains(wxS("%%DocumentPaperSizes: Letter"))) << header;
    EXPECT_EQ(page.GetSize(), wxSize(850, 1100));

    // Label centres at 100 pixels an inch, from the paper's edge.
    for (int n = 1; n <= 9; ++n) {
        const int column = (n - 1) % 3;
        const int row = (n - 1) / 3;
        // Label 4 is column 0, row 1: its centre is (187 + 1312) / 10 = 149 across and (500 + 1000
        // + 500) / 10 = 200 down.
        const int x = static_cast<int>((187 + column * 2750 + 1312) / 10.0);
        const int y = static_cast<int>((500 + row * 1000 + 500) / 10.0);
        const bool filled = n >= 4 && n <= 6;
        // Three points on a diagonal through the centre, so that one stray pixel cannot decide the
        // result.
        for (int d = -3; d <= 3; d += 3) {
            const wxColour pixel = test::Pixel(page, x + d, y + d);
            if (filled)
                EXPECT_TRUE(pixel.Red() > 200 && pixel.Green() < 60 && pixel.Blue() < 60) << "label " << n;
            else
                EXPECT_EQ(pixel, *wxWHITE) << "label " << n;
        }
    }
    // The filled row's edges within 3 pixels of where they belong.
    EXPECT_EQ(test::Pixel(page, 18 - 3, 200), *wxWHITE);
    // The left margin of 187 is 18.7 pixels, and the second row starts at 500 + 1000, which is 150
    // pixels down.
    EXPECT_GT(test::Pixel(page, 18 + 3, 200).Red(), 200);
    EXPECT_EQ(test::Pixel(page, 100, 150 - 3), *wxWHITE);
    EXPECT_GT(test::Pixel(page, 100, 150 + 3).Red(), 200);
}

TEST_F(StickersPrintoutGui, PrintedPhotoFillsEachLabelToItsCut)
{
    // A photo of another shape than the label, as the chooser hands it back.
    const wxString photo = m_dir.File(wxS("photo.png"));
    // The photo is 4:3 and the label 2625 x 1000, so a photo merely fitted inside would leave bare
    // strips at the sides, which the checks along the edges would catch.
    ASSERT_TRUE(test::MakePicture(photo, 200, 150, wxS("rgb(0,160,0)")));
    m_page->NewPage(wxS("labels"), test::Address30());
    ASSERT_GT(m_page->SetBackgroundImage(photo), 0);
    wxString postscript;
    const wxImage page = PrintLetterPage(1, 3, wxS("photo-sheet"), postscript);
    ASSERT_TRUE(page.IsOk());

    const auto green = [](const wxColour& c) { return c.Green() > 100 && c.Red() < 80 && c.Blue() < 80; };
    // At 100 pixels an inch the first row's labels stand from 50 to 150 down,
    // each 262.5 wide from 18.7, 293.7 and 568.7 across. Three pixels inside
    // every cut the photo shows, three outside it does not.
    for (int column = 0; column < 3; ++column) {
        // For the first label this gives 18 and 281, and the second begins at 293. The gap of
        // about 12 pixels leaves room for the samples three pixels outside each cut.
        const int left = static_cast<int>((187 + column * 2750) / 10.0);
        const int right = static_cast<int>((187 + column * 2750 + 2625) / 10.0);
        const std::string label = "label " + std::to_string(column + 1);
        for (int y = 53; y <= 147; y += 2) {
            EXPECT_TRUE(green(test::Pixel(page, left + 3, y))) << label << " left, y " << y;
            EXPECT_TRUE(green(test::Pixel(page, right - 3, y))) << label << " right, y " << y;
            EXPECT_FALSE(green(test::Pixel(page, left - 3, y))) << label << " left, y " << y;
            EXPECT_FALSE(green(test::Pixel(page, right + 3, y))) << label << " right, y " << y;
        }
        for (int x = left + 3; x <= right - 3; x += 2) {
            EXPECT_TRUE(green(test::Pixel(page, x, 53))) << label << " top, x " << x;
            EXPECT_TRUE(green(test::Pixel(page, x, 147))) << label << " bottom, x " << x;
            EXPECT_FALSE(green(test::Pixel(page, x, 47))) << label << " top, x " << x;
            // Label 4 would begin at 150, right below the cut, so this holds because the range
            // ends at label 3.
            EXPECT_FALSE(green(test::Pixel(page, x, 153))) << label << " bottom, x " << x;
        }
    }
}

} // namespace
