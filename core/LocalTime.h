#pragma once
// Local dates made without the C library's mktime, which reads the time zone
// setting again on every call (with TZ unset, system calls on /etc/localtime
// each time): a scan of a large library makes dates by the hundred thousand.
// The answers are those of the toolkit's own constructors, which use mktime.

#include <wx/datetime.h>

class LocalTime
{
public:
    // As wxDateTime(day, month, year, hour, minute, second): the local time
    // given, invalid pieces excepted (the caller checks them).
    static wxDateTime MakeDate(int year, wxDateTime::Month month, int day, int hour, int minute, int second);
    // As wxDateTime::Today(): today at 00:00 local time.
    static wxDateTime GetToday();
};
