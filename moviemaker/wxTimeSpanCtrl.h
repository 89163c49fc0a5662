#pragma once
// A duration in days, hours, minutes and seconds ("1 h 05 min 07 sec"):
// the parts control over whole seconds.

#include "moviemaker/wxMyPartCtrl.h"

#include <wx/datetime.h>

class wxTimeSpanCtrl : public wxMyPartCtrl
{
public:
    wxTimeSpanCtrl() = default;
    wxTimeSpanCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxDefaultSize, long style = 0,
                   const wxValidator& validator = wxDefaultValidator, const wxString& name = wxS("wxTimeSpanCtrl"));
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = 0, const wxValidator& validator = wxDefaultValidator,
                const wxString& name = wxS("wxTimeSpanCtrl"));

    // Units the limits make pointless stay hidden.
    void SetFields(bool days, bool hours, bool minutes, bool seconds);
    // Whole seconds; the shown units and the value stay.
    void SetRange(const wxTimeSpan& minimum, const wxTimeSpan& maximum);
    void SetValueAndRange(const wxTimeSpan& value, const wxTimeSpan& minimum, const wxTimeSpan& maximum);
    wxTimeSpan GetValue() const;

protected:
    void CreateParts() override;

private:
    bool m_showDays = false;
    bool m_showHours = false;
    bool m_showMinutes = false;
    bool m_showSeconds = false;
};
