/*
 * Checks WAVHandler on files made with sox and ffmpeg, with ffprobe as the second opinion. Chunks
 * takes a WAVE file apart and Wave builds one from chunks, so the tests can reorder, drop or
 * shorten chunks of a real recording and write the result to a temporary folder. The handler then
 * has to read the stream properties, or refuse the file, and must leave the file on disk as it
 * was.
 */
#include "metadata/WAVHandler.h"

#include "tests/metadata/MediaFiles.h"

#include <gtest/gtest.h>

#include <wx/dir.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using Chunk = std::pair<std::string, Bytes>;

// No bounds check: the caller makes sure that four bytes are there. The lowest byte comes first,
// so 44 AC 00 00 gives 0xAC44, which is 44100.
uint32_t Le32(const Bytes& bytes, size_t at)
{
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
           uint32_t(bytes[at + 3]) << 24;
}

void PutLe32(Bytes& bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(uint8_t(value >> (8 * i)));
}

// The chunks of a RIFF WAVE file, in their order.
std::vector<Chunk> Chunks(const Bytes& wav)
{
    std::vector<Chunk> chunks;
    // The first 12 bytes are "RIFF", the size and "WAVE"; each chunk after them starts with an
    // 8-byte head of name and size. The sizes must fit the file, as the bytes are copied without a
    // check.
    for (size_t at = 12; at + 8 <= wav.size();) {
        const uint32_t size = Le32(wav, at + 4);
        chunks.emplace_back(std::string(wav.begin() + long(at), wav.begin() + long(at) + 4),
                            Bytes(wav.begin() + long(at) + 8, wav.begin() + long(at + 8 + size)));
        // The size does not count the pad byte, so a 3-byte chunk moves on by 8 + 3 + 1 = 12.
        at += 8 + size + (size & 1);
    }
    return chunks;
}

// A RIFF WAVE file of these chunks, each odd-sized one with its pad byte.
Bytes Wave(const std::vector<Chunk>& chunks)
{
    Bytes body = {'W', 'A', 'V', 'E'};
    for (const Chunk& chunk : chunks) {
        body.insert(body.end(), chunk.first.begin(), chunk.first.end());
        PutLe32(body, uint32_t(chunk.second.size()));
        body.insert(body.end(), chunk.second.begin(), chunk.second.end());
        if (chunk.second.size() & 1)
            body.push_back(0);
    }
    Bytes wav = {'R', 'I', 'F', 'F'};
    // The RIFF size counts "WAVE", the chunk heads and the pad bytes, but not the 8 bytes of
    // "RIFF" and the size itself.
    PutLe32(wav, uint32_t(body.size()));
    wav.insert(wav.end(), body.begin(), body.end());
    return wav;
}

const Chunk& Find(const std::vector<Chunk>& chunks, const std::string& name)
{
    // Static, so that the reference returned for a missing chunk stays valid. ADD_FAILURE marks
    // the test as failed but lets it run on with this empty chunk. A found chunk is a reference
    // into chunks.
    static const Chunk none;
    for (const Chunk& chunk : chunks)
        if (chunk.first == name)
            return chunk;
    ADD_FAILURE() << "no " << name << " chunk";
    return none;
}

// One stream entry of ffprobe.
double Ffprobe(const wxString& path, const char* entry)
{
    // atof gives 0 when ffprobe prints nothing, so a failed probe shows up as a mismatch with the
    // handler's value.
    return std::atof(test::CaptureShell("ffprobe -v error -select_streams a:0 -show_entries stream=" + wxString(entry) +
                                        " -of csv=p=0 " + test::ShellQuote(path))
                         .utf8_str());
}

// The handler reads the chunks itself; for PCM it gives what the decoder gives.
TEST(WAVHandler, PropertiesOfEveryChunkLayoutMatchFfprobe)
{
    test::TempDir dir;
    const wxString tone = dir.File("tone.wav"), wide = dir.File("wide.wav"), odd = dir.File("odd.wav"),
                   listed = dir.File("listed.wav");
    // odd.wav has one byte per sample, and 3.0001 s at 8000 Hz is 24000.8 samples, meant to come
    // out as an odd count. The assertion on its data chunk confirms that, since the pad byte cases
    // depend on it.
    test::MustRun("cd " + test::ShellQuote(dir.Path()) +
                  " && sox -n -r 44100 -c 2 -b 16 tone.wav synth 10 sine 440"
                  " && sox -n -r 48000 -c 6 -b 24 wide.wav synth 2 sine 440"
                  " && sox -n -r 8000 -c 1 -b 8 odd.wav synth 3.0001 sine 300"
                  " && ffmpeg -v error -nostdin -i tone.wav -metadata title=Listed -metadata artist=Someone listed.wav");
    const std::vector<Chunk> toneChunks = Chunks(test::ReadBytes(tone)), oddChunks = Chunks(test::ReadBytes(odd));
    ASSERT_EQ(1u, Find(oddChunks, "data").second.size() % 2);
    const Bytes wideBytes = test::ReadBytes(wide);
    // The chunk is copied out here because the list Find looks through is a temporary that ends
    // with this statement.
    const Bytes wideFormat = Find(Chunks(wideBytes), "fmt ").second;
    ASSERT_EQ(40u, wideFormat.size());
    // 0xFFFE is the format tag of WAVE_FORMAT_EXTENSIBLE. Without it the six-channel case would
    // not test the longer format chunk.
    ASSERT_EQ(0xFFFE, wideFormat[0] | wideFormat[1] << 8);

    const struct
    {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"PCM from sox", test::ReadBytes(tone)},
        {"a LIST chunk before the data, from ffmpeg", test::ReadBytes(listed)},
        {"WAVE_FORMAT_EXTENSIBLE, six channels of 24 bits", wideBytes},
        {"an odd-sized chunk and its pad byte before the data",
         Wave({Find(toneChunks, "fmt "), {"junk", {'a', 'b', 'c'}}, Find(toneChunks, "data")})},
        {"data before the format", Wave({Find(toneChunks, "data"), Find(toneChunks, "fmt ")})},
        {"odd-sized data and its pad byte before the format", Wave({Find(oddChunks, "data"), Find(oddChunks, "fmt ")})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const wxString path = dir.File("case.wav");
        ASSERT_TRUE(test::WriteBytes(path, c.bytes));
        WAVHandler file(path.wc_str());
        EXPECT_EQ(kFormatWav, file.GetFormatCode());
        ASSERT_TRUE(file.Read(false)); // the properties come whether asked for or not
        EXPECT_TRUE(file.IsRead());
        // The handler gives whole seconds, rounded to the nearest, while ffprobe gives a fraction.
        EXPECT_EQ(std::lround(Ffprobe(path, "duration")), file.GetDuration());
        EXPECT_EQ(Ffprobe(path, "channels"), file.GetChannels());
        EXPECT_EQ(Ffprobe(path, "sample_rate"), file.GetSampleRate());
        EXPECT_EQ(Ffprobe(path, "bits_per_sample"), file.GetBitsPerSample());
        // Both count bits per second: for tone.wav 44100 × 2 × 16 = 1411200.
        EXPECT_EQ(Ffprobe(path, "bit_rate"), file.GetBitrate());
    }
}

TEST(WAVHandler, HasNoTagsAndIsNeverWritten)
{
    test::TempDir dir;
    const wxString path = dir.File("tone.wav");
    test::MustRun("sox -n -r 44100 -c 2 -b 16 " + test::ShellQuote(path) + " synth 10 sine 440");
    const std::vector<uint8_t> before = test::ReadBytes(path);
    WAVHandler file(path.wc_str());
    ASSERT_TRUE(file.Read(true));

    // Getters leave the value buffer alone, setters and saving change nothing.
    file.GetTitle();
    EXPECT_EQ(nullptr, file.GetValueBuffer().Data());
    file.SetTitle(L"Not kept");
    file.SetTrackNumber(3);
    EXPECT_EQ(0, file.GetTrackNumber());
    EXPECT_FALSE(file.SetAlbumArtFromFile(media::Made("cover.jpg").wc_str()));
    EXPECT_FALSE(file.HasAlbumArt());
    EXPECT_EQ(nullptr, file.GetAlbumArt());
    EXPECT_FALSE(file.Save(nullptr));
    EXPECT_FALSE(file.Save(dir.File("copy.wav").wc_str()));
    EXPECT_EQ(before, test::ReadBytes(path));
    wxArrayString files;
    // One file in the folder shows that the refused saves left neither copy.wav nor a temporary
    // file behind.
    EXPECT_EQ(1u, wxDir::GetAllFiles(dir.Path(), &files));
}

TEST(WAVHandler, FilesWithoutFormatOrDataDoNotRead)
{
    test::TempDir dir;
    const wxString tone = dir.File("tone.wav");
    test::MustRun("sox -n -r 44100 -c 2 -b 16 " + test::ShellQuote(tone) + " synth 1 sine 440");
    const std::vector<Chunk> chunks = Chunks(test::ReadBytes(tone));
    const struct
    {
        // Each case lacks one thing a WAVE file needs. The 12-byte format chunk ends before the
        // bits per sample, which sit in bytes 14 and 15.
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"a RIFF header and no WAVE", {'R', 'I', 'F', 'F', 0x10, 0, 0, 0, 'J', 'U', 'N', 'K'}},
        {"no format chunk", Wave({Find(chunks, "data")})},
        {"no data chunk", Wave({Find(chunks, "fmt "), {"LIST", {'I', 'N', 'F', 'O'}}})},
        {"a format chunk too short", Wave({{"fmt ", Bytes(12, 1)}, Find(chunks, "data")})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const wxString path = dir.File("broken.wav");
        ASSERT_TRUE(test::WriteBytes(path, c.bytes));
        WAVHandler file(path.wc_str());
        // The format code is there before Read and does not depend on the content being valid.
        EXPECT_EQ(kFormatWav, file.GetFormatCode());
        EXPECT_FALSE(file.Read(true));
        EXPECT_FALSE(file.IsRead());
        EXPECT_EQ(0, file.GetDuration());
    }
    EXPECT_FALSE(WAVHandler(dir.File("missing.wav").wc_str()).Read(true));
}

} // namespace
