#pragma once
// A Walmart Photo Center account. Kind bit 0x400000 besides the web bit; not
// ready until signed in. Host "/ServiceURLs" "WalmartPhotoSite", on whose
// print-selection page prints are ordered.

#include "web/NodePrintService.h"

class NodeWalmart : public NodePrintService
{
public:
    NodeWalmart();

    // The print-selection page in the desktop's browser (the argument is
    // not used); nothing without a photo site.
    virtual void OpenPrintSelector(int unused);
};
