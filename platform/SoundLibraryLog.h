#pragma once
// The desktop's sound library (ALSA's libasound) writes its complaints, such
// as a missing sound card, to standard error by itself, from whatever thread
// opened a device.
//
// Callers may rely on: after LogSoundLibraryMessages, each of those messages
// reaches the function instead, as one line of text, on the thread that
// caused it; without the library installed nothing changes. A second call
// replaces the function.

#include <wx/string.h>

#include <functional>

namespace platform {

void LogSoundLibraryMessages(std::function<void(const wxString& message)> log);

} // namespace platform
