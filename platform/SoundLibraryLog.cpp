#include "platform/SoundLibraryLog.h"

#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <utility>

namespace platform {

namespace {

// libasound's snd_lib_error_handler_t.
typedef void (*ErrorHandler)(const char* file, int line, const char* function, int error, const char* format, ...);
typedef int (*SetErrorHandler)(ErrorHandler handler);

std::function<void(const wxString&)>& Log()
{
    static std::function<void(const wxString&)> log;
    return log;
}

void OnError(const char*, int, const char* function, int, const char* format, ...)
{
    char text[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    if (Log())
        Log()(wxString::Format(wxS("%s: %s"), function ? function : "", wxString::FromUTF8(text)));
}

} // namespace

void LogSoundLibraryMessages(std::function<void(const wxString&)> log)
{
    Log() = std::move(log);
    // Kept loaded for the rest of the run, so that the handler stays set for
    // the players that open it later.
    static void* library = dlopen("libasound.so.2", RTLD_NOW);
    if (!library)
        return;
    if (auto set = reinterpret_cast<SetErrorHandler>(dlsym(library, "snd_lib_error_set_handler")))
        set(&OnError);
}

} // namespace platform
