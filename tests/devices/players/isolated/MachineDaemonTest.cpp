// A music player daemon at the machine-wide places where mpd's own clients
// look when nothing names one: the system's socket /run/mpd/socket, then
// localhost:6600. Run by run_isolated.sh, whose namespaces give the test its
// own loopback and an empty /run.

#include "devices/players/CITunesRemoteWin.h"
#include "devices/players/MediaPlayerInterface.h"
#include "devices/players/PlayerCodes.h"

#include "tests/common/TestMpd.h"
#include "tests/common/TestSupport.h"
#include "tests/core/Sandbox.h"

#include <gtest/gtest.h>

#include <wx/memconf.h>

#include <string>

#include <unistd.h>

namespace {

std::string LinkOf(const char* path)
{
    char target[256] = {};
    const ssize_t length = readlink(path, target, sizeof target - 1);
    return length > 0 ? std::string(target, size_t(length)) : std::string();
}

// Network and mount namespaces other than the machine's, and nothing in
// /run: the daemons started here are seen by no one else.
bool IsIsolated()
{
    for (const char* kind : {"net", "mnt"}) {
        const std::string own = LinkOf((std::string("/proc/self/ns/") + kind).c_str());
        if (own.empty() || own == LinkOf((std::string("/proc/1/ns/") + kind).c_str()))
            return false;
    }
    return !wxFileName::Exists("/run/mpd");
}

class MachineDaemonTest : public testing::Test
{
protected:
    MachineDaemonTest()
        : m_previous(wxConfigBase::Set(new wxMemoryConfig)), m_host(wxS("MPD_HOST"), wxString(), true),
          m_port(wxS("MPD_PORT"), wxString(), true), m_runtime(wxS("XDG_RUNTIME_DIR"), wxString(), true)
    {
        wxConfigBase::Get()->Write("/Players/iTunesServer", wxString());
    }
    ~MachineDaemonTest() override { delete wxConfigBase::Set(m_previous); }

    static bool Installed()
    {
        MediaPlayerInterface player;
        return (player.Detect() & kPlayerITunes) != 0;
    }

    wxConfigBase* m_previous;
    test::ScopedEnv m_host;
    test::ScopedEnv m_port;
    test::ScopedEnv m_runtime;
};

} // namespace

TEST_F(MachineDaemonTest, TheSystemSocketComesBeforeTheLocalPort)
{
    ASSERT_TRUE(IsIsolated()) << "refusing to start daemons at the machine's own places";
    EXPECT_EQ(CITunesRemoteWin::GetServerAddress(), wxString());
    EXPECT_FALSE(Installed());

    test::TestMpd local(wxS("localhost:6600"));
    ASSERT_TRUE(local.Start());
    EXPECT_EQ(CITunesRemoteWin::GetServerAddress(), wxS("localhost:6600"));
    EXPECT_TRUE(Installed());
    CITunesRemoteWin proxy;
    EXPECT_EQ(proxy.Create(0, 0), kPlayerDone);

    test::TestMpd system(wxS("/run/mpd/socket"));
    ASSERT_TRUE(system.Start());
    EXPECT_EQ(CITunesRemoteWin::GetServerAddress(), wxS("/run/mpd/socket"));
    system.Stop();
    local.Stop();
    EXPECT_FALSE(Installed());
}
