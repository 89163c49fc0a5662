// The MySpace node against a stand-in of its REST, OpenSocial and profile
// hosts that checks every signature with python3-oauthlib: sign-in, albums
// and photos page by page, albums made and removed, and uploads.

#include "core/CIPhoto.h"
#include "core/ContentList.h"
#include "core/JsonValue.h"
#include "core/NodeRegistry.h"
#include "core/ThreadRegistry.h"
#include "tests/core/NodeFakes.h"
#include "tests/ui/SkinFixture.h"
#include "tests/ui/WebBrowserSupport.h"
#include "tests/web/WebFixture.h"
#include "tests/web/WebTestSupport.h"
#include "ui/WebBrowserDialog.h"
#include "web/NodeMySpace.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/regex.h>

#include <atomic>
#include <chrono>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

// Runs the sign-in without a window and keeps the address of each page it would have shown.
class TestMySpace : public NodeMySpace
{
public:
    TestMySpace() { SetName(wxS("MySpace")); }

    // The stand-in of the permission page: it is shown, and closed.
    bool ShowPermissionBrowser(const wxString& url, bool login) override
    {
        // The false returned below stands for a closed window and is no refusal: the sign-in goes
        // on to the access token all the same.
        permissionPages.push_back(url);
        EXPECT_TRUE(login) << "shown in the sign-in dialog";
        return false;
    }

    std::vector<wxString> permissionPages;
};

class MySpaceTest : public test::StandInTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StandInTest::SetUp());
        wxConfigBase& config = m_config.Get();
        // Both interfaces are led to the one service. The domain is no address to call by itself,
        // but it turns up as the first part of the album id in the upload path.
        config.Write(wxS("/ServiceURLs/MySpaceApi"), m_service.Base());
        config.Write(wxS("/ServiceURLs/MySpaceOpenSocial"), m_service.Base());
        config.Write(wxS("/ServiceURLs/MySpaceDomain"), wxS("127.0.0.1"));
        config.Write(wxS("/APIKeys/MySpaceConsumerKey"), wxS("CK"));
        config.Write(wxS("/APIKeys/MySpaceSecret"), wxS("CS"));
        // The address has a query of its own, so its "?" and "=" must be encoded when it travels
        // as a parameter.
        config.Write(wxS("/APIKeys/MySpaceRefreshURL"), wxS("https://zolt.example/refresh?a=1"));
    }

    // Sets no title, which is why an upload of this photo goes out under the default caption.
    CIPhoto* MakeDiskPhoto(const wxString& name, const wxString& album)
    {
        CIPhoto* photo = test::AddPhotoFile(m_disk, m_dir.File(name));
        photo->SetTargetAlbum(album);
        return photo;
    }

    test::FileNode m_disk;
};

} // namespace

TEST_F(MySpaceTest, SignsInThroughThePermissionPageAndTakesTheUsersId)
{
    TestMySpace node;
    EXPECT_TRUE(node.GetKindBits() & ZoltNode::KIND_MYSPACE);
    EXPECT_EQ(node.GetIconName(), wxS("icon_myspace.png"));
    ASSERT_TRUE(node.Login(nullptr));
    EXPECT_TRUE(node.IsReady());
    EXPECT_EQ(node.GetUserId(), "u42") << "the user request's id replaces the user name";
    ASSERT_EQ(node.permissionPages.size(), 1u);
    // The callback is the refresh address from the settings encoded as one value: "?a=1" turns
    // into "%3Fa%3D1". Left as it was, its query would run into that of the permission page.
    EXPECT_EQ(node.permissionPages[0], m_service.Base() + wxS("/authorize?oauth_token=RT1&myspaceid.permissions="
                                                             "AddPhotosAlbums&oauth_callback=https%3A%2F%2F"
                                                             "zolt.example%2Frefresh%3Fa%3D1"));
    // The quote closes the path as it stands in the log; without it the requests under
    // "/v1/users/" would be counted too.
    EXPECT_EQ(m_service.RequestsTo("/v1/user\"").size(), 1u);
    const size_t before = m_service.Requests().size();
    EXPECT_TRUE(node.Login(nullptr));
    EXPECT_EQ(m_service.Requests().size(), before) << "a second sign-in sends nothing";
}

TEST_F(MySpaceTest, AlbumsFollowNextAndPhotosKeepToTheirCount)
{
    TestMySpace node;
    // There is no Login() before this call: LoadPhotos() signs in by itself when it has to.
    ContentList* photos = node.LoadPhotos(nullptr);
    ASSERT_NE(photos, nullptr);
    std::vector<wxString> names;
    for (const MySpaceAlbum& album : node.GetAlbums())
        names.push_back(album.name);
    EXPECT_EQ(names, (std::vector<wxString>{wxS("Holidays"), wxS("Pets"), wxS("My Photos")}));
    const auto second = m_service.RequestsTo("/v1/users/u42/albums\"");
    // One request for each page of the list. The second takes its page number from the "next"
    // address in the first answer.
    ASSERT_EQ(second.size(), 2u);
    EXPECT_NE(second[1].find("page=2"), std::string::npos) << "next's parameters go with the signed ones";

    // A1: count 3 of five photos; A2: the photo without an id ends them.
    ASSERT_EQ(photos->GetCount(), 4);
    ContentItem* first = photos->FindByPath(m_service.Base() + wxS("/file/m11.jpg"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetThumbnailSource(), m_service.Base() + wxS("/file/m11-t.jpg"));
    EXPECT_EQ(first->GetTitle(), wxS("Photo 11"));
    EXPECT_EQ(first->GetTargetAlbum(), wxS("Holidays"));
    EXPECT_EQ(static_cast<CIPhoto*>(first)->GetDateTaken().GetYear(), 2009);
    // The total of four is three from A1 and one from A2. m14 lies past the count of A1 and m23
    // comes after the photo without an id, so finding either would mean that a limit was not kept.
    EXPECT_EQ(photos->FindByPath(m_service.Base() + wxS("/file/m14.jpg")), nullptr);
    EXPECT_EQ(photos->FindByPath(m_service.Base() + wxS("/file/m23.jpg")), nullptr);

    // Every signed request carries a 32-character nonce and a decimal time.
    wxRegEx nonce(wxS("oauth_nonce=([A-Za-z0-9]+)"));
    // The closing "&" or quote belongs to the pattern, so a time with anything but digits in it
    // does not match.
    wxRegEx stamp(wxS("oauth_timestamp=([0-9]+)[&\"]"));
    int signedRequests = 0;
    for (const std::string& line : m_service.Requests()) {
        const wxString text = wxString::FromUTF8(line.c_str());
        // Some requests, such as those for the permission page or files, need no signature and are
        // left out.
        if (!text.Contains(wxS("oauth_signature")))
            continue;
        ++signedRequests;
        ASSERT_TRUE(nonce.Matches(text)) << line;
        EXPECT_EQ(nonce.GetMatch(text, 1).length(), 32u);
        EXPECT_TRUE(stamp.Matches(text)) << line;
    }
    // Without a lower limit the checks in the loop would pass even if no request had been signed.
    EXPECT_GT(signedRequests, 6);

    const size_t before = m_service.Requests().size();
    EXPECT_EQ(node.LoadPhotos(nullptr), photos);
    EXPECT_EQ(m_service.Requests().size(), before) << "read once per run";
}

TEST_F(MySpaceTest, AnAccountWithoutAlbumsGetsTheDefaultAndAFailedListCountsAsLoaded)
{
    m_service.SetMode("ms-noalbums");
    TestMySpace node;
    ASSERT_TRUE(node.Login(nullptr));
    // False tells that there were no albums to read, although the call has made the default album
    // on the way.
    EXPECT_FALSE(node.LoadAlbumsAndPhotos(nullptr, nullptr));
    const auto created = m_service.RequestsTo("/roa/09/albums/u42/@self");
    ASSERT_EQ(created.size(), 1u);
    ASSERT_EQ(node.GetAlbums().size(), 1u);
    EXPECT_EQ(node.GetAlbums()[0].name, wxS("My Photos"));

    ContentList* photos = node.LoadPhotos(nullptr);
    ASSERT_NE(photos, nullptr);
    // Counted after the first LoadPhotos(), so only the second call is judged. It must hand back
    // the same list without asking the service again.
    const size_t before = m_service.Requests().size();
    EXPECT_EQ(node.LoadPhotos(nullptr), photos);
    EXPECT_EQ(m_service.Requests().size(), before) << "a failed first fetch still counts as loaded";

    m_service.SetMode("ms-cut-page2");
    // A new node, because the one above already counts as loaded and would not fetch its list
    // again.
    TestMySpace cut;
    ASSERT_TRUE(cut.Login(nullptr));
    EXPECT_FALSE(cut.LoadAlbumsAndPhotos(nullptr, nullptr));
    ASSERT_EQ(cut.GetAlbums().size(), 1u) << "the albums read before stay";
    EXPECT_EQ(cut.GetAlbums()[0].name, wxS("Holidays"));
}

TEST_F(MySpaceTest, AlbumCreationSendsJsonAndTakesTheIdFromTheAnswer)
{
    TestMySpace node;
    ASSERT_TRUE(node.Login(nullptr));
    // The quotes in the name would end the JSON text early if they were not escaped, so reading
    // the caption back proves the escaping.
    ASSERT_TRUE(node.CreatePhotoAlbum(wxS("Say \"cheese\"")));
    const auto created = m_service.RequestsTo("/roa/09/albums/u42/@self");
    ASSERT_EQ(created.size(), 1u);
    // The log line is itself JSON, and the body that was sent sits inside it under "json", already
    // parsed.
    std::unique_ptr<JsonValue> line(JsonValue::Parse(wxString::FromUTF8(created[0].c_str())));
    ASSERT_TRUE(line && line->IsObject());
    const JsonValue* body = FindJsonMember(line->GetObject(), wxS("json"));
    ASSERT_TRUE(body && body->IsObject());
    EXPECT_EQ(FindJsonMember(body->GetObject(), wxS("caption"))->GetString(), wxS("Say \"cheese\""));
    EXPECT_NE(created[0].find("\"Content-Type\": \"application/json\""), std::string::npos);
    // Signing in does not read the album list, so the new album is the only one the node knows.
    ASSERT_EQ(node.GetAlbums().size(), 1u);
    EXPECT_EQ(node.GetAlbums()[0].albumId, wxS("A21"));
    // The id is what follows the last dot: "a.b.c17" gives "c17". The members after it are
    // ignored.
    EXPECT_EQ(NodeMySpace::ReadAnswerId(wxS("{\"id\":\"a.b.c17\",\"x\":1}")), wxS("c17"));
}

TEST_F(MySpaceTest, UploadsGoIntoTheirAlbumAndRegisterTheService)
{
    TestMySpace node;
    ASSERT_NE(node.LoadPhotos(nullptr), nullptr);
    CIPhoto* photo = MakeDiskPhoto(wxS("up.jpg"), wxS("Nowhere"));
    ASSERT_TRUE(node.TransferItem(photo));
    // The upload writes the album it really used back into the photo, so the caller can see where
    // the picture went.
    EXPECT_EQ(photo->GetTargetAlbum(), wxS("My Photos")) << "an unknown album goes to the default one";
    // The path names the album by the configured domain, "album" and the id of My Photos. A photo
    // sent to another album would not be found here.
    const auto uploads = m_service.RequestsTo("/roa/09/mediaitems/@me/@self/127.0.0.1.album.A18");
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_NE(uploads[0].find("caption=Uploaded%20photo"), std::string::npos) << uploads[0];
    EXPECT_NE(uploads[0].find("\"sha1\": \"" + test::Sha1Sum(m_dir.File(wxS("up.jpg"))) + "\""), std::string::npos);
    EXPECT_NE(uploads[0].find("\"Accept\": \"*/*\""), std::string::npos);
    EXPECT_NE(uploads[0].find("\"Content-Type\": \"image/jpeg\""), std::string::npos);
    ContentItem* added = node.GetContentList(ContentItem::MEDIA_PHOTO)->FindByPath(m_service.Base() +
                                                                                   wxS("/file/P77.jpg"));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetThumbnailSource(), m_service.Base() + wxS("/file/P77-t.jpg"));

    const size_t before = m_service.Requests().size();
    // The item was registered by the upload above and so belongs to this very node. It is turned
    // down before anything is sent.
    EXPECT_FALSE(node.TransferItem(added)) << "an item of the node itself";
    EXPECT_EQ(m_service.Requests().size(), before);

    // The second half uploads an item that belongs to a remote node. Its picture has to be fetched
    // into a temporary file first, and that file must be gone afterwards.
    NodeRegistry registry;
    auto* server = new test::RemoteFileNode;
    registry.AddNode(server);
    const wxString path = m_dir.File(wxS("remote.png"));
    ASSERT_TRUE(test::MakePhotoFile(path));
    auto* remote = new CIPhoto(path);
    remote->SetTargetAlbum(wxS("Holidays"));
    server->GetContentList(ContentItem::MEDIA_PHOTO)->Add(remote, true);
    ASSERT_TRUE(node.TransferItem(remote));
    wxDir tmp(m_home.File(wxS("tmp")));
    wxString left;
    // The flags take in hidden files and directories too, so any leftover makes GetFirst()
    // succeed, and its name is printed.
    EXPECT_FALSE(tmp.GetFirst(&left, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN)) << left;
}

TEST_F(MySpaceTest, DeletionsAreDeleteRequestsToTheServicesOwnHostOnly)
{
    TestMySpace node;
    ASSERT_TRUE(node.Login(nullptr));
    ASSERT_TRUE(node.DeletePhotoAlbum(wxS("Holidays")));
    // The user id and the album name form a single path segment, with the slash between them
    // encoded as %2F.
    auto deletes = m_service.RequestsTo("/album/u42%2FHolidays");
    ASSERT_EQ(deletes.size(), 1u);
    EXPECT_NE(deletes[0].find("\"method\": \"DELETE\""), std::string::npos);
    EXPECT_NE(deletes[0].find("oauth_signature="), std::string::npos) << "parameters in the query";

    m_service.SetMode("ms-refuse-delete");
    EXPECT_FALSE(node.DeletePhotoAlbum(wxS("Holidays")));
    // The log still holds the deletion that succeeded above, so the six are that one and five
    // tries of the refused one.
    EXPECT_EQ(m_service.RequestsTo("/album/u42%2FHolidays").size(), 6u) << "five tries";

    m_service.SetMode("ms-evil-subdomain");
    // The mode is set before this node signs in, and the count is taken after, so the comparison
    // below is about the deletion alone: it is refused before a request goes out.
    TestMySpace other;
    ASSERT_TRUE(other.Login(nullptr));
    const size_t before = m_service.Requests().size();
    EXPECT_FALSE(other.DeletePhotoAlbum(wxS("Holidays")));
    EXPECT_EQ(m_service.Requests().size(), before);
}

TEST_F(MySpaceTest, StoppingTheTransferAbortsAnUpload)
{
    ThreadRegistry threads;
    NodeRegistry registry;
    auto* node = new TestMySpace;
    registry.AddNode(node);
    // Loads the albums while the service is still quick. The upload then finds Holidays at once,
    // and its own request is the one that is slow.
    ASSERT_NE(node->LoadPhotos(nullptr), nullptr);
    m_service.SetMode("slow");
    CIPhoto* photo = test::AddLargePhoto(m_disk, m_dir.File(wxS("large.jpg")));
    ASSERT_NE(photo, nullptr);
    photo->SetTargetAlbum(wxS("Holidays"));
    test::StoppedUpload stopped;
    // The stop waits until the media item request is in the log, so it hits a transfer that is
    // really under way.
    ASSERT_TRUE(test::StopUploadMidway(registry, node, [&] { return node->TransferItem(photo); },
                                       [&] { return m_service.CountRequests("/roa/09/mediaitems/") == 1; }, stopped));
    EXPECT_FALSE(stopped.uploaded);
    EXPECT_LT(stopped.stoppedAfter.count(), 5000);
    // The threads end before the registry and the node, which go with this body.
    threads.StopAllThreads();
}

// --- The real browser, over plain http ---

using MySpaceLoginGui = test::BrowserStandInTest;

TEST_F(MySpaceLoginGui, ThePermissionPageShowsAndOnceClosedTheSignInGoesOn)
{
    m_service.WriteServiceUrls(m_config.Get(), {"MySpaceApi"});
    m_config.Get().Write(wxS("/APIKeys/MySpaceConsumerKey"), wxS("CK"));
    m_config.Get().Write(wxS("/APIKeys/MySpaceSecret"), wxS("CS"));
    NodeMySpace node;
    node.SetName(wxS("MySpace"));
    wxString shownTitle;
    // Set up before Login(), which blocks while the window is open; the check is repeated from the
    // event loop until it returns true. The end time is fixed here, so the whole wait is limited
    // and not each step.
    test::RepeatUntil closer([&node, &shownTitle, end = wxGetLocalTimeMillis() + test::PAGE_TIMEOUT_MS] {
        WebBrowserDialog* dialog = node.GetLoginBrowser();
        // Before the window is up there is nothing to close, so it goes on polling until the time
        // runs out.
        if (!dialog || !dialog->IsModal())
            return wxGetLocalTimeMillis() >= end;
        wxWebView* view = dialog->GetBrowser()->GetView();
        // The user has read the permission page and closes the window.
        if (view->GetCurrentTitle() == wxS("Allow") || wxGetLocalTimeMillis() >= end) {
            // When the time runs out the window is closed as well, so that Login() returns and the
            // title check fails, where otherwise the test would hang.
            shownTitle = view->GetCurrentTitle();
            dialog->EndModal(wxID_CANCEL);
            return true;
        }
        return false;
    });
    EXPECT_TRUE(node.Login(nullptr));
    EXPECT_EQ(shownTitle, wxS("Allow"));
    EXPECT_TRUE(node.IsReady());
    EXPECT_EQ(node.GetToken(), "AT1") << "the access token came after the window closed";
    ASSERT_NE(node.GetLoginBrowser(), nullptr);
    EXPECT_EQ(node.GetLoginBrowser()->GetTitle(), wxS("Login to MySpace..."));
    // Closing a modal dialog only hides it. The node still hands it out after the sign-in, so the
    // test destroys it.
    node.GetLoginBrowser()->Destroy();
}
