/*
 * Tracks VDThread objects so that they can be asked to stop and waited for, singly or all
 * together. A thread is listed in m_threads from AddThread on; if it leaves while still running,
 * its lifetime moves to m_ending until the thread reports its end. Both lists and the pin
 * (m_asking, m_askingFrom) are guarded by m_lock, which is released before waiting for a thread's
 * end or showing an exit question. The pin keeps a thread object alive while its question runs
 * without the lock.
 */
#include "core/ThreadRegistry.h"

#include <algorithm>
#include <atomic>
#include <set>

namespace {

std::atomic<ThreadRegistry*> g_instance{nullptr};

// Every registry that exists: a thread's last notice may come after its
// registry went.
std::mutex g_liveLock;
std::set<const ThreadRegistry*>& LiveRegistries()
{
    static std::set<const ThreadRegistry*> registries;
    return registries;
}

} // namespace

ThreadRegistry* GetThreadRegistry()
{
    return g_instance.load();
}

ThreadRegistry::ThreadRegistry()
{
    g_instance = this;
    std::lock_guard<std::mutex> lock(g_liveLock);
    LiveRegistries().insert(this);
}

ThreadRegistry::~ThreadRegistry()
{
    ThreadRegistry* self = this;
    // Clears the pointer only if it still names this registry; one created later stays installed.
    g_instance.compare_exchange_strong(self, nullptr);
    // Also waits for a CallIfAlive in progress, which holds this lock during its call.
    std::lock_guard<std::mutex> lock(g_liveLock);
    LiveRegistries().erase(this);
}

void ThreadRegistry::AddThread(VDThread* thread)
{
    std::lock_guard<std::mutex> lock(m_lock);
    // Serials only grow and entries are appended, so the list stays in serial order, as
    // PinNextToAsk needs.
    m_threads.push_back({thread, ++m_lastSerial});
    thread->m_registry = this;
}

bool ThreadRegistry::HasThread(VDThread* thread) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return IsRegistered(thread);
}

bool ThreadRegistry::StopThread(VDThread* thread)
{
    return StopThread(thread, nullptr);
}

bool ThreadRegistry::StopThread(VDThread* thread, const std::function<void(VDThread&)>& mark)
{
    // Copies of the lifetimes, so that the wait below needs neither the lock nor the thread
    // object.
    std::vector<Lifetime> lives;
    bool registered;
    {
        // A registered thread has not reached its destructor, which leaves
        // the registry under this lock; so it is still alive here.
        std::lock_guard<std::mutex> lock(m_lock);
        registered = IsRegistered(thread);
        if (registered) {
            // Runs before the stop request and under m_lock, so mark must not call back into this
            // registry: the mutex is not recursive.
            if (mark)
                mark(*thread);
            lives.push_back(thread->RequestStop());
        }
        // A thread already in its exit phase is waited for too, though the result is then false
        // because it is no longer registered.
        for (const Ending& e : m_ending) {
            if (e.thread == thread)
                lives.push_back(e.life);
        }
        if (lives.empty() || !MayWaitFor(thread))
            return registered;
    }
    for (const Lifetime& life : lives)
        VDThread::WaitUntilEnded(life);
    return registered;
}

void ThreadRegistry::StopThreadsUsingNode(const ZoltNode* node)
{
    // Collected first and stopped afterwards, because StopThread takes the same lock.
    std::vector<VDThread*> users;
    {
        // Registered threads are alive while the lock is held.
        std::lock_guard<std::mutex> lock(m_lock);
        for (const Entry& e : m_threads) {
            if (e.thread->IsUsingNode(node))
                users.push_back(e.thread);
        }
    }
    // One that ended meanwhile is no longer registered: StopThread skips it.
    for (VDThread* thread : users)
        StopThread(thread);
}

bool ThreadRegistry::ConfirmAndStopThread(VDThread* thread)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_asking || !IsRegistered(thread))
            return false;
        // Pins the object: until Unpin, RemoveThread on another thread blocks.
        m_asking = thread;
        m_askingFrom = std::this_thread::get_id();
    }
    const bool agreed = thread->ConfirmExit();
    // Must come before StopThread: while the pin is held, MayWaitFor refuses this caller and the
    // stop would be requested without waiting.
    Unpin();
    return agreed && StopThread(thread);
}

void ThreadRegistry::RemoveThread(VDThread* thread)
{
    std::unique_lock<std::mutex> lock(m_lock);
    // ConfirmExit is running on this thread's object: it must stay alive.
    m_unpinned.wait(lock, [&] { return !IsPinnedByOtherThread(thread); });
    const auto it = std::find_if(m_threads.begin(), m_threads.end(), [&](const Entry& e) { return e.thread == thread; });
    if (it == m_threads.end())
        return;
    // Takes out one entry only, so a thread added twice stays registered until its second removal.
    m_threads.erase(it);
    // The rest of its exit hook still runs; stoppers wait for its end too.
    if (wxThread::This() == thread && !IsRegistered(thread))
        m_ending.push_back({thread, thread->m_life});
}

// Unlike RemoveThread, drops every entry of the thread and does not wait for a pin. A running
// thread gets an m_ending entry only if it was still registered, so one that RemoveThread already
// moved there is not listed twice.
void ThreadRegistry::ForgetThread(VDThread* thread, const Lifetime& life, bool stillRunning)
{
    std::lock_guard<std::mutex> lock(m_lock);
    const bool wasRegistered = IsRegistered(thread);
    m_threads.erase(std::remove_if(m_threads.begin(), m_threads.end(), [&](const Entry& e) { return e.thread == thread; }),
                    m_threads.end());
    if (!stillRunning)
        EraseEnding(life.get());
    else if (wasRegistered)
        m_ending.push_back({thread, life});
}

void ThreadRegistry::EndingDone(const VDThread::Lifetime* life)
{
    std::lock_guard<std::mutex> lock(m_lock);
    EraseEnding(life);
}

// The pointer is only compared until it is found in the set, so it may be stale. The lock is held
// during the call to keep the registry from being destroyed, so call must not create or destroy a
// registry or come back here.
void ThreadRegistry::CallIfAlive(ThreadRegistry* registry, const std::function<void(ThreadRegistry&)>& call)
{
    std::lock_guard<std::mutex> lock(g_liveLock);
    if (LiveRegistries().count(registry))
        call(*registry);
}

bool ThreadRegistry::StopAllThreads(bool askFirst)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // Asked again while a confirmation is shown: the first call decides.
        if (m_asking)
            return false;
    }

    // Serial of the last thread asked. All questions come before the first stop request, so one
    // refusal leaves every thread running.
    unsigned long asked = 0;
    while (VDThread* thread = askFirst ? PinNextToAsk(asked) : nullptr) {
        const bool agreed = thread->ConfirmExit();
        Unpin();
        if (!agreed)
            return false;
    }

    // The lists are read afresh each round, so threads added meanwhile are stopped too; it ends
    // when none is left that this caller may wait for.
    while (const Lifetime life = NextToStop())
        VDThread::WaitUntilEnded(life);
    return true;
}

bool ThreadRegistry::IsRegistered(VDThread* thread) const
{
    return std::any_of(m_threads.begin(), m_threads.end(), [&](const Entry& e) { return e.thread == thread; });
}

void ThreadRegistry::EraseEnding(const VDThread::Lifetime* life)
{
    // Matched by lifetime and not by thread address, which a later thread object could reuse.
    m_ending.erase(std::remove_if(m_ending.begin(), m_ending.end(), [&](const Ending& e) { return e.life.get() == life; }),
                   m_ending.end());
}

bool ThreadRegistry::MayWaitFor(VDThread* thread) const
{
    // Neither the thread itself nor whoever is answering its exit question
    // can wait for its end: both would wait forever.
    return wxThread::This() != thread && !(m_asking == thread && m_askingFrom == std::this_thread::get_id());
}

VDThread* ThreadRegistry::PinNextToAsk(unsigned long& serial)
{
    std::lock_guard<std::mutex> lock(m_lock);
    for (const Entry& e : m_threads) {
        // Going by serial and not by position works even when the thread asked last has left the
        // list: after serial 2, the next might be 4.
        if (e.serial > serial) {
            serial = e.serial;
            m_asking = e.thread;
            m_askingFrom = std::this_thread::get_id();
            return e.thread;
        }
    }
    return nullptr;
}

void ThreadRegistry::Unpin()
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_asking = nullptr;
    }
    m_unpinned.notify_all();
}

// The asking thread itself is let through, since it would otherwise wait in RemoveThread for a pin
// that only it can release.
bool ThreadRegistry::IsPinnedByOtherThread(VDThread* thread) const
{
    return m_asking == thread && m_askingFrom != std::this_thread::get_id();
}

ThreadRegistry::Lifetime ThreadRegistry::NextToStop()
{
    std::lock_guard<std::mutex> lock(m_lock);
    for (const Entry& e : m_threads) {
        if (MayWaitFor(e.thread))
            return e.thread->RequestStop();
    }
    // Reached once no registered thread remains to be waited for; these are already on their way
    // out and need no stop request.
    for (const Ending& e : m_ending) {
        if (MayWaitFor(e.thread))
            return e.life;
    }
    return nullptr;
}
