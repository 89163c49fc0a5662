#pragma once
// The entry point of a fuzz target. Built for libFuzzer (ZM_LIBFUZZER) each
// target is the LLVMFuzzerTestOneInput of its own executable; in the plain
// build every target registers itself by name, so that one test executable
// replays the seed corpora and the regression inputs through all of them.
//
//   ZM_FUZZ_TARGET(json) { ... use data and size ... }

#include <cstddef>
#include <cstdint>

using FuzzEntry = void (*)(const uint8_t* data, size_t size);

#ifdef ZM_LIBFUZZER
#define ZM_FUZZ_TARGET(name)                                                  \
    static void name##Fuzz(const uint8_t* data, size_t size);                 \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)   \
    {                                                                         \
        name##Fuzz(data, size);                                               \
        return 0;                                                             \
    }                                                                         \
    static void name##Fuzz(const uint8_t* data, size_t size)
#else
struct FuzzRegistration
{
    FuzzRegistration(const char* name, FuzzEntry entry);
};
#define ZM_FUZZ_TARGET(name)                                                  \
    static void name##Fuzz(const uint8_t* data, size_t size);                 \
    static const FuzzRegistration name##Registration(#name, name##Fuzz);      \
    static void name##Fuzz(const uint8_t* data, size_t size)
#endif
