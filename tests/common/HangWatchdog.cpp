#include "tests/common/HangWatchdog.h"

#include "tests/common/FatalSignalStack.h"
#include "tests/common/ProcessStat.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

namespace test {

namespace {

// The process and everything it started, parents first.
std::vector<ProcessStat> ProcessTree(pid_t root)
{
    const std::vector<ProcessStat> all = ListProcesses();
    std::vector<ProcessStat> tree;
    for (const ProcessStat& process : all)
        if (process.pid == root)
            tree.push_back(process);
    for (size_t i = 0; i < tree.size(); ++i)
        for (const ProcessStat& process : all)
            if (process.parent == tree[i].pid)
                tree.push_back(process);
    return tree;
}

} // namespace

HangWatchdog::HangWatchdog(std::function<void()> expire) : m_expire(std::move(expire))
{
    const char* limit = std::getenv("ZM_TEST_TIMEOUT");
    const int seconds = limit ? std::atoi(limit) : 0;
    if (seconds <= 0)
        return;
    m_thread = std::thread(&HangWatchdog::Watch, this, seconds);
    // A starting thread allocates (its stack bounds, its first free). Tests
    // fork at once, and a child forked while that thread holds the
    // allocator's lock would wait on it for ever: go on only once it waits.
    std::unique_lock<std::mutex> lock(m_mutex);
    m_done.wait(lock, [this] { return m_watching; });
}

HangWatchdog::~HangWatchdog()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_done.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void HangWatchdog::Watch(int seconds)
{
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_watching = true;
        m_done.notify_all();
        if (m_done.wait_for(lock, std::chrono::seconds(seconds), [this] { return m_stopping; }))
            return;
    }
    std::fprintf(stderr, "\n*** The test ran past its %d s (ZM_TEST_TIMEOUT). Stacks of every thread:\n", seconds);
    std::fflush(nullptr);
    for (const ProcessStat& process : ProcessTree(getpid())) {
        if (process.name == "Xvfb" || process.name == "gdb")
            continue;
        std::fprintf(stderr, "\n--- process %d (%s)\n", static_cast<int>(process.pid), process.name.c_str());
        std::fflush(nullptr);
        if (!PrintThreadsOf(process.pid))
            std::fprintf(stderr, "(gdb could not read its stacks)\n");
    }
    std::fflush(nullptr);
    if (m_expire) {
        m_expire();
    } else {
        // The stacks are printed: the crash report would print them again.
        std::signal(SIGABRT, SIG_DFL);
        std::abort();
    }
}

} // namespace test
