// Decoding songs to PCM and WAV files: every format the burner takes, the
// seconds limit, fixed output formats, cancels and broken input; files
// checked with sox and soxi.

#include "cd/AudioDecoder.h"
#include "core/ProgressCallback.h"
#include "core/ThreadRegistry.h"
#include "core/VDThread.h"
#include "tests/common/TestSupport.h"
#include "tests/metadata/MediaTestSupport.h"

#include <gtest/gtest.h>

#include <wx/filename.h>

#include <cmath>
#include <cstring>

namespace {

class AudioDecoderTest : public ::testing::Test
{
protected:
    // A 3-second 440 Hz stereo sine at 44.1 kHz in the given format.
    wxString Sine(const wxString& extension)
    {
        // The wave file is made on every call, since the other formats are encoded from it. Calls
        // within one test overwrite the same files in m_dir.
        const wxString wav = m_dir.File(wxS("sine.wav"));
        test::MustRun(wxS("sox -n -r 44100 -c 2 -b 16 ") + test::ShellQuote(wav) + wxS(" synth 3 sine 440 vol 0.5"));
        if (extension == wxS("wav"))
            return wav;
        const wxString target = m_dir.File(wxS("sine.") + extension);
        // Any extension other than wav, flac or mp3 ends up with oggenc, so a new format needs a
        // branch of its own here.
        if (extension == wxS("flac"))
            test::MustRun(wxS("flac -s -f -o ") + test::ShellQuote(target) + wxS(" ") + test::ShellQuote(wav));
        else if (extension == wxS("mp3"))
            test::MustRun(wxS("lame --quiet ") + test::ShellQuote(wav) + wxS(" ") + test::ShellQuote(target));
        else
            test::MustRun(wxS("oggenc -Q -o ") + test::ShellQuote(target) + wxS(" ") + test::ShellQuote(wav));
        return target;
    }

    static double Soxi(const wxString& option, const wxString& path)
    {
        double value = 0;
        test::CaptureShell(wxS("soxi ") + option + wxS(" ") + test::ShellQuote(path)).ToCDouble(&value);
        return value;
    }

    test::TempDir m_dir;
};

// Runs a decode on a worker whose stop was requested before it began.
class StoppedDecodeThread : public VDThread
{
public:
    StoppedDecodeThread(const wxString& path, bool* result) : m_path(path), m_result(result) {}

protected:
    ExitCode Entry() override
    {
        // Waits until the stop request is visible before decoding starts. Without this the short
        // file might be decoded completely before StopThread is called, and the result would
        // depend on timing.
        while (!TestDestroy())
            wxMilliSleep(1);
        AudioDecoder decoder;
        decoder.SetCancelSource(this);
        *m_result = decoder.Open(m_path) && decoder.DecodeToWave(0, nullptr, false);
        return nullptr;
    }
    void OnExit() override { LeaveRegistry(); }

private:
    wxString m_path;
    // Points at a local variable of the test, which must therefore outlive the thread and may be
    // read only after the thread has been stopped.
    bool* m_result;
};

} // namespace

TEST_F(AudioDecoderTest, EveryFormatBecomesA16BitWaveOfTheSameLength)
{
    for (const wxString extension : {wxS("wav"), wxS("flac"), wxS("mp3"), wxS("ogg")}) {
        AudioDecoder decoder;
        ASSERT_TRUE(decoder.Open(Sine(extension))) << extension;
        ASSERT_TRUE(decoder.DecodeToWave(0, nullptr, false)) << extension;
        const wxString saved = m_dir.File(extension + wxS("-decoded.wav"));
        ASSERT_TRUE(decoder.SaveWaveFile(saved)) << extension;
        EXPECT_EQ(Soxi(wxS("-r"), saved), 44100) << extension;
        EXPECT_EQ(Soxi(wxS("-c"), saved), 2) << extension;
        EXPECT_EQ(Soxi(wxS("-b"), saved), 16) << extension;
        // Lossy formats may add padding at either end: one MP3 frame of 1152 samples at 44.1 kHz
        // lasts about 0.026 seconds, so the tolerance has room for nearly two.
        EXPECT_NEAR(Soxi(wxS("-D"), saved), 3.0, 0.05) << extension;
    }
}

TEST_F(AudioDecoderTest, WaveSamplesAreTheSourceSamples)
{
    const wxString source = Sine(wxS("wav"));
    const wxString raw = m_dir.File(wxS("sine.raw"));
    // Raw output has no header, so the file holds nothing but samples and can be compared byte for
    // byte with the decoded buffer.
    test::MustRun(wxS("sox ") + test::ShellQuote(source) + wxS(" -t raw ") + test::ShellQuote(raw));
    const std::vector<uint8_t> expected = test::ReadBytes(raw);

    AudioDecoder decoder;
    ASSERT_TRUE(decoder.Open(source));
    ASSERT_TRUE(decoder.DecodeToWave(0, nullptr, false));
    const WaveBuffer& wave = decoder.GetWave();
    // The sizes must match before memcmp runs, because it reads expected.size() bytes from both
    // buffers. Three seconds come to 3 * 176400 = 529200 bytes.
    ASSERT_EQ(wave.GetUsed(), expected.size());
    EXPECT_EQ(std::memcmp(wave.GetData(), expected.data(), expected.size()), 0);
}

TEST_F(AudioDecoderTest, ASecondsLimitStopsOneSecondLater)
{
    for (const wxString extension : {wxS("wav"), wxS("mp3"), wxS("flac")}) {
        AudioDecoder decoder;
        ASSERT_TRUE(decoder.Open(Sine(extension)));
        ASSERT_TRUE(decoder.DecodeToWave(1, nullptr, false));
        // 44100 samples a second, 2 channels and 2 bytes each make 176400 bytes a second. A limit
        // of 1 should end at about 352800 bytes, well short of the 3 seconds in the file, so the
        // limit is what stops the decode.
        const double seconds = decoder.GetWave().GetUsed() / 176400.0;
        EXPECT_GE(seconds, 2.0) << extension;
        // The extra tenth of a second is 4410 samples per channel, enough for one FLAC block of
        // 4096 or one MP3 frame of 1152.
        EXPECT_LE(seconds, 2.1) << extension;  // at most one packet more
    }
}

TEST_F(AudioDecoderTest, MonoStaysMonoUnlessAFormatIsFixed)
{
    const wxString mono = m_dir.File(wxS("mono.mp3"));
    test::MustRun(wxS("sox -n -r 22050 -c 1 -b 16 ") + test::ShellQuote(m_dir.File(wxS("mono.wav"))) +
                  wxS(" synth 3 sine 440 && lame --quiet ") + test::ShellQuote(m_dir.File(wxS("mono.wav"))) + wxS(" ") +
                  test::ShellQuote(mono));
    struct Case
    {
        int rate, channels;  // the fixed format; 0 keeps the file's
        int expectedRate, expectedChannels;
    };
    for (const Case c : {Case{0, 0, 22050, 1}, Case{44100, 2, 44100, 2}}) {
        AudioDecoder decoder;
        // The output format is set before the file is opened, in the zero case too, which must
        // behave as if no format had been fixed.
        decoder.SetOutputFormat(c.rate, c.channels);
        ASSERT_TRUE(decoder.Open(mono));
        ASSERT_TRUE(decoder.DecodeToWave(0, nullptr, false));
        // The rate in the name keeps the two results apart: mono-0.wav and mono-44100.wav.
        const wxString saved = m_dir.File(wxString::Format(wxS("mono-%d.wav"), c.rate));
        ASSERT_TRUE(decoder.SaveWaveFile(saved));
        EXPECT_EQ(Soxi(wxS("-r"), saved), c.expectedRate);
        EXPECT_EQ(Soxi(wxS("-c"), saved), c.expectedChannels);
        EXPECT_NEAR(Soxi(wxS("-D"), saved), 3.0, 0.06);
    }

    // FLAC decodes natively, so a fixed format converts afterwards.
    AudioDecoder flac;
    flac.SetOutputFormat(22050, 1);
    ASSERT_TRUE(flac.Open(Sine(wxS("flac"))));
    ASSERT_TRUE(flac.DecodeToWave(0, nullptr, false));
    EXPECT_EQ(flac.GetWave().GetSampleRate(), 22050);
    EXPECT_EQ(flac.GetWave().GetChannels(), 1);
    // Here a second is 22050 samples * 1 channel * 2 bytes = 44100 bytes, so the divisor is a byte
    // rate and not the source's sample rate.
    EXPECT_NEAR(flac.GetWave().GetUsed() / 44100.0, 3.0, 0.05);
}

TEST_F(AudioDecoderTest, CancelsAndBadInputGiveFalse)
{
    const wxString mp3 = Sine(wxS("mp3"));
    for (const wxString& path : {mp3, Sine(wxS("flac"))}) {
        ProgressCallback cancelled;
        // The flag is set before decoding begins and progress display is off, so a cancel has to
        // be honoured even when nothing is being shown.
        cancelled.m_cancelled = true;
        AudioDecoder decoder;
        ASSERT_TRUE(decoder.Open(path));
        EXPECT_FALSE(decoder.DecodeToWave(0, &cancelled, false)) << path;
    }

    ThreadRegistry registry;
    // Starts as true so that the check below passes only if the thread really ran its decode and
    // wrote false.
    bool stoppedResult = true;
    auto* thread = new StoppedDecodeThread(mp3, &stoppedResult);
    ASSERT_TRUE(thread->Start());
    // The result is read straight after this call, so the test depends on the thread having
    // finished by the time it returns.
    registry.StopThread(thread);
    EXPECT_FALSE(stoppedResult);

    const wxString jpeg = m_dir.File(wxS("photo.jpg"));
    test::MustRun(wxS("convert -size 64x48 xc:red ") + test::ShellQuote(jpeg));
    AudioDecoder picture;
    // The result of Open is left unchecked on purpose: an image may be turned down here or later,
    // but the decode must fail and leave the wave empty.
    picture.Open(jpeg);
    EXPECT_FALSE(picture.DecodeToWave(0, nullptr, false));
    EXPECT_EQ(picture.GetWave().GetUsed(), 0u);
}

TEST_F(AudioDecoderTest, ATruncatedFileKeepsTheAudioBeforeTheCut)
{
    std::vector<uint8_t> bytes = test::ReadBytes(Sine(wxS("mp3")));
    // Cuts the file in the middle, most likely inside a frame. At a constant bit rate half the
    // bytes hold half the time, hence about 1.5 of the 3 seconds, and the decode still counts as a
    // success.
    bytes.resize(bytes.size() / 2);
    const wxString cut = m_dir.File(wxS("cut.mp3"));
    ASSERT_TRUE(test::WriteBytes(cut, bytes));

    AudioDecoder decoder;
    ASSERT_TRUE(decoder.Open(cut));
    ASSERT_TRUE(decoder.DecodeToWave(0, nullptr, false));
    EXPECT_NEAR(decoder.GetWave().GetUsed() / 176400.0, 1.5, 0.15);
}

TEST_F(AudioDecoderTest, ASaveThatCannotBeMadeLeavesNoFile)
{
    AudioDecoder decoder;
    ASSERT_TRUE(decoder.Open(Sine(wxS("wav"))));
    ASSERT_TRUE(decoder.DecodeToWave(0, nullptr, false));
    // A regular file where the folder should be: not even root can write there.
    const wxString notAFolder = m_dir.File(wxS("plain"));
    // One byte is enough to make the path a regular file, so any path below it cannot be created.
    ASSERT_TRUE(test::WriteBytes(notAFolder, {1}));
    const wxString target = notAFolder + wxS("/out.wav");
    EXPECT_FALSE(decoder.SaveWaveFile(target));
    EXPECT_FALSE(wxFileName::Exists(target));
}

TEST_F(AudioDecoderTest, ProgressIsReportedOnlyWhenAsked)
{
    struct Recorder : ProgressCallback
    {
        void Start(int total, const wxChar* message) override
        {
            // The base class is called as well because GetMessage, checked at the end, is not
            // overridden here and has only the base class to get its text from.
            ProgressCallback::Start(total, message);
            started = total;
        }
        void SetProgress(int position) override { last = position; }
        void Finish() override { ++finished; }
        int started = 0, last = 0, finished = 0;
    };
    const wxString wav = Sine(wxS("wav"));
    for (const bool show : {true, false}) {
        Recorder progress;
        AudioDecoder decoder;
        ASSERT_TRUE(decoder.Open(wav));
        ASSERT_TRUE(decoder.DecodeToWave(0, &progress, show));
        EXPECT_EQ(progress.finished, show ? 1 : 0);
        // The last position equals the bytes decoded, so progress is counted in bytes of PCM and
        // not in seconds or in bytes of the source file.
        EXPECT_EQ(progress.last, show ? static_cast<int>(decoder.GetWave().GetUsed()) : 0);
        // The announced total is one second more than the 3-second file: 4 * 176400 = 705600
        // bytes, while the position ends near 529200. Finish therefore has to come without the
        // total being reached.
        EXPECT_EQ(progress.started, show ? 176400 * 4 : 0);
        EXPECT_EQ(progress.GetMessage(), show ? wxString(wxS("Decoding")) : wxString());
    }
}
