#pragma once
// A Kodak Gallery account. Kind bit 0x1000 besides the web bit; not ready until signed in.

#include "web/NodeInternet.h"

class NodeKodakGallery : public NodeInternet
{
public:
    NodeKodakGallery();
};
