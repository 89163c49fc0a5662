#pragma once
// The horizontal slider drawn from skin pictures: a track (one picture, or a
// left, a tiled middle and a right piece) and a thumb. Presses beside the
// thumb set the value and repeat while held, the thumb can be dragged, Left
// and Right step the value by one while the slider has the keyboard, and
// every change is reported with a VDSliderEvent followed by the toolkit's
// scroll and slider events, all processed at once. An empty range, or a
// control too narrow for its margins and thumb, keeps the thumb at the left
// margin and ignores positions. GUI thread.

#include "ui/VDSliderEvent.h"

#include <wx/bitmap.h>
#include <wx/control.h>
#include <wx/timer.h>

#include <memory>

class VDSlider : public wxControl
{
public:
    VDSlider() = default;
    VDSlider(wxWindow* parent, wxWindowID id, const wxString& trackPath, const wxString& thumbPath, int minimum,
             int maximum, int leftMargin, int rightMargin, const wxPoint& position = wxDefaultPosition);
    ~VDSlider() override;

    // One-picture track: the control takes the track's size. A picture that
    // does not load is logged and answers false, but the window is still
    // created, small and empty.
    bool Create(wxWindow* parent, wxWindowID id, const wxString& trackPath, const wxString& thumbPath,
                int minimum, int maximum, int leftMargin, int rightMargin,
                const wxPoint& position = wxDefaultPosition);
    // Three-piece track of the given width (the best width when below 1);
    // no margins. Fails like the one-picture form.
    bool Create(wxWindow* parent, wxWindowID id, const wxString& leftPath, const wxString& middlePath,
                const wxString& rightPath, const wxString& thumbPath, int width, int minimum, int maximum,
                const wxPoint& position = wxDefaultPosition);

    // No clamping and no repaint.
    void SetRange(int minimum, int maximum);
    int GetMinimum() const { return m_minimum; }
    int GetMaximum() const { return m_maximum; }
    // Clamped to the range and repainted; sends nothing.
    void SetValue(int value);
    int GetValue() const { return m_value; }
    // Moves the lower end keeping the value at the same relative place.
    void SetMinimum(int minimum);
    // That value for a range whose lower end moves (unclamped).
    static int KeepRelativeValue(int value, int oldMinimum, int newMinimum, int maximum);
    bool SetThumbBitmap(const wxString& path);
    // Range per pixel of usable width, 0 when there is none.
    int GetValuePerPixel() const;

    void SetToolTipKey(const wxString& key);
    void SetToolTipText(const wxString& key, const wxString& text);
    void Retranslate();

    // Left edge of the thumb for the current value.
    int GetThumbX() const;
    // The paint handler's work: track, then thumb.
    void DrawSlider(wxDC& dc) const;

    // False makes the slider display only: presses are ignored.
    bool m_clickable = true;

protected:
    wxSize DoGetBestSize() const override;
    bool HasTrackPieces() const { return m_trackLeft && m_trackMiddle && m_trackRight; }
    int GetThumbWidth() const;

    std::unique_ptr<wxBitmap> m_track;
    std::unique_ptr<wxBitmap> m_trackLeft;
    std::unique_ptr<wxBitmap> m_trackMiddle;
    std::unique_ptr<wxBitmap> m_trackRight;
    std::unique_ptr<wxBitmap> m_thumb;

private:
    bool CreateControl(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
                       bool loaded);
    int GetUsableWidth() const;
    void SetValueFromPosition(int x);
    void SendSliderEvent(wxEventType type);

    void OnMouse(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnRepeatTimer(wxTimerEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent& event);

    int m_minimum = 0;
    int m_maximum = 0;
    int m_leftMargin = 0;
    int m_rightMargin = 0;
    int m_value = 0;
    bool m_dragging = false;
    wxString m_toolTipKey;
    wxTimer m_repeatTimer{this, REPEAT_TIMER_ID};
    int m_pressX = -1;

    static const int REPEAT_TIMER_ID = 1000;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(VDSlider);
    wxDECLARE_EVENT_TABLE();
};
