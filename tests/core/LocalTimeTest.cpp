#include "core/LocalTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

// Sets TZ (null: unset, the system's /etc/localtime) for its lifetime.
class ScopedZone
{
public:
    explicit ScopedZone(const char* zone)
    {
        const char* previous = std::getenv("TZ");
        m_hadZone = previous != nullptr;
        if (previous)
            m_previous = previous;
        if (zone)
            setenv("TZ", zone, 1);
        else
            unsetenv("TZ");
        tzset();
    }
    ~ScopedZone()
    {
        if (m_hadZone)
            setenv("TZ", m_previous.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    ScopedZone(const ScopedZone&) = delete;
    ScopedZone& operator=(const ScopedZone&) = delete;

private:
    bool m_hadZone = false;
    std::string m_previous;
};

std::string Describe(const char* zone, int year, int month, int day, int hour, int minute)
{
    char text[96];
    std::snprintf(text, sizeof text, "%s %04d-%02d-%02d %02d:%02d", zone ? zone : "(TZ unset)", year, month + 1, day,
                  hour, minute);
    return text;
}

// Zones with their own ways: summer time in spring and autumn on either
// hemisphere, a half-hour change, a change at midnight (Sao Paulo until
// 2018), odd offsets, a skipped day (Apia, 30 December 2011), none at all,
// the zone given as a file, and TZ unset.
const char* const kZones[] = {nullptr,           "Europe/Berlin",       "America/New_York",
                              "Australia/Lord_Howe", "America/Sao_Paulo", "Asia/Kathmandu",
                              "America/St_Johns",    "Pacific/Apia",      "UTC",
                              ":/usr/share/zoneinfo/Europe/London"};

} // namespace

// Every quarter of an hour of days around the changes of each zone, and
// whole years at a few times a day, come out as the toolkit's own
// constructor (through mktime) makes them: skipped hours moved forward,
// repeated hours as mktime takes them.
TEST(LocalTime, MakeDateAgreesWithTheToolkitInEveryZone)
{
    struct Days
    {
        int year, month, firstDay, lastDay;
    } const edges[] = {
        {2012, 2, 24, 26},  {2012, 9, 27, 29},  {2012, 10, 3, 5},  {2012, 3, 1, 2},   {2012, 9, 6, 8},
        {2012, 9, 20, 22},  {2013, 1, 16, 18},  {2011, 11, 29, 31}, {2012, 2, 10, 12},  {1971, 0, 1, 1},
        {2037, 11, 30, 31}, {2016, 1, 28, 29},  {2012, 11, 31, 31},
    };
    int compared = 0;
    for (const char* zone : kZones) {
        ScopedZone scoped(zone);
        for (const Days& days : edges)
            for (int day = days.firstDay; day <= days.lastDay; ++day)
                for (int minutes = 0; minutes < 24 * 60; minutes += 15) {
                    const auto month = wxDateTime::Month(days.month);
                    const wxDateTime made = LocalTime::MakeDate(days.year, month, day, minutes / 60, minutes % 60, 7);
                    const wxDateTime expected(wxDateTime::wxDateTime_t(day), month, days.year,
                                              wxDateTime::wxDateTime_t(minutes / 60),
                                              wxDateTime::wxDateTime_t(minutes % 60), 7, 0);
                    ASSERT_EQ(expected.IsValid(), made.IsValid()) << Describe(zone, days.year, days.month, day,
                                                                              minutes / 60, minutes % 60);
                    ASSERT_EQ(expected.GetValue(), made.GetValue())
                        << Describe(zone, days.year, days.month, day, minutes / 60, minutes % 60);
                    ++compared;
                }
        for (int year : {1972, 2009, 2020})
            for (int yearDay = 0; yearDay < 365; ++yearDay) {
                const wxDateTime date = wxDateTime(1, wxDateTime::Jan, year).Add(wxDateSpan::Days(yearDay));
                for (int hour : {0, 2, 3, 12, 23}) {
                    const wxDateTime made =
                        LocalTime::MakeDate(year, date.GetMonth(), date.GetDay(), hour, 30, 59);
                    const wxDateTime expected(date.GetDay(), date.GetMonth(), year, wxDateTime::wxDateTime_t(hour),
                                              30, 59, 0);
                    ASSERT_EQ(expected.GetValue(), made.GetValue())
                        << Describe(zone, year, date.GetMonth(), date.GetDay(), hour, 30);
                    ++compared;
                }
            }
    }
    EXPECT_GT(compared, 50000);  // the loops ran
}

// A few answers spelt out, so that the table above cannot agree with a
// toolkit gone wrong.
TEST(LocalTime, KnownInstants)
{
    struct Case
    {
        const char* zone;
        int year, month, day, hour, minute;
        long long utc;  // seconds since 1970
    } const cases[] = {
        {"UTC", 2012, 4, 1, 12, 0, 1335873600},
        {"Europe/Berlin", 2012, 4, 1, 12, 0, 1335866400},        // summer: UTC+2
        {"Europe/Berlin", 2012, 0, 15, 12, 0, 1326625200},       // winter: UTC+1
        {"Europe/Berlin", 2012, 2, 25, 2, 30, 1332639000},       // skipped: 03:30 summer time
        {"Asia/Kathmandu", 2012, 4, 1, 12, 0, 1335852900},       // UTC+5:45
        {"America/Sao_Paulo", 2012, 9, 21, 0, 0, 1350788400},    // midnight skipped: 01:00
    };
    for (const Case& c : cases) {
        ScopedZone zone(c.zone);
        const wxDateTime made = LocalTime::MakeDate(c.year, wxDateTime::Month(c.month), c.day, c.hour, c.minute, 0);
        EXPECT_EQ(c.utc, made.GetTicks()) << Describe(c.zone, c.year, c.month, c.day, c.hour, c.minute);
    }
}

TEST(LocalTime, TodayIsTheToolkitsTodayInEveryZone)
{
    for (const char* zone : kZones) {
        ScopedZone scoped(zone);
        // Asked twice: the second answer comes from what the first made.
        for (int i = 0; i < 2; ++i) {
            const wxDateTime expected = wxDateTime::Today();
            const wxDateTime today = LocalTime::GetToday();
            if (wxDateTime::Today() != expected)
                continue;  // midnight passed in between
            EXPECT_EQ(expected.GetValue(), today.GetValue()) << (zone ? zone : "(TZ unset)");
        }
    }
}
