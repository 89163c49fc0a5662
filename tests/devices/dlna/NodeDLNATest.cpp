// A server's photo fetched by the node from a loopback server the test
// starts and kills.

#include "devices/NodeDLNA.h"

#include "core/JPEGFile.h"
#include "tests/app/RecordingLog.h"
#include "tests/common/LoopbackServer.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(NodeDLNATest, APhotoOfAServerThatCannotBeReachedSaysSoAndOtherFailuresDoNot)
{
    test::TempDir root;
    auto server = std::make_unique<test::LoopbackServer>(root.Path());
    ASSERT_TRUE(server->IsRunning());
    const wxString missing = server->Url("/missing");
    const wxString gone = server->Url("/file/photo.jpg");

    NodeDLNA node;
    node.SetName(wxS("Den Server"));
    JPEGFile holder;
    {
        // The server answers, though not with a photo.
        test::RecordingLog log;
        EXPECT_FALSE(node.LoadFullImage(&holder, missing, wxS("image/jpeg")));
        EXPECT_EQ(log.Texts(wxLOG_Error), wxString());
    }
    // Killed without a word.
    server.reset();
    test::RecordingLog log;
    EXPECT_FALSE(node.LoadFullImage(&holder, gone, wxS("image/jpeg")));
    EXPECT_EQ(log.Texts(wxLOG_Error), wxS("Den Server cannot be reached: the photo was not fetched.\n"));
}

} // namespace
