/*
 * Drives a sticker page in a shown window and checks both its state and the pixels it draws: the
 * sheet preview, the background, text fitting, selection and dragging. A test sets the page up
 * with NewPage, directly or through EditAtZoom, adds items, and then paints, renders or sends
 * mouse events. Positions and sizes of items are in design units, while mouse input and
 * screenshots are in window pixels; AtDesign converts between them with the page's origin and
 * zoom. The origin is therefore read only after the page has been painted or captured.
 */
#include "core/AppEvents.h"
#include "core/PictureSizing.h"
#include "projects/StickersPage.h"
#include "tests/common/WindowTreeDump.h"
#include "tests/projects/StickersPageFixture.h"
#include "tests/ui/Canvas.h"

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>

#include <cstdlib>
#include <string>

namespace {

using test::Address30;

// Adds nothing to the fixture but gives these tests a suite name of their own. Each test runs on a
// new object, so the frame, the page, the folder and the notice counters start afresh.
class StickersPageGui : public test::StickersPageFixture
{
};

TEST_F(StickersPageGui, NewPageSizesTheDesignAndFillsTheRange)
{
    m_page->NewPage(wxS("labels"), Address30());
    // Layout lengths are thousandths of an inch and the result is truncated: at 96 ppi, 2625 x
    // 1000 becomes 252 x 96.
    EXPECT_EQ(m_page->GetPageSize(),
              wxSize(static_cast<int>(2625 / 1000.0 * m_ppi.x), static_cast<int>(1000 / 1000.0 * m_ppi.y)));
    EXPECT_EQ(m_page->GetFrom(), 1);
    EXPECT_EQ(m_page->GetTo(), 30);
    EXPECT_TRUE(m_page->m_modified);
    EXPECT_GT(m_page->GetZoom(), 0);
}

TEST_F(StickersPageGui, PreviewFillsOnlyThePrintRange)
{
    m_page->NewPage(wxS("labels"), Address30());
    m_page->SetPageColour(wxColour(200, 0, 0));
    // Labels 5 to 7 cross a row boundary: 5 and 6 end the second row of three and 7 starts the
    // third.
    m_page->SetPrintRange(5, 7);
    const wxImage shot = test::CaptureScreen(m_page);
    ASSERT_TRUE(shot.IsOk());
    test::SaveScreenshot(m_page, wxS("stickers_preview"));

    // Where the preview puts the labels, from the screen's resolution.
    const StickerLayout l = Address30();
    const wxSize page = m_page->GetPageSize();
    // Each length is truncated to whole pixels before the sum is formed. At 96 ppi the margin is
    // 17 and the gap 12, so the sheet is 2 * 12 + 3 * 252 + 2 * 17 = 814 wide. The rows add no
    // gap, as Address30 sets no SpaceV.
    const int ml = static_cast<int>(l.MarginLeft / 1000.0 * m_ppi.x);
    const int sh = static_cast<int>(l.SpaceH / 1000.0 * m_ppi.x);
    const int mt = static_cast<int>(l.MarginTop / 1000.0 * m_ppi.y);
    const int sheetWidth = (l.Columns - 1) * sh + l.Columns * page.x + 2 * ml;
    const int sheetHeight = l.Rows * page.y + 2 * mt;
    const wxSize client = m_page->GetClientSize();
    const wxSize fitted = FitSizeToBox(sheetWidth, sheetHeight, client.x, client.y, true);
    const float s = float(fitted.x) / sheetWidth;
    const wxPoint origin = m_page->GetOrigin();
    // The sheet is centred in the width it leaves free; if it takes the full width, the origin is
    // 0.
    EXPECT_EQ(origin.x, fitted.x < client.x ? (client.x - fitted.x) / 2 : 0);

    const int labelWidth = static_cast<int>(page.x * s);
    const int labelHeight = static_cast<int>(page.y * s);
    for (int n = 1; n <= 30; ++n) {
        const int row = (n - 1) / 3;
        const int column = (n - 1) % 3;
        // The margin, label and gap are scaled and truncated one by one, not as a sum, since the
        // lost fractions would otherwise shift the later columns.
        const int x = origin.x + static_cast<int>(ml * s) + column * (labelWidth + static_cast<int>(sh * s));
        const int y = origin.y + static_cast<int>(mt * s) + row * labelHeight;
        const wxColour expected = n >= 5 && n <= 7 ? wxColour(200, 0, 0) : *wxWHITE;
        // The middle of the label is sampled, which leaves room for a pixel of rounding at its
        // edges.
        EXPECT_EQ(test::Pixel(shot, x + labelWidth / 2, y + labelHeight / 2), expected) << "label " << n;
    }
    // The sheet's black outline, white inside.
    EXPECT_EQ(test::Pixel(shot, origin.x, origin.y + fitted.y / 2), *wxBLACK);
    EXPECT_EQ(test::Pixel(shot, origin.x + fitted.x - 1, origin.y + fitted.y / 2), *wxBLACK);
    EXPECT_EQ(test::Pixel(shot, origin.x + 2, origin.y + 2), *wxWHITE);
}

TEST_F(StickersPageGui, BackgroundZoomCoversTheDesign)
{
    m_page->NewPage(wxS("test"), DesignOf(400, 200));
    ASSERT_EQ(m_page->GetPageSize(), wxSize(400, 200));
    struct Case
    {
        int width;
        int height;
        int percent;
    };
    // The larger of the two ratios, so that neither side falls short of the
    // design; never below 10 %.
    const Case cases[] = {{300, 600, 133}, {800, 400, 50}, {200, 150, 200}, {400, 100, 200},
                          {100, 50, 400},  {8000, 4000, 10}};
    // For example, 400 x 100 has the ratios 1 and 2 and gets 200 percent, while 8000 x 4000 would
    // need 5 percent and is held at 10. The cases share one page, so each picture replaces the one
    // before.
    for (const Case& c : cases) {
        const wxString path = m_dir.File(wxString::Format(wxS("bg%dx%d.png"), c.width, c.height));
        ASSERT_TRUE(test::MakePicture(path, c.width, c.height, wxS("green")));
        EXPECT_EQ(m_page->SetBackgroundImage(path), c.percent) << c.width << "x" << c.height;
        EXPECT_EQ(m_page->GetBackgroundPath(), path);
        EXPECT_EQ(m_page->GetBackgroundPosition(), wxPoint(0, 0));
    }
    // A picture that cannot be loaded gives -1 and also removes the background set before it, path
    // included.
    EXPECT_EQ(m_page->SetBackgroundImage(m_dir.File(wxS("missing.png"))), -1);
    EXPECT_FALSE(m_page->HasBackgroundImage());
    EXPECT_TRUE(m_page->GetBackgroundPath().empty());
}

// The label sheets the program ships, smallest first.
const struct ShippedLabel
{
    const char* name;
    // In thousandths of an inch, as in StickerLayout: 1750 x 500 is 168 x 48 pixels at 96 ppi.
    int width;
    int height;
} kShippedLabels[] = {{"Return Address 80", 1750, 500}, {"Address 30", 2625, 1000}, {"Shipping 10", 4000, 2000}};

StickerLayout LabelOf(const ShippedLabel& label)
{
    // The 3 x 10 grid and the margins of Address30 stay as they are, whatever the label. That is
    // enough for tests that render a single design and never look at the sheet.
    StickerLayout layout = Address30();
    layout.Width = label.width;
    layout.Height = label.height;
    return layout;
}

bool IsGreen(const wxColour& colour)
{
    // The photos' rgb(0,160,0) passes. An even blend of it with white has red and blue near 127
    // and fails, so an edge that is only half covered counts as not green.
    return colour.Green() > 100 && colour.Red() < 60 && colour.Blue() < 60;
}

// The pixels of the bitmap's outermost rows and columns that are not green.
int StripPixels(const wxImage& image)
{
    int strip = 0;
    const int w = image.GetWidth();
    const int h = image.GetHeight();
    for (int x = 0; x < w; ++x)
        strip += !IsGreen(test::Pixel(image, x, 0)) + !IsGreen(test::Pixel(image, x, h - 1));
    // Corner pixels are counted in both loops, which does not matter to a caller that expects 0.
    for (int y = 0; y < h; ++y)
        strip += !IsGreen(test::Pixel(image, 0, y)) + !IsGreen(test::Pixel(image, w - 1, y));
    return strip;
}

TEST_F(StickersPageGui, PhotoReachesEveryEdgeOfTheLabelAtEveryScale)
{
    // Photos of other shapes than the labels, as the chooser hands them back.
    const wxSize photos[] = {{200, 150}, {150, 300}, {600, 100}, {37, 11}};
    // The editor's zooms, 1, and the printout's 600 dpi over a 96 dpi screen.
    const float scales[] = {0.7f, 1.0f, 2.09f, 6.25f};
    for (const ShippedLabel& label : kShippedLabels) {
        m_page->NewPage(wxS("labels"), LabelOf(label));
        const wxSize page = m_page->GetPageSize();
        // The odd 37 x 11 photo is sensitive to rounding. On a design 168 wide it needs a zoom of
        // 4.5405; cut to 454 percent it would be 167.98 wide, and truncating that leaves one
        // column bare.
        for (const wxSize& photo : photos) {
            const wxString path = m_dir.File(wxString::Format(wxS("photo%dx%d.png"), photo.x, photo.y));
            ASSERT_TRUE(test::MakePicture(path, photo.x, photo.y, wxS("rgb(0,160,0)")));
            ASSERT_GT(m_page->SetBackgroundImage(path), 0);
            for (const float scale : scales) {
                // The bitmap's size is truncated just as the design's size is, so the photo has to
                // cover whole pixels at fractional scales too.
                const wxSize size(static_cast<int>(page.x * scale), static_cast<int>(page.y * scale));
                const wxImage design = m_page->RenderBitmap(size, scale, true).ConvertToImage();
                ASSERT_TRUE(design.IsOk());
                EXPECT_EQ(StripPixels(design), 0)
                    << label.name << ", photo " << photo.x << "x" << photo.y << ", scale " << scale;
            }
        }
    }
}

TEST_F(StickersPageGui, PhotoLinesUpWithTheLabelOutlineOnScreen)
{
    // A cut line like the shipped ones: grey, two pixels wide, round corners.
    ASSERT_TRUE(wxFileName::Mkdir(m_dir.Path() + wxS("/templates"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    // 525 x 200 has the proportions of the 2625 x 1000 label. The canvas and the fill are
    // transparent, so the photo can show through inside the outline.
    ASSERT_EQ(test::RunShell(wxS("convert -size 525x200 xc:none -fill none -stroke '#9aa5b1' -strokewidth 2 "
                                 "-draw 'roundrectangle 1,1 524,199 16,16' ") +
                             test::ShellQuote(m_dir.Path() + wxS("/templates/address30.png"))),
              0);
    StickerLayout layout = Address30();
    // A bare file name, found in the templates folder that the fixture gave to the page. The
    // picture has to be there before the page is captured.
    layout.Template = wxS("address30.png");
    m_page->NewPage(wxS("labels"), layout);
    const wxString photo = m_dir.File(wxS("photo.png"));
    ASSERT_TRUE(test::MakePicture(photo, 200, 150, wxS("rgb(0,160,0)")));
    ASSERT_GT(m_page->SetBackgroundImage(photo), 0);
    m_page->m_editingEnabled = true;
    m_page->Refresh();
    const wxImage shot = test::CaptureScreen(m_page);
    ASSERT_TRUE(shot.IsOk());
    test::SaveScreenshot(m_page, wxS("stickers_edit_photo"));

    const wxPoint origin = m_page->GetOrigin();
    const float zoom = m_page->GetZoom();
    const wxSize page = m_page->GetPageSize();
    // The label's size in the window, truncated from design units. No zoom is set in this test, so
    // the page's own choice is read back.
    const wxSize shown(static_cast<int>(page.x * zoom), static_cast<int>(page.y * zoom));
    // Just inside the cut line on all four sides, away from the round corners.
    const int inset = 8;
    // ASSERT ends the test at the first bad pixel, where EXPECT would report a whole row of them.
    for (int x = origin.x + 20; x < origin.x + shown.x - 20; ++x) {
        ASSERT_TRUE(IsGreen(test::Pixel(shot, x, origin.y + inset))) << "top, x " << x - origin.x;
        ASSERT_TRUE(IsGreen(test::Pixel(shot, x, origin.y + shown.y - 1 - inset))) << "bottom, x " << x - origin.x;
    }
    for (int y = origin.y + 20; y < origin.y + shown.y - 20; ++y) {
        ASSERT_TRUE(IsGreen(test::Pixel(shot, origin.x + inset, y))) << "left, y " << y - origin.y;
        ASSERT_TRUE(IsGreen(test::Pixel(shot, origin.x + shown.x - 1 - inset, y))) << "right, y " << y - origin.y;
    }
    // Nothing of the photo outside the label.
    if (origin.x > 0) {
        EXPECT_FALSE(IsGreen(test::Pixel(shot, origin.x - 1, origin.y + shown.y / 2)));
    }
    // If the label reaches the edge of the window there is no pixel beyond it to read, so the
    // check is skipped.
    if (origin.x + shown.x < shot.GetWidth()) {
        EXPECT_FALSE(IsGreen(test::Pixel(shot, origin.x + shown.x, origin.y + shown.y / 2)));
    }
    if (origin.y > 0) {
        EXPECT_FALSE(IsGreen(test::Pixel(shot, origin.x + shown.x / 2, origin.y - 1)));
    }
}

// The rightmost and lowest pixel of the text colour in the image, or -1.
wxPoint FarthestInk(const wxImage& image, const wxColour& ink)
{
    // The two maxima are kept apart, so the result is the far corner of the inked area and need
    // not be an inked pixel itself.
    wxPoint far(-1, -1);
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) {
            const wxColour pixel = test::Pixel(image, x, y);
            // The channel differences are summed. For ink (0, 0, 200), white is 565 away and an
            // even blend with white about 280, so the limit of 120 leaves out the pale fringe of
            // smoothed letters.
            if (std::abs(pixel.Red() - ink.Red()) + std::abs(pixel.Green() - ink.Green()) +
                    std::abs(pixel.Blue() - ink.Blue()) < 120) {
                far.x = std::max(far.x, x);
                far.y = std::max(far.y, y);
            }
        }
    }
    return far;
}

TEST_F(StickersPageGui, TextsShrinkToFitTheSmallestLabelsAlikeOnScreenAndInPrint)
{
    struct Case
    {
        const ShippedLabel& label;
        const char* text;
        int size;
        // Whether the text fits at its own size.
        bool fitsAsItIs;
    };
    const Case cases[] = {
        {kShippedLabels[0], "Garden 2026", 24, false},
        {kShippedLabels[0], "Garden 2026\n12 Elm Road", 24, false},
        {kShippedLabels[0], "Hi", 12, true},
        {kShippedLabels[1], "Garden 2026 summer party", 24, false},
        {kShippedLabels[1], "Garden 2026", 24, true},
        {kShippedLabels[2], "Garden 2026", 36, true},
    };
    const wxColour ink(0, 0, 200);
    for (const Case& c : cases) {
        m_page->NewPage(wxS("labels"), LabelOf(c.label));
        m_page->m_editingEnabled = false;
        ASSERT_TRUE(m_page->AddText(wxS("Sans"), c.size, false, false, false, 0, ink));
        m_page->SetText(wxString::FromUTF8(c.text));
        // AddText selects the text it adds, which is why SetText and this call reach it.
        SBText* text = m_page->GetSelectedText();
        ASSERT_TRUE(text);
        const wxSize page = m_page->GetPageSize();
        const std::string what = std::string(c.label.name) + ", " + c.text;

        // Its extent at its own size, at zoom 1.
        wxBitmap surface(10, 10);
        wxMemoryDC measure(surface);
        measure.SetFont(text->GetScaledFont(1.0f));
        wxCoord ownWidth = 0;
        wxCoord ownHeight = 0;
        measure.GetMultiLineTextExtent(text->GetText(), &ownWidth, &ownHeight);
        measure.SelectObject(wxNullBitmap);
        // The text starts at 10 and has to end 10 before the far side, which takes 20 from each
        // dimension: 168 x 48 leaves 148 x 28. The assertion confirms the table's flag with the
        // fonts in use, so that the right branch is tested below.
        ASSERT_EQ(ownWidth <= page.x - 20 && ownHeight <= page.y - 20, c.fitsAsItIs) << what;

        // Screen, zoom 1, and the printout's scale: the same fit, within the margin of 10.
        float widths[3] = {};
        const float scales[] = {m_page->GetZoom(), 1.0f, 6.25f};
        for (int i = 0; i < 3; ++i) {
            const float scale = scales[i];
            const wxSize size(static_cast<int>(page.x * scale), static_cast<int>(page.y * scale));
            // Rendering fits the text and updates its width and height, so these are read
            // afterwards.
            const wxImage design = m_page->RenderBitmap(size, scale, true).ConvertToImage();
            ASSERT_TRUE(design.IsOk());
            EXPECT_LE(text->PosX + text->Width, page.x - 10) << what << ", scale " << scale;
            EXPECT_LE(text->PosY + text->Height, page.y - 10) << what << ", scale " << scale;
            const wxPoint far = FarthestInk(design, ink);
            EXPECT_GT(far.x, 0) << what << ", nothing drawn at scale " << scale;
            // Pixels of the bitmap, hence the factor of scale; the item's own rectangle above is
            // in design units at any scale.
            EXPECT_LT(far.x, static_cast<int>((page.x - 10) * scale)) << what << ", scale " << scale;
            EXPECT_LT(far.y, static_cast<int>((page.y - 10) * scale)) << what << ", scale " << scale;
            // A text that fits must keep its size, give or take what fonts lose in scaling. A
            // shrunk one has to come near the limit on one side only, since the tighter side
            // decides: in a room of 148 x 28, 133.2 wide or 22.4 high is enough.
            if (c.fitsAsItIs) {
                EXPECT_NEAR(text->Width, ownWidth, ownWidth * 0.1) << what << ", shrunk at scale " << scale;
            } else {
                // Shrunk no further than needed: within a tenth of the room.
                EXPECT_TRUE(text->Width >= (page.x - 20) * 0.9 || text->Height >= (page.y - 20) * 0.8)
                    << what << ", " << text->Width << "x" << text->Height << " at scale " << scale;
            }
            widths[i] = text->Width;
        }
        // Both widths are in design units, so they can be compared although one was drawn 6.25
        // times larger.
        EXPECT_NEAR(widths[2], widths[1], widths[1] * 0.1) << what << ": print and screen differ";
        // The nominal size is the user's, whatever was drawn.
        EXPECT_EQ(text->GetSize(), c.size) << what;
    }
}

TEST_F(StickersPageGui, ATextTooLongForTheLabelStopsAtSixPointsAndIsCutAtItsEdge)
{
    m_page->NewPage(wxS("labels"), LabelOf(kShippedLabels[0]));
    ASSERT_TRUE(m_page->AddText(wxS("Sans"), 24, false, false, false, 0, *wxBLUE));
    const wxString words = wxS("Garden party at number 20 on the first Sunday of June, everyone welcome");
    m_page->SetText(words);
    SBText* text = m_page->GetSelectedText();
    const wxSize page = m_page->GetPageSize();
    const wxImage design = m_page->RenderBitmap(page, 1.0f, true).ConvertToImage();
    ASSERT_TRUE(design.IsOk());

    wxBitmap surface(10, 10);
    wxMemoryDC measure(surface);
    // Derived from the text's own font, so that only the point size differs from what the page
    // uses.
    wxFont six = text->GetScaledFont(1.0f);
    six.SetPointSize(6);
    measure.SetFont(six);
    wxCoord width = 0;
    wxCoord height = 0;
    measure.GetMultiLineTextExtent(words, &width, &height);
    // An exact match is possible because both are measured at scale 1 with the same font. It shows
    // that the shrinking stopped at 6 points although the text is still too wide.
    EXPECT_EQ(wxSize(text->Width, text->Height), wxSize(width, height));
    EXPECT_GT(text->PosX + text->Width, page.x);
    // Drawn up to the label's edge, and no further: the design is the label.
    EXPECT_EQ(design.GetSize(), page);
    // The ink has to run into the right-hand margin of 10. The last column itself is not demanded,
    // as it may fall between two letters.
    EXPECT_GE(FarthestInk(design, *wxBLUE).x, page.x - 10);
}

TEST_F(StickersPageGui, ClicksSelectTheTopmostItemAndTellTheParentLater)
{
    EditAtZoom(1.0f);
    ASSERT_TRUE(m_page->AddClipart(Clipart(wxS("a.png"), 60, 40, wxS("red"))));
    SBItem* first = m_page->GetSelected();
    ASSERT_TRUE(m_page->AddClipart(Clipart(wxS("b.png"), 60, 40, wxS("blue"))));
    // Both pictures are placed at (10, 10) with the same size, so the second hides the first
    // completely. The pointers stay usable because no item is deleted in this test.
    SBItem* second = m_page->GetSelected();
    ASSERT_TRUE(m_page->AddText(wxS("Sans"), 12, false, false, false, 0, *wxBLACK));
    m_page->SetText(wxS("Hello"));
    SBItem* text = m_page->GetSelected();
    text->PosX = 200;
    text->PosY = 100;
    // Items moved through their fields are painted before the clicks. The points in the table
    // below are computed when it is built, so the origin and zoom must be settled by then.
    ASSERT_TRUE(test::RepaintOnScreen(m_page));
    EXPECT_FALSE(first->selected);

    struct Step
    {
        const char* what;
        wxPoint at;
        bool sendBack;
        SBItem* selection;
        int selectedNotices;
        int deselectedNotices;
    };
    // The order counts, as each step starts from the selection the last one left; the first starts
    // with the text selected. A deselected notice goes out when the selection changes to anything
    // but a text, even from one picture to another, as the third step shows.
    const Step steps[] = {
        {"the later of two overlapping items", AtDesign(30, 30), false, second, 0, 1},
        {"the same item again: no notice", AtDesign(30, 30), false, second, 0, 0},
        {"after SendToBack the other one", AtDesign(30, 30), true, first, 0, 1},
        {"a text", AtDesign(205, 105), false, text, 1, 0},
        {"nothing", AtDesign(390, 10), false, nullptr, 0, 1},
    };
    for (const Step& step : steps) {
        // Acts on the selected item, here the second picture, and so uncovers the first.
        if (step.sendBack)
            m_page->SendToBack();
        m_textSelected = m_textDeselected = 0;
        Click(step.at);
        EXPECT_EQ(m_page->GetSelected(), step.selection) << step.what;
        // Queued: nothing reached the parent before the event loop ran.
        EXPECT_EQ(m_textSelected + m_textDeselected, 0) << step.what;
        test::PumpEventsOnce();
        EXPECT_EQ(m_textSelected, step.selectedNotices) << step.what;
        EXPECT_EQ(m_textDeselected, step.deselectedNotices) << step.what;
        // The flag in the items and the page's own selection have to agree: one flagged item, or
        // none.
        int flagged = 0;
        for (SBItem* item : m_page->GetItems())
            flagged += item->selected ? 1 : 0;
        EXPECT_EQ(flagged, step.selection ? 1 : 0) << step.what;
    }
}

TEST_F(StickersPageGui, PreviewIgnoresClicksAndDrags)
{
    EditAtZoom(1.0f);
    ASSERT_TRUE(m_page->AddClipart(Clipart(wxS("a.png"), 60, 40, wxS("red"))));
    SBItem* item = m_page->GetSelected();
    m_page->m_editingEnabled = false;
    // Cleared because setting up the page and adding the picture may have set it; after the input
    // it must still be false.
    m_page->m_modified = false;
    ASSERT_TRUE(test::RepaintOnScreen(m_page));
    m_textSelected = m_textDeselected = 0;
    // Plain window pixels instead of AtDesign, as the preview shows the sheet and not the single
    // design.
    Click(wxPoint(5, 5));
    Drag(wxPoint(5, 5), 10, 10, 3);
    test::PumpEventsOnce();
    // The picture is still selected, so the click neither picked another item nor cleared the
    // selection.
    EXPECT_EQ(m_page->GetSelected(), item);
    EXPECT_EQ(RectOf(item), wxRect(10, 10, 60, 40));
    EXPECT_FALSE(m_page->m_modified);
    EXPECT_EQ(m_textSelected + m_textDeselected, 0);
}

TEST_F(StickersPageGui, DraggingAtHalfZoomKeepsItemsOnThePageAndLargeEnough)
{
    EditAtZoom(0.5f);
    ASSERT_TRUE(m_page->AddClipart(Clipart(wxS("a.png"), 60, 40, wxS("red"))));
    SBItem* item = m_page->GetSelected();
    ASSERT_EQ(RectOf(item), wxRect(10, 10, 60, 40));
    // The right edge, half way down: window pixel 35 of the item's grown rectangle.
    const wxPoint rightEdge = AtDesign(10 + 60 - 1, 30);

    // Shrunk by 4 design units a step (2 pixels): 20 units (10 pixels) is the least.
    Drag(rightEdge, -2, 0, 15);
    // Ten of the 15 steps take the width from 60 to 20; the other five would go below the minimum
    // and are refused.
    EXPECT_EQ(RectOf(item), wxRect(10, 10, 20, 40));

    // Widened 40 units a step: 380 fits the 400-unit page, 420 would not.
    Drag(AtDesign(10 + 20 - 1, 30), 20, 0, 12);
    // Nine steps of 40 lead from 20 to 380. Another would put the right side at 10 + 420 = 430,
    // past the page's 400, so the last three do nothing.
    EXPECT_EQ(RectOf(item), wxRect(10, 10, 380, 40));
    // A refused step's movement is lost: 40 pixels out and 20 back narrow it.
    const wxPoint edge = AtDesign(10 + 380 - 1, 30);
    // Sent one by one because Drag moves in equal steps. The first motion asks for 380 + 80 and is
    // refused, but the next is measured from where it ended: 20 pixels back are 40 units, which
    // leaves 340.
    Mouse(wxEVT_LEFT_DOWN, edge, true);
    Mouse(wxEVT_MOTION, edge + wxPoint(40, 0), true);
    Mouse(wxEVT_MOTION, edge + wxPoint(20, 0), true);
    Mouse(wxEVT_LEFT_UP, edge + wxPoint(20, 0), false);
    EXPECT_EQ(RectOf(item), wxRect(10, 10, 340, 40));

    // Moved from inside; never past the top-left corner.
    Drag(AtDesign(100, 30), -4, -4, 10);
    // Each step moves by 8 units. The first gives (2, 2); the next would give -6 and is refused as
    // a whole, not cut off at 0.
    EXPECT_EQ(RectOf(item), wxRect(2, 2, 340, 40));
    EXPECT_TRUE(m_page->m_modified);
}

TEST_F(StickersPageGui, TextsAreMovedFromTheirEdgesAndSizedByTheirText)
{
    EditAtZoom(0.5f);
    ASSERT_TRUE(m_page->AddText(wxS("Sans"), 24, false, false, false, 0, *wxBLACK));
    SBText* text = m_page->GetSelectedText();
    ASSERT_TRUE(text);
    // A text without words still gets a 15 x 15 rectangle.
    EXPECT_EQ(RectOf(text), wxRect(10, 10, 15, 15));
    m_page->SetText(wxS("Hello\nthere"));
    ASSERT_TRUE(test::RepaintOnScreen(m_page));

    wxMemoryDC measure;
    wxBitmap surface(10, 10);
    measure.SelectObject(surface);
    measure.SetFont(text->GetScaledFont(0.5f));
    wxCoord width = 0;
    wxCoord height = 0;
    measure.GetMultiLineTextExtent(wxS("Hello\nthere"), &width, &height);
    // The text is measured at the window's zoom and divided by it, with the fraction dropped.
    // Measuring at zoom 1 could give other numbers, since fonts do not scale exactly.
    EXPECT_EQ(RectOf(text), wxRect(10, 10, static_cast<int>(width / 0.5f), static_cast<int>(height / 0.5f)));

    // Grabbed at its right edge: moved, not resized.
    const wxRect before = RectOf(text);
    Drag(AtDesign(text->PosX + text->Width - 1, text->PosY + text->Height / 2), 10, 5, 1);
    // One step of 10 and 5 pixels at zoom 0.5 is 20 and 10 design units.
    EXPECT_EQ(RectOf(text), wxRect(before.x + 20, before.y + 10, before.width, before.height));
}

TEST_F(StickersPageGui, TextSettersChangeTheSelectedText)
{
    EditAtZoom(1.5f);
    ASSERT_TRUE(m_page->AddText(wxS("Sans"), 10, false, false, false, 0, *wxBLACK));
    SBText* text = m_page->GetSelectedText();
    m_page->SetTextSize(12);
    // The font is the nominal size times the zoom, 12 * 1.5 = 18, while GetSize keeps the 12.
    EXPECT_EQ(text->GetFont().GetPointSize(), 18);
    EXPECT_EQ(text->GetSize(), 12);
    m_page->SetTextBold(true);
    m_page->SetTextItalic(true);
    m_page->SetTextUnderline(true);
    m_page->SetTextAlignment(0x200);
    m_page->SetTextColour(wxColour(1, 2, 3));
    m_page->SetText(wxS("x"));
    EXPECT_TRUE(text->IsBold());
    EXPECT_TRUE(text->IsItalic());
    EXPECT_TRUE(text->IsUnderlined());
    EXPECT_EQ(text->GetAlignment(), 0x200);
    EXPECT_EQ(text->GetColour(), wxColour(1, 2, 3));
    EXPECT_EQ(text->GetText(), wxS("x"));
    // A new zoom rescales every text.
    m_page->ZoomToFit(800, 400);
    // 800 x 400 shows the 400 x 200 design at zoom 2, so the font becomes 12 * 2 = 24.
    EXPECT_EQ(text->GetFont().GetPointSize(), 24);

    // Only a text selection is changed.
    ASSERT_TRUE(m_page->AddClipart(Clipart(wxS("a.png"), 60, 40, wxS("red"))));
    EXPECT_EQ(m_page->GetSelectedText(), nullptr);
    m_page->SetText(wxS("not this"));
    EXPECT_EQ(text->GetText(), wxS("x"));
    // The first call removes the picture, which leaves nothing selected; the second therefore
    // returns false and the text remains.
    EXPECT_TRUE(m_page->DeleteSelected());
    EXPECT_FALSE(m_page->DeleteSelected());
    EXPECT_EQ(m_page->GetItems().GetCount(), 1u);
}

TEST_F(StickersPageGui, AddingClipartShrinksItToAQuarterOfTheDesign)
{
    EditAtZoom(1.0f);
    ASSERT_TRUE(m_page->AddClipart(Clipart(wxS("big.png"), 300, 300, wxS("red"))));
    // A quarter of each side is a box of 100 x 50. The square keeps its proportions, so the height
    // decides and 300 x 300 becomes 50 x 50.
    EXPECT_EQ(RectOf(m_page->GetSelected()), wxRect(10, 10, 50, 50));
    EXPECT_FALSE(m_page->AddClipart(m_dir.Path() + wxS("/clipart/none.png")));
    // A failed add leaves the items alone but clears the selection.
    EXPECT_EQ(m_page->GetSelected(), nullptr);
    EXPECT_EQ(m_page->GetItems().GetCount(), 1u);
}

TEST_F(StickersPageGui, SelectionFrameHasSquaresOnlyForPictures)
{
    EditAtZoom(1.0f);
    ASSERT_TRUE(m_page->AddClipart(Clipart(wxS("a.png"), 80, 40, wxS("red"))));
    SBItem* clipart = m_page->GetSelected();
    clipart->PosX = clipart->PosY = 40;
    ASSERT_TRUE(m_page->AddText(wxS("Sans"), 20, false, false, false, 0, *wxBLUE));
    m_page->SetText(wxS("Sticker"));
    SBItem* text = m_page->GetSelected();
    text->PosX = 250;
    text->PosY = 120;

    Click(AtDesign(60, 60));
    ASSERT_EQ(m_page->GetSelected(), clipart);
    wxImage shot = test::CaptureScreen(m_page);
    test::SaveScreenshot(m_page, wxS("stickers_edit_clipart"));
    const wxPoint corner = AtDesign(40, 40);
    const wxPoint farCorner = AtDesign(40 + 80, 40 + 40);
    // Two pixels outside the picture's corner, where only a square of the frame can be black. The
    // far corner is probed just past the right edge, and the middle shows that the frame leaves
    // the picture uncovered.
    EXPECT_EQ(test::Pixel(shot, corner.x - 2, corner.y - 2), *wxBLACK);
    EXPECT_EQ(test::Pixel(shot, farCorner.x, farCorner.y - 1), *wxBLACK);
    EXPECT_EQ(test::Pixel(shot, corner.x + 40, corner.y + 20), *wxRED);

    Click(AtDesign(255, 125));
    ASSERT_EQ(m_page->GetSelected(), text);
    // Captured again, since the picture taken before the click still shows the old frame.
    shot = test::CaptureScreen(m_page);
    test::SaveScreenshot(m_page, wxS("stickers_edit_text"));
    const wxPoint textCorner = AtDesign(250, 120);
    EXPECT_EQ(test::Pixel(shot, textCorner.x - 2, textCorner.y - 2), *wxWHITE);
    // The squares of the picture are gone once the text is selected.
    EXPECT_EQ(test::Pixel(shot, corner.x - 2, corner.y - 2), *wxWHITE);
}

TEST_F(StickersPageGui, DraggingWithoutSelectionMovesTheBackground)
{
    EditAtZoom(0.5f);
    Drag(AtDesign(200, 100), 3, 2, 2);
    // Two steps of 3 and 2 pixels make 6 and 4, which at zoom 0.5 are 12 and 8 design units. No
    // picture was set, so the position is kept even without one.
    EXPECT_EQ(m_page->GetBackgroundPosition(), wxPoint(12, 8));
}

} // namespace
