#pragma once
// Base of the threads that scan one web node. The node keeps its running
// scan in a slot of its own; the thread lets go of the slot as it ends, once
// it touches nothing of the node any more, and the thread registry stops it
// with its node.

#include "core/VDThread.h"

class ScanThreadSlot;
class ZoltNode;

class ScanWebThread : public VDThread
{
public:
    bool IsUsingNode(const ZoltNode* node) const override;

protected:
    // slot: the node's, which outlives the thread.
    ScanWebThread(const ZoltNode* node, ScanThreadSlot& slot);

    // Lets go of the node's slot, then of the registry.
    void OnExit() override;

private:
    const ZoltNode* m_scannedNode;
    ScanThreadSlot& m_slot;
};
