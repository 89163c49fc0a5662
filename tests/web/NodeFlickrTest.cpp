// The Flickr node against a stand-in of the service over HTTPS that checks
// every signature with oauthlib: the sign-in, photosets and the photos in
// none listed by the scan page by page, photo details, album selection,
// uploads into a photoset, new videos' addresses, and stopping.

#include "core/CIPhoto.h"
#include "core/CIVideo.h"
#include "core/ContentList.h"
#include "core/JsonValue.h"
#include "core/NodeRegistry.h"
#include "core/ThreadRegistry.h"
#include "tests/core/NodeFakes.h"
#include "tests/web/WebFixture.h"
#include "web/NodeFlickr.h"

#include <gtest/gtest.h>

#include <wx/xml/xml.h>

#include <atomic>
#include <chrono>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

class StandInFlickr : public NodeFlickr
{
public:
    bool ShowLoginBrowser(const wxString& url, ReloadEventCallbackClass* callback, wxWindow*) override
    {
        test::FollowSignInPages(url, callback, authority);
        return false;
    }
    std::string authority;
};

class FlickrTest : public test::StandInTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StandInTest::SetUp());
        m_service.WriteServiceUrls(m_config.Get(), {"FlickrWeb", "FlickrApi", "FlickrUpload", "BrandSite"});
        m_config.Get().Write(wxS("/ServiceURLs/FlickrStatic"), m_service.Base() + wxS("/farm%s"));
        m_config.Get().Write(wxS("/APIKeys/FlickrApiKey"), wxS("CK"));
        m_config.Get().Write(wxS("/APIKeys/FlickrSecret"), wxS("CS"));
        m_node = new StandInFlickr;
        m_node->SetName(wxS("Flickr"));
        m_node->authority = std::string(m_authority.authority.fn_str());
        m_registry.AddNode(m_node);
        m_registry.AddNode(m_disk);
    }

    // Lists the account and waits for the scan's end and its notices.
    void Scan(size_t notices)
    {
        ASSERT_TRUE(m_node->Login(nullptr, true));
        ASSERT_NE(m_node->LoadPhotos(nullptr), nullptr);
        ASSERT_TRUE(test::PumpUntil([&] { return !m_node->IsListFilling(1) && m_notices.mediaTypes.size() >= notices; },
                                    60000));
        test::PumpEventsOnce();
        EXPECT_EQ(m_notices.mediaTypes.size(), notices);
    }

    ContentItem* Photo(const char* id) const
    {
        ContentList* photos = m_node->GetContentList(ContentItem::MEDIA_PHOTO);
        for (int i = 0; i < photos->GetCount(); ++i) {
            if (photos->GetItem(i)->GetPath().Contains(wxString::Format("/%s_o", id)))
                return photos->GetItem(i);
        }
        return nullptr;
    }

    // The stand-in's summary of the uploads it received.
    std::vector<std::unique_ptr<JsonValue>> Uploads() const { return m_service.RequestsOfMethod(wxS("UPLOAD")); }

    // A file of the disk node's, made by a real tool.
    ContentItem* LocalItem(const wxString& command, const wxString& name, bool video)
    {
        const wxString path = m_dir.File(name);
        EXPECT_EQ(test::RunShell(wxString::Format(command, path)), 0);
        ContentItem* item = video ? static_cast<ContentItem*>(new CIVideo(path)) : new CIPhoto(path);
        item->SetOwner(m_disk);
        return item;
    }

    test::ListNoticeCounter m_notices;
    ThreadRegistry m_threads;
    NodeRegistry m_registry;
    test::KindNode* m_disk = new test::KindNode(ZoltNode::KIND_DISK);
    StandInFlickr* m_node = nullptr;
};

const wxChar kJpeg[] = wxS("convert -size 64x48 xc:teal '%s'");

} // namespace

TEST_F(FlickrTest, ListsPhotosetsAndThePhotosInNoneWithTheirDetails)
{
    EXPECT_TRUE(m_node->GetKindBits() & ZoltNode::KIND_FLICKR);
    Scan(4);  // two sets, the photos in none, the end
    EXPECT_EQ(m_node->GetUserId(), "12345678@N01");
    EXPECT_EQ(m_service.CountRequests("method=flickr.photosets.getPhotos"), 2);
    EXPECT_EQ(m_service.CountRequests("method=flickr.photos.getNotInSet"), 1);

    wxString name;
    std::vector<wxString> names;
    ASSERT_TRUE(m_node->LoadPhotoAlbums());
    while (m_node->GetNextPhotoAlbumName(name))
        names.push_back(name);
    EXPECT_EQ(names, (std::vector<wxString>{wxS("Holidays"), wxS("Pets & co")}));

    // P1 lies in both sets: one item, of the first set.
    ContentList* photos = m_node->GetContentList(ContentItem::MEDIA_PHOTO);
    EXPECT_EQ(photos->GetCount(), 5);
    ASSERT_NE(Photo("P1"), nullptr);
    EXPECT_EQ(Photo("P1")->GetTargetAlbum(), wxS("S1"));
    EXPECT_EQ(Photo("P1")->GetThumbnailSource(), m_service.Base() + wxS("/farm5/65535/P1_sP1_m.jpg"));
    EXPECT_EQ(Photo("P1")->GetTitle(), wxS("Beach"));
    EXPECT_EQ(Photo("P1")->GetDescription(), wxS("About P1"));

    struct Case
    {
        const char* id;
        const wxChar* title;
        const wxChar* mime;
        double latitude, longitude;
    };
    const Case cases[] = {
        {"P4", wxS("Été & co"), wxS("image/jpeg"), -33.86, 151.2},
        // A latitude that is no number leaves it unset.
        {"P2", wxS("Hills"), wxS("image/jpeg"), CIPhoto::NO_POSITION, 2.35},
        {"P5", wxS("Drawing"), wxS("image/png"), CIPhoto::NO_POSITION, CIPhoto::NO_POSITION},
    };
    for (const Case& c : cases) {
        auto* photo = dynamic_cast<CIPhoto*>(Photo(c.id));
        ASSERT_NE(photo, nullptr) << c.id;
        EXPECT_EQ(photo->GetTitle(), c.title) << c.id;
        EXPECT_EQ(photo->GetMimeType(), c.mime) << c.id;
        EXPECT_DOUBLE_EQ(photo->GetLatitude(), c.latitude) << c.id;
        EXPECT_DOUBLE_EQ(photo->GetLongitude(), c.longitude) << c.id;
    }
    // A png original is still served as JPEG on the farm's host.
    EXPECT_EQ(Photo("P5")->GetPath(), m_service.Base() + wxS("/farm5/65535/P5_oP5_o.jpg"));

    // V2 has no original size and E1 no media: only V1.
    ContentList* videos = m_node->GetContentList(ContentItem::MEDIA_VIDEO);
    ASSERT_EQ(videos->GetCount(), 1);
    auto* video = dynamic_cast<CIVideo*>(videos->GetItem(0));
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->GetPath(), m_service.Base() + wxS("/file/V1.mov"));
    EXPECT_EQ(video->GetWidth(), 640);
    EXPECT_EQ(video->GetHeight(), 360);
    EXPECT_EQ(video->GetDuration(), 12);
    EXPECT_EQ(video->GetTargetAlbum(), wxS("S1"));

    ContentList* holidays = m_node->SelectPhotoAlbum(wxS("Holidays"));
    ASSERT_NE(holidays, nullptr);
    EXPECT_EQ(holidays->GetCount(), 2);
    ContentList* pets = m_node->SelectPhotoAlbum(wxS("Pets & co"));
    ASSERT_NE(pets, nullptr);
    ASSERT_EQ(pets->GetCount(), 1);
    EXPECT_EQ(pets->GetItem(0), Photo("P3"));
    EXPECT_EQ(m_node->SelectPhotoAlbum(wxString()), nullptr);
    EXPECT_EQ(m_node->SelectPhotoAlbum(wxS("holidays")), nullptr);

    // Listed once per run.
    const size_t before = m_service.Requests().size();
    EXPECT_EQ(m_node->LoadPhotos(nullptr), photos);
    EXPECT_EQ(m_node->LoadVideos(nullptr), videos);
    EXPECT_FALSE(m_node->IsListFilling(1));
    EXPECT_EQ(m_service.Requests().size(), before);
}

TEST_F(FlickrTest, AnAccountWithoutSetsMakesOnePass)
{
    m_service.SetMode("flickr-nosets");
    Scan(2);
    EXPECT_EQ(m_service.CountRequests("method=flickr.photosets.getPhotos"), 0);
    EXPECT_EQ(m_service.CountRequests("method=flickr.photos.getNotInSet"), 1);
    EXPECT_EQ(m_node->GetContentList(ContentItem::MEDIA_PHOTO)->GetCount(), 2);
}

TEST_F(FlickrTest, ALargeSetIsListedWhole)
{
    m_service.SetMode("flickr-bigset");
    Scan(3);
    EXPECT_EQ(m_service.CountRequests("method=flickr.photosets.getPhotos"), 3);
    EXPECT_EQ(m_service.CountRequests("per_page=500"), 5);
    EXPECT_EQ(m_node->GetContentList(ContentItem::MEDIA_PHOTO)->GetCount(), 1200);
}

TEST_F(FlickrTest, AnAnswerCutMidXmlEndsTheScanAndKeepsWhatWasListed)
{
    m_service.SetMode("flickr-cut");
    // The first set, the broken second, the end.
    Scan(3);
    EXPECT_NE(Photo("P1"), nullptr);
    EXPECT_NE(Photo("P2"), nullptr);
    EXPECT_EQ(Photo("P3"), nullptr);
    EXPECT_EQ(m_service.CountRequests("method=flickr.photos.getNotInSet"), 0);
}

TEST_F(FlickrTest, StoppingTheScanEndsItBeforeItsNextRequest)
{
    m_service.SetMode("flickr-slow");
    ASSERT_TRUE(m_node->Login(nullptr, true));
    m_node->LoadPhotos(nullptr);
    ASSERT_TRUE(test::PumpUntil([&] { return m_service.CountRequests("method=flickr.photos.getInfo") >= 2; }));
    const int atStop = m_service.CountRequests("method=flickr");
    m_threads.StopThreadsUsingNode(m_node);
    EXPECT_FALSE(m_node->IsListFilling(1));
    // At most the request under way when the stop came.
    EXPECT_LE(m_service.CountRequests("method=flickr"), atStop + 1);
    test::PumpEventsOnce();
    EXPECT_TRUE(m_notices.mediaTypes.empty());
}

TEST_F(FlickrTest, UploadsSignedWithTheFileIntoThePhotoset)
{
    ASSERT_TRUE(m_node->Login(nullptr, true));
    ASSERT_TRUE(m_node->LoadPhotoAlbums());
    std::unique_ptr<ContentItem> photo(LocalItem(kJpeg, wxS("beach.jpg"), false));
    photo->SetTitle(wxS("Été & co"));
    photo->SetDescription(wxS("a=b&c+d"));
    photo->SetTargetAlbum(wxS("Holidays"));
    ASSERT_TRUE(m_node->TransferItem(photo.get()));

    const auto uploads = Uploads();
    ASSERT_EQ(uploads.size(), 1u);
    const JsonValue::Object& upload = uploads[0]->GetObject();
    std::vector<wxString> parts;
    for (const JsonValue* part : FindJsonMember(upload, "parts")->GetArray())
        parts.push_back(part->GetString());
    EXPECT_EQ(parts, (std::vector<wxString>{"oauth_consumer_key", "oauth_nonce", "oauth_signature",
                                            "oauth_signature_method", "oauth_timestamp", "oauth_token",
                                            "oauth_version", "title", "description", "photo"}));
    EXPECT_TRUE(FindJsonMember(upload, "signature_ok")->GetBool());
    EXPECT_EQ(FindJsonMember(upload, "title")->GetString(), wxS("Été & co"));
    EXPECT_EQ(FindJsonMember(upload, "description")->GetString(), wxS("a=b&c+d"));
    EXPECT_EQ(FindJsonMember(upload, "type")->GetString(), wxS("image/jpeg"));
    EXPECT_EQ(std::string(FindJsonMember(upload, "sha1")->GetString().utf8_str()), test::Sha1Sum(photo->GetPath()));

    // The chosen set gets the new photo, which stands in the node with it.
    EXPECT_EQ(m_service.CountRequests("method=flickr.photosets.addPhoto"), 1);
    EXPECT_EQ(m_service.CountRequests("photo_id=U-P&photoset_id=S1"), 1);
    ContentItem* uploaded = Photo("U-P");
    ASSERT_NE(uploaded, nullptr);
    EXPECT_EQ(uploaded->GetTargetAlbum(), wxS("S1"));
    EXPECT_EQ(uploaded->GetOwner(), m_node);

    // Its own items and other media go nowhere.
    const size_t before = m_service.Requests().size();
    EXPECT_FALSE(m_node->TransferItem(uploaded));
    EXPECT_EQ(m_service.Requests().size(), before);

    m_service.SetMode("flickr-upload-err");
    EXPECT_FALSE(m_node->TransferItem(photo.get()));
    m_service.SetMode("flickr-upload-500");
    EXPECT_FALSE(m_node->TransferItem(photo.get()));
    EXPECT_EQ(Uploads().size(), 3u);
}

TEST_F(FlickrTest, ANewVideoGetsItsAddressOnceTheServiceHasIt)
{
    ASSERT_TRUE(m_node->Login(nullptr, true));
    m_node->SetVideoRetryPause(50);
    std::unique_ptr<ContentItem> clip(
        LocalItem(wxS("ffmpeg -v error -f lavfi -i testsrc=size=160x120:rate=10 -t 1 -y '%s'"), wxS("clip.mp4"), true));
    ASSERT_TRUE(m_node->TransferItem(clip.get()));
    const auto uploads = Uploads();
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(FindJsonMember(uploads[0]->GetObject(), "type")->GetString(), wxS("video/mp4"));
    EXPECT_EQ(m_service.CountRequests("method=flickr.photos.getSizes"), 3);
    ContentList* videos = m_node->GetContentList(ContentItem::MEDIA_VIDEO);
    ASSERT_EQ(videos->GetCount(), 1);
    EXPECT_EQ(videos->GetItem(0)->GetPath(), m_service.Base() + wxS("/file/U-V.mov"));
    EXPECT_EQ(videos->GetItem(0)->GetRemoteId(), wxS("U-V"));
}

TEST_F(FlickrTest, StoppingTheTransferEndsTheVideoTriesAndASlowUpload)
{
    ASSERT_TRUE(m_node->Login(nullptr, true));
    std::unique_ptr<ContentItem> clip(
        LocalItem(wxS("ffmpeg -v error -f lavfi -i testsrc=size=160x120:rate=10 -t 1 -y '%s'"), wxS("clip.mp4"), true));
    // 4 MiB at 160 KiB a second would take the stand-in some 25 seconds.
    std::unique_ptr<ContentItem> big(LocalItem(wxS("head -c 4194304 /dev/urandom > '%s'"), wxS("big.jpg"), false));
    for (const bool slow : {false, true}) {
        m_service.SetMode(slow ? "flickr-slow-upload" : "normal");
        ContentItem* item = slow ? big.get() : clip.get();
        std::atomic<bool> done{false}, result{true};
        m_registry.SetTransferThreadFactory([&](ZoltNode* target) -> VDThread* {
            return new test::FakeTransferThread(target, [&](test::FakeTransferThread&) {
                result = m_node->TransferItem(item);
                done = true;
                return 0;
            });
        });
        m_node->StartTransfer();
        // The video's first try for its address (the next one comes a second
        // later), or the upload under way.
        ASSERT_TRUE(test::PumpUntil([&] {
            return slow ? m_service.CountRequests("\"path\": \"/services/upload/\"") >= 3
                        : m_service.CountRequests("method=flickr.photos.getSizes") >= 1;
        }));
        const auto stopAt = Clock::now();
        m_node->StopTransfer();
        EXPECT_TRUE(done);
        EXPECT_LT(Clock::now() - stopAt, std::chrono::seconds(5)) << slow;
        if (slow) {
            EXPECT_FALSE(result);
        }
    }
    EXPECT_LT(m_service.CountRequests("method=flickr.photos.getSizes"), 3);
}

TEST_F(FlickrTest, AScanAndAnUploadAtOnceBothSignRight)
{
    ASSERT_TRUE(m_node->Login(nullptr, true));
    std::unique_ptr<ContentItem> photo(LocalItem(kJpeg, wxS("beach.jpg"), false));
    std::atomic<bool> result{false};
    m_registry.SetTransferThreadFactory([&](ZoltNode* target) -> VDThread* {
        return new test::FakeTransferThread(target, [&](test::FakeTransferThread&) {
            result = m_node->TransferItem(photo.get());
            return 1;
        });
    });
    m_node->LoadPhotos(nullptr);
    m_node->StartTransfer();
    ASSERT_TRUE(test::PumpUntil([&] { return !m_node->IsListFilling(1) && !m_node->HasQueuedItems() && result; }, 60000));
    EXPECT_TRUE(result);
    EXPECT_TRUE(FindJsonMember(Uploads().at(0)->GetObject(), "signature_ok")->GetBool());
    // Every detail request was answered: all the account's photos are there.
    EXPECT_NE(Photo("P4"), nullptr);
    EXPECT_NE(Photo("P5"), nullptr);
    EXPECT_NE(Photo("P3"), nullptr);
}
