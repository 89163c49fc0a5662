#include "platform/Network.h"

#include <gio/gio.h>

namespace platform {

bool IsNetworkAvailable()
{
    GNetworkMonitor* monitor = g_network_monitor_get_default();
    return monitor && g_network_monitor_get_network_available(monitor);
}

} // namespace platform
