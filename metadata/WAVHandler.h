#pragma once
// WAV files carry no tags here: the handler only reports the audio
// properties, read from the file's format and data chunks, in whichever order
// they come. No decoder is opened: probing a PCM stream costs far more than
// the header, and gives the same values. Saving is refused and every tag
// operation keeps the base's answer.

#include "metadata/MultiMediaFile.h"

#include <cstdint>

class WAVHandler : public MultiMediaFile
{
public:
    explicit WAVHandler(const wchar_t* path, std::unique_ptr<InputFile> input = nullptr);

    // The audio properties are always read; false for a file that is not a
    // RIFF WAVE file with a format chunk and a data chunk.
    bool Read(bool withAudioProperties) override;

    int GetBitrate() override;
    int16_t GetChannels() override;
    int GetSampleRate() override;
    int64_t GetDuration() override;
    int16_t GetBitsPerSample() override;

private:
    bool ReadChunks();

    uint32_t m_duration = 0;  // seconds
    uint32_t m_bitrate = 0;   // bits per second
    uint16_t m_channels = 0;
    uint32_t m_sampleRate = 0;
    uint16_t m_bitsPerSample = 0;
};
