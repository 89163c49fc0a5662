/*
 * Reads the audio properties of a RIFF WAVE file by walking its chunks. Read opens the input and
 * has ReadChunks fill the members from the format and data chunks; the getters then answer from
 * those members without touching the file.
 */
#include "metadata/WAVHandler.h"

#include <algorithm>
#include <cstring>

namespace {

uint16_t Le16(const uint8_t* bytes)
{
    return uint16_t(bytes[0] | bytes[1] << 8);
}

uint32_t Le32(const uint8_t* bytes)
{
    // Each byte is widened before its shift, because bytes[3] << 24 in plain int could reach the
    // sign bit.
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
    // Runs before the result is returned, so a failed parse closes the file too.
    CloseInput();
    m_isRead = parsed;
    return parsed;
}

// The format and data chunks may come in either order, with any others
// (LIST, fact, ...) around them; each chunk is padded to an even length. A
// WAVE_FORMAT_EXTENSIBLE format starts as a plain one.
bool WAVHandler::ReadChunks()
{
    uint8_t riff[12];
    if (ReadInput(sizeof riff, riff) != sizeof riff || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0)
        return false;
    const int64_t fileLength = InputLength();
    bool format = false;
    uint32_t byteRate = 0;
    // -1 stands for no data chunk seen yet; 0 is a real length, that of an empty chunk.
    int64_t dataLength = -1;
    while (!format || dataLength < 0) {
        uint8_t header[8];
        if (ReadInput(sizeof header, header) != sizeof header)
            return false;
        const uint32_t size = Le32(header + 4);
        const int64_t body = TellInput();
        if (std::memcmp(header, "fmt ", 4) == 0) {
            uint8_t fields[16];
            if (size < sizeof fields || ReadInput(sizeof fields, fields) != sizeof fields)
                return false;
            m_channels = Le16(fields + 2);
            m_sampleRate = Le32(fields + 4);
            byteRate = Le32(fields + 8);
            m_bitsPerSample = Le16(fields + 14);
            format = true;
        } else if (std::memcmp(header, "data", 4) == 0) {
            // A writer that could not seek back leaves the size too large.
            dataLength = std::min<int64_t>(size, fileLength - body);
        }
        // Counted from the start of the body, however much of it was read. An odd size adds a
        // padding byte: a 17-byte body at 20 leads to 38.
        const int64_t next = body + int64_t(size) + (size & 1);
        if ((!format || dataLength < 0) && (next >= fileLength || !SeekInput(next)))
            return false;
    }
    if (byteRate == 0)
        return false;
    m_bitrate = byteRate * 8;
    // Adding half the rate rounds to the nearest second: 441000 bytes at 176400 per second last
    // 2.5 seconds and give 3.
    m_duration = uint32_t((dataLength + byteRate / 2) / byteRate);
    return true;
}

int WAVHandler::GetBitrate() { return int(m_bitrate); }
int16_t WAVHandler::GetChannels() { return int16_t(m_channels); }
int WAVHandler::GetSampleRate() { return int(m_sampleRate); }
int64_t WAVHandler::GetDuration() { return int64_t(m_duration); }
int16_t WAVHandler::GetBitsPerSample() { return int16_t(m_bitsPerSample); }
