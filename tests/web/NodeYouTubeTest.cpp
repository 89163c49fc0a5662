// The OAuth 2 sign-in and the YouTube node against a stand-in of the
// service over HTTPS: the client pair, the authorisation address, the code
// from the approval page's title, tokens taken only whole, the renewal on a
// 401, the listing of the upload playlists, the resumable upload, stopping,
// and the real browser.

#include "core/ContentList.h"
#include "tests/ui/SkinFixture.h"
#include "tests/ui/WebBrowserSupport.h"
#include "tests/web/GoogleFixture.h"
#include "ui/WebBrowserDialog.h"
#include "web/NodeYouTube.h"

#include <wx/filename.h>

namespace {

using YouTubeTest = test::GoogleTest<NodeYouTube>;

// The shell command gets the output path in place of %s, and the quotes keep a path with spaces in
// one piece. It draws ten frames of a test picture (10 a second for 1 second), and -y overwrites
// without asking, so the command cannot stop at a prompt.
const wxChar kClip[] = wxS("ffmpeg -v error -f lavfi -i testsrc=size=160x120:rate=10 -t 1 -y '%s'");

} // namespace

// An id and a secret belong together, so one without the other must not be mixed with the
// defaults: MY-ID with an empty secret gives DEF-ID and DEF-SECRET, not MY-ID with DEF-SECRET.
// Only the third case, with both set, overrides the defaults.
TEST(GoogleCredentials, HalfAPairTakesTheDefaultPair)
{
    struct Case
    {
        const wxChar* id;
        const wxChar* secret;
        const wxChar* wantId;
        const wxChar* wantSecret;
    };
    const Case cases[] = {
        {wxS("MY-ID"), wxS(""), wxS("DEF-ID"), wxS("DEF-SECRET")},
        {wxS(""), wxS("MY-SECRET"), wxS("DEF-ID"), wxS("DEF-SECRET")},
        {wxS("MY-ID"), wxS("MY-SECRET"), wxS("MY-ID"), wxS("MY-SECRET")},
    };
    for (const Case& c : cases) {
        // Each case has a configuration of its own, written in full before the node exists, so no
        // entry of the case before can decide the result.
        test::ScopedTestConfig config;
        config.Get().Write(wxS("/APIKeys/GoogleDefaultClientID"), wxS("DEF-ID"));
        config.Get().Write(wxS("/APIKeys/GoogleDefaultClientSecret"), wxS("DEF-SECRET"));
        config.Get().Write(wxS("/APIKeys/GoogleClientID"), c.id);
        config.Get().Write(wxS("/APIKeys/GoogleClientSecret"), c.secret);
        NodeYouTube node;
        EXPECT_EQ(node.GetClientId(), c.wantId) << c.id << "/" << c.secret;
        EXPECT_EQ(node.GetClientSecret(), c.wantSecret) << c.id << "/" << c.secret;
    }
}

TEST_F(YouTubeTest, SignsInWithTheCodeOfTheApprovalTitle)
{
    EXPECT_TRUE(m_node->GetKindBits() & ZoltNode::KIND_YOUTUBE);
    ASSERT_TRUE(m_node->Login(nullptr, true));
    EXPECT_TRUE(m_node->IsReady());
    ASSERT_EQ(m_node->shown.size(), 1u);
    const wxString api = m_service.Base();
    wxString scope = api + wxS("/auth/youtube ") + api + wxS("/auth/youtube.upload ") + api +
                     wxS("/auth/youtubepartner-channel-audit");
    scope.Replace(wxS(":"), wxS("%3A"));
    scope.Replace(wxS("/"), wxS("%2F"));
    scope.Replace(wxS(" "), wxS("%20"));
    // The state must stay the last parameter, because everything behind this prefix is taken for
    // it. The redirect address keeps its colons, unlike the scope.
    const wxString start = api + wxS("/o/oauth2/auth?scope=") + scope +
                           wxS("&redirect_uri=urn:ietf:wg:oauth:2.0:oob:auto&response_type=code&client_id=CID&state=");
    wxString state;
    // StartsWith also stores what follows the prefix, which leaves just the state for the two
    // checks below.
    ASSERT_TRUE(m_node->shown[0].StartsWith(start, &state)) << m_node->shown[0];
    // The state is 32 lower-case hex digits, which is 128 bits. It differs at each sign-in, so
    // only its form can be checked here.
    EXPECT_EQ(state.length(), 32u);
    EXPECT_EQ(state.find_first_not_of(wxS("0123456789abcdef")), wxString::npos) << state;
    // The stand-in hands the state on to the approval page, as the service does.
    EXPECT_EQ(m_service.CountRequests(std::string(("\"query\": \"as=1&state=" + state + "\"").utf8_str())), 1);
    // The code 4/abc from the title must reach the token request as 4%2Fabc, with its slash
    // escaped for the form body.
    EXPECT_EQ(m_service.CountRequests("code=4%2Fabc&client_id=CID&client_secret=CSEC&grant_type=authorization_code"), 1);
    // Signed in: no second window.
    EXPECT_TRUE(m_node->Login(nullptr, true));
    EXPECT_EQ(m_node->shown.size(), 1u);

    // A title in lower case gives no code.
    m_service.SetMode("google-lower");
    // A fresh node is needed, since m_node is signed in and would return true without opening a
    // page.
    auto* lower = MakeNode();
    m_registry.AddNode(lower);
    EXPECT_FALSE(lower->Login(nullptr, true));
    // The one token request is still that of the first sign-in, so the second node gave up before
    // any exchange.
    EXPECT_EQ(m_service.CountRequests("/oauth2/v3/token"), 1);
}

TEST_F(YouTubeTest, TheCodeIsTakenOnlyFromTheApprovalPageWithTheRequestsState)
{
    // Each sign-in sends a state of its own.
    m_service.SetMode("google-wrong-state");
    auto* second = MakeNode();
    m_registry.AddNode(second);
    EXPECT_FALSE(m_node->Login(nullptr, true));
    EXPECT_FALSE(second->Login(nullptr, true));
    ASSERT_EQ(m_node->shown.size(), 1u);
    ASSERT_EQ(second->shown.size(), 1u);
    // The state ends the address, so the text after the last '=' is the state alone.
    EXPECT_NE(m_node->shown[0].AfterLast('='), second->shown[0].AfterLast('='));
    // A page titled as the approval but elsewhere gives no code either.
    m_service.SetMode("google-elsewhere");
    EXPECT_FALSE(m_node->Login(nullptr, true));
    // This shows that the page was reached, so the missing token request below comes from the
    // refusal of its title and not from a page that never loaded.
    EXPECT_EQ(m_service.CountRequests("/o/oauth2/elsewhere"), 1);
    EXPECT_EQ(m_service.CountRequests("/oauth2/v3/token"), 0);
    m_service.SetMode("normal");
    // The same node signs in after two refused attempts, so a failed sign-in must leave nothing
    // behind that blocks the next.
    EXPECT_TRUE(m_node->Login(nullptr, true));
    EXPECT_EQ(m_service.CountRequests("/oauth2/v3/token"), 1);
}

// The callback is driven directly with pairs of title and page address, without a browser or a
// service. The code may be taken only if the scheme, host, port and path are those of the approval
// page and the title carries the expected state.
TEST(GoogleLoadCallback, TheApprovalTitleCountsOnlyOnTheApprovalPageOfTheAuthHost)
{
    test::ScopedTestConfig config;
    config.Get().Write(wxS("/ServiceURLs/GoogleAuth"), wxS("https://accounts.example.com"));
    config.Get().Write(wxS("/APIKeys/GoogleClientID"), wxS("CID"));
    config.Get().Write(wxS("/APIKeys/GoogleClientSecret"), wxS("CSEC"));
    const wxString state = wxS("0123456789abcdef0123456789abcdef");
    // Several refused cases differ from a good one only by something added at the end: a longer
    // host name, "approvals" for "approval", or a 33rd digit on the state. A comparison by prefix
    // would let them through. The accepted cases show that a query on the page and the order of
    // state and code make no difference.
    const struct
    {
        const char* title;
        const char* page;
        bool taken;
    } cases[] = {
        {"Success state=0123456789abcdef0123456789abcdef&code=4/abc",
         "https://accounts.example.com/o/oauth2/approval?as=1", true},
        {"Success code=4/abc&state=0123456789abcdef0123456789abcdef", "https://accounts.example.com/o/oauth2/approval",
         true},
        // Another origin, or another page of the host.
        {"Success state=0123456789abcdef0123456789abcdef&code=4/abc", "https://evil.example.net/o/oauth2/approval",
         false},
        {"Success state=0123456789abcdef0123456789abcdef&code=4/abc",
         "https://accounts.example.com.evil.example.net/o/oauth2/approval", false},
        {"Success state=0123456789abcdef0123456789abcdef&code=4/abc", "http://accounts.example.com/o/oauth2/approval",
         false},
        {"Success state=0123456789abcdef0123456789abcdef&code=4/abc",
         "https://accounts.example.com:8443/o/oauth2/approval", false},
        {"Success state=0123456789abcdef0123456789abcdef&code=4/abc", "https://accounts.example.com/o/oauth2/approvals",
         false},
        {"Success state=0123456789abcdef0123456789abcdef&code=4/abc", "https://accounts.example.com/search?q=x", false},
        {"Success state=0123456789abcdef0123456789abcdef&code=4/abc", "", false},
        // Another state, or none.
        {"Success state=fedcba9876543210fedcba9876543210&code=4/abc",
         "https://accounts.example.com/o/oauth2/approval", false},
        {"Success state=0123456789abcdef0123456789abcdef0&code=4/abc",
         "https://accounts.example.com/o/oauth2/approval", false},
        {"Success code=4/abc", "https://accounts.example.com/o/oauth2/approval", false},
        {"Success state=0123456789abcdef0123456789abcdef", "https://accounts.example.com/o/oauth2/approval", false},
    };
    for (const auto& c : cases) {
        // A new node for each case keeps a code accepted earlier from counting for a later one.
        NodeYouTube node;
        GoogleLoadCallback callback(&node, state);
        callback.OnTitleChange(wxString(c.title), wxString(c.page));
        EXPECT_EQ(node.HasAuthorizationCode(), c.taken) << c.title << " on " << c.page;
    }
}

// Without a refresh token the access token could not be renewed later, so the whole answer is
// dropped rather than half kept. The next attempt has to fetch a new code, hence two exchanges in
// the end.
TEST_F(YouTubeTest, AnAnswerWithoutRefreshTokenLeavesTheNodeSignedOut)
{
    m_service.SetMode("google-norefresh-once");
    EXPECT_FALSE(m_node->Login(nullptr, true));
    EXPECT_FALSE(m_node->IsReady());
    EXPECT_TRUE(m_node->Login(nullptr, true));
    EXPECT_TRUE(m_node->IsReady());
    EXPECT_EQ(m_service.CountRequests("grant_type=authorization_code"), 2);
}

TEST_F(YouTubeTest, AnExpiredTokenIsRenewedOnceAndARefusedRenewalSignsOut)
{
    ASSERT_TRUE(m_node->Login(nullptr, true));
    const wxString channels = m_service.Base() + wxS("/youtube/v3/channels?part=contentDetails&mine=true");
    // From here YA1 is refused. The request goes out with YA1, a renewal brings YA2, and the
    // request is sent again, all inside one call of SendGetRequest. The counts below follow that
    // path: one renewal, one request with each token, and the version header on both tries.
    m_service.SetMode("google-expire");
    wxString answer;
    EXPECT_TRUE(m_node->SendGetRequest(channels, answer));
    EXPECT_NE(answer.Find(wxS("UU1")), wxNOT_FOUND);
    EXPECT_EQ(m_service.CountRequests("grant_type=refresh_token"), 1);
    EXPECT_EQ(m_service.CountRequests("\"Authorization\": \"Bearer YA1\""), 1);
    EXPECT_EQ(m_service.CountRequests("\"Authorization\": \"Bearer YA2\""), 1);
    EXPECT_EQ(m_service.CountRequests("\"GData-Version\": \"2\""), 2);

    // YA1 stays refused; a second node's renewal is refused too.
    m_service.SetMode("google-refuse-refresh");
    auto* second = MakeNode();
    m_registry.AddNode(second);
    // The sign-in has to succeed in this mode too, so that the lost readiness below can only come
    // from the refused renewal.
    ASSERT_TRUE(second->Login(nullptr, true));
    answer.clear();
    EXPECT_FALSE(second->SendGetRequest(channels, answer));
    EXPECT_FALSE(second->IsReady());
}

TEST_F(YouTubeTest, ListsTheUploadPlaylistsInOrderWithANoticePerVideo)
{
    ContentList* videos = m_node->LoadVideos(nullptr);
    ASSERT_NE(videos, nullptr);
    // LoadVideos returns the list while it is still being filled, and the notices arrive as
    // events, so the test has to pump until the filling is over and the notices are in.
    ASSERT_TRUE(test::PumpUntil([&] { return !m_node->IsListFilling(2) && m_notices.mediaTypes.size() >= 28; }));
    // One more round lets a surplus notice arrive, so the exact count below also catches too many.
    test::PumpEventsOnce();
    // There is one notice more than there are videos: 27 + 1 = 28 here, and 25 + 1 = 26 in the
    // test of the broken page.
    EXPECT_EQ(m_notices.mediaTypes.size(), 28u);
    EXPECT_EQ(m_notices.mediaTypes.back(), ContentItem::MEDIA_VIDEO);
    ASSERT_EQ(videos->GetCount(), 27);
    for (int i = 0; i < 25; ++i)
        EXPECT_EQ(videos->GetItem(i)->GetTitle(), wxString::Format("Video UU1 %d", i));
    EXPECT_EQ(videos->GetItem(25)->GetTitle(), wxS("Video UU2 0"));
    // UU1 holds 25 videos and a page takes 10, so pages of 10, 10 and 5 make three requests.
    EXPECT_EQ(m_service.CountRequests("playlistId=UU1&maxResults=10"), 3);

    ContentItem* first = videos->GetItem(0);
    EXPECT_EQ(first->GetPath(), m_service.Base() + wxS("/watch?v=UU1-v0"));
    EXPECT_EQ(first->GetRemoteId(), wxS("UU1-v0"));
    EXPECT_EQ(first->GetDescription(), wxS("About 0"));
    EXPECT_EQ(first->GetThumbnailSource(), m_service.Base() + wxS("/file/UU1-0-m.jpg"));
    // The picture's address may end in -d where the first video has -m, and a video may be listed
    // with no path at all, so the path of a listed item can be empty.
    EXPECT_EQ(videos->GetItem(4)->GetThumbnailSource(), m_service.Base() + wxS("/file/UU1-4-d.jpg"));
    EXPECT_TRUE(videos->GetItem(3)->GetPath().empty());
    EXPECT_EQ(first->GetOwner(), m_node);
    EXPECT_TRUE(m_node->OpensVideosInWebBrowser());

    // A list that is already filled is handed back as the same object, without another request.
    const size_t before = m_service.Requests().size();
    EXPECT_EQ(m_node->LoadVideos(nullptr), videos);
    EXPECT_EQ(m_service.Requests().size(), before);
}

TEST_F(YouTubeTest, ABrokenPlaylistPageKeepsTheVideosListed)
{
    m_service.SetMode("yt-malformed");
    ContentList* videos = m_node->LoadVideos(nullptr);
    ASSERT_NE(videos, nullptr);
    // The fill must also come to an end after a bad page. The 25 videos left are as many as UU1
    // has in the full listing, so what was read earlier is not thrown away.
    ASSERT_TRUE(test::PumpUntil([&] { return !m_node->IsListFilling(2) && m_notices.mediaTypes.size() >= 26; }));
    test::PumpEventsOnce();
    EXPECT_EQ(videos->GetCount(), 25);
    EXPECT_EQ(m_notices.mediaTypes.size(), 26u);
}

TEST_F(YouTubeTest, StoppingTheScanEndsItBeforeItsNextRequest)
{
    m_service.SetMode("yt-slow");
    ASSERT_NE(m_node->LoadVideos(nullptr), nullptr);
    ASSERT_TRUE(test::PumpUntil([&] { return m_service.CountRequests("/youtube/v3/playlistItems") >= 1; }));
    // A request may be recorded between this count and the stop, so one more is allowed below, but
    // no second one.
    const int atStop = m_service.CountRequests("/youtube/v3/");
    m_threads.StopThreadsUsingNode(m_node);
    // No event is pumped after the stop, so the list must no longer count as filling by the time
    // the stop returns.
    EXPECT_FALSE(m_node->IsListFilling(2));
    EXPECT_LE(m_service.CountRequests("/youtube/v3/"), atStop + 1);
}

TEST_F(YouTubeTest, UploadsAVideoResumably)
{
    ASSERT_TRUE(m_node->Login(nullptr, true));
    auto clip = LocalItem<CIVideo>(kClip, wxS("clip.mp4"));
    // Quotes, a backslash and a slash here, and a line break in the description, are characters
    // that careless JSON would spoil. The checks of json_ok and the title show that the text
    // arrives intact.
    clip->SetTitle(wxS("say \"hi\" \\ o/"));
    clip->SetDescription(wxS("line\none"));
    ASSERT_TRUE(m_node->TransferItem(clip.get()));
    const auto starts = Logged(wxS("YTSTART"));
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_TRUE(FindJsonMember(starts[0]->GetObject(), "json_ok")->GetBool());
    EXPECT_EQ(Text(starts[0], "title"), wxS("say \"hi\" \\ o/"));
    EXPECT_EQ(Text(starts[0], "type"), wxS("video/mp4"));
    EXPECT_EQ(Text(starts[0], "length"), wxString::Format("%lld", static_cast<long long>(wxFileName::GetSize(clip->GetPath()).GetValue())));
    const JsonValue* resource = FindJsonMember(starts[0]->GetObject(), "resource");
    ASSERT_TRUE(resource && resource->IsObject());
    const JsonValue* status = FindJsonMember(resource->GetObject(), "status");
    ASSERT_TRUE(status && status->IsObject());
    EXPECT_EQ(FindJsonMember(status->GetObject(), "privacyStatus")->GetString(), wxS("public"));
    const auto puts = Logged(wxS("YTPUT"));
    ASSERT_EQ(puts.size(), 1u);
    // Equal checksums over a single PUT show that the file went up whole and unchanged.
    EXPECT_EQ(std::string(Text(puts[0], "sha1").utf8_str()), test::Sha1Sum(clip->GetPath()));
    // A finished upload also adds the video to the node's own list, under the address of its new
    // id.
    ContentList* videos = m_node->GetContentList(ContentItem::MEDIA_VIDEO);
    ASSERT_EQ(videos->GetCount(), 1);
    EXPECT_EQ(videos->GetItem(0)->GetPath(), m_service.Base() + wxS("/watch?v=NEWVID"));

    // Nothing else goes up, and without a request.
    const size_t before = m_service.Requests().size();
    auto photo = LocalItem<CIPhoto>(wxS("convert -size 32x32 xc:red '%s'"), wxS("red.jpg"));
    EXPECT_FALSE(m_node->TransferItem(photo.get()));
    EXPECT_FALSE(m_node->TransferItem(videos->GetItem(0)));
    // This item has the path of the real clip, so its refusal comes from its owner, another node.
    // The server is declared first and therefore outlives the item that points to it.
    test::KindNode server(ZoltNode::KIND_DLNA);
    CIVideo remote(clip->GetPath());
    remote.SetOwner(&server);
    EXPECT_FALSE(m_node->TransferItem(&remote));
    EXPECT_EQ(m_service.Requests().size(), before);

    // When the start of the upload is refused no data may follow, so the one PUT recorded is still
    // that of the first upload.
    m_service.SetMode("yt-start-500");
    EXPECT_FALSE(m_node->TransferItem(clip.get()));
    EXPECT_EQ(Logged(wxS("YTPUT")).size(), 1u);
}

TEST_F(YouTubeTest, StoppingTheTransferAbortsTheUpload)
{
    // Signing in beforehand leaves only the upload itself to the transfer thread.
    ASSERT_TRUE(m_node->Login(nullptr, true));
    // 4 MiB at 160 KiB a second would take the stand-in some 25 seconds.
    auto big = LocalItem<CIVideo>(wxS("head -c 4194304 /dev/urandom > '%s'"), wxS("big.mp4"));
    m_service.SetMode("yt-slow-put");
    test::StoppedUpload stopped;
    // The second function waits for a request carrying the upload id, so the stop falls after the
    // start step, while the file is being sent.
    ASSERT_TRUE(test::StopUploadMidway(m_registry, m_node, [&] { return m_node->TransferItem(big.get()); },
                                       [&] { return m_service.CountRequests("upload_id=U1") >= 1; }, stopped));
    EXPECT_TRUE(stopped.ended);
    EXPECT_FALSE(stopped.uploaded);
    // Five seconds is far below the 25 of a full upload, so an upload that simply ran to its end
    // cannot pass.
    EXPECT_LT(stopped.stoppedAfter.count(), 5000);
}

TEST_F(YouTubeTest, TheUploadNoticeNamesTheTerms)
{
    EXPECT_EQ(m_node->GetUploadNotice(),
              wxS("By clicking 'upload,' you certify that you own all rights\nto the content or that you are "
                  "authorized by the owner to\nmake the content publicly available on YouTube, and that\nit "
                  "otherwise complies with the YouTube Terms of Service\nlocated at [") +
                  m_service.Base() + wxS("/t/terms]."));
}

using GoogleLoginGui = test::BrowserStandInTest;

TEST_F(GoogleLoginGui, TheRealBrowserClosesOnTheApprovalPage)
{
    m_service.WriteServiceUrls(m_config.Get(), {"GoogleAuth", "GoogleToken", "YouTubeApi", "YouTubeSite"});
    m_config.Get().Write(wxS("/APIKeys/GoogleClientID"), wxS("CID"));
    m_config.Get().Write(wxS("/APIKeys/GoogleClientSecret"), wxS("CSEC"));
    NodeYouTube node;
    node.SetName(wxS("YouTube"));
    // The guard keeps a reference to the node, so it is declared after it and goes first. Without
    // it a page that never closes would hang the test.
    test::LoginBrowserGuard guard(node);
    EXPECT_TRUE(node.Login(nullptr, true));
    EXPECT_TRUE(node.IsReady());
    EXPECT_EQ(m_service.CountRequests("/o/oauth2/approval"), 1);
    ASSERT_NE(node.GetLoginBrowser(), nullptr);
    // The sign-in ends the modal run but leaves the window object in place, so the test destroys
    // it itself.
    EXPECT_FALSE(node.GetLoginBrowser()->IsModal());
    node.GetLoginBrowser()->Destroy();
}
