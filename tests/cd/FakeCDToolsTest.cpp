// The stand-ins of the disc tools: their argument log, transcript replay and
// WAV streams, and that the runner hands arguments over without a shell.

#include "cd/LaunchCommandLineListener.h"
#include "cd/LaunchCommandLineThread.h"
#include "core/ThreadRegistry.h"
#include "tests/cd/FakeCDTools.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/filename.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>

#include <unistd.h>

using namespace std::string_literals;

namespace {

// Collects what one run delivers. Just the end flag is guarded by the mutex; the other fields are
// filled without a lock, so a test reads them after Run has returned. Run sees the flag under the
// same mutex, which makes everything written before OnThreadExit visible to the test.
class CollectingListener : public LaunchCommandLineListener
{
public:
    void OnOutputData(const char* data, int size) override { output.append(data, size); }
    void OnErrorData(const char* data, int size) override { error.append(data, size); }
    // The prefix tells the streams apart while one vector keeps the order in which their lines
    // arrived.
    void OnOutputLine(wxString line) override { lines.push_back(wxS("out ") + line); }
    void OnErrorLine(wxString line) override { lines.push_back(wxS("err ") + line); }
    // The exit code is copied here, while the runner still exists; after the end of its thread the
    // pointer may dangle.
    void OnCommandFinished() override { exitCode = runner->GetExitCode(); }
    void OnThreadExit() override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_ended = true;
        // Notified with the mutex still held, so the waiting Run cannot return and let the
        // listener be destroyed in the middle of this call.
        m_changed.notify_all();
    }

    // Runs the tool to its end through a polled runner.
    void Run(const wxString& program, const wxArrayString& args, uint32_t flags = 0)
    {
        // Nothing here deletes the runner, and the pointer must not be used once Run has returned.
        runner = new LaunchCommandLineThread(program, args, this, true);
        runner->SetFlags(flags);
        ASSERT_TRUE(runner->Start());
        std::unique_lock<std::mutex> lock(m_mutex);
        // The predicate also covers an end reported before the wait began. A failed ASSERT leaves
        // just Run, not the test that called it, so the checks there still run.
        ASSERT_TRUE(m_changed.wait_for(lock, std::chrono::seconds(30), [&] { return m_ended; }));
    }

    LaunchCommandLineThread* runner = nullptr;
    std::string output;
    std::string error;
    std::vector<wxString> lines;
    // A value no test expects, so a run that never reported its finish shows up as a wrong exit
    // code.
    int exitCode = -2;

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_ended = false;
};

wxArrayString Args(std::initializer_list<const char*> words)
{
    wxArrayString args;
    for (const char* word : words)
        args.Add(wxString::FromUTF8(word));
    return args;
}

// Copies four bytes in the machine's own order, which matches the little-endian WAV fields on a
// little-endian machine. memcpy allows any alignment; at + 4 must not pass the end of the bytes.
uint32_t Le32(const std::string& bytes, size_t at)
{
    uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

} // namespace

TEST(FakeCDTools, ArgumentsReachTheToolExactlyAndNoShellRuns)
{
    ThreadRegistry registry;
    test::FakeCDTools fakes({"wodim"});
    // Were a shell to read the last argument, it would remove this folder.
    test::TempDir work;
    const wxString victim = work.File(wxS("y"));
    ASSERT_TRUE(wxFileName::Mkdir(victim));
    // The "y" in the last argument is a relative path, so the tool has to run inside the work
    // folder for the check on the victim to mean anything. The old folder is restored before the
    // next ASSERT, which could leave the test early.
    const wxString oldCwd = wxGetCwd();
    ASSERT_TRUE(wxSetWorkingDirectory(work.Path()));

    CollectingListener listener;
    listener.Run(wxS("wodim"), Args({"dev=/dev/sr0", "a b.wav", "x\"; rm -rf y"}));
    wxSetWorkingDirectory(oldCwd);

    const auto calls = fakes.ReadCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].tool, wxS("wodim"));
    EXPECT_EQ(calls[0].args, (std::vector<std::string>{"dev=/dev/sr0", "a b.wav", "x\"; rm -rf y"}));
    EXPECT_EQ(calls[0].parentPid, static_cast<long>(getpid())) << "started straight from the program";
    EXPECT_TRUE(wxDirExists(victim));
    EXPECT_EQ(listener.exitCode, 0);
}

TEST(FakeCDTools, TranscriptsReplayLinesOfBothStreamsRawBytesAndTheExitCode)
{
    ThreadRegistry registry;
    test::FakeCDTools fakes({"wodim", "icedax", "genisoimage"});
    // The suffixes -cr and -crlf choose the line end, and -raw decodes escapes and adds no line
    // end. "when -burn" limits the lines after it to calls with that argument, and "when *" lifts
    // the limit. The doubled backslashes are for C++; the fake receives \x00 and decodes it
    // itself.
    fakes.SetScenario(wxS("# comment\n"
                          "out first\n"
                          "err-cr progress 1\n"
                          "pause 20\n"
                          "err-crlf progress 2\n"
                          "out-cr Track 01:   12 of  650 MB written\n"
                          "when -burn\n"
                          "out only when burning\n"
                          "when -never\n"
                          "out never\n"
                          "when *\n"
                          "out-raw \\x00\\xffz\\\\\\r\\n\n"
                          "exit 5\n"));
    for (const char* tool : {"wodim", "icedax", "genisoimage"}) {
        CollectingListener raw;
        raw.Run(wxString::FromUTF8(tool), Args({"-burn"}), LaunchCommandLineThread::RAW_OUTPUT);
        // The s suffix makes a std::string that keeps the embedded NUL; a plain literal would be
        // cut off there.
        EXPECT_EQ(raw.output, "first\nTrack 01:   12 of  650 MB written\ronly when burning\n\0\xff" "z\\\r\n"s) << tool;
        EXPECT_EQ(raw.error, "progress 1\rprogress 2\r\n") << tool;
        EXPECT_EQ(raw.exitCode, 5) << tool;
    }
    CollectingListener lines;
    lines.Run(wxS("icedax"), wxArrayString());
    EXPECT_EQ(lines.exitCode, 5);
    std::vector<wxString> errors;
    std::copy_if(lines.lines.begin(), lines.lines.end(), std::back_inserter(errors),
                 [](const wxString& line) { return line.StartsWith(wxS("err")); });
    // In line mode a CR and a CR LF both arrive as a single "\n". The error lines are compared
    // alone because the two streams are separate, and their lines may interleave differently from
    // run to run.
    EXPECT_EQ(errors, (std::vector<wxString>{wxS("err progress 1\n"), wxS("err progress 2\n")}));
    ASSERT_EQ(lines.lines.size(), 5u) << "the -burn section is left out";
    const auto calls = fakes.ReadCalls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[1].tool, wxS("icedax"));
    EXPECT_TRUE(calls[3].args.empty());
}

TEST(FakeCDTools, TheTocTranscriptArrivesInIcedaxsOwnLines)
{
    ThreadRegistry registry;
    test::FakeCDTools fakes({"icedax"});
    fakes.UseScenario(wxS("icedax-toc.txt"));
    CollectingListener listener;
    listener.Run(wxS("icedax"), Args({"-g", "-D", "/dev/sr0", "-J", "-v", "toc"}));
    ASSERT_EQ(listener.lines.size(), 10u);
    EXPECT_EQ(listener.lines[0], wxS("err Tracks:3 10:07.32\n"));
    EXPECT_EQ(listener.lines[7], wxS("err T02:   18425  3:48.10 audio linear copy_denied stereo title '' from ''\n"));
    EXPECT_EQ(listener.lines[9], wxS("err Leadout:  45557\n"));
}

TEST(FakeCDTools, WavStreamsCarryTheirHeadersAndTheSineOfEachTrack)
{
    ThreadRegistry registry;
    test::FakeCDTools fakes({"icedax"});
    struct Case
    {
        const char* scenario;
        bool headerPerTrack;
    };
    // Sectors of 2352 bytes are not a multiple of either chunk size, so chunks cross the border
    // between the tracks.
    for (const Case& c : {Case{"wav 3,2 chunk=1000\n", false}, Case{"wav 3,2 chunk=4096 header=each\n", true}}) {
        fakes.SetScenario(wxString::FromUTF8(c.scenario));
        CollectingListener listener;
        listener.Run(wxS("icedax"), wxArrayString(), LaunchCommandLineThread::RAW_OUTPUT);
        const std::string& wav = listener.output;
        const size_t sectors[] = {3, 2};
        const size_t headers = c.headerPerTrack ? 2 : 1;
        // Five sectors are 11760 bytes, which makes 11804 with one header and 11848 with two.
        ASSERT_EQ(wav.size(), 44 * headers + 5 * 2352) << c.scenario;

        size_t at = 0;
        for (int track = 1; track <= 2; ++track) {
            const size_t bytes = sectors[track - 1] * 2352;
            // A single header announces the data of both tracks, 11760 bytes. With one per track
            // they announce 7056 and 4704. The sample rate sits at offset 24 of the 44-byte header
            // and the data size at offset 40.
            if (track == 1 || c.headerPerTrack) {
                EXPECT_EQ(wav.substr(at, 4), "RIFF");
                EXPECT_EQ(wav.substr(at + 8, 8), "WAVEfmt ");
                EXPECT_EQ(Le32(wav, at + 24), 44100u);
                EXPECT_EQ(Le32(wav, at + 40), c.headerPerTrack ? bytes : 5 * 2352u);
                at += 44;
            }
            // A frame is four bytes, left sample then right, so a sector holds 588 frames. The
            // index restarts at 0 with each track, as SineSample expects.
            for (size_t frame = 0; frame < bytes / 4; ++frame) {
                int16_t left, right;
                std::memcpy(&left, wav.data() + at + frame * 4, 2);
                std::memcpy(&right, wav.data() + at + frame * 4 + 2, 2);
                ASSERT_EQ(left, test::FakeCDTools::SineSample(track, static_cast<long>(frame))) << track << ' ' << frame;
                ASSERT_EQ(right, left);
            }
            at += bytes;
        }
    }
}
