#pragma once
// The one list of running worker threads. Owners stop their thread through
// it; when the main frame closes, StopAllThreads asks every thread whether
// the application may close and then stops them all.
//
// Threads delete themselves when they end, so the registry never calls on a
// thread that might be gone: checking that a thread is registered and asking
// it to stop (or to confirm the exit) happen under the registry's lock, and
// waiting for its end uses state that outlives the thread object.

#include "core/VDThread.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class ThreadRegistry
{
public:
    // Publishes the object for GetThreadRegistry.
    ThreadRegistry();
    // Neither stops nor deletes threads; the owner stops them all first.
    ~ThreadRegistry();
    ThreadRegistry(const ThreadRegistry&) = delete;
    ThreadRegistry& operator=(const ThreadRegistry&) = delete;

    // Appends the thread (a thread added twice holds two entries).
    void AddThread(VDThread* thread);
    // Compares the pointer only; safe with a thread that has ended.
    bool HasThread(VDThread* thread) const;
    // Stops a registered thread and returns true once it has ended. False
    // when it is not registered; a thread that has unregistered but is still
    // running its exit hook is waited for all the same, so that afterwards
    // nothing of it touches what the caller is about to free.
    bool StopThread(VDThread* thread);
    // As StopThread; mark first runs on the thread while it is registered,
    // under the registry's lock, so it may touch a thread that might
    // otherwise have ended meanwhile.
    bool StopThread(VDThread* thread, const std::function<void(VDThread&)>& mark);
    // Asks a registered thread whether it may be stopped now and, when it
    // agrees, stops it as StopThread does. The thread cannot leave the
    // registry while it is asked, so a thread that ended meanwhile is never
    // touched. False when it is not registered, refuses, or another question
    // is being asked.
    bool ConfirmAndStopThread(VDThread* thread);
    // Stops every registered thread using the node (VDThread::IsUsingNode)
    // and returns once they have ended.
    void StopThreadsUsingNode(const ZoltNode* node);
    // Removes one entry of the thread; called by the thread in its OnExit.
    void RemoveThread(VDThread* thread);
    // Asks every registered thread in registration order whether the
    // application may close. At the first refusal returns false with no
    // thread stopped. Otherwise stops them in registration order and returns
    // true once the registry is empty and every thread it knew has ended.
    // Threads registered while the others are being stopped are stopped
    // without being asked. Without askFirst no thread is asked: each is
    // stopped through its own stop, and the answer is true.
    bool StopAllThreads(bool askFirst = true);

private:
    friend class VDThread;

    using Lifetime = std::shared_ptr<VDThread::Lifetime>;

    struct Entry
    {
        VDThread* thread;
        unsigned long serial;  // registration order
    };

    struct Ending
    {
        VDThread* thread;
        Lifetime life;
    };

    // From the thread's destructor: drops entries its exit hook left behind;
    // a thread still running on its own keeps being awaited until EndingDone.
    void ForgetThread(VDThread* thread, const Lifetime& life, bool stillRunning);
    // From the ending thread, once nothing of it runs any more.
    void EndingDone(const VDThread::Lifetime* life);
    // Runs call on registry unless it has gone, holding it from going
    // meanwhile: a thread's last steps may come after its owner saw every
    // thread it knew end and deleted the registry.
    static void CallIfAlive(ThreadRegistry* registry, const std::function<void(ThreadRegistry&)>& call);
    bool IsRegistered(VDThread* thread) const;
    void EraseEnding(const VDThread::Lifetime* life);
    // Whether the calling thread may wait for the end of this one.
    bool MayWaitFor(VDThread* thread) const;
    // Pins the first thread registered after `serial` for its exit question.
    VDThread* PinNextToAsk(unsigned long& serial);
    void Unpin();
    bool IsPinnedByOtherThread(VDThread* thread) const;
    // The next thread StopAllThreads stops, already asked to stop; null when
    // none is left.
    Lifetime NextToStop();

    mutable std::mutex m_lock;
    std::condition_variable m_unpinned;
    std::vector<Entry> m_threads;
    // Threads that unregistered themselves and have not finished yet.
    std::vector<Ending> m_ending;
    unsigned long m_lastSerial = 0;
    // The thread being asked ConfirmExit, held back in RemoveThread meanwhile.
    VDThread* m_asking = nullptr;
    std::thread::id m_askingFrom;
};

// The registry of the process; null while none exists.
ThreadRegistry* GetThreadRegistry();
