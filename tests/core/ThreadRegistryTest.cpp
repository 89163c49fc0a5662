// Worker threads and the thread registry: stopping one thread or all of them
// while threads end by themselves, without touching a thread that is gone.

#include "core/ThreadRegistry.h"
#include "core/VDThread.h"

#include <gtest/gtest.h>

#include <wx/utils.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// What a test thread reports; outlives the thread object.
struct Probe
{
    std::atomic<int> asked{0};
    std::atomic<bool> agree{true};
    std::atomic<bool> endNow{false};        // Entry returns at its next checkpoint
    std::atomic<bool> stopSeen{false};      // Entry returned because of a stop request
    std::atomic<bool> exited{false};        // the exit hook ran to its end
    std::atomic<bool> destroyed{false};
    Clock::time_point endAt = Clock::time_point::max();  // Entry returns by itself then
    int exitHookMs = 0;                     // time the exit hook spends after unregistering
};

// Registration-order log of exit hooks.
class ExitLog
{
public:
    void Add(int id)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_ids.push_back(id);
    }
    std::vector<int> Ids()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_ids;
    }

private:
    std::mutex m_mutex;
    std::vector<int> m_ids;
};

class ProbeThread : public VDThread
{
public:
    explicit ProbeThread(Probe& probe, int id = 0, ExitLog* log = nullptr)
        : m_probe(probe), m_id(id), m_log(log)
    {
    }
    ~ProbeThread() override { m_probe.destroyed = true; }

    ExitCode Entry() override
    {
        while (!m_probe.endNow && Clock::now() < m_probe.endAt) {
            if (TestDestroy()) {
                m_probe.stopSeen = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
        return nullptr;
    }

    bool ConfirmExit() override
    {
        ++m_probe.asked;
        return m_probe.agree;
    }

    void OnExit() override
    {
        GetThreadRegistry()->RemoveThread(this);
        // Like a final event posted after unregistering: the owner must not
        // be told "ended" before this is done.
        if (m_probe.exitHookMs)
            wxMilliSleep(m_probe.exitHookMs);
        if (m_log)
            m_log->Add(m_id);
        m_probe.exited = true;
    }

protected:
    Probe& m_probe;
    int m_id;
    ExitLog* m_log;
};

class ThreadRegistryTest : public testing::Test
{
protected:
    ThreadRegistry registry;
};

TEST(ThreadRegistryNoInstance, StartWithoutRegistryFailsAndFreesTheThread)
{
    ASSERT_EQ(GetThreadRegistry(), nullptr);
    Probe probe;
    EXPECT_FALSE((new ProbeThread(probe))->Start());
    EXPECT_TRUE(probe.destroyed);
}

TEST_F(ThreadRegistryTest, PublishedWhileItLives)
{
    EXPECT_EQ(GetThreadRegistry(), &registry);
    {
        ThreadRegistry other;
        EXPECT_EQ(GetThreadRegistry(), &other);
    }
    EXPECT_EQ(GetThreadRegistry(), nullptr);
}

TEST_F(ThreadRegistryTest, EmptyRegistryMayCloseAtOnce)
{
    EXPECT_TRUE(registry.StopAllThreads());
}

TEST_F(ThreadRegistryTest, EntriesAreCountedPerRegistration)
{
    Probe probe;
    auto* thread = new ProbeThread(probe);  // never started

    EXPECT_FALSE(registry.StopThread(thread));
    registry.AddThread(thread);
    registry.AddThread(thread);
    registry.RemoveThread(thread);
    EXPECT_TRUE(registry.HasThread(thread));
    registry.RemoveThread(thread);
    EXPECT_FALSE(registry.HasThread(thread));
    registry.RemoveThread(thread);  // not registered: harmless
    EXPECT_FALSE(registry.StopThread(thread));
    EXPECT_FALSE(probe.stopSeen);
    delete thread;
}

TEST_F(ThreadRegistryTest, RefusalKeepsEveryThreadRunningThenAllStopInOrder)
{
    ExitLog log;
    Probe probes[3];
    ProbeThread* threads[3];
    for (int i = 0; i < 3; ++i) {
        threads[i] = new ProbeThread(probes[i], i, &log);
        ASSERT_TRUE(threads[i]->Start());
    }
    probes[1].agree = false;

    EXPECT_FALSE(registry.StopAllThreads());
    EXPECT_EQ(probes[0].asked, 1);
    EXPECT_EQ(probes[1].asked, 1);
    EXPECT_EQ(probes[2].asked, 0);
    wxMilliSleep(30);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(registry.HasThread(threads[i])) << i;
        EXPECT_FALSE(probes[i].stopSeen) << i;
        EXPECT_FALSE(probes[i].exited) << i;
    }

    probes[1].agree = true;
    EXPECT_TRUE(registry.StopAllThreads());
    // Returned only once the registry is empty and every thread is gone.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(registry.HasThread(threads[i])) << i;
        EXPECT_TRUE(probes[i].stopSeen) << i;
        EXPECT_TRUE(probes[i].destroyed) << i;
    }
    EXPECT_EQ(log.Ids(), (std::vector<int>{0, 1, 2}));
}

TEST_F(ThreadRegistryTest, EndRequestStopsEveryThreadWithoutAsking)
{
    // The desktop asked the program to end: a job that would refuse or ask
    // is stopped through its own stop all the same.
    ExitLog log;
    Probe probes[2];
    probes[0].agree = false;
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE((new ProbeThread(probes[i], i, &log))->Start());

    EXPECT_TRUE(registry.StopAllThreads(false));
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(probes[i].asked, 0) << i;
        EXPECT_TRUE(probes[i].stopSeen) << i;
        EXPECT_TRUE(probes[i].destroyed) << i;
    }
    EXPECT_EQ(log.Ids(), (std::vector<int>{0, 1}));
}

TEST_F(ThreadRegistryTest, StopThreadWaitsForTheWholeExitHook)
{
    Probe stopped;
    stopped.exitHookMs = 100;
    Probe bystander;
    bystander.endAt = Clock::now() + std::chrono::milliseconds(20);

    auto* thread = new ProbeThread(stopped);
    ASSERT_TRUE(thread->Start());
    ASSERT_TRUE((new ProbeThread(bystander))->Start());

    // The bystander ends by itself during the wait; that must not end it early.
    EXPECT_TRUE(registry.StopThread(thread));
    EXPECT_TRUE(stopped.stopSeen);
    EXPECT_TRUE(stopped.exited);
    EXPECT_TRUE(stopped.destroyed);

    EXPECT_FALSE(registry.StopThread(thread));  // gone: compares the pointer only
    EXPECT_TRUE(registry.StopAllThreads());
    EXPECT_TRUE(bystander.destroyed);
}

TEST_F(ThreadRegistryTest, StopThreadWaitsForAThreadStillInItsExitHook)
{
    Probe probe;
    probe.endNow = true;
    probe.exitHookMs = 150;
    auto* thread = new ProbeThread(probe);
    ASSERT_TRUE(thread->Start());
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (registry.HasThread(thread) && Clock::now() < deadline)
        std::this_thread::yield();
    ASSERT_FALSE(registry.HasThread(thread));

    // Unregistered already, so not stopped; but its owner may free what the
    // rest of the hook uses once this returns.
    EXPECT_FALSE(registry.StopThread(thread));
    EXPECT_TRUE(probe.exited);
    EXPECT_TRUE(probe.destroyed);
    EXPECT_FALSE(probe.stopSeen);
}

// Lets its thread end while the exit question is being answered, and checks
// that the object is still whole when the answer is given.
class EndsWhileAskedThread : public ProbeThread
{
public:
    using ProbeThread::ProbeThread;
    bool ConfirmExit() override
    {
        m_probe.endNow = true;
        wxMilliSleep(50);
        exitedWhileAsked = m_probe.exited.load();
        canaryIntact = m_canary == kCanary;
        return ProbeThread::ConfirmExit();
    }

    static constexpr unsigned kCanary = 0x5eed5eed;
    static std::atomic<bool> exitedWhileAsked;
    static std::atomic<bool> canaryIntact;

private:
    unsigned m_canary = kCanary;
};
std::atomic<bool> EndsWhileAskedThread::exitedWhileAsked{true};
std::atomic<bool> EndsWhileAskedThread::canaryIntact{false};

TEST_F(ThreadRegistryTest, ThreadEndingDuringItsExitQuestionStaysAliveUntilAnswered)
{
    Probe probe;
    ASSERT_TRUE((new EndsWhileAskedThread(probe))->Start());

    EXPECT_TRUE(registry.StopAllThreads());
    EXPECT_FALSE(EndsWhileAskedThread::exitedWhileAsked);
    EXPECT_TRUE(EndsWhileAskedThread::canaryIntact);
    EXPECT_TRUE(probe.destroyed);
}

// Asks the registry again from inside its exit question, as an event handler
// run by a confirmation box could.
class ReentrantThread : public ProbeThread
{
public:
    using ProbeThread::ProbeThread;
    bool ConfirmExit() override
    {
        nestedStopAll = GetThreadRegistry()->StopAllThreads();
        nestedStop = GetThreadRegistry()->StopThread(this);
        return ProbeThread::ConfirmExit();
    }
    static std::atomic<bool> nestedStopAll;
    static std::atomic<bool> nestedStop;
};
std::atomic<bool> ReentrantThread::nestedStopAll{true};
std::atomic<bool> ReentrantThread::nestedStop{false};

TEST_F(ThreadRegistryTest, ReentrantCallsDuringExitQuestionDoNotDeadlock)
{
    Probe probe;
    ASSERT_TRUE((new ReentrantThread(probe))->Start());

    EXPECT_TRUE(registry.StopAllThreads());
    EXPECT_FALSE(ReentrantThread::nestedStopAll);  // the outer call decides
    EXPECT_TRUE(ReentrantThread::nestedStop);      // asked to stop, not waited for
    EXPECT_TRUE(probe.stopSeen);
    EXPECT_TRUE(probe.destroyed);
}

TEST_F(ThreadRegistryTest, StopRacingWithTheThreadsOwnEnd)
{
    constexpr int kRounds = 1000;
    auto rounds = std::async(std::launch::async, [this] {
        std::mt19937 random(20240611);
        std::uniform_int_distribution<int> delayUs(0, 400);
        std::vector<std::unique_ptr<Probe>> probes;
        int stoppedWhileRegistered = 0;
        for (int round = 0; round < kRounds; ++round) {
            probes.push_back(std::make_unique<Probe>());
            Probe& probe = *probes.back();
            probe.endAt = Clock::now() + std::chrono::microseconds(delayUs(random));
            auto* thread = new ProbeThread(probe);
            if (!thread->Start())
                return testing::AssertionFailure() << "start failed in round " << round;
            std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
            if (round % 2) {
                stoppedWhileRegistered += registry.StopThread(thread);
                if (!probe.destroyed)
                    return testing::AssertionFailure() << "StopThread returned before the end, round " << round;
            } else if (!registry.StopAllThreads() || !probe.destroyed) {
                return testing::AssertionFailure() << "StopAllThreads left the thread, round " << round;
            }
        }
        if (!registry.StopAllThreads())
            return testing::AssertionFailure() << "final StopAllThreads refused";
        for (const auto& probe : probes) {
            if (!probe->destroyed)
                return testing::AssertionFailure() << "a thread outlived the registry's last stop";
        }
        return testing::AssertionSuccess() << stoppedWhileRegistered << " stopped while registered";
    });

    if (rounds.wait_for(std::chrono::seconds(120)) != std::future_status::ready) {
        std::fprintf(stderr, "thread registry stress test hangs\n");
        std::fflush(nullptr);
        std::_Exit(1);  // the waiting thread can never be joined
    }
    EXPECT_TRUE(rounds.get());
}

} // namespace

TEST_F(ThreadRegistryTest, ConfirmAndStopAsksOnlyARegisteredThreadAndStopsItWhenItAgrees)
{
    Probe probe;
    probe.agree = false;
    auto* thread = new ProbeThread(probe);
    ASSERT_TRUE(thread->Start());

    EXPECT_FALSE(registry.ConfirmAndStopThread(thread));
    EXPECT_EQ(probe.asked, 1);
    EXPECT_TRUE(registry.HasThread(thread));

    probe.agree = true;
    EXPECT_TRUE(registry.ConfirmAndStopThread(thread));
    EXPECT_TRUE(probe.stopSeen);
    EXPECT_TRUE(probe.destroyed);

    // Gone: neither asked nor stopped.
    EXPECT_FALSE(registry.ConfirmAndStopThread(thread));
    EXPECT_EQ(probe.asked, 2);
}

TEST_F(ThreadRegistryTest, ConfirmAndStopKeepsAThreadEndingDuringTheQuestionAlive)
{
    EndsWhileAskedThread::exitedWhileAsked = true;
    EndsWhileAskedThread::canaryIntact = false;
    Probe probe;
    auto* thread = new EndsWhileAskedThread(probe);
    ASSERT_TRUE(thread->Start());

    registry.ConfirmAndStopThread(thread);
    EXPECT_FALSE(EndsWhileAskedThread::exitedWhileAsked);
    EXPECT_TRUE(EndsWhileAskedThread::canaryIntact);
    EXPECT_TRUE(probe.destroyed);
}
