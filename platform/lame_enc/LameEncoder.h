#pragma once
// The MP3 encoder library's interface: a small shared library ("lame_enc" in
// the program folder) that exports seven BladeEnc-style entry points over
// libmp3lame. The ripper loads it at run time, so a missing library is only a
// missing feature.
//
// Callers may rely on:
// - LameEncoderConfig is the packed 331-byte record the entry points take;
//   kind LAME_CONFIG_KIND, version 1, size 331. Only the rates, the mode, the
//   bit rate and the original bit are read: the stream is always constant
//   bit rate, without CRC and without a Xing/Info frame.
// - beInitStream answers the chunk size in 16-bit samples (all channels
//   together) and the output buffer size each call needs; beEncodeChunk takes
//   interleaved 16-bit samples, at most one chunk; beDeinitStream flushes;
//   beCloseStream frees the stream.
// - Every entry point answers LAME_OK or an error code and never throws.

#include <cstdint>

extern "C" {

enum
{
    LAME_OK = 0,
    LAME_INVALID_FORMAT = 1,
    LAME_INVALID_FORMAT_PARAMETERS = 2,
    LAME_NO_MORE_HANDLES = 3,
    LAME_INVALID_HANDLE = 4,
    LAME_BUFFER_TOO_SMALL = 5,
};

enum
{
    LAME_CONFIG_KIND = 256,
    LAME_MODE_STEREO = 0,
    LAME_MODE_JOINT_STEREO = 1,
    LAME_MODE_DUAL_CHANNEL = 2,
    LAME_MODE_MONO = 3,
};

#pragma pack(push, 1)
struct LameEncoderConfig
{
    uint32_t kind;
    uint32_t structVersion;
    uint32_t structSize;
    uint32_t sampleRate;
    uint32_t outputSampleRate;  // 0: the encoder chooses
    int32_t mode;
    uint32_t bitRate;
    uint32_t maxBitRate;
    int32_t preset;
    uint32_t mpegVersion;
    uint32_t psychoModel;
    uint32_t emphasis;
    int32_t privateBit;
    int32_t crc;
    int32_t copyright;
    int32_t original;
    int32_t writeVbrHeader;
    int32_t enableVbr;
    int32_t vbrQuality;
    uint32_t vbrAverageBitRate;
    int32_t vbrMethod;
    int32_t noBitReservoir;
    int32_t strictIso;
    uint16_t quality;
    uint8_t reserved[237];
};

struct LameEncoderVersion
{
    uint8_t libraryMajor;
    uint8_t libraryMinor;
    uint8_t engineMajor;
    uint8_t engineMinor;
    uint8_t day;
    uint8_t month;
    uint16_t year;
    char homepage[129];
    uint8_t alphaLevel;
    uint8_t betaLevel;
    uint8_t mmxEnabled;
    uint8_t reserved[125];
};
#pragma pack(pop)

static_assert(sizeof(LameEncoderConfig) == 331, "the encoder's configuration record is 331 bytes");

using LameStream = uintptr_t;

typedef uint32_t (*LameInitStream)(LameEncoderConfig* config, uint32_t* samplesPerChunk, uint32_t* bufferSize,
                                   LameStream* stream);
typedef uint32_t (*LameEncodeChunk)(LameStream stream, uint32_t samples, const int16_t* pcm, uint8_t* output,
                                    uint32_t* outputSize);
typedef uint32_t (*LameDeinitStream)(LameStream stream, uint8_t* output, uint32_t* outputSize);
typedef uint32_t (*LameCloseStream)(LameStream stream);
typedef void (*LameVersion)(LameEncoderVersion* version);
typedef uint32_t (*LameWriteVbrHeader)(const char* fileName);
typedef uint32_t (*LameWriteInfoTag)(LameStream stream, const char* fileName);

uint32_t beInitStream(LameEncoderConfig* config, uint32_t* samplesPerChunk, uint32_t* bufferSize,
                      LameStream* stream);
uint32_t beEncodeChunk(LameStream stream, uint32_t samples, const int16_t* pcm, uint8_t* output,
                       uint32_t* outputSize);
uint32_t beDeinitStream(LameStream stream, uint8_t* output, uint32_t* outputSize);
uint32_t beCloseStream(LameStream stream);
void beVersion(LameEncoderVersion* version);
uint32_t beWriteVBRHeader(const char* fileName);
uint32_t beWriteInfoTag(LameStream stream, const char* fileName);
}
