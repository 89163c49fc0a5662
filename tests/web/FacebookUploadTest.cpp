// Uploads to the Facebook node against the stand-in Graph API: the photo
// body as the service reads it, target albums, the read-back into the node,
// videos as a form, the permission check, and a stop during a slow upload.

#include "core/CIPhoto.h"
#include "core/CIVideo.h"
#include "core/ContentList.h"
#include "core/JsonValue.h"
#include "core/NodeRegistry.h"
#include "core/ThreadRegistry.h"
#include "tests/core/NodeFakes.h"
#include "tests/web/FacebookFixture.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <atomic>
#include <map>

namespace {

// Has to match the boundary the node writes, character for character. It is 36 characters long,
// which enters into the expected body length below.
const char kBoundary[] = "MOG7MFVNjoTQgH5NsgutxM2LciuJs7E9eT_V";

// Serves files as item streams, without being a local node: uploads of its
// items go through a temporary copy.
class RemoteNode : public test::KindNode
{
public:
    // The kind differs from KIND_DISK, which the fixture's other node uses for files that are read
    // in place.
    RemoteNode() : KindNode(KIND_DLNA) {}
    // The handle is a plain FILE pointer, null if the file cannot be opened. The two methods below
    // cast it back, so they accept only handles made here.
    ItemStreamHandle OpenItemStream(const wxString& path) override { return std::fopen(path.fn_str(), "rb"); }
    void CloseItemStream(ItemStreamHandle handle) override { std::fclose(static_cast<FILE*>(handle)); }
    int ReadItemStream(ItemStreamHandle handle, void* buffer, int size) override
    {
        // Elements of one byte make fread() return the number of bytes read: less than size at the
        // end of the file, then 0.
        return static_cast<int>(std::fread(buffer, 1, size, static_cast<FILE*>(handle)));
    }
};

// One "UPLOAD" line of the stand-in's log.
struct Upload
{
    wxString path;
    wxString contentType;
    wxString expect;
    // Length of the whole request body, with boundaries and part headers, not of the file alone.
    long length = 0;
    struct Part
    {
        // The hash lets a test compare a file part with the file on disk without the log holding
        // its bytes.
        wxString name, filename, type, sha1, text;
    };
    std::vector<Part> parts;
};

// Gives an empty string for a missing member as well as for one that is not a string, so a test
// cannot tell these from an empty value. The value passed in must be an object.
wxString Text(const JsonValue& object, const wxChar* name)
{
    const JsonValue* value = FindJsonMember(object.GetObject(), name);
    return value && value->GetType() == JsonValue::TypeString ? value->GetString() : wxString();
}

class FacebookUploadTest : public FacebookTest
{
protected:
    void SetUp() override
    {
        FacebookTest::SetUp();
        m_config.Get().Write(wxS("/ServiceURLs/FacebookVideo"), m_service.Base());
        m_registry.AddNode(m_disk);
        m_registry.AddNode(m_remote);
        // The registry's from here: copies go through registered nodes.
        m_fb = m_node.release();
        // From here on the tests use m_fb, and m_node is empty.
        m_registry.AddNode(m_fb);
        ASSERT_TRUE(m_fb->Login(nullptr, true));
    }
    void TearDown() override { m_threads.StopAllThreads(); }

    // A photo made by ImageMagick in the test's folder, owned by owner.
    std::unique_ptr<ContentItem> Photo(const wxString& name, const wxString& title, const wxString& album,
                                       ZoltNode* owner = nullptr, const char* size = "64x48")
    {
        const wxString path = m_files.File(name);
        // EXPECT and not ASSERT, because the ASSERT macros return without a value and this method
        // returns one.
        EXPECT_EQ(test::RunShell(wxString::Format("convert -size %s plasma: '%s'", size, path)), 0);
        auto item = std::make_unique<CIPhoto>(path);
        item->SetTitle(title);
        item->SetTargetAlbum(album);
        // The owner decides how the file is read: items of m_disk are read from their path, while
        // those of m_remote go through a temporary copy.
        item->SetOwner(owner ? owner : m_disk);
        return item;
    }

    static wxString Sha1(const wxString& path)
    {
        // sha1sum prints the hash, blanks and a name, so the text before the first blank is the
        // hash.
        return test::CaptureShell(wxS("sha1sum < ") + test::ShellQuote(path)).BeforeFirst(' ');
    }

    std::vector<Upload> Uploads() const
    {
        std::vector<Upload> uploads;
        for (const std::string& line : m_service.Requests()) {
            std::unique_ptr<JsonValue> entry(JsonValue::Parse(wxString::FromUTF8(line.c_str())));
            // Lines that are not JSON objects, and those of other requests, are passed over.
            if (!entry || !entry->IsObject() || Text(*entry, wxS("method")) != wxS("UPLOAD"))
                continue;
            Upload upload;
            upload.path = Text(*entry, wxS("path"));
            upload.contentType = Text(*entry, wxS("content_type"));
            upload.expect = Text(*entry, wxS("expect"));
            upload.length = long(FindJsonMember(entry->GetObject(), wxS("length"))->GetNumber());
            for (const JsonValue* part : FindJsonMember(entry->GetObject(), wxS("parts"))->GetArray())
                upload.parts.push_back({Text(*part, wxS("name")), Text(*part, wxS("filename")),
                                        Text(*part, wxS("type")), Text(*part, wxS("sha1")), Text(*part, wxS("text"))});
            uploads.push_back(upload);
        }
        return uploads;
    }

    int PhotoCount() { return m_fb->GetContentList(ContentItem::MEDIA_PHOTO)->GetCount(); }

    // Declared before m_registry and therefore destroyed after it.
    ThreadRegistry m_threads;
    NodeRegistry m_registry;
    // Both nodes are created here and handed to the registry in SetUp(); the pointers only serve
    // to name them as owners.
    test::KindNode* m_disk = new test::KindNode(ZoltNode::KIND_DISK);
    RemoteNode* m_remote = new RemoteNode;
    test::TempDir m_files;
    StandInFacebook* m_fb = nullptr;
};

TEST_F(FacebookUploadTest, PhotoBodyIsTheServicesOwnFormByteForByte)
{
    struct Case
    {
        wxString title;
        wxString message;
    };
    // Without a title the message is the file's name without its extension: "base name.jpg" gives
    // "base name". The second title has accented letters, to show that the text arrives as UTF-8.
    const Case cases[] = {{wxString(), wxS("base name")}, {wxString::FromUTF8("Été à Paris"), wxString::FromUTF8("Été à Paris")}};
    for (const Case& c : cases) {
        auto item = Photo(wxS("base name.jpg"), c.title, wxS("Holidays"));
        // Loads the albums first, so that the name "Holidays" can be turned into the id A1 seen in
        // the upload's path.
        ASSERT_TRUE(m_fb->LoadPhotoAlbums());
        EXPECT_TRUE(m_fb->TransferItem(item.get())) << c.message;
        const std::vector<Upload> uploads = Uploads();
        ASSERT_FALSE(uploads.empty());
        // The log keeps the uploads of both cases, so the last entry belongs to this one.
        const Upload& upload = uploads.back();
        EXPECT_EQ(upload.path, wxS("/A1/photos"));
        EXPECT_EQ(upload.contentType, wxString("multipart/form-data; boundary=\"") + kBoundary + "\"");
        EXPECT_TRUE(upload.expect.empty()) << "the body goes without waiting for an interim answer";
        ASSERT_EQ(upload.parts.size(), 2u);
        EXPECT_EQ(upload.parts[0].name, wxS("message"));
        EXPECT_EQ(upload.parts[0].text, c.message);
        EXPECT_EQ(upload.parts[1].name, wxS("source"));
        // The form carries this fixed file name, not the photo's own.
        EXPECT_EQ(upload.parts[1].filename, wxS("@stream.body"));
        EXPECT_EQ(upload.parts[1].type, wxS("application/octet-stream"));
        // Equal hashes show that the file went up whole and unchanged.
        EXPECT_EQ(upload.parts[1].sha1, Sha1(item->GetPath()));
        // The header rows, then the file, then the 42-byte trailer.
        const std::string header = std::string("--") + kBoundary +
                                   "\r\nContent-Disposition: form-data; name=\"message\"\r\n"
                                   "Content-Type: text/plain; charset=US-ASCII\r\n"
                                   "Content-Transfer-Encoding: 8bit\r\n\r\n" +
                                   std::string(c.message.utf8_str()) + "\r\n--" + kBoundary +
                                   "\r\nContent-Disposition: form-data; name=\"source\"; filename=\"@stream.body\"\r\n"
                                   "Content-Type: application/octet-stream\r\n"
                                   "Content-Transfer-Encoding: binary\r\n\r\n";
        // The lengths are in bytes: "Été à Paris" has 11 characters but takes 14 bytes in UTF-8.
        // The 42 bytes at the end are a line break (2), two dashes, the boundary (36) and two
        // closing dashes.
        EXPECT_EQ(upload.length, long(header.size() + wxFileName::GetSize(item->GetPath()).GetValue() + 42));
    }
}

TEST_F(FacebookUploadTest, UnknownAlbumIsCreatedFirstAndNoAlbumMeansTheAccountsPhotos)
{
    ASSERT_NE(m_fb->LoadPhotos(nullptr), nullptr);
    auto trip = Photo(wxS("trip.jpg"), wxS("Trip photo"), wxS("Trip"));
    EXPECT_TRUE(m_fb->TransferItem(trip.get()));
    std::vector<Upload> uploads = Uploads();
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].path, wxS("/A-Trip/photos"));
    EXPECT_EQ(m_service.CountRequests("\"body\": \"name=Trip\""), 1) << "the album was made first";
    wxString name;
    std::vector<wxString> names;
    // Loads the album list again before walking it. GetNextPhotoAlbumName() then hands out one
    // name per call until it returns false.
    m_fb->LoadPhotoAlbums();
    while (m_fb->GetNextPhotoAlbumName(name))
        names.push_back(name);
    EXPECT_EQ(names, (std::vector<wxString>{wxS("Holidays"), wxS("Pets"), wxS("Trip")}));
    ContentList* album = m_fb->SelectPhotoAlbum(wxS("Trip"));
    ASSERT_NE(album, nullptr);
    ASSERT_EQ(album->GetCount(), 1) << "the upload shows under its album";
    EXPECT_EQ(album->GetItem(0)->GetTitle(), wxS("Trip photo"));

    // An empty target album creates nothing and sends the photo to the account itself.
    auto loose = Photo(wxS("loose.jpg"), wxS("Loose"), wxString());
    EXPECT_TRUE(m_fb->TransferItem(loose.get()));
    uploads = Uploads();
    ASSERT_EQ(uploads.size(), 2u);
    EXPECT_EQ(uploads[1].path, wxS("/me/photos"));
}

TEST_F(FacebookUploadTest, ReadBackAddsOneItemAndBrokenAnswersLeaveTheListsAlone)
{
    ASSERT_NE(m_fb->LoadPhotos(nullptr), nullptr);
    const int before = PhotoCount();
    auto item = Photo(wxS("one.jpg"), wxS("One"), wxS("Holidays"));
    EXPECT_TRUE(m_fb->TransferItem(item.get()));
    ASSERT_EQ(PhotoCount(), before + 1);
    // New items go to the end of the list, so the old count is the index of the added one.
    ContentItem* added = m_fb->GetContentList(ContentItem::MEDIA_PHOTO)->GetItem(before);
    EXPECT_EQ(added->GetRemoteId(), wxS("P1"));
    // The added item points to the picture on the service, not to the local file that was sent.
    EXPECT_EQ(added->GetPath(), m_service.Url("/upload/P1.jpg"));
    // After the read-back the target album is the service's id, no longer the name "Holidays" that
    // was asked for.
    EXPECT_EQ(added->GetTargetAlbum(), wxS("A1"));
    EXPECT_EQ(added->GetOwner(), m_fb);

    // The node's own items are not uploaded again.
    EXPECT_FALSE(m_fb->TransferItem(added));

    // The answer to the upload has no id, or what is read back is not an object. Either way the
    // transfer counts as failed and the photo list keeps its length.
    for (const char* mode : {"no-id", "readback-not-object"}) {
        m_service.SetMode(mode);
        auto other = Photo(wxS("two.jpg"), wxS("Two"), wxS("Holidays"));
        EXPECT_FALSE(m_fb->TransferItem(other.get())) << mode;
        EXPECT_EQ(PhotoCount(), before + 1) << mode;
    }

    // A read-back without an image is not a failure: the upload succeeds, and a clone of the local
    // item stands in for the picture that has no address.
    m_service.SetMode("readback-no-image");
    auto plain = Photo(wxS("three.jpg"), wxS("Three"), wxS("Pets"));
    EXPECT_TRUE(m_fb->TransferItem(plain.get()));
    ASSERT_EQ(PhotoCount(), before + 2);
    // The two failed uploads added nothing, so this item comes right after the first one.
    ContentItem* clone = m_fb->GetContentList(ContentItem::MEDIA_PHOTO)->GetItem(before + 1);
    EXPECT_EQ(clone->GetPath(), plain->GetPath()) << "a clone of the uploaded item";
    EXPECT_EQ(clone->GetTargetAlbum(), wxS("A2"));
}

TEST_F(FacebookUploadTest, VideosGoAsAFormWithTheirOwnType)
{
    const wxString path = m_files.File(wxS("clip.mp4"));
    // Makes a real clip of one second, 64x48 at 5 frames a second, so that the type sent with it
    // can be checked.
    ASSERT_EQ(test::RunShell(wxS("ffmpeg -loglevel error -f lavfi -i testsrc=size=64x48:rate=5 -t 1 -pix_fmt yuv420p ") +
                             test::ShellQuote(path)),
              0);
    // The item lives on the stack: TransferItem() works on it without taking it over.
    CIVideo video(path);
    video.SetTitle(wxS("Lake"));
    video.SetOwner(m_disk);
    ASSERT_NE(m_fb->LoadVideos(nullptr), nullptr);
    const int before = m_fb->GetContentList(ContentItem::MEDIA_VIDEO)->GetCount();
    EXPECT_TRUE(m_fb->TransferItem(&video)) << "answered 201";
    const std::vector<Upload> uploads = Uploads();
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].path, wxS("/v2.3/me/videos"));
    ASSERT_EQ(uploads[0].parts.size(), 3u);
    // The access token travels as the first part of the form.
    EXPECT_EQ(uploads[0].parts[0].name, wxS("access_token"));
    EXPECT_EQ(uploads[0].parts[0].text, wxS("T1"));
    EXPECT_EQ(uploads[0].parts[1].name, wxS("title"));
    EXPECT_EQ(uploads[0].parts[1].text, wxS("Lake"));
    EXPECT_EQ(uploads[0].parts[2].name, wxS("source"));
    // Videos are sent with their real type, unlike photos, which go as application/octet-stream.
    EXPECT_EQ(uploads[0].parts[2].type, wxS("video/mp4"));
    EXPECT_EQ(uploads[0].parts[2].sha1, Sha1(path));
    EXPECT_EQ(m_fb->GetContentList(ContentItem::MEDIA_VIDEO)->GetCount(), before + 1);

    m_service.SetMode("video-500");
    wxString answer;
    // The same server error is tried on the upload itself and through TransferItem(), which has to
    // pass the failure on.
    EXPECT_FALSE(m_fb->UploadVideo(&video, &answer));
    EXPECT_FALSE(m_fb->TransferItem(&video));
}

TEST_F(FacebookUploadTest, PermissionsAreAskedForOnlyWhenNeitherIsGranted)
{
    std::atomic<int> transfers{0};
    // The threads made here return at once and upload nothing, so the test sees just how often a
    // transfer was started and which pages were shown before.
    m_registry.SetTransferThreadFactory([&transfers](ZoltNode* node) -> VDThread* {
        ++transfers;
        return new test::FakeTransferThread(node, [](test::FakeTransferThread&) { return 0; });
    });
    // This one page is the sign-in from SetUp(), the base for the counts below.
    ASSERT_EQ(m_fb->shown.size(), 1u);
    m_fb->StartTransfer();
    EXPECT_EQ(m_fb->shown.size(), 1u) << "user_photos is granted";
    EXPECT_EQ(transfers, 1);
    // Ends the first transfer, so that the next StartTransfer() has to make a thread of its own.
    m_threads.StopAllThreads();

    m_service.SetMode("photos-declined");
    m_fb->StartTransfer();
    ASSERT_EQ(m_fb->shown.size(), 2u);
    // The second page asks for the permissions by name in its address.
    EXPECT_NE(m_fb->shown[1].Find(wxS("scope=user_photos,user_videos,publish_actions,publish_stream")), wxNOT_FOUND);
    EXPECT_EQ(transfers, 2) << "the transfer starts either way";
    m_threads.StopAllThreads();

    // A node never signed in signs in first.
    m_fb = new StandInFacebook;
    // m_fb now names a fresh node, set up as the fixture does it. The first one stays registered,
    // and the new node's list of shown pages starts empty.
    m_fb->SetName(wxS("Facebook"));
    m_fb->authority = std::string(m_authority.authority.fn_str());
    m_registry.AddNode(m_fb);
    // Back to granted permissions, so that the sign-in is the single page expected here.
    m_service.SetMode("normal");
    m_fb->StartTransfer();
    ASSERT_EQ(m_fb->shown.size(), 1u);
    EXPECT_EQ(m_fb->shown[0], m_fb->GetLoginUrl());
    EXPECT_TRUE(m_fb->IsReady());
    EXPECT_EQ(transfers, 3);
}

TEST_F(FacebookUploadTest, StoppingASlowUploadFailsItQuicklyAndLeavesNoCopy)
{
    test::TempDir temporary;
    const wxString oldTemp = wxGetenv("TMPDIR");
    // The temporary copy of the remote item now lands in a folder of the test's own, where a file
    // left behind can be found.
    wxSetEnv(wxS("TMPDIR"), temporary.Path());
    m_service.SetMode("slow-photos");
    // About 3 MB of noise: the stand-in reads 16 KiB every 0.1 s, some 20 s.
    auto big = Photo(wxS("big.jpg"), wxS("Big"), wxS("Holidays"), m_remote, "1200x900");
    // Replaces the picture Photo() made, under the same path. Random noise hardly compresses,
    // which makes the file large enough for a slow upload.
    ASSERT_EQ(test::RunShell(wxS("convert -size 1600x1200 xc:gray +noise Random -quality 100 ") +
                             test::ShellQuote(big->GetPath())),
              0);
    auto next = Photo(wxS("next.jpg"), wxS("Next"), wxS("Holidays"), m_remote);
    ASSERT_TRUE(m_fb->LoadPhotoAlbums());
    ContentList queue;
    // The queue gets clones, so big and next stay with the test.
    queue.Append(big->Clone(), false);
    queue.Append(next->Clone(), false);

    // Both values are written on the transfer thread and read by the test, hence atomic.
    std::atomic<int> results{0};
    std::atomic<bool> firstFailed{false};
    m_registry.SetTransferThreadFactory([&](ZoltNode* node) -> VDThread* {
        return new test::FakeTransferThread(node, [&, node](test::FakeTransferThread& thread) {
            while (!thread.TestDestroy()) {
                // The upload works on a clone, and the original stays first in the queue until the
                // upload is over. A null clone means that the queue is empty.
                std::unique_ptr<ContentItem> item(node->CloneFirstQueuedItem());
                if (!item)
                    break;
                const bool ok = node->TransferItem(item.get());
                // The count is compared before it goes up, so just the first upload sets
                // firstFailed.
                if (results++ == 0)
                    firstFailed = !ok;
                // Without this check a stopped upload would still be taken off the queue, and one
                // item instead of two would be left at the end.
                if (thread.TestDestroy())
                    break;
                node->RemoveFirstQueuedItem();
            }
            return 0;
        });
    });
    m_fb->QueueItems(&queue, true);
    // Waits until the service has seen the request, so that the stop hits an upload under way and
    // not one still to begin.
    ASSERT_TRUE(test::PumpUntil([&] { return m_service.CountRequests("\"/A1/photos\"") > 0; }));
    const wxLongLong start = wxGetLocalTimeMillis();
    // Has to return after the thread has ended, because the results are read right below without
    // any further wait.
    m_fb->StopTransfer();
    EXPECT_LT((wxGetLocalTimeMillis() - start).GetValue(), 5000) << "long before the slowed stand-in would finish";
    // The second photo must not be tried once the stop was asked for.
    EXPECT_EQ(results, 1);
    EXPECT_TRUE(firstFailed);
    ContentList left;
    m_fb->CopyTransferQueue(left);
    // Both are left: the first because its upload was cut short, the second because it never
    // started.
    EXPECT_EQ(left.GetCount(), 2) << "what was not done stays queued";
    wxArrayString files;
    // GetAllFiles() also searches subfolders, so a copy in a folder of its own would be found too.
    wxDir::GetAllFiles(temporary.Path(), &files);
    EXPECT_TRUE(files.empty()) << "the temporary copy is gone";
    // The environment belongs to the whole process. Left as it is, TMPDIR would point later tests
    // at this test's folder, so it is removed or put back as it was before.
    if (oldTemp.empty())
        wxUnsetEnv(wxS("TMPDIR"));
    else
        wxSetEnv(wxS("TMPDIR"), oldTemp);
}

} // namespace
