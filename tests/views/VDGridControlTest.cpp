// The content grid on screen: header clicks that sort (and the arrow right of
// the label), the check column's header, mouse and keys on rows, a column
// dragged between headers, fitting the columns, the painting of the shipped
// skin's photo details, cut cell texts, and thumbnails that arrive from the
// loader. Real pointer and key input and screen read-backs use a skin whose
// pictures are plain colours.

#include "core/AppEvents.h"
#include "core/CIPhoto.h"
#include "core/ContentList.h"
#include "core/ThreadRegistry.h"
#include "tests/common/TestSupport.h"
#include "tests/core/TestNode.h"
#include "tests/ui/AssertRecorder.h"
#include "tests/ui/Canvas.h"
#include "tests/ui/SkinFixture.h"
#include "ui/VDAnimateCtl.h"
#include "views/ContentListTable.h"
#include "views/DetailViewRenderer.h"
#include "views/VDGridControl.h"
#include "views/VDGridDragColImage.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Each picture of the test skin is filled with a colour of its own, so a single pixel read back
// from the screen tells which picture was painted there. Keep the values distinct when adding one.
const wxColour TITLE_BACK(200, 200, 0);
const wxColour SEPARATOR(255, 0, 255);
const wxColour SORT_UP(255, 128, 0);
const wxColour SORT_DOWN(0, 128, 255);
const wxColour ROW_BACK(240, 240, 240);
const wxColour SELECTED_BACK(0, 200, 0);
const wxColour PLAYING_BACK(255, 255, 0);
// Same value as BackgroundSelColor in GRID_SKIN, which the insertion line of a column drag is
// checked against. The two have to change together.
const wxColour SELECTION_LINE(10, 120, 250);
const wxColour CHECKED(0, 0, 128);
const wxColour UNCHECKED(128, 0, 0);
const wxColour PHOTO_ICON(0, 128, 128);
const wxColour DRAG_IMAGE(0, 255, 255);

// The tests count on several numbers here: columns 120 wide, rows 30 high and a left margin of 8.
// In CellFont, TextColor2 (red) turns up as the text of selected rows and TextColorSelected1
// (blue) as the text of playing ones, whatever the names suggest; the row colour test checks
// exactly that.
const char* const GRID_SKIN = R"(<?xml version="1.0" encoding="UTF-8"?>
<Skin>
  <TestGrid>
    <BackgroundColor Red="255" Green="255" Blue="255"/>
    <BackgroundSelColor Red="10" Green="120" Blue="250"/>
    <BackgroundPlayingColor Red="255" Green="255" Blue="0"/>
    <grid AlignTitle="LEFT" AlignCell="LEFT" LeftMargin="8" ColumnWidth="120" RowHeight="30"
          TitleBackGraphics="title.png" BackGraphics="row.png" SelBackGraphics="sel.png"
          PlayingBackGraphics="play.png">
      <TitleFont Face="DejaVu Sans" Family="SWISS" Style="NORMAL" Weight="BOLD" Size="10">
        <TextColor1 Red="0" Green="0" Blue="0"/>
      </TitleFont>
      <CellFont Face="DejaVu Sans" Family="SWISS" Style="NORMAL" Weight="BOLD" Size="12">
        <TextColor1 Red="0" Green="0" Blue="0"/>
        <TextColor2 Red="255" Green="0" Blue="0"/>
        <TextColorSelected1 Red="0" Green="0" Blue="255"/>
      </CellFont>
    </grid>
  </TestGrid>
</Skin>
)";

// Counts what the media views override.
class TestGrid : public VDGridControl
{
public:
    using VDGridControl::VDGridControl;
    using VDGridControl::GetColLeft;
    using VDGridControl::GetColWidth;

    // Counts the call and still lets the base class remove the rows, so a test can check both that
    // the key arrived and what is left in the list.
    bool DeleteSelectedRows() override
    {
        ++deletes;
        return VDGridControl::DeleteSelectedRows();
    }
    // Records the row and does not call the base class, so Enter has no further effect in a test
    // and the current row can be checked right after it.
    void ActivateRow(int row) override { activated.push_back(row); }

    int deletes = 0;
    std::vector<int> activated;
};

// Owns the list, its node and the frame, and offers the helpers to fill the list, show a grid over
// it, send input and read the screen back. A test calls AddPhotos() and then MakeGrid(); input is
// handled later, so each result is awaited with PumpUntil() or CaptureWhen() before it is checked.
class GridGui : public test::SkinFixture
{
protected:
    // The pictures are written before a test makes its grid. Their sizes matter to the checks: row
    // pictures are 30 high like RowHeight, the sort arrows 10 wide, so an arrow starting at x
    // covers x to x + 9, and the drag image is 100 by 20.
    void SetUp() override
    {
        ASSERT_TRUE(LoadSkin(GRID_SKIN));
        WritePicture(wxS("title.png"), 8, 24, TITLE_BACK);
        WritePicture(wxS("labelbar_separator.png"), 2, 24, SEPARATOR);
        WritePicture(wxS("sort_up.png"), 10, 24, SORT_UP);
        WritePicture(wxS("sort_down.png"), 10, 24, SORT_DOWN);
        WritePicture(wxS("row.png"), 8, 30, ROW_BACK);
        WritePicture(wxS("sel.png"), 8, 30, SELECTED_BACK);
        WritePicture(wxS("play.png"), 8, 30, PLAYING_BACK);
        WritePicture(wxS("checkbox_checked.png"), 16, 16, CHECKED);
        WritePicture(wxS("checkbox_unchecked.png"), 16, 16, UNCHECKED);
        WritePicture(wxS("icon_photo.png"), 20, 20, PHOTO_ICON);
        WritePicture(wxS("image_drag.png"), 100, 20, DRAG_IMAGE);
    }

    // The order counts. Destroy() merely queues a top-level window for deletion, so events are
    // pumped to let the frame and its grid go while the list they show still exists. The loader is
    // stopped next, and the recorded asserts are reported last so that those raised during this
    // teardown are included.
    ~GridGui() override
    {
        if (m_frame)
            m_frame->Destroy();
        test::PumpEventsOnce();
        m_list.StopLoader();
        test::AssertRecorder::ReportFailures();
    }

    // The title also becomes the file name, so equal titles give equal paths, as in the row colour
    // test with its three identical photos. The texts are copied into wxStrings, so the pointers
    // need to stay valid just for this call. A failed ASSERT leaves this helper but not the test
    // that called it.
    void AddPhotos(const std::vector<const char*>& titles)
    {
        for (const char* title : titles) {
            auto* photo = new CIPhoto(wxString::Format(wxS("/photos/%s.jpg"), title));
            photo->SetTitle(wxString::FromUTF8(title));
            ASSERT_TRUE(m_list.Append(photo, true));
        }
    }

    // A shown grid over the list with the columns, filling a frame.
    TestGrid* MakeGrid(const std::vector<int>& columns, const wxString& name = wxS("TestGrid"),
                       bool passive = false)
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, wxS("grid"), wxPoint(20, 20), wxSize(500, 300));
        // wxWANTS_CHARS makes wxWidgets deliver Tab and Enter to the grid itself instead of using
        // them for dialog navigation; the key tests depend on it.
        auto* grid = new TestGrid(m_frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS, name);
        grid->SetContentTable(new ContentListTable(&m_list, passive));
        grid->GetContentTable()->SetContentList(&m_list, true);
        // The list is set before the columns, and both before the frame is shown, so the first
        // painting already has the rows and columns the test asked for.
        grid->GetContentTable()->SetColumns(columns);
        m_frame->Show();
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(test::PumpUntil([grid] { return grid->GetGridWindow()->IsShownOnScreen(); }));
        // Simulated keys go to whichever window has the focus, so the grid takes it before the
        // test sends any.
        grid->SetFocus();
        return grid;
    }

    // Screen point of the header of the column, dx pixels right of its left edge.
    static wxPoint HeaderPoint(TestGrid* grid, int col, int dx)
    {
        // Column positions count from the left of the unscrolled grid, so they are shifted by the
        // scroll offset before the label window turns them into screen points. A dx of 0 lies on
        // the border to the column before, which the resize test uses; a negative dx lies inside
        // that column.
        const int x = grid->CalcScrolledPosition(wxPoint(grid->GetColLeft(col) + dx, 0)).x;
        return grid->GetGridColLabelWindow()->ClientToScreen(wxPoint(x, grid->GetColLabelSize() / 2));
    }

    static wxPoint CellPoint(VDGridControl* grid, int row, int col)
    {
        // Takes the centre of the cell, which in a check column is where the box is hit. The cell
        // must be scrolled into view, or the point falls outside the grid window and a click there
        // goes elsewhere.
        const wxRect rect = grid->CellToRect(row, col);
        const wxPoint centre = grid->CalcScrolledPosition(rect.GetPosition() + rect.GetSize() / 2);
        return grid->GetGridWindow()->ClientToScreen(centre);
    }

    static wxImage CaptureHeader(VDGridControl* grid)
    {
        // The capture covers exactly the client area of the label window, so pixel positions in it
        // equal column positions as long as the grid is not scrolled sideways.
        wxWindow* labels = grid->GetGridColLabelWindow();
        return test::CaptureScreen(wxRect(labels->GetScreenPosition(), labels->GetClientSize()));
    }

    static wxImage CaptureCells(VDGridControl* grid)
    {
        // As with the header, pixel (x, y) of the capture is point (x, y) of the cell window, so
        // the rectangles from CellToRect() can be used directly on an unscrolled grid.
        wxWindow* cells = grid->GetGridWindow();
        return test::CaptureScreen(wxRect(cells->GetScreenPosition(), cells->GetClientSize()));
    }

    // Captures until the probe holds or the wait ends; the last capture.
    // The ceiling is generous: a loaded display server paints late.
    template <typename Capture, typename Probe>
    static wxImage CaptureWhen(Capture capture, Probe probe)
    {
        // The result of the wait is dropped on purpose: after a timeout the last capture is
        // returned all the same, and the caller's EXPECT on it then prints the colour really
        // found. Callers therefore have to repeat the probed condition as a check.
        wxImage shot;
        test::PumpUntil(
            [&] {
                shot = capture();
                return probe(shot);
            },
            30000);
        return shot;
    }

    void Click(const wxPoint& point, int button = wxMOUSE_BTN_LEFT)
    {
        // The simulator clicks wherever the pointer stands, so it is moved there first. Nothing is
        // pumped here; the grid handles the click once the caller waits for its effect.
        m_input.MouseMove(point);
        m_input.MouseClick(button);
    }

    std::vector<int> Selected() const
    {
        // Reads the selected state of the list's items, not the grid's own selection, so a test
        // sees whether a selection made in the grid reached the list. The rows come out in
        // ascending order, which the comparisons rely on.
        std::vector<int> rows;
        for (int i = 0; i < m_list.GetCount(); ++i) {
            if (m_list.GetItem(i)->IsSelected())
                rows.push_back(i);
        }
        return rows;
    }

    std::vector<wxString> Titles() const
    {
        // Taken from the list itself, so a sort check proves that the items were reordered and not
        // just their display.
        std::vector<wxString> titles;
        for (int i = 0; i < m_list.GetCount(); ++i)
            titles.push_back(m_list.GetItem(i)->GetTitle());
        return titles;
    }

    // Members are built in this order and destroyed in reverse, so the event loop is there before
    // the others and outlives them.
    test::ActiveEventLoop m_loop;
    test::AssertRecorder m_asserts;
    test::RecordingUserInterface m_ui;
    ThreadRegistry m_threads;
    TestNode m_node;
    // Takes the address of m_node at construction, so the node has to be declared before it; it
    // then also outlives the list.
    ContentList m_list{&m_node};
    // Not deleted through this pointer by the tests: the destructor hands the frame to Destroy().
    // It stays null if a test makes no frame, as in the one that cuts cell texts.
    wxFrame* m_frame = nullptr;
    wxUIActionSimulator m_input;
};

// Real pointer and key input and screen read-backs need the display alone.
using GridScreenGui = GridGui;

// The sizes follow the titles: apple 100, fig 200, pear 300. An ascending sort by either column
// therefore gives the same order, and as the title sort is left descending in between, the click
// on the size header has to reorder the list to pass.
TEST_F(GridScreenGui, HeaderClicksSortUpThenDownWithTheArrowRightOfTheLabel)
{
    AddPhotos({"pear", "apple", "fig"});
    m_list.GetItem(0)->SetFileSize(300);
    m_list.GetItem(1)->SetFileSize(100);
    m_list.GetItem(2)->SetFileSize(200);
    TestGrid* grid = MakeGrid({ContentListTable::COL_TITLE, ContentListTable::COL_SIZE, ContentListTable::COL_CHECK});
    ContentListTable* table = grid->GetContentTable();

    // Where the arrow belongs: right after the label text.
    wxWindow* labels = grid->GetGridColLabelWindow();
    int textWidth = 0;
    int textHeight = 0;
    // The text is measured in the grid's label font, since the label window's own font may give
    // another width. With the first column at 0 and a margin of 8, the arrow is expected at 8 plus
    // the width of "Title".
    const wxFont font = grid->GetLabelFont();
    labels->GetTextExtent(wxS("Title"), &textWidth, &textHeight, nullptr, nullptr, &font);
    const int arrowX = grid->GetColLeft(0) + grid->GetLeftMargin() + textWidth;

    Click(HeaderPoint(grid, 0, 60));
    ASSERT_TRUE(test::PumpUntil([&] { return table->GetSortType() == ContentListTable::COL_TITLE; }));
    EXPECT_TRUE(table->IsAscending());
    EXPECT_EQ((std::vector<wxString>{wxS("apple"), wxS("fig"), wxS("pear")}), Titles());
    wxImage header = CaptureWhen([&] { return CaptureHeader(grid); },
                                 [&](const wxImage& shot) { return test::Pixel(shot, arrowX, 2) == SORT_UP; });
    // The arrow picture is 10 wide, so its first and last pixels are at arrowX and arrowX + 9, and
    // the pixels just outside must show something else. This catches an arrow that is off by one
    // or stretched.
    EXPECT_EQ(SORT_UP, test::Pixel(header, arrowX, 2));
    EXPECT_EQ(SORT_UP, test::Pixel(header, arrowX + 9, 2));
    EXPECT_NE(SORT_UP, test::Pixel(header, arrowX - 1, 2));
    EXPECT_NE(SORT_UP, test::Pixel(header, arrowX + 10, 2));

    // Apart from the first click, or the two would make a double click.
    Click(HeaderPoint(grid, 0, 30));
    ASSERT_TRUE(test::PumpUntil([&] { return !table->IsAscending(); }));
    EXPECT_EQ((std::vector<wxString>{wxS("pear"), wxS("fig"), wxS("apple")}), Titles());
    header = CaptureWhen([&] { return CaptureHeader(grid); },
                         [&](const wxImage& shot) { return test::Pixel(shot, arrowX, 2) == SORT_DOWN; });
    EXPECT_EQ(SORT_DOWN, test::Pixel(header, arrowX, 2));

    // A column newly chosen for sorting starts ascending, although the title column was left
    // descending.
    Click(HeaderPoint(grid, 1, 60));
    ASSERT_TRUE(test::PumpUntil([&] { return table->GetSortType() == ContentListTable::COL_SIZE; }));
    EXPECT_TRUE(table->IsAscending());
    EXPECT_EQ((std::vector<wxString>{wxS("apple"), wxS("fig"), wxS("pear")}), Titles());

    // The check column's header sets every check to the opposite of the
    // first item's, and its box shows whether all are checked.
    const int checkCentre = grid->GetColLeft(2) + grid->GetColWidth(2) / 2;
    header = CaptureWhen([&] { return CaptureHeader(grid); },
                         [&](const wxImage& shot) { return test::Pixel(shot, checkCentre, 4) == UNCHECKED; });
    EXPECT_EQ(UNCHECKED, test::Pixel(header, checkCentre, 4));
    // With just the third item checked, the first one is unchecked, so the click has to check all
    // three. Flipping each item by itself would uncheck the third and fail the wait. The next
    // click finds the first item checked and clears them all.
    m_list.GetItem(2)->SetChecked(true);
    Click(HeaderPoint(grid, 2, 20));
    ASSERT_TRUE(test::PumpUntil([&] { return m_list.AreAllChecked(true); }));
    header = CaptureWhen([&] { return CaptureHeader(grid); },
                         [&](const wxImage& shot) { return test::Pixel(shot, checkCentre, 4) == CHECKED; });
    EXPECT_EQ(CHECKED, test::Pixel(header, checkCentre, 4));
    // Clicks 40 pixels away from the previous one, so that the two do not count as a double click.
    Click(HeaderPoint(grid, 2, 60));
    ASSERT_TRUE(test::PumpUntil([&] { return m_list.AreAllChecked(false); }));
    EXPECT_EQ(ContentListTable::COL_SIZE, table->GetSortType()) << "the check column does not sort";
}

// The steps build on each other: each starts from the selection, checks and rows the one before
// left behind. A step put in between has to restore what the next one expects.
TEST_F(GridScreenGui, MouseAndKeysSelectCheckDeleteAndActivateRows)
{
    AddPhotos({"a", "b", "c", "d", "e"});
    TestGrid* grid = MakeGrid({ContentListTable::COL_TITLE, ContentListTable::COL_CHECK});

    // A press on an unselected row makes it the only selection and current.
    Click(CellPoint(grid, 2, 0));
    ASSERT_TRUE(test::PumpUntil([&] { return Selected() == std::vector<int>{2}; }));
    EXPECT_EQ(2, m_list.GetCurrent());

    // A check box of one of three selected rows flips all three to the
    // opposite of the first selected row's check.
    grid->SelectRow(0);
    // The call for row 0 replaced the selection of row 2 left by the click; passing true adds to
    // the selection instead.
    grid->SelectRow(1, true);
    grid->SelectRow(3, true);
    ASSERT_EQ((std::vector<int>{0, 1, 3}), Selected());
    // Rows 0 and 3 are checked and row 1, the one clicked, is not. If the clicked row decided, all
    // three would end up checked; as row 0 comes first in the selection and is checked, all three
    // end up unchecked. Row 2 is checked but not selected, to show that it is left alone.
    m_list.GetItem(0)->SetChecked(true);
    m_list.GetItem(3)->SetChecked(true);
    m_list.GetItem(2)->SetChecked(true);
    Click(CellPoint(grid, 1, 1));
    ASSERT_TRUE(test::PumpUntil([&] { return !m_list.GetItem(0)->IsChecked(); }));
    EXPECT_FALSE(m_list.GetItem(1)->IsChecked());
    EXPECT_FALSE(m_list.GetItem(3)->IsChecked());
    EXPECT_TRUE(m_list.GetItem(2)->IsChecked()) << "an unselected row keeps its check";
    // The click in the check column must not collapse the selection to the clicked row, as a click
    // on an unselected row's title does.
    EXPECT_EQ((std::vector<int>{0, 1, 3}), Selected());

    // A right click on an unselected row selects only it.
    Click(CellPoint(grid, 4, 0), wxMOUSE_BTN_RIGHT);
    ASSERT_TRUE(test::PumpUntil([&] { return Selected() == std::vector<int>{4}; }));

    m_input.Char('a', wxMOD_CONTROL);
    ASSERT_TRUE(test::PumpUntil([&] { return Selected().size() == 5; }));

    // Delete removes the current and the selected items.
    Click(CellPoint(grid, 1, 0));
    ASSERT_TRUE(test::PumpUntil([&] { return Selected() == std::vector<int>{1}; }));
    m_input.Char(WXK_DELETE);
    ASSERT_TRUE(test::PumpUntil([&] { return grid->deletes == 1; }));
    EXPECT_EQ((std::vector<wxString>{wxS("a"), wxS("c"), wxS("d"), wxS("e")}), Titles());
    // The grid's row count has to follow the list; five photos less "b" leaves four rows.
    EXPECT_EQ(4, grid->GetNumberRows());

    // Enter activates the current row.
    Click(CellPoint(grid, 2, 0));
    // After the deletion row 2 holds "d", and row 3 is the last one.
    ASSERT_TRUE(test::PumpUntil([&] { return m_list.GetCurrent() == 2; }));
    m_input.Char(WXK_RETURN);
    ASSERT_TRUE(test::PumpUntil([&] { return !grid->activated.empty(); }));
    EXPECT_EQ(std::vector<int>{2}, grid->activated);
    EXPECT_EQ(2, m_list.GetCurrent());

    // Down moves the current row and selects only it; not past the last.
    m_input.Char(WXK_DOWN);
    ASSERT_TRUE(test::PumpUntil([&] { return Selected() == std::vector<int>{3}; }));
    // The row is already the last, so this Down must change nothing, and the Up after it leads
    // from 3 to 2. Had Down gone on to a row 4, the Up would end on 3 and the wait would fail.
    m_input.Char(WXK_DOWN);
    m_input.Char(WXK_UP);
    ASSERT_TRUE(test::PumpUntil([&] { return Selected() == std::vector<int>{2}; }));
    EXPECT_EQ(2, m_list.GetCurrent());
}

// Builds its window by hand and not with MakeGrid(), since the grid needs neighbours on a panel to
// hand the focus to. The order of creation sets the tab order: before, grid, after. As the grid
// asks for all keys with wxWANTS_CHARS, it has to pass Tab on itself.
TEST_F(GridScreenGui, TabAndShiftTabLeaveTheGridForTheNeighbouringControls)
{
    AddPhotos({"a", "b", "c"});
    m_frame = new wxFrame(nullptr, wxID_ANY, wxS("grid"), wxPoint(20, 20), wxSize(500, 300));
    auto* panel = new wxPanel(m_frame);
    auto* before = new wxTextCtrl(panel, wxID_ANY);
    auto* grid = new TestGrid(panel, wxID_ANY, wxDefaultPosition, wxSize(400, 200), wxWANTS_CHARS);
    auto* after = new wxTextCtrl(panel, wxID_ANY);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(before);
    sizer->Add(grid, 1, wxEXPAND);
    sizer->Add(after);
    panel->SetSizer(sizer);
    grid->SetContentTable(new ContentListTable(&m_list, false));
    grid->GetContentTable()->SetContentList(&m_list, true);
    grid->GetContentTable()->SetColumns({ContentListTable::COL_TITLE, ContentListTable::COL_CHECK});
    m_frame->Show();
    ASSERT_TRUE(test::PumpUntil([grid] { return grid->GetGridWindow()->IsShownOnScreen(); }));
    // The focus may sit on an inner window of the grid, so the parents of the focused window are
    // searched too. While no window has the focus the loop does not run, the answer is false and
    // the wait goes on.
    const auto focusIn = [](wxWindow* window) {
        return test::PumpUntil([window] {
            for (wxWindow* focus = wxWindow::FindFocus(); focus; focus = focus->GetParent()) {
                if (focus == window)
                    return true;
            }
            return false;
        });
    };
    // Clicks in the first column, so the cell cursor stands at column 0. The last check of the
    // test would find it elsewhere if Tab had moved between cells.
    Click(CellPoint(grid, 1, 0));
    ASSERT_TRUE(test::PumpUntil([&] { return Selected() == std::vector<int>{1}; }));
    ASSERT_TRUE(focusIn(grid));

    m_input.Char(WXK_TAB);
    EXPECT_TRUE(focusIn(after));
    m_input.Char(WXK_TAB, wxMOD_SHIFT);
    EXPECT_TRUE(focusIn(grid));
    m_input.Char(WXK_TAB, wxMOD_SHIFT);
    EXPECT_TRUE(focusIn(before));
    // The row chosen stays, and the cell cursor did not walk.
    EXPECT_EQ(std::vector<int>{1}, Selected());
    EXPECT_EQ(0, grid->GetGridCursorCol());
}

TEST_F(GridScreenGui, AHeaderDraggedOntoTheFirstLandsBeforeItWithTheLineShown)
{
    AddPhotos({"a", "b"});
    TestGrid* grid = MakeGrid({ContentListTable::COL_TITLE, ContentListTable::COL_SIZE, ContentListTable::COL_TYPE});
    grid->SetColumnsConfigurable(true);
    ContentListTable* table = grid->GetContentTable();

    // 40 pixels into the column, well away from its borders, where a press would start a resize
    // instead of a drag.
    m_input.MouseMove(HeaderPoint(grid, 2, 40));
    m_input.MouseDown();
    ASSERT_TRUE(test::PumpUntil([&] { return grid->GetDragImage() != nullptr; }));
    // With columns 120 wide, the pointer passes x 140, 120, 100 and 80 on its way to 10, so the
    // grid sees a drag across the middle column and not one jump.
    for (int dx : {20, 0, -20, -40})
        m_input.MouseMove(HeaderPoint(grid, 1, dx));
    const wxPoint target = HeaderPoint(grid, 0, 10);
    m_input.MouseMove(target);
    ASSERT_TRUE(test::PumpUntil([&] { return grid->GetInsertionLine() == 0; }));

    // The 2-pixel line in the selection colour, and the drag image beside
    // the pointer.
    const wxImage header = CaptureWhen([&] { return CaptureHeader(grid); },
                                       [&](const wxImage& shot) { return test::Pixel(shot, 1, 12) == SELECTION_LINE; });
    EXPECT_EQ(SELECTION_LINE, test::Pixel(header, 1, 12));
    EXPECT_EQ(SELECTION_LINE, test::Pixel(header, 2, 12));
    EXPECT_NE(SELECTION_LINE, test::Pixel(header, 3, 12));
    const wxPoint imageAt = target + wxPoint(VDGridDragColImage::POINTER_OFFSET, VDGridDragColImage::POINTER_OFFSET);
    ASSERT_TRUE(test::PumpUntil([&] { return grid->GetDragImage()->GetScreenPosition() == imageAt; }));
    const wxImage image = CaptureWhen([&] { return test::CaptureScreen(wxRect(imageAt, wxSize(100, 20))); },
                                      [&](const wxImage& shot) { return test::Pixel(shot, 95, 2) == DRAG_IMAGE; });
    // Sampled near the right end and the top of the 100 by 20 picture, away from the label text
    // drawn on it.
    EXPECT_EQ(DRAG_IMAGE, test::Pixel(image, 95, 2));
    EXPECT_EQ(wxS("Type"), grid->GetDragImage()->GetLabelText());

    // The drop happens on release, and the drag image going away tells that it was handled. The
    // type column then moves from place 2 to 0 and the other two shift right, keeping their order.
    m_input.MouseUp();
    ASSERT_TRUE(test::PumpUntil([&] { return grid->GetDragImage() == nullptr; }));
    std::vector<int> order;
    for (int col = 0; col < grid->GetNumberCols(); ++col)
        order.push_back(table->GetColumnType(col));
    EXPECT_EQ((std::vector<int>{ContentListTable::COL_TYPE, ContentListTable::COL_TITLE, ContentListTable::COL_SIZE}),
              order);
    EXPECT_EQ(wxS("Type"), grid->GetColLabelValue(0));
    // -1 means that no insertion line is shown; it must not stay behind after the drop.
    EXPECT_EQ(-1, grid->GetInsertionLine());
    EXPECT_EQ(-1, table->GetSortType()) << "a move is no click";
}

// The border at the left edge of column 1 is the right edge of column 0, so both the drag and the
// double click act on column 0.
TEST_F(GridScreenGui, HeaderBordersResizeByDragAndAutoSizeOnADoubleClick)
{
    AddPhotos({"a title much wider than the default column of the grid"});
    TestGrid* grid = MakeGrid({ContentListTable::COL_TITLE, ContentListTable::COL_SIZE, ContentListTable::COL_TYPE});
    ContentListTable* table = grid->GetContentTable();
    const int width = grid->GetColWidth(0);

    // The column follows the pointer meanwhile, so the points are taken first.
    const wxPoint border = HeaderPoint(grid, 1, 0);
    m_input.MouseMove(border);
    m_input.MouseDown();
    m_input.MouseMove(border + wxPoint(20, 0));
    // The two moves are both measured from the press, so the column grows by 30 in all, from 120
    // to 150, and not by 50.
    m_input.MouseMove(border + wxPoint(30, 0));
    m_input.MouseUp();
    ASSERT_TRUE(test::PumpUntil([&] { return table->AreColumnsChanged(); })) << "the size event came";
    EXPECT_EQ(width + 30, grid->GetColWidth(0));
    EXPECT_EQ(-1, table->GetSortType()) << "a resize is no click";

    // Without saving here, the wait after the double click could end at once on the change left by
    // the drag.
    table->SaveColumnSettings();
    // The point is worked out anew, as the border now lies 30 pixels further right.
    m_input.MouseMove(HeaderPoint(grid, 1, 0));
    m_input.MouseDblClick();
    ASSERT_TRUE(test::PumpUntil([&] { return table->AreColumnsChanged(); }));
    EXPECT_GT(grid->GetColWidth(0), width + 30) << "as wide as the title";
}

// A grid switched to another list shows that list from its top with the
// list's own sort mark, and each list brings its mark back when shown again.
TEST_F(GridGui, AnotherListShowsFromItsTopWithItsOwnSortMark)
{
    // The titles run backwards from p199 to p000, so the sort really has to move the rows, and
    // p000 in front proves that it did.
    std::vector<std::string> titles;
    for (int i = 0; i < 200; ++i)
        titles.push_back(wxString::Format("p%03d", 199 - i).ToStdString());
    // Holds pointers into the strings of titles, which must therefore not be changed or grown
    // until AddPhotos() has copied the texts.
    std::vector<const char*> names;
    for (const std::string& title : titles)
        names.push_back(title.c_str());
    AddPhotos(names);
    // A local list, gone at the end of the test, while the grid lives on until the fixture's
    // destructor. The test has to switch the grid back to m_list before it ends.
    ContentList other(&m_node);
    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE(other.Append(new CIPhoto(wxString::Format(wxS("/other/%03d.jpg"), i)), true));
    TestGrid* grid = MakeGrid({ContentListTable::COL_TITLE, ContentListTable::COL_SIZE});
    ContentListTable* table = grid->GetContentTable();
    grid->SortByColumn(0, true);
    ASSERT_EQ(wxS("p000"), m_list.GetItem(0)->GetTitle());
    // The cursor stands on a row far down, as the views' fitting of the
    // columns brings the cursor's row into view.
    grid->SetGridCursor(190, 0);
    // Asks for more than there is; the scrolling stops at the end. The check after it makes sure
    // the grid left the top, or the zero expected after the switch would prove nothing.
    grid->Scroll(0, grid->GetNumberRows());
    ASSERT_GT(grid->GetViewStart().y, 0) << "the first list scrolled down";

    table->SetContentList(&other, true);
    grid->FitColumnsToWidth();
    EXPECT_EQ(0, grid->GetViewStart().y);
    EXPECT_EQ(-1, table->GetSortType()) << "the title mark on a list never sorted";
    // The first call sorts upwards and the second, on the same column, turns the order round. The
    // marks of the two lists now differ in both column and direction, size descending against
    // title ascending, so a mark carried over from the wrong list is noticed.
    grid->SortByColumn(1, true);
    grid->SortByColumn(1, true);
    EXPECT_FALSE(table->IsAscending());
    grid->Scroll(0, grid->GetNumberRows());

    table->SetContentList(&m_list, true);
    grid->FitColumnsToWidth();
    EXPECT_EQ(0, grid->GetViewStart().y);
    EXPECT_EQ(ContentListTable::COL_TITLE, table->GetSortType());
    EXPECT_TRUE(table->IsAscending());
    table->SetContentList(&other, true);
    EXPECT_EQ(ContentListTable::COL_SIZE, table->GetSortType());
    EXPECT_FALSE(table->IsAscending());
    // The same list again keeps where it is.
    grid->Scroll(0, grid->GetNumberRows());
    // Still scrolled to the end from the line before; setting the list that is already shown must
    // not send the grid back to the top.
    const int scrolled = grid->GetViewStart().y;
    table->SetContentList(&other, true);
    EXPECT_EQ(scrolled, grid->GetViewStart().y);
    // Takes the grid off the local list before that list is destroyed.
    table->SetContentList(&m_list, true);
}

// Ctrl+End goes to the last row without scrolling the grid sideways; and
// another list starts at its left edge, wherever the last one was scrolled.
TEST_F(GridGui, CtrlEndKeepsTheColumnsAndAnotherListStartsAtTheLeft)
{
    // 40 rows of 30 pixels make 1200, more than the 300 pixel frame can show, so reaching the last
    // row needs vertical scrolling.
    std::vector<std::string> titles;
    for (int i = 0; i < 40; ++i)
        titles.push_back(wxString::Format("p%03d", i).ToStdString());
    std::vector<const char*> names;
    for (const std::string& title : titles)
        names.push_back(title.c_str());
    AddPhotos(names);
    ContentList other(&m_node);
    for (int i = 0; i < 40; ++i)
        ASSERT_TRUE(other.Append(new CIPhoto(wxString::Format(wxS("/other/%03d.jpg"), i)), true));
    TestGrid* grid = MakeGrid({ContentListTable::COL_TITLE, ContentListTable::COL_SIZE, ContentListTable::COL_TYPE,
                               ContentListTable::COL_DATE_TAKEN, ContentListTable::COL_DIMENSIONS,
                               ContentListTable::COL_STATUS, ContentListTable::COL_SOURCE});
    ContentListTable* table = grid->GetContentTable();
    grid->FitColumnsToWidth();
    // Seven columns of 120 make 840 pixels in a frame 500 wide. Fitting finds no room for them and
    // switches itself off, which leaves the grid able to scroll sideways.
    ASSERT_FALSE(grid->GetFitColumns()) << "the columns are wider than the grid";
    Click(CellPoint(grid, 0, 0));
    ASSERT_TRUE(test::PumpUntil([&] { return Selected() == std::vector<int>{0}; }));

    m_input.Char(WXK_END, wxMOD_CONTROL);
    ASSERT_TRUE(test::PumpUntil([&] { return m_list.GetCurrent() == 39; })) << m_list.GetCurrent();
    EXPECT_EQ(0, grid->GetViewStart().x);
    EXPECT_GT(grid->GetViewStart().y, 0) << "the last row in view";

    // Scrolled sideways by the user.
    grid->Scroll(grid->GetVirtualSize().x, -1);
    // Both offsets have to be off zero before the switch, or the zeros checked after it say
    // nothing. The vertical one comes from Ctrl+End, and the -1 in the Scroll() call leaves it as
    // it is.
    ASSERT_GT(grid->GetViewStart().x, 0);
    table->SetContentList(&other, true);
    grid->FitColumnsToWidth();
    // Lets events queued by the switch and the fitting be handled first, so a late scroll would
    // still be caught by the checks.
    test::PumpEventsOnce();
    EXPECT_EQ(0, grid->GetViewStart().x);
    EXPECT_EQ(0, grid->GetViewStart().y);
    // The other list is local and about to be destroyed, so the grid goes back to the fixture's
    // list.
    table->SetContentList(&m_list, true);
}

// Fitting leaves a single column as it is, here 100. With several columns and fitting off, the
// last one gets the full width of the client and the others keep their 120, so the grid becomes
// 240 pixels wider than its window.
TEST_F(GridGui, FittingLeavesASingleColumnAndWidensTheLastToTheClient)
{
    AddPhotos({"a"});
    TestGrid* grid = MakeGrid({ContentListTable::COL_TITLE});
    grid->SetColSize(0, 100);
    grid->FitColumnsToWidth();
    EXPECT_EQ(100, grid->GetColSize(0));

    grid->GetContentTable()->SetColumns(
        {ContentListTable::COL_TITLE, ContentListTable::COL_SIZE, ContentListTable::COL_TYPE});
    grid->SetFitColumns(false);
    grid->FitColumnsToWidth();
    EXPECT_EQ(grid->GetGridWindow()->GetClientSize().x, grid->GetColSize(2));
    EXPECT_EQ(120, grid->GetColSize(0));
}

// The window listing gives each column the part its header shows: the last
// column, as wide as the grid's client, ends at the header's edge, and a
// column scrolled wholly out is hidden.
TEST_F(GridGui, TheListingGivesEachColumnThePartItsHeaderShows)
{
    AddPhotos({"a"});
    TestGrid* grid = MakeGrid({ContentListTable::COL_TITLE, ContentListTable::COL_SIZE, ContentListTable::COL_TYPE});
    grid->SetFitColumns(false);
    grid->FitColumnsToWidth();
    // The last column starts at 240 and is as wide as the whole client, so it reaches 240 pixels
    // past the header. That overhang is what the listing has to cut off.
    ASSERT_EQ(grid->GetGridWindow()->GetClientSize().x, grid->GetColSize(2));
    wxWindow* labels = grid->GetGridColLabelWindow();
    const wxRect header(labels->GetScreenPosition(), labels->GetClientSize());
    // The listing of the grid may hold records of other windows too, so the columns are picked out
    // by class name; their order is kept, so index 0 is the first column.
    const auto columns = [grid] {
        std::vector<WindowTreeDump::Record> records;
        grid->AddDumpRecords(records, 0);
        std::vector<WindowTreeDump::Record> found;
        for (const WindowTreeDump::Record& record : records)
            if (record.className == wxS("VDGridColumn"))
                found.push_back(record);
        return found;
    };

    std::vector<WindowTreeDump::Record> shown = columns();
    ASSERT_EQ(3u, shown.size());
    EXPECT_EQ(wxRect(header.x, header.y, 120, header.height), shown[0].screenRect);
    EXPECT_TRUE(shown[2].shown);
    EXPECT_EQ(header.GetRight(), shown[2].screenRect.GetRight()) << "the last column ends at the header's edge";

    grid->Scroll(grid->GetVirtualSize().x, 0);
    // The grid can scroll by up to 240 pixels, the width of the first two columns, so at the far
    // end the first column is out of sight and the last one fills the header.
    ASSERT_GE(grid->CalcUnscrolledPosition(wxPoint(0, 0)).x, 120) << "the first column scrolled out";
    shown = columns();
    // A column scrolled out stays in the listing, with an empty rectangle and marked as not shown,
    // so the indices still match the columns.
    ASSERT_EQ(3u, shown.size());
    EXPECT_FALSE(shown[0].shown);
    EXPECT_TRUE(shown[0].screenRect.IsEmpty());
    for (const WindowTreeDump::Record& record : shown)
        EXPECT_TRUE(record.screenRect.IsEmpty() || header.Contains(record.screenRect)) << record.label;
    EXPECT_TRUE(shown[2].shown);
}

TEST_F(GridGui, HeaderMenuCommandsToggleColumnsAndAutoSize)
{
    AddPhotos({"a rather long title for one photo"});
    TestGrid* grid = MakeGrid({ContentListTable::COL_TITLE, ContentListTable::COL_SIZE, ContentListTable::COL_TYPE});
    grid->SetColumnsConfigurable(true);
    // Sends the menu command straight to the grid without opening a menu. ProcessEvent() handles
    // it before returning, so the checks need no waiting.
    const auto command = [grid](int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(grid);
        grid->GetEventHandler()->ProcessEvent(event);
    };
    command(VDGridControl::ID_COLUMN_FIRST + 1);
    EXPECT_EQ(2, grid->GetNumberCols());
    EXPECT_EQ(ContentListTable::COL_TYPE, grid->GetContentTable()->GetColumnType(1));
    // The same id brings the size column back. The offset thus stands for that column whether it
    // is shown or not; taken as a position among the shown columns, it would now have removed the
    // type column.
    command(VDGridControl::ID_COLUMN_FIRST + 1);
    EXPECT_EQ(3, grid->GetNumberCols());
    EXPECT_EQ(ContentListTable::COL_SIZE, grid->GetContentTable()->GetColumnType(1)) << "back in its place";

    // Saved first, so that the change checked at the end can come only from the sizing and not
    // from the columns toggled before.
    grid->GetContentTable()->SaveColumnSettings();
    command(VDGridControl::ID_AUTOSIZE_ALL);
    EXPECT_GT(grid->GetColSize(0), 120) << "the title's width";
    EXPECT_TRUE(grid->GetContentTable()->AreColumnsChanged());
}

// A transfer-like table: the rows whose items are checked are in progress.
class ProgressTable : public ContentListTable
{
public:
    using ContentListTable::ContentListTable;
    // The status column answers whether its row is in progress, which decides between animation
    // and text. A row without an item counts as not in progress; the other columns keep the answer
    // of the base class.
    bool GetValueAsBool(int row, int col) override
    {
        if (GetColumnType(col) == COL_STATUS)
            return GetRowItem(row) && GetRowItem(row)->IsChecked();
        return ContentListTable::GetValueAsBool(row, col);
    }
};

TEST_F(GridGui, TheStatusAnimationStandsInTheRowInProgressElseTheTextShows)
{
    // A strip of 16 frames of 12 by 12 stacked on each other, 12 by 192 in all. The animation
    // window must take the size of one frame.
    WritePicture(wxS("busy.png"), 12, 16 * 12, *wxBLUE);
    AddPhotos({"a", "b"});
    TestGrid* grid = MakeGrid({ContentListTable::COL_TITLE, ContentListTable::COL_STATUS});
    // Takes the place of the table MakeGrid() set up, so the list and the columns have to be set
    // again on it.
    auto* table = new ProgressTable(&m_list, true);
    grid->SetContentTable(table);
    table->SetContentList(&m_list, true);
    table->SetColumns({ContentListTable::COL_TITLE, ContentListTable::COL_STATUS});
    table->CreateAnimation(wxS("busy.png"), false, false);
    ASSERT_NE(nullptr, table->GetRowAnimation());
    wxWindow* animation = table->GetRowAnimation();
    EXPECT_EQ(wxSize(12, 12), animation->GetSize());

    m_list.GetItem(1)->SetChecked(true);
    grid->ForceRefresh();
    ASSERT_TRUE(test::PumpUntil([&] { return animation->IsShown(); }));
    const wxRect cell = grid->CellToRect(1, 1);
    // 5 pixels from the left edge of the cell and centred in its height: in a row of 30 the 12
    // pixel animation starts 9 pixels down.
    EXPECT_EQ(wxPoint(cell.x + 5, cell.y + (cell.height - 12) / 2), animation->GetPosition());

    m_list.GetItem(1)->SetChecked(false);
    // ForceRefresh() just asks for a repaint, which is why the change of the animation is awaited
    // and not checked at once.
    grid->ForceRefresh();
    EXPECT_TRUE(test::PumpUntil([&] { return !animation->IsShown(); }));
    EXPECT_EQ(wxS("Waiting"), grid->GetCellValue(1, 1));
}

TEST_F(GridGui, CellTextsAreCutOnlyWhenWiderThanTheirSpace)
{
    test::Canvas canvas(10, 10);
    wxDC& dc = canvas.Dc();
    // The cutting measures with the font of the DC, so it is set before the widths the checks are
    // built from are taken.
    dc.SetFont(wxFont(wxFontInfo(12).FaceName(wxS("DejaVu Sans"))));
    const wxString text = wxS("Harbour at dusk");
    const int width = dc.GetTextExtent(text).x;
    // A text exactly as wide as its space is not cut.
    EXPECT_EQ(text, DetailViewRenderer::EllipsizeCellText(dc, text, width));
    // One pixel more than "Harb..." needs gives four letters and all three dots.
    EXPECT_EQ(wxS("Harb..."), DetailViewRenderer::EllipsizeCellText(dc, text, dc.GetTextExtent(wxS("Harb...")).x + 1));
    // When not even a dot fits, the first letter still stays, however narrow the space; so a cell
    // with text does not look empty.
    EXPECT_EQ(wxS("H"), DetailViewRenderer::EllipsizeCellText(dc, text, 1));
    EXPECT_EQ(wxS("W"), DetailViewRenderer::EllipsizeCellText(dc, wxS("W"), 0));
    const int w = dc.GetTextExtent(wxS("W")).x;
    // "WW" is too wide, and there is room for one letter and one dot. The dots shrink from three
    // to one before the last letter is left bare.
    EXPECT_EQ(wxS("W."), DetailViewRenderer::EllipsizeCellText(dc, wxS("WW"), w + dc.GetTextExtent(wxS(".")).x + 1));
}

// Rows of the grid as seen on screen: the darkest pixel of a rectangle,
// which lies on the text's strokes.
wxColour DarkestPixel(const wxImage& shot, const wxRect& rect)
{
    // Starts at white, which is also the answer for an empty rectangle. Darkness is the sum of the
    // three channels, so the blended pixels at the edges of the letters lose against the full text
    // colour.
    wxColour darkest(255, 255, 255);
    for (int y = rect.y; y < rect.GetBottom(); ++y)
        for (int x = rect.x; x < rect.GetRight(); ++x) {
            const wxColour pixel = test::Pixel(shot, x, y);
            if (pixel.Red() + pixel.Green() + pixel.Blue() < darkest.Red() + darkest.Green() + darkest.Blue())
                darkest = pixel;
        }
    return darkest;
}

// Stops at the first pixel the probe accepts. An empty rectangle gives false, so a check that
// expects false needs a rectangle that really covers something.
template <typename Probe>
bool AnyPixel(const wxImage& shot, const wxRect& rect, Probe probe)
{
    for (int y = rect.y; y < rect.GetBottom(); ++y)
        for (int x = rect.x; x < rect.GetRight(); ++x) {
            if (probe(test::Pixel(shot, x, y)))
                return true;
        }
    return false;
}

// The three rows cover the cases: row 0 is playing and selected, row 1 playing, row 2 selected.
// Their equal texts of broad letters give plenty of pixels in the full text colour, so the rows
// differ by state alone.
TEST_F(GridScreenGui, PlayingAndSelectedRowsShowTheirBackgroundsAndTextColours)
{
    AddPhotos({"MMMMMMMM", "MMMMMMMM", "MMMMMMMM"});
    TestGrid* grid = MakeGrid({ContentListTable::COL_TITLE, ContentListTable::COL_SOURCE});
    m_list.GetItem(0)->SetPlaying(true);
    m_list.GetItem(1)->SetPlaying(true);
    grid->SelectRow(0);
    grid->SelectRow(2, true);
    grid->ForceRefresh();

    const int rowHeight = grid->GetRowSize(0);
    // Leaves 4 pixels free above and below. For row 1 with rows of 30 it starts at y 34 and is 22
    // high.
    const auto textRect = [&](int row) { return wxRect(12, row * rowHeight + 4, 80, rowHeight - 8); };
    // Only near-pure colours pass, so the backgrounds cannot be taken for text: the yellow one has
    // too much green, and the green one has no red or blue.
    const auto red = [](const wxColour& c) { return c.Red() > 200 && c.Green() < 60 && c.Blue() < 60; };
    const auto blue = [](const wxColour& c) { return c.Blue() > 200 && c.Red() < 60 && c.Green() < 60; };
    // The column's right end, past the text.
    const int x = grid->GetColLeft(1) + grid->GetColWidth(1) - 4;
    const wxImage cells = CaptureWhen([&] { return CaptureCells(grid); },
                                      [&](const wxImage& shot) {
                                          return test::Pixel(shot, x, rowHeight + 2) == PLAYING_BACK &&
                                                 test::Pixel(shot, x, 2 * rowHeight + 2) == SELECTED_BACK;
                                      });
    // Playing and selected: the playing background, the selected text colour.
    EXPECT_EQ(PLAYING_BACK, test::Pixel(cells, x, 2));
    EXPECT_TRUE(AnyPixel(cells, textRect(0), red));
    EXPECT_FALSE(AnyPixel(cells, textRect(0), blue));
    // Playing only: the playing text colour.
    EXPECT_EQ(PLAYING_BACK, test::Pixel(cells, x, rowHeight + 2));
    EXPECT_TRUE(AnyPixel(cells, textRect(1), blue));
    EXPECT_FALSE(AnyPixel(cells, textRect(1), red));
    // In row 1 the top band starts at y 30 and the bottom one at 55, each 5 high. Text pushed up
    // or down in its row would leave blue in one of them.
    EXPECT_FALSE(AnyPixel(cells, wxRect(12, rowHeight, 80, 5), blue)) << "the text is centred in its row";
    EXPECT_FALSE(AnyPixel(cells, wxRect(12, 2 * rowHeight - 5, 80, 5), blue));
    // Selected only.
    EXPECT_EQ(SELECTED_BACK, test::Pixel(cells, x, 2 * rowHeight + 2));
    EXPECT_TRUE(AnyPixel(cells, textRect(2), red));
    // Below the rows, the grid's background.
    EXPECT_EQ(*wxWHITE, test::Pixel(cells, x, 3 * rowHeight + 10));
}

// The shipped skin, from the program's installed graphics folder.
class ShippedGridScreenGui : public GridGui
{
protected:
    // Takes the place of the base class's set-up, so neither the test skin nor the plain pictures
    // are written. The folder is stored relative to the program folder, and it has to be in the
    // configuration before Load() looks for the skin.
    void SetUp() override
    {
        wxFileName graphics = wxFileName::DirName(test::RuntimeDir() + wxS("/graphics"));
        graphics.MakeRelativeTo(GetProgramFolderPath());
        m_config->Write(wxS("/Paths/Graphics"), graphics.GetPath());
        ASSERT_TRUE(m_document.Load());
    }

    // Reads the expected colour from the installed picture itself, so the checks follow the
    // artwork when it changes. A picture that cannot be read fails the test and gives an invalid
    // colour instead of reading pixels from an empty image.
    static wxColour PixelOf(const wxString& picture, int x, int y)
    {
        wxImage image;
        EXPECT_TRUE(image.LoadFile(test::RuntimeDir() + wxS("/graphics/") + picture));
        return image.IsOk() ? test::Pixel(image, x, y) : wxColour();
    }
};

TEST_F(ShippedGridScreenGui, PhotoDetailsHeadersHaveSeparatorsButTheFirstAndRowsTheirLook)
{
    AddPhotos({"MMMMMMMM", "MMMMMMMM"});
    TestGrid* grid = MakeGrid({ContentListTable::COL_TITLE, ContentListTable::COL_SIZE, ContentListTable::COL_TYPE},
                              wxS("PhotoDetailsControl"));
    // Values of the shipped skin, to be changed along with it. The text checks at the end need the
    // first to have more blue than green (120 against 58) and the second more green than blue (101
    // against 52).
    EXPECT_EQ(wxColour(16, 58, 120), grid->GetSelectedTextColour());
    EXPECT_EQ(wxColour(22, 101, 52), grid->GetPlayingTextColour());
    EXPECT_EQ(48, grid->GetRowSize(0));

    const int height = grid->GetColLabelSize();
    const wxColour separator = PixelOf(wxS("labelbar_separator.png"), 0, height / 2);
    const wxColour title = PixelOf(wxS("grid_title.png"), 0, height / 2);
    // If both pictures had the same colour at this height, the checks for separators would pass or
    // fail without meaning.
    ASSERT_NE(separator, title);
    const wxImage header = CaptureWhen([&] { return CaptureHeader(grid); },
                                       [&](const wxImage& shot) {
                                           return test::Pixel(shot, grid->GetColLeft(1) - 2, height / 2) == separator;
                                       });
    EXPECT_EQ(title, test::Pixel(header, 0, height / 2)) << "the first header starts without a separator";
    // A separator stands in the last pixels before the next column, so it is looked for 2 pixels
    // left of where that column begins.
    EXPECT_EQ(separator, test::Pixel(header, grid->GetColLeft(1) - 2, height / 2));
    EXPECT_EQ(separator, test::Pixel(header, grid->GetColLeft(2) - 2, height / 2));

    m_list.GetItem(0)->SetPlaying(true);
    m_list.GetItem(1)->SetPlaying(true);
    grid->SelectRow(0);
    grid->ForceRefresh();
    // The picture for rows 48 high, sampled at height 10. On screen that is y 10 in the first row
    // and 48 + 10 = 58 in the second; x 300 lies past the short titles.
    const wxColour playing = PixelOf(wxS("grid_row_play_48.png"), 4, 10);
    const wxImage cells = CaptureWhen([&] { return CaptureCells(grid); },
                                      [&](const wxImage& shot) { return test::Pixel(shot, 300, 10) == playing; });
    EXPECT_EQ(playing, test::Pixel(cells, 300, 10));
    EXPECT_EQ(playing, test::Pixel(cells, 300, 58));
    // Blue of the selected text on the selected playing row, green of the
    // playing text on the other.
    const wxColour selectedText = DarkestPixel(cells, wxRect(10, 8, 80, 32));
    // The same part of the second row: 8 pixels below its top, so 48 + 8 = 56.
    const wxColour playingText = DarkestPixel(cells, wxRect(10, 56, 80, 32));
    EXPECT_GT(selectedText.Blue(), selectedText.Green()) << selectedText.GetAsString();
    EXPECT_GT(playingText.Green(), playingText.Blue()) << playingText.GetAsString();
}

// Holds the loader inside a thumbnail load until released.
class LoadGate
{
public:
    void Wait()
    {
        // Runs on the loader's thread. The wait releases the mutex, so the test can ask Entered()
        // and call Open() meanwhile. Because m_open is tested as the condition, a gate opened
        // beforehand lets the loader straight through, and as it is not closed again, later loads
        // pass too.
        std::unique_lock<std::mutex> lock(m_mutex);
        m_entered = true;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_open; });
    }
    void Open()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }
    // Meant to be polled through PumpUntil(), so the grid goes on painting while the loader is
    // held; a blocking wait on the main thread would stop the painting that the test looks at.
    bool Entered()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_entered;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_entered = false;
    bool m_open = false;
};

TEST_F(GridScreenGui, APhotoWithoutThumbnailShowsTheIconUntilTheLoaderDeliversIt)
{
    LoadGate gate;
    m_node.beforeThumbnail = [&gate](ContentItem*) { gate.Wait(); };
    // A loader that found nothing to do keeps its size and sink for later.
    wxEvtHandler sink;
    // Started on the empty list, the loader ends by itself. The photo is added afterwards, so what
    // starts it again is the grid asking for the thumbnail.
    ASSERT_EQ(wxTHREAD_NO_ERROR, m_list.StartLoader(40, 40, &sink));
    ASSERT_TRUE(test::PumpUntil([&] { return !m_list.IsLoaderRunning(); }));
    AddPhotos({"a"});

    TestGrid* grid = MakeGrid({ContentListTable::COL_IMAGE, ContentListTable::COL_TITLE});
    int notices = 0;
    // The sink stands where a view would be: a repaint is requested when the thumbnails are in,
    // and the cell then shows the picture instead of the icon.
    sink.Bind(wxEVT_THUMBNAILS_LOADED, [&](wxCommandEvent&) {
        ++notices;
        grid->ForceRefresh();
    });
    const wxRect cell = grid->CellToRect(0, 0);
    // The grid is not scrolled, so this position in the cell window is also the position in the
    // capture.
    const wxPoint centre = cell.GetPosition() + cell.GetSize() / 2;
    wxImage cells = CaptureWhen([&] { return CaptureCells(grid); },
                                [&](const wxImage& shot) { return test::Pixel(shot, centre.x, centre.y) == PHOTO_ICON; });
    EXPECT_EQ(PHOTO_ICON, test::Pixel(cells, centre.x, centre.y));
    ASSERT_TRUE(test::PumpUntil([&] { return gate.Entered(); })) << "the loader resumed";
    // Painting the row raised its priority, so items in view are loaded ahead of the rest.
    EXPECT_EQ(ContentItem::PRIORITY_WANTED_NOW, m_list.GetItem(0)->GetLoadPriority());

    gate.Open();
    ASSERT_TRUE(test::PumpUntil([&] { return notices > 0; }));
    cells = CaptureWhen([&] { return CaptureCells(grid); },
                        [&](const wxImage& shot) { return test::Pixel(shot, centre.x, centre.y) == *wxBLACK; });
    EXPECT_EQ(*wxBLACK, test::Pixel(cells, centre.x, centre.y)) << "the thumbnail replaced the icon";
}

// The same start as the test before, but with a passive table. Waiting for the icon first matters:
// it proves that the row was painted, and without that the checks that nothing was queued would
// hold for a grid that had drawn nothing yet.
TEST_F(GridScreenGui, APassiveTableShowsTheIconAndQueuesNothing)
{
    wxEvtHandler sink;
    ASSERT_EQ(wxTHREAD_NO_ERROR, m_list.StartLoader(40, 40, &sink));
    ASSERT_TRUE(test::PumpUntil([&] { return !m_list.IsLoaderRunning(); }));
    AddPhotos({"a"});

    TestGrid* grid = MakeGrid({ContentListTable::COL_IMAGE, ContentListTable::COL_TITLE}, wxS("TestGrid"), true);
    const wxRect cell = grid->CellToRect(0, 0);
    const wxPoint centre = cell.GetPosition() + cell.GetSize() / 2;
    const wxImage cells = CaptureWhen([&] { return CaptureCells(grid); },
                                      [&](const wxImage& shot) { return test::Pixel(shot, centre.x, centre.y) == PHOTO_ICON; });
    EXPECT_EQ(PHOTO_ICON, test::Pixel(cells, centre.x, centre.y));
    // The priority is untouched, the loader has not started again and the node was asked for no
    // thumbnail, so painting a passive table has no effect on the loading.
    EXPECT_EQ(ContentItem::PRIORITY_NORMAL, m_list.GetItem(0)->GetLoadPriority());
    EXPECT_FALSE(m_list.IsLoaderRunning());
    EXPECT_TRUE(m_node.ThumbnailPaths().empty());
}

} // namespace
