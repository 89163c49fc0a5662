// The time-span control: stepping with carry and borrow, typing, limits and
// the units they hide, the parent's notices, the spin button and the look.

#include "moviemaker/wxTimeSpanCtrl.h"
#include "tests/common/TestSupport.h"
#include "tests/common/WindowTreeDump.h"
#include "tests/ui/SkinFixture.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/settings.h>

#include <vector>

namespace {

// Drives a real wxTimeSpanCtrl with made-up key, mouse and spin events, then checks its text, its
// value, the notices its parent gets and the pixels it draws. The fixture puts the control on a
// panel that records those notices, inside a frame that is shown. The list of parts alternates
// numbers and unit names, so hours, minutes and seconds sit at indexes 0, 2 and 4. The table tests
// set the range before the fields, because the units shown are settled when SetFields makes the
// parts.
constexpr int CONTROL_ID = 48;

// Records what reaches it from its children.
class RecordingPanel : public wxPanel
{
public:
    explicit RecordingPanel(wxWindow* parent) : wxPanel(parent)
    {
        // Both kinds of event go into one list, so a spin event that slipped past the control
        // would show up as a second entry for the same step.
        Bind(wxEVT_SCROLL_THUMBTRACK, [this](wxScrollEvent& e) { tracks.push_back(e.GetId()); });
        Bind(wxEVT_SPIN, [this](wxSpinEvent& e) { tracks.push_back(e.GetId()); });
        // The direction is true for moving forward (Tab) and false for moving back (Shift+Tab).
        Bind(wxEVT_NAVIGATION_KEY, [this](wxNavigationKeyEvent& e) { navigation.push_back(e.GetDirection()); });
    }
    std::vector<int> tracks;
    std::vector<bool> navigation;
};

class TimeSpanCtrlGui : public ::testing::Test
{
protected:
    TimeSpanCtrlGui()
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, wxS("Time span"), wxDefaultPosition, wxSize(400, 120));
        m_panel = new RecordingPanel(m_frame);
        m_control = new wxTimeSpanCtrl(m_panel, CONTROL_ID, wxPoint(10, 10));
        // The frame has to be visible for the tests that capture the screen or wait for the focus.
        m_frame->Show();
    }
    ~TimeSpanCtrlGui() override
    {
        // Destroying the frame takes the panel and the control with it. wxWidgets puts off
        // deleting a top-level window until events are processed, hence the pump that follows.
        m_frame->Destroy();
        test::PumpEventsOnce();
    }

    // The parts' texts joined by spaces.
    wxString Shown() const
    {
        wxString text;
        const wxCtrlPartList& parts = m_control->GetParts();
        for (size_t i = 0; i < parts.GetCount(); ++i)
            text += (i ? wxS(" ") : wxString()) + parts.Item(i)->GetText();
        return text;
    }

    void Key(int code, bool shift = false)
    {
        // The event goes straight to the control's handlers, so key tests do not depend on which
        // window has the keyboard focus.
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = code;
        key.m_shiftDown = shift;
        key.SetEventObject(m_control);
        m_control->ProcessWindowEvent(key);
    }

    void Keys(const wxString& keys)
    {
        // Digits, carriage return and space have key codes equal to their character codes, so
        // plain text can stand for key presses.
        for (wxUniChar c : keys)
            Key(static_cast<int>(c.GetValue()));
    }

    // Declared before the windows, so the loop exists when the constructor body creates them and
    // is still there when the destructor pumps events.
    test::ActiveEventLoop m_loop;
    wxFrame* m_frame;
    RecordingPanel* m_panel;
    wxTimeSpanCtrl* m_control;
};

// One step on one part. A maximum of 0 means no limit, and the value and the total are in seconds.
struct StepCase
{
    const char* what;
    bool days, hours, minutes, seconds;
    int maximum;
    int value;
    // The part stepped (index in the list).
    int part;
    int key;
    const char* shown;
    int total;
};

TEST_F(TimeSpanCtrlGui, StepsCarryAndBorrow)
{
    // The largest unit shown grows freely without a limit (59 to 60 sec) but wraps at its maximum
    // (59 to 0). A smaller unit carries: one minute after 23:59 sets minutes and hours to 0 and
    // days to 1, which is 86400 seconds. Stepping seconds down from 0 min 0 sec gives 59 even
    // though there is no minute to borrow.
    const StepCase cases[] = {
        {"seconds, no limit, up", false, false, false, true, 0, 59, 0, WXK_UP, "60 sec", 60},
        {"seconds, no limit, down at 0", false, false, false, true, 0, 0, 0, WXK_DOWN, "0 sec", 0},
        {"seconds to 59, up", false, false, false, true, 59, 59, 0, WXK_UP, "0 sec", 0},
        {"borrow from nothing", false, false, true, true, 0, 0, 2, WXK_DOWN, "0 min 59 sec", 59},
        {"carry into days", true, true, true, false, 0, 23 * 3600 + 59 * 60, 4, WXK_UP, "1 days 0 h 00 min",
         86400},
        {"carry to the maximum", false, true, true, false, 86400, 23 * 3600 + 59 * 60, 2, WXK_UP, "24 h 00 min",
         86400},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.what);
        m_control->SetRange(wxTimeSpan(), wxTimeSpan::Seconds(c.maximum));
        m_control->SetFields(c.days, c.hours, c.minutes, c.seconds);
        m_control->SetValue(c.value);
        m_control->SelectPart(c.part);
        Key(c.key);
        EXPECT_EQ(Shown(), wxString(c.shown));
        EXPECT_EQ(m_control->GetValue(), wxTimeSpan::Seconds(c.total));
    }
}

struct TypingCase
{
    const char* what;
    bool hours;
    int minimum;
    int maximum;
    int part;
    const char* keys;
    const char* shown;
};

TEST_F(TimeSpanCtrlGui, TypingDigits)
{
    // A digit that cannot start a two-digit number ends it at once: 7 could only lead to 70
    // minutes or more, so the 5 begins a new number. With a maximum of 24 hours, 25 is refused and
    // 2 stays, then 1 starts afresh. Under a minimum of 30 seconds, a single 3 or 5 is taken as
    // tens and shows 30 or 50.
    const TypingCase cases[] = {
        {"minutes end at once after 7", true, 0, 0, 2, "75", "0 h 05 min 00 sec"},
        {"59 fills the minutes", true, 0, 0, 2, "59", "0 h 59 min 00 sec"},
        {"then a new number", true, 0, 0, 2, "593", "0 h 03 min 00 sec"},
        {"25 is too many hours", true, 0, 86400, 0, "25", "2 h 00 min 00 sec"},
        {"and the next digit starts anew", true, 0, 86400, 0, "251", "1 h 00 min 00 sec"},
        {"hours without a maximum", true, 0, 0, 0, "25", "25 h 00 min 00 sec"},
        {"under a minimum", false, 30, 0, 0, "3", "30 sec"},
        {"tens under a minimum", false, 30, 0, 0, "5", "50 sec"},
        {"enter and space are no digits", true, 0, 0, 4, "12\r ", "0 h 00 min 12 sec"},
    };
    for (const TypingCase& c : cases) {
        SCOPED_TRACE(c.what);
        m_control->SetRange(wxTimeSpan::Seconds(c.minimum), wxTimeSpan::Seconds(c.maximum));
        // The hours flag also switches the minutes, so the cases without it have seconds alone, at
        // index 0.
        m_control->SetFields(false, c.hours, c.hours, true);
        m_control->SetValue(0);
        m_control->SelectPart(c.part);
        Keys(wxString(c.keys));
        EXPECT_EQ(Shown(), wxString(c.shown));
    }

    for (int clear : {WXK_BACK, WXK_DELETE}) {
        // This is 3 h 02 min 05 sec. Clearing sets the current part, the minutes, to 00 and leaves
        // its neighbours alone.
        m_control->SetValue(3 * 3600 + 125);
        m_control->SelectPart(2);
        Key(clear);
        EXPECT_EQ(Shown(), wxS("3 h 00 min 05 sec"));
    }
}

TEST_F(TimeSpanCtrlGui, ArrowsWrapAndTabNavigates)
{
    m_control->SetFields(false, true, true, true);
    // The numbers are at 0, 2 and 4. The arrows skip the unit names between them, so left from 4
    // lands on 2, and right from 4 wraps to 0.
    m_control->SelectPart(4);
    Key(WXK_RIGHT);
    EXPECT_EQ(m_control->GetCurrentPart(), 0);
    Key(WXK_LEFT);
    EXPECT_EQ(m_control->GetCurrentPart(), 4);
    Key(WXK_LEFT);
    EXPECT_EQ(m_control->GetCurrentPart(), 2);
    Key(WXK_HOME);
    EXPECT_EQ(m_control->GetCurrentPart(), 0);
    Key(WXK_END);
    EXPECT_EQ(m_control->GetCurrentPart(), 4);

    Key(WXK_TAB);
    Key(WXK_TAB, true);
    // Tab does not move between the parts. It is passed on to the parent as navigation, and the
    // current part stays at 4.
    EXPECT_EQ(m_panel->navigation, (std::vector<bool>{true, false}));
    EXPECT_EQ(m_control->GetCurrentPart(), 4);
}

TEST_F(TimeSpanCtrlGui, LimitsHideUnitsOnlyWhenThePartsAreMade)
{
    // A limit one second short of an hour leaves no use for days or hours, so only minutes and
    // seconds appear although all four units are asked for.
    m_control->SetRange(wxTimeSpan(), wxTimeSpan::Seconds(3599));
    m_control->SetFields(true, true, true, true);
    ASSERT_EQ(m_control->GetParts().GetCount(), 4u);
    const CtrlPart* minutes = m_control->GetParts().Item(0);
    EXPECT_EQ(minutes->GetText(), wxS("0"));
    EXPECT_EQ(minutes->maximum, 59);
    // The first number is shown without a leading zero, while the later ones have two digits, as
    // in 120 min 00 sec below.
    EXPECT_FALSE(minutes->leadingZeros);
    EXPECT_EQ(m_control->GetParts().Item(1)->GetText(), wxS("min"));

    // A wider range alone does not bring the hours back: 7200 seconds show as 120 minutes until
    // SetFields is called again.
    m_control->SetRange(wxTimeSpan(), wxTimeSpan::Days(3));
    m_control->SetValue(7200);
    EXPECT_EQ(Shown(), wxS("120 min 00 sec"));

    m_control->SetFields(false, true, true, true);
    // 3907 seconds are 1 hour (3600), 5 minutes (300) and 7 seconds.
    m_control->SetValueAndRange(wxTimeSpan::Seconds(3907), wxTimeSpan(), wxTimeSpan::Hours(24));
    EXPECT_EQ(Shown(), wxS("1 h 05 min 07 sec"));
    EXPECT_EQ(m_control->GetValue(), wxTimeSpan::Seconds(3907));
    m_control->m_sizeToContent = false;
    EXPECT_TRUE(test::SaveScreenshot(m_panel, wxS("time_span_ctrl.png")));
}

TEST_F(TimeSpanCtrlGui, EachChangeInsideTheLimitsIsToldOnce)
{
    m_control->SetFields(false, false, false, true);
    m_control->SetRange(wxTimeSpan(), wxTimeSpan::Seconds(100));
    m_control->SetValue(10);
    EXPECT_TRUE(m_panel->tracks.empty()) << "SetValue tells nothing";
    Key(WXK_UP);
    Keys(wxS("4"));
    Key(WXK_DELETE);
    // The steps go from 10 to 11, then to 4, then to 0. Each total lies within 0 to 100, so each
    // gives one notice carrying the control's own ID.
    EXPECT_EQ(m_panel->tracks, (std::vector<int>{CONTROL_ID, CONTROL_ID, CONTROL_ID}));

    // A maximum below the minimum leaves every total outside.
    m_panel->tracks.clear();
    m_control->SetRange(wxTimeSpan::Seconds(10), wxTimeSpan::Seconds(5));
    Key(WXK_UP);
    EXPECT_TRUE(m_panel->tracks.empty());
}

TEST_F(TimeSpanCtrlGui, TheSpinButtonStepsWithoutEnd)
{
    m_control->SetFields(false, false, false, true);
    wxSpinButton* spin = m_control->GetSpinButton();
    ASSERT_TRUE(spin);
    EXPECT_EQ(spin->GetId(), CONTROL_ID);
    for (int i = 0; i < 60; ++i) {
        wxSpinEvent up(wxEVT_SPIN_UP, spin->GetId());
        up.SetEventObject(spin);
        spin->ProcessWindowEvent(up);
        wxSpinEvent track(wxEVT_SPIN, spin->GetId());
        track.SetEventObject(spin);
        spin->ProcessWindowEvent(track);
        // The button is set back to 50 after each step, so its own position never builds up
        // towards an end that would stop the stepping.
        ASSERT_EQ(spin->GetValue(), 50);
    }
    EXPECT_EQ(m_control->GetValue(), wxTimeSpan::Seconds(60));
    // The button has the same ID as the control, and the panel records spin events too. A total of
    // 60 therefore shows that the button's own events did not reach the parent as well.
    EXPECT_EQ(m_panel->tracks.size(), 60u) << "one notice per step";
}

TEST_F(TimeSpanCtrlGui, LookAndSize)
{
    m_control->SetFields(false, true, true, true);
    m_control->SetValue(3907);
    wxSize best = m_control->GetBestSize();
    // The expected width is 6 pixels, plus each part's text and 3 more, plus the spin button. The
    // size is never below 40 by 22, and the height adds 9 to the tallest text.
    int width = 6;
    int tallest = 0;
    for (size_t i = 0; i < m_control->GetParts().GetCount(); ++i) {
        int w = 0;
        int h = 0;
        m_control->GetTextExtent(m_control->GetParts().Item(i)->GetText(), &w, &h);
        width += w + 3;
        tallest = std::max(tallest, h);
    }
    width += m_control->GetSpinButton()->GetBestSize().x;
    EXPECT_EQ(best, wxSize(std::max(width, 40), std::max(tallest + 9, 22)));
    EXPECT_EQ(m_control->GetSize(), best) << "laid out at its best size";

    // A click on the hours makes them current and highlighted.
    m_control->SelectPart(4);
    wxMouseEvent click(wxEVT_LEFT_DOWN);
    click.SetPosition(wxPoint(4, 2));
    click.SetEventObject(m_control);
    m_control->ProcessWindowEvent(click);
    EXPECT_EQ(m_control->GetCurrentPart(), 0);
    // The focus may arrive only after events have run, and the highlight is looked for in a
    // capture taken after that.
    ASSERT_TRUE(test::PumpUntil([&] { return m_control->HasFocus(); }));
    const wxColour highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    wxImage shot = test::CaptureScreen(m_control);
    bool highlighted = false;
    // Only the first 12 columns are searched, because the hours are drawn there; a highlight on a
    // later part would not count.
    for (int x = 0; x < 12 && !highlighted; ++x)
        for (int y = 0; y < shot.GetHeight() && !highlighted; ++y)
            highlighted = wxColour(shot.GetRed(x, y), shot.GetGreen(x, y), shot.GetBlue(x, y)) == highlight;
    EXPECT_TRUE(highlighted) << highlight.GetAsString(wxC2S_HTML_SYNTAX);
    test::SaveScreenshot(m_panel, wxS("time_span_ctrl_focused.png"));

    m_control->Enable(false);
    EXPECT_FALSE(m_control->GetSpinButton()->IsEnabled());
    shot = test::CaptureScreen(m_control);
    const wxColour grey = wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT);
    const wxColour black = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    int greyPixels = 0;
    int textPixels = 0;
    // The strip under the spin button is left out, as its arrows could be drawn in either of the
    // colours counted.
    for (int x = 0; x < shot.GetWidth() - m_control->GetSpinButton()->GetSize().x; ++x)
        for (int y = 0; y < shot.GetHeight(); ++y) {
            const wxColour pixel(shot.GetRed(x, y), shot.GetGreen(x, y), shot.GetBlue(x, y));
            greyPixels += pixel == grey;
            textPixels += pixel == black;
        }
    // Smoothed glyph edges blend with the background and match neither colour exactly, so one pure
    // grey pixel is enough, while not a single pixel may keep the normal text colour.
    EXPECT_GT(greyPixels, 0);
    EXPECT_EQ(textPixels, 0);
}

} // namespace
