/*
 * Turns presses, drags, arrow keys and timer ticks into a value within a range, and draws the
 * thumb where that value puts it. GetThumbX maps the value to a pixel and SetValueFromPosition
 * maps a pixel back, both over the width from GetUsableWidth, so the two must change together. The
 * input handlers first store the value through SetValue, which clamps and repaints, and then
 * report it through SendSliderEvent. A press on the thumb starts a drag with the mouse captured,
 * while a press beside it starts a chain of one-shot timers that ends at the release.
 */
#include "ui/VDSlider.h"

#include "core/AppEvents.h"
#include "ui/SkinGraphics.h"

#include <wx/dcclient.h>
#include <wx/intl.h>

#include <algorithm>

namespace {

// A press released within half a second acts once; a longer one then repeats about every tenth of
// a second.
const int FIRST_REPEAT_MS = 500;
const int NEXT_REPEAT_MS = 100;
// The look of a slider whose pictures are missing.
const wxSize EMPTY_SLIDER_SIZE(16, 16);
// Best width of a three-piece track, in middle pieces.
const int BEST_MIDDLE_PIECES = 5;

} // namespace

wxIMPLEMENT_DYNAMIC_CLASS(VDSlider, wxControl);

wxBEGIN_EVENT_TABLE(VDSlider, wxControl)
    EVT_MOUSE_EVENTS(VDSlider::OnMouse)
    EVT_MOUSE_CAPTURE_LOST(VDSlider::OnCaptureLost)
    EVT_KEY_DOWN(VDSlider::OnKeyDown)
    EVT_TIMER(VDSlider::REPEAT_TIMER_ID, VDSlider::OnRepeatTimer)
    EVT_PAINT(VDSlider::OnPaint)
    EVT_ERASE_BACKGROUND(VDSlider::OnEraseBackground)
wxEND_EVENT_TABLE()

VDSlider::VDSlider(wxWindow* parent, wxWindowID id, const wxString& trackPath, const wxString& thumbPath,
                   int minimum, int maximum, int leftMargin, int rightMargin, const wxPoint& position)
{
    Create(parent, id, trackPath, thumbPath, minimum, maximum, leftMargin, rightMargin, position);
}

VDSlider::~VDSlider()
{
    m_repeatTimer.Stop();
}

bool VDSlider::Create(wxWindow* parent, wxWindowID id, const wxString& trackPath, const wxString& thumbPath,
                      int minimum, int maximum, int leftMargin, int rightMargin, const wxPoint& position)
{
    const bool loaded = LoadControlBitmap(m_track, trackPath) && LoadControlBitmap(m_thumb, thumbPath);
    m_minimum = minimum;
    m_maximum = maximum;
    m_leftMargin = leftMargin;
    m_rightMargin = rightMargin;
    // The best size is worked out before the window exists, which is possible because it needs
    // only the pictures and margins.
    return CreateControl(parent, id, position, loaded ? DoGetBestSize() : EMPTY_SLIDER_SIZE, loaded);
}

bool VDSlider::Create(wxWindow* parent, wxWindowID id, const wxString& leftPath, const wxString& middlePath,
                      const wxString& rightPath, const wxString& thumbPath, int width, int minimum, int maximum,
                      const wxPoint& position)
{
    const bool loaded = LoadControlBitmap(m_trackRight, rightPath) && LoadControlBitmap(m_trackLeft, leftPath) &&
                        LoadControlBitmap(m_trackMiddle, middlePath) && LoadControlBitmap(m_thumb, thumbPath);
    m_minimum = minimum;
    m_maximum = maximum;
    wxSize size = EMPTY_SLIDER_SIZE;
    // The middle piece sets the height in both cases; only the width can be chosen by the caller.
    if (loaded)
        size = width < 1 ? DoGetBestSize() : wxSize(width, m_trackMiddle->GetHeight());
    return CreateControl(parent, id, position, size, loaded);
}

bool VDSlider::CreateControl(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
                             bool loaded)
{
    if (!loaded) {
        // Half a set of pictures would draw a broken track.
        m_track.reset();
        m_trackLeft.reset();
        m_trackMiddle.reset();
        m_trackRight.reset();
        m_thumb.reset();
    }
    if (!wxControl::Create(parent, id, position, size, wxBORDER_NONE | wxTRANSPARENT_WINDOW, wxDefaultValidator,
                           wxS("control")))
        return false;
    // Also makes this the control's minimum size, so that sizers do not squeeze it below its
    // pictures.
    SetInitialSize(size);
    return loaded;
}

wxSize VDSlider::DoGetBestSize() const
{
    if (m_track)
        return m_track->GetSize();
    // With end pieces of 4, a middle piece of 10 and no margins, the best width is 4 + 4 + 5 * 10
    // = 58.
    if (HasTrackPieces())
        return wxSize(m_trackLeft->GetWidth() + m_trackRight->GetWidth() +
                          BEST_MIDDLE_PIECES * m_trackMiddle->GetWidth() + m_leftMargin + m_rightMargin,
                      m_trackMiddle->GetHeight());
    return wxSize(0, 0);
}

// A value left outside the new range stays there until the next SetValue.
void VDSlider::SetRange(int minimum, int maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
}

void VDSlider::SetValue(int value)
{
    // The lower end is applied last, so it wins if the range is reversed: 5 in a range from 10 to
    // 0 becomes 10.
    m_value = std::max(std::min(value, m_maximum), m_minimum);
    Refresh(false);
}

void VDSlider::SetMinimum(int minimum)
{
    // The old lower end is needed to work out the value's relative place after the member has been
    // overwritten.
    const int oldMinimum = m_minimum;
    m_minimum = minimum;
    SetValue(KeepRelativeValue(m_value, oldMinimum, minimum, m_maximum));
}

int VDSlider::KeepRelativeValue(int value, int oldMinimum, int newMinimum, int maximum)
{
    // An empty old range has no relative place and would divide by zero.
    if (maximum == oldMinimum)
        return value;
    // Value 50 in 0 to 100 has ratio 0.5; with the lower end moved to 20 it becomes 20 + 80 * 0.5
    // = 60. Fractions are cut off.
    const double ratio = static_cast<double>(value - oldMinimum) / (maximum - oldMinimum);
    return newMinimum + static_cast<int>((maximum - newMinimum) * ratio);
}

bool VDSlider::SetThumbBitmap(const wxString& path)
{
    const bool loaded = LoadControlBitmap(m_thumb, path);
    Refresh(false);
    return loaded;
}

int VDSlider::GetThumbWidth() const
{
    return m_thumb ? m_thumb->GetWidth() : 0;
}

// The distance the thumb's left edge can travel: 200 wide with margins of 5 and a thumb of 10
// leaves 180. It can be zero or negative in a narrow control, so callers test it before dividing.
int VDSlider::GetUsableWidth() const
{
    return GetSize().x - m_leftMargin - m_rightMargin - GetThumbWidth();
}

int VDSlider::GetValuePerPixel() const
{
    const int usable = GetUsableWidth();
    return usable > 0 ? (m_maximum - m_minimum) / usable : 0;
}

int VDSlider::GetThumbX() const
{
    const int usable = GetUsableWidth();
    if (m_maximum <= m_minimum || usable <= 0)
        return std::max(m_leftMargin, 0);
    // Multiplied in 64 bits, since width times range may exceed an int. With 180 usable pixels, a
    // left margin of 5 and a range of 0 to 100, value 50 gives 90 + 5 = 95.
    const long long offset = static_cast<long long>(usable) * (m_value - m_minimum) / (m_maximum - m_minimum);
    return std::max(static_cast<int>(offset) + m_leftMargin, 0);
}

void VDSlider::SetValueFromPosition(int x)
{
    const int usable = GetUsableWidth();
    if (m_maximum <= m_minimum || usable <= 0)
        return;
    // A position in a margin moves the value by one. Elsewhere half the thumb is taken off so that
    // its centre lands on the pointer: with the sizes above, x 100 gives (100 - 5 - 5) * 100 / 180
    // = 50. Near the margins the result can fall outside the range, and SetValue clamps it.
    if (x > GetSize().x - m_rightMargin)
        SetValue(m_value + 1);
    else if (x < m_leftMargin)
        SetValue(m_value - 1);
    else
        SetValue(m_minimum + static_cast<int>(static_cast<long long>(m_maximum - m_minimum) *
                                              (x - GetThumbWidth() / 2 - m_leftMargin) / usable));
}

void VDSlider::SetToolTipKey(const wxString& key)
{
    m_toolTipKey = key;
    SetToolTip(wxGetTranslation(key));
}

void VDSlider::SetToolTipText(const wxString& key, const wxString& text)
{
    // The given text shows until Retranslate, which replaces it with the key's translation.
    m_toolTipKey = key;
    SetToolTip(text);
}

void VDSlider::Retranslate()
{
    SetToolTip(wxGetTranslation(m_toolTipKey));
}

// Handlers run before this returns. The value is read again for the scroll event, so a handler of
// the first event that sets the value also changes what the second one carries. Tracking ends
// after the scroll event; wxEVT_SLIDER goes out only for the other types.
void VDSlider::SendSliderEvent(wxEventType type)
{
    VDSliderEvent event(type, GetId(), m_value);
    event.SetEventObject(this);
    GetEventHandler()->ProcessEvent(event);
    const bool tracking = type == wxEVT_VDSLIDER_THUMBTRACK;
    wxScrollEvent scroll(tracking ? wxEVT_SCROLL_THUMBTRACK : wxEVT_SCROLL_THUMBRELEASE, GetId(), m_value,
                         wxHORIZONTAL);
    scroll.SetEventObject(this);
    GetEventHandler()->ProcessEvent(scroll);
    if (tracking)
        return;
    wxCommandEvent updated(wxEVT_SLIDER, GetId());
    updated.SetEventObject(this);
    GetEventHandler()->ProcessEvent(updated);
}

void VDSlider::OnMouse(wxMouseEvent& event)
{
    if (!m_clickable) {
        event.Skip();
        return;
    }
    const int x = event.GetX();
    if (event.LeftDown()) {
        // Sent before anything changes, so a listener can still read the value from before the
        // press.
        SendSliderEvent(wxEVT_SLIDER_PRESSED);
        // The arrow keys reach OnKeyDown only while the slider has the focus.
        SetFocus();
        const int thumbX = GetThumbX();
        if (thumbX < x && x < thumbX + GetThumbWidth()) {
            // Capture keeps the drag going when the pointer leaves the control.
            CaptureMouse();
            m_dragging = true;
        } else {
            SetValueFromPosition(x);
            SendSliderEvent(wxEVT_VDSLIDER_CHANGED);
            // Kept for OnRepeatTimer, which has no mouse event to take a position from.
            m_pressX = x;
            m_repeatTimer.StartOnce(FIRST_REPEAT_MS);
        }
    } else if (event.LeftUp()) {
        m_repeatTimer.Stop();
        // Only a drag reports its final value here; a press beside the thumb has already reported
        // its own.
        if (m_dragging) {
            // wxWidgets asserts when a window releases a mouse capture it does not hold.
            if (HasCapture())
                ReleaseMouse();
            m_dragging = false;
            SendSliderEvent(wxEVT_VDSLIDER_CHANGED);
        }
    }
    // The press that starts a drag centres the thumb on the pointer at once.
    if (m_dragging && (event.LeftIsDown() || event.LeftDown())) {
        SetValueFromPosition(x);
        SendSliderEvent(wxEVT_VDSLIDER_THUMBTRACK);
    }
}

// The capture is already gone, so it must not be released here. The value stays where the last
// movement put it, and no final change is sent.
void VDSlider::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    m_repeatTimer.Stop();
    m_dragging = false;
}

void VDSlider::OnKeyDown(wxKeyEvent& event)
{
    const int code = event.GetKeyCode();
    const int step = code == WXK_LEFT || code == WXK_NUMPAD_LEFT     ? -1
                     : code == WXK_RIGHT || code == WXK_NUMPAD_RIGHT ? 1
                                                                     : 0;
    if (!m_clickable || step == 0) {
        event.Skip();
        return;
    }
    const int before = m_value;
    SetValue(m_value + step);
    // At an end of the range the key is still taken, but nothing is reported.
    if (m_value != before)
        SendSliderEvent(wxEVT_VDSLIDER_CHANGED);
}

void VDSlider::OnRepeatTimer(wxTimerEvent&)
{
    // Between the margins the same position gives the same value again; in a margin each tick
    // moves one step further.
    SetValueFromPosition(m_pressX);
    SendSliderEvent(wxEVT_VDSLIDER_CHANGED);
    // Started again only after the handlers have run, so slow listeners do not make ticks pile up.
    m_repeatTimer.StartOnce(NEXT_REPEAT_MS);
}

void VDSlider::DrawSlider(wxDC& dc) const
{
    const wxSize size = GetSize();
    if (m_track) {
        dc.DrawBitmap(*m_track, 0, 0, false);
    } else if (HasTrackPieces()) {
        dc.DrawBitmap(*m_trackLeft, 0, 0, false);
        const int rightX = size.x - m_trackRight->GetWidth();
        for (int x = m_trackLeft->GetWidth(); x <= rightX; x += m_trackMiddle->GetWidth())
            dc.DrawBitmap(*m_trackMiddle, x, 0, false);
        // Covers the part of the last middle tile that runs past its left edge.
        dc.DrawBitmap(*m_trackRight, rightX, 0, false);
    }
    if (m_thumb)
        dc.DrawBitmap(*m_thumb, GetThumbX(), (size.y - m_thumb->GetHeight()) / 2, false);
}

void VDSlider::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    DrawSlider(dc);
}

// Left empty so that the background is not cleared before painting, which would flicker.
void VDSlider::OnEraseBackground(wxEraseEvent&)
{
}
