/*
 * Collects PCM bytes in one heap block and describes them with a WAVE header on request. The first
 * m_used bytes are samples, and the rest up to m_capacity is zeroed room. Both append methods go
 * through Reserve, which allocates on first use and grows after that. The block sizes come from
 * the format, so the format must be set first.
 */
#include "metadata/WaveBuffer.h"

#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

const int InitialSeconds = 60;
const int GrowthSeconds = 20;

// Writing byte by byte gives little-endian output on any host and needs no alignment.
void Put16(uint8_t* at, uint32_t value)
{
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

void Put32(uint8_t* at, uint32_t value)
{
    Put16(at, value);
    Put16(at + 2, value >> 16);
}

uint32_t Get16(const uint8_t* at)
{
    return at[0] | (uint32_t(at[1]) << 8);
}

uint32_t Get32(const uint8_t* at)
{
    return Get16(at) | (Get16(at + 2) << 16);
}

} // namespace

WaveBuffer::~WaveBuffer()
{
    std::free(m_data);
}

// Reads the same offsets that GetHeader writes and checks no signature; the caller must supply at
// least 36 bytes.
void WaveBuffer::SetFormatFromHeader(const uint8_t* header)
{
    SetChannels(static_cast<int>(Get16(header + 22)));
    SetSampleRate(static_cast<int>(Get32(header + 24)));
    SetBitsPerSample(static_cast<int>(Get16(header + 34)));
}

int WaveBuffer::GetBytesPerSecond() const
{
    // 16 bits, 2 channels and 44100 Hz give 2 * 2 * 44100 = 176400.
    return (m_bitsPerSample / 8) * m_channels * m_sampleRate;
}

void WaveBuffer::Allocate(int seconds)
{
    // Everything is reset first, so a failure leaves an empty buffer, which shows only as a
    // capacity of 0.
    std::free(m_data);
    m_data = nullptr;
    m_capacity = 0;
    m_used = 0;

    const int64_t size = (static_cast<int64_t>(seconds) + 1) * GetBytesPerSecond();
    if (size <= 0 || size > std::numeric_limits<uint32_t>::max())
        return;
    m_data = static_cast<uint8_t*>(std::calloc(static_cast<size_t>(size), 1));
    if (m_data)
        m_capacity = static_cast<uint32_t>(size);
}

bool WaveBuffer::Reserve(int bytes)
{
    if (bytes < 0)
        return false;
    if (!m_data || m_capacity == 0)
        Allocate(InitialSeconds);
    // Added in 64 bits, so the sum cannot wrap around and seem to fit.
    const uint64_t needed = static_cast<uint64_t>(m_used) + static_cast<uint64_t>(bytes);
    return needed <= m_capacity || Grow(needed);
}

// Grows by whole steps of 20 seconds until needed bytes fit. A format with no
// bytes per second could never fit anything, so it fails instead of looping.
bool WaveBuffer::Grow(uint64_t needed)
{
    const int64_t step = static_cast<int64_t>(GetBytesPerSecond()) * GrowthSeconds;
    if (step <= 0)
        return false;
    // Rounds up to whole steps. At 176400 bytes per second a step is 3528000, so one byte beyond
    // 10760400 grows the block to 14288400.
    const uint64_t steps = (needed - m_capacity + step - 1) / step;
    const uint64_t capacity = m_capacity + steps * step;
    if (capacity > std::numeric_limits<uint32_t>::max())
        return false;
    // A failed realloc keeps the old block, so m_data is replaced only after success and the held
    // samples survive.
    auto* data = static_cast<uint8_t*>(std::realloc(m_data, static_cast<size_t>(capacity)));
    if (!data)
        return false;
    // realloc leaves the added part uninitialised.
    std::memset(data + m_capacity, 0, static_cast<size_t>(capacity - m_capacity));
    m_data = data;
    m_capacity = static_cast<uint32_t>(capacity);
    return true;
}

bool WaveBuffer::Append(const void* data, int size)
{
    if (!Reserve(size))
        return false;
    if (size > 0) {
        std::memcpy(m_data + m_used, data, static_cast<size_t>(size));
        m_used += static_cast<uint32_t>(size);
    }
    return true;
}

void WaveBuffer::AppendStereo16(const int32_t* left, const int32_t* right, int count)
{
    // The upper bound keeps count * 4 within int.
    if (count <= 0 || count > std::numeric_limits<int>::max() / 4 || !Reserve(count * 4))
        return;
    uint8_t* out = m_data + m_used;
    for (int i = 0; i < count; ++i, out += 4) {
        // Higher bits are cut, not clipped: 70000 is stored as 4464.
        Put16(out, static_cast<uint32_t>(left[i]));
        Put16(out + 2, static_cast<uint32_t>(right[i]));
    }
    m_used += static_cast<uint32_t>(count) * 4;
}

const uint8_t* WaveBuffer::GetHeader()
{
    const uint32_t blockAlign = static_cast<uint32_t>((m_bitsPerSample / 8) * m_channels);
    std::memcpy(m_header, "RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the samples.
    Put32(m_header + 4, m_used + 36);
    std::memcpy(m_header + 8, "WAVE", 4);
    std::memcpy(m_header + 12, "fmt ", 4);
    Put32(m_header + 16, 16);
    Put16(m_header + 20, 1);
    Put16(m_header + 22, static_cast<uint32_t>(m_channels));
    Put32(m_header + 24, static_cast<uint32_t>(m_sampleRate));
    Put32(m_header + 28, static_cast<uint32_t>(m_sampleRate) * blockAlign);
    Put16(m_header + 32, blockAlign);
    Put16(m_header + 34, static_cast<uint32_t>(m_bitsPerSample));
    std::memcpy(m_header + 36, "data", 4);
    Put32(m_header + 40, m_used);
    return m_header;
}
