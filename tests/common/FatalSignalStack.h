#pragma once
// Explains a crash before the test dies of it: on SIGSEGV, SIGBUS, SIGFPE,
// SIGILL or SIGABRT the stack of the thread that took the signal is printed
// on standard error, then, when gdb is there, the stacks of every thread; the
// process then dies of the signal as it would have, so the run still counts
// as a crash. Without this a crashed test prints nothing after its start.

#include <sys/types.h>

namespace test {

// Installs the handler for the process; a handler already there (a
// sanitizer's, which reports more) is kept.
void PrintStackOnFatalSignal();

// Prints the stacks of every thread of the process pid on standard error,
// read by gdb; safe in a signal handler. False when gdb is missing or could
// not read them.
bool PrintThreadsOf(pid_t pid);

} // namespace test
