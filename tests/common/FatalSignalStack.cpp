#include "tests/common/FatalSignalStack.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

#include <execinfo.h>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace test {

namespace {

const int FATAL_SIGNALS[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// The full path of gdb on PATH, or nothing.
std::string FindGdb()
{
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= folders.size()) {
        const size_t end = std::min(folders.find(':', start), folders.size());
        const std::string candidate = folders.substr(start, end - start) + "/gdb";
        if (end > start && access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return std::string();
}

// Everything a signal handler needs is ready before it runs: it may only make
// async-signal-safe calls, so it neither allocates nor searches.
struct GdbPath
{
    char text[4096] = {};
    GdbPath()
    {
        const std::string gdb = FindGdb();
        if (gdb.size() < sizeof text)
            std::memcpy(text, gdb.c_str(), gdb.size() + 1);
    }
} const g_gdb;

// A stack of the handler's own, so that a stack overflow is reported too.
alignas(16) char g_handlerStack[256 * 1024];

void Write(const char* text)
{
    const size_t length = std::strlen(text);
    size_t done = 0;
    while (done < length) {
        const ssize_t wrote = write(STDERR_FILENO, text + done, length - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return;
        done += static_cast<size_t>(wrote);
    }
}

// The number in the base as text in buffer (at least 24 characters).
const char* Digits(unsigned long value, unsigned base, char* buffer, size_t size)
{
    char* at = buffer + size;
    *--at = '\0';
    do {
        *--at = "0123456789abcdef"[value % base];
        value /= base;
    } while (value != 0 && at > buffer);
    return at;
}

const char* NameOf(int signal)
{
    switch (signal) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGFPE:
        return "SIGFPE";
    case SIGILL:
        return "SIGILL";
    case SIGABRT:
        return "SIGABRT";
    }
    return "signal";
}

// Every thread's stack, when gdb is there to read them.
void ReportEveryThread()
{
    if (!g_gdb.text[0])
        return;
    Write("\n--- every thread (gdb):\n");
    if (!PrintThreadsOf(getpid()))
        Write("(gdb could not read the stacks)\n");
}

void OnFatalSignal(int signal, siginfo_t* info, void*)
{
    static volatile sig_atomic_t reporting = 0;
    static volatile sig_atomic_t reporter = 0;
    const auto thread = static_cast<sig_atomic_t>(syscall(SYS_gettid));
    if (reporting && reporter == thread) {
        // The unwinder crashed on a stack it could not read (code without
        // unwinding tables); gdb reads it.
        Write("(the stack could not be read)\n");
        ReportEveryThread();
        std::signal(signal, SIG_DFL);
        raise(signal);
        return;
    }
    if (reporting) {
        // Another thread crashed meanwhile: the first report ends the process.
        for (;;)
            pause();
    }
    reporting = 1;
    reporter = thread;
    char number[24];
    Write("\n*** ");
    Write(NameOf(signal));
    Write(" (signal ");
    Write(Digits(static_cast<unsigned long>(signal), 10, number, sizeof number));
    Write(") in thread ");
    Write(Digits(static_cast<unsigned long>(thread), 10, number, sizeof number));
    if (signal != SIGABRT) {
        Write(", address 0x");
        Write(Digits(reinterpret_cast<unsigned long>(info->si_addr), 16, number, sizeof number));
    }
    Write(". Its stack:\n");
    void* frames[128];
    const int count = backtrace(frames, 128);
    backtrace_symbols_fd(frames, count, STDERR_FILENO);
    ReportEveryThread();
    // The process dies of the signal, as it would have without the report.
    std::signal(signal, SIG_DFL);
    raise(signal);
}

} // namespace

void PrintStackOnFatalSignal()
{
    // The first backtrace loads the unwinder: not in the handler.
    void* frame;
    backtrace(&frame, 1);
    stack_t stack{};
    stack.ss_sp = g_handlerStack;
    stack.ss_size = sizeof g_handlerStack;
    sigaltstack(&stack, nullptr);
    for (int signal : FATAL_SIGNALS) {
        struct sigaction old {};
        if (sigaction(signal, nullptr, &old) != 0 || (old.sa_flags & SA_SIGINFO) || old.sa_handler != SIG_DFL)
            continue;
        struct sigaction action {};
        action.sa_sigaction = &OnFatalSignal;
        sigemptyset(&action.sa_mask);
        // A crash inside the handler comes back to it (see OnFatalSignal).
        action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
        sigaction(signal, &action, nullptr);
    }
}

bool PrintThreadsOf(pid_t pid)
{
    if (!g_gdb.text[0])
        return false;
    char number[24];
    const char* process = Digits(static_cast<unsigned long>(pid), 10, number, sizeof number);
    // Where the kernel lets only ancestors trace, gdb may still attach here.
    prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0);
    const char* const argv[] = {g_gdb.text, "-batch", "-nx", "-p", process, "-ex", "set pagination off", "-ex",
                                "thread apply all bt", nullptr};
    // _Fork, unlike fork, runs no fork handlers and takes no lock a crashed
    // thread may hold.
    const pid_t child = _Fork();
    if (child == 0) {
        const int quiet = open("/dev/null", O_RDWR);
        dup2(quiet, STDIN_FILENO);
        dup2(STDERR_FILENO, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        execve(g_gdb.text, const_cast<char* const*>(argv), environ);
        _exit(127);
    }
    int status = 0;
    while (child > 0 && waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return child > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace test
