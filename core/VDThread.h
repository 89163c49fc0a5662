#pragma once
// Base of every worker thread. A started thread is detached: the object
// deletes itself once its exit hook has run, so nobody deletes a started
// thread, and nothing may touch it after it ended. Workers report only by
// posting application events (core/AppEvents.h) to the sink they were given.
//
// Starting: new the subclass (the owner keeps the pointer if it must stop the
// thread later), then Start(). Every registered subclass overrides OnExit and
// calls LeaveRegistry() there.

#include <wx/thread.h>

#include <atomic>
#include <memory>

class ThreadRegistry;
class ZoltNode;

class VDThread : public wxThread
{
public:
    VDThread();
    ~VDThread() override;

    // May the application close while this thread runs? Asked on the GUI
    // thread while the worker goes on; until the answer is given the worker
    // cannot get past RemoveThread, so an override must never wait for this
    // thread's own exit hook.
    virtual bool ConfirmExit();

    // Asks the thread to end and returns once it has ended (exit hook run,
    // object deleted, the thread itself finished). Only for a started thread
    // the caller knows to be alive; owners that may race with the thread's
    // own end use ThreadRegistry::StopThread. The wait dispatches no GUI
    // events, so a worker must never wait for the GUI thread. Called by the
    // thread on itself it only asks.
    void Stop();

    // Registers the thread with the registry, creates and runs it. When that
    // fails the thread is unregistered and deleted, and false is returned.
    bool Start();

    // Whether the thread reads from or writes to the node, which must then
    // not go away before the thread has ended. Asked on any thread while the
    // thread is registered.
    virtual bool IsUsingNode(const ZoltNode* node) const;

    // True once a stop was requested; Entry polls it at its checkpoints.
    bool TestDestroy() override;
    // Whether a stop was requested; unlike TestDestroy, callable from any
    // thread while the thread object is known to be alive.
    bool IsStopRequested() const;
    // TestDestroy of the calling thread when it is a worker (false on any
    // other): work that cannot reach its thread (a picture's decode) asks
    // this at its checkpoints.
    static bool IsStopRequestedHere();

protected:
    // Unregisters the thread from its exit hook; nothing when the registry
    // is already gone (the owner ended without stopping it).
    void LeaveRegistry();

private:
    friend class ThreadRegistry;

    struct Lifetime;

    // Sets the stop request and hands out what outlives the object, so the
    // caller can wait for the end without touching the thread again.
    std::shared_ptr<Lifetime> RequestStop();
    static void WaitUntilEnded(const std::shared_ptr<Lifetime>& life);
    static void MarkEnded(Lifetime& life);
    // The toolkit still runs code of its own on the thread after deleting
    // the object; the end is announced when the thread itself finishes.
    void AnnounceEndAtThreadExit(ThreadRegistry* registry);

    std::shared_ptr<Lifetime> m_life;
    // The registry that holds entries of this thread, set by AddThread.
    std::atomic<ThreadRegistry*> m_registry{nullptr};
};
