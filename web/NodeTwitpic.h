#pragma once
// A Twitpic account. Kind bit 0x100000 besides the web bit; not ready until signed in.

#include "web/NodeInternet.h"

class NodeTwitpic : public NodeInternet
{
public:
    NodeTwitpic();
};
