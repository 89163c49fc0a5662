/*
 * Reports itself read-only, so NodeDisk's SaveImage and tag writers refuse the disc.
 */
#include "devices/disk/NodeDataCD.h"

NodeDataCD::NodeDataCD()
{
    AddKindBits(KIND_DATA_CD);
    SetIconName(wxS("icon_cd.png"));
}

bool NodeDataCD::IsReadOnly()
{
    return true;
}

bool NodeDataCD::SupportsVideoLookup()
{
    return false;
}
