#pragma once
// PCM audio held in memory behind a canonical 44-byte RIFF/WAVE header: the
// exchange format of decoding, ripping, encoding and burning. The buffer
// converts nothing; it stores the bytes it is given in the format it is told.
// One owner thread fills and reads a buffer.

#include <cstdint>

class WaveBuffer
{
public:
    enum { HeaderSize = 44 };

    WaveBuffer() = default;
    virtual ~WaveBuffer();
    WaveBuffer(const WaveBuffer&) = delete;
    WaveBuffer& operator=(const WaveBuffer&) = delete;

    // The format is set by the user before samples are appended.
    int GetChannels() const { return m_channels; }
    void SetChannels(int channels) { m_channels = static_cast<int16_t>(channels); }
    int GetBitsPerSample() const { return m_bitsPerSample; }
    void SetBitsPerSample(int bits) { m_bitsPerSample = bits; }
    int GetSampleRate() const { return m_sampleRate; }
    void SetSampleRate(int rate) { m_sampleRate = rate; }
    // Takes channels, rate and bits from a canonical header, as the ripper
    // writes before its samples.
    void SetFormatFromHeader(const uint8_t* header);

    int GetBytesPerSecond() const;

    // Drops the held samples and makes room for seconds + 1 seconds of
    // zeroed audio in the current format; the format is kept.
    void Allocate(int seconds);
    // Makes room for bytes more bytes, growing in steps of 20 seconds.
    bool Reserve(int bytes);
    // False, with nothing appended, when the buffer cannot grow.
    bool Append(const void* data, int size);
    // Appends count frames of the low 16 bits of each left and right sample,
    // little-endian; drops them all when the buffer cannot grow.
    void AppendStereo16(const int32_t* left, const int32_t* right, int count);

    // The header for the current format and held bytes, refilled on each
    // call; the pointer stays valid for the buffer's lifetime.
    const uint8_t* GetHeader();

    const uint8_t* GetData() const { return m_data; }
    uint32_t GetUsed() const { return m_used; }
    uint32_t GetCapacity() const { return m_capacity; }

private:
    bool Grow(uint64_t needed);

    uint8_t* m_data = nullptr;
    uint32_t m_capacity = 0;
    uint32_t m_used = 0;
    int16_t m_channels = 2;
    int32_t m_bitsPerSample = 16;
    int32_t m_sampleRate = 44100;
    uint8_t m_header[HeaderSize] = {};
};
