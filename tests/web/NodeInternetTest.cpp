// The web-node base against a stand-in service over HTTPS on 127.0.0.1:
// pictures and thumbnails, the cache, streams, notices, album selection,
// stoppable uploads, what reaches the log, and the sign-in browser.

#include "core/AppEvents.h"
#include "core/CIPhoto.h"
#include "core/CISong.h"
#include "core/ContentList.h"
#include "core/JPEGFile.h"
#include "core/NodeRegistry.h"
#include "core/ProgramFolders.h"
#include "core/Sha1.h"
#include "core/ThreadRegistry.h"
#include "platform/XmlDepth.h"
#include "tests/common/LoopbackServer.h"
#include "tests/core/NodeFakes.h"
#include "tests/ui/SkinFixture.h"
#include "tests/ui/WebBrowserSupport.h"
#include "tests/web/WebFixture.h"
#include "tests/web/WebTestNode.h"
#include "tests/web/WebTestSupport.h"
#include "ui/ReloadEventCallbackClass.h"
#include "ui/WebBrowserDialog.h"
#include "web/NodePartnerSite.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/xml/xml.h>

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

class WebNodeTest : public test::StandInTest
{
protected:
    wxString MakePicture(const wxString& name, int width, int height)
    {
        const wxString path = m_dir.File(name);
        EXPECT_EQ(test::RunShell(wxString::Format("convert -size %dx%d gradient:red-blue '%s'", width, height, path)),
                  0);
        return path;
    }
};

using test::EventCounter;
using test::LogRecorder;

} // namespace

TEST(WebNodeBase, JoinParametersAndCacheFileNames)
{
    EXPECT_EQ(NodeInternet::JoinParameters({"b=2", "a=1", "a=0"}, true, true), "a=0&a=1&b=2");
    EXPECT_EQ(NodeInternet::JoinParameters({}, true, true), "");
    EXPECT_EQ(NodeInternet::JoinParameters({"b=2", "a=1"}, false, false), "b=2a=1");

    WebTestNode node;
    const struct
    {
        wxString url;
        wxString name;
    } cases[] = {
        {wxS("https://h.example/a/b/photo.jpg"), wxS("photo.jpg")},
        {wxS("https://h.example/x.jpg?s=2"), wxS("x.jpg?s=2")},
        {wxS("photo.jpg"), wxString()},
        {wxS("https://h.example/a/.."), wxString()},
        {wxS("https://h.example/a/."), wxString()},
        {wxS("https://h.example/a/"), wxString()},
        {wxS("https://h.example/a\tb.jpg"), wxString()},
        {wxS("https://h.example/") + wxString('x', 256), wxString()},
        {wxS("https://h.example/") + wxString('x', 255), wxString('x', 255)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(node.GetCacheFileName(c.url), c.name) << c.url;
}

TEST(WebNodeBase, AnswersNestedTooDeepAreRefused)
{
    const int limit = platform::kMaxXmlDepth;
    for (const int depth : {limit, limit + 1, 150000}) {
        const wxString answer = wxString::FromUTF8(test::NestedXml(depth, "feed"));
        const bool within = depth <= limit;
        wxXmlDocument document;
        EXPECT_EQ(NodeInternet::ParseXmlAnswer(answer, document), within) << depth;
        EXPECT_EQ(NodePartnerSite::ParseAnswer(answer) != nullptr, within) << depth;
    }
}

TEST(WebNodeBase, ANewNodeIsASignedOutWebNodeThatLoadsOnDemand)
{
    WebTestNode node;
    EXPECT_TRUE(node.GetKindBits() & ZoltNode::KIND_INTERNET);
    EXPECT_FALSE(node.IsReady());
    EXPECT_TRUE(node.IsLoadOnDemand());
    EXPECT_TRUE(node.CanCreateAlbums());
    EXPECT_FALSE(node.CanDeleteItems());
    EXPECT_FALSE(node.CanCopyVideosOut());
    EXPECT_FALSE(node.IsLoading());
    EXPECT_FALSE(node.HasLoginFailed());
    EXPECT_TRUE(node.GetUploadNotice().empty());
}

TEST(WebNodeBase, LoginNoticeOnlyWhenSignedOut)
{
    WebTestNode node;
    EventCounter login(wxEVT_WEB_LOGIN_STARTED);
    EventCounter finished(wxEVT_WEB_ACTIVITY_FINISHED);
    EXPECT_FALSE(node.NotifyLoginStart());
    node.NotifyProgressEnd();
    test::PumpUntil([&] { return finished.count == 1; });
    EXPECT_EQ(login.count, 1);
    EXPECT_EQ(login.text, wxS("Test Service"));

    node.SetReady(true);
    EXPECT_TRUE(node.NotifyLoginStart());
    node.NotifyProgressEnd();
    test::PumpUntil([&] { return finished.count == 2; });
    EXPECT_EQ(login.count, 1) << "a signed-in node posts no login notice";
}

TEST(WebNodeBase, AlbumSelectionByTargetIsExactAndBorrowsItems)
{
    WebTestNode node;
    ContentList* photos = node.GetContentList(ContentItem::MEDIA_PHOTO);
    const char* albums[] = {"Trip", "trip", "Trip", ""};
    for (int i = 0; i < 4; ++i) {
        auto* photo = new CIPhoto(wxString::Format("https://h.example/p%d.jpg", i));
        photo->SetTargetAlbum(albums[i]);
        photos->Add(photo, true);
    }
    ContentList* trip = NodeInternet::SelectAlbumByTarget(&node, wxS("Trip"));
    ASSERT_NE(trip, nullptr);
    EXPECT_EQ(trip->GetName(), wxS("Trip"));
    ASSERT_EQ(trip->GetCount(), 2);
    EXPECT_EQ(trip->GetItem(0), photos->GetItem(0));
    EXPECT_EQ(trip->GetItem(1), photos->GetItem(2));
    EXPECT_FALSE(trip->OwnsItems());

    ContentList* unknown = NodeInternet::SelectAlbumByTarget(&node, wxS("Nowhere"));
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->GetCount(), 0);
    EXPECT_EQ(unknown->GetName(), wxS("Nowhere"));
    EXPECT_EQ(photos->GetCount(), 4) << "the photos stay the node's";

    EXPECT_EQ(NodeInternet::SelectVideoAlbumByTarget(&node, wxS("Trip"))->GetCount(), 0);
}

TEST_F(WebNodeTest, ThumbnailsAreFittedOnlyShrinkingAndPhotosLearnTheirSize)
{
    MakePicture(wxS("small.png"), 100, 80);
    MakePicture(wxS("big.jpg"), 1600, 1200);
    WebTestNode node;

    wxImage small;
    CIPhoto smallPhoto(m_service.Url("/file/small.png"));
    ASSERT_TRUE(node.LoadThumbnail(small, smallPhoto.GetPath(), wxSize(320, 320), &smallPhoto));
    EXPECT_EQ(small.GetSize(), wxSize(100, 80));

    wxImage big;
    CIPhoto bigPhoto(m_service.Url("/file/big.jpg"));
    ASSERT_TRUE(node.LoadThumbnail(big, bigPhoto.GetPath(), wxSize(320, 320), &bigPhoto));
    EXPECT_EQ(big.GetSize(), wxSize(320, 240));
    EXPECT_EQ(bigPhoto.GetWidth(), 1600);
    EXPECT_EQ(bigPhoto.GetHeight(), 1200);
    EXPECT_EQ(bigPhoto.GetFileSize(), 0);

    JPEGFile full;
    ASSERT_TRUE(node.LoadFullImage(&full, bigPhoto.GetPath(), wxS("image/jpeg")));
    EXPECT_EQ(full.GetImage()->GetSize(), wxSize(1600, 1200));

    // Without the authority the service's certificate is not trusted.
    m_config.Get().DeleteEntry(kCertificateAuthorityEntry);
    wxImage refused;
    EXPECT_FALSE(node.LoadThumbnail(refused, bigPhoto.GetPath(), wxSize(320, 320), &bigPhoto));
    EXPECT_FALSE(node.LoadThumbnail(refused, m_service.Url("/file/missing.jpg"), wxSize(320, 320), &bigPhoto));
}

TEST_F(WebNodeTest, ItemStreamsHoldTheWholeBodyOrNothing)
{
    const wxString file = m_dir.File(wxS("clip.bin"));
    ASSERT_EQ(test::RunShell(wxS("head -c 1048576 /dev/urandom > '") + file + wxS("'")), 0);
    WebTestNode node;

    EXPECT_EQ(node.OpenItemStream(m_service.Url("/empty")), nullptr);
    EXPECT_EQ(node.OpenItemStream(m_service.Url("/status/404")), nullptr);

    ItemStreamHandle stream = node.OpenItemStream(m_service.Url("/file/clip.bin"));
    ASSERT_NE(stream, nullptr);
    std::string bytes;
    char buffer[7000];
    int got;
    while ((got = node.ReadItemStream(stream, buffer, sizeof buffer)) > 0)
        bytes.append(buffer, size_t(got));
    EXPECT_EQ(got, 0);
    node.CloseItemStream(stream);
    node.CloseItemStream(nullptr);

    ASSERT_EQ(test::RunShell(wxS("sha1sum '") + file + wxS("' | cut -c1-40 > '") + file + wxS(".sha1'")), 0);
    std::ifstream sums(std::string((file + wxS(".sha1")).fn_str()));
    std::string sum;
    sums >> sum;
    EXPECT_EQ(bytes.size(), 1048576u);
    EXPECT_EQ(Sha1Hex(bytes.data(), bytes.size()), sum);
}

TEST_F(WebNodeTest, TheCacheFetchesOnceIntoAPrivateFolderAndPrunesUnlistedFiles)
{
    MakePicture(wxS("p1.jpg"), 640, 480);
    MakePicture(wxS("t2.jpg"), 160, 120);
    MakePicture(wxS("s3.jpg"), 50, 50);
    WebTestNode node;
    node.cache = true;

    const wxString url = m_service.Url("/file/p1.jpg");
    for (int i = 0; i < 2; ++i) {
        wxImage image;
        CIPhoto photo(url);
        ASSERT_TRUE(node.LoadThumbnail(image, url, wxSize(320, 320), &photo));
        EXPECT_EQ(image.GetSize(), wxSize(320, 240));
        EXPECT_EQ(photo.GetWidth(), 640);
    }
    EXPECT_EQ(m_service.CountRequests("/file/p1.jpg"), 1) << "the second load comes from the cache";
    const wxString folder = node.GetCacheFolder();
    EXPECT_TRUE(folder.StartsWith(GetUserDataFolder()));
    EXPECT_TRUE(folder.EndsWith(wxS("/Test Service/")));
    EXPECT_TRUE(wxFileName::FileExists(folder + wxS("p1.jpg")));
    struct stat info;
    ASSERT_EQ(stat(folder.fn_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    wxImage other;
    ASSERT_TRUE(node.LoadImageFromUrl(other, m_service.Url("/file/t2.jpg")));
    ASSERT_TRUE(node.LoadImageFromUrl(other, m_service.Url("/file/s3.jpg")));
    // An error page is never kept.
    EXPECT_FALSE(node.LoadImageFromUrl(other, m_service.Url("/file/none.jpg")));
    EXPECT_FALSE(wxFileName::FileExists(folder + wxS("none.jpg")));

    // p1 is a photo's path, t2 a photo's thumbnail location, s3 only a song's path.
    auto* photo = new CIPhoto(url);
    node.GetContentList(ContentItem::MEDIA_PHOTO)->Add(photo, true);
    auto* second = new CIPhoto(wxS("https://h.example/elsewhere/large.jpg"));
    second->SetThumbnailSource(m_service.Url("/file/t2.jpg"));
    node.GetContentList(ContentItem::MEDIA_PHOTO)->Add(second, true);
    node.GetContentList(ContentItem::MEDIA_MUSIC)->Add(new CISong(m_service.Url("/file/s3.jpg")), true);
    node.PruneImageCache();
    EXPECT_TRUE(wxFileName::FileExists(folder + wxS("p1.jpg")));
    EXPECT_TRUE(wxFileName::FileExists(folder + wxS("t2.jpg")));
    EXPECT_FALSE(wxFileName::FileExists(folder + wxS("s3.jpg")));
}

TEST_F(WebNodeTest, AStoppedTransferBreaksOffTheUploadAndTextArrivesWhole)
{
    ThreadRegistry threads;
    NodeRegistry registry;
    auto* node = new WebTestNode;
    registry.AddNode(node);
    // 4 MiB at 160 KiB a second would take the fake some 25 seconds.
    const std::string body(4 * 1024 * 1024, 'u');
    const auto begin = Clock::now();
    test::StoppedUpload stopped;
    const auto upload = [&] { return node->Post(m_service.Url("/slow-upload"), body); };
    ASSERT_TRUE(test::StopUploadMidway(registry, node, upload,
                                       [&] { return m_service.CountRequests("/slow-upload") == 1; }, stopped));
    EXPECT_FALSE(stopped.uploaded);
    EXPECT_LT(stopped.stoppedAfter.count(), 5000);
    EXPECT_LT(Clock::now() - begin, std::chrono::seconds(15));

    // Without a transfer nothing aborts: a small upload goes through.
    EXPECT_TRUE(node->Post(m_service.Url("/slow-upload"), std::string(20000, 'v')));
    EXPECT_EQ(CurlProgressAbort(nullptr, 0, 0, 0, 0), 0);

    wxString text;
    ASSERT_TRUE(node->Get(m_service.Url("/utf8-split"), &text));
    EXPECT_EQ(text, wxString::FromUTF8("é€"));
    // However libcurl cuts the bytes, the text comes out whole.
    wxString joined;
    CurlTextTarget target(&joined);
    const std::string bytes = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x93\xB7z";
    for (char byte : bytes) {
        char copy = byte;
        EXPECT_EQ(CurlWriteToString(&copy, 1, 1, &target), 1u);
    }
    target.Finish();
    EXPECT_EQ(joined, wxString::FromUTF8(bytes.c_str()));
    threads.StopAllThreads();
}

TEST_F(WebNodeTest, AnswersEndAtTheLimitsAndTheUserHearsWhichServiceFailed)
{
    test::LoopbackServer loopback(m_dir.Path());
    ASSERT_TRUE(loopback.IsRunning());
    m_config.Get().Write(kDownloadTimeoutEntry, 1L);
    m_config.Get().Write(kAnswerMaxBytesEntry, 65536L);
    WebTestNode node(wxS("Slow Service"));
    test::RecordingUserInterface ui;
    wxString answer;

    // A server sending a byte now and then, fast enough for the stall limit.
    EXPECT_FALSE(node.Get(loopback.Url("/trickle"), &answer));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].text.find(wxS("Slow Service")), wxString::npos) << ui.messages[0].text;
    EXPECT_NE(ui.messages[0].text.find(wxS("1 seconds")), wxString::npos) << ui.messages[0].text;
    // Told once until a request of the node succeeds again.
    answer.clear();
    EXPECT_FALSE(node.Get(loopback.Url("/endless"), &answer));
    EXPECT_LE(answer.length(), 65536u);
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(node.Get(loopback.Url("/bytes/10"), &answer));
    EXPECT_FALSE(node.Get(loopback.Url("/endless"), &answer));
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_NE(ui.messages[1].text.find(wxS("Slow Service")), wxString::npos) << ui.messages[1].text;
    EXPECT_NE(ui.messages[1].text.find(wxS("larger")), wxString::npos) << ui.messages[1].text;

    // An upload's answer has the same time once the body went out.
    EXPECT_TRUE(node.Get(loopback.Url("/bytes/10"), &answer));
    const auto posted = Clock::now();
    EXPECT_FALSE(node.Post(loopback.Url("/trickle"), std::string(256 * 1024, 'u')));
    EXPECT_LT(Clock::now() - posted, std::chrono::seconds(30));
    ASSERT_EQ(ui.messages.size(), 3u);
    EXPECT_NE(ui.messages[2].text.find(wxS("Slow Service")), wxString::npos) << ui.messages[2].text;
}

// The body itself may take longer than the time-out; the answer's time starts
// once all of it went out. (Over loopback the kernel takes a whole body at
// once, so the watch is driven here as libcurl drives it.)
TEST(UploadWatchTest, TheAnswersTimeStartsOnceTheBodyWentOut)
{
    UploadWatch watch;
    watch.answerSeconds = 1;
    const auto started = Clock::now();
    while (Clock::now() - started < std::chrono::milliseconds(1300)) {
        ASSERT_EQ(CurlProgressAbort(&watch, 0, 0, 400, 200), 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(CurlProgressAbort(&watch, 0, 0, 400, 400), 0);
    const auto sent = Clock::now();
    while (CurlProgressAbort(&watch, 0, 0, 400, 400) == 0) {
        ASSERT_LT(Clock::now() - sent, std::chrono::seconds(10));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_GE(Clock::now() - sent, std::chrono::seconds(1));
    EXPECT_TRUE(watch.timedOut);
}

TEST_F(WebNodeTest, FailedRequestsLogNeitherTokensNorPasswords)
{
    WebTestNode node;
    LogRecorder log;
    wxString answer;
    EXPECT_FALSE(node.Get(m_service.Url("/status/401?oauth_token=TOKEN7731&password=PASS8842"), &answer));
    EXPECT_FALSE(node.Post(m_service.Url("/status/403?sig=SIGN5521"), "password=PASS8842&token=TOKEN7731",
                           "Authorization: Bearer TOKEN7731"));
    EXPECT_FALSE(node.Get(wxS("https://user:PASS8842@127.0.0.1:1/x?token=TOKEN7731"), &answer));
    wxLog::FlushActive();
    EXPECT_NE(log.text.Find(wxS("/status/401")), wxNOT_FOUND) << log.text;
    EXPECT_NE(log.text.Find(wxS("401")), wxNOT_FOUND);
    for (const wxChar* secret : {wxS("TOKEN7731"), wxS("PASS8842"), wxS("SIGN5521")})
        EXPECT_EQ(log.text.Find(secret), wxNOT_FOUND) << secret << " in " << log.text;
}

// --- The sign-in browser, on pages served over plain http (the engine
// does not know the test authority) ---

namespace {

// Ends the browser once the service's callback page has loaded, taking its code.
class CallbackWatcher : public ReloadEventCallbackClass
{
public:
    explicit CallbackWatcher(NodeInternet* node) : m_node(node) {}
    bool OnBeforeNavigate(const wxString&) override { return true; }
    bool OnNavigated(const wxString& url) override
    {
        onGuiThread = wxThread::IsMain();
        ++loads;
        if (!url.Contains(wxS("/callback?code=")))
            return true;
        code = url.AfterLast('=');
        m_node->SetReady(true);
        return false;
    }
    NodeInternet* m_node;
    wxString code;
    int loads = 0;
    bool onGuiThread = false;
};

using WebLoginGui = test::BrowserStandInTest;

class LoginThread : public VDThread
{
public:
    explicit LoginThread(NodeInternet& node) : m_node(node) {}
    std::atomic<bool> done{false}, result{true};

protected:
    ExitCode Entry() override
    {
        result = m_node.Login(nullptr, true);
        done = true;
        return 0;
    }
    void OnExit() override { LeaveRegistry(); }

private:
    NodeInternet& m_node;
};

} // namespace

TEST_F(WebLoginGui, TheSignInBrowserEndsAtTheCallbackAndIsReused)
{
    WebTestNode node;
    CallbackWatcher watcher(&node);
    node.loginUrl = m_service.Url("/login");
    node.callback = &watcher;
    test::LoginBrowserGuard guard(node);
    EXPECT_TRUE(node.Login(nullptr, true));
    EXPECT_EQ(watcher.code, wxS("C1"));
    EXPECT_GE(watcher.loads, 2);
    WebBrowserDialog* first = node.GetLoginBrowser();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetTitle(), wxS("Login to Test Service..."));
    EXPECT_EQ(first->GetId(), NodeInternet::ID_LOGIN_BROWSER);
    EXPECT_EQ(first->GetSize(), wxSize(800, 600));

    // A second sign-in shows the same window with the new watcher.
    node.SetReady(false);
    CallbackWatcher second(&node);
    node.callback = &second;
    EXPECT_TRUE(node.Login(nullptr, true));
    EXPECT_EQ(node.GetLoginBrowser(), first);
    EXPECT_EQ(second.code, wxS("C1"));
    EXPECT_EQ(first->m_callback, nullptr) << "no watcher is kept past its sign-in";
    first->Destroy();
}

TEST_F(WebLoginGui, ALoginFromAWorkerOpensOnTheGuiThreadAndAStopEndsTheWait)
{
    ThreadRegistry threads;
    WebTestNode node;
    CallbackWatcher watcher(&node);
    // The callback page alone never signs in: the window stays open.
    node.loginUrl = m_service.Url("/callback");
    node.callback = &watcher;
    auto* worker = new LoginThread(node);
    test::LoginBrowserGuard guard(node);
    bool stopped = false;
    test::RepeatUntil stopper([&] {
        WebBrowserDialog* dialog = node.GetLoginBrowser();
        if (!dialog || !dialog->IsModal() || watcher.loads == 0)
            return false;
        threads.StopThread(worker);
        stopped = true;
        dialog->EndModal(wxID_CANCEL);
        return true;
    });
    ASSERT_TRUE(worker->Start());
    ASSERT_TRUE(test::PumpUntil([&] { return stopped; }, test::PAGE_TIMEOUT_MS));
    EXPECT_TRUE(watcher.onGuiThread);
    EXPECT_FALSE(node.IsReady());
    if (node.GetLoginBrowser())
        node.GetLoginBrowser()->Destroy();
}
