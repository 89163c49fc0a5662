// The skinned slider and the progress slider: value rules, the events of
// presses, held presses and drags, degenerate ranges and sizes, drawing of
// both track forms and missing pictures.

#include "core/AppEvents.h"
#include "tests/app/RecordingLog.h"
#include "tests/ui/Canvas.h"
#include "tests/ui/ControlFixture.h"
#include "ui/VDProgressSlider.h"
#include "ui/VDSlider.h"

#include <vector>

namespace {

using test::Canvas;
using test::Pixel;

// Each picture gets a colour of its own, so a single pixel tells which piece was drawn there.
const wxColour TRACK(40, 120, 40);
const wxColour THUMB(220, 40, 40);
const wxColour LEFT(200, 0, 200);
const wxColour MIDDLE(0, 0, 200);
const wxColour MIDDLE_MARK(90, 20, 160);  // first column of each middle tile
const wxColour RIGHT(200, 200, 0);
const wxColour PLAYED_LEFT(250, 130, 0);
const wxColour PLAYED_MIDDLE(0, 200, 200);
const wxColour PLAYED_RIGHT(130, 70, 0);

// Reduces command and scroll events to one comparable form, so a whole sequence of reports can be
// checked with a single vector comparison.
struct Sent
{
    wxEventType type;
    int value;
    bool operator==(const Sent& other) const { return type == other.type && value == other.value; }
};

// The test framework uses this to print mismatches. It must stay in the same namespace as Sent to
// be found by argument lookup.
std::ostream& operator<<(std::ostream& out, const Sent& sent)
{
    return out << "(type " << sent.type << ", " << sent.value << ")";
}

// Binds to the frame, which the slider's events reach by propagating to the parent, and records
// them in m_sent in order of arrival. Tests drive the slider with synthetic mouse, key and timer
// events and compare the record with the sequences built by Changed, Tracked and Join.
class SliderGui : public test::ControlFixture
{
protected:
    SliderGui()
    {
        // Event types are numbers handed out at run time; wxEventTypeTag ties each one to its
        // event class so that Bind accepts the typed handler.
        for (const wxEventType type : {wxEventType(wxEVT_SLIDER_PRESSED), wxEventType(wxEVT_VDSLIDER_CHANGED),
                                       wxEventType(wxEVT_VDSLIDER_THUMBTRACK)})
            m_frame->Bind(wxEventTypeTag<wxCommandEvent>(type), [this](wxCommandEvent& event) {
                // The cast to a reference throws if the event is of another class, so the event's
                // class is checked along with its value.
                m_sent.push_back({event.GetEventType(), dynamic_cast<VDSliderEvent&>(event).GetValue()});
            });
        for (const wxEventType type : {wxEVT_SCROLL_THUMBTRACK, wxEVT_SCROLL_THUMBRELEASE})
            m_frame->Bind(wxEventTypeTag<wxScrollEvent>(type), [this](wxScrollEvent& event) {
                m_sent.push_back({event.GetEventType(), event.GetPosition()});
            });
        // The value of this event is not read; -1 is a fixed marker that Changed uses as well.
        m_frame->Bind(wxEVT_SLIDER, [this](wxCommandEvent&) { m_sent.push_back({wxEVT_SLIDER, -1}); });
    }

    // A 200 x 10 track and a 10 x 10 thumb, range 0 to 100, margins 5 and 5:
    // 180 usable pixels.
    VDSlider* MakeSlider(int trackWidth = 200)
    {
        // Usable pixels are trackWidth less 20 for both margins and the thumb: 180 for 200, 0 for
        // 20 and -5 for 15. The last two are the cases without room.
        return new VDSlider(m_frame, 6255, WritePicture(wxS("track.png"), trackWidth, 10, TRACK),
                            WritePicture(wxS("thumb.png"), 10, 10, THUMB), 0, 100, 5, 5, wxPoint(0, 0));
    }

    // The standard events behind every report but a thumb-track one.
    static std::vector<Sent> Changed(wxEventType type, int value)
    {
        // The order is part of the check: the slider's own event, then the thumb release with the
        // same value, then the plain slider event.
        return {{type, value}, {wxEVT_SCROLL_THUMBRELEASE, value}, {wxEVT_SLIDER, -1}};
    }

    static std::vector<Sent> Tracked(int value)
    {
        return {{wxEVT_VDSLIDER_THUMBTRACK, value}, {wxEVT_SCROLL_THUMBTRACK, value}};
    }

    // The result keeps the order of the parts. Vector comparison also compares lengths, so an
    // extra event fails as surely as a missing one.
    static std::vector<Sent> Join(std::initializer_list<std::vector<Sent>> parts)
    {
        std::vector<Sent> all;
        for (const auto& part : parts)
            all.insert(all.end(), part.begin(), part.end());
        return all;
    }

    // Stands in for one repetition while the button is held, without waiting. The timer is never
    // started; it only supplies the id 1000, which has to match the id the slider uses for its
    // repetition.
    static void Tick(VDSlider* slider)
    {
        wxTimer timer(slider, 1000);
        wxTimerEvent tick(timer);
        slider->GetEventHandler()->ProcessEvent(tick);
    }

    // Grows through the whole test, so a test that checks one step in isolation clears it first.
    std::vector<Sent> m_sent;
};

TEST_F(SliderGui, ValuesClampAndKeepTheirPlaceWhenTheMinimumMoves)
{
    VDSlider* slider = MakeSlider();
    EXPECT_EQ(slider->GetSize(), wxSize(200, 10));
    const struct
    {
        // The value keeps its share of the range: 50 in 0 to 100 is half way, and half way in 50
        // to 100 is 75. The ends stay ends, so 100 stays 100 and 0 follows the new minimum to 20.
        int minimum, maximum, value, newMinimum, expected;
    } moves[] = {
        {0, 100, 50, 50, 75},
        {0, 100, 100, 20, 100},
        {0, 100, 0, 20, 20},
        {0, 100, 33, -100, -34},  // -100 + 200 * 0.33
        {100, 100, 100, 50, 100}, // no range before the move
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(m.newMinimum);
        // The range has to be set before the value, because the value is clamped to it and the
        // previous case left another minimum behind.
        slider->SetRange(m.minimum, m.maximum);
        slider->SetValue(m.value);
        slider->SetMinimum(m.newMinimum);
        EXPECT_EQ(slider->GetValue(), m.expected);
        EXPECT_EQ(slider->GetMinimum(), m.newMinimum);
    }
    slider->SetRange(0, 100);
    for (const auto& [value, stored] : {std::pair{150, 100}, {-5, 0}, {42, 42}}) {
        slider->SetValue(value);
        EXPECT_EQ(slider->GetValue(), stored);
    }
    // Changes made from code, clamped or not, send no events; only user input does.
    EXPECT_TRUE(m_sent.empty());
    // Thumb x = 180 * value / 100 + 5.
    for (const auto& [value, x] : {std::pair{0, 5}, {50, 95}, {99, 183}, {100, 185}}) {
        // Integer division rounds down: for 99, 180 * 99 / 100 gives 178, and the margin makes it
        // 183.
        slider->SetValue(value);
        EXPECT_EQ(slider->GetThumbX(), x) << value;
    }
    // Whole steps per pixel, rounded down: 100 / 180 gives 0, and 1000 / 180 gives 5.
    EXPECT_EQ(slider->GetValuePerPixel(), 0);
    slider->SetRange(0, 1000);
    EXPECT_EQ(slider->GetValuePerPixel(), 5);
}

TEST_F(SliderGui, APressBesideTheThumbSetsTheValueAndRepeatsWhileHeld)
{
    VDSlider* slider = MakeSlider();
    slider->SetValue(20);
    // At value 20 the thumb starts at 180 * 20 / 100 + 5 = 41 and is 10 wide, so none of the three
    // positions hits it. In the first case the thumb jumps to 95 and then covers x = 100, which is
    // why the repetition leaves the value at 50.
    const struct
    {
        int x;
        int first, second;  // after the press, after one repetition
    } presses[] = {
        {100, 50, 50},  // 100 * (100 - 5 - 5) / 180
        {198, 21, 22},  // beyond the right margin: one step each time
        {2, 19, 18},    // inside the left margin
    };
    for (const auto& p : presses) {
        SCOPED_TRACE(p.x);
        slider->SetValue(20);
        m_sent.clear();
        Mouse(slider, wxEVT_LEFT_DOWN, p.x, 5, true);
        EXPECT_EQ(slider->GetValue(), p.first);
        Tick(slider);
        EXPECT_EQ(slider->GetValue(), p.second);
        Mouse(slider, wxEVT_LEFT_UP, p.x, 5);
        // The pressed event carries the value from before the press, 20. The repetition reports a
        // change even when the value stayed the same, as in the first case, and the release adds
        // nothing.
        EXPECT_EQ(m_sent, Join({Changed(wxEVT_SLIDER_PRESSED, 20), Changed(wxEVT_VDSLIDER_CHANGED, p.first),
                                Changed(wxEVT_VDSLIDER_CHANGED, p.second)}));
    }

    // The repetition runs on its own timer until the release.
    test::ActiveEventLoop loop;
    slider->SetValue(20);
    Mouse(slider, wxEVT_LEFT_DOWN, 198, 5, true);
    // The press itself gives 21, so 23 needs at least two real timer repetitions. The test is for
    // "at least" because several may run before the condition is looked at again.
    EXPECT_TRUE(test::PumpUntil([slider] { return slider->GetValue() >= 23; }, 5000));
    Mouse(slider, wxEVT_LEFT_UP, 198, 5);
}

TEST_F(SliderGui, DraggingTracksUntilTheReleaseSendsOneChange)
{
    VDSlider* slider = MakeSlider();
    slider->SetValue(50);  // thumb from 95 to 105
    // This press is on the thumb, so it starts a drag: the value stays 50 and one tracking report
    // follows the pressed event.
    Mouse(slider, wxEVT_LEFT_DOWN, 100, 5, true);
    // Dragging uses the same formula as a press: 100 * (150 - 5 - 5) / 180 gives 77, and x = 60
    // gives 27.
    Mouse(slider, wxEVT_MOTION, 150, 5, true);
    Mouse(slider, wxEVT_MOTION, 60, 5, true);
    EXPECT_EQ(m_sent, Join({Changed(wxEVT_SLIDER_PRESSED, 50), Tracked(50), Tracked(77), Tracked(27)}));
    m_sent.clear();
    Mouse(slider, wxEVT_LEFT_UP, 60, 5);
    // The change event comes once, at the release, with the last tracked value; during the drag
    // there were tracking reports only.
    EXPECT_EQ(m_sent, Changed(wxEVT_VDSLIDER_CHANGED, 27));
    // Motion after the release moves nothing.
    m_sent.clear();
    Mouse(slider, wxEVT_MOTION, 150, 5, false);
    EXPECT_TRUE(m_sent.empty());
    EXPECT_EQ(slider->GetValue(), 27);
}

TEST_F(SliderGui, DisplayOnlySliderIgnoresPresses)
{
    VDSlider* slider = MakeSlider();
    // Turns off user input only; SetValue below still works.
    slider->m_clickable = false;
    slider->SetValue(30);
    Mouse(slider, wxEVT_LEFT_DOWN, 150, 5, true);
    Mouse(slider, wxEVT_MOTION, 160, 5, true);
    Mouse(slider, wxEVT_LEFT_UP, 160, 5);
    EXPECT_TRUE(m_sent.empty());
    EXPECT_EQ(slider->GetValue(), 30);
}

TEST_F(SliderGui, LeftAndRightStepTheValueAsAToolkitSliderDoes)
{
    struct Case
    {
        const char* what;
        int key;
        int start;
        bool clickable;
        int value;      // afterwards
        bool reported;  // a change was sent
        bool passed;    // the key went on to the toolkit
    };
    // Reporting and passing on are separate results. At either end of the range the key is still
    // consumed although nothing changes or is reported, while a display-only slider lets even the
    // arrow keys through.
    const Case cases[] = {
        {"Right", WXK_RIGHT, 30, true, 31, true, false},
        {"Left", WXK_LEFT, 30, true, 29, true, false},
        {"keypad Right", WXK_NUMPAD_RIGHT, 30, true, 31, true, false},
        {"Left at the lower end", WXK_LEFT, 0, true, 0, false, false},
        {"Right at the upper end", WXK_RIGHT, 100, true, 100, false, false},
        {"Up is the toolkit's", WXK_UP, 30, true, 30, false, true},
        {"Tab is the toolkit's", WXK_TAB, 30, true, 30, false, true},
        {"a display-only slider", WXK_RIGHT, 30, false, 30, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_sent.clear();
        VDSlider* slider = MakeSlider();
        slider->m_clickable = c.clickable;
        slider->SetValue(c.start);
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = c.key;
        key.SetEventObject(slider);
        // ProcessEvent returns true when a handler took the event without skipping it, hence the
        // negated flag.
        EXPECT_EQ(slider->GetEventHandler()->ProcessEvent(key), !c.passed);
        EXPECT_EQ(slider->GetValue(), c.value);
        EXPECT_EQ(m_sent, c.reported ? Changed(wxEVT_VDSLIDER_CHANGED, c.value) : std::vector<Sent>());
        slider->Destroy();
    }
}

TEST_F(SliderGui, NoRangeOrNoRoomKeepsTheThumbAtTheLeftMargin)
{
    const struct
    {
        const char* name;
        int trackWidth, minimum, maximum;
    } cases[] = {
        {"empty range", 200, 50, 50},
        {"upside-down range", 200, 100, 0},
        {"narrower than margins and thumb", 15, 0, 100},
        {"exactly margins and thumb", 20, 0, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VDSlider* slider = MakeSlider(c.trackWidth);
        slider->SetRange(c.minimum, c.maximum);
        slider->SetValue(c.minimum);
        // Read back instead of assumed, so the loop checks only that input leaves the value alone,
        // whatever was stored for the upside-down range.
        const int value = slider->GetValue();
        EXPECT_EQ(slider->GetThumbX(), 5);
        EXPECT_EQ(slider->GetValuePerPixel(), 0);
        // Covers the left margin (0), the thumb from 5 to 15 (7 and 12), a point to its right (19)
        // and one far beyond a narrow track (150). Press, drag, repetition and release are all
        // tried, since each could divide by the missing range or room.
        for (const int x : {0, 7, 12, 19, 150}) {
            Mouse(slider, wxEVT_LEFT_DOWN, x, 5, true);
            Mouse(slider, wxEVT_MOTION, x + 3, 5, true);
            Tick(slider);
            Mouse(slider, wxEVT_LEFT_UP, x, 5);
            EXPECT_EQ(slider->GetValue(), value) << x;
        }
        Canvas canvas(200, 10);
        slider->DrawSlider(canvas.Dc());
        // The thumb is still drawn at the left margin: x = 6 lies just inside it.
        EXPECT_EQ(Pixel(canvas.Image(), 6, 5), THUMB);
        slider->Destroy();
    }
}

TEST_F(SliderGui, TrackPiecesTileBetweenTheEndsUnderTheThumb)
{
    const wxString thumb = WritePicture(wxS("thumb.png"), 6, 6, THUMB);
    auto* slider = new VDSlider;
    ASSERT_TRUE(slider->Create(
        m_frame, wxID_ANY, WritePicture(wxS("left.png"), 4, 10, LEFT),
        WritePicture(wxS("middle.png"), 10, 10, [](int x, int) { return x == 0 ? MIDDLE_MARK : MIDDLE; }),
        WritePicture(wxS("right.png"), 4, 10, RIGHT), thumb, 60, 0, 54));
    EXPECT_EQ(slider->GetSize(), wxSize(60, 10));
    // There are no margins here, so 60 less the thumb's 6 leaves 54 pixels for a range of 54, one
    // pixel per step.
    slider->SetValue(27);  // thumb x = 54 * 27 / 54 = 27
    Canvas canvas(60, 10);
    slider->DrawSlider(canvas.Dc());
    const wxImage image = canvas.Image();
    EXPECT_EQ(Pixel(image, 0, 5), LEFT);
    EXPECT_EQ(Pixel(image, 3, 5), LEFT);
    // Tiles start after the 4 pixel left piece and repeat every 10. The one at 54 has room for two
    // columns before the right piece begins at 60 - 4 = 56. Row 0 lies above the thumb.
    for (const int x : {4, 14, 24, 44, 54})
        EXPECT_EQ(Pixel(image, x, 0), MIDDLE_MARK) << x;
    EXPECT_EQ(Pixel(image, 40, 5), MIDDLE);
    EXPECT_EQ(Pixel(image, 56, 5), RIGHT);
    EXPECT_EQ(Pixel(image, 59, 5), RIGHT);
    // The thumb is centred vertically over the track.
    EXPECT_EQ(Pixel(image, 27, 2), THUMB);
    // The far corner of the thumb: columns 27 to 32 and rows (10 - 6) / 2 = 2 to 7. Rows 1 and 8,
    // checked next, must show the track.
    EXPECT_EQ(Pixel(image, 32, 7), THUMB);
    EXPECT_EQ(Pixel(image, 30, 1), MIDDLE);
    EXPECT_EQ(Pixel(image, 30, 8), MIDDLE);

    auto* best = new VDSlider;
    // A width of 0 lets the slider choose its own: 4 + 5 * 10 + 4 = 58.
    ASSERT_TRUE(best->Create(m_frame, wxID_ANY, m_dir.File(wxS("left.png")), m_dir.File(wxS("middle.png")),
                             m_dir.File(wxS("right.png")), thumb, 0, 0, 10));
    // Left, right and five middle pieces.
    EXPECT_EQ(best->GetSize(), wxSize(58, 10));
}

TEST_F(SliderGui, MissingPictureStillMakesASmallWindowAndIsLogged)
{
    // Must exist before the sliders are created, so that it catches their messages.
    test::RecordingLog log;
    const wxString missing = m_dir.File(wxS("missing.png"));
    const wxString present = WritePicture(wxS("piece.png"), 10, 10, TRACK);
    auto* noThumb = new VDSlider;
    EXPECT_FALSE(noThumb->Create(m_frame, wxID_ANY, present, missing, 0, 100, 0, 0));
    auto* noMiddle = new VDSlider;
    EXPECT_FALSE(noMiddle->Create(m_frame, wxID_ANY, present, missing, present, present, 100, 0, 100));
    for (VDSlider* slider : {noThumb, noMiddle}) {
        // Create returned false, yet there has to be a window, as callers may go on to use it.
        // Input and drawing must then do no harm.
        ASSERT_TRUE(slider->GetHandle());
        // The small size applies even to the second slider, which was asked to be 100 wide.
        EXPECT_EQ(slider->GetSize(), wxSize(16, 16));
        Mouse(slider, wxEVT_LEFT_DOWN, 8, 8, true);
        Mouse(slider, wxEVT_LEFT_UP, 8, 8);
        Canvas canvas(16, 16);
        slider->DrawSlider(canvas.Dc());
        EXPECT_EQ(Pixel(canvas.Image(), 8, 8), wxColour(255, 255, 255));
    }
    // One message for each failed Create and none from the presses or the drawing. Fatal, because
    // the first record is read next.
    ASSERT_EQ(log.records.size(), 2u);
    EXPECT_TRUE(log.records[0].text.Contains(missing));
}

class ProgressSliderGui : public test::ControlFixture
{
protected:
    // Track 100 wide, thumb 10 wide, range 0 to 90: the thumb's x is the
    // value. The thumb covers rows 3 to 6; the probes look at row 1 or at row
    // 5 for the thumb.
    VDProgressSlider* MakeSlider(const wxString& playedRightName = wxS("playedright.png"))
    {
        auto* slider = new VDProgressSlider;
        // The result is stored instead of asserted because one test expects the creation to fail.
        m_created = slider->Create(
            m_frame, wxID_ANY, WritePicture(wxS("left.png"), 4, 10, LEFT),
            WritePicture(wxS("middle.png"), 10, 10, MIDDLE), WritePicture(wxS("right.png"), 4, 10, RIGHT),
            WritePicture(wxS("playedleft.png"), 4, 10, PLAYED_LEFT),
            WritePicture(wxS("playedmiddle.png"), 10, 10, PLAYED_MIDDLE), m_dir.File(playedRightName),
            WritePicture(wxS("thumb.png"), 10, 4, THUMB), 100, 0, 90);
        return slider;
    }

    static wxImage Drawn(VDProgressSlider* slider)
    {
        Canvas canvas(100, 10);
        slider->DrawProgress(canvas.Dc());
        return canvas.Image();
    }

    // Written before the test body and not in MakeSlider, so a test can pass another name and get
    // a picture that does not exist.
    void SetUp() override { WritePicture(wxS("playedright.png"), 4, 10, PLAYED_RIGHT); }

    bool m_created = false;
};

TEST_F(ProgressSliderGui, PlayedLookRunsUpToTheThumb)
{
    VDProgressSlider* slider = MakeSlider();
    ASSERT_TRUE(m_created);
    const struct
    {
        int value;
        bool showThumb;
        // Pairs of x and expected colour. At 40 the thumb covers 40 to 49, so 39 is the last
        // played column. The right end piece changes its look only at the maximum: still ordinary
        // at 89, played at 90. With the thumb shown at 90 it covers 90 to 99, and so x = 98.
        std::vector<std::pair<int, wxColour>> probes;
    } cases[] = {
        {0, true, {{1, LEFT}, {5, THUMB}, {20, MIDDLE}, {98, RIGHT}}},
        {40, true, {{1, PLAYED_LEFT}, {20, PLAYED_MIDDLE}, {39, PLAYED_MIDDLE}, {45, THUMB}, {70, MIDDLE},
                    {98, RIGHT}}},
        {89, false, {{1, PLAYED_LEFT}, {60, PLAYED_MIDDLE}, {98, RIGHT}}},
        {90, false, {{1, PLAYED_LEFT}, {60, PLAYED_MIDDLE}, {98, PLAYED_RIGHT}}},
        {90, true, {{98, THUMB}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        slider->SetValue(c.value);
        slider->m_showThumb = c.showThumb;
        const wxImage image = Drawn(slider);
        for (const auto& [x, colour] : c.probes)
            EXPECT_EQ(Pixel(image, x, colour == THUMB ? 5 : 1), colour) << x;
    }
}

TEST_F(ProgressSliderGui, MissingPlayedPieceFailsCreationAndDrawsTheOrdinaryLook)
{
    test::RecordingLog log;
    VDProgressSlider* slider = MakeSlider(wxS("missing.png"));
    EXPECT_FALSE(m_created);
    ASSERT_TRUE(slider->GetHandle());
    // At the maximum a complete slider would show the played right piece at x = 98, so the
    // ordinary colour there proves the fallback.
    slider->SetValue(90);
    slider->m_showThumb = false;
    EXPECT_EQ(Pixel(Drawn(slider), 98, 1), RIGHT);
    // Only the creation logs; drawing without the piece must not add a message at each repaint.
    EXPECT_EQ(log.records.size(), 1u);
}

} // namespace
