#pragma once
// Explains a hang before the test dies of it: when a test process runs past
// its time, every thread of it and of the processes it started is printed
// (gdb in batch mode) and the process ends, before ctest's own limit would
// kill it without a word.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include <sys/types.h>

namespace test {

class HangWatchdog
{
public:
    // Watches for the seconds in ZM_TEST_TIMEOUT (nothing when unset); on
    // expiry prints the stacks of this process and those below it, then calls
    // expire (by default: abort).
    explicit HangWatchdog(std::function<void()> expire = nullptr);
    ~HangWatchdog();
    HangWatchdog(const HangWatchdog&) = delete;
    HangWatchdog& operator=(const HangWatchdog&) = delete;

private:
    void Watch(int seconds);

    std::function<void()> m_expire;
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_stopping = false;
    bool m_watching = false;
    std::thread m_thread;
};

} // namespace test
