#pragma once
// A Picasa Web Albums account. Kind bit 0x200 besides the web bit; not ready until signed in.

#include "web/NodeGoogle.h"

class NodePicasa : public NodeGoogle
{
public:
    NodePicasa();
};
