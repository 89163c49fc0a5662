#pragma once
// A worker thread deletes its object a moment before its OS thread is gone;
// a test that ends in between lets the process exit under the thread's last
// library code. Tests that start workers wait here for the threads to go.

#include <dirent.h>

#include <chrono>
#include <thread>

namespace test {

inline int CountOsThreads()
{
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks)
        return -1;
    int count = 0;
    while (const dirent* entry = readdir(tasks))
        count += entry->d_name[0] != '.';
    closedir(tasks);
    return count;
}

// True once no more than count OS threads run.
inline bool WaitForOsThreads(int count, int timeoutMs = 10000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (CountOsThreads() > count) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace test
