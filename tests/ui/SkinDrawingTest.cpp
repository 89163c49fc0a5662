// Drawing from the skin, probed on memory bitmaps: fonts made from skin
// records, grid styles with their pictures, bitmap frames, the animation
// control and text fitting.

#include "tests/ui/Canvas.h"
#include "tests/ui/SkinFixture.h"
#include "ui/TextFitting.h"
#include "ui/VDAnimateCtl.h"

#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/settings.h>

#include <algorithm>
#include <memory>

namespace {

using test::Canvas;
using test::Pixel;

// The colours all differ, so one probed pixel tells which piece was painted there. WHITE stands
// for canvas that nothing has touched.
const wxColour WHITE(255, 255, 255);
const wxColour CORNER_LT(200, 0, 0);
const wxColour CORNER_RT(0, 200, 0);
const wxColour CORNER_LB(0, 0, 200);
const wxColour CORNER_RB(200, 200, 0);
const wxColour EDGE(0, 200, 200);
const wxColour EDGE_MARK(90, 20, 160);  // first column of each tile
const wxColour FILL(250, 170, 30);

wxBitmap Solid(int width, int height, const wxColour& colour)
{
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), colour.Red(), colour.Green(), colour.Blue());
    return wxBitmap(image);
}

// A tile whose first column is marked, so each tile's start can be found.
wxBitmap MarkedTile(int width, int height)
{
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), EDGE.Red(), EDGE.Green(), EDGE.Blue());
    image.SetRGB(wxRect(0, 0, 1, height), EDGE_MARK.Red(), EDGE_MARK.Green(), EDGE_MARK.Blue());
    return wxBitmap(image);
}

// The origin is off zero so that a frame drawn without it would fail the probes. Between the
// corners lie 80 columns, and tiles of 30 do not divide them: the third starts at offset 70 and
// runs 10 columns under the right corner. The corner shows there only if it is painted after the
// edge.
TEST(BitmapFrameGui, TopEdgeTilesBetweenCornersAndTheCornerCoversTheLastTile)
{
    FrameBitmaps pieces;
    pieces[FRAME_LEFTTOP] = Solid(10, 10, CORNER_LT);
    pieces[FRAME_RIGHTTOP] = Solid(10, 10, CORNER_RT);
    pieces[FRAME_TOP] = MarkedTile(30, 10);
    const int x = 5;
    const int y = 3;
    Canvas canvas(120, 40);
    // A default wxColour is not valid, which here means that the inside is not filled.
    DrawBitmapFrame(canvas.Dc(), x, y, 100, 30, pieces, wxColour());
    const wxImage image = canvas.Image();

    EXPECT_EQ(Pixel(image, x, y), CORNER_LT);
    EXPECT_EQ(Pixel(image, x + 9, y + 9), CORNER_LT);
    // Tiles start at x + 10, x + 40 and x + 70, and nowhere else.
    for (int column = x + 10; column < x + 90; ++column) {
        const bool tileStart = column == x + 10 || column == x + 40 || column == x + 70;
        EXPECT_EQ(Pixel(image, column, y + 5), tileStart ? EDGE_MARK : EDGE) << "column " << column;
    }
    // The last tile would reach x + 99; the corner covers it from x + 90.
    for (int column = x + 90; column < x + 100; ++column)
        EXPECT_EQ(Pixel(image, column, y), CORNER_RT) << "column " << column;
    // The frame is 100 wide, so x + 99 is its last column and this is the first one outside.
    EXPECT_EQ(Pixel(image, x + 100, y), WHITE);
    // Nothing else: no fill, no other edges.
    EXPECT_EQ(Pixel(image, x + 50, y + 20), WHITE);
    EXPECT_EQ(Pixel(image, x, y + 20), WHITE);
}

// With no corner pieces the edges use the frame's full length, and a last tile may run past its
// end. The canvases are larger than the frames so that this overhang can be probed.
TEST(BitmapFrameGui, EdgesRunToTheEndWithoutCorners)
{
    // Without corners a row tiles from its start while x <= r - 1.
    FrameBitmaps rows;
    rows[FRAME_TOP] = MarkedTile(30, 4);
    rows[FRAME_BOTTOM] = MarkedTile(30, 4);
    Canvas across(70, 50);
    // The right end r is 61, so tiles start at 0, 30 and 60. The last one starts on the frame's
    // final column, which a width of 60 would not show. The bottom row is 4 high and starts at 40
    // - 4 = 36, so row 38 is in it and row 35 is still fill.
    DrawBitmapFrame(across.Dc(), 0, 0, 61, 40, rows, FILL);
    const wxImage image = across.Image();
    for (int column : {0, 30, 60}) {
        EXPECT_EQ(Pixel(image, column, 1), EDGE_MARK) << column;
        EXPECT_EQ(Pixel(image, column, 38), EDGE_MARK) << column;  // bottom row at b - height
    }
    EXPECT_EQ(Pixel(image, 30, 20), FILL);
    EXPECT_EQ(Pixel(image, 30, 35), FILL);

    FrameBitmaps columns;
    columns[FRAME_LEFT] = Solid(4, 30, EDGE);
    columns[FRAME_RIGHT] = Solid(4, 30, EDGE);
    Canvas down(70, 70);
    // The frame is 40 high and the tiles 30, so they start at rows 0 and 30. The second reaches
    // row 59, well below the frame, and is not clipped. The right column starts at 61 - 4 = 57,
    // which makes 56 the last column of fill.
    DrawBitmapFrame(down.Dc(), 0, 0, 61, 40, columns, FILL);
    const wxImage sides = down.Image();
    for (int row : {0, 29, 30, 59}) {
        EXPECT_EQ(Pixel(sides, 3, row), EDGE) << row;
        EXPECT_EQ(Pixel(sides, 57, row), EDGE) << row;  // right column at r - width
    }
    EXPECT_EQ(Pixel(sides, 56, 20), FILL);
    EXPECT_EQ(Pixel(sides, 4, 20), FILL);
}

// The frame covers columns 10 to 49 and rows 10 to 39, so the four corner probes sit on its
// outermost pixels. Missing edge pieces leave the fill colour or the untouched canvas between the
// corners.
TEST(BitmapFrameGui, CornersOnlyAndTheBackgroundColour)
{
    FrameBitmaps pieces;
    pieces[FRAME_LEFTTOP] = Solid(6, 6, CORNER_LT);
    pieces[FRAME_RIGHTTOP] = Solid(6, 6, CORNER_RT);
    pieces[FRAME_LEFTBOTTOM] = Solid(6, 6, CORNER_LB);
    pieces[FRAME_RIGHTBOTTOM] = Solid(6, 6, CORNER_RB);
    for (const bool fill : {false, true}) {
        Canvas canvas(60, 60);
        // Something painted before stays when there is no fill colour.
        canvas.Dc().SetBrush(*wxBLACK_BRUSH);
        canvas.Dc().DrawRectangle(20, 20, 10, 10);
        DrawBitmapFrame(canvas.Dc(), 10, 10, 40, 30, pieces, fill ? FILL : wxColour());
        const wxImage image = canvas.Image();
        SCOPED_TRACE(fill);
        EXPECT_EQ(Pixel(image, 10, 10), CORNER_LT);
        EXPECT_EQ(Pixel(image, 49, 10), CORNER_RT);
        EXPECT_EQ(Pixel(image, 10, 39), CORNER_LB);
        EXPECT_EQ(Pixel(image, 49, 39), CORNER_RB);
        EXPECT_EQ(Pixel(image, 25, 25), fill ? FILL : wxColour(0, 0, 0));
        // On the top edge between two corners: the fill reaches under the place of a missing edge.
        EXPECT_EQ(Pixel(image, 30, 10), fill ? FILL : WHITE);
        // This point and the next lie outside the frame, the second just one pixel beyond its
        // right and bottom ends, so a fill that is too large is caught.
        EXPECT_EQ(Pixel(image, 5, 5), WHITE);
        EXPECT_EQ(Pixel(image, 50, 40), WHITE);
    }
}

using SkinDrawingGui = test::SkinFixture;

// The three outcomes of a load are kept apart: a name with a file gives its bitmap, a name without
// one gives an invalid bitmap, and a piece without a name keeps what the caller had put there.
TEST_F(SkinDrawingGui, FrameBitmapsLoadFromTheGraphicsFolder)
{
    WritePicture(wxS("edge.png"), 7, 3, EDGE);
    FrameGraphics names;
    names[FRAME_TOP] = wxS("edge.png");
    names[FRAME_LEFT] = wxS("missing.png");
    names[FRAME_BACKGROUND] = wxS("edge.png");  // not one of the eight
    FrameBitmaps bitmaps;
    bitmaps[FRAME_RIGHT] = Solid(2, 2, FILL);
    LoadFrameBitmaps(names, bitmaps);
    ASSERT_TRUE(bitmaps[FRAME_TOP].IsOk());
    EXPECT_EQ(bitmaps[FRAME_TOP].GetSize(), wxSize(7, 3));
    EXPECT_FALSE(bitmaps[FRAME_LEFT].IsOk());
    EXPECT_TRUE(bitmaps[FRAME_RIGHT].IsOk()) << "an empty name leaves the piece";
}

// The records leave out different attributes, so the defaults are tested along with the values:
// Plain names no weight and must come out normal, and Bold names no style and must come out
// upright.
TEST_F(SkinDrawingGui, FontsMadeFromSkinRecordsHaveTheToolkitsWeights)
{
    ASSERT_TRUE(LoadSkin(wxS(R"(<Skin><Dialogs>
        <Bold Face="Liberation Sans" Family="SWISS" Weight="BOLD" Size="12"/>
        <Light Weight="LIGHT" Style="ITALIC" Family="ROMAN"/>
        <Plain Style="SLANT" Family="MODERN"/>
        </Dialogs></Skin>)")));
    struct Case
    {
        const char* element;
        wxFontWeight weight;
        wxFontStyle style;
        wxFontFamily family;
    };
    // Weight, style and family each take three different values, so a mapping that gave the same
    // answer for every record could not pass. The family is listed but not compared below.
    const Case cases[] = {
        {"Bold", wxFONTWEIGHT_BOLD, wxFONTSTYLE_NORMAL, wxFONTFAMILY_SWISS},
        {"Light", wxFONTWEIGHT_LIGHT, wxFONTSTYLE_ITALIC, wxFONTFAMILY_ROMAN},
        {"Plain", wxFONTWEIGHT_NORMAL, wxFONTSTYLE_SLANT, wxFONTFAMILY_MODERN},
    };
    for (const Case& c : cases) {
        FontSpec spec;
        ASSERT_TRUE(m_document.GetFont(wxS("Dialogs"), wxString(), spec, c.element));
        const wxFont font = spec.MakeFont();
        ASSERT_TRUE(font.IsOk()) << c.element;
        EXPECT_EQ(font.GetWeight(), c.weight) << c.element;
        EXPECT_EQ(font.GetStyle(), c.style) << c.element;
        EXPECT_FALSE(font.GetUnderlined()) << c.element;
    }
    FontSpec bold;
    m_document.GetFont(wxS("Dialogs"), wxString(), bold, wxS("Bold"));
    const wxFont font = bold.MakeFont();
    EXPECT_EQ(font.GetPointSize(), 12);
    EXPECT_EQ(font.GetFaceName(), wxS("Liberation Sans"));

    FontSpec unsized;
    // A size of zero must still give a usable font, so it is raised to one point.
    unsized.size = 0;  // what the font map gives a face without sizes
    EXPECT_TRUE(unsized.MakeFont().IsOk());
    EXPECT_EQ(unsized.MakeFont().GetPointSize(), 1);
}

// The last two arguments of GetGridStyle ask for the title font and the cell font. The same skin
// is read once with each alone, which shows what depends on which flag.
TEST_F(SkinDrawingGui, GridStyleWithItsPicturesFontsAndColours)
{
    WritePicture(wxS("row.png"), 4, 24, EDGE);
    WritePicture(wxS("title.png"), 4, 20, FILL);
    ASSERT_TRUE(LoadSkin(wxS(R"(<Skin><Details>
        <BackgroundColor Red="1" Green="2" Blue="3"/>
        <BackgroundSelColor Red="4" Green="5" Blue="6"/>
        <grid AlignTitle="center_vertical" AlignCell="RIGHT" LeftMargin="8" ColumnWidth="120" RowHeight="24"
              BackGraphics="row.png" TitleBackGraphics="title.png" SelBackGraphics="" FocusedBackGraphics="missing.png">
          <TitleFont Weight="BOLD" Size="8"><TextColor1 Red="9"/></TitleFont>
          <CellFont Size="10">
            <TextColor1 Red="10"/><TextColor2 Red="11"/><TextColorSelected1 Red="12"/>
          </CellFont>
        </grid>
        </Details></Skin>)")));

    // Filled beforehand to tell a value that was left alone from one that was set: the red and the
    // three pictures must survive or vanish according to how the skin names them.
    GridStyle style;
    style.backgroundColour = *wxRED;
    style.selectedBackground = Solid(3, 3, FILL);
    style.playingBackground = Solid(3, 3, FILL);
    style.focusedBackground = Solid(3, 3, FILL);
    ASSERT_TRUE(m_document.GetGridStyle(style, wxS("Details"), true, false));
    EXPECT_EQ(style.titleAlignment, 0x900);
    EXPECT_EQ(style.cellAlignment, wxALIGN_RIGHT);
    EXPECT_EQ(style.leftMargin, 8);
    EXPECT_EQ(style.columnWidth, 120);
    EXPECT_EQ(style.rowHeight, 24);
    ASSERT_TRUE(style.background.IsOk());
    EXPECT_EQ(style.background.GetHeight(), 24);
    EXPECT_EQ(style.titleBackground.GetHeight(), 20);
    EXPECT_TRUE(style.selectedBackground.IsOk()) << "an empty name leaves the caller's picture";
    EXPECT_TRUE(style.playingBackground.IsOk()) << "an absent name leaves the caller's picture";
    EXPECT_FALSE(style.focusedBackground.IsOk()) << "a name of no file gives no picture";
    ASSERT_TRUE(style.titleFont.IsOk());
    EXPECT_EQ(style.titleFont.GetWeight(), wxFONTWEIGHT_BOLD);
    // The skin gives only Red, so green and blue count as 0.
    EXPECT_EQ(style.titleTextColour, wxColour(9, 0, 0));
    // Without the cell font nothing of the cells is touched.
    EXPECT_FALSE(style.cellFont.IsOk());
    EXPECT_FALSE(style.cellTextColour.IsOk());
    // The skin does have a background colour of (1, 2, 3), but it belongs to the cells and is read
    // only with the cell font. The caller's red therefore stays.
    EXPECT_EQ(style.backgroundColour, *wxRED);

    // A fresh style, so that nothing from the first read can pass for a result of this one.
    GridStyle cells;
    ASSERT_TRUE(m_document.GetGridStyle(cells, wxS("Details"), false, true));
    EXPECT_FALSE(cells.titleFont.IsOk());
    EXPECT_EQ(cells.titleTextColour, wxColour(9, 0, 0)) << "always set";
    ASSERT_TRUE(cells.cellFont.IsOk());
    EXPECT_EQ(cells.cellFont.GetPointSize(), 10);
    EXPECT_EQ(cells.cellTextColour, wxColour(10, 0, 0));
    EXPECT_EQ(cells.cellTextColour2, wxColour(11, 0, 0));
    EXPECT_EQ(cells.selectedCellTextColour, wxColour(12, 0, 0));
    EXPECT_EQ(cells.backgroundColour, wxColour(1, 2, 3));
    EXPECT_EQ(cells.selectedBackgroundColour, wxColour(4, 5, 6));
    // The skin has no colour for the playing row, so the style's own invalid colour remains.
    EXPECT_FALSE(cells.playingBackgroundColour.IsOk());

    // A section that the skin does not have is reported by the return value.
    EXPECT_FALSE(m_document.GetGridStyle(cells, wxS("Nowhere"), true, true));
}

// ------------------------------------------------------------- animation

class AnimateCtlGui : public test::SkinFixture
{
protected:
    AnimateCtlGui() : m_frame(new wxFrame(nullptr, wxID_ANY, wxS("animation"))) {}
    // The controls that the tests create with new are children of this frame and go with it, so
    // the tests do not delete them.
    ~AnimateCtlGui() override { m_frame->Destroy(); }

    // Twelve frames of 32 x 32, frame i a grey of 10 * (i + 1).
    wxString WriteStrip()
    {
        // Row y belongs to frame y / 32: rows 0 to 31 give grey 10, and row 383 gives 10 * (11 +
        // 1) = 120. The grey alone thus tells which frame was drawn.
        return WritePicture(wxS("strip.png"), 32, 384, [](int, int y) {
            const unsigned char grey = static_cast<unsigned char>(10 * (y / 32 + 1));
            return wxColour(grey, grey, grey);
        });
    }

    // The frame the control paints, read back from a memory bitmap.
    int ShownGrey(const VDAnimateCtl& control)
    {
        Canvas canvas(32, 32);
        control.DrawFrame(canvas.Dc());
        return canvas.Image().GetRed(16, 16);
    }

    // Advances the animation by one frame without waiting. The timer is never started; it only
    // lends the event its id and owner, and ProcessEvent runs the handler before it returns.
    static void Tick(VDAnimateCtl& control)
    {
        wxTimer timer(&control, 1000);
        wxTimerEvent tick(timer);
        control.GetEventHandler()->ProcessEvent(tick);
    }

    wxFrame* m_frame;
};

TEST_F(AnimateCtlGui, FramesOfAStripLoopBackToTheFirst)
{
    auto* control = new VDAnimateCtl(m_frame, wxID_ANY, WriteStrip(), 12);
    ASSERT_TRUE(control->GetHandle());
    // The strip is 384 high and holds 12 frames, so one frame is 384 / 12 = 32 high.
    EXPECT_EQ(control->GetBestSize(), wxSize(32, 32));
    EXPECT_EQ(control->GetSize(), wxSize(32, 32));
    EXPECT_EQ(ShownGrey(*control), 10);
    Tick(*control);
    EXPECT_EQ(control->GetCurrentFrame(), 1);
    EXPECT_EQ(ShownGrey(*control), 20);
    // Ten more ticks take the control from frame 1 to frame 11, the last. The tick after them must
    // wrap to 0.
    for (int i = 1; i < 11; ++i)
        Tick(*control);
    EXPECT_EQ(control->GetCurrentFrame(), 11);
    EXPECT_EQ(ShownGrey(*control), 120);
    Tick(*control);
    EXPECT_EQ(control->GetCurrentFrame(), 0);
    EXPECT_EQ(ShownGrey(*control), 10);
}

// Here the control's real timer drives the frames, so an active event loop is needed to deliver
// its events. Frame 2 is awaited rather than 1, which proves that the timer repeats.
TEST_F(AnimateCtlGui, PlayStepsOnItsTimerUntilStopped)
{
    test::ActiveEventLoop loop;
    auto* control = new VDAnimateCtl(m_frame, wxID_ANY, WriteStrip(), 12);
    control->Play(5);
    EXPECT_TRUE(test::PumpUntil([control] { return control->GetCurrentFrame() >= 2; }, 5000));
    control->Stop();
    const int stopped = control->GetCurrentFrame();
    // The sleep gives a timer that was still running time to fall due, and the pump, whose
    // condition is never true, then handles events for its full 50 ms. A late tick would change
    // the frame before the comparison.
    wxMilliSleep(30);
    test::PumpUntil([] { return false; }, 50);
    EXPECT_EQ(control->GetCurrentFrame(), stopped);
}

TEST_F(AnimateCtlGui, FrameCountBelowOneIsOneFrameAndAMissingStripMakesNoWindow)
{
    for (const int count : {0, -3}) {
        auto* control = new VDAnimateCtl(m_frame, wxID_ANY, WriteStrip(), count);
        // One frame means the whole strip, so the best height is 384 and not 32. A tick then wraps
        // from frame 0 straight back to 0.
        EXPECT_EQ(control->GetBestSize(), wxSize(32, 384)) << count;
        Tick(*control);
        EXPECT_EQ(control->GetCurrentFrame(), 0) << count;
        Canvas canvas(32, 32);
        control->DrawFrame(canvas.Dc());
    }
    // More frames than rows: frames of no height are never drawn.
    auto* thin = new VDAnimateCtl(m_frame, wxID_ANY, WritePicture(wxS("thin.png"), 8, 4, EDGE), 12);
    // Whole-number division gives 4 / 12 = 0 rows for a frame.
    EXPECT_EQ(thin->GetBestSize(), wxSize(8, 0));
    Canvas canvas(8, 8);
    thin->DrawFrame(canvas.Dc());
    EXPECT_EQ(Pixel(canvas.Image(), 0, 0), WHITE);

    // Made in two steps so that the result of Create can be checked; the constructor used above
    // has no return value.
    VDAnimateCtl missing;
    EXPECT_FALSE(missing.Create(m_frame, wxID_ANY, m_dir.File(wxS("missing.png")), 4));
    EXPECT_FALSE(missing.GetHandle());
}

// ------------------------------------------------------------ text fitting

class TextFittingGui : public ::testing::Test
{
protected:
    TextFittingGui() : m_canvas(400, 100), m_font(wxFontInfo(10).FaceName(wxS("Liberation Sans")))
    {
        // Widths are measured through this DC, so it must have the same font that is passed to the
        // fitting functions. Otherwise the limits computed by Width would not match their line
        // breaks.
        m_canvas.Dc().SetFont(m_font);
    }

    int Width(const wxString& text)
    {
        wxCoord w = 0;
        wxCoord h = 0;
        m_canvas.Dc().GetTextExtent(text, &w, &h);
        return w;
    }

    wxString Wrap(const wxString& text, int width, int lines)
    {
        return WrapTextToWidth(m_canvas.Dc(), text, width, lines, m_font);
    }

    Canvas m_canvas;
    wxFont m_font;
};

// Limits are taken from measured words rather than fixed pixel numbers, so the test does not
// depend on the exact size of the glyphs.
TEST_F(TextFittingGui, WrappingBreaksAtWhiteSpaceAndEllipsizesTheLastLine)
{
    const wxString text = wxS("The quick brown fox jumps over the lazy dog");
    EXPECT_EQ(Wrap(text, Width(text) + 1, 3), text) << "a text that fits stays whole";

    // Just wide enough for the first three words, so the first break must fall before "fox".
    const int width = Width(wxS("The quick brown")) + 2;
    const wxString wrapped = Wrap(text, width, 3);
    // The 0 turns off wxSplit's escape character, so the text is cut at line breaks and nowhere
    // else.
    const wxArrayString lines = wxSplit(wrapped, '\n', 0);
    ASSERT_EQ(lines.size(), 3u) << wrapped;
    // White space at the break may stay at the end of the line, so it is stripped before
    // comparing.
    EXPECT_EQ(lines[0].Strip(wxString::trailing), wxS("The quick brown"));
    // The middle line ends at a word: the text goes on with white space there.
    const wxString middle = lines[1].Strip(wxString::trailing);
    EXPECT_TRUE(middle.StartsWith(wxS("fox"))) << middle;
    // The line is looked up in the original text to see what follows it: a space there proves that
    // no word was cut.
    const size_t at = text.find(middle);
    ASSERT_NE(at, wxString::npos) << middle;
    EXPECT_EQ(text[at + middle.length()], ' ') << middle;
    EXPECT_LT(Width(lines[0]), width);
    EXPECT_LT(Width(lines[1]), width);
    // The rest is ellipsized by characters measured one at a time.
    EXPECT_TRUE(lines[2].EndsWith(wxS("...")) || text.EndsWith(lines[2])) << lines[2];
    EXPECT_LE(Width(lines[2]), width + 2);

    // One line allowed: only ellipsized.
    const wxString single = Wrap(text, width, 1);
    EXPECT_FALSE(single.Contains(wxS("\n")));
    EXPECT_TRUE(single.EndsWith(wxS("..."))) << single;
    EXPECT_LE(Width(single), width + 2);

    // A word wider than the width is broken inside the word.
    const wxString word = wxS("Supercalifragilisticexpialidocious");
    // About nine of the word's 34 letters fit on a line, so ten lines are more than enough and
    // nothing is ellipsized. Taking the breaks out must then give back the whole word, with no
    // letter lost or added.
    const wxString broken = Wrap(word, Width(wxS("Supercali")) + 1, 10);
    EXPECT_GT(broken.Freq('\n'), 0) << broken;
    wxString joined = broken;
    joined.Replace(wxS("\n"), wxString());
    EXPECT_EQ(joined, word);
}

// No character fits these widths. A line that therefore took none would leave the rest as long as
// before, and the wrapping would never end.
TEST_F(TextFittingGui, WidthsBelowOneCharacterStillEnd)
{
    const wxString text = wxS("ab cd");
    for (const int width : {0, 1, -5}) {
        const wxString wrapped = Wrap(text, width, 100);
        SCOPED_TRACE(width);
        // Every line takes a character; the last is the rest, cut to one.
        EXPECT_FALSE(wrapped.empty());
        // Five characters with a break between each make 9, within the limit of 10.
        EXPECT_LE(wrapped.length(), 2 * text.length());
    }
    EXPECT_EQ(Wrap(wxString(), 0, 5), wxString());
}

TEST_F(TextFittingGui, EllipsizingKeepsOneCharacterAndShortensTheDots)
{
    // A text exactly as wide as the room counts as fitting and gets no dots.
    EXPECT_EQ(EllipsizeText(m_canvas.Dc(), wxS("short"), Width(wxS("short")), m_font), wxS("short"));
    const wxString cut = EllipsizeText(m_canvas.Dc(), wxS("A rather long caption"), Width(wxS("A rather")), m_font);
    EXPECT_TRUE(cut.StartsWith(wxS("A ra")) && cut.EndsWith(wxS("..."))) << cut;
    EXPECT_LE(Width(cut), Width(wxS("A rather")) + 2);

    // With no room at all the dots go entirely, but the first letter is kept even though it is too
    // wide.
    EXPECT_EQ(EllipsizeText(m_canvas.Dc(), wxS("Wide"), 0, m_font), wxS("W"));
    // Room for about one dot beside the letter: the dots are cut, the letter stays.
    const wxString tight = EllipsizeText(m_canvas.Dc(), wxS("Wide"), Width(wxS("W.")), m_font);
    // Whether the one dot fits depends on how the font measures the pair, so both results are
    // accepted.
    EXPECT_TRUE(tight == wxS("W") || tight == wxS("W.")) << tight;
}

// The bounding box of what differs from white; empty when nothing does.
wxRect InkBox(const wxImage& image)
{
    // The box starts inside out, so the first pixel found sets all four sides. A single pixel at
    // (3, 4) gives left and right 3, top and bottom 4. If none is found, right stays -1, which
    // marks an empty image.
    int left = image.GetWidth();
    int top = image.GetHeight();
    int right = -1;
    int bottom = -1;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (Pixel(image, x, y) != WHITE) {
                // The comparison is with exact white, so the faint pixels at the edge of smoothed
                // letters count as ink too.
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
    // wxRect made from two points includes both, so one pixel gives a box of 1 x 1.
    return right < 0 ? wxRect() : wxRect(wxPoint(left, top), wxPoint(right, bottom));
}

TEST_F(TextFittingGui, EllipsizedLineStaysInItsRectangle)
{
    m_canvas.Dc().SetTextForeground(*wxBLACK);
    const wxString text = wxS("A label far too long for the little rectangle it is given");
    // The rectangle lies away from the canvas's edges, so text that leaves it on any side still
    // lands on the canvas and is seen by InkBox.
    DrawEllipsizedText(m_canvas.Dc(), 20, 10, 120, 40, text, false, true);
    const wxRect ink = InkBox(m_canvas.Image());
    ASSERT_FALSE(ink.IsEmpty());
    EXPECT_GE(ink.x, 20);
    EXPECT_LE(ink.GetRight(), 20 + 120);
    EXPECT_GE(ink.y, 10);
    EXPECT_LE(ink.GetBottom(), 10 + 40);

    // Centred horizontally, a short text has equal room at both sides.
    Canvas centred(400, 100);
    centred.Dc().SetFont(m_font);
    centred.Dc().SetTextForeground(*wxBLACK);
    DrawEllipsizedText(centred.Dc(), 0, 0, 200, 30, wxS("mm"), true, false);
    const wxRect mid = InkBox(centred.Image());
    ASSERT_FALSE(mid.IsEmpty());
    // Free columns on the left against those on the right: ink in columns 90 to 109 leaves 90 and
    // 200 - 109 - 1 = 90. The tolerance of 3 allows for blank space inside the letters' own widths
    // and for rounding.
    EXPECT_NEAR(mid.x, 200 - mid.GetRight() - 1, 3);
    EXPECT_LE(mid.GetBottom(), 29);

    // An empty text must leave the canvas untouched, without even dots.
    Canvas empty(50, 50);
    DrawEllipsizedText(empty.Dc(), 0, 0, 50, 50, wxString(), true, true);
    EXPECT_TRUE(InkBox(empty.Image()).IsEmpty());
}

} // namespace
