// The Twitter node against the stand-in service, which checks every OAuth
// signature with python3-oauthlib: sign-in, the timeline's photos, tweet
// dates, and sharing a photo (media upload, then the status update).

#include "core/AppEvents.h"
#include "core/CIPhoto.h"
#include "core/ContentList.h"
#include "core/NodeRegistry.h"
#include "core/ThreadRegistry.h"
#include "tests/core/NodeFakes.h"
#include "tests/web/WebFixture.h"
#include "tests/web/WebTestSupport.h"
#include "web/NodeTwitter.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/regex.h>

#include <atomic>
#include <chrono>
#include <clocale>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

// Replaces the browser step of the sign-in, so that the OAuth exchange runs without a window, and
// opens the consumer key to the tests. Everything else is the real NodeTwitter.
class TestTwitter : public NodeTwitter
{
public:
    explicit TestTwitter(std::string authorityFile) : authority(std::move(authorityFile))
    {
        SetName(wxS("Twitter"));
    }

    // The result of the sign-in reaches the node through callback while the pages are followed.
    // The false returned here doesn't mean failure: Login still returns true in the tests below.
    bool ShowLoginBrowser(const wxString& url, ReloadEventCallbackClass* callback, wxWindow*) override
    {
        test::FollowSignInPages(url, callback, authority);
        return false;
    }

    std::string ConsumerKey() const { return m_consumerKey; }

    std::string authority;
};

// The recorded request (one JSON text) whose path is path, the last one.
std::string LastRequest(const test::FakeService& service, const std::string& path)
{
    const std::vector<std::string> found = service.RequestsTo(path, true);
    // With no matching request the result is empty, and a search in it finds nothing. A test that
    // expects a text to be absent must therefore first assert that the result isn't empty.
    return found.empty() ? std::string() : found.back();
}

class TwitterTest : public test::StandInTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StandInTest::SetUp());
        m_service.WriteServiceUrls(m_config.Get(), {"BrandSite", "TwitterApi", "TwitterUpload"});
        wxConfigBase& config = m_config.Get();
        // The node's own pair is CK/CS and the fallback DK/DS, so the key in a recorded request
        // tells which pair signed it.
        config.Write(wxS("/APIKeys/TwitterConsumerKey"), wxS("CK"));
        config.Write(wxS("/APIKeys/TwitterSecret"), wxS("CS"));
        config.Write(wxS("/APIKeys/TwitterDefaultConsumerKey"), wxS("DK"));
        config.Write(wxS("/APIKeys/TwitterDefaultSecret"), wxS("DS"));
    }

    // The node has picked its consumer key by the time it is constructed, so a test that changes
    // the key entries must do so before this call.
    std::unique_ptr<TestTwitter> MakeNode()
    {
        return std::make_unique<TestTwitter>(std::string(m_authority.authority.fn_str()));
    }

    // A photo of the disk node, described by description.
    CIPhoto* MakeDiskPhoto(const wxString& name, const wxString& description)
    {
        CIPhoto* photo = test::AddPhotoFile(m_disk, m_dir.File(name));
        photo->SetDescription(description);
        return photo;
    }

    // IsOpened guards against a missing folder passing for an empty one. Hidden entries and
    // subfolders count as leftovers too.
    bool TempFolderEmpty() const
    {
        wxDir dir(m_home.File(wxS("tmp")));
        wxString name;
        return dir.IsOpened() && !dir.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
    }

    test::FileNode m_disk;
};

} // namespace

// Follows the three steps of the exchange by their values: the service hands out request token
// RT1, the authenticate page is opened with it and yields verifier V1, and V1 is traded for access
// token AT1.
TEST_F(TwitterTest, SignsInThroughTheAuthenticatePageWithTheVerifierInTheQuery)
{
    auto node = MakeNode();
    EXPECT_TRUE(node->GetKindBits() & ZoltNode::KIND_TWITTER);
    EXPECT_TRUE(node->GetKindBits() & ZoltNode::KIND_INTERNET);
    EXPECT_EQ(node->GetIconName(), wxS("icon_twitter.png"));
    EXPECT_TRUE(node->IsCancelRequested());
    EXPECT_FALSE(node->HasVideos());
    EXPECT_FALSE(node->CanCreateAlbums());
    EXPECT_EQ(node->GetExtraText(), wxS("Sharing photo %s"));
    EXPECT_EQ(node->GetCallbackUrl(), m_service.Base() + wxS("/callback/loginsuccessful.php"));

    ASSERT_TRUE(node->Login(nullptr));
    EXPECT_TRUE(node->IsReady());
    EXPECT_EQ(node->GetScreenName(), "tester");
    EXPECT_EQ(node->GetToken(), "AT1");

    const std::string requestToken = LastRequest(m_service, "/oauth/request_token");
    // Needed before the next check, which an empty string would pass without any request having
    // been made.
    ASSERT_FALSE(requestToken.empty());
    EXPECT_EQ(requestToken.find("oauth_callback"), std::string::npos) << "asked without parameters";
    const std::string authenticate = LastRequest(m_service, "/oauth/authenticate");
    EXPECT_NE(authenticate.find("\"query\": \"oauth_token=RT1\""), std::string::npos) << authenticate;
    const std::string access = LastRequest(m_service, "/oauth/access_token");
    // The closing quote makes the verifier the entire query, with no OAuth parameter beside it.
    EXPECT_NE(access.find("\"query\": \"oauth_verifier=V1\""), std::string::npos) << access;
    EXPECT_EQ(access.find("oauth_verifier=V1&"), std::string::npos) << "the verifier travels in the query only";

    // The count is taken after the full sign-in, so equality shows that the second Login relies on
    // the token it already has.
    const size_t before = m_service.Requests().size();
    EXPECT_TRUE(node->Login(nullptr));
    EXPECT_EQ(m_service.Requests().size(), before) << "a second sign-in sends nothing";
}

TEST_F(TwitterTest, OnlyOneConsumerValueSetSignsWithTheDefaultPair)
{
    // Leaves the key CK without its secret. The pair has to be replaced as a whole: DK signed with
    // a leftover value, or CK with DS, would not match what the service computes.
    m_config.Get().Write(wxS("/APIKeys/TwitterSecret"), wxString());
    auto node = MakeNode();
    EXPECT_EQ(node->ConsumerKey(), "DK");
    ASSERT_TRUE(node->Login(nullptr)) << "the fake accepts the default pair's signatures";
    EXPECT_NE(LastRequest(m_service, "/oauth/access_token").find("oauth_consumer_key=DK"), std::string::npos);
}

TEST_F(TwitterTest, TheTimelineGivesTheTweetsWhoseFirstMediaIsAPhoto)
{
    auto node = MakeNode();
    // There is no Login call before this one; LoadPhotos signs in by itself when it has to.
    ContentList* photos = node->LoadPhotos(nullptr);
    ASSERT_NE(photos, nullptr);
    ASSERT_EQ(photos->GetCount(), 5);
    for (int i = 0; i < photos->GetCount(); ++i) {
        ContentItem* item = photos->GetItem(i);
        // The tweets with a photo are 40 apart, starting at 7: the five items are numbers 7, 47,
        // 87, 127 and 167. Path and description must both carry the same number, which also fixes
        // the order of the list.
        const int number = 7 + 40 * i;
        EXPECT_EQ(item->GetPath(), m_service.Base() + wxString::Format("/file/tweet%d.jpg", number));
        EXPECT_EQ(item->GetDescription(), wxString::Format("Tweet number %d", number));
        EXPECT_EQ(item->GetOwner(), node.get());
        const wxDateTime date = static_cast<CIPhoto*>(item)->GetDateTaken();
        ASSERT_TRUE(date.IsValid());
        EXPECT_EQ(date.GetYear(), 2008);
    }
    EXPECT_EQ(photos->FindByPath(m_service.Base() + wxS("/file/second.jpg")), nullptr)
        << "a video first hides the photo after it";
    const std::string timeline = LastRequest(m_service, "/1.1/statuses/user_timeline.json");
    EXPECT_NE(timeline.find("screen_name=tester"), std::string::npos);

    // The second call returns the very same list, and the request count after it shows that it
    // came from memory.
    EXPECT_EQ(node->LoadPhotos(nullptr), photos);
    EXPECT_EQ(m_service.CountRequests("/1.1/statuses/user_timeline.json"), 1) << "read once per run";
    EXPECT_NE(node->LoadVideos(nullptr), nullptr);
    EXPECT_EQ(node->GetContentList(ContentItem::MEDIA_VIDEO)->GetCount(), 0);
}

// Unreadable data is not reported as null: the caller gets a valid, empty list. The loading and
// finished events must still come as a pair of one each, or the panel would stay open.
TEST_F(TwitterTest, AMalformedTimelineLeavesTheListEmptyAndClosesThePanel)
{
    m_service.SetMode("malformed-timeline");
    auto node = MakeNode();
    ASSERT_TRUE(node->Login(nullptr));
    // The condition never holds, so this pumps events until its time limit runs out. The counters
    // are created afterwards and don't see what the sign-in had queued.
    test::PumpUntil([] { return false; }, 100);  // the sign-in's own notices
    test::EventCounter loading(wxEVT_WEB_LOADING_STARTED);
    test::EventCounter finished(wxEVT_WEB_ACTIVITY_FINISHED);
    ContentList* photos = node->LoadPhotos(nullptr);
    ASSERT_NE(photos, nullptr);
    EXPECT_EQ(photos->GetCount(), 0);
    // Waits for the first finished event to be delivered; the exact comparison after it then
    // catches a second one that came along.
    EXPECT_TRUE(test::PumpUntil([&] { return finished.count >= 1; }));
    EXPECT_EQ(finished.count, 1);
    EXPECT_EQ(loading.count, 1);
}

TEST(TwitterDates, EnglishNamesWhateverTheLocaleAndOnlyTheUtcZone)
{
    // The user's locale must not matter: parse under German names when the
    // system has them.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    // If the system has no such locale, setlocale returns null and changes nothing, and the cases
    // run under the previous one.
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    // Each rejected text departs from the valid one in a single point: a zone other than +0000, a
    // German weekday, a day February doesn't have, and missing seconds. The empty text comes last.
    struct Case
    {
        const char* text;
        bool valid;
    } const cases[] = {
        {"Wed Aug 27 13:08:45 +0000 2008", true},
        {"Wed Aug 27 13:08:45 +0200 2008", false},
        {"Mi Aug 27 13:08:45 +0000 2008", false},
        {"Wed Feb 30 13:08:45 +0000 2008", false},
        {"Wed Aug 27 13:08 +0000 2008", false},
        {"", false},
    };
    for (const Case& c : cases) {
        const wxDateTime date = NodeTwitter::ParseTweetDate(c.text);
        EXPECT_EQ(date.IsValid(), c.valid) << c.text;
    }
    const wxDateTime date = NodeTwitter::ParseTweetDate(wxS("Wed Aug 27 13:08:45 +0000 2008"));
    EXPECT_EQ(date.GetDay(), 27);
    EXPECT_EQ(date.GetMonth(), wxDateTime::Aug);
    EXPECT_EQ(date.GetYear(), 2008);
    EXPECT_EQ(date.GetHour(), 13);
    EXPECT_EQ(date.GetMinute(), 8);
    EXPECT_EQ(date.GetSecond(), 45);
    // The locale belongs to the whole process, so it is put back for later tests. The name was
    // copied into a string because the next setlocale call may overwrite the buffer that the first
    // one returned.
    std::setlocale(LC_ALL, previous.c_str());
}

TEST_F(TwitterTest, SharingUploadsTheFileThenPostsTheStatusIntact)
{
    auto node = MakeNode();
    ASSERT_NE(node->LoadPhotos(nullptr), nullptr);
    // The &, the % and the en dash all need percent-encoding, in the form body as well as in the
    // text that OAuth signs. A slip in either breaks the signature or the status.
    CIPhoto* photo = MakeDiskPhoto(wxS("share.jpg"), wxString::FromUTF8("Tom & Jerry – 100% fun"));
    ASSERT_TRUE(node->TransferItem(photo));

    const std::string upload = LastRequest(m_service, "/1.1/media/upload.json");
    ASSERT_FALSE(upload.empty());
    // The recorded header sits inside JSON, so its quotes appear as \" and the pattern matches a
    // backslash before each one. Nonce, signature and timestamp change with every run and are
    // matched by shape. The list is in alphabetical order and holds OAuth parameters alone, none
    // from the form.
    wxRegEx header(wxS("\"Authorization\": \"OAuth oauth_consumer_key=\\\\\"CK\\\\\",oauth_nonce=\\\\\"[A-Za-z0-9]+"
                       "\\\\\",oauth_signature=\\\\\"[^\\\\]+\\\\\",oauth_signature_method=\\\\\"HMAC-SHA1\\\\\","
                       "oauth_timestamp=\\\\\"[0-9]+\\\\\",oauth_token=\\\\\"AT1\\\\\",oauth_version=\\\\\"1.0\\\\\"\""));
    EXPECT_TRUE(header.Matches(wxString::FromUTF8(upload.c_str()))) << upload;
    EXPECT_NE(upload.find("\"sha1\": \"" + test::Sha1Sum(photo->GetPath()) + "\""), std::string::npos) << upload;
    EXPECT_NE(upload.find("\"filename\": \"share.jpg\", \"type\": \"image/jpeg\""), std::string::npos) << upload;

    ContentList* photos = node->GetContentList(ContentItem::MEDIA_PHOTO);
    ContentItem* shared = photos->FindByPath(m_service.Base() + wxS("/file/shared-710.jpg"));
    ASSERT_NE(shared, nullptr) << "the new tweet's photo joins the list";
    EXPECT_EQ(shared->GetDescription(), wxString::FromUTF8("Tom & Jerry – 100% fun"))
        << "the fake saw the status intact under a valid signature";
}

TEST_F(TwitterTest, WithoutDescriptionOrTitleTheStatusIsTheSharingText)
{
    auto node = MakeNode();
    ASSERT_NE(node->LoadPhotos(nullptr), nullptr);
    // Compares the shape, since the text made here and the one made during the transfer need not
    // be equal: the fixed words, some text, and an end of a dot and two digits.
    wxRegEx form(wxS("^Sharing photo .+ .+\\.[0-9][0-9]$"));
    EXPECT_TRUE(form.Matches(wxString::FromUTF8(node->BuildStatusText().c_str()))) << node->BuildStatusText();
    CIPhoto* photo = MakeDiskPhoto(wxS("plain.jpg"), wxString());
    ASSERT_TRUE(node->TransferItem(photo));
    ContentItem* shared = node->GetContentList(ContentItem::MEDIA_PHOTO)->FindByPath(m_service.Base() +
                                                                                      wxS("/file/shared-710.jpg"));
    ASSERT_NE(shared, nullptr);
    EXPECT_TRUE(form.Matches(shared->GetDescription())) << shared->GetDescription();
}

TEST_F(TwitterTest, APhotoOfAnotherNodeGoesUpFromATemporaryCopyThatIsGoneAfterwards)
{
    auto node = MakeNode();
    NodeRegistry registry;
    auto* server = new test::RemoteFileNode;
    registry.AddNode(server);
    const wxString path = m_dir.File(wxS("remote.png"));
    ASSERT_TRUE(test::MakePhotoFile(path));
    auto* photo = new CIPhoto(path);
    server->GetContentList(ContentItem::MEDIA_PHOTO)->Add(photo, true);
    ASSERT_TRUE(node->TransferItem(photo));
    const std::string upload = LastRequest(m_service, "/1.1/media/upload.json");
    // The sum of the original file equals that of the uploaded part, so the temporary copy was
    // complete when it was sent.
    EXPECT_NE(upload.find("\"sha1\": \"" + test::Sha1Sum(path) + "\""), std::string::npos);
    EXPECT_NE(upload.find("\"type\": \"image/png\""), std::string::npos) << "the file's real type";
    EXPECT_TRUE(TempFolderEmpty());

    // An item of the node itself is not shared again.
    ContentList* photos = node->GetContentList(ContentItem::MEDIA_PHOTO);
    ASSERT_GT(photos->GetCount(), 0);
    // The count is taken just before the call, so the check shows that the node's own item is
    // turned down before anything is sent.
    const size_t before = m_service.Requests().size();
    EXPECT_FALSE(node->TransferItem(photos->GetItem(0)));
    EXPECT_EQ(m_service.Requests().size(), before);
}

// A transfer sends the media first and the status after it, and it succeeds only if both do. Each
// mode makes one of the two steps fail.
TEST_F(TwitterTest, ARefusedMediaUploadSendsNoStatusAndAFailedStatusFails)
{
    auto node = MakeNode();
    ASSERT_TRUE(node->Login(nullptr));
    m_service.SetMode("upload-401");
    CIPhoto* photo = MakeDiskPhoto(wxS("refused.jpg"), wxS("refused"));
    EXPECT_FALSE(node->TransferItem(photo));
    EXPECT_EQ(m_service.CountRequests("/1.1/statuses/update.json"), 0);

    m_service.SetMode("update-fail");
    EXPECT_FALSE(node->TransferItem(photo));
    // The count covers the whole test: the refused upload added nothing, and this second attempt
    // got as far as one status request.
    EXPECT_EQ(m_service.CountRequests("/1.1/statuses/update.json"), 1);
}

TEST_F(TwitterTest, StoppingTheTransferAbortsAMediaUpload)
{
    ThreadRegistry threads;
    NodeRegistry registry;
    auto* node = new TestTwitter(std::string(m_authority.authority.fn_str()));
    registry.AddNode(node);
    ASSERT_TRUE(node->Login(nullptr));
    // Set after the sign-in, so that the slow mode meets the upload and not the token requests.
    m_service.SetMode("slow");
    CIPhoto* photo = test::AddLargePhoto(m_disk, m_dir.File(wxS("large.jpg")));
    ASSERT_NE(photo, nullptr);
    test::StoppedUpload stopped;
    // The stop waits until the media upload has reached the service, so the transfer is cut while
    // the file is on its way.
    ASSERT_TRUE(test::StopUploadMidway(registry, node, [&] { return node->TransferItem(photo); },
                                       [&] { return m_service.CountRequests("/1.1/media/upload.json") == 1; }, stopped));
    EXPECT_FALSE(stopped.uploaded);
    EXPECT_LT(stopped.stoppedAfter.count(), 5000);
    // A stopped upload must end the whole transfer; going on to the status would post a tweet
    // without its picture.
    EXPECT_EQ(m_service.CountRequests("/1.1/statuses/update.json"), 0);
    threads.StopAllThreads();
}
