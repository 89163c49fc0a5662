#pragma once
// What a VDSlider reports, with the slider's value. Sent at once on the
// slider's own handler and carried up to its parents like any command event.

#include <wx/event.h>

class VDSliderEvent : public wxNotifyEvent
{
public:
    VDSliderEvent(wxEventType type = wxEVT_NULL, int id = 0, int value = -1)
        : wxNotifyEvent(type, id), m_value(value)
    {
    }

    int GetValue() const { return m_value; }
    void SetValue(int value) { m_value = value; }

    wxEvent* Clone() const override { return new VDSliderEvent(*this); }

private:
    int m_value;

    wxDECLARE_DYNAMIC_CLASS_NO_ASSIGN(VDSliderEvent);
};

// The value set by a press, by holding a press beside the thumb, or at the
// end of a drag.
wxDECLARE_EVENT(wxEVT_VDSLIDER_CHANGED, VDSliderEvent);
// The value changed while the thumb is dragged.
wxDECLARE_EVENT(wxEVT_VDSLIDER_THUMBTRACK, VDSliderEvent);
