#pragma once
// Turns decoded audio of any sample format, layout and rate into interleaved
// 16-bit samples at a chosen rate and channel count (libswresample): the one
// PCM form that WAV files, the burner and the MP3 encoder take.

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/samplefmt.h>
}

#include <cstdint>
#include <vector>

struct SwrContext;

class SampleConverter
{
public:
    SampleConverter() = default;
    ~SampleConverter();
    SampleConverter(const SampleConverter&) = delete;
    SampleConverter& operator=(const SampleConverter&) = delete;

    bool Init(const AVChannelLayout& inputLayout, AVSampleFormat inputFormat, int inputRate, int outputChannels,
              int outputRate);
    // Appends the converted samples of frames input frames to output.
    bool Convert(const uint8_t* const* input, int frames, std::vector<uint8_t>& output);
    // Appends what the resampler still holds at the end of the stream.
    bool Flush(std::vector<uint8_t>& output);

private:
    SwrContext* m_context = nullptr;
    int m_inputRate = 0;
    int m_outputRate = 0;
    int m_outputChannels = 0;
};
