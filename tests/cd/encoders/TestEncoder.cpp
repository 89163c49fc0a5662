// Stand-ins for the MP3 encoder library, for the loader's failure paths.
// Built three times: without beVersion (an incomplete library); as a gate
// whose beInitStream waits until the file named by ZM_ENCODER_GATE exists and
// then refuses, so a rip can be held running for as long as a test needs; and
// as a recorder that appends every sample it is given to the file named by
// ZM_ENCODER_RECORD and writes no MP3 bytes, so a test sees the exact PCM.

#include "platform/lame_enc/LameEncoder.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#define EXPORT extern "C" __attribute__((visibility("default")))

#ifdef ZM_RECORDING_ENCODER
EXPORT uint32_t beInitStream(LameEncoderConfig*, uint32_t* samples, uint32_t* bufferSize, LameStream* stream)
{
    *samples = 2304;
    *bufferSize = 16;
    *stream = 1;
    return LAME_OK;
}
EXPORT uint32_t beEncodeChunk(LameStream, uint32_t count, const int16_t* samples, uint8_t*, uint32_t* produced)
{
    *produced = 0;
    const char* record = std::getenv("ZM_ENCODER_RECORD");
    FILE* file = record ? std::fopen(record, "ab") : nullptr;
    if (!file)
        return LAME_INVALID_HANDLE;
    const bool written = std::fwrite(samples, 2, count, file) == count;
    return std::fclose(file) == 0 && written ? LAME_OK : LAME_INVALID_HANDLE;
}
EXPORT uint32_t beDeinitStream(LameStream, uint8_t*, uint32_t* produced)
{
    *produced = 0;
    return LAME_OK;
}
#else
EXPORT uint32_t beInitStream(LameEncoderConfig*, uint32_t*, uint32_t*, LameStream*)
{
#ifdef ZM_GATED_ENCODER
    const char* gate = std::getenv("ZM_ENCODER_GATE");
    while (gate && access(gate, F_OK) != 0)
        usleep(1000);
#endif
    return LAME_INVALID_FORMAT;
}
EXPORT uint32_t beEncodeChunk(LameStream, uint32_t, const int16_t*, uint8_t*, uint32_t*) { return LAME_INVALID_HANDLE; }
EXPORT uint32_t beDeinitStream(LameStream, uint8_t*, uint32_t*) { return LAME_INVALID_HANDLE; }
#endif
EXPORT uint32_t beCloseStream(LameStream) { return LAME_OK; }
#if defined(ZM_GATED_ENCODER) || defined(ZM_RECORDING_ENCODER)
EXPORT void beVersion(LameEncoderVersion*) {}
#endif
EXPORT uint32_t beWriteVBRHeader(const char*) { return LAME_OK; }
