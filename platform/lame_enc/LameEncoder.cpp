/*
 * Puts libmp3lame's encoder behind plain C entry points. beInitStream configures an encoder and
 * returns a heap Stream disguised as an integer handle, which the later calls cast back. The order
 * is beInitStream, beEncodeChunk for each chunk, beDeinitStream for the bytes still held inside
 * the encoder, then beCloseStream, the one call that frees. The output pointers are written only
 * on success, so a caller must check the result before using them.
 */
#include "platform/lame_enc/LameEncoder.h"

#include <lame/lame.h>

#include <cstdio>
#include <cstring>

namespace {

// Worst case of one chunk's output: 1.25 x samples + 7200 (libmp3lame's rule).
uint32_t OutputBound(uint32_t samples)
{
    // The count is per channel, not the total of both: 1152 gives 1152 + 288 + 7200 = 8640 bytes.
    return samples + samples / 4 + 7200;
}

// What a handle points to. The channel count is kept because beEncodeChunk needs it to turn a
// total of samples into frames and to pick the matching LAME call.
struct Stream
{
    lame_global_flags* flags;
    int channels;
};

Stream* FromHandle(LameStream handle)
{
    return reinterpret_cast<Stream*>(handle);
}

// An unknown mode becomes plain stereo, which agrees with beInitStream counting two channels for
// everything but mono.
MPEG_mode ToLameMode(int32_t mode)
{
    switch (mode) {
    case LAME_MODE_JOINT_STEREO: return JOINT_STEREO;
    case LAME_MODE_DUAL_CHANNEL: return DUAL_CHANNEL;
    case LAME_MODE_MONO: return MONO;
    default: return STEREO;
    }
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) uint32_t beInitStream(LameEncoderConfig* config, uint32_t* samplesPerChunk,
                                                             uint32_t* bufferSize, LameStream* stream)
{
    if (!config || !samplesPerChunk || !bufferSize || !stream)
        return LAME_INVALID_FORMAT_PARAMETERS;
    // Refuses a shorter record before any field beyond structSize is read; a longer one passes.
    if (config->kind != LAME_CONFIG_KIND || config->structSize < sizeof(LameEncoderConfig))
        return LAME_INVALID_FORMAT;

    lame_global_flags* flags = lame_init();
    if (!flags)
        return LAME_NO_MORE_HANDLES;
    const int channels = config->mode == LAME_MODE_MONO ? 1 : 2;
    lame_set_num_channels(flags, channels);
    lame_set_in_samplerate(flags, static_cast<int>(config->sampleRate));
    if (config->outputSampleRate)
        lame_set_out_samplerate(flags, static_cast<int>(config->outputSampleRate));
    lame_set_mode(flags, ToLameMode(config->mode));
    lame_set_VBR(flags, vbr_off);
    lame_set_brate(flags, static_cast<int>(config->bitRate));
    lame_set_error_protection(flags, 0);
    lame_set_original(flags, config->original ? 1 : 0);
    lame_set_copyright(flags, config->copyright ? 1 : 0);
    lame_set_extension(flags, config->privateBit ? 1 : 0);
    // With the tag on, LAME would put an extra information frame at the start of the stream, to be
    // filled in after encoding.
    lame_set_bWriteVbrTag(flags, 0);
    lame_set_write_id3tag_automatic(flags, 0);
    // LAME checks and applies the settings here, so they must all come before. On failure no
    // Stream owns the flags yet, hence the direct close.
    if (lame_init_params(flags) < 0) {
        lame_close(flags);
        return LAME_INVALID_FORMAT_PARAMETERS;
    }

    // Known only after lame_init_params, as it depends on the output rate. A frame of 1152 in
    // stereo gives a chunk of 2304 samples and a buffer of 8640 bytes.
    const uint32_t framesPerChunk = static_cast<uint32_t>(lame_get_framesize(flags));
    *samplesPerChunk = framesPerChunk * static_cast<uint32_t>(channels);
    *bufferSize = OutputBound(framesPerChunk);
    *stream = reinterpret_cast<LameStream>(new Stream{flags, channels});
    return LAME_OK;
}

__attribute__((visibility("default"))) uint32_t beEncodeChunk(LameStream handle, uint32_t samples,
                                                              const int16_t* pcm, uint8_t* output,
                                                              uint32_t* outputSize)
{
    Stream* stream = FromHandle(handle);
    if (!stream || !output || !outputSize || (samples && !pcm))
        return LAME_INVALID_HANDLE;
    // The samples argument counts all channels: 2304 in stereo are 1152 frames. The capacity told
    // to LAME is derived from that, not from the caller's real buffer, which is why a call must
    // not exceed one chunk.
    const int frames = static_cast<int>(samples / static_cast<uint32_t>(stream->channels));
    const int capacity = static_cast<int>(OutputBound(static_cast<uint32_t>(frames)));
    // The interleaved call takes samples in pairs, so mono needs the other one, with the same data
    // as left and right. Zero bytes written is a normal result, as LAME holds input back until it
    // can complete a frame.
    const int written = stream->channels == 1
        ? lame_encode_buffer(stream->flags, pcm, pcm, frames, output, capacity)
        : lame_encode_buffer_interleaved(stream->flags, const_cast<short*>(pcm), frames, output, capacity);
    if (written < 0)
        return written == -1 ? LAME_BUFFER_TOO_SMALL : LAME_INVALID_FORMAT_PARAMETERS;
    *outputSize = static_cast<uint32_t>(written);
    return LAME_OK;
}

// The bytes returned belong after those of the last chunk. The stream stays allocated until
// beCloseStream.
__attribute__((visibility("default"))) uint32_t beDeinitStream(LameStream handle, uint8_t* output,
                                                               uint32_t* outputSize)
{
    Stream* stream = FromHandle(handle);
    if (!stream || !output || !outputSize)
        return LAME_INVALID_HANDLE;
    // The caller's buffer holds at least one chunk's bound, and so the 7200
    // bytes the flush may need.
    const int written = lame_encode_flush(stream->flags, output, 7200);
    if (written < 0)
        return LAME_BUFFER_TOO_SMALL;
    *outputSize = static_cast<uint32_t>(written);
    return LAME_OK;
}

// The handle is dead afterwards. Only a zero handle is recognised as invalid, so a closed one must
// not be passed in again.
__attribute__((visibility("default"))) uint32_t beCloseStream(LameStream handle)
{
    Stream* stream = FromHandle(handle);
    if (!stream)
        return LAME_INVALID_HANDLE;
    lame_close(stream->flags);
    delete stream;
    return LAME_OK;
}

__attribute__((visibility("default"))) void beVersion(LameEncoderVersion* version)
{
    if (!version)
        return;
    // The date, mmxEnabled and reserved fields are not set below and stay zero.
    std::memset(version, 0, sizeof *version);
    lame_version_t engine;
    get_lame_version_numerical(&engine);
    version->libraryMajor = 1;
    version->libraryMinor = 0;
    version->engineMajor = static_cast<uint8_t>(engine.major);
    version->engineMinor = static_cast<uint8_t>(engine.minor);
    version->alphaLevel = static_cast<uint8_t>(engine.alpha);
    version->betaLevel = static_cast<uint8_t>(engine.beta);
    std::snprintf(version->homepage, sizeof version->homepage, "%s", get_lame_url());
}

// Streams are constant bit rate: there is no VBR header to write.
__attribute__((visibility("default"))) uint32_t beWriteVBRHeader(const char*)
{
    return LAME_OK;
}

// Needs only a non-zero handle and writes nothing, since beInitStream turned the tag off.
__attribute__((visibility("default"))) uint32_t beWriteInfoTag(LameStream handle, const char*)
{
    return FromHandle(handle) ? LAME_OK : LAME_INVALID_HANDLE;
}
}
