/*
 * Matches a scan thread to its node by address and, on exit, frees the slot before the registry
 * entry.
 */
#include "web/ScanWebThread.h"

#include "devices/disk/ScanThreadSlot.h"

ScanWebThread::ScanWebThread(const ZoltNode* node, ScanThreadSlot& slot) : m_scannedNode(node), m_slot(slot)
{
}

bool ScanWebThread::IsUsingNode(const ZoltNode* node) const
{
    return node == m_scannedNode;
}

void ScanWebThread::OnExit()
{
    m_slot.Release(this);
    LeaveRegistry();
}
