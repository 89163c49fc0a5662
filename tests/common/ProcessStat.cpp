/*
 * Reads process facts from the stat line under /proc. The listing and the running check both go
 * through the one-line reader, so a process that ends midway drops out of the list, or counts as
 * not running.
 */
#include "tests/common/ProcessStat.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <dirent.h>

namespace test {

bool ReadProcessStat(pid_t pid, ProcessStat& stat)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(file, line))
        return false;
    // "pid (name) state ppid ...": the name may hold spaces and parentheses.
    const size_t open = line.find('(');
    // The last ')' ends the name: "7 (a) b) S 1" gives the name "a) b", state S and parent 1.
    const size_t close = line.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open)
        return false;
    int parent = -1;
    if (std::sscanf(line.c_str() + close + 1, " %c %d", &stat.state, &parent) != 2)
        return false;
    stat.pid = pid;
    stat.name = line.substr(open + 1, close - open - 1);
    stat.parent = parent;
    return true;
}

std::vector<ProcessStat> ListProcesses()
{
    std::vector<ProcessStat> all;
    DIR* proc = opendir("/proc");
    while (const dirent* entry = proc ? readdir(proc) : nullptr) {
        ProcessStat stat;
        // Entries such as "self" become 0 here and are skipped.
        const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
        if (pid > 0 && ReadProcessStat(pid, stat))
            all.push_back(stat);
    }
    if (proc)
        closedir(proc);
    return all;
}

bool IsProcessRunning(pid_t pid)
{
    ProcessStat stat;
    return ReadProcessStat(pid, stat) && stat.state != 'Z';
}

} // namespace test
