#include "core/ProgressCallback.h"

#include <gtest/gtest.h>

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
