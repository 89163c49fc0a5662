/*
 * Answers from a value set by a test when it is 0 or 1, and otherwise from GIO's default network
 * monitor; no monitor counts as no network.
 */
#include "platform/Network.h"

#include <gio/gio.h>

#include <atomic>

namespace platform {

namespace {

std::atomic<int> g_testAnswer{-1};

} // namespace

void SetNetworkAvailableForTesting(int answer)
{
    g_testAnswer = answer;
}

bool IsNetworkAvailable()
{
    if (g_testAnswer >= 0)
        return g_testAnswer == 1;
    GNetworkMonitor* monitor = g_network_monitor_get_default();
    return monitor && g_network_monitor_get_network_available(monitor);
}

} // namespace platform
