// Child programs: what they inherit of ours.

#include "platform/ChildProcess.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>

TEST(ChildProcess, TheChildGetsNoDescriptorOfOursBesidesItsThreeStreams)
{
    // Opened the way libraries often do: without close-on-exec.
    const int ours = open("/dev/null", O_RDONLY);
    ASSERT_GE(ours, 3);
    platform::ChildProcess child;
    wxArrayString args;
    args.Add(wxS("-c"));
    args.Add(wxS("ls /proc/$$/fd"));
    ASSERT_TRUE(child.Start(wxS("sh"), args));
    EXPECT_EQ(child.Wait(), 0);
    std::string listing;
    char buffer[4096];
    long count;
    while ((count = platform::ReadAvailable(child.GetOutputFd(), buffer, sizeof buffer, 1000)) > 0)
        listing.append(buffer, static_cast<size_t>(count));
    close(ours);
    // sh's own ls opens one more; what matters is that ours is not there.
    EXPECT_EQ(listing.find("\n" + std::to_string(ours) + "\n"), std::string::npos) << listing;
    EXPECT_EQ(listing.substr(0, 6), "0\n1\n2\n");
}
