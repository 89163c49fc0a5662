#pragma once
// The worker that brings a node's queued items into it, one by one: made by
// the registry's transfer thread factory (core/NodeRegistry.h) for
// ZoltNode::StartTransfer, which starts it; stopped through
// ZoltNode::StopTransfer. A stop is seen between items; the item in progress
// ends when its copy or upload notices the stop. Items queued meanwhile are
// taken by the same thread.

#include "core/VDThread.h"

#include <atomic>

class ZoltNode;

class ContentTransferThread : public VDThread
{
public:
    // mode 0: the transfer of ZoltNode::StartTransfer, the only one there is.
    ContentTransferThread(ZoltNode* target, int mode);

    // Cancels the running operation of the node owning the item in transfer,
    // then stops the thread and waits for its end; true. Never on the
    // transfer thread itself.
    bool Cancel();

    // Asked on the GUI thread when the application would close: the user
    // decides (Yes stops the transfer).
    bool ConfirmExit() override;
    bool IsUsingNode(const ZoltNode* node) const override { return node == m_target; }

protected:
    // Unless the target is not ready: each queued item goes to the target's
    // TransferItem (an item without target album gets the target's transfer
    // album) and leaves the queue; then FinishTransferBatch.
    ExitCode Entry() override;
    // Reports the number transferred to ZoltNode::OnTransferThreadDone, then
    // leaves the thread registry.
    void OnExit() override;

private:
    ZoltNode* m_target;
    std::atomic<int> m_transferred{0};
};
