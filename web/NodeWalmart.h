#pragma once
// A Walmart Photo Center account. Kind bit 0x400000 besides the web bit; not ready until signed in.

#include "web/NodeInternet.h"

class NodeWalmart : public NodeInternet
{
public:
    NodeWalmart();
};
