#pragma once
// A looping animation from one picture holding every frame, stacked top to
// bottom (the busy indicator of progress panels and dialogs). Paints itself
// wholly and swallows background erasing. GUI thread.

#include <wx/bitmap.h>
#include <wx/control.h>
#include <wx/timer.h>

#include <memory>

class VDAnimateCtl : public wxControl
{
public:
    VDAnimateCtl() = default;
    VDAnimateCtl(wxWindow* parent, wxWindowID id, const wxString& stripPath, int frameCount);
    ~VDAnimateCtl() override;

    // Loads the strip and creates the control at its best size. False, with
    // no window created, when the strip does not load. A frame count below 1
    // is taken as 1.
    bool Create(wxWindow* parent, wxWindowID id, const wxString& stripPath, int frameCount);

    // Steps the frames every interval (callers use 50 ms) until Stop.
    void Play(int milliseconds);
    void Stop();

    int GetCurrentFrame() const { return m_currentFrame; }
    // Copies the current frame to (0, 0) of the device context; the paint
    // handler's work.
    void DrawFrame(wxDC& dc) const;

protected:
    wxSize DoGetBestSize() const override;

private:
    int GetFrameHeight() const;

    void OnTimer(wxTimerEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent& event);

    int m_frameCount = -1;
    int m_currentFrame = 0;
    std::unique_ptr<wxBitmap> m_strip;
    wxTimer m_timer{this, TIMER_ID};

    static const int TIMER_ID = 1000;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(VDAnimateCtl);
    wxDECLARE_EVENT_TABLE();
};
