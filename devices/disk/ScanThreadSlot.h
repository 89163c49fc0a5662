#pragma once
// The one scan thread a node may run, seen from both sides: the node starts
// and stops it on the GUI thread, the thread lets go of the slot itself once
// it touches nothing of the node any more. The pointer is read across
// threads, so it is atomic; stopping goes through the thread registry, which
// copes with a thread that ends meanwhile.

#include <atomic>
#include <functional>

class VDThread;

class ScanThreadSlot
{
public:
    ScanThreadSlot() = default;
    ScanThreadSlot(const ScanThreadSlot&) = delete;
    ScanThreadSlot& operator=(const ScanThreadSlot&) = delete;

    bool IsRunning() const { return m_thread.load() != nullptr; }
    // Keeps the (new, not yet started) thread and starts it; false when it
    // could not start (the thread is then gone).
    bool Start(VDThread* thread);
    // From the thread: it is done with its node.
    void Release(VDThread* thread);
    // Stops a running thread and returns once it has ended; mark, when
    // given, runs first on the thread while it is known to be alive (to
    // interrupt a wait of its own).
    void Stop(const std::function<void(VDThread&)>& mark = {});

private:
    std::atomic<VDThread*> m_thread{nullptr};
};
