#include "core/VDThread.h"

#include "core/ThreadRegistry.h"

#include <condition_variable>
#include <mutex>

// What a stopper waits on: it outlives the thread object, which is gone by
// the time the wait ends.
struct VDThread::Lifetime
{
    std::atomic<bool> stopRequested{false};
    std::mutex mutex;
    std::condition_variable endedChanged;
    bool ended = false;
};

VDThread::VDThread()
    : wxThread(wxTHREAD_DETACHED)
    , m_life(std::make_shared<Lifetime>())
{
}

VDThread::~VDThread()
{
    // An exit hook that forgot to unregister must not leave a dangling entry.
    if (ThreadRegistry* registry = m_registry.load())
        registry->ForgetThread(this);

    const std::shared_ptr<Lifetime> life = m_life;
    {
        std::lock_guard<std::mutex> lock(life->mutex);
        life->ended = true;
    }
    life->endedChanged.notify_all();
}

bool VDThread::ConfirmExit()
{
    return true;
}

void VDThread::Stop()
{
    const std::shared_ptr<Lifetime> life = RequestStop();
    if (wxThread::This() != this)
        WaitUntilEnded(life);
}

bool VDThread::Start()
{
    ThreadRegistry* registry = GetThreadRegistry();
    if (registry) {
        registry->AddThread(this);
        if (Create() == wxTHREAD_NO_ERROR && Run() == wxTHREAD_NO_ERROR)
            return true;
        registry->RemoveThread(this);
    }
    // Never ran, so it will not delete itself.
    delete this;
    return false;
}

bool VDThread::TestDestroy()
{
    return m_life->stopRequested.load() || wxThread::TestDestroy();
}

std::shared_ptr<VDThread::Lifetime> VDThread::RequestStop()
{
    m_life->stopRequested = true;
    return m_life;
}

void VDThread::WaitUntilEnded(const std::shared_ptr<Lifetime>& life)
{
    std::unique_lock<std::mutex> lock(life->mutex);
    life->endedChanged.wait(lock, [&] { return life->ended; });
}
