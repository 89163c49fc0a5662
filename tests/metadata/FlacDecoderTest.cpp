/*
 * Checks FLAC decoding against the command-line tools flac, metaflac, sox and soxi, so the
 * expected samples come from outside the code under test. The suite builds its extra inputs once
 * in a shared temporary directory, and each test then opens its own decoder on one of those or on
 * a fixture. The tests cover the format and duration reported after opening, the decoded bytes and
 * header, the seconds limit, progress and cancelling, and files that cannot be opened or fully
 * decoded. Decoded audio is expected as 16-bit stereo whatever the source format, so one byte
 * count serves for every version of the song.
 */
#include "metadata/FlacDecoder.h"

#include "core/ProgressCallback.h"
#include "metadata/MediaDecoder.h"
#include "metadata/WaveBuffer.h"
#include "tests/common/TestSupport.h"
#include "tests/metadata/MediaTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <vector>

using test::MustRun;
using test::ShellQuote;
using test::ReadBytes;

namespace {

// 132300 frames at 44100 Hz are three seconds, and four bytes a frame make 529200 bytes.
const uint32_t SongBytes = 132300 * 4;  // the fixture song as 16-bit stereo

// Records the calls a decode makes on its progress object and can cancel from inside one of them,
// which makes the moment of cancelling repeatable.
class RecordingProgress : public ProgressCallback
{
public:
    explicit RecordingProgress(int cancelAfter = -1) : m_cancelAfter(cancelAfter) {}

    void Start(int total, const wxChar* message) override
    {
        ProgressCallback::Start(total, message);
        ++starts;
        this->total = total;
    }
    void SetProgress(int position) override
    {
        positions.push_back(position);
        // The count is at least 1 here, so the default of -1 never matches. With 1, the very first
        // report cancels.
        if (int(positions.size()) == m_cancelAfter)
            Cancel();
    }
    void Finish() override { ++finishes; }

    int starts = 0;
    int finishes = 0;
    int total = 0;
    std::vector<int> positions;

private:
    int m_cancelAfter;
};

// Copies only the used part of the sample data, without the header, so that two decodes can be
// compared by value.
std::vector<uint8_t> Pcm(const WaveBuffer& wave)
{
    return std::vector<uint8_t>(wave.GetData(), wave.GetData() + wave.GetUsed());
}

class FlacDecoderTest : public ::testing::Test
{
protected:
    // Runs once before the first test. The directory must exist before any File() call, since
    // File() goes through s_dir.
    static void SetUpTestSuite()
    {
        s_dir = std::make_unique<test::TempDir>();
        const wxString song = test::ShellQuote(test::FixturePath("song.wav"));
        // Exactly ten seconds: 441,000 sample frames at 44.1 kHz.
        MustRun("sox -n -r 44100 -c 2 -b 16 " + test::ShellQuote(File("ten.wav")) + " synth 10 sine 440 gain -6");
        MustRun("sox " + song + " " + test::ShellQuote(File("mono.wav")) + " remix 1");
        MustRun("sox " + song + " -b 24 " + test::ShellQuote(File("s24.wav")));
        for (const char* name : {"ten", "mono", "s24"})
            MustRun(wxString::Format("flac -s -f --best -o %s %s", test::ShellQuote(File(wxString(name) + ".flac")),
                                     test::ShellQuote(File(wxString(name) + ".wav"))));
    }
    static void TearDownTestSuite() { s_dir.reset(); }

    static wxString File(const wxString& name) { return s_dir->File(name); }

    // What the reference decoder makes of a file: raw little-endian samples.
    static std::vector<uint8_t> ReferencePcm(const wxString& flac)
    {
        // Each call overwrites the same raw file, which -f permits. The bytes are read back before
        // returning, so an earlier result stays valid.
        const wxString raw = File("reference.raw");
        MustRun("flac -s -d -f --force-raw-format --endian=little --sign=signed -o " + test::ShellQuote(raw) + " " +
                test::ShellQuote(flac));
        return ReadBytes(raw);
    }

    static std::unique_ptr<test::TempDir> s_dir;
};

std::unique_ptr<test::TempDir> FlacDecoderTest::s_dir;

} // namespace

TEST_F(FlacDecoderTest, DurationRoundsUpToTheNextWholeSecond)
{
    // Pins the input to exactly 441000 frames, so the duration below cannot be explained by a few
    // extra samples.
    ASSERT_EQ(wxS("441000"), test::CaptureShell("metaflac --show-total-samples " + test::ShellQuote(File("ten.flac"))));
    MediaDecoder decoder;
    ASSERT_TRUE(decoder.Open(File("ten.flac")));
    // 441000 / 44100 is exactly 10, yet 11 is expected: a whole number of seconds also moves up to
    // the next one.
    EXPECT_EQ(11, decoder.GetDuration());
    EXPECT_EQ(2, decoder.GetChannels());
    EXPECT_EQ(44100, decoder.GetSampleRate());
    EXPECT_EQ(16, decoder.GetBitsPerSample());
    // Nothing comes from a container: libFLAC opened the file.
    EXPECT_TRUE(decoder.GetTitle().empty());
    EXPECT_TRUE(decoder.GetAlbum().empty());
    EXPECT_EQ(0, decoder.GetFileSize());
    EXPECT_EQ(0, decoder.GetBitRate());
    EXPECT_FALSE(decoder.IsAudioOpened());
    EXPECT_EQ(wxSize(0, 0), decoder.GetVideoSize());

    // The tagged fixture is opened the same way, whatever its letter case.
    const wxString upper = File("Tagged.FLAC");
    ASSERT_TRUE(wxCopyFile(test::FixturePath("song_tagged.flac"), upper));
    // Opens a second file on the same decoder, so the values of the first must be replaced: 11
    // becomes 4.
    ASSERT_TRUE(decoder.Open(upper));
    EXPECT_EQ(4, decoder.GetDuration());
    EXPECT_TRUE(decoder.GetTitle().empty());
}

// Mono is written as stereo with its one channel twice; 24-bit keeps its top
// 16 bits. The header always describes what was written.
TEST_F(FlacDecoderTest, DecodeToWaveMatchesTheReferenceDecoder)
{
    struct Case
    {
        wxString path;
        int channels;
        int bits;
    };
    const Case cases[] = {
        {test::FixturePath("song_plain.flac"), 2, 16},
        {File("mono.flac"), 1, 16},
        {File("s24.flac"), 2, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const std::vector<uint8_t> raw = ReferencePcm(c.path);
        // Bytes per source frame: 4 for 16-bit stereo, 2 for mono, 6 for 24-bit stereo.
        const int frameBytes = c.channels * c.bits / 8;
        std::vector<uint8_t> expected;
        for (size_t frame = 0; frame + frameBytes <= raw.size(); frame += frameBytes)
            for (int channel = 0; channel < 2; ++channel) {
                // The remainder maps both output channels to channel 0 for mono. For 24-bit
                // stereo, the second channel of frame 0 starts at byte 3; bytes 4 and 5 are kept
                // and the low byte 3 is dropped.
                const size_t sample = frame + (channel % c.channels) * (c.bits / 8);
                expected.push_back(raw[sample + c.bits / 8 - 2]);
                expected.push_back(raw[sample + c.bits / 8 - 1]);
            }

        FlacDecoder flac;
        ASSERT_TRUE(flac.Open(c.path));
        EXPECT_EQ(c.channels, flac.GetChannels());
        EXPECT_EQ(c.bits, flac.GetBitsPerSample());
        WaveBuffer wave;
        ASSERT_TRUE(flac.DecodeToWave(&wave, 0, nullptr, false));
        // Guards the reference itself, so that two empty or short results cannot pass as equal.
        ASSERT_EQ(SongBytes, expected.size());
        EXPECT_TRUE(Pcm(wave) == expected);

        const wxString out = File("decoded.wav");
        {
            // The enclosing block closes the stream, flushing it to disk before soxi reads the
            // file.
            std::ofstream file(out.utf8_string(), std::ios::binary);
            file.write(reinterpret_cast<const char*>(wave.GetHeader()), WaveBuffer::HeaderSize);
            file.write(reinterpret_cast<const char*>(wave.GetData()), wave.GetUsed());
        }
        EXPECT_EQ(wxS("3.000000"), test::CaptureShell("soxi -D " + test::ShellQuote(out)));
        EXPECT_EQ(wxS("2"), test::CaptureShell("soxi -c " + test::ShellQuote(out)));
        EXPECT_EQ(wxS("16"), test::CaptureShell("soxi -b " + test::ShellQuote(out)));
        EXPECT_EQ(wxS("44100"), test::CaptureShell("soxi -r " + test::ShellQuote(out)));
    }
}

TEST_F(FlacDecoderTest, SecondsLimitStopsEarlyAndRepeatDecodesAgree)
{
    FlacDecoder flac;
    ASSERT_TRUE(flac.Open(test::FixturePath("song_plain.flac")));
    WaveBuffer whole;
    ASSERT_TRUE(flac.DecodeToWave(&whole, 0, nullptr, false));
    ASSERT_EQ(SongBytes, whole.GetUsed());

    WaveBuffer again;
    // A negative limit means the same as 0, the whole song. The decoder is not reopened, so each
    // decode has to start again from the beginning.
    ASSERT_TRUE(flac.DecodeToWave(&again, -3, nullptr, false));
    EXPECT_TRUE(Pcm(again) == Pcm(whole));

    // One second asked: decoding stops once past two seconds of bytes.
    WaveBuffer first;
    ASSERT_TRUE(flac.DecodeToWave(&first, 1, nullptr, false));
    // One second is 44100 * 4 = 176400 bytes, so the result must lie between 352800 and 529200
    // bytes.
    EXPECT_GT(first.GetUsed(), 2u * 176400);
    EXPECT_LT(first.GetUsed(), SongBytes);
    EXPECT_TRUE(std::equal(first.GetData(), first.GetData() + first.GetUsed(), whole.GetData()));
}

TEST_F(FlacDecoderTest, ReportsProgressAndStopsWhenCancelled)
{
    FlacDecoder flac;
    ASSERT_TRUE(flac.Open(test::FixturePath("song_plain.flac")));

    RecordingProgress quiet;
    WaveBuffer wave;
    // With the last argument false, the progress object must not be called at all, even though one
    // is passed.
    ASSERT_TRUE(flac.DecodeToWave(&wave, 0, &quiet, false));
    EXPECT_EQ(0, quiet.starts);
    EXPECT_TRUE(quiet.positions.empty());
    EXPECT_EQ(0, quiet.finishes);

    RecordingProgress shown;
    ASSERT_TRUE(flac.DecodeToWave(&wave, 0, &shown, true));
    EXPECT_EQ(1, shown.starts);
    // The total is 882000, above the song's 529200 bytes, so the reported positions do not reach
    // it even in a complete decode.
    EXPECT_EQ(176400 * 5, shown.total);
    EXPECT_EQ(wxS("Decoding"), shown.GetMessage());
    ASSERT_FALSE(shown.positions.empty());
    EXPECT_EQ(0, shown.positions.front());
    EXPECT_TRUE(std::is_sorted(shown.positions.begin(), shown.positions.end()));
    EXPECT_LT(shown.positions.back(), int(SongBytes));
    EXPECT_EQ(1, shown.finishes);

    // A cancel is not a failure: the result is the decoder's own state, the
    // caller reads the flag.
    RecordingProgress cancelling(1);
    EXPECT_TRUE(flac.DecodeToWave(&wave, 0, &cancelling, true));
    EXPECT_TRUE(ProgressCallback::IsCancelled(&cancelling));
    EXPECT_GT(wave.GetUsed(), 0u);
    // The buffer still held the whole song from the decode before, so this also shows that a new
    // decode discards old contents. The bound is 264600 bytes, a second and a half.
    EXPECT_LT(wave.GetUsed(), SongBytes / 2);
    EXPECT_EQ(1, cancelling.finishes);
}

TEST_F(FlacDecoderTest, BrokenFilesFail)
{
    const wxString notFlac = File("not.flac");
    // WAV content under a .flac name: the extension alone must not make a file open.
    ASSERT_TRUE(wxCopyFile(test::FixturePath("song.wav"), notFlac));
    const wxString truncated = File("truncated.flac");
    const std::vector<uint8_t> whole = ReadBytes(test::FixturePath("song_plain.flac"));
    std::ofstream(truncated.utf8_string(), std::ios::binary)
        .write(reinterpret_cast<const char*>(whole.data()), whole.size() / 2);

    for (const wxString& path : {notFlac, File("missing.flac")}) {
        SCOPED_TRACE(path);
        FlacDecoder flac;
        EXPECT_FALSE(flac.Open(path));
        WaveBuffer wave;
        // Decoding after a failed open must report failure too.
        EXPECT_FALSE(flac.DecodeToWave(&wave, 0, nullptr, false));
        MediaDecoder decoder;
        EXPECT_FALSE(decoder.Open(path));
        EXPECT_EQ(0, decoder.GetDuration());
    }

    // The stream information promises three seconds; half a file cannot keep it.
    FlacDecoder flac;
    // Opening succeeds because the stream information sits at the front of the file; the loss
    // shows only while decoding.
    ASSERT_TRUE(flac.Open(truncated));
    WaveBuffer wave;
    EXPECT_FALSE(flac.DecodeToWave(&wave, 0, nullptr, false));
    EXPECT_LT(wave.GetUsed(), SongBytes);
}
