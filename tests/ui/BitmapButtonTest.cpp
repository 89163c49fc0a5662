// The owner-drawn bitmap button: state images cut from its strip, caption
// fitting and colours, mouse clicks and simulated clicks, and a strip that
// is missing.

#include "tests/app/RecordingLog.h"
#include "tests/ui/Canvas.h"
#include "tests/ui/ControlFixture.h"
#include "ui/VDBitmapButton.h"

#include <wx/dcmemory.h>

#include <functional>
#include <vector>

namespace {

using test::Canvas;
using test::Pixel;

// The colour of each state image, in strip order.
const wxColour STATE_COLOURS[] = {{200, 30, 30}, {30, 200, 30}, {30, 30, 200}, {200, 200, 30}, {90, 90, 90}};

// Tests make buttons as children of the fixture's frame, send them events through Mouse, which
// runs the handlers before it returns, then look at pixels painted into a Canvas or at the ids in
// m_clicks. Clicks come through the event queue, so a test has to pump events before it reads
// m_clicks.
class BitmapButtonGui : public test::ControlFixture
{
protected:
    BitmapButtonGui()
    {
        // Command events climb from child to parent, so one binding on the frame hears whichever
        // button a test makes.
        m_frame->Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) { m_clicks.push_back(event.GetId()); });
    }

    // Five state images 50 x 20 (plus extra columns that belong to none).
    wxString WriteStrip(int extra = 0)
    {
        // x / 50 is the index of a column's image: 0 to 49 give 0, 200 to 249 give 4. The limit of
        // 4 keeps extra columns, 250 and up, from reading past the colour table.
        return WritePicture(wxS("strip.png"), 250 + extra, 20,
                            [](int x, int) { return STATE_COLOURS[std::min(x / 50, 4)]; });
    }

    // The caption is passed twice because the button takes its tool tip separately; the tool tip
    // test counts on the two being equal. The frame owns the button, and the click tests expect
    // the id 5100.
    VDBitmapButton* MakeButton(const wxString& caption = wxString())
    {
        return new VDBitmapButton(m_frame, 5100, WriteStrip(), caption, caption, wxPoint(10, 10));
    }

    // Drawing straight into a memory canvas needs neither a paint event nor a visible button.
    // Whatever the button leaves undrawn stays white.
    static wxImage Drawn(VDBitmapButton* button)
    {
        Canvas canvas(50, 20);
        button->DrawButton(canvas.Dc());
        return canvas.Image();
    }

    // Each state image is one flat colour, so the centre pixel tells which was drawn. This holds
    // for buttons without a caption, whose text could cover that pixel.
    static wxColour Shown(VDBitmapButton* button) { return Pixel(Drawn(button), 25, 10); }

    std::vector<int> m_clicks;
};

// A strip of 254 columns must give the same button as one of 250: five images of 50, with 4
// columns left over.
TEST_F(BitmapButtonGui, StripOfFiveGivesTheButtonItsSize)
{
    for (const int extra : {0, 4}) {
        SCOPED_TRACE(extra);
        auto* button = new VDBitmapButton(m_frame, wxID_ANY, WriteStrip(extra));
        ASSERT_TRUE(button->GetHandle());
        EXPECT_EQ(button->GetSize(), wxSize(50, 20));
        EXPECT_EQ(button->GetBestSize(), wxSize(50, 20));
        EXPECT_EQ(button->GetName(), wxS("control"));
        button->Destroy();
    }
}

// The image number in a case is both the expected GetState() and the index into STATE_COLOURS, so
// state and picture are checked against each other. Together the cases fix the precedence:
// disabled wins over selected, selected over hover, and hover over focus.
TEST_F(BitmapButtonGui, EachStateDrawsItsImage)
{
    const auto enter = [](VDBitmapButton* b) { Mouse(b, wxEVT_ENTER_WINDOW); };
    const auto press = [](VDBitmapButton* b) {
        Mouse(b, wxEVT_ENTER_WINDOW);
        Mouse(b, wxEVT_LEFT_DOWN, 5, 5, true);
    };
    // The event goes to the top-level window, not to the button, so the button has to learn of it
    // from its window.
    const auto deactivate = [](VDBitmapButton* b) {
        wxActivateEvent event(wxEVT_ACTIVATE, false);
        wxGetTopLevelParent(b)->GetEventHandler()->ProcessEvent(event);
    };
    // The focus event is handed to the button directly, so the case does not depend on the window
    // manager giving the frame the keyboard.
    const auto focus = [](VDBitmapButton* b) {
        wxFocusEvent event(wxEVT_SET_FOCUS, b->GetId());
        b->GetEventHandler()->ProcessEvent(event);
    };
    const struct
    {
        const char* name;
        std::function<void(VDBitmapButton*)> act;
        int image;
    } cases[] = {
        {"normal", [](VDBitmapButton*) {}, 0},
        {"hover", enter, 1},
        {"focused", focus, 2},
        {"pressed", press, 3},
        {"pressed, then left", [&](VDBitmapButton* b) { press(b); Mouse(b, wxEVT_LEAVE_WINDOW); }, 0},
        {"pressed, left and back: hover", [&](VDBitmapButton* b) {
             // Leaving ends the press for good: the return shows hover (1), not pressed (3),
             // although no release was sent.
             press(b);
             Mouse(b, wxEVT_LEAVE_WINDOW);
             Mouse(b, wxEVT_ENTER_WINDOW);
         }, 1},
        {"focused and hovered", [&](VDBitmapButton* b) { focus(b); enter(b); }, 1},
        {"selected", [](VDBitmapButton* b) { b->SetSelected(true); }, 3},
        {"selected and hovered", [&](VDBitmapButton* b) { b->SetSelected(true); enter(b); }, 3},
        {"disabled", [](VDBitmapButton* b) { b->SetDisabled(true); }, 4},
        {"disabled and selected", [](VDBitmapButton* b) { b->SetSelected(true); b->Enable(false); }, 4},
        {"disabled, then hovered", [&](VDBitmapButton* b) { b->Enable(false); enter(b); }, 4},
        {"disabled and enabled again", [](VDBitmapButton* b) { b->Enable(false); b->Enable(true); }, 0},
        // A window opened over the hovered button takes the activation: no
        // hover stays lit, whether or not the button heard the pointer leave.
        {"hovered, then its window deactivated", [&](VDBitmapButton* b) {
             enter(b);
             deactivate(b);
         }, 0},
        {"pressed, then its window deactivated", [&](VDBitmapButton* b) {
             press(b);
             deactivate(b);
         }, 0},
        {"hovered, then its window activated", [&](VDBitmapButton* b) {
             // The same event type with the active flag set must leave the hover alone; a handler
             // that ignored the flag would give 0 here.
             enter(b);
             wxActivateEvent event(wxEVT_ACTIVATE, true);
             wxGetTopLevelParent(b)->GetEventHandler()->ProcessEvent(event);
         }, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VDBitmapButton* button = MakeButton();
        c.act(button);
        EXPECT_EQ(button->GetState(), c.image);
        EXPECT_EQ(Shown(button), STATE_COLOURS[c.image]);
        button->Destroy();
    }
}

// One button serves the whole table, so each case has to leave it at rest for the next.
TEST_F(BitmapButtonGui, OnlyAReleaseOverThePressedButtonClicks)
{
    VDBitmapButton* button = MakeButton();
    const struct
    {
        const char* name;
        std::vector<wxEventType> input;
        size_t clicks;
    } cases[] = {
        {"press and release", {wxEVT_ENTER_WINDOW, wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}, 1},
        {"press, move off, release", {wxEVT_ENTER_WINDOW, wxEVT_LEFT_DOWN, wxEVT_LEAVE_WINDOW, wxEVT_LEFT_UP}, 0},
        {"press, off and back on, release",
         {wxEVT_ENTER_WINDOW, wxEVT_LEFT_DOWN, wxEVT_LEAVE_WINDOW, wxEVT_ENTER_WINDOW, wxEVT_LEFT_UP}, 0},
        {"release without a press", {wxEVT_ENTER_WINDOW, wxEVT_LEFT_UP}, 0},
        {"other buttons", {wxEVT_ENTER_WINDOW, wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP, wxEVT_LEFT_DCLICK}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_clicks.clear();
        for (const wxEventType type : c.input)
            Mouse(button, type, 5, 5, type == wxEVT_LEFT_DOWN);
        // Puts the button back at rest for the next case. It also shows that leaving after the
        // release does not withdraw a click already made, as the first case still expects 1.
        Mouse(button, wxEVT_LEAVE_WINDOW);
        // The click is posted, not sent: nothing arrives before the queue runs.
        EXPECT_TRUE(m_clicks.empty());
        test::PumpEventsOnce();
        EXPECT_EQ(m_clicks.size(), c.clicks);
        for (const int id : m_clicks)
            EXPECT_EQ(id, 5100);
    }

    // The sequence that gave one click above. Sent straight to the handler, it gets past the
    // toolkit's own withholding of input from disabled windows, so the button itself must refuse
    // it.
    button->Enable(false);
    Mouse(button, wxEVT_ENTER_WINDOW);
    Mouse(button, wxEVT_LEFT_DOWN, 5, 5, true);
    Mouse(button, wxEVT_LEFT_UP);
    test::PumpEventsOnce();
    // m_clicks is not cleared before this part: it is empty because the last case of the table
    // expects no click. A clicking case added at the end would need a clear here.
    EXPECT_TRUE(m_clicks.empty());
}

// As a toolkit button's, the tip goes with a press and comes back only once
// the pointer has left the button, not when windows shown over the resting
// pointer make it "leave" in place; a tip set meanwhile waits as well.
TEST_F(BitmapButtonGui, APressHoldsTheToolTipBackUntilThePointerLeaves)
{
    VDBitmapButton* button = MakeButton(wxS("Music"));
    EXPECT_EQ(button->GetToolTipShown(), wxS("Music"));
    Mouse(button, wxEVT_ENTER_WINDOW, 5, 5);
    Mouse(button, wxEVT_LEFT_DOWN, 5, 5, true);
    EXPECT_EQ(button->GetToolTipShown(), wxString());
    Mouse(button, wxEVT_LEFT_UP, 5, 5);
    // The position (5, 5) is still inside the 50 x 20 button, so this leave does not count as the
    // pointer going away.
    Mouse(button, wxEVT_LEAVE_WINDOW, 5, 5);
    Mouse(button, wxEVT_ENTER_WINDOW, 5, 5);
    EXPECT_EQ(button->GetToolTipShown(), wxString()) << "the pointer rests on the button";
    button->SetToolTipKey(wxS("Your music"));
    EXPECT_EQ(button->GetToolTipShown(), wxString());
    // x = 60 lies beyond the width of 50: a true leave, which brings the tip back with the text
    // set while it was held.
    Mouse(button, wxEVT_LEAVE_WINDOW, 60, 5);
    EXPECT_EQ(button->GetToolTipShown(), wxS("Your music"));
    Mouse(button, wxEVT_ENTER_WINDOW, 5, 5);
    EXPECT_EQ(button->GetToolTipShown(), wxS("Your music"));
}

// Only changes of colour are recorded, so the expected sequence does not depend on how often the
// loop polls. The pass with send false must animate alike and post nothing.
TEST_F(BitmapButtonGui, SimulatedClickShowsHoverPressedNormalThenPostsOnce)
{
    test::ActiveEventLoop loop;
    VDBitmapButton* button = MakeButton();
    for (const bool send : {true, false}) {
        SCOPED_TRACE(send);
        m_clicks.clear();
        std::vector<wxColour> shown{Shown(button)};
        button->SimulateClick(send);
        EXPECT_TRUE(button->IsSimulatingClick());
        EXPECT_TRUE(test::PumpUntil([&] {
            // The colour is sampled before asking whether the animation has ended, so the final
            // return to normal is still recorded in the poll that stops the loop.
            const wxColour now = Shown(button);
            if (now != shown.back())
                shown.push_back(now);
            return !button->IsSimulatingClick();
        }));
        test::PumpEventsOnce();
        EXPECT_EQ(shown, (std::vector<wxColour>{STATE_COLOURS[0], STATE_COLOURS[1], STATE_COLOURS[3],
                                                 STATE_COLOURS[0]}));
        EXPECT_EQ(m_clicks.size(), send ? 1u : 0u);
    }

    // A disabled button does not animate at all.
    button->Enable(false);
    button->SimulateClick(true);
    EXPECT_FALSE(button->IsSimulatingClick());
}

// ProcessEvent answers true only for a key that was handled and not skipped, so its result,
// TakesKey and the click must agree for each key, on a disabled button too.
TEST_F(BitmapButtonGui, AFocusedButtonClicksOnReturnAndSpaceAsAToolkitButton)
{
    test::ActiveEventLoop loop;
    struct Case
    {
        const char* what;
        int key;
        bool enabled;
        bool clicks;
    };
    const Case cases[] = {
        {"Return", WXK_RETURN, true, true},
        {"keypad Enter", WXK_NUMPAD_ENTER, true, true},
        {"Space", WXK_SPACE, true, true},
        {"a letter", 'a', true, false},
        {"Tab", WXK_TAB, true, false},
        {"Escape", WXK_ESCAPE, true, false},
        {"Return on a disabled button", WXK_RETURN, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_clicks.clear();
        VDBitmapButton* button = MakeButton();
        button->Enable(c.enabled);
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = c.key;
        key.SetEventObject(button);
        // A key the button does not take goes on to the window and the toolkit.
        EXPECT_EQ(button->GetEventHandler()->ProcessEvent(key), c.clicks);
        EXPECT_EQ(button->TakesKey(c.key), c.clicks);
        // The click shows, as one made by the mouse does.
        EXPECT_EQ(button->IsSimulatingClick(), c.clicks);
        // The click arrives through the queue, so the animation is waited out and events are
        // pumped before m_clicks is compared.
        test::PumpUntil([button] { return !button->IsSimulatingClick(); });
        test::PumpEventsOnce();
        EXPECT_EQ(m_clicks, c.clicks ? std::vector<int>{5100} : std::vector<int>());
        button->Destroy();
    }
}

// The room follows from the width of 50: a captionX of -1 leaves 50 - 2 * 3 = 44, while a set
// position leaves 50 - captionX - 3, which is 37 for 10 and 7 for 40.
TEST_F(BitmapButtonGui, LongCaptionsEndInDotsWithinTheCaptionMargins)
{
    VDBitmapButton* button = MakeButton();
    wxMemoryDC dc;
    const struct
    {
        const char* caption;
        int captionX;
        int available;  // client width 50 less the margins
    } cases[] = {
        {"Import everything now", -1, 44},
        {"Import everything now", 10, 37},
        {"Wide", 40, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.captionX);
        button->SetText(wxString::FromUTF8(c.caption));
        button->m_captionX = c.captionX;
        const wxString fitted = button->FitCaption(dc);
        ASSERT_TRUE(fitted.EndsWith(wxS("..."))) << fitted;
        const wxString kept = fitted.Left(fitted.length() - 3);
        EXPECT_TRUE(button->GetText().StartsWith(kept));
        // The limits below mean something only when measured in the font FitCaption fits with, so
        // this font has to match the button's default.
        wxFont font(8, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false, wxS("Arial"));
        dc.SetFont(font);
        // It fits unless it is down to two characters, and one more would not fit.
        if (kept.length() > 2) {
            EXPECT_LT(dc.GetTextExtent(fitted).x, c.available);
        }
        // The caption must also be cut no shorter than needed. A text exactly as wide as the room
        // counts as not fitting, hence "less than" above and "at least" here.
        EXPECT_GE(dc.GetTextExtent(button->GetText().Left(kept.length() + 1) + wxS("...")).x, c.available);
    }
    // One or two characters stay whole however narrow the room.
    button->m_captionX = 48;
    for (const char* caption : {"W", "WW"}) {
        button->SetText(caption);
        EXPECT_EQ(button->FitCaption(dc), wxString(caption));
    }
    // Position 48 leaves 50 - 48 - 3 = -1 pixels, yet two characters are kept. Three is thus the
    // shortest caption that can be cut.
    button->SetText(wxS("WWW"));
    EXPECT_EQ(button->FitCaption(dc), wxS("WW..."));
}

// Only exact matches are counted, so the blended edges of smoothed letters do not matter. The
// three caption colours differ from the five strip colours, so a match can only come from the
// text.
TEST_F(BitmapButtonGui, CaptionColoursFollowTheState)
{
    const wxColour normal(255, 0, 255);
    const wxColour selected(0, 255, 255);
    const wxColour disabled(255, 255, 0);
    const auto count = [](const wxImage& image, const wxColour& colour) {
        int n = 0;
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
                n += Pixel(image, x, y) == colour;
        return n;
    };
    const struct
    {
        const char* name;
        std::function<void(VDBitmapButton*)> act;
        wxColour expected;
    } cases[] = {
        {"normal", [](VDBitmapButton*) {}, normal},
        {"selected", [](VDBitmapButton* b) { b->SetSelected(true); }, selected},
        {"pressed", [](VDBitmapButton* b) {
             Mouse(b, wxEVT_ENTER_WINDOW);
             Mouse(b, wxEVT_LEFT_DOWN, 5, 5, true);
         }, selected},
        {"disabled and selected", [](VDBitmapButton* b) { b->SetSelected(true); b->Enable(false); }, disabled},
        // Without selected colours a selected caption is not drawn in the
        // grey of a missing colour, which is the disabled look.
        {"selected, no colour of its own", [](VDBitmapButton* b) {
             b->m_selectedTextColour = wxColour();
             b->SetSelected(true);
         }, normal},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VDBitmapButton* button = MakeButton(wxS("II"));
        button->SetFontSize(14);
        button->SetTextColours(normal, wxColour());
        button->m_selectedTextColour = selected;
        button->m_disabledTextColour = disabled;
        // The case acts after the colours are set, because one of them takes the selected colour
        // away again.
        c.act(button);
        const wxImage image = Drawn(button);
        EXPECT_GT(count(image, c.expected), 5);
        for (const wxColour& other : {normal, selected, disabled})
            if (other != c.expected) {
                EXPECT_EQ(count(image, other), 0);
            }
        button->Destroy();
    }
}

// The shadow's colour occurs in neither the strip nor the caption, so finding it anywhere means a
// shadow was drawn. It is set in both passes, which leaves the flag alone to decide.
TEST_F(BitmapButtonGui, ShadowIsDrawnOnePixelDownRightOnlyWhenAsked)
{
    const wxColour shadow(0, 255, 0);
    for (const bool use : {false, true}) {
        SCOPED_TRACE(use);
        VDBitmapButton* button = MakeButton(wxS("I"));
        button->SetFontSize(16);
        button->SetTextColours(wxColour(255, 0, 255), shadow);
        button->m_useShadow = use;
        const wxImage image = Drawn(button);
        bool found = false;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 50; ++x)
                found = found || Pixel(image, x, y) == shadow;
        EXPECT_EQ(found, use);
        button->Destroy();
    }
}

TEST_F(BitmapButtonGui, MissingStripStillMakesASmallWindowAndIsLogged)
{
    // The log has to exist before the button, since the missing file is reported during
    // construction.
    test::RecordingLog log;
    const wxString path = m_dir.File(wxS("nowhere.png"));
    auto* button = new VDBitmapButton(m_frame, 5101, path, wxS("Cancel"), wxS("Cancel"));
    ASSERT_TRUE(button->GetHandle());
    EXPECT_FALSE(button->HasStrip());
    EXPECT_EQ(button->GetSize(), wxSize(16, 16));
    ASSERT_EQ(log.records.size(), 1u);
    EXPECT_TRUE(log.records[0].text.Contains(path));
    // Showing, sizing, painting and clicking it are all harmless.
    m_frame->Layout();
    button->Update();
    Canvas canvas(16, 16);
    button->DrawButton(canvas.Dc());
    // The canvas is still white at its centre: without a strip there is no image to draw there.
    EXPECT_EQ(Pixel(canvas.Image(), 8, 8), wxColour(255, 255, 255));
    button->SimulateClick(true);
    button->Retranslate();
    test::PumpEventsOnce();
    EXPECT_TRUE(m_clicks.empty());

    // Created in two steps, the button reports the failure through Create but still has a window.
    // As a local it is destroyed before the fixture destroys the frame, and a child that goes
    // first takes itself off its parent's list, so it is not deleted twice.
    VDBitmapButton missing;
    EXPECT_FALSE(missing.Create(m_frame, wxID_ANY, path));
    EXPECT_TRUE(missing.GetHandle());
}

} // namespace
