// Stand-ins for the MP3 encoder library, for the loader's failure paths.
// Built twice: without beVersion (an incomplete library), and as a gate whose
// beInitStream waits until the file named by ZM_ENCODER_GATE exists and then
// refuses, so a rip can be held running for as long as a test needs.

#include "platform/lame_enc/LameEncoder.h"

#include <cstdlib>
#include <unistd.h>

#define EXPORT extern "C" __attribute__((visibility("default")))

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
EXPORT uint32_t beCloseStream(LameStream) { return LAME_OK; }
#ifdef ZM_GATED_ENCODER
EXPORT void beVersion(LameEncoderVersion*) {}
#endif
EXPORT uint32_t beWriteVBRHeader(const char*) { return LAME_OK; }
