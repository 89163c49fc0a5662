#pragma once
// Whether the Internet can be reached, as the desktop's network monitor sees
// it (GIO's GNetworkMonitor: a route to the outside world exists).
//
// Callers may rely on: an immediate answer without any network traffic or
// name lookup, so it may be asked on the GUI thread. True does not promise
// that a given server answers.

namespace platform {

bool IsNetworkAvailable();

} // namespace platform
