// The libvlc player without a window: one shared instance and its command
// line, the error hook, the state rule of the back-end.

#include "core/ProgramFolders.h"
#include "tests/ui/PlaybackSupport.h"
#include "ui/VLCInstance.h"
#include "ui/VLCPlayer.h"
#include "ui/wxVLCBackend.h"

#include <gtest/gtest.h>

#include <vlc/vlc.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> g_errors;

void RecordError(const char* message)
{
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
    ASSERT_NE(nullptr, VLCInstance::Get());
    EXPECT_EQ(VLCInstance::Get(), first.GetInstance());
    EXPECT_EQ(VLCInstance::Get(), second.GetInstance());
    EXPECT_EQ(VLCInstance::Get(), third.GetInstance());

    const std::vector<std::string> expected{"-I",
                                            "dummy",
                                            "--ignore-config",
                                            "--plugin-path=" + GetProgramFolderPath(wxS("plugins")).utf8_string(),
                                            "--no-video-title-show",
                                            "--no-color",
                                            "--no-media-library",
                                            "--no-mouse-events",
                                            "--aout=alsa",
                                            "--alsa-audio-device=null"};
    EXPECT_EQ(expected, VLCInstance::GetArguments());
    EXPECT_EQ(test::RuntimeDir() + wxS("/plugins"), GetProgramFolderPath(wxS("plugins")));
}

TEST_F(VLCPlayerTest, FailedCallsReachTheErrorHookAndLeaveNoMessageBehind)
{
    VLCPlayer player;
    EXPECT_FALSE(player.Play());  // nothing loaded
    EXPECT_TRUE(g_errors.empty()) << "no hook set yet";

    player.SetErrorHook(&RecordError);
    EXPECT_FALSE(player.Play());
    ASSERT_EQ(1u, g_errors.size());
    EXPECT_NE(std::string::npos, g_errors[0].find("media")) << g_errors[0];
    EXPECT_EQ(nullptr, libvlc_errmsg());

    // A media is only opened by Play; loading takes any name.
    EXPECT_TRUE(player.Load("/no/such/file.ogg"));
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
