// The virtual displays tests start: one started in a network namespace of
// its own (as the media-server and offline cases are) leaves the displays of
// other tests alone, whose programs, run in namespaces of their own, reach
// them through their socket files only.

#include "tests/common/OwnDisplay.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/arrstr.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <cstdlib>

#include <sys/stat.h>

namespace {

ino_t SocketFile(const wxString& display)
{
    struct stat info {};
    const wxString path = wxS("/tmp/.X11-unix/X") + display.Mid(1);
    return stat(path.fn_str(), &info) == 0 && S_ISSOCK(info.st_mode) ? info.st_ino : 0;
}

TEST(OwnDisplay, AServerStartedInAnotherNetworkNamespaceTakesAnotherNumberAndLeavesThisOnesSocket)
{
    if (test::RunShell(wxS("unshare -n true")) != 0)
        GTEST_SKIP() << "network namespaces are not permitted here";
    wxString runner;
    ASSERT_TRUE(wxGetEnv(wxS("ZM_RUNTIME_DIR"), &runner));
    runner = wxFileName(runner, wxS("zm_test_runner")).GetFullPath();

    wxSetEnv(wxS("ZM_TEST_DISPLAY"), wxS("xvfb"));
    test::OwnDisplay display;
    ASSERT_TRUE(display.StartIfAsked());
    wxString ours;
    ASSERT_TRUE(wxGetEnv(wxS("DISPLAY"), &ours));
    const ino_t socket = SocketFile(ours);
    ASSERT_NE(0u, socket) << ours;

    const wxString theirs =
        test::CaptureShell(wxS("unshare -n ") + test::ShellQuote(runner) + wxS(" sh -c 'echo \"$DISPLAY\"'")).Trim();
    EXPECT_TRUE(theirs.StartsWith(wxS(":"))) << theirs;
    EXPECT_NE(ours.ToStdString(), theirs.ToStdString());
    EXPECT_EQ(socket, SocketFile(ours)) << "the socket file of " << ours << " was replaced";
    // A client in a namespace of its own still reaches this display.
    EXPECT_EQ(0, test::RunShell(wxS("unshare -n xdpyinfo -display ") + ours + wxS(" >/dev/null 2>&1")));
}

// Tests start by the dozen at once (ctest -j on a large machine): every one
// of them gets a display of its own. Each holds its display until all have
// one, so that no number is free again meanwhile.
TEST(OwnDisplay, SixteenStartedAtOnceEachGetADisplayOfTheirOwn)
{
    wxString runner;
    ASSERT_TRUE(wxGetEnv(wxS("ZM_RUNTIME_DIR"), &runner));
    runner = wxFileName(runner, wxS("zm_test_runner")).GetFullPath();
    test::TempDir served;
    const wxString holdUntilAllServe =
        wxString(wxS("xdpyinfo >/dev/null 2>&1 && touch \"$0/$$\" && echo \"$DISPLAY\"; ")) +
        wxS("for i in $(seq 600); do [ $(ls \"$0\" | wc -l) -ge 16 ] && break; sleep 0.1; done");
    wxString started =
        test::CaptureShell(wxS("for i in $(seq 16); do ZM_TEST_DISPLAY=xvfb ") + test::ShellQuote(runner) +
                           wxS(" sh -c ") + test::ShellQuote(holdUntilAllServe) + wxS(" ") +
                           test::ShellQuote(served.Path()) + wxS(" & done; wait"));
    wxArrayString displays = wxSplit(started.Trim(), '\n');
    displays.Sort();
    EXPECT_EQ(16u, displays.size()) << started;
    for (size_t i = 1; i < displays.size(); ++i)
        EXPECT_NE(displays[i - 1].ToStdString(), displays[i].ToStdString());
}

} // namespace
