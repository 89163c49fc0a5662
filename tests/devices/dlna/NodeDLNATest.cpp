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

// The box is shown whatever the log is set to: with the log going to its
// file (recorded here), the user is still told.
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
    test::RecordingUserInterface ui;
    test::RecordingLog log;
    // The server answers, though not with a photo.
    EXPECT_FALSE(node.LoadFullImage(&holder, missing, wxS("image/jpeg")));
    EXPECT_TRUE(ui.messages.empty());
    // Killed without a word.
    server.reset();
    EXPECT_FALSE(node.LoadFullImage(&holder, gone, wxS("image/jpeg")));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, wxS("Den Server cannot be reached: the photo was not fetched."));
    EXPECT_EQ(log.Texts(wxLOG_Error), wxString());
}

} // namespace
