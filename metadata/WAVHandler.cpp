#include "metadata/WAVHandler.h"

#include <cstring>

namespace {

uint16_t Le16(const uint8_t* bytes)
{
    return uint16_t(bytes[0] | bytes[1] << 8);
}

uint32_t Le32(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

} // namespace

WAVHandler::WAVHandler(const wchar_t* path, std::unique_ptr<InputFile> input)
    : MultiMediaFile(path, std::move(input))
{
}

bool WAVHandler::Read(bool)
{
    if (!OpenInput())
        return false;
    const bool parsed = ReadChunks();
    CloseInput();
    m_isRead = parsed;
    return parsed;
}

// Chunks are walked up to the data chunk; each is padded to an even length.
bool WAVHandler::ReadChunks()
{
    uint8_t riff[12];
    if (ReadInput(sizeof riff, riff) != sizeof riff || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0)
        return false;
    uint32_t byteRate = 0;
    for (;;) {
        uint8_t header[8];
        if (ReadInput(sizeof header, header) != sizeof header)
            return false;
        const uint32_t size = Le32(header + 4);
        int64_t skip = int64_t(size) + (size & 1);
        if (std::memcmp(header, "fmt ", 4) == 0) {
            uint8_t format[16];
            if (size < sizeof format || ReadInput(sizeof format, format) != sizeof format)
                return false;
            m_channels = Le16(format + 2);
            m_sampleRate = Le32(format + 4);
            byteRate = Le32(format + 8);
            m_bitsPerSample = Le16(format + 14);
            skip -= int64_t(sizeof format);
        } else if (std::memcmp(header, "data", 4) == 0) {
            if (byteRate == 0)
                return false;
            // A writer that could not seek back leaves the size too large.
            const int64_t stored = InputLength() - TellInput();
            const int64_t length = stored < int64_t(size) ? stored : int64_t(size);
            m_bitrate = byteRate * 8;
            m_duration = uint32_t((length + byteRate / 2) / byteRate);
            return true;
        }
        if (!SeekInputBy(skip))
            return false;
    }
}

int WAVHandler::GetBitrate() { return int(m_bitrate); }
int16_t WAVHandler::GetChannels() { return int16_t(m_channels); }
int WAVHandler::GetSampleRate() { return int(m_sampleRate); }
int64_t WAVHandler::GetDuration() { return int64_t(m_duration); }
int16_t WAVHandler::GetBitsPerSample() { return int16_t(m_bitsPerSample); }
