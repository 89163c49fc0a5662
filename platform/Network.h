#pragma once
// Whether the Internet can be reached, as the desktop's network monitor sees
// it (GIO's GNetworkMonitor: a route to the outside world exists).
//
// Callers may rely on: an immediate answer without any network traffic or
// name lookup, so it may be asked on the GUI thread. True does not promise
// that a given server answers.

namespace platform {

bool IsNetworkAvailable();

// For tests, whose machine may or may not have a route out: 0 or 1 is the
// answer from now on, -1 asks the monitor again.
void SetNetworkAvailableForTesting(int answer);

} // namespace platform
