// The skinned tool bar: its height, its two rows, taking tools off and
// destroying them, the three-piece background, and Tab through its tools.

#include "tests/common/TestSupport.h"
#include "tests/ui/AssertRecorder.h"
#include "tests/ui/Canvas.h"
#include "tests/ui/SkinFixture.h"
#include "ui/Toolbar.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

namespace {

// Gives each test a frame and two helpers: Tool makes a hidden window with its record, and
// EraseInto draws the background off screen so pixels can be read without showing the frame. The
// last two tests show the frame and look at the screen or the focus instead.
class ToolbarGui : public test::SkinFixture
{
protected:
    ToolbarGui() : m_frame(new wxFrame(nullptr, wxID_ANY, wxS("tool bar"), wxDefaultPosition, wxSize(500, 300))) {}
    ~ToolbarGui() override
    {
        m_frame->Destroy();
        test::AssertRecorder::ReportFailures();
    }

    // A hidden 20 x 16 tool on the bar, as the skin makes them.
    static std::unique_ptr<ToolItem> Tool(Toolbar* bar, int flags, int border = 0)
    {
        auto* window = new wxWindow(bar, wxID_ANY, wxDefaultPosition, wxSize(20, 16));
        // Starting hidden lets a test see that AddItems shows the tool.
        window->Hide();
        return std::make_unique<ToolItem>(window, window->GetId(), 0, flags, border);
    }

    // The bar's background as drawn for an erase of the whole bar, over white.
    static wxImage EraseInto(Toolbar* bar)
    {
        const wxSize size = bar->GetClientSize();
        test::Canvas canvas(size.x, size.y);
        // The event carries the canvas's device context, so the bar's erase handler draws there; a
        // pixel that stays white was not painted.
        wxEraseEvent erase(bar->GetId(), &canvas.Dc());
        erase.SetEventObject(bar);
        bar->GetEventHandler()->ProcessEvent(erase);
        return canvas.Image();
    }

    test::AssertRecorder m_asserts;
    wxFrame* m_frame;
};

using test::Pixel;

TEST_F(ToolbarGui, WithoutBackgroundTheBarIsAtLeastThirtyHighInItsOwnersSizer)
{
    auto* bar = new Toolbar(m_frame, wxID_ANY);
    EXPECT_GE(bar->GetBestSize().y, 30);
    EXPECT_EQ(30, bar->GetSize().y);
    EXPECT_TRUE(wxString(bar->GetClassInfo()->GetClassName()) == wxS("Toolbar"));

    auto* column = new wxBoxSizer(wxVERTICAL);
    // Proportion 0 leaves the bar its own height in the column, while wxEXPAND stretches it only
    // in width.
    column->Add(bar, 0, wxEXPAND);
    m_frame->SetSizer(column);
    m_frame->Layout();
    EXPECT_EQ(30, bar->GetSize().y);

    // Taller tools make a taller bar.
    ToolItemList items;
    items.push_back(Tool(bar, 0));
    items.back()->GetWindow()->SetMinSize(wxSize(20, 44));
    bar->AddItems(items);
    m_frame->Layout();
    EXPECT_EQ(44, bar->GetSize().y);
}

TEST_F(ToolbarGui, RightAlignedToolsAndSpacersGoToTheRightRow)
{
    auto* bar = new Toolbar(m_frame, wxID_ANY, wxDefaultPosition, wxSize(400, 30));
    ToolItemList items;
    // The right-align bit 0x200 alone decides the row: 0x900 lacks it and stays left, while 0x300
    // has it and goes right.
    items.push_back(Tool(bar, wxALIGN_CENTER));        // 0x900: left
    items.push_back(Tool(bar, wxLEFT, 5));             // left, after a 5-pixel border
    items.push_back(Tool(bar, wxALIGN_RIGHT));         // 0x200: right
    items.push_back(Tool(bar, wxALIGN_RIGHT | wxALIGN_CENTER_HORIZONTAL));  // 0x300: right
    items.push_back(std::make_unique<ToolItem>(nullptr, 5999, 0, wxALIGN_RIGHT, 8));  // 8 x 8, right
    bar->AddItems(items);
    bar->SetSize(400, 30);
    bar->Layout();

    EXPECT_TRUE(items[0]->GetWindow()->IsShown());
    EXPECT_EQ(0, items[0]->GetWindow()->GetPosition().x);
    // The first tool is 20 wide and the second has a border of 5 on its left, so it starts at 25.
    EXPECT_EQ(25, items[1]->GetWindow()->GetPosition().x);
    // The right row ends at the bar's right edge, with the spacer last.
    EXPECT_EQ(400 - 8 - 20, items[3]->GetWindow()->GetPosition().x);
    EXPECT_EQ(400 - 8 - 40, items[2]->GetWindow()->GetPosition().x);
    // Two columns as wide as the wider row.
    EXPECT_EQ(wxSize(2 * (20 + 20 + 8), 30), bar->GetBestSize());
}

TEST_F(ToolbarGui, RemovedToolsLiveOnHiddenAndClearedToolsAreDestroyed)
{
    auto* bar = new Toolbar(m_frame, wxID_ANY, wxDefaultPosition, wxSize(400, 30));
    ToolItemList first, second;
    first.push_back(Tool(bar, 0));
    first.push_back(Tool(bar, wxALIGN_RIGHT));
    first.push_back(std::make_unique<ToolItem>(nullptr, 5999, 0, 0, 6));
    second.push_back(Tool(bar, 0));
    bar->AddItems(first);
    bar->AddItems(second);

    // Removed tools stay children of the bar, out of its sizers, so the same records can be added
    // again.
    bar->RemoveItems(first);
    for (const auto& item : first) {
        if (wxWindow* window = item->GetWindow()) {
            EXPECT_FALSE(window->IsShown());
            EXPECT_EQ(nullptr, window->GetContainingSizer());
            EXPECT_EQ(bar, window->GetParent());
        }
    }
    // The spacer goes with its set: the second set's tool moves up, and
    // stays where it was after the first set comes and goes again.
    bar->Layout();
    // A spacer of 6 pixels left behind would put this tool at 6 instead of 0.
    EXPECT_EQ(0, second[0]->GetWindow()->GetPosition().x);
    bar->AddItems(first);
    bar->RemoveItems(first);
    bar->Layout();
    EXPECT_EQ(0, second[0]->GetWindow()->GetPosition().x);

    bar->AddItems(first);
    EXPECT_TRUE(first[0]->GetWindow()->IsShown());
    // A wxWeakRef turns null when its window is destroyed, so it can be tested after ClearItems
    // where a plain pointer would dangle.
    wxWeakRef<wxWindow> kept(first[0]->GetWindow()), right(first[1]->GetWindow()), other(second[0]->GetWindow());
    bar->ClearItems();
    EXPECT_FALSE(kept);
    EXPECT_FALSE(right);
    EXPECT_FALSE(other);
    EXPECT_EQ(wxSize(0, 30), bar->GetBestSize());
}

TEST_F(ToolbarGui, BackgroundTilesTheMiddleBetweenTheEnds)
{
    WritePicture(wxS("left.png"), 10, 20, *wxRED);
    WritePicture(wxS("right.png"), 12, 20, *wxBLUE);
    // A tile whose first column is yellow shows where each tile begins.
    WritePicture(wxS("mid.png"), 7, 20, [](int x, int) { return x == 0 ? *wxYELLOW : *wxGREEN; });
    ASSERT_TRUE(LoadSkin(wxS("<Skin><Envelope><TopToolbarBkgdBitmaps Left=\"left.png\" Right=\"right.png\" "
                             "Middle=\"mid.png\"/></Envelope></Skin>")));

    auto* bar = new Toolbar(m_frame, wxID_ANY, wxDefaultPosition, wxSize(200, 30));
    EXPECT_FALSE(bar->HasBackground());
    EXPECT_FALSE(m_document.LoadToolbarBackground(bar, wxS("Bottom"), wxS("Envelope")));
    ASSERT_TRUE(m_document.LoadToolbarBackground(bar, wxS("Top"), wxS("Envelope")));
    EXPECT_TRUE(bar->HasBackground());
    EXPECT_EQ(20, bar->GetBestSize().y);  // the middle piece's height
    bar->SetSize(200, 30);

    const wxImage image = EraseInto(bar);
    struct Probe
    {
        int x, y;
        wxColour colour;
    };
    // Between the ends, tiles of 7 start at 10, 17 and so on up to 10 + 25 * 7 = 185. The last is
    // cut to three columns because the right piece starts at 200 - 12 = 188. The middle also
    // repeats downward, so row 20 begins a new tile, while below row 19 the ends are not repeated
    // and stay white.
    const Probe probes[] = {
        {0, 0, *wxRED},     {9, 19, *wxRED},     {10, 0, *wxYELLOW},  {11, 0, *wxGREEN},  {17, 5, *wxYELLOW},
        {10, 20, *wxYELLOW}, {11, 29, *wxGREEN},  {185, 0, *wxYELLOW}, {187, 0, *wxGREEN}, {188, 0, *wxBLUE},
        {199, 19, *wxBLUE}, {0, 25, *wxWHITE},   {195, 25, *wxWHITE},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(p.colour, Pixel(image, p.x, p.y)) << p.x << "," << p.y;
}

TEST_F(ToolbarGui, GraphicsThatDoNotLoadLeaveTheDefaultLook)
{
    auto* bar = new Toolbar(m_frame, wxID_ANY, wxDefaultPosition, wxSize(200, 30));
    bar->SetBackground(wxS("missing.png"), wxString(), wxS("missing.png"));
    EXPECT_FALSE(bar->HasBackground());
    EXPECT_EQ(30, bar->GetBestSize().y);

    WritePicture(wxS("left.png"), 10, 20, *wxRED);
    // One loaded piece is enough to count as a background, even though the other two names give
    // nothing.
    bar->SetBackground(wxS("left.png"), wxString(), wxS("missing.png"));
    EXPECT_TRUE(bar->HasBackground());
    EXPECT_EQ(0, bar->GetBestSize().y);  // no middle piece: no height of its own
    const wxImage image = EraseInto(bar);
    EXPECT_EQ(*wxRED, Pixel(image, 5, 5));
    // Column 50 lies past the 10-pixel left piece, and with no middle piece nothing is painted
    // there.
    EXPECT_EQ(*wxWHITE, Pixel(image, 50, 5));
}

} // namespace

// Reads the display back, so it needs the display to itself.
using ToolbarScreenGui = ToolbarGui;

// The alias gives the screen tests a suite name of their own, so they can be picked or left out by
// name, with the same fixture class behind them.
TEST_F(ToolbarScreenGui, ShownBarPaintsItsBackgroundOnScreen)
{
    test::ActiveEventLoop loop;
    WritePicture(wxS("left.png"), 10, 20, *wxRED);
    WritePicture(wxS("right.png"), 12, 20, *wxBLUE);
    WritePicture(wxS("mid.png"), 7, 20, [](int x, int) { return x == 0 ? *wxYELLOW : *wxGREEN; });
    auto* bar = new Toolbar(m_frame, wxID_ANY);
    bar->SetBackground(wxS("left.png"), wxS("right.png"), wxS("mid.png"));
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(bar, 0, wxEXPAND);
    m_frame->SetSizer(column);
    m_frame->SetPosition(wxPoint(40, 40));
    m_frame->Show();
    m_frame->Layout();

    // In the column the bar gets the middle picture's height, 20, so row 10 below lies inside all
    // three pieces.
    ASSERT_EQ(20, bar->GetSize().y);
    const wxSize size = bar->GetClientSize();
    const wxImage shot = test::CaptureScreen(bar);
    ASSERT_TRUE(shot.IsOk());
    EXPECT_EQ(*wxRED, Pixel(shot, 5, 10));
    EXPECT_EQ(*wxYELLOW, Pixel(shot, 10, 10));
    EXPECT_EQ(*wxGREEN, Pixel(shot, 12, 10));
    // The bar is stretched to the frame's client width, so its last column is taken from the
    // measured size, not from a fixed number.
    EXPECT_EQ(*wxBLUE, Pixel(shot, size.x - 1, 10));
}

TEST_F(ToolbarScreenGui, TabWalksThroughTheToolsAndShiftTabBack)
{
    test::ActiveEventLoop loop;
    // wxWidgets takes the Tab order from creation order, so the field comes before the bar.
    auto* field = new wxTextCtrl(m_frame, wxID_ANY);
    auto* bar = new Toolbar(m_frame, wxID_ANY);
    ToolItemList items;
    for (const char* label : {"first", "second"}) {
        auto* button = new wxButton(bar, wxID_ANY, label);
        button->Hide();
        items.push_back(std::make_unique<ToolItem>(button, button->GetId(), 0, 0, 0));
    }
    bar->AddItems(items);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(field);
    column->Add(bar, 0, wxEXPAND);
    m_frame->SetSizer(column);
    m_frame->Show();
    m_frame->Raise();
    ASSERT_TRUE(test::PumpUntil([field] { return field->IsShownOnScreen(); }));
    field->SetFocus();
    // The key presses go to whatever has the focus, so the field must really hold it before the
    // first Tab.
    ASSERT_TRUE(test::PumpUntil([field] { return field->HasFocus(); }));

    wxUIActionSimulator input;
    // Tab goes from the field to the first and then the second button; Shift+Tab goes back to the
    // first and then out of the bar to the field.
    const std::vector<std::pair<int, wxWindow*>> steps = {{wxMOD_NONE, items[0]->GetWindow()},
                                                          {wxMOD_NONE, items[1]->GetWindow()},
                                                          {wxMOD_SHIFT, items[0]->GetWindow()},
                                                          {wxMOD_SHIFT, field}};
    for (const auto& [modifiers, next] : steps) {
        input.Char(WXK_TAB, modifiers);
        // A structured binding cannot portably be captured by a lambda, so the pointer is copied.
        // Each step waits for its focus change before the next key is sent.
        wxWindow* wanted = next;
        EXPECT_TRUE(test::PumpUntil([wanted] { return wanted->HasFocus(); }))
            << "the focus is in " << (wxWindow::FindFocus() ? wxWindow::FindFocus()->GetLabel() : wxString("none"));
    }
}
