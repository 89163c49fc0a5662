#pragma once
// One DLNA media server on the home network as a node (kind bit 0x40000,
// icon "icon_dlna.png"). Its content comes from one scan thread over the
// server's ContentDirectory.

#include "core/ZoltNode.h"

#include <wx/object.h>

class NodeDLNA : public ZoltNode, public wxObject
{
public:
    // The default set's "DLNA" node: no server, no kind bit, no icon and no
    // default folder, so it loads nothing and stays empty.
    NodeDLNA();
    // Stops a running scan and waits for it, then frees the server record.
    ~NodeDLNA() override;

    // True exactly while the node's scan thread runs.
    bool IsLoading() override;
};
