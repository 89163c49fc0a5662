// The Twitgoo and Twitpic nodes against the stand-in service: the listing
// page by page and where it ends, what each picture takes from its page,
// uploads with their form parts and error answers, stopped uploads, and the
// sign-in dialog under Xvfb.

#include "core/CIPhoto.h"
#include "core/CIVideo.h"
#include "core/ContentList.h"
#include "core/NodeRegistry.h"
#include "core/ThreadRegistry.h"
#include "tests/app/RecordingLog.h"
#include "tests/core/NodeFakes.h"
#include "tests/devices/import/PanelFixture.h"
#include "tests/web/WebFixture.h"
#include "tests/web/WebTestSupport.h"
#include "web/LoginDialog.h"
#include "web/NodeTwitgoo.h"
#include "web/NodeTwitpic.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/textctrl.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

class TwitterPicturesTest : public test::StandInTest
{
protected:
    void SetUp() override
    {
        // An ASSERT in the base SetUp returns from that function alone. The wrapper passes the
        // failure on, so that nothing below works with a half-prepared configuration or service.
        ASSERT_NO_FATAL_FAILURE(StandInTest::SetUp());
        wxConfigBase& config = m_config.Get();
        config.Write(kWebLoginKeyEntry, wxS("QNVPSHGBZ"));
        // Both sites share one base address, so uploads of either node land under the same path in
        // the recorded requests.
        for (const char* entry : {"/ServiceURLs/TwitgooSite", "/ServiceURLs/TwitpicSite"})
            config.Write(entry, m_service.Base());
        config.Write(wxS("/ServiceURLs/TwitgooHome"), wxS("https://goo.example/home"));
        config.Write(wxS("/ServiceURLs/TwitpicHome"), wxS("https://pic.example/home"));
    }

    // Signs node in as user with the saved "Twitter" login, without a window.
    void SignIn(NodeTwitterPictures& node, const wxString& user)
    {
        // The & in the password is there for the upload test, which looks for the whole text
        // s3cret&pw in a form part. A value cut or escaped at the & would fail there.
        ASSERT_TRUE(LoginDialog::WriteSavedLogin(wxS("Twitter"), wxString(), user, wxS("s3cret&pw")));
        ASSERT_TRUE(node.Login(nullptr, false));
        ASSERT_TRUE(node.IsReady());
    }

    CIPhoto* MakeDiskPhoto(const wxString& name)
    {
        return test::AddPhotoFile(m_disk, m_dir.File(name));
    }

    // As fixture members, the disk node and the recorder outlive the nodes that a test body
    // creates on its stack.
    test::FileNode m_disk;
    test::RecordingUserInterface m_ui;
};

} // namespace

TEST_F(TwitterPicturesTest, TwitgooListsPageByPageUntilAnEmptyMedia)
{
    NodeTwitgoo node;
    EXPECT_TRUE(node.GetKindBits() & ZoltNode::KIND_TWITGOO);
    EXPECT_EQ(node.GetIconName(), wxS("icon_twitgoo.png"));
    EXPECT_FALSE(node.HasVideos());
    EXPECT_FALSE(node.CanCreateAlbums());
    SignIn(node, wxS("tester"));
    // The saved login is taken as it stands. A wrong name or password therefore shows up at the
    // first listing or upload, as the error tests below rely on.
    EXPECT_TRUE(m_service.Requests().empty()) << "signing in asks the service nothing";

    ContentList* photos = node.LoadPhotos(nullptr);
    ASSERT_NE(photos, nullptr);
    const auto pages = m_service.RequestsTo("/api/user/timeline/tester", true);
    ASSERT_EQ(pages.size(), 3u);
    // The index starts at 0 and the pages at 1, so i = 2 looks for page=3. The quotes around the
    // query make it the whole query: page=1 can't match page=10 or hide a further parameter.
    for (size_t i = 0; i < pages.size(); ++i)
        EXPECT_NE(pages[i].find("\"query\": \"page=" + std::to_string(i + 1) + "\""), std::string::npos);
    ASSERT_EQ(photos->GetCount(), 3) << "the picture after the empty media is not read";
    auto* first = static_cast<CIPhoto*>(photos->GetItem(0));
    EXPECT_EQ(first->GetPath(), m_service.Base() + wxS("/file/g1.jpg"));
    EXPECT_EQ(first->GetThumbnailSource(), m_service.Base() + wxS("/file/g1-t.jpg"));
    EXPECT_EQ(first->GetRemoteId(), wxS("g1"));
    EXPECT_EQ(first->GetTitle(), wxS("Picture g1"));
    ASSERT_TRUE(first->GetDateTaken().IsValid());
    // Day and month are compared separately because 2 May read the wrong way round is still a
    // valid date, 5 February.
    EXPECT_EQ(first->GetDateTaken().GetDay(), 2);
    EXPECT_EQ(first->GetDateTaken().GetMonth(), wxDateTime::May);
    EXPECT_EQ(first->GetDateTaken().GetYear(), 2010);
    EXPECT_EQ(first->GetOwner(), &node);
}

// In all three modes the second page adds nothing to the two pictures of the first. A page that
// merely has nothing new is a normal end; a cut page makes LoadPhotos return null, yet the
// pictures already read stay in the node's list.
TEST_F(TwitterPicturesTest, ListingEndsWhereTheServiceStopsGivingNewPictures)
{
    struct Case
    {
        const char* mode;
        size_t pages;
        bool listed;
        int photos;
    } const cases[] = {
        {"goo-ignore-page", 2, true, 2},
        {"goo-empty-page2", 2, true, 2},
        {"goo-cut-page2", 2, false, 2},
    };
    for (const Case& c : cases) {
        m_service.SetMode(c.mode);
        NodeTwitgoo node;
        SignIn(node, wxS("tester"));
        // The service keeps its record across the cases, so the count is taken as a difference:
        // the second case starts at 2, ends at 4 and has made 2 requests.
        const size_t before = m_service.RequestsTo("/api/user/timeline/tester", true).size();
        ContentList* photos = node.LoadPhotos(nullptr);
        EXPECT_EQ(photos != nullptr, c.listed) << c.mode;
        EXPECT_EQ(m_service.RequestsTo("/api/user/timeline/tester", true).size() - before, c.pages) << c.mode;
        // This asks the node for its list instead of using photos, which is null in the cut case.
        EXPECT_EQ(node.GetContentList(ContentItem::MEDIA_PHOTO)->GetCount(), c.photos) << c.mode;
    }

    // The mode outlasts the loop and has to be reset, or the last case's cut page would end this
    // listing too. The slash in the name matters most: sent raw, it would split the name into two
    // path segments.
    m_service.SetMode("normal");
    NodeTwitgoo odd;
    SignIn(odd, wxS("a b/c"));
    EXPECT_NE(odd.LoadPhotos(nullptr), nullptr);
    EXPECT_EQ(m_service.RequestsTo("/api/user/timeline/a%20b%2Fc", true).size(), 3u)
        << "the name is encoded in the path";
}

// An error answer to a listing has three effects: LoadPhotos returns null, the service's text goes
// into a message box, and the node is no longer ready. The calls run on the test's own thread, so
// the message is there as soon as they return.
TEST_F(TwitterPicturesTest, ListingErrorsShowTheirMessageAndSignOut)
{
    m_service.SetMode("goo-err");
    NodeTwitgoo goo;
    SignIn(goo, wxS("tester"));
    EXPECT_EQ(goo.LoadPhotos(nullptr), nullptr);
    EXPECT_FALSE(goo.IsReady());
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_ui.messages[0].text, wxS("Account suspended"));
    EXPECT_EQ(m_ui.messages[0].caption, wxS("Message"));

    NodeTwitpic pic;
    SignIn(pic, wxS("nobody"));
    EXPECT_EQ(pic.LoadPhotos(nullptr), nullptr);
    EXPECT_FALSE(pic.IsReady());
    // Both nodes report to the same recorder, which isn't cleared in between, so the Twitpic
    // message is the second one.
    ASSERT_EQ(m_ui.messages.size(), 2u);
    EXPECT_EQ(m_ui.messages[1].text, wxS("User not found."));
    EXPECT_EQ(m_ui.messages[1].caption, wxS("Message"));
}

// The feed is asked for twice and gives two pictures: the second request brings no new one, and
// the repeat ends the listing.
TEST_F(TwitterPicturesTest, TwitpicEndsAtTheFirstRepeatedPictureAndReadsItsFeed)
{
    NodeTwitpic node;
    EXPECT_TRUE(node.GetKindBits() & ZoltNode::KIND_TWITPIC);
    EXPECT_EQ(node.GetIconName(), wxS("icon_twitter.png"));
    SignIn(node, wxS("tester"));
    ContentList* photos = node.LoadPhotos(nullptr);
    ASSERT_NE(photos, nullptr);
    EXPECT_EQ(m_service.RequestsTo("/photos/tester/feed.rss", true).size(), 2u);
    ASSERT_EQ(photos->GetCount(), 2);
    auto* first = static_cast<CIPhoto*>(photos->GetItem(0));
    // The full and thumbnail addresses differ in one path segment and end in the picture's id,
    // here p1.
    EXPECT_EQ(first->GetPath(), m_service.Base() + wxS("/show/full/p1"));
    EXPECT_EQ(first->GetThumbnailSource(), m_service.Base() + wxS("/show/thumb/p1"));
    EXPECT_EQ(first->GetRemoteId(), wxS("p1"));
    // The title is the part of the description after the colon, taken untrimmed, which is why it
    // begins with a space.
    EXPECT_EQ(first->GetTitle(), wxS(" Beach day"));
    ASSERT_TRUE(first->GetDateTaken().IsValid());
    EXPECT_EQ(first->GetDateTaken().GetYear(), 2010);
    auto* second = static_cast<CIPhoto*>(photos->GetItem(1));
    EXPECT_EQ(second->GetRemoteId(), wxS("p2")) << "a guid without / is the id as a whole";
    EXPECT_EQ(second->GetTitle(), wxString()) << "a description without : has no title";

    // Year 0 stands for "must not parse". The first text has a two-digit year, and 10 has to
    // become 2010 rather than the year 10.
    struct Case
    {
        const char* text;
        int year;
    } const dates[] = {
        {"Sun, 02 May 10 10:00:00 +0000", 2010},
        {"Mon, 03 May 2010 11:00:00 +0000", 2010},
        {"not a date", 0},
    };
    for (const auto& c : dates) {
        const wxDateTime date = NodeTwitpic::ParsePubDate(c.text);
        // GetYear on an invalid wxDateTime trips a wxWidgets assertion, so validity is tested
        // first and a failed parse is mapped to 0.
        EXPECT_EQ(date.IsValid() ? date.GetYear() : 0, c.year) << c.text;
    }
    // The key is what stands between the last slash and the closing quote of the address, k9 here.
    // Text without a quote gives an empty key.
    EXPECT_EQ(NodeTwitpic::GetPictureKey(wxS("<img src=\"http://h/show/thumb/k9\">")), wxS("k9"));
    EXPECT_EQ(NodeTwitpic::GetPictureKey(wxS("no quote")), wxString());
}

TEST_F(TwitterPicturesTest, UploadsSendTheirPartsAndRegisterThePicture)
{
    NodeTwitgoo goo;
    SignIn(goo, wxS("tester"));
    CIPhoto* photo = MakeDiskPhoto(wxS("PHOTO.JPG"));
    ASSERT_TRUE(goo.UploadPhoto(photo, wxString::FromUTF8("Hello – world")));
    auto uploads = m_service.RequestsTo("/api/uploadAndPost", true);
    ASSERT_EQ(uploads.size(), 1u);
    const std::string& sent = uploads[0];
    // The service records a SHA-1 of the file part, so equality with the sum of the file on disk
    // shows that the bytes arrived unchanged.
    EXPECT_NE(sent.find("\"sha1\": \"" + test::Sha1Sum(photo->GetPath()) + "\""), std::string::npos);
    // A null filename marks a plain form field, as opposed to the part that carries the picture.
    EXPECT_NE(sent.find("\"username\": {\"filename\": null, \"type\": \"text/plain\", \"sha1\""), std::string::npos);
    EXPECT_NE(sent.find("\"text\": \"s3cret&pw\""), std::string::npos);
    EXPECT_NE(sent.find("\"text\": \"vemdaro\""), std::string::npos);
    EXPECT_NE(sent.find("\"text\": \"Hello \\u2013 world\""), std::string::npos) << "the message is UTF-8";
    ContentItem* posted = goo.GetContentList(ContentItem::MEDIA_PHOTO)->FindByPath(m_service.Base() + wxS("/file/g77.jpg"));
    ASSERT_NE(posted, nullptr);
    EXPECT_EQ(posted->GetThumbnailSource(), m_service.Base() + wxS("/file/g77-t.jpg"));
    EXPECT_EQ(posted->GetTitle(), wxString::FromUTF8("Hello – world")) << "the title is the answer's text";

    NodeTwitpic pic;
    SignIn(pic, wxS("tester"));
    ASSERT_TRUE(pic.TransferItem(photo));
    uploads = m_service.RequestsTo("/api/uploadAndPost", true);
    // The record still holds the Twitgoo upload at index 0, so index 1 is the one Twitpic has just
    // sent.
    ASSERT_EQ(uploads.size(), 2u);
    EXPECT_EQ(uploads[1].find("\"source\""), std::string::npos);
    EXPECT_EQ(uploads[1].find("\"message\""), std::string::npos) << "no message part without a message";
    ContentList* pictures = pic.GetContentList(ContentItem::MEDIA_PHOTO);
    // This node has never loaded its listing, so the single entry can only come from the upload's
    // answer.
    ASSERT_EQ(pictures->GetCount(), 1);
    EXPECT_EQ(pictures->GetItem(0)->GetPath(), m_service.Base() + wxS("/show/full/7x9.JPG"));
    EXPECT_EQ(pictures->GetItem(0)->GetThumbnailSource(), m_service.Base() + wxS("/show/thumb/7x9.JPG"));

    auto* video = new CIVideo(m_dir.File(wxS("clip.mp4")));
    m_disk.GetContentList(ContentItem::MEDIA_VIDEO)->Add(video, true);
    EXPECT_FALSE(pic.TransferItem(video));
    EXPECT_EQ(m_service.RequestsTo("/api/uploadAndPost", true).size(), 2u) << "a video makes no request";
}

// A GET follows redirects as far as the program's one policy lets it: ten at
// most, and from the service to no address of this computer's networks.
TEST_F(TwitterPicturesTest, RedirectsFollowTheProgramsPolicy)
{
    NodeTwitgoo node;
    // Builds an address that takes count redirects to reach url by putting one /goto/ prefix in
    // front per pass. With count 2 the result is base/goto/base/goto/url, and the service peels
    // off one layer at a time.
    const auto redirected = [this](const wxString& url, int count) {
        wxString chain = url;
        for (int i = 0; i < count; ++i)
            chain = m_service.Url("/goto/") + chain;
        return std::string(chain.utf8_str());
    };
    wxString answer;
    // HttpGet returns 0 on success. Ten redirects pass and eleven fail, which pins the limit from
    // both sides.
    EXPECT_EQ(node.HttpGet(redirected(m_service.Url("/empty"), 10), &answer), 0);
    EXPECT_NE(node.HttpGet(redirected(m_service.Url("/empty"), 11), &answer), 0);

    test::RecordingLog log;
    // 169.254.x.x is the link-local range. The request itself goes to the service, and it is the
    // single redirect that leads to the forbidden address; the warning has to name the address
    // first asked for.
    const std::string url = redirected(wxS("http://169.254.169.254/latest/meta-data/"), 1);
    EXPECT_NE(node.HttpGet(url, &answer), 0);
    EXPECT_TRUE(log.Texts(wxLOG_Warning).Contains(wxString::FromUTF8(url.c_str()))) << log.Texts(wxLOG_Warning);
}

TEST_F(TwitterPicturesTest, UploadErrorsShowOnTheGuiThreadAndOnlyCredentialErrorsSignOut)
{
    CIPhoto* photo = MakeDiskPhoto(wxS("error.jpg"));
    // The last column is whether the node is still signed in afterwards. Errors 1001 and 1 answer
    // a wrong login and end the session; error 2 concerns the picture, so the login stays.
    struct Case
    {
        bool twitgoo;
        const char* user;
        const char* caption;
        bool signedIn;
    } const cases[] = {
        {false, "wrong", "Error 1001", false},
        {true, "wrong", "Error 1", false},
        {true, "big", "Error 2", true},
    };
    for (const Case& c : cases) {
        std::unique_ptr<NodeTwitterPictures> node;
        if (c.twitgoo)
            node = std::make_unique<NodeTwitgoo>();
        else
            node = std::make_unique<NodeTwitpic>();
        SignIn(*node, wxString(c.user));
        m_ui.messages.clear();
        // Starts as true so that the check below can pass only if the worker really stored a
        // false.
        bool uploaded = true;
        std::thread worker([&] { uploaded = node->UploadPhoto(photo, wxString()); });
        // The join blocks the GUI thread without handling events. An upload that waited for its
        // message box to be shown would hang here, so the box must be queued and the call return
        // without it.
        worker.join();
        EXPECT_FALSE(uploaded) << c.user;
        EXPECT_TRUE(m_ui.messages.empty()) << "a worker's box waits for the GUI thread";
        EXPECT_TRUE(test::PumpUntil([&] { return !m_ui.messages.empty(); }));
        ASSERT_EQ(m_ui.messages.size(), 1u);
        EXPECT_EQ(m_ui.messages[0].caption, wxString(c.caption));
        EXPECT_EQ(node->IsReady(), c.signedIn) << c.user;
    }
}

// The photo belongs to a remote node, so the upload works from a temporary copy. Stopping it
// midway must end the transfer and also remove that copy.
TEST_F(TwitterPicturesTest, AStoppedUploadEndsSoonAndLeavesNoCopy)
{
    ThreadRegistry threads;
    NodeRegistry registry;
    auto* node = new NodeTwitpic;
    registry.AddNode(node);
    SignIn(*node, wxS("tester"));
    m_service.SetMode("slow");
    auto* server = new test::RemoteFileNode;
    registry.AddNode(server);
    CIPhoto* photo = test::AddLargePhoto(*server, m_dir.File(wxS("large.jpg")));
    ASSERT_NE(photo, nullptr);
    test::StoppedUpload stopped;
    // The stop is given once the service has counted the upload request, so it hits a transfer
    // under way and not one that has yet to begin.
    ASSERT_TRUE(test::StopUploadMidway(registry, node, [&] { return node->TransferItem(photo); },
                                       [&] { return m_service.CountRequests("/api/uploadAndPost") == 1; }, stopped));
    EXPECT_FALSE(stopped.uploaded);
    EXPECT_LT(stopped.stoppedAfter.count(), 5000);
    wxDir tmp(m_home.File(wxS("tmp")));
    wxString left;
    // GetFirst returns true as soon as it finds a file, folder or hidden entry, and stores its
    // name in left for the failure text.
    EXPECT_FALSE(tmp.GetFirst(&left, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN)) << left;
    // Stops the threads while the nodes still exist: registry was declared after threads and is
    // therefore destroyed before it.
    threads.StopAllThreads();
}

// --- The sign-in dialog on screen ---

namespace {

class TwitterPicturesGui : public test::PanelFixture
{
protected:
    // The base class is already constructed here, so m_config can be used, and the entries are in
    // place before the test body creates its node.
    TwitterPicturesGui()
    {
        m_config->Write(kWebLoginKeyEntry, wxS("QNVPSHGBZ"));
        m_config->Write(wxS("/ServiceURLs/TwitgooHome"), wxS("https://goo.example/home"));
    }
};

} // namespace

TEST_F(TwitterPicturesGui, TheTwitterLoginDialogSignsInOrIsCancelled)
{
    NodeTwitgoo node;
    test::LogRecorder log;
    wxString title, notice;
    // The answer must be arranged before Login is called, because the modal dialog keeps Login
    // from returning until something ends it.
    test::AnswerLoginDialog([&](LoginDialog& dialog) {
        title = dialog.GetTitle();
        // Finds the notice by the configured home address in its label. If no child has it, notice
        // stays empty and the StartsWith check fails.
        for (wxWindow* child : dialog.GetChildren()) {
            if (child->GetLabel().Contains(wxS("https://goo.example/home")))
                notice = child->GetLabel();
        }
        EXPECT_TRUE(dialog.IsModal());
        dialog.EndModal(wxID_CANCEL);
    });
    EXPECT_FALSE(node.Login(nullptr));
    EXPECT_TRUE(node.HasLoginFailed());
    EXPECT_EQ(title, wxS("Twitter Login"));
    EXPECT_TRUE(notice.StartsWith(wxS("You have to have activated the Twitgoo"))) << notice;

    test::AnswerLoginDialog([](LoginDialog& dialog) {
        // ChangeValue sets the text without sending a text event, which SetValue would do.
        static_cast<wxTextCtrl*>(dialog.FindWindow(LoginDialog::ID_LOGIN))->ChangeValue(wxS("typed"));
        static_cast<wxTextCtrl*>(dialog.FindWindow(LoginDialog::ID_PASSWORD))->ChangeValue(wxS("Pa55-typed"));
        // Sends the OK button's event so that the dialog's own handling reads the fields. Calling
        // EndModal directly would skip that.
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        dialog.GetEventHandler()->ProcessEvent(ok);
    });
    EXPECT_TRUE(node.Login(nullptr));
    // The successful sign-in also has to clear the failure mark that the cancelled one left
    // behind.
    EXPECT_FALSE(node.HasLoginFailed());
    EXPECT_EQ(node.GetUserName(), "typed");
    EXPECT_EQ(log.text.Find(wxS("Pa55-typed")), wxNOT_FOUND);
}
