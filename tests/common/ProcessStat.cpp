#include "tests/common/ProcessStat.h"

#include <cstdio>
#include <fstream>

namespace test {

bool ReadProcessStat(pid_t pid, ProcessStat& stat)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(file, line))
        return false;
    // "pid (name) state ppid ...": the name may hold spaces and parentheses.
    const size_t open = line.find('(');
    const size_t close = line.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open)
        return false;
    int parent = -1;
    if (std::sscanf(line.c_str() + close + 1, " %c %d", &stat.state, &parent) != 2)
        return false;
    stat.name = line.substr(open + 1, close - open - 1);
    stat.parent = parent;
    return true;
}

bool IsProcessRunning(pid_t pid)
{
    ProcessStat stat;
    return ReadProcessStat(pid, stat) && stat.state != 'Z';
}

} // namespace test
