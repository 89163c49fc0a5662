// The libvlc player without a window: one shared instance and its command
// line, the error hook, the state rule of the back-end, and playing on a
// machine without a sound device.

#include "core/ProgramFolders.h"
#include "tests/ui/PlaybackSupport.h"
#include "ui/VLCInstance.h"
#include "ui/VLCPlayer.h"
#include "ui/wxVLCBackend.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/log.h>

#include <vlc/vlc.h>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Checks VLCPlayer and VLCInstance directly, and the table that turns libvlc states into the
// toolkit's. A player keeps its volume, window and event callbacks until its first Load brings up
// the shared libvlc instance, and Play then opens the media. Error texts come back through a plain
// function into g_errors, which the fixture empties for each test. The test without a sound device
// stays out of that fixture, because it must start libvlc itself, with its own sound settings
// already in the environment.
std::vector<std::string> g_errors;

void RecordError(const char* message)
{
    // The hook takes no context pointer, hence the global list; the text is copied into a string,
    // as libvlc's own message is cleared afterwards.
    g_errors.push_back(message);
}

class VLCPlayerTest : public testing::Test
{
protected:
    VLCPlayerTest()
    {
        test::UseSilentVLC();
        g_errors.clear();
    }
};

TEST_F(VLCPlayerTest, PlayersShareOneInstanceMadeFromTheFixedCommandLine)
{
    VLCPlayer first, second, third;
    for (VLCPlayer* player : {&first, &second, &third})
        ASSERT_TRUE(player->Load("/no/such/file.ogg"));
    ASSERT_NE(nullptr, VLCInstance::Get());
    EXPECT_EQ(VLCInstance::Get(), first.GetInstance());
    EXPECT_EQ(VLCInstance::Get(), second.GetInstance());
    EXPECT_EQ(VLCInstance::Get(), third.GetInstance());

    // The installed libvlc (3) no longer knows the plug-in folder option.
    const std::vector<std::string> expected{"-I",
                                            "dummy",
                                            "--ignore-config",
                                            "--no-video-title-show",
                                            "--no-color",
                                            "--no-media-library",
                                            "--no-mouse-events",
                                            "--aout=alsa",
                                            "--alsa-audio-device=null"};
    EXPECT_EQ(expected, VLCInstance::GetArguments());
    EXPECT_EQ(expected, VLCInstance::GetArguments("3.0.24 Vetinari"));
    EXPECT_EQ(expected, VLCInstance::GetArguments("2.2.8 Weatherwax"));
    std::vector<std::string> withPluginPath = expected;
    // Index 3 is just behind --ignore-config, with -I, dummy and that option at 0 to 2. Of the
    // versions tried here only 1.1.13 gets the folder; 2.2.8 and 3.0.24 do not.
    withPluginPath.insert(withPluginPath.begin() + 3,
                          "--plugin-path=" + GetProgramFolderPath(wxS("plugins")).utf8_string());
    EXPECT_EQ(withPluginPath, VLCInstance::GetArguments("1.1.13 The Luggage"));
    EXPECT_EQ(test::RuntimeDir() + wxS("/plugins"), GetProgramFolderPath(wxS("plugins")));
}

TEST_F(VLCPlayerTest, FailedCallsReachTheErrorHookAndLeaveNoMessageBehind)
{
    VLCPlayer player;
    // A media is only opened by Play; loading takes any name.
    ASSERT_TRUE(player.Load("/no/such/file.ogg"));
    EXPECT_FALSE(player.SetVolume(-5));
    EXPECT_TRUE(g_errors.empty()) << "no hook set yet";

    player.SetErrorHook(&RecordError);
    EXPECT_FALSE(player.SetVolume(-5));
    ASSERT_EQ(1u, g_errors.size());
    EXPECT_NE(std::string::npos, g_errors[0].find("olume")) << g_errors[0];
    // The player has cleared libvlc's message, so a later call cannot mistake it for its own.
    EXPECT_EQ(nullptr, libvlc_errmsg());

    EXPECT_EQ(0, player.GetLength());
    EXPECT_EQ(0, player.GetVideoWidth());
    EXPECT_EQ(libvlc_NothingSpecial, player.GetState());
}

TEST_F(VLCPlayerTest, VolumeIsThePlayersOwn)
{
    VLCPlayer one, two;
    ASSERT_TRUE(one.SetVolume(75));
    ASSERT_TRUE(two.SetVolume(120));
    EXPECT_EQ(75, one.GetVolume());
    EXPECT_EQ(120, two.GetVolume());
    // Kept when libvlc starts with the first media.
    ASSERT_TRUE(one.Load("/no/such/file.ogg"));
    ASSERT_TRUE(two.Load("/no/such/file.ogg"));
    EXPECT_EQ(75, one.GetVolume());
    EXPECT_EQ(120, two.GetVolume());
    ASSERT_TRUE(one.SetVolume(30));
    EXPECT_EQ(30, one.GetVolume());
}

// libvlc calls this on a thread of its own, so it only raises an atomic counter that the GUI
// thread polls.
void CountEnd(const libvlc_event_t*, void* count)
{
    ++*static_cast<std::atomic<int>*>(count);
}

// A program that plays nothing never starts libvlc; what a player was given
// before its first media (events, volume, window) holds once it starts.
TEST_F(VLCPlayerTest, LibvlcStartsWithTheFirstMediaAndTakesWhatWasGivenBefore)
{
    test::TempDir dir;
    const wxString tone = test::MakeTone(dir, wxS("tone.wav"), 1);
    VLCPlayer player;
    std::atomic<int> ends{0};
    ASSERT_TRUE(player.AttachEvent(&CountEnd, libvlc_MediaPlayerEndReached, &ends));
    ASSERT_TRUE(player.SetVolume(40));
    EXPECT_TRUE(player.SetWindow(0));
    EXPECT_EQ(nullptr, player.GetInstance());
    // With no media there is nothing to play: the call fails, starts no libvlc, and the state
    // reads as stopped instead of libvlc's NothingSpecial.
    EXPECT_FALSE(player.Play());
    EXPECT_EQ(libvlc_Stopped, player.GetState());
    EXPECT_EQ(nullptr, player.GetInstance());

    ASSERT_TRUE(player.Load(tone.utf8_str()));
    EXPECT_NE(nullptr, player.GetInstance());
    EXPECT_EQ(40, player.GetVolume());
    ASSERT_TRUE(player.Play());
    ASSERT_TRUE(test::PumpUntil([&] { return ends.load() == 1; }, 30000));

    // Played again once ended: over from the start, to a second end.
    ASSERT_TRUE(player.Play());
    // The tone lasts 1000 ms, so a time below 900 while playing shows a real start over and not a
    // player resting at the end of the first run.
    EXPECT_TRUE(test::PumpUntil([&] { return player.GetState() == libvlc_Playing && player.GetTime() < 900; }, 30000))
        << "state " << player.GetState() << " at " << player.GetTime() << " ms";
    EXPECT_TRUE(test::PumpUntil([&] { return ends.load() == 2; }, 30000));
}

// The messages logged while it lives, on any thread once flushed.
class LogRecorder : public wxLog
{
public:
    // SetActiveTarget returns the target it replaces, which is kept for the destructor to put
    // back; the highest level lets the less important messages through as well.
    LogRecorder() : m_previous(wxLog::SetActiveTarget(this)) { wxLog::SetLogLevel(wxLOG_Max); }
    ~LogRecorder() override { wxLog::SetActiveTarget(m_previous); }

    int Count(const char* part) const
    {
        // wxLog holds messages from other threads back until the main thread flushes, so without
        // this those from libvlc's threads would be missed.
        wxLog::FlushActive();
        int count = 0;
        for (const wxString& message : messages)
            count += message.Contains(part) ? 1 : 0;
        return count;
    }

    std::vector<wxString> messages;

protected:
    // The text comes with the time stamp and level prefix of wxLog's formatter, so Count looks for
    // a part and not for the whole message.
    void DoLogTextAtLevel(wxLogLevel, const wxString& message) override { messages.push_back(message); }

private:
    wxLog* m_previous;
};

// What the process writes to standard error while it lives.
class StderrCapture
{
public:
    explicit StderrCapture(const wxString& path) : m_path(path)
    {
        // The descriptor is swapped, not the stream, so C libraries writing to descriptor 2 are
        // caught as well; flushing first sends text already buffered to the old place.
        fflush(stderr);
        m_saved = dup(2);
        const int file = open(path.fn_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(file, 2);
        close(file);
    }
    ~StderrCapture() { Stop(); }

    wxString Stop()
    {
        // Restores only once: the test calls Stop and the destructor calls it again, when -1 shows
        // that descriptor 2 is already back.
        if (m_saved >= 0) {
            fflush(stderr);
            dup2(m_saved, 2);
            close(m_saved);
            m_saved = -1;
        }
        wxString text;
        wxFFile file(m_path, "rb");
        if (file.IsOpened())
            file.ReadAll(&text, wxConvUTF8);
        return text;
    }

private:
    wxString m_path;
    int m_saved = -1;
};

// Plays the file to its end; false when it does not end.
bool PlayToTheEnd(VLCPlayer& player, const wxString& path)
{
    return player.Load(path.utf8_str()) && player.Play() &&
           test::PumpUntil([&] { return player.GetState() == libvlc_Ended; }, 30000);
}

TEST(VLCPlayerWithoutSoundTest, NoSoundDeviceIsSaidOnceAndEveryPlayerGoesOnSilently)
{
    if (std::getenv("ZM_VLC_TEST_ARGS"))
        GTEST_SKIP() << "libvlc of this process was started with a silent output";
    test::TempDir dir;
    // No sound device: ALSA knows of none, and no sound server answers.
    wxFFile(dir.File(wxS("alsa.conf")), "w").Close();
    // Both variables must be set before the first Load below, since the sound libraries read them
    // when libvlc first tries its outputs.
    setenv("ALSA_CONFIG_PATH", dir.File(wxS("alsa.conf")).utf8_str(), 1);
    setenv("PULSE_SERVER", dir.File(wxS("no-server")).utf8_str(), 1);
    const wxString tone = test::MakeTone(dir, wxS("tone.wav"), 1);
    LogRecorder log;
    StderrCapture errors(dir.File(wxS("stderr.txt")));

    VLCPlayer player;
    ASSERT_TRUE(PlayToTheEnd(player, tone));
    // The message may come from another thread after the playback has ended, so it is waited for
    // before the tries are counted.
    ASSERT_TRUE(test::PumpUntil([&] { return log.Count("No audio output") > 0; }));
    // The first try of each output was logged; after it, nothing more.
    const int tries = log.Count("ALSA") + log.Count("audio output");
    // A message with both words counts twice, and the No audio output line counts in the second
    // term; this does no harm, as the same sum is compared again below.
    EXPECT_GT(tries, 0);
    ASSERT_TRUE(PlayToTheEnd(player, tone));
    VLCPlayer later;
    ASSERT_TRUE(PlayToTheEnd(later, tone));
    EXPECT_TRUE(VLCInstance::IsWithoutSound());
    EXPECT_EQ(1, log.Count("No audio output"));
    EXPECT_EQ(tries, log.Count("ALSA") + log.Count("audio output"));
    EXPECT_EQ(wxString(), errors.Stop());
}

TEST(VLCBackendStateTest, OnlyPlayingAndPausedAreToldApart)
{
    const struct
    {
        int vlc;
        wxMediaState state;
    } cases[] = {{libvlc_NothingSpecial, wxMEDIASTATE_STOPPED}, {libvlc_Opening, wxMEDIASTATE_STOPPED},
                 {libvlc_Buffering, wxMEDIASTATE_STOPPED},      {libvlc_Playing, wxMEDIASTATE_PLAYING},
                 {libvlc_Paused, wxMEDIASTATE_PAUSED},          {libvlc_Stopped, wxMEDIASTATE_STOPPED},
                 {libvlc_Ended, wxMEDIASTATE_STOPPED},          {libvlc_Error, wxMEDIASTATE_STOPPED}};
    for (const auto& c : cases)
        EXPECT_EQ(c.state, wxVLCBackend::MediaStateOf(c.vlc)) << "libvlc state " << c.vlc;
}

} // namespace
