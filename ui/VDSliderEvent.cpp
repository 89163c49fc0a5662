/*
 * Defines the slider event's run-time class and its two event types.
 */
#include "ui/VDSliderEvent.h"

wxIMPLEMENT_DYNAMIC_CLASS(VDSliderEvent, wxNotifyEvent);

wxDEFINE_EVENT(wxEVT_VDSLIDER_CHANGED, VDSliderEvent);
wxDEFINE_EVENT(wxEVT_VDSLIDER_THUMBTRACK, VDSliderEvent);
