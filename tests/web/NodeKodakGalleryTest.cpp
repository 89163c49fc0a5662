// The Kodak Gallery and TinyPic nodes against a stand-in partner API: the
// request documents byte for byte against fixtures written by hand, the
// album list, the photo scan on its thread, albums made and removed,
// uploads and their answers, and the TinyPic sign-in.

#include "core/AppEvents.h"
#include "core/CIPhoto.h"
#include "core/ContentList.h"
#include "core/JsonValue.h"
#include "core/NodeRegistry.h"
#include "core/ThreadRegistry.h"
#include "tests/app/RecordingLog.h"
#include "tests/core/NodeFakes.h"
#include "tests/devices/import/PanelFixture.h"
#include "tests/web/WebFixture.h"
#include "tests/web/WebTestSupport.h"
#include "web/LoginDialog.h"
#include "web/NodeKodakGallery.h"
#include "web/NodeTinyPic.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/textctrl.h>

#include <atomic>
#include <chrono>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

// One recorded request, read with the program's JSON reader.
struct Recorded
{
    // A null tree is allowed here: Member() checks for it first, so such a line reads as empty
    // text and does not crash the test.
    explicit Recorded(const std::string& line) : json(JsonValue::Parse(wxString::FromUTF8(line.c_str()))) {}

    // Walks the names from the outside in, for example "parts", then "ofoto_xml", then "text". A
    // missing step or a value that is no object gives empty text, the same as a member that is
    // there but empty, so only a comparison with non-empty text proves that the member was sent.
    wxString Member(std::initializer_list<const wxChar*> path) const
    {
        const JsonValue* value = json.get();
        for (const wxChar* name : path) {
            // This check also catches a name the step before did not find; the last name is
            // checked in the return below.
            if (!value || !value->IsObject())
                return wxString();
            value = FindJsonMember(value->GetObject(), name);
        }
        return value ? value->GetString() : wxString();
    }
    // The text of the partner document.
    wxString Document() const { return Member({wxS("parts"), wxS("ofoto_xml"), wxS("text")}); }
    // Reads the field as the service took it out of the XML, where Document() gives the raw text.
    // Comparing a field therefore shows that escaped characters survive the trip.
    wxString Field(const wxChar* name) const { return Member({wxS("xml"), name}); }
    wxString Action() const { return Member({wxS("action")}); }

    // The owning pointer makes a Recorded movable but not copyable, which is why PartnerRequests()
    // moves each match into its vector.
    std::unique_ptr<JsonValue> json;
};

// Parses the whole log again at each call and keeps the order of arrival, so front() is the
// earliest request of that action. The result is a snapshot: to see requests sent later, call it
// again. Tests that ask whether something was sent compare its size before and after.
std::vector<Recorded> PartnerRequests(const test::FakeService& service, const wxString& action)
{
    std::vector<Recorded> found;
    for (const std::string& line : service.Requests()) {
        Recorded request(line);
        if (request.Action() == action)
            found.push_back(std::move(request));
    }
    return found;
}

// A file that cannot be read is reported with its name, but the caller goes on, and what it
// compares with is then not the fixture's text.
wxString Fixture(const char* name)
{
    wxString text;
    // Binary mode keeps the line ends as they are stored, which the byte for byte comparison
    // needs.
    wxFFile file(test::SourceDir() + wxS("/tests/web/fixtures/kodak/") + name, "rb");
    EXPECT_TRUE(file.IsOpened() && file.ReadAll(&text, wxConvUTF8)) << name;
    return text;
}

// Gives each test its own service, settings and saved logins. The nodes are made in the test
// bodies, so they are gone before the members here, the thread registry included, are destroyed.
class PartnerTest : public test::StandInTest
{
protected:
    void SetUp() override
    {
        // A failed ASSERT in the base only leaves the base's function; this wrapper stops here as
        // well, before m_config and m_service are used.
        ASSERT_NO_FATAL_FAILURE(StandInTest::SetUp());
        wxConfigBase& config = m_config.Get();
        config.Write(kWebLoginKeyEntry, wxS("QNVPSHGBZ"));
        config.Write(wxS("/APIKeys/KGSecureServer"), m_service.Url("/kodak/secure"));
        config.Write(wxS("/APIKeys/KGUploadServer"), m_service.Url("/kodak/upload"));
        config.Write(wxS("/APIKeys/KGSourceID"), wxS("SRC1"));
        config.Write(wxS("/APIKeys/KGUploadSource"), wxS("UPSRC"));
        config.Write(wxS("/APIKeys/TinyPicApiKey"), wxS("TPK"));
        config.Write(wxS("/APIKeys/TinyPicSecret"), wxS("TPS"));
        config.Write(wxS("/ServiceURLs/TinyPicApi"), m_service.Url("/tinypic/api.php"));
        // The password holds "<" and "&", which would break the XML of the login document if they
        // went in unescaped.
        ASSERT_TRUE(LoginDialog::WriteSavedLogin(wxS("Kodak Gallery"), wxString(), wxS("tester"), wxS("a<b&c")));
        // Here the "&" and the space are the awkward characters: unencoded, they would cut the
        // password short in a parameter list.
        ASSERT_TRUE(LoginDialog::WriteSavedLogin(wxS("TinyPic"), wxString(), wxS("me@example.com"), wxS("p&ss word")));
    }

    // Signs in from the login saved in SetUp(), without a dialog. A failed sign-in is reported but
    // the node is still returned, so a test that cannot go on without it has to check IsReady()
    // itself.
    std::unique_ptr<NodeKodakGallery> SignedInKodak()
    {
        auto node = std::make_unique<NodeKodakGallery>();
        node->SetName(wxS("Kodak Gallery"));
        // Pinned before the first request, so that documents compared with fixtures do not change
        // with the day the test runs.
        node->SetRequestDate(wxDateTime(14, wxDateTime::Dec, 2026));
        EXPECT_TRUE(node->Login(nullptr, false));
        return node;
    }

    // The photo comes from m_disk and not from the node under test, as an upload needs. An empty
    // album name leaves the choice of album to the uploading node.
    CIPhoto* MakeDiskPhoto(const wxString& name, const wxString& title, const wxString& album)
    {
        CIPhoto* photo = test::AddPhotoFile(m_disk, m_dir.File(name));
        photo->SetTitle(title);
        photo->SetTargetAlbum(album);
        return photo;
    }

    // Gives -1 when no album has the title, so that a missing album is not mistaken for an empty
    // one, which gives 0.
    static int AlbumCount(NodeKodakGallery& node, const wxString& title)
    {
        for (const KodakAlbum& album : node.GetAlbums()) {
            if (album.title == title)
                return album.photoCount;
        }
        return -1;
    }

    test::FileNode m_disk;
    test::RecordingUserInterface m_ui;
    ThreadRegistry m_threads;
};

} // namespace

TEST_F(PartnerTest, EveryRequestDocumentEqualsItsFixture)
{
    // The calls below run in an order that sends each kind of request at least once: sign-in,
    // list, scan, address lookup, creation, upload and deletion. Holidays is deleted last because
    // the upload before it still needs that album.
    auto node = SignedInKodak();
    ASSERT_TRUE(node->IsReady());
    EXPECT_TRUE(node->LoadPhotoAlbums());
    // The scan sends get_photos from its own thread; without the wait the request might not be in
    // the log yet when the cases are checked.
    ASSERT_TRUE(test::PumpUntil([&] { return !node->IsScanning(); }));
    EXPECT_EQ(node->GetPhotoUrl(wxS("12345")), m_service.Base() + wxS("/file/photo-12345.jpg"));
    EXPECT_TRUE(node->CreatePhotoAlbum(wxS("Tom & Jerry")));
    CIPhoto* photo = MakeDiskPhoto(wxS("beach.jpg"), wxS("Beach"), wxS("Holidays"));
    EXPECT_TRUE(node->TransferItem(photo));
    EXPECT_TRUE(node->DeletePhotoAlbum(wxS("Holidays")));

    struct Case
    {
        const wxChar* action;
        const char* fixture;
    } const cases[] = {
        {wxS("ofoto_login"), "login.xml"},       {wxS("get_num_albums"), "num_albums.xml"},
        {wxS("get_albums"), "albums.xml"},       {wxS("get_photos"), "photos.xml"},
        {wxS("get_photo"), "photo.xml"},         {wxS("delete_album"), "delete_album.xml"},
        {wxS("upload_photo"), "upload.xml"},
    };
    for (const Case& c : cases) {
        const std::vector<Recorded> sent = PartnerRequests(m_service, c.action);
        ASSERT_FALSE(sent.empty()) << c.fixture;
        // Only the earliest request of an action is compared. An action sent more than once, such
        // as one get_photos for each album, still needs just one fixture.
        EXPECT_EQ(sent.front().Document(), Fixture(c.fixture)) << c.fixture;
    }
    const std::vector<Recorded> created = PartnerRequests(m_service, wxS("create_album"));
    // The account's list has no My Photos, so the node makes that album first. The one asked for
    // above is therefore the second entry.
    ASSERT_EQ(created.size(), 2u) << "My Photos, then Tom & Jerry";
    EXPECT_EQ(created[0].Field(wxS("album_name")), wxS("My Photos"));
    EXPECT_EQ(created[1].Document(), Fixture("create_album.xml"));
    EXPECT_EQ(created[1].Field(wxS("album_name")), wxS("Tom & Jerry")) << "the fake reads the name back intact";
    EXPECT_EQ(PartnerRequests(m_service, wxS("ofoto_login")).front().Field(wxS("password")), wxS("a<b&c"));
}

TEST_F(PartnerTest, TheAlbumListSkipsSamplesAndMakesTheDefaultAlbumOnlyWhenMissing)
{
    auto node = SignedInKodak();
    ContentList* photos = node->LoadPhotos(nullptr);
    ASSERT_NE(photos, nullptr);
    ASSERT_TRUE(test::PumpUntil([&] { return !node->IsScanning(); }));
    std::vector<wxString> titles;
    for (const KodakAlbum& album : node->GetAlbums())
        titles.push_back(album.title);
    EXPECT_EQ(titles, (std::vector<wxString>{wxS("Holidays"), wxS("Family"), wxS("My Photos")}));

    // Scan: each album at most its count, types from the thumbnail address.
    ASSERT_EQ(photos->GetCount(), 3);
    struct Expected
    {
        const wxChar* id;
        const wxChar* album;
        const wxChar* type;
    } const expected[] = {{wxS("101"), wxS("Holidays"), wxS("image/jpeg")},
                          {wxS("102"), wxS("Holidays"), wxS("image/png")},
                          {wxS("301"), wxS("Family"), wxS("image/gif")}};
    for (const Expected& e : expected) {
        // A scanned photo is stored under its bare id and not under an address; GetPhotoUrl()
        // turns such an id into an address when it is needed.
        ContentItem* item = photos->FindByPath(e.id);
        ASSERT_NE(item, nullptr) << e.id;
        EXPECT_EQ(item->GetTargetAlbum(), e.album);
        EXPECT_EQ(item->GetMimeType(), e.type);
        EXPECT_EQ(item->GetTitle(), wxString(wxS("Photo ")) + e.id);
        EXPECT_TRUE(item->GetThumbnailSource().StartsWith(m_service.Base() + wxS("/file/")));
        EXPECT_EQ(static_cast<CIPhoto*>(item)->GetWidth(), 640);
    }
    // Of the three scanned photos, 101 and 102 belong to Holidays and 301 to Family, hence two
    // here.
    ContentList* album = node->SelectPhotoAlbum(wxS("Holidays"));
    ASSERT_NE(album, nullptr);
    EXPECT_EQ(album->GetCount(), 2);
    wxString name;
    EXPECT_TRUE(node->LoadPhotoAlbums());
    int names = 0;
    while (node->GetNextPhotoAlbumName(name))
        ++names;
    EXPECT_EQ(names, 3);

    // The mode changes what the running service answers from now on. A new node is needed because
    // the first one already holds its albums.
    m_service.SetMode("kg-myphotos");
    auto other = SignedInKodak();
    // The log covers the whole test and already has the first node's create_album in it, so only
    // the difference counts.
    const size_t before = PartnerRequests(m_service, wxS("create_album")).size();
    EXPECT_NE(other->LoadPhotos(nullptr), nullptr);
    EXPECT_EQ(PartnerRequests(m_service, wxS("create_album")).size(), before) << "MY PHOTOS counts as the default";
    ASSERT_TRUE(test::PumpUntil([&] { return !other->IsScanning(); }));

    // With no albums to read, LoadPhotos() still returns a list and not null, but starts no scan,
    // and LoadAlbumList() reports failure.
    m_service.SetMode("kg-zero");
    auto empty = SignedInKodak();
    const size_t scans = PartnerRequests(m_service, wxS("get_photos")).size();
    ContentList* none = empty->LoadPhotos(nullptr);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->GetCount(), 0);
    EXPECT_FALSE(empty->IsScanning());
    EXPECT_FALSE(empty->LoadAlbumList());
    EXPECT_EQ(PartnerRequests(m_service, wxS("get_photos")).size(), scans);
}

TEST_F(PartnerTest, PhotoIdsAreLookedUpAndOtherPathsUsedAsTheyAre)
{
    // An id is an optional sign followed by nothing but digits, and having no digits at all still
    // counts. So "+7", "+" and the empty path are ids, while "12a" fails at its letter.
    struct Case
    {
        const wxChar* path;
        bool id;
    } const cases[] = {{wxS("12345"), true}, {wxS("+7"), true}, {wxS("-7"), true}, {wxS(""), true},
                       {wxS("+"), true},     {wxS("12a"), false}, {wxS("https://h/x.jpg"), false}};
    for (const Case& c : cases)
        EXPECT_EQ(NodeKodakGallery::IsPhotoId(c.path), c.id) << c.path;
    EXPECT_EQ(NodeKodakGallery::GetThumbnailMimeType(wxS("https://h/a.jpeg")), wxS("image/jpeg"));
    EXPECT_EQ(NodeKodakGallery::GetThumbnailMimeType(wxS("https://h/a.png")), wxS("image/png"));
}

TEST_F(PartnerTest, StoppingASlowScanIsQuickAndTheNodeGoesCleanly)
{
    m_service.SetMode("kg-slow");
    auto node = SignedInKodak();
    ASSERT_NE(node->LoadPhotos(nullptr), nullptr);
    ASSERT_TRUE(node->IsScanning());
    // Waits until the first get_photos has reached the slow service, so that the scan is caught in
    // the middle of a request and not before it started.
    ASSERT_TRUE(test::PumpUntil([&] { return PartnerRequests(m_service, wxS("get_photos")).size() == 1; }));
    // The clock starts after the wait, so only the deletion of the node is timed. A destructor
    // that waited for the slow answer would go over the second.
    const auto begin = Clock::now();
    node.reset();
    EXPECT_LT(Clock::now() - begin, std::chrono::seconds(1)) << "deleting the node stops its scan at once";
}

TEST_F(PartnerTest, UploadAnswersRegisterOnceOrShowTheirMessage)
{
    auto node = SignedInKodak();
    ASSERT_NE(node->LoadPhotos(nullptr), nullptr);
    // The scan has to be over before the list is counted; photos it added later would upset the
    // counts taken relative to "listed".
    ASSERT_TRUE(test::PumpUntil([&] { return !node->IsScanning(); }));
    ContentList* photos = node->GetContentList(ContentItem::MEDIA_PHOTO);
    const int listed = photos->GetCount();

    CIPhoto* first = MakeDiskPhoto(wxS("one.jpg"), wxS("One"), wxS("Holidays"));
    ASSERT_TRUE(node->TransferItem(first));
    ASSERT_EQ(photos->GetCount(), listed + 1);
    ContentItem* added = photos->FindByPath(m_service.Base() + wxS("/file/up1.jpg"));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetThumbnailSource(), m_service.Base() + wxS("/file/up1-t.jpg"));
    // The count is 3 after this upload and still 3 after the refused one further down, so it moves
    // only when an upload is registered.
    EXPECT_EQ(AlbumCount(*node, wxS("Holidays")), 3);
    // The service's checksum of the part it received is compared with that of the file on disk,
    // which shows that the picture arrives unchanged.
    EXPECT_EQ(PartnerRequests(m_service, wxS("upload_photo")).front().Member({wxS("parts"), wxS("image_file"), wxS("sha1")}),
              wxString(test::Sha1Sum(m_dir.File(wxS("one.jpg")))));

    m_service.SetMode("kg-upload-id");
    CIPhoto* second = MakeDiskPhoto(wxS("two.jpg"), wxS("Two"), wxString());
    ASSERT_TRUE(node->TransferItem(second));
    EXPECT_EQ(photos->GetCount(), listed + 2);
    // The address has the form GetPhotoUrl() gives for an id, as 12345 gives photo-12345.jpg, so
    // this upload is listed under its looked-up address and not under the id.
    EXPECT_NE(photos->FindByPath(m_service.Base() + wxS("/file/photo-777.jpg")), nullptr);
    EXPECT_EQ(second->GetTargetAlbum(), wxS("My Photos")) << "no album: the default one";
    EXPECT_EQ(AlbumCount(*node, wxS("My Photos")), 1);

    m_service.SetMode("kg-upload-fail");
    CIPhoto* third = MakeDiskPhoto(wxS("three.jpg"), wxS("Three"), wxS("Holidays"));
    EXPECT_FALSE(node->TransferItem(third));
    EXPECT_EQ(photos->GetCount(), listed + 2);
    EXPECT_EQ(AlbumCount(*node, wxS("Holidays")), 3);
    // Exactly one message also shows that the two successful uploads before displayed none.
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_ui.messages[0].text, wxS("Quota exceeded"));
    EXPECT_EQ(m_ui.messages[0].caption, wxS("Message"));

    m_service.SetMode("kg-create-fail");
    // A refused creation must not leave an album behind in the node's own list.
    const size_t albums = node->GetAlbums().size();
    EXPECT_FALSE(node->CreatePhotoAlbum(wxS("Refused")));
    EXPECT_EQ(node->GetAlbums().size(), albums);
}

// An upload follows the service's redirect only where the program's one
// policy lets it: never from the service to this computer's networks.
TEST_F(PartnerTest, AnUploadIsNotRedirectedIntoThisComputersNetworks)
{
    // The upload starts at the service itself, and only the redirect behind "/goto/" leads to a
    // link-local address. That way the test covers the check on the redirect and not one on the
    // configured address.
    const wxString target = m_service.Url("/goto/http://169.254.169.254/upload");
    m_config.Get().Write(wxS("/APIKeys/KGUploadServer"), target);
    auto node = SignedInKodak();
    ASSERT_TRUE(node->IsReady());
    // Created after the sign-in, so that the warnings it holds come from the upload.
    test::RecordingLog log;
    EXPECT_FALSE(node->TransferItem(MakeDiskPhoto(wxS("one.jpg"), wxS("One"), wxS("Holidays"))));
    EXPECT_TRUE(log.Texts(wxLOG_Warning).Contains(target)) << log.Texts(wxLOG_Warning);
}

TEST_F(PartnerTest, TinyPicSignsInWithItsSignatureAndUploadsThroughThePartner)
{
    NodeTinyPic node;
    EXPECT_TRUE(node.GetKindBits() & ZoltNode::KIND_TINYPIC);
    EXPECT_EQ(node.GetIconName(), wxS("icon_tinypic.png"));
    // The expected value is worked out by md5sum over the action, the key and the secret run
    // together: "userauth", "TPK", "TPS". The printf adds no newline, which would change the sum,
    // and cut keeps the 32 digits without the file name column.
    const wxString md5 = test::CaptureShell(wxS("printf %s userauthTPKTPS | md5sum | cut -c1-32 | tr -d '\\n'"));
    EXPECT_EQ(wxString(node.MakeSignature("userauth")), md5);
    ASSERT_TRUE(node.Login(nullptr, false)) << "the fake signs in only with the password intact";
    ContentList* photos = node.LoadPhotos(nullptr);
    ASSERT_NE(photos, nullptr);
    EXPECT_EQ(photos->GetCount(), 0);

    // Counted after the sign-in and the photo list, so that what follows measures the album
    // commands alone. They report success, yet the walk over the names ends at once.
    const size_t before = m_service.Requests().size();
    wxString name;
    EXPECT_TRUE(node.CreatePhotoAlbum(wxS("Any")));
    EXPECT_TRUE(node.DeletePhotoAlbum(wxS("Any")));
    EXPECT_TRUE(node.LoadPhotoAlbums());
    EXPECT_FALSE(node.GetNextPhotoAlbumName(name));
    EXPECT_EQ(m_service.Requests().size(), before) << "album commands send nothing";

    CIPhoto* photo = MakeDiskPhoto(wxS("tiny.png"), wxS("Tiny"), wxString());
    ASSERT_TRUE(node.TransferItem(photo));
    const std::vector<Recorded> uploads = PartnerRequests(m_service, wxS("upload_photo"));
    ASSERT_EQ(uploads.size(), 1u);
    // This session id is in none of the settings, so it has to come from an answer of the service.
    // The path below shows that the upload goes to the Kodak upload address.
    EXPECT_EQ(uploads[0].Field(wxS("sessionid")), wxS("UK1"));
    EXPECT_EQ(uploads[0].Field(wxS("filetype")), wxS("image/png"));
    EXPECT_EQ(uploads[0].Member({wxS("path")}), wxS("/kodak/upload"));
    EXPECT_NE(photos->FindByPath(m_service.Base() + wxS("/file/up1.jpg")), nullptr);

    m_service.SetMode("tp-emptykey");
    // A second node, since the first is already signed in. An answer with an empty key has to
    // count as a failed sign-in.
    NodeTinyPic keyless;
    EXPECT_FALSE(keyless.Login(nullptr, false));
    EXPECT_FALSE(keyless.IsReady());
}

TEST_F(PartnerTest, StoppingTheTransferAbortsATinyPicUpload)
{
    NodeRegistry registry;
    auto* node = new NodeTinyPic;
    registry.AddNode(node);
    ASSERT_TRUE(node->Login(nullptr, false));
    // Set after the sign-in, so that only the upload is slowed down.
    m_service.SetMode("slow");
    CIPhoto* photo = test::AddLargePhoto(m_disk, m_dir.File(wxS("large.jpg")));
    ASSERT_NE(photo, nullptr);
    test::StoppedUpload stopped;
    // The first function does the upload and the second tells when it has reached the service, so
    // the stop falls into a running transfer.
    ASSERT_TRUE(test::StopUploadMidway(registry, node, [&] { return node->TransferItem(photo); },
                                       [&] { return m_service.CountRequests("/kodak/upload") == 1; }, stopped));
    EXPECT_FALSE(stopped.uploaded);
    EXPECT_LT(stopped.stoppedAfter.count(), 5000);
    // Called while the registry and the node still exist; both go at the end of this body.
    m_threads.StopAllThreads();
}

// --- The sign-in dialog on screen ---

namespace {

class KodakGalleryGui : public test::PanelFixture
{
protected:
    void SetUp() override
    {
        // The members below are set up before this runs, so it only checks them and points the
        // program at them. The authority's certificate goes into the settings so that the
        // service's https address is accepted.
        ASSERT_TRUE(m_authority.made);
        ASSERT_TRUE(m_service.IsRunning());
        m_config->Write(kCertificateAuthorityEntry, m_authority.authority);
        m_config->Write(kWebLoginKeyEntry, wxS("QNVPSHGBZ"));
        m_config->Write(wxS("/APIKeys/KGSecureServer"), m_service.Url("/kodak/secure"));
    }

    // The order of these three matters: the authority writes into the directory, and the service
    // needs both.
    test::TempDir m_files;
    test::TestAuthority m_authority{m_files.Path()};
    test::FakeService m_service{m_files.Path(), &m_authority};
};

} // namespace

TEST_F(KodakGalleryGui, TheLoginDialogSignsInOrIsCancelled)
{
    NodeKodakGallery node;
    node.SetName(wxS("Kodak Gallery"));
    // Created before the first Login(), so that the event the cancelled sign-in sends is counted.
    test::EventCounter finished(wxEVT_WEB_ACTIVITY_FINISHED);
    wxString title;
    // Set up before Login(), because Login() does not return until the dialog has been answered.
    test::AnswerLoginDialog([&](LoginDialog& dialog) {
        title = dialog.GetTitle();
        dialog.EndModal(wxID_CANCEL);
    });
    EXPECT_FALSE(node.Login(nullptr));
    EXPECT_EQ(title, wxS("Kodak Gallery Login"));
    EXPECT_TRUE(node.HasLoginFailed());
    EXPECT_TRUE(m_service.Requests().empty()) << "a cancelled dialog sends nothing";
    EXPECT_TRUE(test::PumpUntil([&] { return finished.count == 1; })) << "the panel closes";

    test::AnswerLoginDialog([](LoginDialog& dialog) {
        static_cast<wxTextCtrl*>(dialog.FindWindow(LoginDialog::ID_LOGIN))->ChangeValue(wxS("tester"));
        static_cast<wxTextCtrl*>(dialog.FindWindow(LoginDialog::ID_PASSWORD))->ChangeValue(wxS("a<b&c"));
        // Sends the dialog the same event a click on OK would, so its own handling reads the two
        // fields.
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        dialog.GetEventHandler()->ProcessEvent(ok);
    });
    EXPECT_TRUE(node.Login(nullptr));
    EXPECT_TRUE(node.IsReady());
    EXPECT_FALSE(node.HasLoginFailed());
}
