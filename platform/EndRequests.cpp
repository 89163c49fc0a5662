/*
 * Turns three end signals into calls of one replaceable handler on the main loop. GLib watches the
 * signals, and OnSignal looks up the current handler each time one arrives.
 */
#include "platform/EndRequests.h"

#include <glib-unix.h>

#include <csignal>
#include <utility>

namespace platform {

namespace {

std::function<void(int)>& Handler()
{
    static std::function<void(int)> handler;
    return handler;
}

struct Source
{
    int signal;
};

gboolean OnSignal(gpointer data)
{
    const int signal = static_cast<Source*>(data)->signal;
    if (Handler())
        Handler()(signal);
    // Keeps the watch in place, so later signals are reported too.
    return G_SOURCE_CONTINUE;
}

} // namespace

void InstallEndRequestHandler(std::function<void(int)> handler)
{
    static bool installed = false;
    // Replaced before the check, so a second call changes the handler without adding the watches
    // again.
    Handler() = std::move(handler);
    if (installed)
        return;
    installed = true;
    // Static because GLib keeps the pointers to these entries after this function returns.
    static Source sources[] = {{SIGTERM}, {SIGINT}, {SIGHUP}};
    for (Source& source : sources)
        g_unix_signal_add(source.signal, OnSignal, &source);
}

} // namespace platform
