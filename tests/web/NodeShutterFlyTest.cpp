// The print service's node against its stand-in (tests/web/fake_shutterfly.py
// over HTTPS with a test authority), which recomputes every signature: the
// timestamp and signature forms, the sign-in through the token page, the
// feeds, the hand-built upload, the print order's entry and page, the print
// batches, and an upload stopped half-way. Under Xvfb the real browser signs
// in and shows the order page.

#include "core/AppEvents.h"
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
#include "web/NodeShutterFly.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/webview.h>
#include <wx/xml/xml.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

// Both + and = change their meaning in an address, so a missing encoding or decoding step alters
// the token and shows up in a comparison.
const wxChar kToken[] = wxS("a+b=");

// The node with the browser stood in for: each page it is asked to show is
// walked as the browser would, and remembered.
class TestShutterFly : public NodeShutterFly
{
public:
    TestShutterFly() { SetName(wxS("Shutterfly")); }

    // The page is noted before it is walked, so it is on record even if the walk fails. False is
    // returned even after a good sign-in: Login and OrderPrints still succeed with it, since the
    // token reaches the node through the callback and not through this result.
    bool ShowLoginBrowser(const wxString& url, ReloadEventCallbackClass* callback, wxWindow* parent) override
    {
        if (!standIn)
            return NodeShutterFly::ShowLoginBrowser(url, callback, parent);
        shown.push_back(url);
        test::FollowSignInPages(url, callback, authority);
        return false;
    }

    // Set to false, it lets the real browser window open instead.
    bool standIn = true;
    // The certificate file used when the pages are walked. It stays empty where the service speaks
    // plain HTTP.
    std::string authority;
    std::vector<wxString> shown;
};

// One line of the stand-in's log, read with the program's JSON reader.
struct Entry
{
    explicit Entry(const std::string& line) : json(JsonValue::Parse(wxString::FromUTF8(line.c_str()))) {}

    // Goes down one member name at a time and gives null as soon as a name is missing or the value
    // reached is not an object. The result points into json and is good only as long as this
    // entry, or the one it was moved into, lives.
    const JsonValue* Find(std::initializer_list<const wxChar*> path) const
    {
        const JsonValue* value = json.get();
        for (const wxChar* name : path) {
            if (!value || !value->IsObject())
                return nullptr;
            value = FindJsonMember(value->GetObject(), name);
        }
        return value;
    }
    wxString Text(std::initializer_list<const wxChar*> path) const
    {
        const JsonValue* value = Find(path);
        return value ? value->GetString() : wxString();
    }
    bool Flag(const wxChar* name) const
    {
        const JsonValue* value = Find({name});
        return value && value->GetBool();
    }
    // The texts of an array member.
    std::vector<wxString> Texts(const wxChar* name) const
    {
        std::vector<wxString> texts;
        // A missing member gives an empty vector, which then fails the comparison with the
        // expected texts.
        if (const JsonValue* value = Find({name})) {
            for (const auto& element : value->GetArray())
                texts.push_back(element->GetString());
        }
        return texts;
    }
    // The fields of the part of that name of an upload.
    wxString Part(const wxString& part, const wxChar* field) const
    {
        const JsonValue* parts = Find({wxS("parts")});
        if (!parts)
            return wxString();
        for (const auto& element : parts->GetArray()) {
            const JsonValue* name = FindJsonMember(element->GetObject(), wxS("name"));
            const JsonValue* value = FindJsonMember(element->GetObject(), field);
            // A part of the right name that lacks the field is passed over and the search goes on,
            // so the result is the first part that has both. No match gives an empty text.
            if (name && name->GetString() == part && value)
                return value->GetString();
        }
        return wxString();
    }

    // Owning the tree makes an entry movable but not copyable, which is why Entries moves its
    // finds into the vector.
    std::unique_ptr<JsonValue> json;
};

class ShutterFlyEnvironment
{
protected:
    void Configure(wxConfigBase& config, const test::FakeService& service, bool tls)
    {
        if (tls)
            config.Write(kCertificateAuthorityEntry, m_authority.authority);
        config.Write(wxS("/APIKeys/SFAppID"), wxS("SFAPP"));
        config.Write(wxS("/APIKeys/SFSecret"), wxS("SFSECRET"));
        // The address ends in "?" because the node appends its parameters directly, giving
        // "createToken.sfly?oflyAppId=SFAPP...".
        config.Write(wxS("/APIKeys/SFLoginURL"), service.Url("/oflyuser/createToken.sfly?"));
        config.Write(wxS("/ServiceURLs/ShutterflyWS"), service.Url("/openfly"));
        config.Write(wxS("/ServiceURLs/ShutterflyUpload"), service.Url("/sfupload"));
        config.Write(wxS("/ServiceURLs/BrandSite"), service.Url("/sfbrand"));
        // Names under .invalid are reserved and do not resolve, so a request sent to either of
        // these two addresses fails instead of reaching a real server.
        config.Write(wxS("/ServiceURLs/ShutterflyGo2ue"), wxS("http://go2ue.test.invalid"));
        config.Write(wxS("/ServiceURLs/ShutterflyOpenFly"), wxS("http://openfly.test.invalid"));
    }

    static std::vector<Entry> Entries(const test::FakeService& service, const wxString& method)
    {
        std::vector<Entry> found;
        for (const std::string& line : service.Requests()) {
            Entry entry(line);
            if (entry.Text({wxS("method")}) == method)
                found.push_back(std::move(entry));
        }
        return found;
    }

    test::TempDir m_dir;
    // Built from the directory's path, so it must stay declared after m_dir.
    test::TestAuthority m_authority{m_dir.Path()};
};

class ShutterFlyTest : public testing::Test, protected ShutterFlyEnvironment
{
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so no test talks to a service
        // that is not there.
        ASSERT_TRUE(m_authority.made);
        ASSERT_TRUE(m_service.IsRunning());
        Configure(m_config.Get(), m_service, true);
    }

    std::unique_ptr<TestShutterFly> MakeNode()
    {
        auto node = std::make_unique<TestShutterFly>();
        node->authority = std::string(m_authority.authority.fn_str());
        return node;
    }

    // EXPECT is used because ASSERT cannot stand in a function that returns a value. The node
    // comes back even if the sign-in failed, and the sign-in runs in whatever mode the service has
    // at that moment.
    std::unique_ptr<TestShutterFly> SignedIn()
    {
        auto node = MakeNode();
        EXPECT_TRUE(node->Login(nullptr, true));
        return node;
    }

    // The photo is put into the disk node's list, not into that of the node under test, which
    // refuses to upload photos of its own.
    CIPhoto* MakeDiskPhoto(const wxString& name, const wxString& album)
    {
        CIPhoto* photo = test::AddPhotoFile(m_disk, m_dir.File(name));
        photo->SetTargetAlbum(album);
        return photo;
    }

    test::HomeSandbox m_home;
    test::FakeService m_service{m_dir.Path(), &m_authority};
    test::ScopedTestConfig m_config;
    test::FileNode m_disk;
    test::RecordingUserInterface m_ui;
};

// The sum comes from the system's sha1sum, so the node's own hashing is checked against another
// implementation. printf %s adds no line break, which would change the sum, and cut keeps the 40
// digits without the file name that follows them.
std::string Sha1Of(const std::string& text)
{
    return std::string(test::CaptureShell(wxS("printf %s ") + test::ShellQuote(wxString::FromUTF8(text.c_str())) +
                                          wxS(" | sha1sum | cut -c1-40 | tr -d '\\n'"))
                           .utf8_str());
}

} // namespace

TEST(ShutterFlySigning, TimestampsAreAtUtcMinusSevenInEveryZoneAndSignaturesAreSha1sums)
{
    struct Case
    {
        // Half past midnight UTC on the first of the month, less seven hours, is 17:30 the day
        // before: 2027-01-01 00:30 becomes 2026-12-31 17:30. January crosses a year and July falls
        // in summer time, when the offset must stay at -0700.
        int month;
        const char* expected;
    } const cases[] = {{1, "2026-12-31T17:30:00.000-0700"}, {7, "2027-06-30T17:30:00.000-0700"}};
    // Copied into a string because the pointer from getenv may become invalid with the next
    // setenv. An unset variable is kept as an empty text.
    const std::string previous = std::getenv("TZ") ? std::getenv("TZ") : "";
    // One zone lies east of UTC and one west, and both have summer time, so any use of local time
    // would show.
    for (const char* zone : {"Europe/Berlin", "America/New_York"}) {
        setenv("TZ", zone, 1);
        tzset();
        for (const Case& c : cases) {
            std::tm day{};
            day.tm_year = 2027 - 1900;
            day.tm_mon = c.month - 1;
            day.tm_mday = 1;
            day.tm_min = 30;
            // timegm reads the fields as UTC whatever TZ says, so the input is the same instant in
            // both zones.
            EXPECT_EQ(NodeShutterFly::MakeTimestamp(timegm(&day)), c.expected) << zone;
        }
    }
    // The environment belongs to the whole process, so the zone is put back for the tests that
    // follow, and tzset makes the C library take it up.
    if (previous.empty())
        unsetenv("TZ");
    else
        setenv("TZ", previous.c_str(), 1);
    tzset();

    test::ScopedTestConfig config;
    config.Get().Write(wxS("/APIKeys/SFAppID"), wxS("SFAPP"));
    config.Get().Write(wxS("/APIKeys/SFSecret"), wxS("SFSECRET"));
    NodeShutterFly node;
    const std::string stamp = "2026-12-31T17:30:00.000-0700";
    // The signed text is the secret, then the path, then the three parameters in this fixed order
    // with nothing encoded.
    EXPECT_EQ(node.ComputeSignature("/images", stamp),
              Sha1Of("SFSECRET/images?oflyAppId=SFAPP&oflyHashMeth=SHA1&oflyTimestamp=" + stamp));
    EXPECT_EQ(node.GetKindBits() & (ZoltNode::KIND_SHUTTERFLY | ZoltNode::KIND_INTERNET),
              unsigned(ZoltNode::KIND_SHUTTERFLY | ZoltNode::KIND_INTERNET));
    EXPECT_EQ(node.GetIconName(), wxS("icon_shutterfly.png"));
    EXPECT_FALSE(node.HasVideos());
}

TEST_F(ShutterFlyTest, TheTokenPageSignsInAndOnlyTheCallbackPageCarriesTheToken)
{
    // Recording starts before the first sign-in, so the two searches at the end cover all that was
    // logged in this test.
    test::LogRecorder log;
    EXPECT_FALSE(MakeNode()->Login(nullptr, false)) << "no window: nobody signs in";
    EXPECT_EQ(m_service.CountRequests("createToken"), 0);

    auto node = SignedIn();
    EXPECT_TRUE(node->IsReady());
    EXPECT_EQ(node->GetAuthToken(), "a+b=") << "decoded from a%2Bb%3D";
    EXPECT_EQ(node->GetUserName(), "jo doe");
    EXPECT_EQ(node->GetUserId(), "u77");
    ASSERT_EQ(node->shown.size(), 1u);
    EXPECT_TRUE(node->shown[0].StartsWith(m_service.Url("/oflyuser/createToken.sfly?oflyAppId=SFAPP&oflyApiSig=")));

    // Only an address that begins with the callback page counts.
    const wxString callback = node->GetCallbackUrl();
    // The callback address stands inside the query here. A plain search would find it and take "x"
    // as the token, so the address has to be compared from its beginning.
    node->OnBeforeNavigate(wxS("https://elsewhere.invalid/?next=") + callback + wxS("?oflyUserAuthToken=x"));
    EXPECT_EQ(node->GetAuthToken(), "a+b=");
    EXPECT_TRUE(node->OnNavigated(wxS("https://elsewhere.invalid/page")));
    // The result tells whether the window stays open: true for the foreign page above, false here.
    // The token is decoded on the way, from c%2Fd to c/d.
    EXPECT_FALSE(node->OnNavigated(callback + wxS("?oflyUserAuthToken=c%2Fd")))
        << "the callback page with a token ends the window";
    EXPECT_EQ(node->GetAuthToken(), "c/d");
    EXPECT_TRUE(node->OnBeforeNavigate(callback));
    EXPECT_EQ(node->GetAuthToken(), "") << "the callback page without the parameter empties the token";

    m_service.SetMode("sf-no-token");
    auto refused = MakeNode();
    // The pages are walked to the end, but no token comes back, so Login must fail and the node
    // must not count as ready.
    EXPECT_FALSE(refused->Login(nullptr, true));
    EXPECT_FALSE(refused->IsReady());
    EXPECT_EQ(refused->GetAuthToken(), "");
    // Neither the token nor a signed address may reach the log.
    EXPECT_EQ(log.text.Find(wxS("a+b=")), wxNOT_FOUND);
    EXPECT_EQ(log.text.Find(wxS("oflyApiSig")), wxNOT_FOUND);
}

TEST_F(ShutterFlyTest, FeedsGiveTheAlbumsAndTheirPhotosOnce)
{
    auto node = SignedIn();
    ContentList* photos = node->LoadPhotos(nullptr);
    ASSERT_NE(photos, nullptr);
    for (const std::string& line : m_service.Requests()) {
        // Only the feed requests must carry the header, so the token page is left out. The loop
        // alone would pass if no feed had been read, and the count that follows rules that out.
        if (line.find("\"/openfly/") != std::string::npos) {
            EXPECT_NE(line.find("\"X-OPENFLY-Authorization\": \"SFLY user-auth=a+b=\""), std::string::npos) << line;
        }
    }
    // The quotes in the search text make it match the whole path, so requests for addresses below
    // the album list are not counted.
    EXPECT_EQ(m_service.CountRequests("\"/openfly/user/jo%20doe/album\""), 1) << "the user name is encoded";
    const wxString base = m_service.Base();
    // The rows stand in the order of the list and are compared by index. "Bare" has no addresses
    // at all and must be listed all the same.
    struct Expected
    {
        const wxChar* title;
        wxString path;
        wxString thumbnail;
        const wxChar* album;
        const wxChar* type;
    } const expected[] = {
        {wxS("Beach"), base + wxS("/file/beach.jpg"), base + wxS("/file/beach-t.jpg"), wxS("Holidays"), wxS("image/jpeg")},
        {wxS("Hills"), base + wxS("/file/hills.jpg"), base + wxS("/file/hills-t.jpg"), wxS("Holidays"), wxS("image/jpeg")},
        {wxS("Bare"), wxString(), wxString(), wxS("Holidays"), wxS("")},
        {wxS("Cat"), base + wxS("/file/cat.jpg"), base + wxS("/file/cat-t.jpg"), wxS("Pets"), wxS("image/png")},
    };
    // Fatal on purpose: with more photos than rows the loop would read past the end of the table.
    ASSERT_EQ(photos->GetCount(), int(std::size(expected)));
    for (int i = 0; i < photos->GetCount(); ++i) {
        const ContentItem* item = photos->GetItem(i);
        EXPECT_EQ(item->GetTitle(), expected[i].title);
        EXPECT_EQ(item->GetPath(), expected[i].path) << expected[i].title;
        EXPECT_EQ(item->GetThumbnailSource(), expected[i].thumbnail) << expected[i].title;
        EXPECT_EQ(item->GetTargetAlbum(), expected[i].album);
        EXPECT_EQ(item->GetMimeType(), expected[i].type);
        EXPECT_EQ(item->GetOwner(), node.get());
    }
    EXPECT_EQ(photos->GetItem(0)->GetDescription(), wxS("Sunny"));

    const int listRequests = m_service.CountRequests("\"/openfly/user/jo%20doe/album\"");
    std::vector<wxString> names;
    wxString name;
    // LoadPhotoAlbums starts the walk through the names again, so two rounds give each name twice.
    // The further call after the end checks that the walk does not wrap round by itself.
    for (int round = 0; round < 2; ++round) {
        EXPECT_TRUE(node->LoadPhotoAlbums());
        while (node->GetNextPhotoAlbumName(name))
            names.push_back(name);
        EXPECT_FALSE(node->GetNextPhotoAlbumName(name));
    }
    EXPECT_EQ(names, (std::vector<wxString>{wxS("Holidays"), wxS("Pets"), wxS("Holidays"), wxS("Pets")}));
    EXPECT_EQ(m_service.CountRequests("\"/openfly/user/jo%20doe/album\""), listRequests) << "the albums were known";
    ContentList* pets = node->SelectPhotoAlbum(wxS("Pets"));
    ASSERT_NE(pets, nullptr);
    EXPECT_EQ(pets->GetCount(), 1);

    // A cut-off feed ends the load; what came before stays.
    m_service.SetMode("sf-cut-album");
    // A new node is needed because the first one already knows its albums and would not read the
    // list again. The 3 photos left equal the three rows of "Holidays" in the table above.
    auto cut = SignedIn();
    ContentList* partial = cut->LoadPhotos(nullptr);
    ASSERT_NE(partial, nullptr);
    EXPECT_EQ(partial->GetCount(), 3);
}

TEST_F(ShutterFlyTest, UploadsSendTheHandBuiltFormAndRegisterTheService)
{
    auto node = SignedIn();
    ContentList* photos = node->LoadPhotos(nullptr);
    ASSERT_NE(photos, nullptr);
    const int listed = photos->GetCount();

    const size_t before = m_service.Requests().size();
    // Creating reports success without a request, as the album's name travels with each upload
    // instead.
    EXPECT_TRUE(node->CreatePhotoAlbum(wxS("Anything")));
    EXPECT_EQ(m_service.Requests().size(), before) << "albums are made by their first upload";

    // The bytes are UTF-8 for a name with accents at both ends, so a conversion to another
    // encoding on the way would show in the album field.
    CIPhoto* photo = MakeDiskPhoto(wxS("photo one.jpg"), wxString::FromUTF8("\xC3\x89t\xC3\xA9"));
    const std::string sha1 = test::Sha1Sum(photo->GetPath());
    ASSERT_TRUE(node->TransferItem(photo));
    std::vector<Entry> uploads = Entries(m_service, wxS("UPLOAD"));
    ASSERT_EQ(uploads.size(), 1u);
    // Refers into the vector, so it must not be used once uploads is assigned again further down.
    const Entry& sent = uploads[0];
    EXPECT_TRUE(sent.Flag(wxS("signature")));
    EXPECT_TRUE(sent.Flag(wxS("trailer")));
    EXPECT_EQ(sent.Text({wxS("boundary")}), wxS("DATA--BOUNDARY"));
    EXPECT_EQ(sent.Part(wxS("AuthenticationID"), wxS("text")), kToken);
    EXPECT_EQ(sent.Part(wxS("Image.AlbumName"), wxS("text")), wxString::FromUTF8("\xC3\x89t\xC3\xA9"));
    EXPECT_EQ(sent.Part(wxS("Image.Data"), wxS("filename")), wxS("photo one.jpg"));
    EXPECT_EQ(sent.Part(wxS("Image.Data"), wxS("type")), wxS("image/jpeg"));
    // The checksum covers the file's part alone and shows that the hand-built form neither added
    // nor lost a byte.
    EXPECT_EQ(sent.Part(wxS("Image.Data"), wxS("sha1")), wxString(sha1));
    ASSERT_EQ(photos->GetCount(), listed + 1);
    // The copy is found by the address the service answered with, not by the local path.
    ContentItem* copy = photos->FindByPath(m_service.Base() + wxS("/file/up1.jpg"));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetThumbnailSource(), m_service.Base() + wxS("/file/up1-t.jpg"));
    EXPECT_EQ(copy->GetMimeType(), wxS("image/jpeg"));
    EXPECT_FALSE(node->TransferItem(copy)) << "the node's own photo is not sent again";

    // A file that holds the boundary text goes under another.
    const wxString odd = m_dir.File(wxS("odd.jpg"));
    // The shell's printf turns the escapes into real line breaks, so the file holds exactly what
    // would close the form early. With the usual boundary the service would see the picture end
    // after its first byte.
    ASSERT_EQ(test::RunShell(wxS("printf 'x\\r\\n--DATA--BOUNDARY--\\r\\ny' > ") + test::ShellQuote(odd)), 0);
    auto* oddPhoto = new CIPhoto(odd);
    m_disk.GetContentList(ContentItem::MEDIA_PHOTO)->Add(oddPhoto, true);
    ASSERT_TRUE(node->TransferItem(oddPhoto));
    uploads = Entries(m_service, wxS("UPLOAD"));
    ASSERT_EQ(uploads.size(), 2u);
    EXPECT_NE(uploads[1].Text({wxS("boundary")}), wxS("DATA--BOUNDARY"));
    EXPECT_EQ(uploads[1].Part(wxS("Image.Data"), wxS("sha1")), wxString(test::Sha1Sum(odd)));

    // An answer without the small picture: the message, nothing registered.
    m_service.SetMode("sf-large-only");
    CIPhoto* third = MakeDiskPhoto(wxS("three.jpg"), wxS("Trip"));
    EXPECT_FALSE(node->TransferItem(third));
    // Two more than were listed, from the two good uploads. The single message shows that those
    // two raised none.
    EXPECT_EQ(photos->GetCount(), listed + 2);
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_ui.messages[0].text, wxS("Error uploading photo. Please try again."));
    EXPECT_EQ(m_ui.messages[0].caption, wxS("Message"));
}

TEST_F(ShutterFlyTest, OrderPrintsPostsTheSelectedPhotosAndShowsTheSignedOrderPage)
{
    auto node = SignedIn();
    ContentList* photos = node->LoadPhotos(nullptr);
    ASSERT_NE(photos, nullptr);
    ASSERT_EQ(photos->GetCount(), 4);
    // Drops the sign-in page, so that from here on the list holds order pages only.
    node->shown.clear();

    // Nothing selected: the message, nothing sent.
    EXPECT_FALSE(node->OrderPrints(false));
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_ui.messages[0].text,
              wxS("To order prints you have to select at least one photo. Please select photos you want to order."));
    EXPECT_EQ(m_service.CountRequests("/openfly/go2ue"), 0);
    // With true the order is made from the uploaded print batch instead of the selection. That
    // batch is empty here, so a second message appears.
    EXPECT_FALSE(node->OrderPrints(true)) << "no print order was uploaded";
    EXPECT_EQ(m_ui.messages.size(), 2u);

    // The address is given an & so that its escaping in the order's XML can be checked.
    const wxString hills = m_service.Base() + wxS("/file/hills.jpg?size=l&v=2");
    photos->GetItem(1)->SetPath(hills, false);
    photos->GetItem(1)->SetSelected(true);
    photos->GetItem(3)->SetSelected(true);
    EXPECT_EQ(node->CountSelectedPhotos(photos), 2);
    ASSERT_TRUE(node->OrderPrints(false));
    const std::vector<Entry> orders = Entries(m_service, wxS("ORDER"));
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_TRUE(orders[0].Flag(wxS("signature")));
    EXPECT_TRUE(orders[0].Flag(wxS("authorised")));
    EXPECT_TRUE(orders[0].Flag(wxS("well_formed")));
    EXPECT_EQ(orders[0].Text({wxS("target")}), wxS("OP"));
    EXPECT_EQ(orders[0].Texts(wxS("resources")), (std::vector<wxString>{hills, m_service.Base() + wxS("/file/cat.jpg")}));
    // Parsed entries cannot show how the & was written, so the raw log line of the request is
    // searched as well.
    bool escaped = false;
    for (const std::string& line : m_service.Requests())
        escaped |= line.find("\"/openfly/go2ue\"") != std::string::npos && line.find("size=l&amp;v=2") != std::string::npos;
    EXPECT_TRUE(escaped) << "the address's & is written &amp;";

    ASSERT_EQ(node->shown.size(), 1u);
    const wxString page = node->shown[0];
    // The authorisation is encoded as a form value: "SFLY user-auth=a+b=" turns its space into +,
    // its = into %3D and its + into %2B. The order's ref and step follow, then the node's own key
    // and signature.
    EXPECT_TRUE(page.StartsWith(m_service.Url("/go2ue/start.sfly?X-OPENFLY-Authorization=SFLY+user-auth%3Da%2Bb%3D&ref=ORD1&step=2&oflyAppId=SFAPP&oflyApiSig=")))
        << page;
    EXPECT_NE(page.Find(wxS("&oflyTimestamp=")), wxNOT_FOUND);
    EXPECT_EQ(page.Find(wxS("&oflyTimestamp=")), page.Find(wxS("&oflyTimestamp=")));
    std::vector<Entry> pages = Entries(m_service, wxS("ORDER-PAGE"));
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(pages[0].Flag(wxS("signature"))) << "the stand-in recomputed the page's signature";

    // An order page without a query still signs.
    m_service.SetMode("sf-no-query");
    ASSERT_TRUE(node->OrderPrints(false));
    ASSERT_EQ(node->shown.size(), 2u);
    // The empty query leaves two & in a row after the encoded end of the token. The selection is
    // still in place, so the order goes out again without further steps.
    EXPECT_NE(node->shown[1].Find(wxS("%3D&&oflyAppId=")), wxNOT_FOUND) << node->shown[1];
    pages = Entries(m_service, wxS("ORDER-PAGE"));
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_TRUE(pages[1].Flag(wxS("signature")));

    // No page link: false, no window.
    m_service.SetMode("sf-no-alternate");
    EXPECT_FALSE(node->OrderPrints(false));
    EXPECT_EQ(node->shown.size(), 2u);
    // Still the two messages from the beginning: a missing page link is reported through the
    // result only.
    EXPECT_EQ(m_ui.messages.size(), 2u);
}

TEST_F(ShutterFlyTest, StoppingTheTransferAbortsAnUploadToASlowService)
{
    NodeRegistry registry;
    ThreadRegistry threads;
    auto* node = new TestShutterFly;
    node->authority = std::string(m_authority.authority.fn_str());
    // The node goes into a registry because StopUploadMidway is handed one together with the node.
    registry.AddNode(node);
    ASSERT_TRUE(node->Login(nullptr, true));
    // Set only after the sign-in, so that the upload alone is slowed.
    m_service.SetMode("slow");
    CIPhoto* photo = test::AddLargePhoto(m_disk, m_dir.File(wxS("large.jpg")));
    ASSERT_NE(photo, nullptr);
    test::StoppedUpload stopped;
    ASSERT_TRUE(test::StopUploadMidway(registry, node, [&] { return node->TransferItem(photo); },
                                       [&] { return m_service.CountRequests("/sfupload/images") == 1; }, stopped));
    EXPECT_FALSE(stopped.uploaded);
    // The slowed service would take 26 s for the 4 MiB.
    EXPECT_LT(stopped.stoppedAfter.count(), 10000);
    // Done while the registry and the node still exist, before the locals are torn down.
    threads.StopAllThreads();
}

// --- With a main window and the real browser ---

namespace {

// The service runs over plain HTTP here, so no certificate authority is configured for the node or
// the browser. The batch notices are caught on the main window, which the fixture makes the
// application's top window.
class ShutterFlyGui : public testing::Test, protected ShutterFlyEnvironment
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_service.IsRunning());
        Configure(m_config.Get(), m_service, false);
        m_frame = new wxFrame(nullptr, wxID_ANY, wxS("Main"));
        wxTheApp->SetTopWindow(m_frame);
        m_frame->Bind(wxEVT_ORDER_PRINTS_UPLOAD_DONE, [this](wxCommandEvent& event) {
            // Keeps the pointer each notice carries, so a test can check both how many came and
            // which node sent them.
            m_done.push_back(event.GetClientData());
        });
    }
    void TearDown() override
    {
        // The application lets go of the window before it is destroyed, so it is not left with a
        // pointer to a dead frame.
        wxTheApp->SetTopWindow(nullptr);
        m_frame->Destroy();
    }

    CIPhoto* MakeDiskPhoto(const wxString& name)
    {
        CIPhoto* photo = test::AddPhotoFile(m_disk, m_files.File(name));
        photo->SetTargetAlbum(wxS("Print orders 2026-12-12"));
        return photo;
    }

    // Declared first and so destroyed last: a loop is active for as long as the other members
    // exist.
    test::ActiveEventLoop m_loop;
    test::HomeSandbox m_home;
    test::TempDir m_files;
    test::FakeService m_service{m_files.Path(), nullptr};
    test::ScopedTestConfig m_config;
    test::FileNode m_disk;
    test::RecordingUserInterface m_ui;
    wxFrame* m_frame = nullptr;
    std::vector<void*> m_done;
};

} // namespace

TEST_F(ShutterFlyGui, PrintBatchesAreDoneOnceAfterTheirLastUploadWithThePhotosThatWentUp)
{
    TestShutterFly node;
    ASSERT_TRUE(node.Login(nullptr, true));
    struct Case
    {
        // A failed upload still counts towards the batch of three: with the second one failing,
        // the notice comes after the third and 2 photos are in the list. If all three fail there
        // is nothing to order, and no notice comes.
        const char* mode;
        int uploads;
        size_t done;
        int printed;
    } const cases[] = {{"normal", 3, 1, 3}, {"sf-fail-second", 3, 1, 2}, {"sf-fail-all", 3, 0, 0}};
    for (const Case& c : cases) {
        m_service.SetMode(c.mode);
        m_done.clear();
        // Starts a fresh batch. The same node serves all the cases, so the expected counts of 3, 2
        // and 0 hold only if this also empties the list of the batch before.
        node.BeginPrintOrder(3);
        for (int i = 0; i < c.uploads; ++i) {
            node.TransferItem(MakeDiskPhoto(wxString::Format("%s-%d.jpg", c.mode, i)));
            // Delivers a queued notice at once, so the check below can tie it to this very upload.
            wxTheApp->ProcessPendingEvents();
            // Until the last upload no notice may have come, in any of the cases.
            EXPECT_EQ(m_done.size(), i + 1 == c.uploads ? c.done : 0u) << c.mode << " " << i;
        }
        EXPECT_EQ(node.GetPrintList().GetCount(), c.printed) << c.mode;
        for (void* done : m_done)
            EXPECT_EQ(done, static_cast<void*>(static_cast<ZoltNode*>(&node)));
    }
    // The second case's list holds the first and third uploads, in order.
    m_service.SetMode("normal");
    m_done.clear();
    // A batch of two followed by three uploads: the notice comes once for x and y, and z neither
    // brings another nor joins the print list.
    node.BeginPrintOrder(2);
    node.TransferItem(MakeDiskPhoto(wxS("x.jpg")));
    node.TransferItem(MakeDiskPhoto(wxS("y.jpg")));
    node.TransferItem(MakeDiskPhoto(wxS("z.jpg")));
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(m_done.size(), 1u) << "a later upload tells nothing more";
    EXPECT_EQ(node.GetPrintList().GetCount(), 2);
}

TEST_F(ShutterFlyGui, TheBrowserSignsInAndShowsTheOrderPageOfTheUploadedPhotos)
{
    TestShutterFly node;
    // From here on the node opens its real browser window instead of walking the pages itself.
    node.standIn = false;
    // Login and OrderPrints block in a modal window, so something must act from inside its event
    // loop. The returned object polls for as long as it lives: it closes the window once the
    // condition holds, or with -1 when the time is up, so a page that does not load cannot hang
    // the test.
    auto guard = [&node](const std::function<bool(wxWebView*)>& until) {
        // The deadline is fixed when the guard is made, not at the first poll, so each guard
        // should be made right before the call it watches.
        return std::make_unique<test::RepeatUntil>([&node, until, end = wxGetLocalTimeMillis() + test::PAGE_TIMEOUT_MS] {
            WebBrowserDialog* dialog = node.GetLoginBrowser();
            wxWebView* view = dialog && dialog->GetBrowser() ? dialog->GetBrowser()->GetView() : nullptr;
            if (dialog && dialog->IsModal() && view && until(view)) {
                dialog->EndModal(wxID_OK);
                return true;
            }
            if (wxGetLocalTimeMillis() < end)
                return false;
            if (dialog && dialog->IsModal())
                dialog->EndModal(-1);
            return true;
        });
    };
    {
        // The callback page closes the window by itself.
        auto never = guard([](wxWebView*) { return false; });
        ASSERT_TRUE(node.Login(nullptr, true));
    }
    EXPECT_EQ(node.GetAuthToken(), "a+b=");
    ASSERT_NE(node.GetLoginBrowser(), nullptr);
    // The window is kept after the sign-in and is merely no longer modal.
    EXPECT_FALSE(node.GetLoginBrowser()->IsModal());

    node.BeginPrintOrder(1);
    ASSERT_TRUE(node.TransferItem(MakeDiskPhoto(wxS("print.jpg"))));
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(m_done.size(), 1u);
    // Declared outside the block because it is read again after the guard is gone. It holds the
    // title seen at the last poll.
    wxString title;
    {
        auto shown = guard([&title](wxWebView* view) {
            title = view->GetCurrentTitle();
            // Address and title are both required, since the address alone does not show that the
            // page's content has arrived.
            return view->GetCurrentURL().Contains(wxS("/go2ue/start.sfly?")) && title == wxS("Order prints");
        });
        EXPECT_TRUE(node.OrderPrints(true));
    }
    EXPECT_EQ(title, wxS("Order prints"));
    const std::vector<Entry> orders = Entries(m_service, wxS("ORDER"));
    ASSERT_EQ(orders.size(), 1u);
    // The order names the address the service gave the uploaded photo, not the local file.
    EXPECT_EQ(orders[0].Texts(wxS("resources")), std::vector<wxString>{m_service.Base() + wxS("/file/up1.jpg")});
    const std::vector<Entry> pages = Entries(m_service, wxS("ORDER-PAGE"));
    // The count is left open, as a real browser may ask for a page more than once. The last
    // request must carry a good signature.
    ASSERT_FALSE(pages.empty());
    EXPECT_TRUE(pages.back().Flag(wxS("signature")));
    // The window outlives its modal runs, so it is destroyed here while the node still exists.
    node.GetLoginBrowser()->Destroy();
}
