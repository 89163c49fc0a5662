#pragma once
// What a node asks of its transfer window, the frame that lists the items
// queued for transfer into the node with a Start/Stop Transfer button. The
// window itself is made by the devices code through the registry's transfer
// window factory (core/NodeRegistry.h); the node holds it from its first
// ShowTransferWindow until the node is gone.
//
// Threads: the transfer thread reaches the window through the node (a row
// done, the thread's end), so every operation but OpenWindow and
// DestroyWindow may be called from a worker thread, which holds the node's
// lock meanwhile; the window does its work on the GUI thread (CallAfter or a
// posted event) and never waits for it.

class NodeTransferWindow
{
public:
    virtual ~NodeTransferWindow() = default;

    // Creates the window without parent ("Transfer media to: %s" with the
    // node's name) and shows it. GUI thread.
    virtual void OpenWindow() = 0;
    // Destroys the window; the node is going away. GUI thread.
    virtual void DestroyWindow() = 0;

    // The button reads "Stop Transfer" / "Start Transfer" (translated).
    virtual void SetStopCaption() = 0;
    virtual void SetStartCaption() = 0;
    // Shows the node's transfer queue again; start is the start flag of the
    // queueing. With an empty queue Start and Remove are disabled.
    virtual void RefreshQueue(bool start) = 0;
    // The node has deleted its first queued item (transferred or not): the
    // window drops the item's row.
    virtual void RemoveDoneRow() = 0;
};
