// Encoding ripped PCM to MP3 through the encoder library: bit rates, sample
// rates, a missing or incomplete library, and the rip thread that puts the
// file in place; files checked with ffprobe.

#include "cd/AudioTranscoder.h"
#include "cd/RipTranscodeThread.h"
#include "core/ProgressCallback.h"
#include "core/ThreadRegistry.h"
#include "core/ProgramFolders.h"
#include "metadata/WaveBuffer.h"
#include "tests/common/TestSupport.h"
#include "tests/metadata/MediaTestSupport.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// seconds of a 440 Hz sine, 16-bit, in the given format.
void FillSine(WaveBuffer& wave, int seconds, int rate, int channels)
{
    wave.SetSampleRate(rate);
    wave.SetChannels(channels);
    wave.SetBitsPerSample(16);
    std::vector<int16_t> samples(static_cast<size_t>(rate) * seconds * channels);
    // Dividing the index by the channel count gives the frame number, so all channels of a frame
    // get the same value: in stereo, samples 6 and 7 both belong to frame 3. The peak of 8000
    // stays well inside the 16-bit range.
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(8000 * std::sin(2 * M_PI * 440 * static_cast<double>(i / channels) / rate));
    // Append takes a length in bytes, two for each sample. Ten seconds of 44.1 kHz stereo are
    // 882000 samples and 1764000 bytes.
    wave.Append(samples.data(), static_cast<int>(samples.size() * 2));
}

// Counts failures and normal ends in one counter, so a check for 1 also catches a transcode that
// reports both or reports twice.
struct Outcome : ProgressCallback
{
    void Fail(const wxChar* message) override
    {
        failure = message;
        ++ends;
    }
    void Finish() override { ++ends; }
    wxString failure;
    std::atomic<int> ends{0};
};

wxString Probe(const wxString& path, const wxString& entries)
{
    // The output options drop section wrappers and keys, leaving one bare value per line. That is
    // why the tests compare with strings such as "mp3\n44100\n2\n160000".
    return test::CaptureShell(wxS("ffprobe -v error -select_streams a:0 -show_entries ") + entries +
                              wxS(" -of default=nw=1:nk=1 ") + test::ShellQuote(path));
}

// The library path is a static setting shared by all transcoders. The scope puts it back to empty
// even when an assertion leaves the test early, and it must be opened before the transcoder or rip
// that should use the named library.
class EncoderLibraryScope
{
public:
    explicit EncoderLibraryScope(const wxString& name)
    {
        AudioTranscoder::SetEncoderLibraryPath(GetProgramFolderPath(name));
    }
    ~EncoderLibraryScope() { AudioTranscoder::SetEncoderLibraryPath(wxString()); }
};

// How a rip ended; outlives the receiver, which the thread owns.
struct RipOutcome
{
    std::atomic<int> ends{0};
    wxString failure;  // written before ends counts the end
    std::atomic<bool> released{false};  // the thread has deleted its receiver: it is all but gone
};

struct Receiver : ProgressCallback
{
    explicit Receiver(RipOutcome& outcome) : m_outcome(outcome) {}
    ~Receiver() override { m_outcome.released = true; }
    void Fail(const wxChar* message) override
    {
        m_outcome.failure = message;
        // The atomic increment comes last so that a test thread which sees the new count can also
        // read the complete failure text.
        ++m_outcome.ends;
    }
    void Finish() override { ++m_outcome.ends; }
    RipOutcome& m_outcome;
};

// Rips with a temporary folder of their own, so what they leave is seen.
class RipTranscodeThreadTest : public ::testing::Test
{
protected:
    // m_temp and m_previousTemp are initialised before the body runs, so the old value is saved
    // before TMPDIR is replaced. It must be set before a rip is created if its temporary files are
    // to land in this folder.
    RipTranscodeThreadTest() : m_previousTemp(wxGetenv(wxS("TMPDIR"))) { wxSetEnv(wxS("TMPDIR"), m_temp.Path()); }
    ~RipTranscodeThreadTest() override
    {
        // The receiver hears the end before the thread has finished with
        // the folders and the registry this fixture is about to remove.
        if (m_outcome.ends.load())
            test::PumpUntil([&] { return m_outcome.released.load(); });
        // An empty saved value is treated as unset, since setting TMPDIR to an empty string is not
        // the same as having none.
        if (m_previousTemp.empty())
            wxUnsetEnv(wxS("TMPDIR"));
        else
            wxSetEnv(wxS("TMPDIR"), m_previousTemp);
    }

    wxArrayString TemporaryFiles()
    {
        wxArrayString files;
        // Without wxDIR_DIRS the listing stays in the top folder and does not descend into
        // subfolders.
        wxDir::GetAllFiles(m_temp.Path(), &files, wxEmptyString, wxDIR_FILES);
        return files;
    }

    test::TempDir m_temp;
    test::TempDir m_target;
    wxString m_previousTemp;
    ThreadRegistry m_registry;
    // Members go in reverse order, so this and the registry are destroyed before the two folders.
    // The receiver holds a reference to it, which is one more reason for the wait in the
    // destructor.
    RipOutcome m_outcome;
};

} // namespace

TEST(AudioTranscoder, EncodesConstantBitRateMp3WithoutAnInfoFrame)
{
    test::TempDir dir;
    WaveBuffer pcm;
    FillSine(pcm, 10, 44100, 2);
    AudioTranscoder transcoder;
    ASSERT_TRUE(transcoder.IsEncoderLoaded());
    const wxString mp3 = dir.File(wxS("track.mp3"));
    Outcome outcome;
    // 144 is not a Layer III bit rate, so the probe below must find the next one up, 160000 bits a
    // second.
    ASSERT_TRUE(transcoder.TranscodeTrack(&pcm, mp3, 144, &outcome));
    EXPECT_EQ(outcome.ends, 1);
    EXPECT_TRUE(outcome.failure.empty());

    EXPECT_EQ(Probe(mp3, wxS("stream=codec_name,sample_rate,channels,bit_rate")), wxS("mp3\n44100\n2\n160000"));
    double duration = 0;
    Probe(mp3, wxS("format=duration")).ToCDouble(&duration);
    EXPECT_NEAR(duration, 10.0, 0.05);
    // Constant bit rate: no Xing or Info frame in front of the audio.
    const std::vector<uint8_t> bytes = test::ReadBytes(mp3);
    // At 160 kbit/s and 44.1 kHz a frame takes about 144 * 160000 / 44100 = 522 bytes, so 600
    // bytes cover the whole first frame, where such a tag would sit. The minimum keeps the range
    // valid for a shorter file.
    const std::string head(bytes.begin(), bytes.begin() + std::min<size_t>(bytes.size(), 600));
    EXPECT_EQ(head.find("Xing"), std::string::npos);
    EXPECT_EQ(head.find("Info"), std::string::npos);
}

TEST(AudioTranscoder, BitRatesRiseToTheNextLayerThreeRate)
{
    // Covers both ends and the steps between: 1 rises to the lowest rate, 33 goes past 32 to 40,
    // exact rates stay as they are, and 999 is held at 320.
    const std::pair<int, int> cases[] = {{1, 32}, {32, 32}, {33, 40}, {144, 160}, {160, 160}, {320, 320}, {999, 320}};
    for (const auto& [requested, used] : cases)
        EXPECT_EQ(AudioTranscoder::ChooseBitRate(requested), used) << requested;
}

TEST(AudioTranscoder, SampleRatesTheEncoderCannotTakeFailWithoutAFile)
{
    test::TempDir dir;
    struct Case
    {
        int rate;
        const char* failure;  // null: encodes
    };
    // Every case asks for 160 kbit/s, so the sample rate alone decides the outcome. The rates that
    // encode must also come out unchanged, which rules out silent resampling.
    const Case cases[] = {{11025, "Incompatible bitrate and samplerate"}, {8000, "Incompatible bitrate and samplerate"},
                          {7000, "Invalid samplerate"}, {22050, nullptr}, {48000, nullptr}};
    for (const Case& c : cases) {
        WaveBuffer pcm;
        FillSine(pcm, 1, c.rate, 2);
        AudioTranscoder transcoder;
        Outcome outcome;
        const wxString mp3 = dir.File(wxString::Format(wxS("%d.mp3"), c.rate));
        EXPECT_EQ(transcoder.TranscodeTrack(&pcm, mp3, 160, &outcome), c.failure == nullptr) << c.rate;
        if (c.failure) {
            EXPECT_EQ(outcome.failure, wxString(c.failure)) << c.rate;
            EXPECT_FALSE(wxFileName::Exists(mp3)) << c.rate;
        } else {
            EXPECT_EQ(Probe(mp3, wxS("stream=sample_rate")), wxString::Format(wxS("%d"), c.rate));
        }
    }
}

TEST(AudioTranscoder, MonoPcmIsEncodedAsMono)
{
    test::TempDir dir;
    WaveBuffer pcm;
    FillSine(pcm, 2, 44100, 1);
    AudioTranscoder transcoder;
    const wxString mp3 = dir.File(wxS("mono.mp3"));
    // A null callback is allowed: the return value then is the only report of success.
    ASSERT_TRUE(transcoder.TranscodeTrack(&pcm, mp3, 128, nullptr));
    EXPECT_EQ(Probe(mp3, wxS("stream=channels")), wxS("1"));
    double duration = 0;
    Probe(mp3, wxS("format=duration")).ToCDouble(&duration);
    EXPECT_NEAR(duration, 2.0, 0.06);
}

TEST(AudioTranscoder, AMissingOrIncompleteLibraryIsNotInstalled)
{
    test::TempDir dir;
    // A library that does not exist and the incomplete one must look alike to the caller, with the
    // same message and no encoder loaded.
    for (const wxString library : {wxS("no-such-library.so"), wxS("test_encoder_incomplete.so")}) {
        EncoderLibraryScope scope(library);
        AudioTranscoder transcoder;
        EXPECT_FALSE(transcoder.IsEncoderLoaded()) << library;
        WaveBuffer pcm;
        FillSine(pcm, 1, 44100, 2);
        Outcome outcome;
        EXPECT_FALSE(transcoder.TranscodeTrack(&pcm, dir.File(wxS("x.mp3")), 160, &outcome));
        EXPECT_EQ(outcome.failure, wxS("LAME encoder not installed")) << library;
    }
}

TEST_F(RipTranscodeThreadTest, ARipPutsTheWholeFileInPlace)
{
    const wxString target = m_target.File(wxS("01 Track.mp3"));
    auto* rip = new RipTranscodeThread(target, 160, 1, nullptr, new Receiver(m_outcome));
    // The wave is filled before Start, while only the test uses it. After Start the test leaves
    // the rip pointer alone and follows the rip through m_outcome.
    FillSine(*rip->GetWave(), 3, 44100, 2);
    ASSERT_TRUE(rip->Start());
    ASSERT_TRUE(test::PumpUntil([&] { return m_outcome.ends.load() == 1; }));
    EXPECT_TRUE(m_outcome.failure.empty());
    EXPECT_EQ(Probe(target, wxS("stream=codec_name,bit_rate")), wxS("mp3\n160000"));
    // Checked as soon as the end is heard, so the rip has to clear its temporary files before it
    // tells the receiver.
    EXPECT_TRUE(TemporaryFiles().empty());
}

TEST_F(RipTranscodeThreadTest, AFailedEncodeWritesNothingAndFailsWithItsMessage)
{
    test::RecordingUserInterface ui;
    EncoderLibraryScope scope(wxS("test_encoder_gated.so"));
    const wxString gate = m_target.File(wxS("gate"));
    // Set before the thread starts, so the encoder finds the gate's path when it runs. The gate
    // file itself does not exist yet, and that is what holds the encode.
    wxSetEnv(wxS("ZM_ENCODER_GATE"), gate);
    const wxString target = m_target.File(wxS("01 Track.mp3"));
    auto* rip = new RipTranscodeThread(target, 160, 1, nullptr, new Receiver(m_outcome));
    FillSine(*rip->GetWave(), 1, 44100, 2);
    ASSERT_TRUE(rip->Start());

    // Held in the encoder: the application may not close.
    EXPECT_FALSE(m_registry.StopAllThreads());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, wxS("Cannot exit application while ripping."));
    EXPECT_EQ(ui.messages[0].caption, wxS("Message"));

    // Creating the file lets the encoder go on, and only then can the failure arrive. The variable
    // is unset after that end, when the encoder no longer needs it.
    ASSERT_TRUE(test::WriteBytes(gate, {1}));
    ASSERT_TRUE(test::PumpUntil([&] { return m_outcome.ends.load() == 1; }));
    wxUnsetEnv(wxS("ZM_ENCODER_GATE"));
    EXPECT_EQ(m_outcome.failure, wxS("Could not initialize output stream"));
    EXPECT_FALSE(wxFileName::Exists(target));
    EXPECT_TRUE(TemporaryFiles().empty());
}

TEST_F(RipTranscodeThreadTest, WithoutTheEncoderTheReceiverLearnsWhy)
{
    EncoderLibraryScope scope(wxS("no-such-library.so"));
    const wxString target = m_target.File(wxS("02 Track.mp3"));
    auto* rip = new RipTranscodeThread(target, 160, 2, nullptr, new Receiver(m_outcome));
    FillSine(*rip->GetWave(), 1, 44100, 2);
    // Starting succeeds even without an encoder: the failure comes from the running thread,
    // through the receiver, and not from Start.
    ASSERT_TRUE(rip->Start());
    ASSERT_TRUE(test::PumpUntil([&] { return m_outcome.ends.load() == 1; }));
    EXPECT_EQ(m_outcome.failure, wxS("LAME encoder not installed"));
    EXPECT_FALSE(wxFileName::Exists(target));
    EXPECT_TRUE(TemporaryFiles().empty());
}
