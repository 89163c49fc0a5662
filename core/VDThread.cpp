#include "core/VDThread.h"

#include "core/SharedSettings.h"
#include "core/ThreadRegistry.h"

#include <condition_variable>
#include <mutex>

#include <pthread.h>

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
    ThreadRegistry* registry = m_registry.load();
    const bool onItsOwnThread = wxThread::This() == this;
    // An exit hook that forgot to unregister must not leave a dangling entry.
    if (registry) {
        ThreadRegistry::CallIfAlive(
            registry, [&](ThreadRegistry& alive) { alive.ForgetThread(this, m_life, onItsOwnThread); });
    }
    if (onItsOwnThread)
        AnnounceEndAtThreadExit(registry);
    else
        MarkEnded(*m_life);  // never ran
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
    // The worker reads the settings as they are now.
    if (wxThread::IsMain())
        SharedSettings::Publish();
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

void VDThread::LeaveRegistry()
{
    if (ThreadRegistry* registry = GetThreadRegistry())
        registry->RemoveThread(this);
}

bool VDThread::IsStopRequested() const
{
    return m_life->stopRequested.load();
}

bool VDThread::IsStopRequestedHere()
{
    // Null on the GUI thread and on threads the toolkit did not make.
    auto* thread = dynamic_cast<VDThread*>(wxThread::This());
    return thread && thread->TestDestroy();
}

std::shared_ptr<VDThread::Lifetime> VDThread::RequestStop()
{
    m_life->stopRequested = true;
    return m_life;
}

void VDThread::MarkEnded(Lifetime& life)
{
    {
        std::lock_guard<std::mutex> lock(life.mutex);
        life.ended = true;
    }
    life.endedChanged.notify_all();
}

void VDThread::AnnounceEndAtThreadExit(ThreadRegistry* registry)
{
    struct Notice
    {
        std::shared_ptr<Lifetime> life;
        ThreadRegistry* registry;
    };
    const auto announce = [](void* value) {
        std::unique_ptr<Notice> notice(static_cast<Notice*>(value));
        if (notice->registry) {
            ThreadRegistry::CallIfAlive(notice->registry,
                                        [&](ThreadRegistry& alive) { alive.EndingDone(notice->life.get()); });
        }
        MarkEnded(*notice->life);
    };
    // Thread-specific values are destroyed as the thread finishes, after its
    // C++ thread-locals and the toolkit's own values (its key is older).
    static pthread_key_t key;
    static const bool haveKey = pthread_key_create(&key, announce) == 0;

    auto* notice = new Notice{m_life, registry};
    if (!haveKey || pthread_setspecific(key, notice) != 0)
        announce(notice);
}

void VDThread::WaitUntilEnded(const std::shared_ptr<Lifetime>& life)
{
    std::unique_lock<std::mutex> lock(life->mutex);
    life->endedChanged.wait(lock, [&] { return life->ended; });
}

bool VDThread::IsUsingNode(const ZoltNode*) const
{
    return false;
}
