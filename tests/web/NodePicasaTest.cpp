// The Picasa node against a stand-in of the data API over HTTPS: the album
// feed, the photos of every album with dates and places, album selection,
// new albums, uploads into albums, broken feeds and stopping.

#include "core/ContentList.h"
#include "core/TextEncoding.h"
#include "tests/web/GoogleFixture.h"
#include "tests/web/WebTestNode.h"
#include "web/NodePicasa.h"

#include <wx/dir.h>
#include <wx/filename.h>

namespace {

using PicasaTest = test::GoogleTest<NodePicasa>;

// A shell command rather than data: the %s takes the path of the picture to be made, and the
// quotes around it let a path with spaces or a line break reach the command as one argument.
const wxChar kJpeg[] = wxS("convert -size 64x48 xc:teal '%s'");

} // namespace

// LoadPhotos hands back its list at once and fills it afterwards, so the test first waits for the
// filling to end and then checks order, fields and caching on the same list object.
TEST_F(PicasaTest, ListsTheAlbumsAndTheirPhotosWithDatesAndPlaces)
{
    EXPECT_TRUE(m_node->GetKindBits() & ZoltNode::KIND_PICASA);
    ContentList* photos = m_node->LoadPhotos(nullptr);
    ASSERT_NE(photos, nullptr);
    // After the 10th and 20th photo, and at the end.
    ASSERT_TRUE(test::PumpUntil([&] { return !m_node->IsListFilling(1) && m_notices.mediaTypes.size() >= 3; }));
    // One more round delivers a notice that might still be queued. Without it the exact comparison
    // below could miss a fourth one.
    test::PumpEventsOnce();
    EXPECT_EQ(m_notices.mediaTypes, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(photos->GetCount(), 28);
    // The scope is the data host's "/data/".
    const std::string scope = UrlEncodeStd(std::string((m_service.Base() + wxS("/data/")).utf8_str()));
    // The closing "&" is part of the search, so a scope that goes on after "/data/" fails as well.
    EXPECT_NE(m_node->shown.at(0).Find(wxS("?scope=") + wxString::FromUTF8(scope.c_str()) + wxS("&")), wxNOT_FOUND);
    EXPECT_EQ(test::PhotoAlbumNames(*m_node), (std::vector<wxString>{wxS("Trip"), wxS("Family"), wxS("Garden")}));

    auto* first = dynamic_cast<CIPhoto*>(photos->GetItem(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetPath(), m_service.Base() + wxS("/file/p101-0.jpg"));
    EXPECT_EQ(first->GetThumbnailSource(), m_service.Base() + wxS("/file/t101-0.jpg"));
    EXPECT_EQ(first->GetTitle(), wxS("p101-0.jpg"));
    EXPECT_EQ(first->GetDescription(), wxS("Photo 0"));
    EXPECT_EQ(first->GetTargetAlbum(), wxS("101"));
    EXPECT_EQ(first->GetDateTaken().GetTicks(), time_t(1300000000));
    // The same instant as the 1300000000 seconds above, written out in UTC so that the zone of the
    // machine does not matter.
    EXPECT_EQ(first->GetDateTaken().Format(wxS("%Y-%m-%d %H:%M:%S"), wxDateTime::UTC), wxS("2011-03-13 07:06:40"));

    struct Case
    {
        int index;
        double latitude, longitude;
    };
    // Each index is the photo's place in the whole list. A place counts only as a pair: photo 3
    // has one usable number, yet both its latitude and its longitude must read NO_POSITION.
    const Case cases[] = {
        {0, -33.86, 151.2},
        {1, 48.85, 2.35},
        {2, CIPhoto::NO_POSITION, CIPhoto::NO_POSITION},  // "abc"
        {3, CIPhoto::NO_POSITION, CIPhoto::NO_POSITION},  // one number
        {4, CIPhoto::NO_POSITION, CIPhoto::NO_POSITION},  // none given
    };
    for (const Case& c : cases) {
        auto* photo = dynamic_cast<CIPhoto*>(photos->GetItem(c.index));
        ASSERT_NE(photo, nullptr);
        EXPECT_DOUBLE_EQ(photo->GetLatitude(), c.latitude) << c.index;
        EXPECT_DOUBLE_EQ(photo->GetLongitude(), c.longitude) << c.index;
    }

    // Selecting works by the album's exact name and gives only that album's photos, here 2 of the
    // 28. An unknown name gives null, not an empty list.
    ContentList* family = m_node->SelectPhotoAlbum(wxS("Family"));
    ASSERT_NE(family, nullptr);
    ASSERT_EQ(family->GetCount(), 2);
    EXPECT_EQ(family->GetItem(0)->GetPath(), m_service.Base() + wxS("/file/p102-0.jpg"));
    EXPECT_EQ(family->GetName(), wxS("Family"));
    EXPECT_EQ(m_node->SelectPhotoAlbum(wxS("Nowhere")), nullptr);

    // Read once per run.
    const size_t before = m_service.Requests().size();
    EXPECT_TRUE(m_node->LoadPhotoAlbums());
    // The same pointer must come back, not an equal list, and the request count shows that neither
    // call went to the service again.
    EXPECT_EQ(m_node->LoadPhotos(nullptr), photos);
    EXPECT_EQ(m_service.Requests().size(), before);
}

TEST_F(PicasaTest, AnAccountWithoutAlbumsClosesTheLoadingPanel)
{
    m_service.SetMode("picasa-empty");
    ASSERT_TRUE(m_node->Login(nullptr, true));
    // Events left over from the sign-in are drained before the handlers are bound, so the two
    // counts cover LoadPhotoAlbums alone.
    test::PumpEventsOnce();
    int started = 0, ended = 0;
    auto onStart = [&](wxCommandEvent&) { ++started; };
    auto onEnd = [&](wxCommandEvent&) { ++ended; };
    wxAppConsole::GetInstance()->Bind(wxEVT_WEB_LOADING_STARTED, onStart);
    wxAppConsole::GetInstance()->Bind(wxEVT_WEB_ACTIVITY_FINISHED, onEnd);
    EXPECT_FALSE(m_node->LoadPhotoAlbums());
    // The handlers must still be bound here, since notices that were queued arrive only in this
    // round.
    test::PumpEventsOnce();
    // Unbind finds a handler by the same function object, which is why the lambdas have names.
    // They capture locals by reference and must be gone from the application before the test
    // returns.
    wxAppConsole::GetInstance()->Unbind(wxEVT_WEB_LOADING_STARTED, onStart);
    wxAppConsole::GetInstance()->Unbind(wxEVT_WEB_ACTIVITY_FINISHED, onEnd);
    EXPECT_EQ(started, 1);
    // The call fails for want of albums, but the start notice still needs its one matching end.
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(test::PhotoAlbumNames(*m_node).empty());
}

TEST_F(PicasaTest, ABrokenAlbumFeedEndsTheListingAndKeepsTheFirstAlbum)
{
    m_service.SetMode("picasa-cut");
    ContentList* photos = m_node->LoadPhotos(nullptr);
    ASSERT_NE(photos, nullptr);
    ASSERT_TRUE(test::PumpUntil([&] { return !m_node->IsListFilling(1); }));
    EXPECT_EQ(photos->GetCount(), 25);
    // No request for album 103 shows that the listing ended at the broken feed instead of passing
    // over it to the next album.
    EXPECT_EQ(m_service.CountRequests("/albumid/103"), 0);
}

TEST_F(PicasaTest, StoppingTheScanEndsItBeforeItsNextAlbum)
{
    m_service.SetMode("picasa-slow");
    ASSERT_NE(m_node->LoadPhotos(nullptr), nullptr);
    // Waiting for the first album's request makes sure that the scan is really under way when it
    // is stopped.
    ASSERT_TRUE(test::PumpUntil([&] { return m_service.CountRequests("/albumid/101") >= 1; }));
    m_threads.StopThreadsUsingNode(m_node);
    // Checked without pumping events first: the list must count as finished by the time the stop
    // returns.
    EXPECT_FALSE(m_node->IsListFilling(1));
    // Two are allowed because the request for the second album may already have gone out when the
    // stop takes hold. The third must not follow.
    EXPECT_LE(m_service.CountRequests("/albumid/"), 2);
    EXPECT_EQ(m_service.CountRequests("/albumid/103"), 0);
}

TEST_F(PicasaTest, CreatesAlbumsWithTheirNamesIntact)
{
    ASSERT_TRUE(m_node->Login(nullptr, true));
    ASSERT_TRUE(m_node->LoadPhotoAlbums());
    ASSERT_TRUE(m_node->CreatePhotoAlbum(wxS("Tom & Jerry <best>")));
    const auto created = Logged(wxS("PICASA-ALBUM"));
    ASSERT_EQ(created.size(), 1u);
    EXPECT_TRUE(FindJsonMember(created[0]->GetObject(), "xml_ok")->GetBool());
    EXPECT_EQ(Text(created[0], "title"), wxS("Tom & Jerry <best>"));
    EXPECT_EQ(m_node->FindAlbumId(wxS("Tom & Jerry <best>")), wxS("201"));
    EXPECT_EQ(test::PhotoAlbumNames(*m_node).back(), wxS("Tom & Jerry <best>"));

    // An existing name is refused before anything is sent, so the log stays at one entry. Names
    // are compared with their case, so "trip" beside "Trip" is a new album.
    EXPECT_FALSE(m_node->CreatePhotoAlbum(wxS("Trip")));
    EXPECT_EQ(Logged(wxS("PICASA-ALBUM")).size(), 1u);
    EXPECT_TRUE(m_node->CreatePhotoAlbum(wxS("trip")));
    EXPECT_EQ(Logged(wxS("PICASA-ALBUM")).size(), 2u);
}

// LoadPhotos is not called here, so the node's photo list holds nothing but the uploads, which
// explains the counts of 3 and 1 further down.
TEST_F(PicasaTest, UploadsPhotosIntoTheirAlbums)
{
    ASSERT_TRUE(m_node->Login(nullptr, true));
    ASSERT_TRUE(m_node->LoadPhotoAlbums());
    auto photo = LocalItem<CIPhoto>(kJpeg, wxS("beach.jpg"));
    photo->SetTargetAlbum(wxS("Family"));
    ASSERT_TRUE(m_node->TransferItem(photo.get()));
    auto png = LocalItem<CIPhoto>(wxS("convert -size 16x16 xc:red '%s'"), wxS("dot.png"));
    ASSERT_TRUE(m_node->TransferItem(png.get()));
    // A line break in a file name would start a header of its own.
    auto broken = LocalItem<CIPhoto>(kJpeg, wxS("two\nlines.jpg"));
    ASSERT_TRUE(m_node->TransferItem(broken.get()));

    const auto uploads = Logged(wxS("PICASA-UPLOAD"));
    ASSERT_EQ(uploads.size(), 3u);
    // The photo names its album "Family", while the request must carry that album's id. A photo
    // without a target album goes to "default".
    EXPECT_EQ(Text(uploads[0], "album"), wxS("102"));
    EXPECT_EQ(Text(uploads[0], "type"), wxS("image/jpeg"));
    EXPECT_EQ(Text(uploads[0], "slug"), wxS("beach.jpg"));
    EXPECT_EQ(Text(uploads[0], "length"),
              wxString::Format("%lld", static_cast<long long>(wxFileName::GetSize(photo->GetPath()).GetValue())));
    EXPECT_EQ(std::string(Text(uploads[0], "sha1").utf8_str()), test::Sha1Sum(photo->GetPath()));
    EXPECT_EQ(Text(uploads[1], "album"), wxS("default"));
    EXPECT_EQ(Text(uploads[1], "type"), wxS("image/png"));
    EXPECT_EQ(Text(uploads[2], "slug"), wxS("twolines.jpg"));

    ContentList* photos = m_node->GetContentList(ContentItem::MEDIA_PHOTO);
    ASSERT_EQ(photos->GetCount(), 3);
    EXPECT_EQ(photos->GetItem(0)->GetPath(), m_service.Base() + wxS("/file/up-beach.jpg"));
    EXPECT_EQ(photos->GetItem(0)->GetThumbnailSource(), m_service.Base() + wxS("/file/up-t-beach.jpg"));
    // The registered copy carries the album's id, unlike the local photo, which was given the
    // name.
    EXPECT_EQ(photos->GetItem(0)->GetTargetAlbum(), wxS("102"));
    ContentList* family = m_node->SelectPhotoAlbum(wxS("Family"));
    ASSERT_NE(family, nullptr);
    EXPECT_EQ(family->GetCount(), 1);

    // An item of the node's own goes nowhere.
    const size_t before = m_service.Requests().size();
    EXPECT_FALSE(m_node->TransferItem(photos->GetItem(0)));
    EXPECT_EQ(m_service.Requests().size(), before);

    m_service.SetMode("picasa-500");
    EXPECT_FALSE(m_node->TransferItem(photo.get()));
    // The failed upload must not leave an entry behind, so the list is as long as after the three
    // good ones.
    EXPECT_EQ(photos->GetCount(), 3);
}

TEST_F(PicasaTest, APhotoOfAnotherNodeLeavesNoTemporaryFile)
{
    ASSERT_TRUE(m_node->Login(nullptr, true));
    // The copy is read through the owner's item stream.
    const wxString path = m_dir.File(wxS("remote.jpg"));
    // The local file is the reference: the checksum of what was uploaded is compared with it
    // further down.
    ASSERT_EQ(test::RunShell(wxString::Format(kJpeg, path)), 0);
    auto* other = new WebTestNode(wxS("Other"));
    m_registry.AddNode(other);
    CIPhoto remote(m_service.Url("/file/remote.jpg"));
    remote.SetOwner(other);
    ASSERT_TRUE(m_node->TransferItem(&remote));
    const auto uploads = Logged(wxS("PICASA-UPLOAD"));
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(std::string(Text(uploads[0], "sha1").utf8_str()), test::Sha1Sum(path));
    EXPECT_EQ(Text(uploads[0], "type"), wxS("image/jpeg"));
    wxArrayString left;
    // The search covers the whole temporary directory, so any file there whose name starts with
    // ZMI fails the test.
    wxDir::GetAllFiles(wxFileName::GetTempDir(), &left, wxS("ZMI*"), wxDIR_FILES);
    EXPECT_TRUE(left.empty());
}

TEST_F(PicasaTest, StoppingTheTransferAbortsTheUpload)
{
    ASSERT_TRUE(m_node->Login(nullptr, true));
    // 4 MiB at 160 KiB a second would take the stand-in some 25 seconds.
    auto big = LocalItem<CIPhoto>(wxS("head -c 4194304 /dev/urandom > '%s'"), wxS("big.jpg"));
    m_service.SetMode("picasa-slow-upload");
    test::StoppedUpload stopped;
    // The last lambda tells when the upload has reached the service, and only then is the transfer
    // stopped. An earlier stop would prove nothing about a running upload.
    ASSERT_TRUE(test::StopUploadMidway(m_registry, m_node, [&] { return m_node->TransferItem(big.get()); },
                                       [&] { return m_service.CountRequests("/albumid/default") >= 1; }, stopped));
    EXPECT_TRUE(stopped.ended);
    EXPECT_FALSE(stopped.uploaded);
    // Far below the 25 seconds of a full upload, so one that simply ran to its end cannot pass.
    EXPECT_LT(stopped.stoppedAfter.count(), 5000);
}
