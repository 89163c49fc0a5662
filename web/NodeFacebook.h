#pragma once
// A Facebook account: its photo albums and uploaded videos. Kind bit 0x20
// besides the web bit; not ready until signed in.

#include "web/NodeInternet.h"

class NodeFacebook : public NodeInternet
{
public:
    NodeFacebook();
};
