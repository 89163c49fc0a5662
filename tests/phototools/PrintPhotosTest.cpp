// Printing photos several to a page: the page arithmetic of the printout,
// its drawing on memory bitmaps measured by the box of non-white pixels, the
// preview's paging, the print tool's navigation, paper and orientation, and
// printing to PostScript files rasterised by Ghostscript.

#include "core/CIPhoto.h"
#include "core/PictureSizing.h"
#include "phototools/PhotoPrintPreview.h"
#include "phototools/PhotoPrintout.h"
#include "phototools/PhotoToolOpeners.h"
#include "phototools/PrintPhotos.h"
#include "tests/common/WindowTreeDump.h"
#include "tests/core/Sandbox.h"
#include "tests/phototools/ShownParentFixture.h"
#include "tests/ui/Canvas.h"
#include "tests/ui/PrintDialogHand.h"
#include "ui/VDSlider.h"
#include "ui/XMLBitmapButton.h"
#include "ui/wxTrnspStaticText.h"
#include "views/ThumbnailStrip.h"

#include <wx/choice.h>
#include <wx/dcprint.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/generic/printps.h>
#include <wx/gtk/print.h>
#include <wx/paper.h>

#include <gtk/gtk.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

// The photos of a list of the node, borrowed by the printouts.
struct Photos
{
    // The list is made for the photo media type. The owner node is borrowed and has to outlive
    // this object.
    explicit Photos(ZoltNode* owner) : list(owner) { list.SetMediaType(1); }
    ContentList list;
};

// Finds the smallest box around everything drawn in the area, which must lie inside the image. The
// edges start out crossed, so the first drawn pixel sets all four. With drawn columns 7 to 392 the
// width is 392 - 7 + 1 = 386.
wxRect NonWhiteBox(const wxImage& image, const wxRect& area)
{
    int left = area.GetRight() + 1, top = area.GetBottom() + 1, right = -1, bottom = -1;
    for (int y = area.y; y <= area.GetBottom(); ++y)
        for (int x = area.x; x <= area.GetRight(); ++x) {
            // All three channels have to be bright for a pixel to count as paper, so yellow, with
            // blue near 0, counts as drawn while the faint noise of compression does not.
            if (image.GetRed(x, y) > 240 && image.GetGreen(x, y) > 240 && image.GetBlue(x, y) > 240)
                continue;
            left = std::min(left, x);
            top = std::min(top, y);
            right = std::max(right, x);
            bottom = std::max(bottom, y);
        }
    // Right is still -1 when no pixel was drawn; the result is then an empty box at 0, 0.
    return right < 0 ? wxRect() : wxRect(left, top, right - left + 1, bottom - top + 1);
}

wxRect NonWhiteBox(const wxImage& image)
{
    return NonWhiteBox(image, wxRect(image.GetSize()));
}

// The colour named by the photo, within what compression and scaling leave.
const char* Named(const wxColour& colour)
{
    // The gap between 60 and 200 is deliberate: a channel in between makes the colour "other", so
    // a blurred edge or a blend of two photos is not mistaken for a named colour.
    const auto high = [](unsigned char value) { return value > 200; };
    const auto low = [](unsigned char value) { return value < 60; };
    const auto r = colour.Red(), g = colour.Green(), b = colour.Blue();
    if (high(r) && high(g) && high(b))
        return "white";
    if (high(r) && low(g) && low(b))
        return "red";
    if (low(r) && high(g) && low(b))
        return "lime";
    if (low(r) && low(g) && high(b))
        return "blue";
    if (high(r) && high(g) && low(b))
        return "yellow";
    if (low(r) && high(g) && high(b))
        return "cyan";
    if (high(r) && low(g) && high(b))
        return "magenta";
    if (low(r) && low(g) && low(b))
        return "black";
    return "other";
}

// The position is the photo's number less one, and the tests count on it: the fifth photo is cyan
// and the ninth lime. MakeColours indexes this table, so it can make nine photos at most.
const char* const COLOURS[] = {"red", "lime", "blue", "yellow", "cyan", "magenta", "black", "red", "lime"};

} // namespace

// ---------------------------------------------------------------- page table

TEST(PhotoPrintoutPages, CountsAndValidPagesFollowTheGrid)
{
    TestNode node;
    struct Case
    {
        int photos;  // -1: no list
        // A single page of -1 means the whole grid; another value names the one grid page to
        // print.
        int rows, columns, single;
        int count;
        std::vector<int> valid, invalid;
    };
    // The count is photos divided by cells, rounded up: 5 photos on 2 x 2 need 2 pages, 4 need 1.
    // With single page 3 the count is 1 and page 3 alone is valid, although five photos fill two
    // pages. Without photos the count is 0 and page 0 is the valid one.
    const Case cases[] = {
        {5, 2, 2, -1, 2, {1, 2}, {0, 3, -1}},
        {4, 2, 2, -1, 1, {1}, {0, 2}},
        {7, 2, 2, -1, 2, {1, 2}, {0, 3}},
        {5, 1, 1, -1, 5, {1, 5}, {0, 6}},
        {5, 2, 2, 3, 1, {3}, {1, 2, 4}},
        {0, 2, 2, -1, 0, {0}, {1, -1}},
        {-1, 1, 1, -1, 0, {0}, {1}},
    };
    for (const Case& c : cases) {
        Photos photos(&node);
        for (int i = 0; i < c.photos; ++i)
            photos.list.Append(new CIPhoto(wxString::Format(wxS("/p%d.jpg"), i)), true);
        PhotoPrintout printout;
        // Minus one passes no list at all, which must behave like an empty one. The loop above
        // adds nothing in that case.
        printout.SetItems(c.photos < 0 ? nullptr : &photos.list);
        printout.SetRows(c.rows);
        printout.SetColumns(c.columns);
        printout.SetSinglePage(c.single);
        const wxString where = wxString::Format(wxS("%d photos at %dx%d, single %d"), c.photos, c.rows, c.columns,
                                                c.single);
        EXPECT_EQ(c.count, printout.GetPageCount()) << where;
        for (int page : c.valid)
            EXPECT_TRUE(printout.IsPageValid(page)) << where << " page " << page;
        for (int page : c.invalid)
            EXPECT_FALSE(printout.IsPageValid(page)) << where << " page " << page;
        // HasPage counts the printed pages from 1, while IsPageValid takes grid pages: with single
        // page 3, HasPage(1) holds but IsPageValid(1) does not.
        EXPECT_TRUE(printout.HasPage(c.count)) << where;
        EXPECT_FALSE(printout.HasPage(c.count + 1)) << where;
        // The starting values of -1 differ from every expected result, so a value that was left
        // unset shows. Without photos the range is 1 to 0, an empty one.
        int minPage = -1, maxPage = -1, from = -1, to = -1;
        printout.GetPageInfo(&minPage, &maxPage, &from, &to);
        EXPECT_EQ(1, minPage) << where;
        EXPECT_EQ(c.count, maxPage) << where;
        EXPECT_EQ(1, from) << where;
        EXPECT_EQ(c.count, to) << where;
    }
}

// ---------------------------------------------------------------- skin

namespace {

// Puts the print tool's sections into the strip's skin by replacing its closing tag with them and
// a new closing tag, so that both the strip and the tool find their parts in one document.
wxString PrintSkin()
{
    wxString skin = test::STRIP_SKIN;
    skin.Replace(wxS("</Skin>"), wxS(R"(
  <PrintPhotos>
    <NumRows Type="Slider" ID="131" Graphic="track.png" ThumbGraphic="thumb.png" Min="1" Max="5"/>
    <NumCols Type="Slider" ID="132" Graphic="track.png" ThumbGraphic="thumb.png" Min="1" Max="5"/>
  </PrintPhotos>
  <PrintPreview><BackgroundColor Red="236" Green="239" Blue="243"/></PrintPreview>
  <PrintBottomPanelPageRef page_btn_prev="prev.png" page_btn_next="next.png"/>
</Skin>
)"));
    return skin;
}

class PrintFixture : public test::ShownParentFixture
{
protected:
    // The base goes first, since the skin and the pictures need what it sets up. The pictures
    // named by the skin have to be on disk before a test opens a window that shows them.
    void SetUp() override
    {
        ShownParentFixture::SetUp();
        ASSERT_TRUE(LoadSkin(PrintSkin()));
        WritePicture(wxS("track.png"), 100, 20, *wxLIGHT_GREY);
        WritePicture(wxS("thumb.png"), 10, 20, *wxBLACK);
        for (const char* name : {"prev.png", "next.png", "btn_landscape.png", "btn_portrait.png"})
            WritePicture(name, 100, 20, *wxLIGHT_GREY);
        WritePicture(wxS("wiz_btn_bottom.png"), 300, 24, *wxLIGHT_GREY);
    }

    // Solid JPEGs of the colours, in that order, in a list of the test node.
    std::unique_ptr<ContentList> MakeColours(int count, const wxSize& size = wxSize(64, 48))
    {
        auto list = std::make_unique<ContentList>(&m_node);
        list->SetMediaType(1);
        // The list frees its photos, so a tool or printout that borrows them has to go before the
        // list does.
        list->SetOwnsItems(true);
        for (int i = 0; i < count; ++i) {
            // The leading number keeps the files apart where the colours repeat: 0-red.jpg and
            // 7-red.jpg.
            const wxString path = m_media.File(wxString::Format(wxS("%d-%s.jpg"), i, COLOURS[i]));
            EXPECT_EQ(0, test::RunShell(wxString::Format(wxS("convert -size %dx%d xc:%s '%s'"), size.x, size.y,
                                                         COLOURS[i], path)));
            list->Append(new CIPhoto(path), true);
        }
        return list;
    }
};

} // namespace

// ---------------------------------------------------------------- drawing

class PhotoPrintoutGui : public PrintFixture
{
};

TEST_F(PhotoPrintoutGui, PrintsAPhotoScaledToItsCellLessTheGapsAndCentred)
{
    // The photo is larger than its cell, so it has to shrink. Its 3 to 2 shape is limited by the
    // width: 386 * 2 / 3 gives 257 rows, and of the 43 rows left in the cell of 300, 21 lie above
    // the photo.
    auto list = MakeColours(1, wxSize(3000, 2000));
    PhotoPrintout printout;
    printout.SetItems(list.get());
    test::Canvas canvas(800, 600);
    canvas.Dc().SetBackground(*wxWHITE_BRUSH);
    printout.SetRows(2);
    printout.SetColumns(2);
    printout.DrawPage(canvas.Dc(), 1, 0, 0);
    // A 400 x 300 cell less 7 pixels a side: 386 x 286, the photo 386 x 257.
    EXPECT_EQ(wxRect(7, 21, 386, 257), NonWhiteBox(canvas.Image()));
    EXPECT_STREQ("red", Named(test::Pixel(canvas.Image(), 200, 150)));
    EXPECT_FALSE(list->GetItem(0)->IsFullImageLoaded()) << "the printout keeps no full image it loaded";
}

TEST_F(PhotoPrintoutGui, PreviewEnlargesASmallThumbnailToFillTheCellsInnerBox)
{
    Photos photos(&m_node);
    // There is no such file, so whatever the preview draws can come from the thumbnail alone.
    auto* photo = new CIPhoto(wxS("/nowhere.jpg"));
    wxImage thumbnail(64, 48);
    thumbnail.SetRGB(wxRect(0, 0, 64, 48), 0, 0, 255);
    photo->SetThumbnail(thumbnail);
    photos.list.SetOwnsItems(true);
    photos.list.Append(photo, true);
    PhotoPrintout printout;
    printout.SetPreview(true);
    printout.SetItems(&photos.list);
    printout.SetRows(2);
    printout.SetColumns(2);
    test::Canvas canvas(800, 600);
    printout.DrawPage(canvas.Dc(), 1, 0, 0);
    // The height is the limit here: 286 * 4 / 3 is about 381, which fits into the width of 386.
    // The photo therefore starts right at the gap of 7 from the top and is centred sideways.
    const wxSize fitted = FitSizeToBox(64, 48, 386, 286);
    EXPECT_EQ(286, fitted.y);
    EXPECT_EQ(wxRect((400 - fitted.x) / 2, 7, fitted.x, 286), NonWhiteBox(canvas.Image()));
}

TEST_F(PhotoPrintoutGui, FifthPhotoOfFiveSitsInTheTopLeftCellOfPageTwo)
{
    auto list = MakeColours(5, wxSize(40, 30));
    PhotoPrintout printout;
    printout.SetItems(list.get());
    printout.SetRows(2);
    printout.SetColumns(2);
    test::Canvas canvas(800, 600);
    // Page 2 starts after the four photos of page 1, at index 4, which is the cyan one. The box
    // below covers the whole page, so it also shows that the other three cells stay empty.
    printout.DrawPage(canvas.Dc(), 2, 0, 0);
    const wxImage page = canvas.Image();
    const wxSize fitted = FitSizeToBox(40, 30, 386, 286);
    EXPECT_EQ(wxRect((400 - fitted.x) / 2, (300 - fitted.y) / 2, fitted.x, fitted.y), NonWhiteBox(page));
    EXPECT_STREQ("cyan", Named(test::Pixel(page, 200, 150)));

    // Margins move the grid inside them.
    test::Canvas framed(800, 600);
    // The first margin is the vertical one and the second the horizontal one. 50 above and below
    // and 100 at each side leave 600 x 500, so a cell is 300 x 250 and its inner box 286 x 236.
    printout.DrawPage(framed.Dc(), 2, 50, 100);
    const wxSize inMargins = FitSizeToBox(40, 30, 300 - 14, 250 - 14);
    EXPECT_EQ(wxRect(100 + (300 - inMargins.x) / 2, 50 + (250 - inMargins.y) / 2, inMargins.x, inMargins.y),
              NonWhiteBox(framed.Image()));
}

TEST_F(PhotoPrintoutGui, SinglePagePrintsThatGridPageAsItsPageOne)
{
    auto list = MakeColours(9, wxSize(40, 30));
    PhotoPrintout printout;
    printout.SetItems(list.get());
    printout.SetRows(2);
    printout.SetColumns(2);
    printout.SetSinglePage(3);
    test::Canvas canvas(800, 600);
    printout.SetDC(&canvas.Dc());
    // The printer asks for page 1 of 1, and the printout has to turn that into grid page 3. This
    // page starts at index 8 and holds the ninth photo alone.
    EXPECT_TRUE(printout.OnPrintPage(1));
    // The canvas is destroyed before the printout, which must not be left pointing at its DC.
    printout.SetDC(nullptr);
    const wxImage page = canvas.Image();
    EXPECT_STREQ("lime", Named(test::Pixel(page, 200, 150))) << "photo 9 in the first cell";
    EXPECT_STREQ("white", Named(test::Pixel(page, 600, 150)));
    EXPECT_STREQ("white", Named(test::Pixel(page, 200, 450)));
}

namespace {

// The desktop's printing of the printout, as its print dialog's "Print to
// File" draws it, into a PDF: the toolkit's printer context on the desktop's
// print context of each page, driven as the toolkit's printer drives it.
struct DesktopPrint
{
    // Borrowed; to be set before Run, and it must outlive that call.
    PhotoPrintout* printout = nullptr;
    wxPrintData data;
    // Exists from Begin to the end of Run, because it can be made only once the print context is
    // there.
    std::unique_ptr<wxPrinterDC> dc;

    // Called once before the first page. It is static because GTK takes a plain function; the
    // object comes back through the last argument given to g_signal_connect.
    static void Begin(GtkPrintOperation*, GtkPrintContext* context, gpointer self)
    {
        auto* print = static_cast<DesktopPrint*>(self);
        // The context has to be in the native data before the DC is made from that data, since the
        // DC draws on it.
        static_cast<wxGtkPrintNativeData*>(print->data.GetNativeData())->SetPrintContext(context);
        print->dc = std::make_unique<wxPrinterDC>(print->data);
        int width = 0, height = 0;
        print->dc->GetSize(&width, &height);
        print->printout->SetDC(print->dc.get());
        print->printout->SetPPIScreen(96, 96);
        print->printout->SetPPIPrinter(print->dc->GetResolution(), print->dc->GetResolution());
        // The page and the paper are given as the same rectangle, the full size of the DC, so a
        // grid centred on one is centred on the other.
        print->printout->SetPageSizePixels(width, height);
        print->printout->SetPaperRectPixels(wxRect(0, 0, width, height));
    }
    static void Draw(GtkPrintOperation*, GtkPrintContext*, int page, gpointer self)
    {
        auto* print = static_cast<DesktopPrint*>(self);
        print->dc->StartPage();
        // GTK counts pages from 0 and the printout from 1.
        print->printout->OnPrintPage(page + 1);
        print->dc->EndPage();
    }

    bool Run(const wxString& pdf)
    {
        // This carries the paper and orientation over to the native settings; the page setup below
        // reads them from there, so the order matters.
        data.ConvertToNative();
        GtkPrintSettings* settings = static_cast<wxGtkPrintNativeData*>(data.GetNativeData())->GetPrintConfig();
        GtkPrintOperation* operation = gtk_print_operation_new();
        // The page the toolkit sets up: the paper with its default margins.
        GtkPageSetup* setup = gtk_page_setup_new();
        gtk_page_setup_set_orientation(setup, gtk_print_settings_get_orientation(settings));
        GtkPaperSize* paper = gtk_print_settings_get_paper_size(settings);
        gtk_page_setup_set_paper_size_and_default_margins(setup, paper);
        // The getter returns a paper size of our own to free, whereas the settings still belong to
        // the native data and are not released here.
        gtk_paper_size_free(paper);
        gtk_print_operation_set_print_settings(operation, settings);
        gtk_print_operation_set_default_page_setup(operation, setup);
        // The number of pages must be known before drawing starts, as GTK sends one draw-page
        // signal for each.
        gtk_print_operation_set_n_pages(operation, printout->GetPageCount());
        gtk_print_operation_set_export_filename(operation, pdf.utf8_str());
        g_signal_connect(operation, "begin-print", G_CALLBACK(Begin), this);
        g_signal_connect(operation, "draw-page", G_CALLBACK(Draw), this);
        // Exporting shows no dialog and returns when the file is done, so Begin and Draw have both
        // run inside this call.
        const GtkPrintOperationResult result =
            gtk_print_operation_run(operation, GTK_PRINT_OPERATION_ACTION_EXPORT, nullptr, nullptr);
        // The printout lets go of the DC before the DC is deleted on the next line.
        printout->SetDC(nullptr);
        dc.reset();
        g_object_unref(setup);
        g_object_unref(operation);
        // An error or a cancelled operation gives another result and so counts as failure.
        return result == GTK_PRINT_OPERATION_RESULT_APPLY;
    }
};

} // namespace

// A page of two photos side by side, printed by the desktop in both
// orientations and rasterised by Ghostscript: each photo inside the sheet,
// the margins left and right (and top and bottom) alike.
TEST_F(PhotoPrintoutGui, DesktopPrintsCentreTheGridOnTheSheetInBothOrientations)
{
    auto list = MakeColours(2, wxSize(300, 200));
    test::TempDir out;
    for (const wxPrintOrientation orientation : {wxLANDSCAPE, wxPORTRAIT}) {
        const bool landscape = orientation == wxLANDSCAPE;
        SCOPED_TRACE(landscape ? "landscape" : "portrait");
        PhotoPrintout printout;
        printout.SetItems(list.get());
        // With two columns both photos land on one page, which is why a single output name without
        // a page number is enough for Ghostscript below.
        printout.SetColumns(2);
        DesktopPrint print;
        print.printout = &printout;
        print.data.SetPaperId(wxPAPER_A4);
        print.data.SetOrientation(orientation);
        const wxString pdf = out.File(landscape ? wxS("landscape.pdf") : wxS("portrait.pdf"));
        const wxString png = out.File(landscape ? wxS("landscape.png") : wxS("portrait.png"));
        ASSERT_TRUE(print.Run(pdf));
        // At 72 dpi one pixel is one point, so the distances measured below are in points.
        ASSERT_EQ(0, test::RunShell(wxS("gs -q -dNOPAUSE -dBATCH -sDEVICE=png16m -r72 -sOutputFile=") +
                                    test::ShellQuote(png) + wxS(" ") + test::ShellQuote(pdf)));
        const wxImage sheet(png, wxBITMAP_TYPE_PNG);
        ASSERT_TRUE(sheet.IsOk());
        EXPECT_EQ(landscape, sheet.GetWidth() > sheet.GetHeight());
        // Each half is measured by itself; a box over the whole sheet would join the two photos
        // into one.
        const int half = sheet.GetWidth() / 2;
        const wxRect first = NonWhiteBox(sheet, wxRect(0, 0, half, sheet.GetHeight()));
        const wxRect second = NonWhiteBox(sheet, wxRect(half, 0, sheet.GetWidth() - half, sheet.GetHeight()));
        EXPECT_STREQ("red", Named(test::Pixel(sheet, first.x + first.width / 2, first.y + first.height / 2)));
        EXPECT_STREQ("lime", Named(test::Pixel(sheet, second.x + second.width / 2, second.y + second.height / 2)));
        // 7 screen pixels of gap are 5 points: no photo touches the sheet's
        // edge, and each lies as far from the sheet's middle as the other.
        const int left = first.x, right = sheet.GetWidth() - 1 - second.GetRight();
        EXPECT_GE(left, 3);
        EXPECT_GE(right, 3);
        EXPECT_NEAR(left, right, 1) << "left " << left << ", right " << right;
        // The right edge of the first photo is its last drawn column, so this side comes out one
        // larger than the blank columns it spans. The tolerance of 2 covers that and one pixel of
        // rounding.
        EXPECT_NEAR(half - first.GetRight(), second.x - half, 2);
        EXPECT_NEAR(first.y, sheet.GetHeight() - 1 - first.GetBottom(), 1);
        EXPECT_EQ(first.y, second.y);
        // Kept for looking at; the result of the copy is not checked.
        test::RunShell(wxS("cp ") + test::ShellQuote(png) + wxS(" ") + test::ShellQuote(test::ArtefactFolder()));
    }
}

TEST_F(PhotoPrintoutGui, PreviewPagesOnlyToValidPagesAndDrawsInsideItsFrame)
{
    // The side pieces are 10 wide and the top and bottom ones 20 high. These sizes give the frame
    // that the drawing is measured against below.
    for (const char* name : {"printpreview_left.png", "printpreview_right.png"})
        WritePicture(name, 10, 10, *wxBLACK);
    for (const char* name : {"printpreview_top.png", "printpreview_bot.png", "printpreview_top_left.png",
                             "printpreview_bot_left.png", "printpreview_top_right.png", "printpreview_bot_right.png"})
        WritePicture(name, 10, 20, *wxBLACK);
    auto list = MakeColours(5, wxSize(40, 30));
    PhotoPrintout printout;
    printout.SetPreview(true);
    printout.SetItems(list.get());
    printout.SetRows(2);
    printout.SetColumns(2);
    auto* preview = new PhotoPrintPreview(m_parent, 5013, &printout, wxDefaultPosition, wxSize(420, 340));
    // A new preview is on page 0, before the first page, and PreviousPage must not lead below
    // that.
    EXPECT_EQ(0, preview->GetCurrentPage());
    preview->PreviousPage();
    EXPECT_EQ(0, preview->GetCurrentPage());
    preview->SetPage(1);
    preview->NextPage();
    EXPECT_EQ(2, preview->GetCurrentPage());
    // Five photos on 2 x 2 make two pages, so page 3 is refused and the page stays as it is. The
    // direct jump to page 7 is refused in the same way.
    preview->NextPage();
    EXPECT_EQ(2, preview->GetCurrentPage());
    preview->SetPage(7);
    EXPECT_EQ(2, preview->GetCurrentPage());

    // Page 2's photo in the first cell of the page within the frame: 10
    // pixels at the sides, 20 at the top and bottom.
    test::Canvas canvas(420, 340);
    preview->DrawPreview(canvas.Dc());
    const wxImage image = canvas.Image();
    EXPECT_STREQ("black", Named(test::Pixel(image, 5, 170)));
    // The frame leaves 400 x 300, so a cell is 200 x 150 and its inner box 186 x 136. The height
    // limits the 4 to 3 photo: it is about 181 wide and starts 27 pixels from the top.
    const int cellWidth = (420 - 20) / 2, cellHeight = (340 - 40) / 2;
    const wxSize fitted = FitSizeToBox(40, 30, cellWidth - 14, cellHeight - 14);
    EXPECT_EQ(wxRect(10 + (cellWidth - fitted.x) / 2, 20 + (cellHeight - fitted.y) / 2, fitted.x, fitted.y),
              NonWhiteBox(image, wxRect(10, 20, 400, 300)));
    preview->PreviousPage();
    EXPECT_EQ(1, preview->GetCurrentPage());
    // It draws the printout, which goes at the end of this scope.
    delete preview;
}

// ---------------------------------------------------------------- the tool

namespace {

// The tool printing to a PostScript file instead of through the desktop's
// print dialog; a cancelled dialog or the dialog's own choices on request.
class FilePrintPhotos : public PrintPhotos
{
public:
    using PrintPhotos::PrintPhotos;

    // Must be set before printing without the desktop dialog; Open does so.
    wxString file;
    bool cancel = false;
    // Stands for what the user changed in the dialog. It is handed back after the print, so the
    // file itself still has the tool's former paper and orientation.
    std::optional<wxPrintData> answer;
    // Counts each attempt that reaches the printer step, cancelled ones included. Zero means that
    // the tool refused earlier.
    int sends = 0;
    // Through the desktop's print dialog after all.
    bool desktopDialog = false;

protected:
    // Takes the place of the dialog in the tool's print path. True means printed, and data then
    // holds the settings for the tool to take over; on false data is left as it came, except where
    // the desktop's dialog was used.
    bool SendToPrinter(PhotoPrintout& printout, wxPrintData& data) override
    {
        ++sends;
        if (desktopDialog)
            return PrintPhotos::SendToPrinter(printout, data);
        if (cancel)
            return false;
        // A copy, so that the file mode and file name do not reach the tool's settings when the
        // print fails.
        wxPrintData toFile(data);
        toFile.SetPrintMode(wxPRINT_MODE_FILE);
        toFile.SetFilename(file);
        // All pages, or the single one, as the desktop's dialog hands them on.
        wxPrintDialogData dialogData(toFile);
        dialogData.SetFromPage(1);
        dialogData.SetToPage(printout.GetPageCount());
        wxPostScriptPrinter printer(&dialogData);
        // The last argument turns off the toolkit's own prompt, which would block the test.
        if (!printer.Print(this, &printout, false))
            return false;
        data = answer ? *answer : printer.GetPrintDialogData().GetPrintData();
        return true;
    }
};

} // namespace

class PrintPhotosGui : public PrintFixture
{
protected:
    // Deleted before the photos it borrows.
    std::unique_ptr<FilePrintPhotos> Open(ContentList* items)
    {
        // The id, name and style are given as for the real tool; a test looks the tool up by this
        // same name when the opener has made it.
        auto* tool = new FilePrintPhotos(items, m_parent, 6006, wxS("Print photos"), wxS("Print photos"),
                                         wxDefaultPosition, wxSize(640, 480),
                                         wxDEFAULT_FRAME_STYLE | wxFRAME_TOOL_WINDOW | wxFRAME_FLOAT_ON_PARENT,
                                         wxS("PrintPhoto"));
        EXPECT_TRUE(tool->IsCreated());
        tool->Show();
        tool->file = m_out.File(wxS("out.ps"));
        test::PumpEventsOnce();
        // The pointer deletes the tool at once when it leaves its scope. A test has to declare the
        // list before the tool, so that the tool goes first.
        return std::unique_ptr<FilePrintPhotos>(tool);
    }

    static wxString Shown(wxWindow* tool, int id)
    {
        // A missing window and a window of another kind both end as null here, so the test fails
        // with a readable "(none)" and does not crash.
        auto* label = dynamic_cast<wxTrnspStaticText*>(tool->FindWindow(id));
        return label ? label->GetShownLabel() : wxString(wxS("(none)"));
    }
    // The tool gets the button's event directly, with no need for the button to be found, visible
    // or enabled.
    static void Click(wxWindow* tool, int id)
    {
        wxCommandEvent click(wxEVT_BUTTON, id);
        tool->ProcessWindowEvent(click);
    }
    static void Slide(VDSlider* slider, int value)
    {
        ASSERT_NE(nullptr, slider);
        slider->SetValue(value);
        // Setting the value moves the slider; the event is sent by hand so that the tool hears of
        // it as it would after a drag.
        VDSliderEvent changed(wxEVT_VDSLIDER_CHANGED, slider->GetId(), value);
        changed.SetEventObject(slider);
        slider->GetEventHandler()->ProcessEvent(changed);
    }
    static void ChoosePaper(PrintPhotos* tool, wxPaperSize paper)
    {
        // The choice lists the papers in the order of the database, so an index in one is an index
        // in the other. The test of the paper choice checks that order.
        for (size_t i = 0; i < wxThePrintPaperDatabase->GetCount(); ++i) {
            if (wxThePrintPaperDatabase->Item(i)->GetId() != paper)
                continue;
            tool->GetPaperChoice()->SetSelection(static_cast<int>(i));
            // SetSelection sends no event of its own, so the tool would not notice the new paper
            // without this one.
            wxCommandEvent chosen(wxEVT_CHOICE, PrintPhotos::ID_PAPER);
            chosen.SetInt(static_cast<int>(i));
            tool->ProcessWindowEvent(chosen);
            return;
        }
        ADD_FAILURE() << "no paper " << paper;
    }
    // Works for papers in the toolkit's database only, since the lookup result is used without a
    // check.
    static wxString PaperName(wxPaperSize paper)
    {
        return wxThePrintPaperDatabase->FindPaperType(paper)->GetName();
    }

    // The PostScript file's pages as pictures at 30 dpi, through a PDF so
    // that each page keeps the orientation it was printed in. The toolkit's
    // PostScript pages turned to landscape lack the shift that brings them
    // back onto the paper (the desktop's printing has none of this); it is
    // added here, by the paper's short side in points (A4).
    std::vector<wxImage> Rasterise(const wxString& postscript)
    {
        const wxString pdf = m_out.File(wxS("out.pdf"));
        const wxString prefix = m_out.File(wxS("page"));
        // Changes the file in place. Only lines that are exactly "90 rotate" match, so a file
        // without them passes unchanged. 210 mm / 25.4 * 72 gives the 595.28 points, which makes
        // this right for A4 only.
        EXPECT_EQ(0, test::RunShell("sed -i 's/^90 rotate$/90 rotate 0 -595.28 translate/' " +
                                    test::ShellQuote(postscript)));
        EXPECT_EQ(0, test::RunShell("ps2pdf " + test::ShellQuote(postscript) + " " + test::ShellQuote(pdf)));
        EXPECT_EQ(0, test::RunShell("pdftoppm -r 30 -png " + test::ShellQuote(pdf) + " " + test::ShellQuote(prefix)));
        std::vector<wxImage> pages;
        wxArrayString files;
        // Takes every page picture in the folder, also those of an earlier call. A test that
        // prints twice has to remove the old ones first.
        wxDir::GetAllFiles(m_out.Path(), &files, wxS("page-*.png"));
        // The folder gives the files in no particular order, while the tests go by page number.
        files.Sort();
        for (const wxString& file : files)
            pages.emplace_back(file, wxBITMAP_TYPE_PNG);
        return pages;
    }

    // The colours at the centres of the four cells of a 2 x 2 page.
    static std::vector<std::string> Cells(const wxImage& page)
    {
        // Names the cells row by row from the top left. The centres lie at one and three quarters
        // of each side: on a page 351 wide, at columns 87 and 263.
        std::vector<std::string> names;
        for (int row = 0; row < 2; ++row)
            for (int column = 0; column < 2; ++column)
                names.push_back(Named(test::Pixel(page, page.GetWidth() * (2 * column + 1) / 4,
                                                  page.GetHeight() * (2 * row + 1) / 4)));
        return names;
    }

    test::TempDir m_out;
};

TEST_F(PrintPhotosGui, NavigatesThePagesOfTheGridAndFollowsTheStrip)
{
    auto list = MakeColours(7);
    auto tool = Open(list.get());
    EXPECT_EQ(wxS("1"), Shown(tool.get(), PrintPhotos::ID_CURRENT_PAGE));
    EXPECT_EQ(wxS("7"), Shown(tool.get(), PrintPhotos::ID_PAGE_COUNT));
    // The two sliders are moved one after the other, so the grid passes through 2 rows and 1
    // column with four pages. The labels are read once both are set and seven photos need two
    // pages.
    Slide(tool->GetRowsSlider(), 2);
    Slide(tool->GetColumnsSlider(), 2);
    EXPECT_EQ(wxS("2"), Shown(tool.get(), PrintPhotos::ID_ROWS_VALUE));
    EXPECT_EQ(wxS("2"), Shown(tool.get(), PrintPhotos::ID_COLUMNS_VALUE));
    EXPECT_EQ(wxS("1"), Shown(tool.get(), PrintPhotos::ID_CURRENT_PAGE));
    EXPECT_EQ(wxS("2"), Shown(tool.get(), PrintPhotos::ID_PAGE_COUNT));
    EXPECT_EQ(2, tool->GetPrintPrintout()->GetRows());
    EXPECT_EQ(2, tool->GetPrintPrintout()->GetColumns());

    Click(tool.get(), PrintPhotos::ID_NEXT_PAGE);
    EXPECT_EQ(wxS("2"), Shown(tool.get(), PrintPhotos::ID_CURRENT_PAGE));
    // Page 2 is the last one, so this second step must change neither the label nor the preview.
    Click(tool.get(), PrintPhotos::ID_NEXT_PAGE);
    EXPECT_EQ(wxS("2"), Shown(tool.get(), PrintPhotos::ID_CURRENT_PAGE));
    EXPECT_EQ(2, tool->GetPreview()->GetCurrentPage());
    Click(tool.get(), PrintPhotos::ID_PREVIOUS_PAGE);
    EXPECT_EQ(wxS("1"), Shown(tool.get(), PrintPhotos::ID_CURRENT_PAGE));

    // A click on the sixth photo in the strip.
    wxCommandEvent clicked(wxEVT_CONTENT_SELECTION_CHANGED, tool->GetId());
    // The event carries an index from 0: photo 5 at four a page lies on page 5 / 4 + 1 = 2.
    clicked.SetInt(5);
    tool->ProcessWindowEvent(clicked);
    EXPECT_EQ(wxS("2"), Shown(tool.get(), PrintPhotos::ID_CURRENT_PAGE));
    EXPECT_EQ(2, tool->GetPreview()->GetCurrentPage());

    // Taking a photo off the strip starts again at one photo a page.
    tool->GetStrip()->SetSelection(0);
    tool->GetStrip()->RemoveSelected();
    // The removal reaches the tool by a posted event, so the labels follow only after the loop has
    // run. With the grid back at one by one, the six photos left make six pages.
    EXPECT_TRUE(test::PumpUntil([&] { return Shown(tool.get(), PrintPhotos::ID_ROWS_VALUE) == wxS("1"); }));
    EXPECT_EQ(1, tool->GetRowsSlider()->GetValue());
    EXPECT_EQ(1, tool->GetColumnsSlider()->GetValue());
    EXPECT_EQ(wxS("1"), Shown(tool.get(), PrintPhotos::ID_COLUMNS_VALUE));
    EXPECT_EQ(wxS("1"), Shown(tool.get(), PrintPhotos::ID_CURRENT_PAGE));
    EXPECT_EQ(wxS("6"), Shown(tool.get(), PrintPhotos::ID_PAGE_COUNT));
}

TEST_F(PrintPhotosGui, WithoutPhotosShowsPageZeroUntilPhotosComeIn)
{
    auto tool = Open(nullptr);
    EXPECT_EQ(wxS("0"), Shown(tool.get(), PrintPhotos::ID_CURRENT_PAGE));
    EXPECT_EQ(wxS("0"), Shown(tool.get(), PrintPhotos::ID_PAGE_COUNT));
    EXPECT_EQ(0, tool->GetPreview()->GetCurrentPage());
    // With no page to go to, the step must leave the display at 0 and not move on to page 1.
    Click(tool.get(), PrintPhotos::ID_NEXT_PAGE);
    EXPECT_EQ(wxS("0"), Shown(tool.get(), PrintPhotos::ID_CURRENT_PAGE));

    const std::vector<wxString> paths = MakeJpegs(2);
    for (const wxString& path : paths)
        EXPECT_TRUE(tool->GetStrip()->AddFilePath(path));
    // The page count is the sign that the added photos have arrived; the current page must have
    // moved from 0 to 1 by then without a click.
    EXPECT_TRUE(test::PumpUntil([&] { return Shown(tool.get(), PrintPhotos::ID_PAGE_COUNT) == wxS("2"); }));
    EXPECT_EQ(wxS("1"), Shown(tool.get(), PrintPhotos::ID_CURRENT_PAGE));
}

TEST_F(PrintPhotosGui, PaperChoiceListsThePaperTypesAndShapesThePreview)
{
    auto list = MakeColours(1);
    auto tool = Open(list.get());
    wxChoice* paper = tool->GetPaperChoice();
    ASSERT_EQ(wxThePrintPaperDatabase->GetCount(), paper->GetCount());
    // Same names at the same places: the tool can use the selected index to look up the paper.
    for (unsigned i = 0; i < paper->GetCount(); ++i)
        EXPECT_EQ(wxThePrintPaperDatabase->Item(i)->GetName(), paper->GetString(i));
    EXPECT_EQ(PaperName(wxPAPER_A4), paper->GetStringSelection());
    // Its names are shown whole, at its 150 pixels or wider.
    EXPECT_GE(paper->GetSize().x, 150);
    EXPECT_GE(paper->GetSize().x, paper->GetBestSize().x);
    EXPECT_EQ(wxPAPER_A4, tool->GetPrintData().GetPaperId());
    EXPECT_EQ(wxLANDSCAPE, tool->GetPrintData().GetOrientation());
    EXPECT_TRUE(tool->GetLandscapeButton()->IsSelected());
    EXPECT_FALSE(tool->GetPortraitButton()->IsSelected());
    wxSize shown = tool->GetPreview()->GetSize();
    EXPECT_GT(shown.x, shown.y);
    // The preview takes the shape of the sheet, 297 by 210 mm or about 1.414. The tolerance allows
    // for rounding to whole pixels.
    EXPECT_NEAR(297.0 / 210.0, double(shown.x) / shown.y, 0.02);

    Click(tool.get(), PrintPhotos::ID_PORTRAIT);
    EXPECT_EQ(wxPORTRAIT, tool->GetPrintData().GetOrientation());
    EXPECT_TRUE(tool->GetPortraitButton()->IsSelected());
    shown = tool->GetPreview()->GetSize();
    EXPECT_LT(shown.x, shown.y);

    // Landscape-shaped paper with portrait latched stands upright.
    ChoosePaper(tool.get(), wxPAPER_A4_ROTATED);
    EXPECT_EQ(wxPAPER_A4_ROTATED, tool->GetPrintData().GetPaperId());
    shown = tool->GetPreview()->GetSize();
    EXPECT_LT(shown.x, shown.y);
    Click(tool.get(), PrintPhotos::ID_LANDSCAPE);
    shown = tool->GetPreview()->GetSize();
    EXPECT_GT(shown.x, shown.y);
}

TEST_F(PrintPhotosGui, PrintAllPrintsEveryPageAndPrintOnlyTheCurrentOne)
{
    auto list = MakeColours(7);
    auto tool = Open(list.get());
    Slide(tool->GetRowsSlider(), 2);
    Slide(tool->GetColumnsSlider(), 2);

    Click(tool.get(), PrintPhotos::ID_PRINT_ALL);
    ASSERT_EQ(1, tool->sends);
    std::vector<wxImage> pages = Rasterise(tool->file);
    ASSERT_EQ(2u, pages.size());
    for (const wxImage& page : pages)
        EXPECT_GT(page.GetWidth(), page.GetHeight()) << "landscape";
    EXPECT_EQ((std::vector<std::string>{"red", "lime", "blue", "yellow"}), Cells(pages[0]));
    // Three of the seven photos are left for the second page, so its last cell stays white.
    EXPECT_EQ((std::vector<std::string>{"cyan", "magenta", "black", "white"}), Cells(pages[1]));

    // The next print has a single page. A page-2.png left over from the first print would be
    // picked up again and counted as its second.
    wxRemoveFile(tool->file);
    for (int i : {1, 2})
        wxRemoveFile(m_out.File(wxString::Format(wxS("page-%d.png"), i)));
    Click(tool.get(), PrintPhotos::ID_NEXT_PAGE);
    Click(tool.get(), PrintPhotos::ID_PRINT);
    pages = Rasterise(tool->file);
    ASSERT_EQ(1u, pages.size());
    EXPECT_EQ((std::vector<std::string>{"cyan", "magenta", "black", "white"}), Cells(pages[0]));
    // The single page is in force for that one print only; if it stayed set, a later print of all
    // pages would give just one.
    EXPECT_EQ(-1, tool->GetPrintPrintout()->GetSinglePage());
}

TEST_F(PrintPhotosGui, SettingsFollowAPrintThatWentThroughAndNotACancelledOne)
{
    auto list = MakeColours(1);
    auto tool = Open(list.get());
    tool->cancel = true;
    Click(tool.get(), PrintPhotos::ID_PRINT_ALL);
    // The tool did ask for the print, so what follows shows the effect of the refusal and not of a
    // click that went nowhere.
    EXPECT_EQ(1, tool->sends);
    EXPECT_FALSE(wxFileExists(tool->file));
    EXPECT_EQ(PaperName(wxPAPER_A4), tool->GetPaperChoice()->GetStringSelection());
    EXPECT_TRUE(tool->GetLandscapeButton()->IsSelected());
    EXPECT_EQ(wxLANDSCAPE, tool->GetPrintData().GetOrientation());

    tool->cancel = false;
    wxPrintData chosen;
    // Both settings differ from the tool's A4 and landscape, so each check below can tell a
    // setting taken over from one left alone.
    chosen.SetPaperId(wxPAPER_LETTER);
    chosen.SetOrientation(wxPORTRAIT);
    tool->answer = chosen;
    Click(tool.get(), PrintPhotos::ID_PRINT);
    EXPECT_TRUE(wxFileExists(tool->file));
    EXPECT_EQ(PaperName(wxPAPER_LETTER), tool->GetPaperChoice()->GetStringSelection());
    EXPECT_EQ(wxPAPER_LETTER, tool->GetPrintData().GetPaperId());
    EXPECT_TRUE(tool->GetPortraitButton()->IsSelected());
    EXPECT_FALSE(tool->GetLandscapeButton()->IsSelected());
    const wxSize shown = tool->GetPreview()->GetSize();
    EXPECT_LT(shown.x, shown.y);
}

// The desktop's print dialog offers a print to a file in a folder the user
// can write: the documents folder, else the home folder, never the working
// folder.
TEST_F(PrintPhotosGui, PrintingToAFileIsOfferedInTheDocumentsFolderElseTheHomeFolder)
{
    test::HomeSandbox sandbox;
    const wxString documents = sandbox.File(wxS("Papiere"));
    const wxString userDirs = sandbox.File(wxS(".config/user-dirs.dirs"));
    auto list = MakeColours(1);
    struct Case
    {
        const char* what;
        bool documents;
    };
    // The order matters: the first case writes the file that names the documents folder and the
    // second removes it. The folder itself is still there then, but nothing names it, so the home
    // folder has to be offered.
    for (const Case& c : {Case{"a documents folder", true}, Case{"none", false}}) {
        SCOPED_TRACE(c.what);
        if (c.documents) {
            ASSERT_TRUE(test::WriteTextFile(userDirs, wxS("XDG_DOCUMENTS_DIR=\"$HOME/Papiere\"\n")));
            ASSERT_TRUE(wxFileName::Mkdir(documents));
        } else {
            ASSERT_TRUE(wxRemoveFile(userDirs));
        }
        // A new tool for each case, gone again at the end of the pass, so the name is free for the
        // next one.
        auto tool = Open(list.get());
        tool->desktopDialog = true;
        // Set up before the click, because the click does not return while the dialog is open.
        test::PrintDialogHand hand(test::PrintDialogHand::PRINT_TO_FILE);
        Click(tool.get(), PrintPhotos::ID_PRINT);
        ASSERT_TRUE(hand.Answered()) << "no print to a file offered";
        const wxFileName offered(hand.GetOfferedFile());
        EXPECT_EQ(offered.GetPath().ToStdString(), (c.documents ? documents : sandbox.Home()).ToStdString());
        EXPECT_TRUE(wxFileName::IsDirWritable(offered.GetPath()));
        EXPECT_EQ(1, hand.CountPrintedPages()) << offered.GetFullPath();
        wxRemoveFile(offered.GetFullPath());
    }
}

// Through the desktop's own dialog: a cancelled dialog changes nothing, and
// the printer chosen in a dialog that printed becomes the tool's.
TEST_F(PrintPhotosGui, ThePrinterChosenInTheDialogBecomesTheToolsAndACancelledDialogChangesNothing)
{
    test::HomeSandbox sandbox;
    auto list = MakeColours(1);
    auto tool = Open(list.get());
    tool->desktopDialog = true;
    {
        test::PrintDialogHand hand(test::PrintDialogHand::CANCEL);
        Click(tool.get(), PrintPhotos::ID_PRINT);
        ASSERT_TRUE(hand.Answered());
    }
    EXPECT_EQ("", tool->GetPrintData().GetPrinterName().ToStdString());

    test::PrintDialogHand hand(test::PrintDialogHand::PRINT_TO_FILE);
    Click(tool.get(), PrintPhotos::ID_PRINT);
    ASSERT_TRUE(hand.Answered()) << "no print to a file offered";
    EXPECT_EQ(1, hand.CountPrintedPages()) << hand.GetOfferedFile();
    // The tool's printer name starts out empty, so without this check the comparison below would
    // also hold if nothing had been chosen or taken over.
    EXPECT_FALSE(hand.GetChosenPrinter().empty());
    EXPECT_EQ(hand.GetChosenPrinter().ToStdString(), tool->GetPrintData().GetPrinterName().ToStdString());
}

// A print the desktop cannot write is reported with its cause and is not
// taken as printed: the tool keeps its own printer.
TEST_F(PrintPhotosGui, APrintThatFailsIsReportedAndChangesNothing)
{
    test::HomeSandbox sandbox;
    const wxString documents = sandbox.File(wxS("Papiere"));
    ASSERT_TRUE(test::WriteTextFile(sandbox.File(wxS(".config/user-dirs.dirs")),
                                    wxS("XDG_DOCUMENTS_DIR=\"$HOME/Papiere\"\n")));
    ASSERT_TRUE(wxFileName::Mkdir(documents));
    auto list = MakeColours(1);
    auto tool = Open(list.get());
    tool->desktopDialog = true;
    // The folder is locked for the rest of the test and after the tool was opened, so the failure
    // comes from the writing of the file.
    test::ReadOnlyFolder locked(documents);
    auto* log = new wxLogBuffer;
    // The buffer collects the report in place of a window. The former target is put back before
    // the first assertion that could leave the test early.
    wxLog* previous = wxLog::SetActiveTarget(log);
    test::PrintDialogHand hand(test::PrintDialogHand::PRINT_TO_FILE);
    Click(tool.get(), PrintPhotos::ID_PRINT);
    // Read before the buffer is deleted on the next line, where SetActiveTarget returns it as the
    // target just replaced.
    const wxString reported = log->GetBuffer();
    delete wxLog::SetActiveTarget(previous);
    ASSERT_TRUE(hand.Answered()) << "no print to a file offered";
    EXPECT_TRUE(reported.Contains(hand.GetOfferedFile())) << reported;
    EXPECT_FALSE(wxFileExists(hand.GetOfferedFile()));
    EXPECT_EQ("", tool->GetPrintData().GetPrinterName().ToStdString());
}

// The preview still draws the thumbnail of a photo whose file went (its
// folder renamed) or was cut short since: the print is refused with the
// reason, naming the file, and nothing is written instead of a blank cell.
// Mended, the same print writes both pages (pdfinfo counts them).
TEST_F(PrintPhotosGui, APhotoThatCannotBeReadIsRefusedNotPrintedBlank)
{
    const struct
    {
        const char* name;
        // A pattern for the shell that gets the quoted path up to three times. The .away behind
        // the closing quote joins it to one word, so the copy lies beside the photo.
        const char* spoil;
        // The rest of the message after the path, starting with the quote mark that closes the
        // file name.
        const char* why;
    } cases[] = {
        {"gone", "mv %s %s.away", "' is missing: its file was moved, renamed or deleted."},
        {"cut short", "cp %s %s.away && truncate -s 200 %s", "' cannot be read: it is damaged or cut short."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new recorder for each case, so the single message expected below belongs to this case.
        test::RecordingUserInterface ui;
        auto list = MakeColours(2, wxSize(640, 480));
        auto tool = Open(list.get());
        // With one photo a page the spoiled one is alone on page 2, behind a good page. The print
        // as a whole has to be refused, not stopped after page 1.
        Slide(tool->GetRowsSlider(), 1);
        Slide(tool->GetColumnsSlider(), 1);
        const wxString path = test::ShellQuote(list->GetItem(1)->GetPath());
        // Spoiled after the tool was opened, so the photo was sound when it came into the strip.
        ASSERT_EQ(0, test::RunShell(wxString::Format(c.spoil, path, path, path)));
        Click(tool.get(), PrintPhotos::ID_PRINT_ALL);
        // The refusal comes before the printer step, so no print dialog would have been shown.
        EXPECT_EQ(0, tool->sends);
        EXPECT_FALSE(wxFileExists(tool->file));
        ASSERT_EQ(1u, ui.messages.size());
        EXPECT_EQ(ui.messages[0].text, wxS("The picture '") + list->GetItem(1)->GetPath() + c.why +
                                           wxS(" Nothing was printed."));

        // Brings the whole photo back for both cases; where the file was cut short, this replaces
        // the stump.
        ASSERT_EQ(0, test::RunShell(wxString::Format(wxS("mv %s.away %s"), path, path)));
        Click(tool.get(), PrintPhotos::ID_PRINT_ALL);
        // One attempt in all: the refused print did not count, and the tool needs no reopening to
        // see the mended file.
        EXPECT_EQ(1, tool->sends);
        const wxString pdf = m_out.File(wxS("out.pdf"));
        ASSERT_EQ(0, test::RunShell("ps2pdf " + test::ShellQuote(tool->file) + " " + test::ShellQuote(pdf)));
        EXPECT_EQ(test::CaptureShell("pdfinfo " + test::ShellQuote(pdf) + " | awk '/^Pages:/ { print $2 }'"),
                  wxS("2"));
        // The next case uses the same file names and begins by checking that nothing was written.
        wxRemoveFile(tool->file);
        wxRemoveFile(pdf);
    }
}

TEST_F(PrintPhotosGui, OpenerOpensOneToolByItsName)
{
    auto list = MakeColours(2);
    ASSERT_TRUE(OpenPrintPhotos(list.get(), m_parent));
    // The opener returns no pointer, so the tool is found by its name and then owned here, which
    // deletes it before the list it borrows from.
    std::unique_ptr<PrintPhotos> open(dynamic_cast<PrintPhotos*>(wxWindow::FindWindowByName(wxS("PrintPhoto"))));
    ASSERT_NE(nullptr, open);
    EXPECT_EQ(6006, open->GetId());
    EXPECT_EQ(2, open->GetItems()->GetCount());
    // Refused because the first tool is still open under that name; opening without a list is not
    // in itself an error.
    EXPECT_FALSE(OpenPrintPhotos(nullptr, m_parent));
}
