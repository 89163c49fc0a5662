#pragma once
// A Twitter account. Kind bit 0x800000 besides the web bit; not ready until signed in.

#include "web/NodeOauth.h"

class NodeTwitter : public NodeOauth
{
public:
    NodeTwitter();
};
