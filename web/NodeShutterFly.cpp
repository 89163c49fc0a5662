#include "web/NodeShutterFly.h"

NodeShutterFly::NodeShutterFly()
{
    AddKindBits(KIND_SHUTTERFLY);
    SetIconName(wxS("icon_shutterfly.png"));
}

bool NodeShutterFly::OrderPrints(bool)
{
    // The order page needs the account's feeds and signing, which this node
    // does not speak yet.
    return false;
}
