#pragma once
// A Twitgoo account. Kind bit 0x200000 besides the web bit; not ready until signed in.

#include "web/NodeInternet.h"

class NodeTwitgoo : public NodeInternet
{
public:
    NodeTwitgoo();
};
