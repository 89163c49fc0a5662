// The environment of a test process, changed by tests while the toolkit's
// threads read it: a reader never meets an array changed or freed under it,
// and the C library and the commands a test runs see every change.

#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

std::vector<char*> Pointers(char** array)
{
    std::vector<char*> pointers;
    for (char** entry = array; *entry; ++entry)
        pointers.push_back(*entry);
    return pointers;
}

std::string Numbered(const char* prefix, int number)
{
    return prefix + std::to_string(number);
}

TEST(ProcessEnvironment, AnArrayAReaderHoldsStaysAsItWas)
{
    ASSERT_EQ(setenv("ZM_ENV_FIRST", "1", 1), 0);
    ASSERT_EQ(setenv("ZM_ENV_SECOND", "2", 1), 0);
    char** const held = environ;
    const std::vector<char*> pointers = Pointers(held);
    std::vector<std::string> texts(pointers.begin(), pointers.end());

    // Removing the first name would move the second into its place.
    ASSERT_EQ(unsetenv("ZM_ENV_FIRST"), 0);
    ASSERT_TRUE(Pointers(held) == pointers) << "an entry moved";
    // Many names more would grow the array, a new value replace an entry.
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(setenv(Numbered("ZM_ENV_MANY_", i).c_str(), "x", 1), 0);
    ASSERT_EQ(setenv("ZM_ENV_SECOND", "changed", 0), 0);
    ASSERT_EQ(setenv("ZM_ENV_SECOND", "changed", 1), 0);
    ASSERT_TRUE(Pointers(held) == pointers) << "an entry changed";
    for (size_t i = 0; i < pointers.size(); ++i)
        EXPECT_EQ(held[i], texts[i]);

    EXPECT_EQ(std::getenv("ZM_ENV_FIRST"), nullptr);
    EXPECT_STREQ(std::getenv("ZM_ENV_SECOND"), "changed");
    EXPECT_STREQ(std::getenv("ZM_ENV_MANY_99"), "x");
    EXPECT_EQ(test::CaptureShell(wxS("printf %s \"$ZM_ENV_SECOND:${ZM_ENV_FIRST-none}\"")), wxS("changed:none"));
    char put[] = "ZM_ENV_SECOND=put";
    ASSERT_EQ(putenv(put), 0);
    EXPECT_STREQ(std::getenv("ZM_ENV_SECOND"), "put");
    char removal[] = "ZM_ENV_SECOND";
    ASSERT_EQ(putenv(removal), 0);
    EXPECT_EQ(std::getenv("ZM_ENV_SECOND"), nullptr);
    EXPECT_EQ(setenv("", "x", 1), -1);
    EXPECT_EQ(setenv("A=B", "x", 1), -1);
    for (int i = 0; i < 100; ++i)
        unsetenv(Numbered("ZM_ENV_MANY_", i).c_str());
    EXPECT_EQ(std::getenv("ZM_ENV_MANY_0"), nullptr);
}

TEST(ProcessEnvironment, ReadersOnOtherThreadsSurviveChanges)
{
    std::atomic<bool> done{false};
    std::atomic<long> reads{0};
    std::atomic<long> wrong{0};
    ASSERT_EQ(setenv("ZM_ENV_ALWAYS", "1", 1), 0);
    // A name that is not there walks the whole array.
    std::thread reader([&] {
        while (!done) {
            if (std::getenv("ZM_ENV_NEVER_SET") || !std::getenv("ZM_ENV_ALWAYS"))
                ++wrong;
            ++reads;
        }
    });
    // The changes start once the reader reads.
    while (reads.load() == 0)
        std::this_thread::yield();
    for (int round = 0; round < 100; ++round) {
        for (int i = 0; i < 20; ++i)
            setenv(Numbered("ZM_ENV_ROUND_", i).c_str(), "x", 1);
        for (int i = 0; i < 20; ++i)
            unsetenv(Numbered("ZM_ENV_ROUND_", i).c_str());
    }
    done = true;
    reader.join();
    unsetenv("ZM_ENV_ALWAYS");
    EXPECT_EQ(wrong.load(), 0);
}

} // namespace
