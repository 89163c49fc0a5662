#pragma once
// A MySpace account. Kind bit 0x4000 besides the web bit; not ready until signed in.

#include "web/NodeInternet.h"

class NodeMySpace : public NodeInternet
{
public:
    NodeMySpace();
};
