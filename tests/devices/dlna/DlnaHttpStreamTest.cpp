// The media servers' streams follow redirects under the program's one
// policy, against the loopback server: ten at most, and none from a server
// to an address of this computer's networks of another kind.

#include "devices/dlna/DlnaHttpStream.h"

#include "tests/app/RecordingLog.h"
#include "tests/common/LoopbackServer.h"

#include <gtest/gtest.h>

#include <upnp/upnp.h>

#include <string>

namespace {

// url behind count redirects of the server.
std::string Redirected(const test::LoopbackServer& server, const wxString& url, int count)
{
    wxString chain = url;
    for (int i = 0; i < count; ++i)
        chain = server.Url("/goto/") + chain;
    return std::string(chain.utf8_str());
}

TEST(DlnaHttpStream, RedirectsFollowTheProgramsPolicy)
{
    test::TempDir dir;
    test::LoopbackServer server(dir.Path());
    ASSERT_TRUE(server.IsRunning());
    const struct
    {
        int redirects;
        bool opens;
    } cases[] = {{10, true}, {11, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.redirects);
        DlnaHttpStream stream;
        const int opened = stream.Open(Redirected(server, server.Url("/bytes/5"), c.redirects));
        EXPECT_EQ(c.opens, opened == 0) << opened;
        std::string body;
        if (c.opens) {
            EXPECT_EQ(0, stream.ReadWhole(body, 100));
            EXPECT_EQ(std::string("\x00\x01\x02\x03\x04", 5), body);
        }
    }

    test::RecordingLog log;
    DlnaHttpStream stream;
    const std::string url = Redirected(server, "http://169.254.169.254/latest/meta-data/", 1);
    EXPECT_LT(stream.Open(url), 0);
    EXPECT_TRUE(log.Texts(wxLOG_Warning).Contains(wxString::FromUTF8(url.c_str()))) << log.Texts(wxLOG_Warning);
}

} // namespace
