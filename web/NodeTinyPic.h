#pragma once
// A TinyPic account. Kind bit 0x2000 besides the web bit; not ready until signed in.

#include "web/NodeInternet.h"

class NodeTinyPic : public NodeInternet
{
public:
    NodeTinyPic();
};
