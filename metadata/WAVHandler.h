#pragma once
// WAV files carry no tags here: the handler only reports the audio
// properties, taken from the media decoder. Saving is refused and every tag
// operation keeps the base's answer.

#include "metadata/MultiMediaFile.h"

#include <cstdint>

class WAVHandler : public MultiMediaFile
{
public:
    explicit WAVHandler(const wchar_t* path);

    // Opens the file through the decoder; the audio properties are always read.
    bool Read(bool withAudioProperties) override;

    int GetBitrate() override;
    int16_t GetChannels() override;
    int GetSampleRate() override;
    int64_t GetDuration() override;
    int16_t GetBitsPerSample() override;

private:
    uint32_t m_duration = 0;  // seconds
    uint32_t m_bitrate = 0;   // bits per second
    uint16_t m_channels = 0;
    uint32_t m_sampleRate = 0;
    uint16_t m_bitsPerSample = 0;
};
