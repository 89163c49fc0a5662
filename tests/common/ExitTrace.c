/* Preloaded into the program by the program tests: a process that ends with
 * a failing status through exit() or _exit() prints the stack of the call
 * first, so that a library that ends the program without a word is named in
 * the test's output. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <execinfo.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

/* Only the program itself: the processes it starts do not inherit it. */
__attribute__((constructor)) static void ForgetPreload(void)
{
    unsetenv("LD_PRELOAD");
}

static void PrintStack(const char* how, int status)
{
    char head[96];
    const int length =
        snprintf(head, sizeof head, "=== the program ends with status %d through %s(), called from:\n", status & 0xff, how);
    void* frames[64];
    const int count = backtrace(frames, 64);
    if (length > 0)
        write(STDERR_FILENO, head, (size_t)length);
    backtrace_symbols_fd(frames, count, STDERR_FILENO);
}

/* Ends the process through the C library's own function of that name. */
static void EndThrough(const char* name, int status)
{
    if (status != 0)
        PrintStack(name, status);
    void (*real)(int) = (void (*)(int))dlsym(RTLD_NEXT, name);
    real(status);
}

void exit(int status)
{
    EndThrough("exit", status);
    __builtin_unreachable();
}

void _exit(int status)
{
    EndThrough("_exit", status);
    __builtin_unreachable();
}
