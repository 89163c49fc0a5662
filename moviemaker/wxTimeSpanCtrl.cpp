/*
 * Edits a duration as separate day, hour, minute and second numbers over one total in whole
 * seconds. SetFields records the wanted units and has Prepare rebuild the parts, while CreateParts
 * decides which of them the limits leave useful. SetRange stores the limits and rebuilds nothing,
 * so limits that should hide a unit have to be set before SetFields.
 */
#include "moviemaker/wxTimeSpanCtrl.h"

namespace {

struct TimeUnit
{
    int seconds;
    int maximum;
    bool leadingZeros;
    // Shown as they are, untranslated.
    const char* label;
};

const TimeUnit DAYS = {86400, 999, false, "days"};
const TimeUnit HOURS = {3600, 23, false, "h"};
const TimeUnit MINUTES = {60, 59, true, "min"};
const TimeUnit SECONDS = {1, 59, true, "sec"};

int64_t WholeSeconds(const wxTimeSpan& span)
{
    // The division drops the fraction: 1999 ms counts as 1 second.
    return (span.GetMilliseconds() / 1000).GetValue();
}

} // namespace

wxTimeSpanCtrl::wxTimeSpanCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                               const wxValidator& validator, const wxString& name)
{
    Create(parent, id, pos, size, style, validator, name);
}

bool wxTimeSpanCtrl::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                            const wxValidator& validator, const wxString& name)
{
    m_showDays = m_showHours = m_showMinutes = m_showSeconds = false;
    if (!wxMyPartCtrl::Create(parent, id, pos, size, style, validator, name))
        return false;
    // A limit of 0 turns off the trimming in CreateParts.
    m_value = m_minimum = m_maximum = 0;
    m_sizeToContent = true;
    return true;
}

void wxTimeSpanCtrl::SetFields(bool days, bool hours, bool minutes, bool seconds)
{
    m_showDays = days;
    m_showHours = hours;
    m_showMinutes = minutes;
    m_showSeconds = seconds;
    Prepare();
}

void wxTimeSpanCtrl::SetRange(const wxTimeSpan& minimum, const wxTimeSpan& maximum)
{
    m_minimum = WholeSeconds(minimum);
    m_maximum = WholeSeconds(maximum);
}

void wxTimeSpanCtrl::SetValueAndRange(const wxTimeSpan& value, const wxTimeSpan& minimum, const wxTimeSpan& maximum)
{
    // The limits go first, because SetValue clamps to whatever limits are stored at that moment.
    SetRange(minimum, maximum);
    SetValue(WholeSeconds(value));
}

wxTimeSpan wxTimeSpanCtrl::GetValue() const
{
    return wxTimeSpan::Seconds(static_cast<int32_t>(m_value));
}

void wxTimeSpanCtrl::CreateParts()
{
    const int32_t maximum = static_cast<int32_t>(m_maximum);
    const int32_t minimum = static_cast<int32_t>(m_minimum);
    // Units the limits make pointless go.
    if (maximum > 0) {
        // With a maximum of 3600 hours and days go, but minutes stay, since 3600 is above 60. The
        // stored flags themselves are cleared, so a unit dropped here stays hidden in later
        // rebuilds until SetFields asks for it again.
        if (maximum <= MINUTES.seconds)
            m_showMinutes = false;
        if (maximum <= HOURS.seconds)
            m_showHours = false;
        if (maximum <= DAYS.seconds)
            m_showDays = false;
    }
    if (minimum > 0) {
        if (minimum >= MINUTES.seconds)
            m_showSeconds = false;
        if (minimum >= HOURS.seconds)
            m_showMinutes = false;
        if (minimum >= DAYS.seconds)
            m_showHours = false;
    }
    const std::pair<bool, const TimeUnit*> units[] = {
        {m_showDays, &DAYS}, {m_showHours, &HOURS}, {m_showMinutes, &MINUTES}, {m_showSeconds, &SECONDS}};
    // Seconds must stay last: the list is still empty at that point just when no larger unit was
    // added.
    for (const auto& [shown, unit] : units) {
        // Seconds at least, so that there is always a number.
        if (!shown && !(unit == &SECONDS && GetParts().IsEmpty()))
            continue;
        AddPart(new CtrlPart(unit->seconds, unit->maximum, 0, unit->leadingZeros));
        AddPart(new CtrlPart(wxString(unit->label)));
    }
}
