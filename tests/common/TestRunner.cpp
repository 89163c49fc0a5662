// zm_test_runner COMMAND [ARGS...]
// Runs a test that is a command of its own (a script driving the real
// program) the way the test executables run: on a display of its own when
// ctest asks for one, and with the stacks of every process it started printed
// should it run past its time. Exits as the command did.

#include "tests/common/HangWatchdog.h"
#include "tests/common/OwnDisplay.h"

#include <cerrno>
#include <csignal>
#include <cstdio>

#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s COMMAND [ARGS...]\n", argv[0]);
        return 2;
    }
    test::OwnDisplay display;
    if (!display.StartIfAsked())
        return 2;
    const pid_t child = fork();
    if (child == 0) {
        setpgid(0, 0);
        execvp(argv[1], argv + 1);
        std::perror(argv[1]);
        _exit(127);
    }
    if (child < 0) {
        std::perror("fork");
        return 2;
    }
    setpgid(child, child);
    test::HangWatchdog watchdog([child] { kill(-child, SIGKILL); });
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // What the command left running goes with it.
    kill(-child, SIGKILL);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
