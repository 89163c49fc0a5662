#pragma once
// Starting the external update program named in the settings: on a schedule
// at start-up ("/Updates/PeriodId", "/Updates/LastCheck") and on demand.
//
// The program is "/Updates/Setup"; its arguments come from the format in
// "/Updates/SilentCmd" (scheduled) or "/Updates/Cmd" (on demand), filled
// with this process's id, the version and the locale name. A format is
// taken only when its conversions are exactly %u, %s and %s in that order,
// and the result is split into separate arguments: no shell ever reads it.
// Nothing runs when the program is missing or not executable. GUI thread.

#include <wx/datetime.h>
#include <wx/string.h>

// Starts the update program with the arguments of the format under
// formatKey; false, with the reason logged, when nothing was started.
bool StartUpdateProgram(const wxString& formatKey, const wxString& localeName);

// The scheduled check at "now": runs the program when the period since
// "/Updates/LastCheck" has passed, and records today only when it started.
bool RunScheduledUpdateCheck(const wxDateTime& now, const wxString& localeName);

// Whether format's conversions are exactly %u, %s, %s ("%%" aside).
bool IsUpdateArgumentFormat(const wxString& format);
