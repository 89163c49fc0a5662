#pragma once
// When a file came into being, as far as Linux can tell.
//
// Callers may rely on: the answer is the file's birth time where the file
// system records one, or its modification time when that is earlier (a copy
// that kept its times; a camera card whose driver reports no birth time) or
// when no birth time is known. An invalid date when the file cannot be
// examined. Any thread.

#include <wx/datetime.h>
#include <wx/string.h>

namespace platform {

wxDateTime GetFileCreationTime(const wxString& path);

} // namespace platform
