#pragma once
// A Shutterfly account. Kind bit 0x800 besides the web bit; not ready until
// signed in. Prints of its photos are ordered on the service's own pages.

#include "web/NodePrintService.h"

class NodeShutterFly : public NodePrintService
{
public:
    NodeShutterFly();

    // Opens the service's print order for the selected photos of the node
    // (fromUpload: the photos the last print order uploaded). False when
    // nothing was opened.
    virtual bool OrderPrints(bool fromUpload);
};
