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

// What an encoder writes into the first frame of a stream: a Xing (or Info)
// or a VBRI header with the number of frames after that first one and the
// bytes of the whole stream, the first frame included.
struct MpegStreamSummary
{
    uint32_t frames = 0;
    uint32_t bytes = 0;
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
    // The summary in the Layer III frame whose first count bytes are at
    // frame; false when it has none, or one without both counts.
    static bool ReadStreamSummary(const uint8_t* frame, uint32_t count, MpegStreamSummary& summary);
    // The shortest and the longest frame the header's stream can have (its
    // version, layer and sample rate at the lowest and highest bit rate).
    static bool FrameLengthRange(uint32_t header, int& shortest, int& longest);
};
