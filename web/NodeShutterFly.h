#pragma once
// A Shutterfly account. Kind bit 0x800 besides the web bit; not ready until signed in.

#include "web/NodeInternet.h"

class NodeShutterFly : public NodeInternet
{
public:
    NodeShutterFly();
};
