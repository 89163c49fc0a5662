#pragma once
// A YouTube account: its uploaded videos. Kind bit 0x400 besides the web bit;
// not ready until signed in.

#include "web/NodeGoogle.h"

class NodeYouTube : public NodeGoogle
{
public:
    NodeYouTube();
};
