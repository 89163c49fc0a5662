#pragma once
// A data CD as a source node: a disk node (kind bits 0x2 and 0x4, icon
// "icon_cd.png") that takes no items and no changes.

#include "devices/disk/NodeDisk.h"

class NodeDataCD : public NodeDisk
{
public:
    NodeDataCD();

    bool IsReadOnly() override;
    bool SupportsVideoLookup() override;
};
