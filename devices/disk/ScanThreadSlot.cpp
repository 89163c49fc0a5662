/*
 * Keeps one thread pointer that both the starter and the running thread may clear, in whichever
 * order they get there.
 */
#include "devices/disk/ScanThreadSlot.h"

#include "core/ThreadRegistry.h"
#include "core/VDThread.h"

bool ScanThreadSlot::Start(VDThread* thread)
{
    // Kept before it runs: a short scan may end before Start returns.
    m_thread = thread;
    if (thread->Start())
        return true;
    m_thread = nullptr;
    return false;
}

void ScanThreadSlot::Release(VDThread* thread)
{
    VDThread* expected = thread;
    // Clears the slot only while it still holds this thread, so a late release cannot wipe out a
    // newer one.
    m_thread.compare_exchange_strong(expected, nullptr);
}

void ScanThreadSlot::Stop(const std::function<void(VDThread&)>& mark)
{
    VDThread* thread = m_thread.load();
    if (!thread)
        return;
    if (ThreadRegistry* registry = GetThreadRegistry())
        registry->StopThread(thread, mark);
    Release(thread);
}
