#include "core/NodeControllerServices.h"

#include <atomic>

namespace {

// Workers read it while the GUI thread may publish or withdraw it.
std::atomic<NodeControllerServices*> g_services{nullptr};

} // namespace

NodeControllerServices* GetNodeControllerServices()
{
    return g_services.load();
}

void SetNodeControllerServices(NodeControllerServices* services)
{
    g_services.store(services);
}
