// setenv, unsetenv, putenv and clearenv of the test executables, in place of
// the C library's. Tests change the environment while they run (a sandboxed
// home, a stand-in PATH, a time zone), and meanwhile the toolkit's threads
// read it: GTK's input method loads its compose table on a worker thread as
// the first window appears, reading HOME, XDG_CONFIG_HOME and LC_CTYPE. The
// C library's setenv grows the array of the environment with realloc, which
// frees the array such a reader is walking, and its unsetenv shifts entries
// under it; the reader then crashed. Here every change publishes a new array
// and keeps every array and string it made, so a reader on any thread always
// walks a whole one. What a test process changes is small.

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include <unistd.h>

namespace {

std::mutex& ChangeLock()
{
    static std::mutex lock;
    return lock;
}

// Everything published so far: never freed, and reachable for the leak checker.
std::vector<void*>& Kept()
{
    static auto* kept = new std::vector<void*>;
    return *kept;
}

bool IsEntryOf(const char* entry, const char* name, size_t length)
{
    return std::strncmp(entry, name, length) == 0 && entry[length] == '=';
}

bool ValidName(const char* name)
{
    return name && *name && !std::strchr(name, '=');
}

// Publishes the environment with entry (a "NAME=value" that outlives it) in
// place of every entry of the name, or without them when entry is null.
// The caller holds the lock.
void Publish(const char* name, size_t length, char* entry)
{
    char** const old = environ;
    size_t count = 0;
    while (old && old[count])
        ++count;
    auto** fresh = static_cast<char**>(std::malloc((count + 2) * sizeof(char*)));
    if (!fresh)
        return;
    size_t used = 0;
    bool placed = false;
    for (size_t i = 0; i < count; ++i) {
        if (!IsEntryOf(old[i], name, length)) {
            fresh[used++] = old[i];
        } else if (entry && !placed) {
            fresh[used++] = entry;
            placed = true;
        }
    }
    if (entry && !placed)
        fresh[used++] = entry;
    fresh[used] = nullptr;
    Kept().push_back(fresh);
    // The array is whole before a reader can see it.
    __atomic_store_n(&environ, fresh, __ATOMIC_RELEASE);
}

} // namespace

extern "C" int setenv(const char* name, const char* value, int overwrite) noexcept
{
    if (!ValidName(name)) {
        errno = EINVAL;
        return -1;
    }
    std::lock_guard<std::mutex> lock(ChangeLock());
    const size_t length = std::strlen(name);
    if (!overwrite) {
        for (char** entry = environ; entry && *entry; ++entry) {
            if (IsEntryOf(*entry, name, length))
                return 0;
        }
    }
    const size_t valueLength = std::strlen(value);
    auto* made = static_cast<char*>(std::malloc(length + valueLength + 2));
    if (!made) {
        errno = ENOMEM;
        return -1;
    }
    std::memcpy(made, name, length);
    made[length] = '=';
    std::memcpy(made + length + 1, value, valueLength + 1);
    Kept().push_back(made);
    Publish(name, length, made);
    return 0;
}

extern "C" int unsetenv(const char* name) noexcept
{
    if (!ValidName(name)) {
        errno = EINVAL;
        return -1;
    }
    std::lock_guard<std::mutex> lock(ChangeLock());
    Publish(name, std::strlen(name), nullptr);
    return 0;
}

extern "C" int putenv(char* text) noexcept
{
    const char* equals = std::strchr(text, '=');
    // "NAME" alone removes the name, as the C library does.
    if (!equals)
        return unsetenv(text);
    std::lock_guard<std::mutex> lock(ChangeLock());
    Publish(text, static_cast<size_t>(equals - text), text);
    return 0;
}

extern "C" int clearenv() noexcept
{
    std::lock_guard<std::mutex> lock(ChangeLock());
    auto** empty = static_cast<char**>(std::calloc(1, sizeof(char*)));
    if (!empty)
        return -1;
    Kept().push_back(empty);
    __atomic_store_n(&environ, empty, __ATOMIC_RELEASE);
    return 0;
}
