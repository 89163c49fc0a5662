#include "core/LocalTime.h"

#include <ctime>

namespace {

// Offsets reach no further than this either way; beyond it one offset holds
// for any time that could be meant.
const time_t kOffsetReach = 26 * 3600;

// Days from 1 January 1970 to the date (proleptic Gregorian calendar).
long long DaysFromEpoch(int year, int month, int day)
{
    // Counted from 1 March, so that the leap day ends a year.
    const int y = month <= 2 ? year - 1 : year;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yearOfEra = y - era * 400;
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return static_cast<long long>(era) * 146097 + dayOfEra - 719468;
}

// localtime_r reads the time zone setting once per process, unlike mktime.
bool GetOffset(time_t when, long& offset)
{
    struct tm local;
    if (!localtime_r(&when, &local))
        return false;
    offset = local.tm_gmtoff;
    return true;
}

} // namespace

wxDateTime LocalTime::MakeDate(int year, wxDateTime::Month month, int day, int hour, int minute, int second)
{
    // Dates of the toolkit's own arithmetic, and times near a change of the
    // offset (skipped or repeated hours), are left to the toolkit.
    if (year > 1970 && year < 2038) {
        const time_t asUtc = static_cast<time_t>(DaysFromEpoch(year, int(month) + 1, day) * 86400 + hour * 3600 +
                                                 minute * 60 + second);
        long before = 0, at = 0, after = 0;
        if (GetOffset(asUtc - kOffsetReach, before) && GetOffset(asUtc, at) && GetOffset(asUtc + kOffsetReach, after) &&
            before == at && at == after)
            return wxDateTime(static_cast<time_t>(asUtc - at));
    }
    return wxDateTime(wxDateTime::wxDateTime_t(day), month, year, wxDateTime::wxDateTime_t(hour),
                      wxDateTime::wxDateTime_t(minute), wxDateTime::wxDateTime_t(second), 0);
}

wxDateTime LocalTime::GetToday()
{
    const time_t now = time(nullptr);
    struct tm local;
    if (!localtime_r(&now, &local))
        return wxDateTime::Today();
    // Made once a day per thread (and again should the offset change).
    thread_local int s_year = 0, s_yearDay = -1;
    thread_local long s_offset = 0;
    thread_local wxDateTime s_today;
    if (local.tm_year != s_year || local.tm_yday != s_yearDay || local.tm_gmtoff != s_offset || !s_today.IsValid()) {
        s_today = MakeDate(local.tm_year + 1900, wxDateTime::Month(local.tm_mon), local.tm_mday, 0, 0, 0);
        s_year = local.tm_year;
        s_yearDay = local.tm_yday;
        s_offset = local.tm_gmtoff;
    }
    return s_today;
}
