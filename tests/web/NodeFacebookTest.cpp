// The Facebook node against a stand-in Graph API over HTTPS: album pages,
// photos and videos, broken pages, the sign-in address and the token taken
// only from the login-success page, the cache, and the real browser.

#include "core/CIPhoto.h"
#include "core/CIVideo.h"
#include "core/ContentList.h"
#include "core/JsonValue.h"
#include "core/ProgramFolders.h"

#include <gtest/gtest.h>

#include "tests/ui/SkinFixture.h"
#include "tests/ui/WebBrowserSupport.h"
#include "tests/web/FacebookFixture.h"
#include "tests/web/WebFixture.h"
#include "ui/WebBrowserDialog.h"
#include "web/NodeFacebook.h"

#include <wx/filename.h>

#include <memory>

TEST_F(FacebookTest, SignInTakesTheTokenOnlyFromTheLoginSuccessPage)
{
    EXPECT_TRUE(m_node->GetKindBits() & ZoltNode::KIND_FACEBOOK);
    EXPECT_TRUE(m_node->GetKindBits() & ZoltNode::KIND_INTERNET);
    ASSERT_TRUE(m_node->Login(nullptr, true));
    ASSERT_EQ(m_node->shown.size(), 1u);
    const wxString login = m_node->shown[0];
    EXPECT_TRUE(login.StartsWith(m_service.Url("/dialog/oauth?client_id=4711&redirect_uri=")));
    // The redirect address travels percent-encoded: %3A%2F%2F is "://", so its own punctuation
    // cannot be mistaken for parts of the outer address.
    EXPECT_NE(login.Find(wxS("redirect_uri=https%3A%2F%2F127.0.0.1%3A")), wxNOT_FOUND) << login;
    EXPECT_EQ(login.Find(wxS("client_secret")), wxNOT_FOUND);
    EXPECT_EQ(login.Find(wxS("SECRET99")), wxNOT_FOUND);
    EXPECT_TRUE(m_node->IsReady());
    EXPECT_FALSE(m_node->HasLoginFailed());
    EXPECT_EQ(m_service.CountRequests("/dialog/oauth"), 1);

    // Addresses elsewhere carrying a token are not the service's answer.
    StandInFacebook other;
    FacebookLoadCallback callback(&other);
    callback.TakeTokenFromUrl(m_service.Url("/elsewhere?access_token=X"));
    callback.TakeTokenFromUrl(wxS("https://evil.example/connect/login_success.html#access_token=X"));
    EXPECT_FALSE(other.HasAccessToken());
    // True lets the browser go on, since this page carries no token. The success page below gives
    // false, which ends the sign-in once the token is taken.
    EXPECT_TRUE(callback.OnNavigated(m_service.Url("/dialog/oauth")));
    EXPECT_FALSE(callback.OnNavigated(other.GetLoginSuccessUrl() + wxS("#access_token=T2&expires_in=5")));
    EXPECT_TRUE(other.HasAccessToken());
    callback.TakeTokenFromUrl(other.GetLoginSuccessUrl() + wxS("?access_token=T3"));

    // A closed dialog leaves the node signed out, as a sign-in the user
    // cancelled, which needs no word about the connection.
    StandInFacebook closed;
    closed.closeAtOnce = true;
    EXPECT_FALSE(closed.Login(nullptr, true));
    EXPECT_FALSE(closed.IsReady());
    EXPECT_TRUE(closed.HasLoginFailed());
}

TEST_F(FacebookTest, AlbumsPhotosAndVideosFromTheGraph)
{
    ASSERT_NE(m_node->LoadPhotos(nullptr), nullptr);
    EXPECT_EQ(m_node->LoadPhotoAlbums(), true);
    EXPECT_EQ(test::PhotoAlbumNames(*m_node), (std::vector<wxString>{wxS("Holidays"), wxS("Pets")}));
    const int albumRequests = m_service.CountRequests("\"/v2.12/me/albums\"");
    // One request for each of the two album pages. LoadPhotos above had already needed the albums,
    // and the explicit LoadPhotoAlbums call added no further requests.
    EXPECT_EQ(albumRequests, 2);
    EXPECT_TRUE(m_node->LoadPhotoAlbums());
    EXPECT_EQ(m_service.CountRequests("\"/v2.12/me/albums\""), albumRequests) << "fetched once per run";
    EXPECT_EQ(test::PhotoAlbumNames(*m_node).size(), 2u) << "the names start again";

    ContentList* photos = m_node->GetContentList(ContentItem::MEDIA_PHOTO);
    ASSERT_EQ(photos->GetCount(), 3);
    auto* beach = dynamic_cast<CIPhoto*>(photos->GetItem(0));
    ASSERT_NE(beach, nullptr);
    EXPECT_EQ(beach->GetPath(), m_service.Url("/file/beach.jpg"));
    EXPECT_EQ(beach->GetThumbnailSource(), m_service.Url("/file/beach-t.jpg"));
    EXPECT_EQ(beach->GetRemoteId(), wxS("10153000000000001"));
    EXPECT_EQ(beach->GetDateTaken().FormatISODate(), wxS("2026-12-12"));
    EXPECT_EQ(beach->GetTargetAlbum(), wxS("A1"));
    EXPECT_EQ(photos->GetItem(2)->GetPath(), m_service.Url("/file/cat.jpg")) << "from the first of its images";

    ContentList* pets = m_node->SelectPhotoAlbum(wxS("Pets"));
    ASSERT_NE(pets, nullptr);
    EXPECT_EQ(pets->GetName(), wxS("Pets"));
    ASSERT_EQ(pets->GetCount(), 1);
    // The same pointer, not a copy: the album's list and the list of all photos refer to one item.
    EXPECT_EQ(pets->GetItem(0), photos->GetItem(2));
    // Album names are matched with case, so "pets" does not find "Pets".
    EXPECT_EQ(m_node->SelectPhotoAlbum(wxS("pets")), nullptr);

    EXPECT_TRUE(m_node->CreatePhotoAlbum(wxS("Cats & Dogs=2")));
    wxString id;
    ASSERT_TRUE(m_node->FindAlbumId(wxS("Cats & Dogs=2"), id));
    EXPECT_EQ(id, wxS("A-Cats & Dogs=2")) << "the name arrives whole";

    ContentList* videos = m_node->LoadVideos(nullptr);
    ASSERT_NE(videos, nullptr);
    ASSERT_EQ(videos->GetCount(), 1);
    EXPECT_EQ(videos->GetItem(0)->GetTitle(), wxS("At the lake"));
    EXPECT_EQ(videos->GetItem(0)->GetDescription(), wxS("At the lake"));

    // Pictures land in the node's own cache folder.
    wxImage thumbnail;
    ASSERT_TRUE(m_node->LoadThumbnail(thumbnail, beach->GetThumbnailSource(), wxSize(320, 320), beach));
    EXPECT_TRUE(wxFileName::FileExists(GetUserDataFolder() + wxS("/Facebook/beach-t.jpg")));
}

TEST_F(FacebookTest, ABrokenSecondPageKeepsTheFirstPagesAlbums)
{
    for (const char* mode : {"broken-page2", "malformed-page2"}) {
        m_service.SetMode(mode);
        // Albums are fetched once per node, so each mode needs a fresh node to make the service
        // answer again.
        StandInFacebook node;
        node.SetName(wxS("Facebook"));
        node.authority = m_node->authority;
        EXPECT_TRUE(node.LoadPhotoAlbums()) << mode;
        EXPECT_EQ(test::PhotoAlbumNames(node), std::vector<wxString>{wxS("Holidays")}) << mode;
    }
}

TEST(FacebookDates, GraphTimesAndMissingAddresses)
{
    // A null date means that the photo must keep the date of a newly built CIPhoto. An unreadable
    // time such as "abc" costs only the date, while a missing picture address costs the whole
    // item.
    const struct
    {
        const wxChar* json;
        bool item;
        const wxChar* date;
    } cases[] = {
        {wxS("{\"source\":\"https://h/a.jpg\",\"created_time\":\"2026-12-12T08:30:00+0000\"}"), true, wxS("2026-12-12")},
        {wxS("{\"source\":\"https://h/a.jpg\",\"created_time\":\"abc\"}"), true, nullptr},
        {wxS("{\"images\":[],\"picture\":\"https://h/t.jpg\"}"), false, nullptr},
        {wxS("{\"images\":[7]}"), false, nullptr},
        {wxS("{\"name\":\"nothing\"}"), false, nullptr},
    };
    NodeFacebook node;
    for (const auto& c : cases) {
        std::unique_ptr<JsonValue> json(JsonValue::Parse(c.json));
        ASSERT_TRUE(json);
        // The caller owns the item that MakePhotoItem returns, and null means the entry has no
        // usable address. The third case shows that a thumbnail in "picture" does not make up for
        // an empty image list.
        std::unique_ptr<CIPhoto> photo(node.MakePhotoItem(*json, wxS("A")));
        ASSERT_EQ(photo != nullptr, c.item) << c.json;
        if (!photo)
            continue;
        if (c.date) {
            EXPECT_EQ(photo->GetDateTaken().FormatISODate(), c.date);
        } else {
            EXPECT_EQ(photo->GetDateTaken(), CIPhoto(wxS("x")).GetDateTaken()) << "left as a new photo has it";
        }
    }
}

using FacebookLoginGui = test::BrowserStandInTest;

TEST_F(FacebookLoginGui, TheRealBrowserClosesOnTheLoginSuccessPage)
{
    m_service.WriteServiceUrls(m_config.Get(), {"FacebookGraph", "FacebookWeb"});
    m_config.Get().Write(wxS("/APIKeys/FBApiKey"), wxS("4711"));
    NodeFacebook node;
    node.SetName(wxS("Facebook"));
    test::LoginBrowserGuard guard(node);
    EXPECT_TRUE(node.Login(nullptr, true));
    EXPECT_TRUE(node.IsReady());
    // The browser window still exists after a successful sign-in, so the test can read its title
    // and has to destroy it itself.
    ASSERT_NE(node.GetLoginBrowser(), nullptr);
    EXPECT_EQ(node.GetLoginBrowser()->GetTitle(), wxS("Login to Facebook..."));
    node.GetLoginBrowser()->Destroy();
}
