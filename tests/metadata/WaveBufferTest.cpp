/*
 * Checks a WAV sample buffer from three sides: the 44 header bytes it produces, the way its
 * storage grows, and whether the outside tools sox and soxi agree with it. Header fields are
 * decoded byte by byte with small readers instead of through a struct, so the expected layout is
 * spelled out as offsets. Most tests set a format, append bytes and then read header, capacity and
 * data back. The last two go through real files, one written from the buffer and one read into it.
 */
#include "metadata/WaveBuffer.h"

#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

uint32_t Read32(const uint8_t* at)
{
    // The top byte is widened to unsigned before the shift, because a byte of 0x80 or more moved
    // up by 24 would not fit a signed int.
    return at[0] | (at[1] << 8) | (at[2] << 16) | (uint32_t(at[3]) << 24);
}

uint32_t Read16(const uint8_t* at)
{
    return at[0] | (at[1] << 8);
}

std::string Tag(const uint8_t* at)
{
    return std::string(reinterpret_cast<const char*>(at), 4);
}

void WriteWave(WaveBuffer& buffer, const wxString& path)
{
    // The stream closes when the function returns, so the file is complete before a caller hands
    // it to another program. Opening it again for the same path truncates the earlier contents.
    std::ofstream out(path.utf8_string(), std::ios::binary);
    out.write(reinterpret_cast<const char*>(buffer.GetHeader()), WaveBuffer::HeaderSize);
    out.write(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetUsed());
}

} // namespace

TEST(WaveBuffer, NewBufferHeaderIsEmptyCdAudio)
{
    WaveBuffer buffer;
    const uint8_t* h = buffer.GetHeader();
    EXPECT_EQ("RIFF", Tag(h));
    // The RIFF size counts what follows its own field: the remaining 36 header bytes plus the
    // samples, here none.
    EXPECT_EQ(36u, Read32(h + 4));
    EXPECT_EQ("WAVE", Tag(h + 8));
    EXPECT_EQ("fmt ", Tag(h + 12));
    EXPECT_EQ(16u, Read32(h + 16));
    EXPECT_EQ(1u, Read16(h + 20));
    EXPECT_EQ(2u, Read16(h + 22));
    EXPECT_EQ(44100u, Read32(h + 24));
    // 44100 frames of 2 channels with 2 bytes each make 176400 bytes per second.
    EXPECT_EQ(176400u, Read32(h + 28));
    EXPECT_EQ(4u, Read16(h + 32));
    EXPECT_EQ(16u, Read16(h + 34));
    EXPECT_EQ("data", Tag(h + 36));
    EXPECT_EQ(0u, Read32(h + 40));
    EXPECT_EQ(nullptr, buffer.GetData());
    EXPECT_EQ(176400, buffer.GetBytesPerSecond());
}

TEST(WaveBuffer, HeaderFollowsFormatAndHeldBytes)
{
    WaveBuffer buffer;
    buffer.SetChannels(1);
    buffer.SetBitsPerSample(8);
    buffer.SetSampleRate(22050);
    const uint8_t bytes[5] = {1, 2, 3, 4, 5};
    ASSERT_TRUE(buffer.Append(bytes, 5));
    const uint8_t* h = buffer.GetHeader();
    // 36 header bytes plus the 5 held bytes. The header is fetched after the append, so both size
    // fields must reflect it.
    EXPECT_EQ(41u, Read32(h + 4));
    EXPECT_EQ(1u, Read16(h + 22));
    EXPECT_EQ(22050u, Read32(h + 24));
    EXPECT_EQ(22050u, Read32(h + 28));
    EXPECT_EQ(1u, Read16(h + 32));
    EXPECT_EQ(8u, Read16(h + 34));
    EXPECT_EQ(5u, Read32(h + 40));
    EXPECT_EQ(0, std::memcmp(bytes, buffer.GetData(), 5));
}

TEST(WaveBuffer, FirstAppendAllocatesSixtyOneSeconds)
{
    WaveBuffer buffer;
    // Nine digits and the terminating zero make the 10 bytes appended.
    const char bytes[10] = "012345678";
    ASSERT_TRUE(buffer.Append(bytes, 10));
    // 61 seconds of the default format: 61 * 176400 = 10760400.
    EXPECT_EQ(10760400u, buffer.GetCapacity());
    EXPECT_EQ(10u, buffer.GetUsed());
    EXPECT_EQ(0, std::memcmp(bytes, buffer.GetData(), 10));
    // The first byte past the held ones must be zero, so fresh storage is cleared.
    EXPECT_EQ(0, buffer.GetData()[10]);
}

TEST(WaveBuffer, GrowsInWholeTwentySecondSteps)
{
    // Twenty seconds of the default format, 3528000 bytes.
    const uint32_t step = 176400 * 20;
    struct Case
    {
        int append;
        uint32_t capacity;
    };
    // After Allocate(0): one second held in a one-second block.
    const Case cases[] = {
        {0, 176400},
        {1, 176400 + step},
        {int(step), 176400 + step},
        {int(step) + 1, 176400 + 2 * step},
        {int(3 * step), 176400 + 3 * step},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.append);
        WaveBuffer buffer;
        buffer.Allocate(0);
        std::vector<uint8_t> first(176400, 0x5a);
        ASSERT_TRUE(buffer.Append(first.data(), int(first.size())));
        std::vector<uint8_t> more(c.append, 0xa5);
        ASSERT_TRUE(buffer.Append(more.data(), c.append));
        EXPECT_EQ(c.capacity, buffer.GetCapacity());
        EXPECT_EQ(176400u + c.append, buffer.GetUsed());
        // The last old byte and the last new one are checked, so growth must keep the contents and
        // append directly behind them.
        EXPECT_EQ(0x5a, buffer.GetData()[176399]);
        if (c.append > 0) {
            EXPECT_EQ(0xa5, buffer.GetData()[176400 + c.append - 1]);
        }
        // A completely full block has no spare tail to look at.
        if (buffer.GetUsed() < buffer.GetCapacity()) {
            EXPECT_EQ(0, buffer.GetData()[buffer.GetCapacity() - 1]);
        }
    }
}

TEST(WaveBuffer, AllocateDropsSamplesAndKeepsFormat)
{
    WaveBuffer buffer;
    ASSERT_TRUE(buffer.Append("abcd", 4));
    buffer.SetSampleRate(48000);
    buffer.Allocate(2);
    EXPECT_EQ(48000, buffer.GetSampleRate());
    EXPECT_EQ(2, buffer.GetChannels());
    EXPECT_EQ(0u, buffer.GetUsed());
    // Allocate(2) gives one second more than asked, at the new rate: 48000 * 4 = 192000 bytes
    // each.
    EXPECT_EQ(3u * 192000, buffer.GetCapacity());
    EXPECT_EQ(0, buffer.GetData()[0]);
}

TEST(WaveBuffer, AppendStereo16StoresLowBitsLittleEndian)
{
    WaveBuffer buffer;
    const int32_t left[] = {70000, -1, 0x7fff};
    const int32_t right[] = {1, -32768, 0x12345};
    buffer.AppendStereo16(left, right, 3);
    ASSERT_EQ(12u, buffer.GetUsed());
    // 70000 is 0x11170, so its low 16 bits 0x1170 are stored as 70 11. Left and right samples
    // alternate, and 0x12345 ends as 45 23.
    const uint8_t expected[] = {0x70, 0x11, 0x01, 0x00, 0xff, 0xff, 0x00, 0x80, 0xff, 0x7f, 0x45, 0x23};
    EXPECT_EQ(0, std::memcmp(expected, buffer.GetData(), sizeof expected));
}

// A format with no bytes per second can never make room; it must fail, not spin.
TEST(WaveBuffer, FormatWithoutBytesCannotGrow)
{
    WaveBuffer buffer;
    // Four bits make less than one whole byte per sample, which brings the byte rate to 0.
    buffer.SetBitsPerSample(4);
    EXPECT_EQ(0, buffer.GetBytesPerSecond());
    EXPECT_FALSE(buffer.Append("ab", 2));
    const int32_t sample = 1;
    buffer.AppendStereo16(&sample, &sample, 1);
    EXPECT_EQ(0u, buffer.GetUsed());
    EXPECT_FALSE(buffer.Reserve(-1));
}

TEST(WaveBuffer, HeaderAndDataMakeAPlayableFile)
{
    struct Case
    {
        int channels, bits, rate, frames;
        const char* duration;
    };
    const Case cases[] = {
        {2, 16, 44100, 66150, "1.500000"},
        {1, 8, 22050, 11025, "0.500000"},
        {2, 16, 48000, 96000, "2.000000"},
    };
    test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        WaveBuffer buffer;
        buffer.SetChannels(c.channels);
        buffer.SetBitsPerSample(c.bits);
        buffer.SetSampleRate(c.rate);
        // 66150 frames of 2 channels at 16 bits are 264600 bytes, which at 176400 per second last
        // 1.5 seconds.
        const int bytes = c.frames * c.channels * c.bits / 8;
        std::vector<uint8_t> samples(bytes);
        for (int i = 0; i < bytes; ++i)
            samples[i] = uint8_t(i * 7);
        ASSERT_TRUE(buffer.Append(samples.data(), bytes));
        const wxString path = dir.File("out.wav");
        WriteWave(buffer, path);
        EXPECT_EQ(c.duration, test::CaptureShell("soxi -D '" + path + "'"));
        EXPECT_EQ(wxString::Format("%d", c.channels), test::CaptureShell("soxi -c '" + path + "'"));
        EXPECT_EQ(wxString::Format("%d", c.rate), test::CaptureShell("soxi -r '" + path + "'"));
    }
}

TEST(WaveBuffer, FormatIsTakenFromTheHeaderOfAFileSoxWrote)
{
    struct Case
    {
        int channels, bits, rate;
    };
    const Case cases[] = {{2, 16, 44100}, {1, 8, 22050}, {2, 16, 48000}};
    test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        const wxString path = dir.File("made.wav");
        ASSERT_EQ(0, test::RunShell(wxString::Format("sox -n -c %d -b %d -r %d '%s' synth 0.1 sine 440", c.channels,
                                                     c.bits, c.rate, path)));
        std::ifstream in(path.utf8_string(), std::ios::binary);
        uint8_t header[WaveBuffer::HeaderSize] = {};
        ASSERT_TRUE(in.read(reinterpret_cast<char*>(header), sizeof header));
        // The buffer reads a fixed 44-byte header, so the test first makes sure sox put no further
        // chunk before the data.
        ASSERT_EQ("data", Tag(header + 36));
        WaveBuffer buffer;
        buffer.SetFormatFromHeader(header);
        EXPECT_EQ(c.channels, buffer.GetChannels());
        EXPECT_EQ(c.bits, buffer.GetBitsPerSample());
        EXPECT_EQ(c.rate, buffer.GetSampleRate());
    }
}
