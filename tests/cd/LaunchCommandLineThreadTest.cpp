// Running CD tools: lines and raw bytes of both streams, cancelling a tool
// with what it started, refusing the application's close, failed launches,
// and the whole text of background runs and synchronous captures.

#include "cd/LaunchCommandLineListener.h"
#include "cd/LaunchCommandLineThread.h"
#include "core/ThreadRegistry.h"
#include "tests/common/ProcessStat.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/crt.h>
#include <wx/ffile.h>
#include <wx/thread.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Records every callback under one mutex, since the worker reports while the test thread waits.
// The fields are public and read without the lock, so a test should first wait for the worker's
// end. Finishes and thread exits are counted, not flagged, so that a second report would be
// noticed.
class RecordingListener : public LaunchCommandLineListener
{
public:
    void OnOutputData(const char* data, int size) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        outputBytes.append(data, size);
        largestChunk = std::max(largestChunk, size);
    }
    void OnErrorData(const char* data, int size) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        errorBytes.append(data, size);
    }
    void OnOutputLine(wxString line) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        outputLines.push_back(line);
    }
    void OnErrorLine(wxString line) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        errorLines.push_back(line);
    }
    void OnCommandFinished() override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++finished;
    }
    void OnCommandOutput(wxString text) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        texts.push_back(text);
        // Tells which thread delivered the text; the background run has to deliver on the main
        // one.
        onGuiThread = wxThread::IsMain();
        m_changed.notify_all();
    }
    void OnThreadExit() override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++threadExits;
        m_changed.notify_all();
    }

    // The worker reported its end (or the time ran out).
    bool WaitForThreadExit()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // This blocks without handling events. A test that expects a delivery on the GUI thread
        // has to pump events first, or the delivery could not happen during the wait.
        return m_changed.wait_for(lock, std::chrono::seconds(20), [&] { return threadExits > 0; });
    }

    std::string outputBytes;
    std::string errorBytes;
    int largestChunk = 0;
    std::vector<wxString> outputLines;
    std::vector<wxString> errorLines;
    std::vector<wxString> texts;
    bool onGuiThread = false;
    int finished = 0;
    int threadExits = 0;

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
};

class LaunchCommandLineThreadTest : public ::testing::Test
{
protected:
    // A worker tells its listener of its end before it has really ended: the
    // registry waits for the rest before it goes with the fixture.
    void TearDown() override { EXPECT_TRUE(m_registry.StopAllThreads()); }

    // A shell script in the test's folder, run by sh.
    wxString Script(const wxString& name, const wxString& body)
    {
        // The file is closed when the function returns, so sh finds the whole script.
        const wxString path = m_dir.File(name);
        wxFFile file(path, wxS("w"));
        file.Write(body);
        return path;
    }

    static wxArrayString Args(std::initializer_list<wxString> words)
    {
        wxArrayString args;
        for (const wxString& word : words)
            args.Add(word);
        return args;
    }

    // Runners started in a test are registered here, so HasThread can tell whether one is still
    // around.
    ThreadRegistry m_registry;
    test::TempDir m_dir;
};

// Alive and not a zombie left for an init that may never reap it.
bool ProcessExists(long pid)
{
    return test::IsProcessRunning(static_cast<pid_t>(pid));
}

} // namespace

// The script's output holds a CR, a CR LF and an LF. Each counts as one line end and reaches the
// listener as "\n", so no empty line appears between b and c. Without raw mode the data callback
// for output stays silent.
TEST_F(LaunchCommandLineThreadTest, PolledLinesOfBothStreamsThenOneFinish)
{
    const wxString script = Script(wxS("lines.sh"), wxS("printf 'a\\rb\\r\\nc\\n'\nprintf 'e1\\n' >&2\n"));
    RecordingListener listener;
    auto* runner = new LaunchCommandLineThread(wxS("sh"), Args({script}), &listener, true);
    ASSERT_TRUE(runner->Start());
    ASSERT_TRUE(listener.WaitForThreadExit());

    EXPECT_EQ(listener.outputLines, (std::vector<wxString>{"a\n", "b\n", "c\n"}));
    EXPECT_EQ(listener.errorLines, std::vector<wxString>{"e1\n"});
    EXPECT_EQ(listener.finished, 1);
    EXPECT_EQ(listener.threadExits, 1);
    EXPECT_TRUE(listener.outputBytes.empty());
}

TEST_F(LaunchCommandLineThreadTest, RawModeDeliversEveryByteInSmallChunksAndNoLines)
{
    // Random bytes include NULs, line ends and invalid UTF-8, which any text handling on the way
    // would change. A mebibyte also takes many reads to pass through.
    const wxString input = m_dir.File(wxS("random.bin"));
    ASSERT_EQ(test::RunShell(wxS("head -c 1048576 /dev/urandom > '") + input + wxS("'")), 0);
    RecordingListener listener;
    auto* runner = new LaunchCommandLineThread(wxS("cat"), Args({input}), &listener, true);
    runner->SetFlags(3);
    ASSERT_TRUE(runner->Start());
    ASSERT_TRUE(listener.WaitForThreadExit());

    wxFFile file(input, wxS("rb"));
    std::string expected(1048576, '\0');
    ASSERT_EQ(file.Read(expected.data(), expected.size()), expected.size());
    // The comparison is made inside EXPECT_TRUE, so a failure does not print two strings of a
    // mebibyte each.
    EXPECT_TRUE(listener.outputBytes == expected);
    EXPECT_LE(listener.largestChunk, 4096);
    EXPECT_TRUE(listener.outputLines.empty());
    EXPECT_TRUE(listener.errorLines.empty());
    EXPECT_EQ(listener.finished, 1);
}

TEST_F(LaunchCommandLineThreadTest, CancelKillsTheToolWithWhatItStartedAndReportsNoFinish)
{
    // The script writes its own pid ($$) and that of its background sleep ($!) to this file. The
    // second sleep keeps the shell itself alive until the cancel.
    const wxString pids = m_dir.File(wxS("pids"));
    const wxString script = Script(wxS("sleeper.sh"),
                                   wxS("sleep 30 &\necho $$ $! > '") + pids + wxS("'\necho started\nsleep 30\n"));
    RecordingListener listener;
    auto* runner = new LaunchCommandLineThread(wxS("sh"), Args({script}), &listener, true);
    ASSERT_TRUE(runner->Start());
    long shellPid = 0;
    long childPid = 0;
    // The shell creates the file before it writes to it, so existence is not enough. The wait goes
    // on until both numbers can be read, with the file opened anew at each try.
    ASSERT_TRUE(test::PumpUntil([&] {
        wxString text;
        wxFFile file;
        return wxFileExists(pids) && file.Open(pids, wxS("r")) && file.ReadAll(&text) && wxSscanf(text, wxS("%ld %ld"), &shellPid, &childPid) == 2;
    }));

    EXPECT_TRUE(runner->Cancel());
    ASSERT_TRUE(listener.WaitForThreadExit());
    EXPECT_FALSE(ProcessExists(shellPid));
    // The tool's own child is not ours to reap; its kill lands a moment later.
    EXPECT_TRUE(test::PumpUntil([&] { return !ProcessExists(childPid); }));
    // A cancelled run reports the end of its thread but no finish, which is how a listener can
    // tell it from a tool that ended by itself.
    EXPECT_EQ(listener.finished, 0);
    EXPECT_EQ(listener.threadExits, 1);
    // The runner is gone: nothing may be called on it, only its pointer compared.
    EXPECT_FALSE(GetThreadRegistry()->HasThread(runner));
}

TEST_F(LaunchCommandLineThreadTest, AToolThatMayNotBeLeftRefusesTheCloseWithItsMessage)
{
    // Takes the message in place of a real dialog, so its text and caption can be checked.
    test::RecordingUserInterface ui;
    RecordingListener listener;
    auto* runner = new LaunchCommandLineThread(wxS("sleep"), Args({wxS("30")}), &listener, true);
    runner->SetMayExit(false);
    ASSERT_TRUE(runner->Start());

    EXPECT_FALSE(m_registry.StopAllThreads());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, wxS("Cannot exit application."));
    EXPECT_EQ(ui.messages[0].caption, wxS("Message"));
    EXPECT_TRUE(m_registry.HasThread(runner));

    // Without this cancel the sleep would still be running in TearDown, where StopAllThreads would
    // be refused again.
    EXPECT_TRUE(runner->Cancel());
    EXPECT_TRUE(listener.WaitForThreadExit());
}

TEST_F(LaunchCommandLineThreadTest, AMissingProgramFailsToStartAndTheWorkerEnds)
{
    RecordingListener listener;
    auto* runner = new LaunchCommandLineThread(m_dir.File(wxS("no-such-tool")), wxArrayString(), &listener, true);
    // Even a failed start reports one finish and one thread exit. The runner leaves the registry
    // by itself, possibly after the exit was reported, which is why the last check pumps.
    EXPECT_FALSE(runner->Start());
    ASSERT_TRUE(listener.WaitForThreadExit());
    EXPECT_EQ(listener.finished, 1);
    EXPECT_TRUE(test::PumpUntil([&] { return !m_registry.HasThread(runner); }));
}

TEST_F(LaunchCommandLineThreadTest, CaptureReadsBothStreamsWhileTheToolRunsAndAlternatesTheirLines)
{
    // 200 KiB is more than a pipe holds: a capture that waits first would hang.
    const wxString script = Script(wxS("talk.sh"),
                                   wxS("i=0\nwhile [ $i -lt 3200 ]; do printf '%063d\\n' $i; i=$((i+1)); done\n"
                                       "echo err1 >&2\necho err2 >&2\necho err3 >&2\nexit 7\n"));
    // Runners used just for a capture or their command line live on the stack. Those passed to
    // Start are made with new, as their thread outlasts the call.
    LaunchCommandLineThread runner(wxS("sh"), Args({script}), nullptr, false);
    const wxString text = runner.RunAndCapture(true);
    EXPECT_EQ(runner.GetExitCode(), 7);

    // The last line end is removed first, or the split would yield an empty item at the end. The
    // escape character 0 keeps wxSplit from treating backslashes specially.
    const wxArrayString lines = wxSplit(text.BeforeLast(wxS('\n')), wxS('\n'), 0);
    // 3200 numbered lines and three error lines. They are merged in turn, one from each stream,
    // whatever their timing: number 0, err1, number 1, err2, number 2, err3. After that the
    // numbers go on alone, so number 3199 ends at index 3202.
    ASSERT_EQ(lines.size(), 3203u);
    EXPECT_EQ(lines[0], wxString::Format(wxS("%063d"), 0));
    EXPECT_EQ(lines[1], wxS("err1"));
    EXPECT_EQ(lines[2], wxString::Format(wxS("%063d"), 1));
    EXPECT_EQ(lines[3], wxS("err2"));
    EXPECT_EQ(lines[5], wxS("err3"));
    EXPECT_EQ(lines[3202], wxString::Format(wxS("%063d"), 3199));
    EXPECT_TRUE(text.EndsWith(wxS("\n")));

    LaunchCommandLineThread silent(wxS("true"), wxArrayString(), nullptr, false);
    EXPECT_EQ(silent.RunAndCapture(true), wxString());
    LaunchCommandLineThread unwaited(wxS("sh"), Args({script}), nullptr, false);
    // Without waiting there is no text to return, although the same script prints plenty.
    EXPECT_EQ(unwaited.RunAndCapture(false), wxString());
}

TEST_F(LaunchCommandLineThreadTest, BackgroundRunDeliversItsWholeTextOnceOnTheGuiThread)
{
    const wxString script = Script(wxS("bg.sh"), wxS("echo one\necho two >&2\necho three\n"));
    struct Run
    {
        wxString program;
        wxArrayString args;
        wxString text;
    };
    // "two" comes from standard error and falls between the two output lines by the same
    // alternation. A tool that prints nothing must still deliver one text, an empty one.
    const Run runs[] = {
        {wxS("sh"), Args({script}), wxS("one\ntwo\nthree\n")},
        {wxS("true"), wxArrayString(), wxString()},
    };
    for (const Run& run : runs) {
        RecordingListener listener;
        auto* runner = new LaunchCommandLineThread(run.program, run.args, &listener, false);
        ASSERT_TRUE(runner->Start());
        // The text arrives through the event loop, so events are pumped before the blocking wait
        // below.
        ASSERT_TRUE(test::PumpUntil([&] { return !listener.texts.empty(); })) << run.program;
        ASSERT_TRUE(listener.WaitForThreadExit());
        // One more round of events gives a second delivery the chance to arrive, which the
        // comparison with a single text would then catch.
        test::PumpEventsOnce();
        EXPECT_EQ(listener.texts, std::vector<wxString>{run.text}) << run.program;
        EXPECT_TRUE(listener.onGuiThread);
        EXPECT_EQ(listener.finished, 0) << "background runs report their text, not a finish";
    }
}

TEST_F(LaunchCommandLineThreadTest, CommandLineForLogsQuotesWordsThatNeedIt)
{
    LaunchCommandLineThread runner(wxS("wodim"), Args({wxS("dev=/dev/sr0"), wxS("a b.wav"), wxS("x\"; rm -rf y")}),
                                   nullptr, true);
    // A word with a space or a quote is put in quotes, and a quote inside it gets a backslash. The
    // plain dev= word stays as it is. The runner is not started for this.
    EXPECT_EQ(runner.GetCommandLine(), wxS("wodim dev=/dev/sr0 \"a b.wav\" \"x\\\"; rm -rf y\""));
}

TEST_F(LaunchCommandLineThreadTest, AToolThatClosesItsOutputEarlyEndsOnItsOwnWithItsExitCode)
{
    // Were the runner to kill it once its pipes ended, the code would be -1.
    const wxString script = Script(wxS("quiet.sh"), wxS("echo bye\nexec >/dev/null 2>&1\nsleep 0.3\nexit 3\n"));
    // Reads the exit code inside the finish callback, while the runner still exists.
    struct CodeListener : RecordingListener
    {
        void OnCommandFinished() override
        {
            exitCode = runner->GetExitCode();
            RecordingListener::OnCommandFinished();
        }
        LaunchCommandLineThread* runner = nullptr;
        int exitCode = -2;
    } listener;
    // The pointer is stored before Start, so the callback cannot meet a null runner.
    listener.runner = new LaunchCommandLineThread(wxS("sh"), Args({script}), &listener, true);
    ASSERT_TRUE(listener.runner->Start());
    ASSERT_TRUE(listener.WaitForThreadExit());
    EXPECT_EQ(listener.exitCode, 3);
    EXPECT_EQ(listener.outputLines, std::vector<wxString>{"bye\n"});
}
