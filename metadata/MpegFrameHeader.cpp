/*
 * Decodes the four-byte header of an MPEG audio frame and reads the length summary an encoder may
 * leave in a stream's first frame. Small helpers cut bit fields out of the header number, and
 * those fields index the rate tables from which the frame length is worked out. Nothing is kept
 * between calls. IsFrameHeader alone tests the sync bits; DecodeFrameHeader leaves them to its
 * caller.
 */
#include "metadata/MpegFrameHeader.h"

#include "metadata/TagCodecs.h"

#include <cstring>

namespace {

// Fields of the header number.
int Version(uint32_t h) { return int(h >> 19) & 3; }      // 3 MPEG-1, 2 MPEG-2, 0 MPEG 2.5
int Layer(uint32_t h) { return int(h >> 17) & 3; }        // 3 Layer I, 2 Layer II, 1 Layer III
int BitrateIndex(uint32_t h) { return int(h >> 12) & 15; }
int RateIndex(uint32_t h) { return int(h >> 10) & 3; }
int Padding(uint32_t h) { return int(h >> 9) & 1; }
int ChannelMode(uint32_t h) { return int(h >> 6) & 3; }

// Indexed by 0 for MPEG-1 or 1 for the others, then layer less one, then bit-rate index. A row
// holds 15 entries, so index 15 must be refused before a lookup.
const int kBitrates[2][3][15] = {
    // MPEG-1: Layer I, II, III
    {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
     {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
     {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
    // MPEG-2 and 2.5: Layer I, II, III
    {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}},
};

const int kSampleRates[4][3] = {
    {11025, 12000, 8000},  // MPEG 2.5
    {0, 0, 0},             // reserved
    {22050, 24000, 16000}, // MPEG-2
    {44100, 48000, 32000}, // MPEG-1
};

const int kStandardBitrates[] = {8,   16,  24,  32,  40,  48,  56,  64,  80,  96,  112, 128,
                                 144, 160, 176, 192, 224, 256, 288, 320, 352, 384, 416, 448};

} // namespace

bool MpegFrameHeader::IsFrameHeader(uint32_t h)
{
    // Bit-rate index 0, a free-format frame, passes. 0xFFFB9064 passes too: eleven sync bits,
    // version 3, layer field 1, bit-rate index 9, rate index 0.
    return (h >> 21) == 0x7FF && Version(h) != 1 && Layer(h) != 0 && BitrateIndex(h) != 15 && RateIndex(h) != 3;
}

bool MpegFrameHeader::DecodeFrameHeader(uint32_t h, MpegFrameInfo& info)
{
    if (Version(h) == 1 || Layer(h) == 0 || BitrateIndex(h) == 15)
        return false;
    const bool mpeg1 = Version(h) == 3;
    const int layer = 4 - Layer(h); // 1, 2 or 3
    info.bitrateKbps = kBitrates[mpeg1 ? 0 : 1][layer - 1][BitrateIndex(h)];
    // A row has three rates, so index 3 reads entry 0 to stay inside it and is refused just below.
    info.sampleRate = kSampleRates[Version(h)][RateIndex(h) == 3 ? 0 : RateIndex(h)];
    if (RateIndex(h) == 3 || info.sampleRate == 0)
        return false;
    info.channels = ChannelMode(h) == 3 ? 1 : 2;
    info.samplesPerFrame = layer == 1 ? 384 : (layer == 3 && !mpeg1) ? 576 : 1152;
    if (layer == 1)
        info.frameLength = (12 * info.bitrateKbps * 1000 / info.sampleRate + Padding(h)) * 4;
    else
        info.frameLength = info.samplesPerFrame / 8 * info.bitrateKbps * 1000 / info.sampleRate + Padding(h);
    return true;
}

int MpegFrameHeader::StandardBitrate(int kbps)
{
    if (kbps < 0 || kbps > 448)
        return 0;
    if (kbps == 0)
        return 0;
    // The list ascends, so the first hit is the nearest rate above: 100 gives 112.
    for (int standard : kStandardBitrates)
        if (standard >= kbps)
            return standard;
    return 0;
}

bool MpegFrameHeader::ReadStreamSummary(const uint8_t* frame, uint32_t count, MpegStreamSummary& summary)
{
    if (count < 4)
        return false;
    const uint32_t h = ReadBE32(frame);
    if (!IsFrameHeader(h) || Layer(h) != 1)
        return false;
    // A Xing header follows the side information, whose size depends on
    // the version and the channels; a VBRI header always stands 32 bytes on.
    const bool mono = ChannelMode(h) == 3;
    // Offset from the frame start, four header bytes included: 36 for MPEG-1 stereo, 21 for MPEG-1
    // mono.
    const uint32_t xing = 4 + (Version(h) == 3 ? (mono ? 17 : 32) : (mono ? 9 : 17));
    if (count >= xing + 16 &&
        (std::memcmp(frame + xing, "Xing", 4) == 0 || std::memcmp(frame + xing, "Info", 4) == 0)) {
        const uint32_t flags = ReadBE32(frame + xing + 4);
        if ((flags & 3) != 3) // the frame and byte counts, in that order
            return false;
        summary.frames = ReadBE32(frame + xing + 8);
        summary.bytes = ReadBE32(frame + xing + 12);
        return true;
    }
    const uint32_t vbri = 4 + 32;
    if (count >= vbri + 18 && std::memcmp(frame + vbri, "VBRI", 4) == 0) {
        // Version, delay and quality, then the byte and frame counts.
        summary.bytes = ReadBE32(frame + vbri + 10);
        summary.frames = ReadBE32(frame + vbri + 14);
        return true;
    }
    return false;
}

bool MpegFrameHeader::FrameLengthRange(uint32_t h, int& shortest, int& longest)
{
    MpegFrameInfo low, high;
    // Bit-rate indexes 1 and 14, unpadded and padded.
    const uint32_t plain = h & ~(uint32_t(15) << 12) & ~(uint32_t(1) << 9);
    // At 44100 Hz, MPEG-1 Layer III runs from 104 bytes (32 kbps) to 1045 (320 kbps, padded).
    if (!DecodeFrameHeader(plain | uint32_t(1) << 12, low) ||
        !DecodeFrameHeader(plain | uint32_t(14) << 12 | uint32_t(1) << 9, high))
        return false;
    shortest = low.frameLength;
    longest = high.frameLength;
    return true;
}
