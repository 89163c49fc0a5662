// The photo-centre node against a stand-in SOAP service (fake_walmart.py):
// the sign-in calls and their failures, the album list, the scan of the
// albums' pictures, which addresses are read, uploads and their answers,
// print orders, the print page and the statistics hits.

#include "core/AppEvents.h"
#include "core/CIPhoto.h"
#include "core/ContentList.h"
#include "core/JPEGFile.h"
#include "core/JsonValue.h"
#include "core/NodeRegistry.h"
#include "core/ThreadRegistry.h"
#include "tests/core/NodeFakes.h"
#include "tests/devices/import/PanelFixture.h"
#include "tests/web/WebFixture.h"
#include "tests/web/WebTestSupport.h"
#include "web/LoginDialog.h"
#include "web/NodeWalmart.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/textctrl.h>

#include <atomic>
#include <chrono>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;
// Deadline in milliseconds for the waits that pump events until a condition holds. It bounds a
// failing run and is not a delay that the tests expect.
const int kCeilingMs = 60000;

// One line of the stand-in's log, read with the program's JSON reader.
struct Logged
{
    explicit Logged(const std::string& line) : json(JsonValue::Parse(wxString::FromUTF8(line.c_str()))) {}

    // Walks down nested objects one name at a time, so {"headers", "SOAPAction"} reads the
    // SOAPAction member of the headers object. A missing step gives an empty string, which a
    // caller cannot tell from a member that is present but empty.
    wxString Member(std::initializer_list<const wxChar*> path) const
    {
        const JsonValue* value = json.get();
        for (const wxChar* name : path) {
            // Checked before each step, so a null root or a plain value in the middle of the path
            // ends the walk instead of being dereferenced.
            if (!value || !value->IsObject())
                return wxString();
            value = FindJsonMember(value->GetObject(), name);
        }
        return value ? value->GetString() : wxString();
    }
    wxString Field(const wxChar* name) const { return Member({wxS("fields"), name}); }

    // Owns the parsed tree and makes Logged movable but not copyable, which is why the searches
    // below move their entries into the result.
    std::unique_ptr<JsonValue> json;
};

// The logged requests whose member equals value (method "SOAP" with an
// action, or a path).
std::vector<Logged> Find(const test::FakeService& service, const wxChar* member, const wxString& value)
{
    // The whole log is parsed again on each call, so the result is a snapshot and later requests
    // need a new call. Entries keep the log's order, which lets the tests take front() as the
    // earliest and back() as the latest.
    std::vector<Logged> found;
    for (const std::string& line : service.Requests()) {
        Logged entry(line);
        if (entry.Member({member}) == value)
            found.push_back(std::move(entry));
    }
    return found;
}

// Narrows the entries with this action to those whose method is SOAP, the ones whose parsed
// arguments the tests read through Field().
std::vector<Logged> Soap(const test::FakeService& service, const wxString& action)
{
    std::vector<Logged> found;
    // The loop keeps the temporary vector from Find alive until it ends, so its entries can be
    // bound by non-const reference and moved out.
    for (Logged& entry : Find(service, wxS("action"), action)) {
        if (entry.Member({wxS("method")}) == wxS("SOAP"))
            found.push_back(std::move(entry));
    }
    return found;
}

// Counts the files directly in the temporary directory whose names start with ZMI, the prefix that
// the remote upload test finds on the copy it sends. Whoever made such a file, it is counted, so
// the checks for zero need a directory without leftovers.
size_t CountTempCopies()
{
    wxArrayString files;
    wxDir::GetAllFiles(wxFileName::GetTempDir(), &files, wxS("ZMI*"), wxDIR_FILES);
    return files.size();
}

// What the photo-centre tests share: the stand-in named by the settings,
// the saved login, photos on a disk node and on a remote one.
class WalmartSetting
{
protected:
    // Returns void because a fatal gtest assertion can only be used in such a function. A failed
    // ASSERT_TRUE leaves this helper but not its caller.
    void Configure(wxConfigBase& config)
    {
        config.Write(kCertificateAuthorityEntry, m_authority.authority);
        config.Write(kWebLoginKeyEntry, wxS("QNVPSHGBZ"));
        // This address has no trailing slash and the photo site's has one. The tests expect a
        // single slash after both, as in /walmart/main/services/ and
        // /walmart/photo/externalapi/v2, so the node must join either form properly.
        config.Write(wxS("/ServiceURLs/WalmartMainSite"), m_service.Url("/walmart/main"));
        config.Write(wxS("/ServiceURLs/WalmartPhotoSite"), m_service.Url("/walmart/photo/"));
        for (const wxChar* name : {wxS("w1.jpg"), wxS("w1-t.jpg"), wxS("w2.jpg"), wxS("w2-t.jpg"), wxS("w3.jpg"),
                                   wxS("w3-t.jpg")})
            ASSERT_TRUE(test::MakePhotoFile(m_dir.File(name), 80, 60));
    }

    // Signs in with the saved login and without a parent window. It checks with EXPECT_TRUE
    // because a function that returns a value cannot use a fatal assertion, so the node comes back
    // even if the sign-in failed. Each call makes a new node with its own sign-in requests.
    std::unique_ptr<NodeWalmart> SignedIn()
    {
        auto node = std::make_unique<NodeWalmart>();
        node->SetName(wxS("Walmart Photo Center"));
        EXPECT_TRUE(node->Login(nullptr, false));
        return node;
    }

    // Makes a picture file and puts its photo on the disk node, so that it belongs to a node other
    // than the one under test. The album is a wish that the upload may not be able to meet; an
    // empty one names none.
    CIPhoto* DiskPhoto(const wxString& name, const wxString& album, int width = 64)
    {
        CIPhoto* photo = test::AddPhotoFile(m_disk, m_photos.File(name), width);
        photo->SetTargetAlbum(album);
        return photo;
    }

    // Must stay ahead of m_authority and m_service, whose initialisers use its path; the service
    // also takes the authority's address. Members are destroyed in reverse order, so the service
    // goes before the directory it was given.
    test::TempDir m_dir;
    test::TempDir m_photos;
    test::TestAuthority m_authority{m_dir.Path()};
    test::FakeService m_service{m_dir.Path(), &m_authority};
    test::FileNode m_disk;
};

class WalmartTest : public testing::Test, public WalmartSetting
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_authority.made);
        ASSERT_TRUE(m_service.IsRunning());
        Configure(m_config.Get());
        // The password holds a less-than sign and an ampersand so that a sign-in which put it into
        // the XML unescaped would show up.
        ASSERT_TRUE(LoginDialog::WriteSavedLogin(wxS("Walmart"), wxString(), wxS("tester"), wxS("a<b&c")));
    }

    test::HomeSandbox m_home;
    test::ScopedTestConfig m_config;
    test::RecordingUserInterface m_ui;
    ThreadRegistry m_threads;
};

} // namespace

TEST_F(WalmartTest, SignInSendsTheLoginEscapedAndHitsOnlyWithACounter)
{
    // Created before the first sign-in, so the checks at the end for the password and the auth
    // code cover the log of the whole test and not just the failed request.
    test::LogRecorder log;
    auto node = SignedIn();
    ASSERT_TRUE(node->IsReady());
    EXPECT_TRUE(node->GetKindBits() & ZoltNode::KIND_WALMART);
    EXPECT_EQ(node->GetIconName(), wxS("icon_walmart.png"));

    const std::vector<Logged> authenticate = Soap(m_service, wxS("authenticateCustomer"));
    ASSERT_EQ(authenticate.size(), 1u);
    EXPECT_EQ(authenticate[0].Field(wxS("password")), wxS("a<b&c")) << "parsed back intact";
    EXPECT_NE(authenticate[0].Member({wxS("path")}).Find(wxS("/walmart/main/services/")), wxNOT_FOUND);
    const std::vector<Logged> login = Soap(m_service, wxS("WMLogin"));
    ASSERT_EQ(login.size(), 1u);
    // Neither this id nor the name below is part of the saved login. They have to be carried over
    // from the service's answer to the first call.
    EXPECT_EQ(login[0].Field(wxS("wmcustomerid")), wxS("C42"));
    EXPECT_EQ(login[0].Field(wxS("lname")), wxS("Test"));
    const std::vector<Logged> raw = Find(m_service, wxS("path"), wxS("/walmart/photo/externalapi/v2"));
    ASSERT_FALSE(raw.empty());
    // The body is checked as text because a parsed field shows the password after unescaping and
    // so cannot prove how it was written on the wire.
    const wxString body = raw[0].Member({wxS("body")});
    EXPECT_NE(body.Find(wxS("<password xmlns=\"\">a&lt;b&amp;c</password>")), wxNOT_FOUND) << body;
    EXPECT_NE(body.Find(wxS("<clientname xmlns=\"\" xsi:nil=\"true\" />")), wxNOT_FOUND) << body;
    // The SOAPAction header carries its address inside double quotes, so the expected value is the
    // address with a quote put before and after it.
    EXPECT_EQ(raw[0].Member({wxS("headers"), wxS("SOAPAction")}),
              m_service.Url("/walmart/photo/externalapi/WMLogin").Prepend(wxS("\"")) + wxS("\""));

    // Signed in: no further request.
    const size_t sent = m_service.Requests().size();
    EXPECT_TRUE(node->Login(nullptr));
    EXPECT_EQ(m_service.Requests().size(), sent);

    // With the counter, the next sign-in is counted; the first was not.
    m_config.Get().Write(wxS("/ServiceURLs/HitCounter"), m_service.Url("/walmart/hits"));
    auto counted = SignedIn();
    // The hit is waited for because it may reach the service after Login has returned.
    ASSERT_TRUE(test::PumpUntil([&] { return m_service.CountRequests("/walmart/hits/") > 0; }, kCeilingMs));
    const std::vector<Logged> hits = Find(m_service, wxS("path"), wxS("/walmart/hits/callback/hit.php"));
    // Two nodes have signed in by now, so a single hit also proves that the sign-in without a
    // counter address sent none.
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].Member({wxS("query")}), wxS("ht=3&hc=1"));
    m_threads.StopAllThreads(false);

    // A failed request is logged without the password or the auth code.
    m_service.SetMode("wm-500");
    NodeWalmart failing;
    EXPECT_FALSE(failing.Login(nullptr, false));
    // Shows that the failure was logged at all; without this the three searches below for absent
    // text would pass on an empty log.
    EXPECT_NE(log.text.Find(wxS("/walmart/main/services/")), wxNOT_FOUND) << log.text;
    EXPECT_EQ(log.text.Find(wxS("a<b&c")), wxNOT_FOUND);
    EXPECT_EQ(log.text.Find(wxS("a&lt;b")), wxNOT_FOUND);
    EXPECT_EQ(log.text.Find(wxS("AC1")), wxNOT_FOUND);
}

// Each case breaks the sign-in at another point, and the number of WMLogin calls tells how far it
// got. An empty customer stops it after the first call, so 0 are sent, while a missing pod host is
// noticed in the WMLogin answer, so 1 is.
TEST_F(WalmartTest, FailedSignInsLeaveTheNodeSignedOutAndClosePanel)
{
    struct Case
    {
        const char* mode;
        size_t wmLogins;
    } const cases[] = {{"wm-empty-customer", 0}, {"wm-no-podhost", 1}, {"wm-empty-smarthost", 1},
                       {"wm-500", 0},            {"wm-truncated", 0}};
    for (const Case& c : cases) {
        m_service.SetMode(c.mode);
        // The service's log grows over all the cases, so the calls of one case are the difference
        // from this count.
        const size_t before = Soap(m_service, wxS("WMLogin")).size();
        test::EventCounter finished(wxEVT_WEB_ACTIVITY_FINISHED);
        NodeWalmart node;
        EXPECT_FALSE(node.Login(nullptr, false)) << c.mode;
        EXPECT_FALSE(node.IsReady()) << c.mode;
        // The flag stays clear when the service is at fault. The dialog test shows it set when the
        // user cancels.
        EXPECT_FALSE(node.HasLoginFailed()) << c.mode;
        EXPECT_EQ(Soap(m_service, wxS("WMLogin")).size() - before, c.wmLogins) << c.mode;
        EXPECT_TRUE(test::PumpUntil([&] { return finished.count > 0; }, kCeilingMs)) << c.mode;
    }
}

TEST_F(WalmartTest, TheAlbumListKeepsItsTotalAndIsFetchedOnce)
{
    auto node = SignedIn();
    ASSERT_TRUE(node->LoadPhotoAlbums());
    std::vector<wxString> names;
    // GetNextPhotoAlbumName hands out one name per call and returns false after the last.
    // LoadPhotoAlbums starts the sequence again, even when it answers from the cache.
    for (wxString name; node->GetNextPhotoAlbumName(name);)
        names.push_back(name);
    EXPECT_EQ(names, (std::vector<wxString>{wxS("Holidays"), wxS("Uploaded by Calvorin")})) << "total 2 of three";
    const std::vector<WalmartAlbum> albums = node->GetAlbums();
    ASSERT_EQ(albums.size(), 2u);
    EXPECT_EQ(albums[0].id, wxS("A1"));
    EXPECT_EQ(albums[0].access, wxS("private"));
    EXPECT_EQ(albums[0].imageCount, 2) << "the leading digits of \"2 pictures\"";
    EXPECT_EQ(albums[0].firstThumbnailUrl, m_service.Url("/file/A1-t.jpg"));
    EXPECT_EQ(Soap(m_service, wxS("GetAlbums")).front().Field(wxS("type")), wxS("1"));
    EXPECT_EQ(Soap(m_service, wxS("GetAlbums")).front().Field(wxS("authcode")), wxS("AC1"));

    // Again: no request, the names from the start.
    ASSERT_TRUE(node->LoadPhotoAlbums());
    wxString first;
    EXPECT_TRUE(node->GetNextPhotoAlbumName(first));
    EXPECT_EQ(first, wxS("Holidays"));
    EXPECT_EQ(Soap(m_service, wxS("GetAlbums")).size(), 1u);

    // A total of zero is a full answer: the cache counts as loaded although it holds no albums.
    // The empty list in the next block also makes the call succeed, but leaves the cache unloaded.
    m_service.SetMode("wm-total-zero");
    auto none = SignedIn();
    EXPECT_TRUE(none->LoadPhotoAlbums());
    EXPECT_TRUE(none->GetAlbums().empty());
    EXPECT_TRUE(none->AreAlbumsLoaded());
    EXPECT_FALSE(none->GetNextPhotoAlbumName(first));

    m_service.SetMode("wm-albums-empty");
    auto empty = SignedIn();
    const size_t asked = Soap(m_service, wxS("GetAlbums")).size();
    EXPECT_TRUE(empty->LoadPhotoAlbums());
    EXPECT_FALSE(empty->AreAlbumsLoaded());
    EXPECT_TRUE(empty->LoadPhotoAlbums());
    EXPECT_EQ(Soap(m_service, wxS("GetAlbums")).size(), asked + 2) << "an empty list is asked for again";

    m_service.SetMode("wm-truncated");
    // Calls the request directly on a node that is not signed in, because a truncated answer would
    // make the sign-in itself fail first.
    NodeWalmart cut;
    EXPECT_FALSE(cut.CallGetAlbums(1));
    EXPECT_FALSE(cut.AreAlbumsLoaded());
}

TEST_F(WalmartTest, TheScanListsTheAlbumsPicturesAndReadsOnlyAddresses)
{
    auto node = SignedIn();
    test::ListNoticeCounter notices;
    ContentList* photos = node->LoadPhotos(nullptr);
    ASSERT_NE(photos, nullptr);
    // LoadPhotos returns its list while the scan may still be running, so the contents are checked
    // only after the scan has ended.
    ASSERT_TRUE(test::PumpUntil([&] { return !node->IsScanning(); }, kCeilingMs));
    EXPECT_EQ(node->LoadPhotos(nullptr), photos);
    EXPECT_EQ(Soap(m_service, wxS("GetAlbumInfo")).size(), 2u) << "one scan, one request per album";
    EXPECT_EQ(Soap(m_service, wxS("GetAlbumInfo"))[1].Field(wxS("AlbumId")), wxS("A2"));
    // Two albums give two notices and the end of the scan a third. They arrive through the event
    // loop, so they may still be pending when IsScanning turns false.
    ASSERT_TRUE(test::PumpUntil([&] { return notices.mediaTypes.size() == 3; }, kCeilingMs))
        << "after each album and at the end";

    struct Expected
    {
        const char* picture;
        int id;
        const wxChar* album;
    } const expected[] = {{"w1", 11, wxS("Holidays")}, {"w2", 12, wxS("Holidays")},
                          {"w3", 21, wxS("Uploaded by Calvorin")}};
    ASSERT_EQ(photos->GetCount(), 3);
    for (const Expected& e : expected) {
        ContentItem* item = photos->FindByPath(m_service.Url("/file/") + e.picture + wxS(".jpg"));
        ASSERT_NE(item, nullptr) << e.picture;
        EXPECT_EQ(item->GetId(), e.id);
        EXPECT_EQ(item->GetTargetAlbum(), e.album);
        EXPECT_EQ(item->GetTitle(), wxString::Format("Picture %d", e.id));
        EXPECT_EQ(item->GetMimeType(), wxS("image/jpeg"));
        EXPECT_EQ(item->GetThumbnailSource(), m_service.Url("/file/") + e.picture + wxS("-t.jpg"));
    }
    ContentList* album = node->SelectPhotoAlbum(wxS("Holidays"));
    ASSERT_NE(album, nullptr);
    EXPECT_EQ(album->GetCount(), 2);

    // An https address is fetched.
    ContentItem* first = photos->GetItem(0);
    wxImage thumbnail;
    ASSERT_TRUE(node->LoadThumbnail(thumbnail, first->GetPath(), wxSize(40, 40), first));
    EXPECT_EQ(thumbnail.GetWidth(), 40);
    // 80 is the width that Configure gave the picture files, so the photo's own size is known once
    // its thumbnail has been loaded, even though the thumbnail is scaled to 40.
    EXPECT_EQ(static_cast<CIPhoto*>(first)->GetWidth(), 80);
    JPEGFile full;
    EXPECT_TRUE(node->LoadFullImage(&full, first->GetPath(), first->GetMimeType()));

    // An album id not in the cache; its reply names a local file.
    ASSERT_TRUE(node->CallGetAlbumInfo(wxS("A9")));
    // Configure made this file, and it is a real picture. The two refusals below are therefore due
    // to the kind of address and not to a missing or broken file.
    ContentItem* named = photos->FindByPath(m_dir.File(wxS("w1.jpg")));
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->GetTargetAlbum(), wxString());
    EXPECT_FALSE(node->LoadThumbnail(thumbnail, named->GetPath(), wxSize(40, 40), named));
    EXPECT_FALSE(node->LoadFullImage(&full, named->GetPath(), named->GetMimeType()));
}

TEST_F(WalmartTest, DeletingTheNodeStopsItsScan)
{
    m_service.SetMode("wm-slow-scan");
    auto node = SignedIn();
    ASSERT_NE(node->LoadPhotos(nullptr), nullptr);
    // Waits until the first album has been asked for, so that the node is deleted in the middle of
    // a request and not before the scan has begun.
    ASSERT_TRUE(test::PumpUntil([&] { return Soap(m_service, wxS("GetAlbumInfo")).size() == 1; }, kCeilingMs));
    const auto begin = Clock::now();
    node.reset();
    EXPECT_LT(Clock::now() - begin, std::chrono::seconds(4)) << "the slowed answer is not waited for";
}

// Runs five uploads on one node. An unknown album or none leads to A2, the upload album, while
// Holidays leads to A1. An upload answered in the wm-upload-other or wm-upload-500 mode still
// counts as sent; the refusal of bad.jpg does not.
TEST_F(WalmartTest, UploadsChooseTheirAlbumAndReadTheAnswer)
{
    auto node = SignedIn();
    // Fills the album cache first, so that the album names in the cases can be turned into ids
    // such as A1 without another request.
    ASSERT_TRUE(node->LoadPhotoAlbums());
    ContentList* photos = node->GetContentList(ContentItem::MEDIA_PHOTO);

    struct Case
    {
        const char* mode;
        const wxChar* file;
        const wxChar* album;
        const wxChar* albumQuery;
        bool uploaded;
    } const cases[] = {
        {"normal", wxS("one.jpg"), wxS("Nowhere"), wxS("AlbumID=A2"), true},
        {"normal", wxS("two.png"), wxS("Holidays"), wxS("AlbumID=A1"), true},
        {"wm-upload-other", wxS("three.jpg"), wxS(""), wxS("AlbumID=A2"), true},
        {"wm-upload-500", wxS("four.jpg"), wxS("Holidays"), wxS("AlbumID=A1"), true},
        {"normal", wxS("bad.jpg"), wxS("Holidays"), wxS("AlbumID=A1"), false},
    };
    for (const Case& c : cases) {
        m_service.SetMode(c.mode);
        const size_t sessions = Find(m_service, wxS("path"), wxS("/walmart/smart/startsession.suup")).size();
        CIPhoto* photo = DiskPhoto(c.file, c.album);
        EXPECT_EQ(node->TransferItem(photo), c.uploaded) << c.file;
        const std::vector<Logged> started = Find(m_service, wxS("path"), wxS("/walmart/smart/startsession.suup"));
        // Every transfer opens one new session, including the one whose picture is then refused.
        ASSERT_EQ(started.size(), sessions + 1) << c.file;
        const wxString query = started.back().Member({wxS("query")});
        EXPECT_NE(query.Find(c.albumQuery), wxNOT_FOUND) << query;
        EXPECT_TRUE(query.EndsWith(wxS("&Src=WXG"))) << query;
        const std::vector<Logged> uploads = Find(m_service, wxS("path"), wxS("/walmart/smart/uploadimage.suup"));
        ASSERT_FALSE(uploads.empty());
        // The file part must carry the same bytes as the file on disk, which the equal checksums
        // show.
        EXPECT_EQ(uploads.back().Member({wxS("parts"), wxS("filename"), wxS("sha1")}),
                  wxString(test::Sha1Sum(photo->GetPath())));
        EXPECT_EQ(uploads.back().Member({wxS("parts"), wxS("filename"), wxS("type")}),
                  wxString(c.file).EndsWith(wxS(".png")) ? wxS("image/png") : wxS("image/jpeg"));
        EXPECT_EQ(uploads.back().Member({wxS("parts"), wxS("filename"), wxS("filename")}), c.file);
        // A sent photo is entered in the node's own list under the path of the local file. A
        // refused one must leave no entry.
        ContentItem* copy = photos->FindByPath(photo->GetPath());
        EXPECT_EQ(copy != nullptr, c.uploaded) << c.file;
        if (copy) {
            EXPECT_GE(copy->GetId(), 500);
            EXPECT_EQ(copy->GetTitle(), c.file);
            // The copy names the album that was really used and not the one asked for: the first
            // photo wished for Nowhere, went to A2 and is listed under the upload album.
            EXPECT_EQ(copy->GetTargetAlbum(), wxString(c.albumQuery) == wxS("AlbumID=A1") ? wxS("Holidays")
                                                                                           : wxS("Uploaded by Calvorin"));
            // The node reads the files it uploaded itself.
            wxImage thumbnail;
            EXPECT_TRUE(node->LoadThumbnail(thumbnail, copy->GetPath(), wxSize(32, 32), copy)) << c.file;
        }
    }
    // One message for five uploads: only the refused picture is reported to the user, and the
    // upload in wm-upload-500 mode passes without one.
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_ui.messages[0].text, wxS("Error uploading to Walmart, code E17 on file bad.jpg\nImage too large"));
    EXPECT_EQ(m_ui.messages[0].caption, wxS("Error uploading to Walmart"));
    EXPECT_FALSE(node->TransferItem(photos->GetItem(0))) << "the node's own photo is not sent back";

    // Without the upload album the service is asked to make it; an album
    // cache never filled is filled after the upload.
    m_service.SetMode("wm-albums-plain");
    auto plain = SignedIn();
    // The one request so far is from the node at the top of this test, so signing in does not
    // fetch the albums by itself. The transfer below raises the count to 2.
    EXPECT_EQ(Soap(m_service, wxS("GetAlbums")).size(), 1u);
    ASSERT_TRUE(plain->TransferItem(DiskPhoto(wxS("five.jpg"), wxString())));
    EXPECT_EQ(Soap(m_service, wxS("GetAlbums")).size(), 2u);
    EXPECT_TRUE(plain->AreAlbumsLoaded());
    const size_t sessions = Find(m_service, wxS("path"), wxS("/walmart/smart/startsession.suup")).size();
    // By this second transfer the cache is filled and known to lack the upload album, so the
    // session names the album by caption, with its spaces written as %20, instead of by id.
    ASSERT_TRUE(plain->TransferItem(DiskPhoto(wxS("six.jpg"), wxString())));
    const std::vector<Logged> started = Find(m_service, wxS("path"), wxS("/walmart/smart/startsession.suup"));
    ASSERT_EQ(started.size(), sessions + 1);
    EXPECT_NE(started.back().Member({wxS("query")}).Find(wxS("&AlbumCaption=Uploaded%20by%20Calvorin&")),
              wxNOT_FOUND)
        << started.back().Member({wxS("query")});
}

TEST_F(WalmartTest, APhotoOfARemoteNodeIsSentFromATemporaryCopy)
{
    auto node = SignedIn();
    NodeRegistry registry;
    auto* remote = new test::RemoteFileNode;
    registry.AddNode(remote);
    const wxString path = m_photos.File(wxS("remote.jpg"));
    ASSERT_TRUE(test::MakePhotoFile(path));
    auto* photo = new CIPhoto(path);
    remote->GetContentList(ContentItem::MEDIA_PHOTO)->Add(photo, true);
    ASSERT_TRUE(node->TransferItem(photo));
    const std::vector<Logged> uploads = Find(m_service, wxS("path"), wxS("/walmart/smart/uploadimage.suup"));
    ASSERT_EQ(uploads.size(), 1u);
    // The name sent is that of the temporary copy and not remote.jpg, while the checksum below is
    // still that of the original. The copy must be gone once TransferItem has returned.
    EXPECT_TRUE(uploads[0].Member({wxS("parts"), wxS("filename"), wxS("filename")}).StartsWith(wxS("ZMI")));
    EXPECT_EQ(uploads[0].Member({wxS("parts"), wxS("filename"), wxS("sha1")}), wxString(test::Sha1Sum(path)));
    EXPECT_EQ(CountTempCopies(), 0u);
}

TEST_F(WalmartTest, StoppingTheTransferAbortsAnUploadAndRemovesTheCopy)
{
    NodeRegistry registry;
    auto* node = new NodeWalmart;
    registry.AddNode(node);
    ASSERT_TRUE(node->Login(nullptr, false));
    // Set after the sign-in so that only the requests from here on are slowed.
    m_service.SetMode("slow");
    auto* remote = new test::RemoteFileNode;
    registry.AddNode(remote);
    CIPhoto* photo = test::AddLargePhoto(*remote, m_photos.File(wxS("large.jpg")));
    ASSERT_NE(photo, nullptr);
    test::StoppedUpload stopped;
    // The transfer is stopped once the service has seen the upload request. The copy must exist at
    // that moment, since the upload reads from it, and the count after the stop shows it removed.
    ASSERT_TRUE(test::StopUploadMidway(registry, node, [&] { return node->TransferItem(photo); },
                                       [&] { return m_service.CountRequests("/walmart/smart/uploadimage.suup") == 1; },
                                       stopped, [&] { EXPECT_EQ(CountTempCopies(), 1u); }, kCeilingMs));
    EXPECT_FALSE(stopped.uploaded);
    // The slowed stand-in takes 25 s for the file.
    EXPECT_LT(stopped.stoppedAfter.count(), 10000);
    EXPECT_EQ(CountTempCopies(), 0u);
    m_threads.StopAllThreads();
}

// --- With a main window: the sign-in dialog, print orders ---

namespace {

// Fixture with the main window of PanelFixture. It saves no login, so the sign-ins here go through
// the dialog.
class WalmartGui : public test::PanelFixture, public WalmartSetting
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_authority.made);
        ASSERT_TRUE(m_service.IsRunning());
        Configure(*m_config.operator->());
        // Records the album name of each refresh notice in order of arrival and checks that the
        // notice carries the node under test. A test that causes such notices must set m_node
        // first, or the comparison is made with null.
        m_frame->Bind(wxEVT_REFRESH_PHOTO_NODE, [this](wxCommandEvent& event) {
            m_refreshed.push_back(event.GetString());
            EXPECT_EQ(event.GetClientData(), m_node);
        });
    }

    // Fills in both fields and hands the dialog an OK button event, as a click would. ChangeValue
    // sets the text without sending a text event. The function is static so that its address can
    // be passed as the answer to the dialog.
    static void TypeLogin(LoginDialog& dialog)
    {
        static_cast<wxTextCtrl*>(dialog.FindWindow(LoginDialog::ID_LOGIN))->ChangeValue(wxS("tester"));
        static_cast<wxTextCtrl*>(dialog.FindWindow(LoginDialog::ID_PASSWORD))->ChangeValue(wxS("a<b&c"));
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        dialog.GetEventHandler()->ProcessEvent(ok);
    }

    test::RecordingUserInterface m_ui;
    ThreadRegistry m_threads;
    void* m_node = nullptr;
    std::vector<wxString> m_refreshed;
};

} // namespace

TEST_F(WalmartGui, TheLoginDialogSignsInOrIsCancelled)
{
    NodeWalmart node;
    node.SetName(wxS("Walmart Photo Center"));
    test::EventCounter finished(wxEVT_WEB_ACTIVITY_FINISHED);
    wxString title;
    // The answer has to be arranged before Login is called, because Login does not return until
    // its dialog has been closed.
    test::AnswerLoginDialog([&](LoginDialog& dialog) {
        title = dialog.GetTitle();
        dialog.EndModal(wxID_CANCEL);
    });
    EXPECT_FALSE(node.Login(m_frame));
    EXPECT_EQ(title, wxS("Walmart Login"));
    EXPECT_TRUE(node.HasLoginFailed());
    EXPECT_TRUE(m_service.Requests().empty()) << "a cancelled dialog sends nothing";
    EXPECT_TRUE(test::PumpUntil([&] { return finished.count == 1; }, kCeilingMs)) << "the panel closes";

    // The same node may try again after a cancel, and a successful sign-in clears the failed flag.
    test::AnswerLoginDialog(&TypeLogin);
    EXPECT_TRUE(node.Login(m_frame));
    EXPECT_TRUE(node.IsReady());
    EXPECT_FALSE(node.HasLoginFailed());
    EXPECT_EQ(Soap(m_service, wxS("authenticateCustomer")).front().Field(wxS("password")), wxS("a<b&c"));
}

TEST_F(WalmartGui, APrintOrderEndsOnThePrintPageOnceItsPhotosAreCounted)
{
    NodeWalmart node;
    m_node = &node;
    test::AnswerLoginDialog(&TypeLogin);
    ASSERT_TRUE(node.Login(nullptr));
    ASSERT_TRUE(node.LoadPhotoAlbums());
    EXPECT_TRUE(node.RefreshAlbums());
    EXPECT_EQ(m_refreshed, (std::vector<wxString>{wxS("Holidays"), wxS("Uploaded by Calvorin")}))
        << "one notice per album, at once";

    // BeginPrintOrder announces how many photos will follow, and each transfer counts towards that
    // number whether it succeeds or not. With p1, bad2 and p3 the event comes once, after the
    // third, and 2 photos are in the print list. When both photos of the second order are refused
    // there is no event, and the list is empty again.
    test::EventCounter done(wxEVT_ORDER_PRINTS_UPLOAD_DONE);
    struct Order
    {
        std::vector<const wxChar*> files;
        int doneAfterLast;
        int printed;
    } const orders[] = {{{wxS("p1.jpg"), wxS("bad2.jpg"), wxS("p3.jpg")}, 1, 2},
                        {{wxS("bad4.jpg"), wxS("bad5.jpg")}, 0, 0}};
    for (const Order& order : orders) {
        done.count = 0;
        node.BeginPrintOrder(int(order.files.size()));
        for (const wxChar* file : order.files) {
            // The result is ignored because some of these files are meant to be refused. The pump
            // after it delivers an event sent too early, which the check for zero would then
            // catch.
            node.TransferItem(DiskPhoto(file, wxS("Print orders")));
            test::PumpEventsOnce();
            if (file != order.files.back()) {
                EXPECT_EQ(done.count, 0) << file;
            }
        }
        // For the order without an event this condition holds at once, so the extra pump below
        // gives an unwanted event its chance to arrive. After the first order it would reveal a
        // second one.
        test::PumpUntil([&] { return done.count == order.doneAfterLast; }, kCeilingMs);
        test::PumpEventsOnce();
        EXPECT_EQ(done.count, order.doneAfterLast);
        EXPECT_EQ(node.GetPrintList().GetCount(), order.printed);
    }

    // The print page, counted when there is a counter.
    m_config->Write(wxS("/ServiceURLs/HitCounter"), m_service.Url("/walmart/hits/"));
    node.OpenPrintSelector(1);
    EXPECT_EQ(m_ui.links, std::vector<wxString>{m_service.Url("/walmart/photo/reprintsphotoselector/")});
    ASSERT_TRUE(test::PumpUntil([&] { return m_service.CountRequests("ht=1&hc=1") == 1; }, kCeilingMs));
    m_threads.StopAllThreads(false);
}
