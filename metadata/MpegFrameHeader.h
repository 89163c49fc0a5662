#pragma once
// MPEG audio frame headers (MPEG-1, MPEG-2 and MPEG 2.5, Layers I to III): the
// four header bytes read as one big-endian number, and what they say.

#include <cstdint>

struct MpegFrameInfo
{
    int frameLength = 0;     // bytes, header included
    int bitrateKbps = 0;     // 0 for a free-format frame
    int sampleRate = 0;      // Hz
    int channels = 0;        // 1 or 2
    int samplesPerFrame = 0;
};

class MpegFrameHeader
{
public:
    // Frame sync, and no reserved version, layer, bit rate or sample rate.
    static bool IsFrameHeader(uint32_t header);
    static bool DecodeFrameHeader(uint32_t header, MpegFrameInfo& info);
    // The standard bit rate at or above kbps (kbps itself when it is one, or 0);
    // 0 for a negative value or one above 448.
    static int StandardBitrate(int kbps);
};
