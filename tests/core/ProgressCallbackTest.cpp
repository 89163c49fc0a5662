#include "core/ProgressCallback.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

TEST(ProgressCallback, CancelledFlagLifecycle)
{
    EXPECT_FALSE(ProgressCallback::IsCancelled(nullptr));
    ProgressCallback progress;
    EXPECT_FALSE(ProgressCallback::IsCancelled(&progress));
    progress.Cancel();
    EXPECT_TRUE(ProgressCallback::IsCancelled(&progress));
    progress.Start(10, wxS("Decoding"));
    EXPECT_FALSE(ProgressCallback::IsCancelled(&progress));
    EXPECT_EQ(wxS("Decoding"), progress.GetMessage());
    progress.Start(10, nullptr);
    EXPECT_TRUE(progress.GetMessage().empty());
}

// A callback that records which of its hooks the base operations reach.
class RecordingCallback : public ProgressCallback
{
public:
    void Finish() override { ++m_finished; }

    int m_finished = 0;
};

TEST(ProgressCallback, FailEndsLikeFinishAndOffsetIsNotKept)
{
    RecordingCallback progress;
    progress.Start(3, wxS("Ripping"));
    progress.SetOffset(40);
    EXPECT_EQ(0, progress.GetOffset());
    progress.Fail(wxS("read error"));
    EXPECT_EQ(1, progress.m_finished);
    progress.Fail(nullptr);
    EXPECT_EQ(2, progress.m_finished);
    EXPECT_EQ(wxS("Ripping"), progress.GetMessage());
}

// The flag is written on one thread and polled on another with no lock of
// the caller's: the thread sanitizer build sees that as a race unless the
// flag itself orders the two.
TEST(ProgressCallback, ACancelFromAnotherThreadStopsThePollingWorker)
{
    ProgressCallback progress;
    progress.Start(0, wxS("Looking up"));
    std::atomic<bool> polling{false};
    std::thread worker([&] {
        polling = true;
        while (!ProgressCallback::IsCancelled(&progress))
            std::this_thread::yield();
    });
    while (!polling)
        std::this_thread::yield();
    progress.Cancel();
    worker.join();
    EXPECT_TRUE(ProgressCallback::IsCancelled(&progress));
}
