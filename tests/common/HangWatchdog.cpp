#include "tests/common/HangWatchdog.h"

#include "tests/common/FatalSignalStack.h"
#include "tests/common/ProcessStat.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace test {

namespace {

// The parent of a process, from /proc; -1 when it is gone.
pid_t ParentOf(pid_t pid)
{
    ProcessStat stat;
    return ReadProcessStat(pid, stat) ? stat.parent : -1;
}

// The process and everything it started, parents first.
std::vector<pid_t> ProcessTree(pid_t root)
{
    std::vector<pid_t> all;
    if (DIR* proc = opendir("/proc")) {
        while (const dirent* entry = readdir(proc)) {
            const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
            if (pid > 0)
                all.push_back(pid);
        }
        closedir(proc);
    }
    std::vector<pid_t> tree{root};
    for (size_t i = 0; i < tree.size(); ++i)
        for (pid_t pid : all)
            if (ParentOf(pid) == tree[i])
                tree.push_back(pid);
    return tree;
}

std::string CommandOf(pid_t pid)
{
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

} // namespace

HangWatchdog::HangWatchdog(std::function<void()> expire) : m_expire(std::move(expire))
{
    const char* limit = std::getenv("ZM_TEST_TIMEOUT");
    const int seconds = limit ? std::atoi(limit) : 0;
    if (seconds > 0)
        m_thread = std::thread(&HangWatchdog::Watch, this, seconds);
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
        if (m_done.wait_for(lock, std::chrono::seconds(seconds), [this] { return m_stopping; }))
            return;
    }
    std::fprintf(stderr, "\n*** The test ran past its %d s (ZM_TEST_TIMEOUT). Stacks of every thread:\n", seconds);
    std::fflush(nullptr);
    for (pid_t pid : ProcessTree(getpid())) {
        const std::string name = CommandOf(pid);
        if (name == "Xvfb" || name == "gdb")
            continue;
        std::fprintf(stderr, "\n--- process %d (%s)\n", static_cast<int>(pid), name.c_str());
        std::fflush(nullptr);
        if (!PrintThreadsOf(pid))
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
