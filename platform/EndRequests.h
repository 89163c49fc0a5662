#pragma once
// The signals by which the desktop or a terminal asks a program to end
// (SIGTERM, SIGINT, SIGHUP), taken over from their default action, which
// would kill the process with no shutdown.
//
// Callers may rely on: after InstallEndRequestHandler the handler runs on the
// GUI thread, from the toolkit's main loop (and from modal loops), never
// inside a signal handler; once per signal received. A second call replaces
// the handler. Until the main loop runs, signals wait for it.

#include <functional>

namespace platform {

void InstallEndRequestHandler(std::function<void(int signal)> handler);

} // namespace platform
