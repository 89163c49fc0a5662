#pragma once
// What /proc says of a process, read in one go: a process may end between
// any two reads, and then it simply is not there.

#include <string>
#include <vector>

#include <sys/types.h>

namespace test {

struct ProcessStat
{
    pid_t pid = 0;
    std::string name;
    char state = 0;
    pid_t parent = -1;
};

// False when the process is gone (or its line cannot be read).
bool ReadProcessStat(pid_t pid, ProcessStat& stat);

// Every process there is, each read once.
std::vector<ProcessStat> ListProcesses();

// True while the process runs: neither gone nor a zombie waiting for its
// parent.
bool IsProcessRunning(pid_t pid);

} // namespace test
