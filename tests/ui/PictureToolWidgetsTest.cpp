// The widgets of the picture tools: the number field, the scrolled bitmap,
// the crop handler, the apply overlay and the image tables, in a shown frame.

#include "core/AppEvents.h"
#include "tests/ui/ControlFixture.h"
#include "ui/VDApplyDlg.h"
#include "ui/VDCropControl.h"
#include "ui/VDImgTable.h"
#include "ui/wxImgListCtrl.h"
#include "ui/wxIntTextCtrl.h"
#include "ui/wxScrolledBitmap.h"

#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/panel.h>
#include <wx/statbmp.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// Solid-colour bitmaps serve as known input here, and single pixels, rectangles or recorded
// messages are compared with values worked out by hand. Widgets sit on a frame whose client area
// is fixed at 400 x 300, since most expected coordinates derive from that size. Input is simulated
// by sending mouse, key, scroll and button events straight to a widget's handler, so results can
// be checked right after the call. The events are pumped where a new layout has to settle before
// it is measured.
wxBitmap Filled(int width, int height, const wxColour& colour)
{
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), colour.Red(), colour.Green(), colour.Blue());
    return wxBitmap(image);
}

// Converts the whole bitmap on each call, which is fine for a few probes. The coordinates must lie
// inside the bitmap.
wxColour PixelOf(const wxBitmap& bitmap, int x, int y)
{
    const wxImage image = bitmap.ConvertToImage();
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

class PictureToolWidgetsGui : public test::ControlFixture
{
protected:
    // Sets the client area and not the outer size, so window decorations cannot shift the expected
    // coordinates.
    PictureToolWidgetsGui() { m_frame->SetClientSize(400, 300); }

    // A panel filling the frame's 400 x 300 client area.
    wxPanel* Surface()
    {
        auto* panel = new wxPanel(m_frame, wxID_ANY, wxPoint(0, 0), wxSize(400, 300));
        test::PumpEventsOnce();
        return panel;
    }

    test::RecordingUserInterface m_ui;
};

} // namespace

TEST_F(PictureToolWidgetsGui, TheNumberFieldKeepsItsRangeAndTakesOnlyDigits)
{
    auto* field = new wxIntTextCtrl(m_frame, wxID_ANY);
    field->SetMin(1);
    field->SetMax(100);

    // Above the maximum, so the text is clamped to 100 and one message is raised. The empty text
    // further down becomes the minimum, 1, and raises the second.
    field->SetValue(wxS("150"));
    EXPECT_EQ(field->GetValue(), wxS("100"));
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_ui.messages[0].text, wxS("The number can only be between 1 and 100"));
    EXPECT_EQ(m_ui.messages[0].caption, wxS("Error!"));

    field->SetValue(wxString());
    EXPECT_EQ(field->GetValue(), wxS("1"));
    EXPECT_EQ(m_ui.messages.size(), 2u);

    field->SetValue(wxS("42"));
    EXPECT_EQ(field->GetIntValue(), 42);
    EXPECT_EQ(m_ui.messages.size(), 2u);

    // 500 is outside 1 to 100 and stays as it is: SetIntValue bypasses the check that SetValue
    // makes.
    field->SetIntValue(500);
    EXPECT_EQ(field->GetValue(), wxS("500"));
    EXPECT_EQ(m_ui.messages.size(), 2u) << "a value set by the program is not questioned";

    // The validator eats every typed character but the digits.
    for (const wxChar typed : {wxChar('a'), wxChar('-'), wxChar('5')}) {
        wxKeyEvent key(wxEVT_CHAR);
        key.m_uniChar = typed;
        key.m_keyCode = typed;
        key.SetEventObject(field);
        // ProcessEvent returns true when a handler consumed the key. A digit is passed on, so it
        // returns false for '5'.
        const bool eaten = field->GetEventHandler()->ProcessEvent(key);
        EXPECT_EQ(eaten, typed != '5') << static_cast<char>(typed);
    }
}

TEST_F(PictureToolWidgetsGui, TheScrolledBitmapCentresSmallPicturesAndScrollsLargeOnes)
{
    auto* view = new wxScrolledBitmap(m_frame, wxID_ANY, Filled(200, 100, *wxRED), wxPoint(0, 0), wxSize(400, 300));
    test::PumpEventsOnce();
    ASSERT_EQ(view->GetClientSize(), wxSize(400, 300));
    EXPECT_FALSE(view->HasScrollbar(wxHORIZONTAL) && view->GetScrollRange(wxHORIZONTAL) > 0);
    EXPECT_EQ(view->GetVisibleRect(), wxRect(0, 0, 200, 100));
    // Centring leaves half the spare space on each side: (400 - 200) / 2 = 100 across and (300 -
    // 100) / 2 = 100 down.
    EXPECT_EQ(view->GetDisplayRect(), wxRect(100, 100, 200, 100));

    view->SetBitmap(Filled(1000, 800, *wxBLUE), true);
    test::PumpEventsOnce();
    view->Scroll(250, 100);
    // Read again because scrollbars may have taken some of the 400 x 300.
    const wxSize client = view->GetClientSize();
    EXPECT_EQ(view->GetVisibleRect(), wxRect(250, 100, client.x, client.y));
    EXPECT_EQ(view->GetDisplayRect(), wxRect(0, 0, client.x, client.y));

    // Locked: a thumb drag snaps back.
    view->SetScrollAllowed(false);
    // Wherever this call leaves the view, the drag event after it must bring it back to 250, 100,
    // the position held when scrolling was locked.
    view->Scroll(400, 300);
    wxScrollWinEvent drag(wxEVT_SCROLLWIN_THUMBTRACK, 400, wxHORIZONTAL);
    drag.SetEventObject(view);
    view->GetEventHandler()->ProcessEvent(drag);
    int x = 0, y = 0;
    view->GetViewStart(&x, &y);
    EXPECT_EQ(wxPoint(x, y), wxPoint(250, 100));
    view->SetScrollAllowed(true);

    // The second argument decides the scroll position: false keeps 250, 100 for the new picture,
    // true returns to the origin.
    view->SetBitmap(Filled(1000, 800, *wxGREEN), false);
    view->GetViewStart(&x, &y);
    EXPECT_EQ(wxPoint(x, y), wxPoint(250, 100));
    view->SetBitmap(Filled(1000, 800, *wxGREEN), true);
    view->GetViewStart(&x, &y);
    EXPECT_EQ(wxPoint(x, y), wxPoint(0, 0));
}

TEST_F(PictureToolWidgetsGui, CropDragsMoveAndResizeInsideTheBounds)
{
    wxPanel* surface = Surface();
    // Held by pointer so that it can be destroyed in mid-test, while the surface is still there to
    // be checked.
    auto crop = std::make_unique<VDCropControl>();
    crop->Attach(surface);
    crop->BeginCrop(wxRect(100, 100, 100, 50), 0, 0, 400, 300, 128, 3, Filled(400, 300, wxColour(200, 200, 200)));

    // A drag in the small steps a real pointer makes: the first step picks
    // what the drag does.
    const auto drag = [&](wxPoint from, wxPoint to) {
        Mouse(surface, wxEVT_LEFT_DOWN, from.x, from.y, true);
        // One step per pixel along the longer axis; the shorter one is interpolated in integers.
        // The last step lands exactly on the target, and a drag of no length makes no motion at
        // all.
        const int steps = std::max(std::abs(to.x - from.x), std::abs(to.y - from.y));
        for (int step = 1; step <= steps; ++step)
            Mouse(surface, wxEVT_MOTION, from.x + (to.x - from.x) * step / steps,
                  from.y + (to.y - from.y) * step / steps, true);
        Mouse(surface, wxEVT_LEFT_UP, to.x, to.y, false);
    };
    // The pointer travels 20 px, so the width grows from 100 to 120 while the left edge stays.
    drag(wxPoint(196, 125), wxPoint(216, 125));  // 3 px inside the right edge
    EXPECT_EQ(crop->GetCrop(), wxRect(100, 100, 120, 50));
    // The corner moves by -10, -5 and the opposite one stays at 220, 150, which makes the size 130
    // x 55.
    drag(wxPoint(100, 100), wxPoint(90, 95));  // the top-left corner
    EXPECT_EQ(crop->GetCrop(), wxRect(90, 95, 130, 55));
    // 300 px to the right would put the left edge at 390; a width of 130 inside 400 allows 270 at
    // most.
    drag(wxPoint(150, 120), wxPoint(450, 120));  // moving stops at the bounds
    EXPECT_EQ(crop->GetCrop(), wxRect(270, 95, 130, 55));
    drag(wxPoint(300, 120), wxPoint(280, 130));
    EXPECT_EQ(crop->GetCrop(), wxRect(250, 105, 130, 55));
    // The right edge is pulled far past the left one. The width stops at 10 and the left edge
    // stays at 250, so the rectangle neither flips nor moves.
    drag(wxPoint(376, 130), wxPoint(100, 130));  // never narrower than 10
    EXPECT_EQ(crop->GetCrop(), wxRect(250, 105, 10, 55));

    crop.reset();
    EXPECT_EQ(surface->GetEventHandler(), surface) << "the window's own handling is back";
}

TEST_F(PictureToolWidgetsGui, TheCropShadesOnlyOutsideTheRectangle)
{
    wxPanel* surface = Surface();
    for (const int shade : {128, 0}) {
        VDCropControl crop;
        crop.Attach(surface);
        crop.BeginCrop(wxRect(50, 50, 100, 80), 0, 0, 400, 300, shade, 3, Filled(400, 300, wxColour(200, 100, 50)));
        wxBitmap canvas(400, 300);
        {
            // The inner scope ends the DC's hold on the canvas, which must be released before its
            // pixels are read.
            wxMemoryDC dc(canvas);
            crop.Draw(dc, crop.GetCrop());
        }
        EXPECT_EQ(PixelOf(canvas, 100, 90), wxColour(200, 100, 50)) << shade;
        const wxColour outside = PixelOf(canvas, 10, 10);
        // Shade 128 halves each channel, 200, 100, 50 becoming 100, 50, 25. Shade 0 leaves the
        // outside as bright as the picture.
        if (shade)
            EXPECT_EQ(outside, wxColour(100, 50, 25)) << "darkened by half";
        else
            EXPECT_EQ(outside, wxColour(200, 100, 50));
        // x = 49 lies one pixel left of the rectangle, so the frame is drawn around it and not
        // over it. The picture's green is 100, so a value above 200 can only come from the frame.
        EXPECT_GT(PixelOf(canvas, 49, 90).Green(), 200) << "the frame is light";
        crop.EndCrop();
    }
}

TEST_F(PictureToolWidgetsGui, TheApplyOverlayStaysInsideItsParentAndTellsItAtOnce)
{
    wxPanel* surface = Surface();
    auto* overlay = new VDApplyDlg(surface, 10055);
    const wxRect area = surface->GetScreenRect();
    // 500 px beyond the right edge: x is pulled back until the overlay fits with one pixel to
    // spare, while y, already inside, is kept.
    const wxPoint target = overlay->DragTarget(wxPoint(area.GetRight() + 500, area.y + 10));
    EXPECT_EQ(target.x, area.x + area.width - overlay->GetSize().x - 1);
    EXPECT_EQ(target.y, area.y + 10);
    EXPECT_EQ(overlay->DragTarget(wxPoint(area.x - 50, area.y - 50)), area.GetPosition());

    std::vector<std::pair<wxEventType, int>> told;
    const auto record = [&](wxCommandEvent& event) { told.emplace_back(event.GetEventType(), event.GetId()); };
    surface->Bind(wxEVT_APPLY_DIALOG_APPLY, record);
    surface->Bind(wxEVT_APPLY_DIALOG_CANCEL, record);
    // No events are pumped between the clicks and the checks, so the parent must have been told
    // during ProcessEvent itself. The notices carry id 0, not the overlay's 10055.
    for (const wxWindowID button : {wxID_OK, wxID_CANCEL}) {
        wxCommandEvent click(wxEVT_BUTTON, button);
        overlay->GetEventHandler()->ProcessEvent(click);
    }
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[0], std::make_pair(wxEventType(wxEVT_APPLY_DIALOG_APPLY), 0));
    EXPECT_EQ(told[1], std::make_pair(wxEventType(wxEVT_APPLY_DIALOG_CANCEL), 0));
    overlay->Destroy();

    // Without a parent there are no bounds, so even a far-off point is returned unchanged.
    auto* free = new VDApplyDlg(nullptr, 10055);
    EXPECT_EQ(free->DragTarget(wxPoint(-300, 5000)), wxPoint(-300, 5000));
    free->Destroy();
}

TEST_F(PictureToolWidgetsGui, ImageTablesFitPicturesIntoCellsAndTellTheirChoice)
{
    test::TempDir pictures;
    ASSERT_TRUE(Filled(400, 200, *wxRED).SaveFile(pictures.File(wxS("a-wide.png")), wxBITMAP_TYPE_PNG));
    ASSERT_TRUE(Filled(40, 30, *wxBLUE).SaveFile(pictures.File(wxS("b-small.png")), wxBITMAP_TYPE_PNG));
    wxPanel* surface = Surface();
    wxArrayString chosen;
    surface->Bind(wxEVT_BITMAP_LIST_SELECTED, [&](wxCommandEvent& event) { chosen.Add(event.GetString()); });
    auto* table = new VDImgTable(surface, pictures.Path(), 7001, 3, 106, wxS("*.png"));
    test::PumpEventsOnce();

    ASSERT_EQ(table->GetCount(), 2);
    // The first picture is selected without a click. The list of choices later holds just the
    // clicked one, so this initial selection is not announced.
    EXPECT_EQ(table->GetSelectedIndex(), 0);
    EXPECT_EQ(table->GetSelectedName(), pictures.File(wxS("a-wide.png")));
    // In a 106 px cell the 400 x 200 picture shrinks to 100 x 50 and starts at (106 - 100) / 2 = 3
    // and (106 - 50) / 2 = 28. Hence row 27 is still background and row 28 is red.
    const wxBitmap selected = table->ComposeCell(0, true);
    EXPECT_EQ(PixelOf(selected, 3, 3), wxColour(180, 248, 248));
    EXPECT_EQ(PixelOf(selected, 53, 53), *wxRED);   // 100 x 50, centred
    EXPECT_EQ(PixelOf(selected, 53, 27), wxColour(180, 248, 248));
    EXPECT_EQ(PixelOf(selected, 53, 28), *wxRED);
    // Small pictures are not enlarged: 40 x 30 starts at (106 - 40) / 2 = 33 and (106 - 30) / 2 =
    // 38.
    const wxBitmap small = table->ComposeCell(1, false);
    EXPECT_EQ(PixelOf(small, 33, 38), *wxBLUE);     // 40 x 30 stays 40 x 30
    EXPECT_EQ(PixelOf(small, 32, 38), *wxWHITE);

    EXPECT_EQ(table->FindItem(wxS("missing.png")), -1);
    EXPECT_EQ(table->GetSelectedIndex(), 0);
    // One past the last valid index; the call is ignored and the selection stays.
    table->Select(table->GetCount());
    EXPECT_EQ(table->GetSelectedIndex(), 0);

    std::vector<wxStaticBitmap*> cells;
    for (wxWindow* child : table->GetChildren())
        if (auto* cell = dynamic_cast<wxStaticBitmap*>(child))
            cells.push_back(cell);
    ASSERT_EQ(cells.size(), 2u);
    Mouse(cells[1], wxEVT_LEFT_DOWN, 5, 5, true);
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0], pictures.File(wxS("b-small.png")));
    EXPECT_EQ(table->GetSelectedIndex(), 1);
    Mouse(table, wxEVT_LEFT_DOWN, 1, 1, true);  // between the cells
    EXPECT_EQ(chosen.size(), 1u);

    // The wheel, over the table or a cell, scrolls a row of cells a notch.
    auto* tall = new VDImgTable(surface, wxString(), 7002, 1, 106, wxS("*.png"), wxDefaultPosition, wxSize(130, 200));
    for (int i = 0; i < 6; ++i)
        tall->AddImage(wxBitmap(Filled(40, 30, *wxBLUE)), wxString::Format(wxS("%d"), i));
    // Updates the scrollable area to the six added cells, which are taller together than the 200
    // px window; without that range the wheel could not move the view.
    tall->FitInside();
    auto wheel = [](wxWindow* over, int rotation) {
        wxMouseEvent event(wxEVT_MOUSEWHEEL);
        event.m_wheelRotation = rotation;
        event.m_wheelDelta = 120;
        // Three lines per notch are set, yet the expected movement is one row, so this setting
        // does not multiply it.
        event.m_linesPerAction = 3;
        event.SetEventObject(over);
        over->GetEventHandler()->ProcessEvent(event);
    };
    // A cell of 106 plus a gap of 13 gives 119, so two notches down reach 238, and a rotation of
    // 240, two notches up, returns to 0.
    const int row = 106 + 13;
    wheel(tall, -120);
    EXPECT_EQ(tall->GetViewStart().y, row);
    wheel(tall->GetChildren().front(), -120);
    EXPECT_EQ(tall->GetViewStart().y, 2 * row);
    wheel(tall, 240);
    EXPECT_EQ(tall->GetViewStart().y, 0);

    // Item 1 is the one selected by the click. Deleting it leaves no selection, so the name is
    // empty although a picture remains.
    table->DeleteItem(1);
    EXPECT_EQ(table->GetCount(), 1);
    EXPECT_EQ(table->GetSelectedName(), wxString());

    auto* icons = new wxImgListCtrl(surface, wxID_ANY, wxDefaultPosition, wxSize(300, 200), wxSize(48, 48));
    icons->AddImageFile(pictures.File(wxS("b-small.png")));
    icons->AddImageFile(pictures.File(wxS("a-wide.png")), wxS("Wide"));
    // A file that does not exist adds no item, so the count is 2. Without a label, the text is the
    // file name less its extension.
    icons->AddImageFile(pictures.File(wxS("none.png")));
    ASSERT_EQ(icons->GetItemCount(), 2);
    EXPECT_EQ(icons->GetItemText(0), wxS("b-small"));
    EXPECT_EQ(icons->GetItemText(1), wxS("Wide"));
}
