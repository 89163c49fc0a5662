// Media servers as nodes: the node controller with a skin that supports DLNA
// makes a node per server it hears of, and each node's scan fills its lists
// from minidlna and from the crafted layouts of dlna_peer.py. Run by
// run_in_network_namespace.sh inside a namespace of its own.

#include "app/NodeController.h"
#include "core/CIPhoto.h"
#include "core/CISong.h"
#include "core/CIVideo.h"
#include "core/ContentList.h"
#include "core/DLNAItemRef.h"
#include "core/NodeRegistry.h"
#include "devices/NodeDLNA.h"
#include "devices/disk/NodeDisk.h"
#include "devices/disk/DeviceInfo.h"
#include "devices/dlna/DlnaGlue.h"
#include "devices/dlna/ScanDLNAServerThread.h"
#include "tests/common/TestSupport.h"
#include "tests/core/Sandbox.h"
#include "tests/devices/disk/TopWindowNotices.h"
#include "tests/ui/SkinFixture.h"
#include "ui/ControlsDocument.h"
#include "views/ContentListTable.h"
#include "views/PhotoDetailsTable.h"
#include "views/ViewFunctions.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/image.h>

#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

const wxString kMinidlna = wxS("P3TestServer");
const int kWaitMs = 120000;

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The process's one controller over a skin with "SupportsDLNA", searching on
// the namespace's v1; made once, since the glue runs once per process.
struct World
{
    World()
    {
        config->Write(wxS("/DLNA/Interface"), wxS("v1"));
        wxFileName graphics = wxFileName::DirName(skin.Path());
        graphics.MakeRelativeTo(GetProgramFolderPath());
        config->Write(wxS("/Paths/Graphics"), graphics.GetPath());
        EXPECT_TRUE(test::WriteTextFile(skin.File(wxS("Controls.xml")), wxS("<Controls><SupportsDLNA/></Controls>")));
        EXPECT_TRUE(document.Load());
        // No drive of the machine joins: an empty mount table.
        EXPECT_TRUE(test::WriteTextFile(devices.File(wxS("mountinfo")), wxString()));
        wxSetEnv(wxS("ZM_DEVICE_ROOT"), devices.Path());
        controller.reset(new NodeController);
        controller->RegisterDeviceNodeMaker(DEVICE_DLNA_SERVER,
                                            [](const DeviceInfo& device) { return new NodeDLNA(device); });
        controller->Init();
    }
    ~World()
    {
        controller->StopAllThreads(false);
        controller.reset();
    }

    test::HomeSandbox home;
    test::ScopedConfig config;
    test::TempDir skin;
    test::TempDir devices;
    ControlsDocument document;
    test::ActiveEventLoop loop;
    std::unique_ptr<NodeController> controller;
};

World* g_world = nullptr;

NodeDLNA* FindNode(const wxString& name)
{
    NodeController* controller = g_world->controller.get();
    for (int i = 0; i < controller->GetNodeCount(); ++i)
        if (controller->GetNode(i)->GetName() == name)
            return dynamic_cast<NodeDLNA*>(controller->GetNode(i));
    return nullptr;
}

NodeDLNA* WaitForNode(const wxString& name)
{
    NodeDLNA* node = nullptr;
    test::PumpUntil([&] { return (node = FindNode(name)) != nullptr; }, kWaitMs);
    return node;
}

// Starts the node's scan and waits for its end.
void Scan(NodeDLNA* node)
{
    ASSERT_NE(node->LoadMusic(nullptr), nullptr);
    ASSERT_TRUE(test::PumpUntil([&] { return !node->IsLoading(); }, kWaitMs));
    test::TopWindowNotices::Drain();
}

std::vector<wxString> Titles(const ContentList* list)
{
    std::vector<wxString> titles;
    for (int i = 0; list && i < list->GetCount(); ++i)
        titles.push_back(list->GetItem(i)->GetDlnaItemRef()
                             ? wxString::FromUTF8(list->GetItem(i)->GetDlnaItemRef()->GetObject()->title)
                             : wxString());
    return titles;
}


// The children of the root's container of that title on the node's server.
std::vector<DlnaObjectRecord> Children(NodeDLNA* node, const char* container)
{
    DlnaServerRecord server = *node->GetServerRecord();
    server.nextRootIndex = 0;
    std::vector<DlnaObjectRecord> records(60);
    const int32_t roots = DlnaBrowseChildren(&server, nullptr, records.data(), 60, nullptr);
    for (int32_t i = 0; i < std::min<int32_t>(roots, 60); ++i) {
        if (std::strcmp(records[size_t(i)].title, container) != 0)
            continue;
        DlnaObjectRecord parent = records[size_t(i)];
        std::vector<DlnaObjectRecord> children(60);
        const int32_t count = DlnaBrowseChildren(&server, &parent, children.data(), 60, nullptr);
        children.resize(size_t(std::max<int32_t>(0, std::min<int32_t>(count, 60))));
        return children;
    }
    ADD_FAILURE() << "no container " << container;
    return {};
}

// A new item of the node made from the record, its details read.
template <typename Item>
std::unique_ptr<Item> MakeItem(NodeDLNA* node, const DlnaObjectRecord& record)
{
    std::unique_ptr<Item> item(new Item(wxString::FromUTF8(record.resourceUrl)));
    item->SetDlnaItemRef(new DLNAItemRef(new DlnaObjectRecord(record), node->GetServerRecord(), true));
    item->SetOwner(node);
    EXPECT_TRUE(item->LoadDetails()) << record.title;
    return item;
}

template <typename Item>
std::unique_ptr<Item> Extra(const char* title)
{
    NodeDLNA* fake = WaitForNode(wxS("FakeServer1"));
    for (const DlnaObjectRecord& record : Children(fake, "Extras"))
        if (std::strcmp(record.title, title) == 0)
            return MakeItem<Item>(fake, record);
    ADD_FAILURE() << "no extra " << title;
    return nullptr;
}

struct Update
{
    std::string current;
    std::string newValues;
    double start;
    double end;
};

// The UpdateObject requests the fake servers have had, in order.
std::vector<Update> Updates()
{
    std::vector<Update> updates;
    wxString text;
    const wxString path = wxString::FromUTF8(Environment("ZM_DLNA_UPDATES"));
    if (!wxFileExists(path))
        return updates;
    wxFFile file(path);
    if (!file.IsOpened() || !file.ReadAll(&text, wxConvUTF8))
        return updates;
    for (const wxString& line : wxSplit(text, '\n', 0)) {
        if (line.empty())
            continue;
        // One flat JSON object a line, as the peer writes it.
        const std::string json(line.utf8_str());
        auto field = [&](const std::string& name) {
            const size_t at = json.find("\"" + name + "\": ");
            return at == std::string::npos ? std::string() : json.substr(at + name.size() + 4);
        };
        auto text = [&](const std::string& name) {
            std::string rest = field(name), value;
            for (size_t i = 1; i < rest.size() && rest[i] != '"'; ++i) {
                if (rest[i] == '\\')
                    ++i;
                value += rest[i];
            }
            return value;
        };
        updates.push_back({text("current"), text("new"), std::atof(field("start").c_str()),
                           std::atof(field("end").c_str())});
    }
    return updates;
}

// The items' own titles, in the list's order.
std::vector<wxString> ItemTitles(const ContentList* list)
{
    std::vector<wxString> titles;
    for (int i = 0; list && i < list->GetCount(); ++i)
        titles.push_back(list->GetItem(i)->GetTitle());
    return titles;
}

std::vector<wxString> Utf8(const std::vector<const char*>& texts)
{
    std::vector<wxString> converted;
    for (const char* text : texts)
        converted.push_back(wxString::FromUTF8(text));
    return converted;
}

std::string FileBytes(const wxString& path)
{
    wxFFile file(path, "rb");
    std::string bytes;
    char block[65536];
    for (size_t read; file.IsOpened() && (read = file.Read(block, sizeof block)) > 0;)
        bytes.append(block, read);
    return bytes;
}

// The Browse requests of children the fake server has had so far; 0 for a
// server of another make.
size_t BrowsesOf(const char* server)
{
    const char* number = std::strncmp(server, "FakeServer", 10) == 0 ? server + 10 : nullptr;
    if (!number)
        return 0;
    std::ifstream browses(Environment("ZM_DLNA_BROWSES"));
    const std::string prefix = std::string("BROWSE ") + number + " ";
    size_t count = 0;
    for (std::string line; std::getline(browses, line);)
        count += line.compare(0, prefix.size(), prefix) == 0;
    return count;
}

// The list's Type column by the items' titles.
std::map<wxString, wxString> TypesByTitle(ContentList* list)
{
    ContentListTable table(list, false);
    table.SetColumns({ContentListTable::COL_TYPE});
    std::map<wxString, wxString> types;
    for (int i = 0; i < list->GetCount(); ++i)
        types[list->GetItem(i)->GetTitle()] = table.GetValue(i, 0);
    return types;
}

// The order keys of the controller's server nodes, in the controller's order.
std::vector<wxString> DlnaOrderKeys()
{
    std::vector<wxString> keys;
    NodeController* controller = g_world->controller.get();
    for (int i = 0; i < controller->GetNodeCount(); ++i)
        if (auto* node = dynamic_cast<NodeDLNA*>(controller->GetNode(i)))
            if (node->GetServerRecord())
                keys.push_back(node->GetOrderKey());
    return keys;
}

class NodeDLNAServerGui : public testing::Test
{
protected:
    static void SetUpTestSuite() { g_world = new World; }
    static void TearDownTestSuite()
    {
        delete g_world;
        g_world = nullptr;
    }

    test::TopWindowNotices m_notices;
};

} // namespace

TEST_F(NodeDLNAServerGui, AEachServerBecomesANodeNamedFromItsOwnRecord)
{
    NodeDLNA* server = WaitForNode(kMinidlna);
    ASSERT_NE(server, nullptr);
    EXPECT_EQ(server->GetKindBits(), unsigned(ZoltNode::KIND_DLNA));
    EXPECT_EQ(server->GetIconName(), wxS("icon_dlna.png"));
    EXPECT_EQ(NodeRegistry::GetNodeCategory(server), 4);
    ASSERT_NE(server->GetServerRecord(), nullptr);
    EXPECT_EQ(server->GetRootPath(), wxString::FromUTF8(server->GetServerRecord()->serverId));
    EXPECT_EQ(server->GetRootPath().length(), 36u);

    // The two fake servers answer every search at once.
    for (const char* name : {"FakeServer1", "FakeServer2"}) {
        NodeDLNA* fake = WaitForNode(wxString::FromUTF8(name));
        ASSERT_NE(fake, nullptr) << name;
        EXPECT_STREQ(fake->GetServerRecord()->friendlyName, name);
    }
}

TEST_F(NodeDLNAServerGui, BMinidlnaFillsMusicPhotosAndVideos)
{
    NodeDLNA* server = WaitForNode(kMinidlna);
    ASSERT_NE(server, nullptr);
    Scan(server);
    ContentList* music = server->GetContentList(ContentItem::MEDIA_MUSIC);
    ASSERT_EQ(music->GetCount(), 120);
    CISong* blue = nullptr;
    for (int i = 0; i < music->GetCount(); ++i)
        if (music->GetItem(i)->GetTitle() == wxS("Blue"))
            blue = dynamic_cast<CISong*>(music->GetItem(i));
    ASSERT_NE(blue, nullptr);
    EXPECT_EQ(blue->GetArtist(), wxS("Ann"));
    EXPECT_EQ(blue->GetAlbum(), wxS("Sea"));
    EXPECT_EQ(blue->GetTrack(), 7);
    EXPECT_EQ(blue->GetDuration(), 3);
    EXPECT_EQ(blue->GetMimeType(), wxS("audio/mpeg"));
    EXPECT_EQ(blue->GetOwner(), server);

    // Each photo's path is its widest resource, as the server lists them,
    // other than the thumbnails it makes (a JPEG_TN of 160 for a smaller
    // photo is no better picture).
    ContentList* photos = server->GetContentList(ContentItem::MEDIA_PHOTO);
    ASSERT_EQ(photos->GetCount(), 3);
    std::set<int> widths;
    for (int i = 0; i < photos->GetCount(); ++i) {
        auto* photo = dynamic_cast<CIPhoto*>(photos->GetItem(i));
        struct Found
        {
            std::map<std::string, int> widths;
            std::set<std::string> thumbnails;
        } found;
        DlnaBrowseMetadata(
            server->GetServerRecord(), photo->GetDlnaItemRef()->GetObject(), nullptr,
            [](int32_t, const char* url, const char* name, const char* value, void* context) {
                auto* found = static_cast<Found*>(context);
                if (std::strcmp(name, "resolution") == 0)
                    found->widths[url] = std::atoi(value);
                if (std::strcmp(name, "protocolInfo") == 0 && std::strstr(value, "JPEG_TN"))
                    found->thumbnails.insert(url);
            },
            &found);
        std::map<std::string, int> resources;
        for (const auto& resource : found.widths)
            if (!found.thumbnails.count(resource.first))
                resources.insert(resource);
        ASSERT_FALSE(resources.empty());
        std::string widest;
        for (const auto& resource : resources)
            if (widest.empty() || resource.second > resources[widest])
                widest = resource.first;
        EXPECT_EQ(photo->GetPath(), wxString::FromUTF8(widest));
        EXPECT_EQ(photo->GetWidth(), resources[widest]);
        widths.insert(photo->GetWidth());
        EXPECT_TRUE(photo->LoadThumbnail(320, 320)) << photo->GetPath();
        ASSERT_TRUE(photo->HasThumbnail());
        EXPECT_LE(photo->GetThumbnail()->GetWidth(), 320);
        EXPECT_TRUE(photo->LoadFullImage());
        EXPECT_EQ(photo->GetFullImage()->GetWidth(), photo->GetWidth());
        photo->FreeFullImage();
    }
    EXPECT_EQ(widths.count(640), 1u);
    EXPECT_EQ(widths.count(1920), 1u);

    ContentList* videos = server->GetContentList(ContentItem::MEDIA_VIDEO);
    ASSERT_EQ(videos->GetCount(), 1);
    auto* clip = dynamic_cast<CIVideo*>(videos->GetItem(0));
    EXPECT_EQ(clip->GetTitle(), wxS("clip"));
    EXPECT_EQ(clip->GetDuration(), 8);

    // One notice after each page (120 songs: three; the pictures and the
    // video: one each) and one at the end, all for the node.
    EXPECT_EQ(m_notices.mediaTypes, std::vector<int>(6, 0));
    EXPECT_EQ(m_notices.nodes, std::vector<void*>(6, server));
    // Loaded once: a second load starts no scan.
    EXPECT_EQ(server->LoadPhotos(nullptr), photos);
    EXPECT_FALSE(server->IsLoading());
}

TEST_F(NodeDLNAServerGui, CLayoutsAreFoundByTitle)
{
    NodeDLNA* fake = WaitForNode(wxS("FakeServer1"));
    ASSERT_NE(fake, nullptr);
    Scan(fake);
    // "Music Videos" comes before "Music" and starts with it.
    EXPECT_EQ(Titles(fake->GetContentList(ContentItem::MEDIA_MUSIC)),
              (std::vector<wxString>{wxS("MV One"), wxS("MV Two")}));
    // No "All" among By Date, By Folder, Albums: all three, each container's
    // items before the next container's; the application/ogg item there is
    // music and skipped.
    ContentList* photos = fake->GetContentList(ContentItem::MEDIA_PHOTO);
    EXPECT_EQ(Titles(photos), (std::vector<wxString>{wxS("Dated"), wxS("Folder Photo 1"), wxS("Folder Photo 2"),
                                                     wxS("Local"), wxS("Album Photo")}));
    // The one clip of the only child, "All Video".
    EXPECT_EQ(Titles(fake->GetContentList(ContentItem::MEDIA_VIDEO)), std::vector<wxString>{wxS("Lonely")});

    // A picture a peer names by a file: URL is never read.
    ContentItem* local = photos->GetItem(3);
    EXPECT_EQ(local->GetPath(), wxS("file:///etc/hostname"));
    EXPECT_FALSE(local->LoadThumbnail(320, 320));
    EXPECT_FALSE(dynamic_cast<CIPhoto*>(local)->LoadFullImage());
}

TEST_F(NodeDLNAServerGui, DPagesOfAHundredAndTwentyChildren)
{
    NodeDLNA* fake = WaitForNode(wxS("FakeServer2"));
    ASSERT_NE(fake, nullptr);
    Scan(fake);
    const std::vector<wxString> titles = Titles(fake->GetContentList(ContentItem::MEDIA_MUSIC));
    ASSERT_EQ(titles.size(), 110u);
    EXPECT_EQ(titles.front(), wxS("Track 001"));
    EXPECT_EQ(titles.back(), wxS("Track 110"));
    // Pages of 50, 50 and 20; a notice after each further browse (the last
    // returns nothing) and one at the end.
    EXPECT_EQ(m_notices.nodes, std::vector<void*>(3 + 1, fake));
}

TEST_F(NodeDLNAServerGui, EAServerGoneBeforeItsEventIsUnknownAndLeaves)
{
    NodeDLNA* server = WaitForNode(kMinidlna);
    ASSERT_NE(server, nullptr);
    NodeController* controller = g_world->controller.get();
    const int before = controller->GetNodeCount();
    // The glue's report, as its thread gives it: an id no longer listed, and
    // one that differs from a listed one in letter case only.
    DlnaOptionValues options;
    DlnaReadOptions(&options);
    ASSERT_NE(options.serverCallback, nullptr);
    const std::string upper = std::string(server->GetRootPath().Upper().utf8_str());
    ASSERT_NE(wxString::FromUTF8(upper), server->GetRootPath());
    for (const std::string& id : {std::string("00000000-0000-4000-8000-00000000dead"), upper}) {
        options.serverCallback(options.serverContext, id.c_str(), 1);
        NodeDLNA* unknown = nullptr;
        ASSERT_TRUE(test::PumpUntil([&] {
            for (int i = 0; i < controller->GetNodeCount(); ++i)
                if (controller->GetNode(i)->GetRootPath() == wxString::FromUTF8(id))
                    unknown = dynamic_cast<NodeDLNA*>(controller->GetNode(i));
            return unknown != nullptr;
        }));
        EXPECT_EQ(unknown->GetName(), wxS("unknown"));
        EXPECT_EQ(unknown->GetServerRecord(), nullptr);
        EXPECT_EQ(unknown->LoadPhotos(nullptr), nullptr);
        EXPECT_EQ(unknown->LoadMusic(nullptr), nullptr);
        EXPECT_FALSE(unknown->IsLoading());
        options.serverCallback(options.serverContext, id.c_str(), 0);
        EXPECT_TRUE(test::PumpUntil([&] { return controller->GetNodeCount() == before; }));
    }
    EXPECT_EQ(FindNode(kMinidlna), server);
}

TEST_F(NodeDLNAServerGui, FDeletingANodeInMidScanStopsItsThreadFirst)
{
    NodeDLNA* fake = WaitForNode(wxS("FakeServer2"));
    ASSERT_NE(fake, nullptr);
    // A fresh node of the same server, deleted once its first page is in.
    auto* record = new DlnaServerRecord(*fake->GetServerRecord());
    record->nextRootIndex = 0;
    DeviceInfo device;
    device.m_kind = DEVICE_DLNA_SERVER;
    device.m_rootPath = wxS("fresh");
    device.m_label = wxS("Fresh");
    device.m_dlnaServer = record;
    NodeController* controller = g_world->controller.get();
    ZoltNode* fresh = controller->AddDeviceNode(device, true);
    ASSERT_NE(fresh, nullptr);
    ContentList* music = fresh->LoadMusic(nullptr);
    ASSERT_NE(music, nullptr);
    ASSERT_TRUE(test::PumpUntil([&] { return music->GetCount() > 0; }, kWaitMs));
    EXPECT_TRUE(fresh->IsLoading());
    controller->RemoveDeviceNode(wxS("fresh"));
    EXPECT_EQ(FindNode(wxS("Fresh")), nullptr);
    test::TopWindowNotices::Drain();
}

TEST_F(NodeDLNAServerGui, GAChangedTagGoesToTheServerOnce)
{
    std::unique_ptr<CISong> song = Extra<CISong>("Rocky");
    ASSERT_TRUE(song);
    ASSERT_EQ(song->GetGenre(), wxS("Rock"));
    NodeDLNA* fake = WaitForNode(wxS("FakeServer1"));
    const size_t before = Updates().size();
    EXPECT_FALSE(fake->WriteSongInfo(song.get(), true)) << "nothing changed";
    EXPECT_EQ(Updates().size(), before);

    song->SetGenre(wxS("Hip Hop, Jazz"));
    EXPECT_TRUE(fake->WriteSongInfo(song.get(), true));
    std::vector<Update> updates = Updates();
    ASSERT_EQ(updates.size(), before + 1);
    EXPECT_EQ(updates.back().current, "<upnp:genre>Rock</upnp:genre>");
    EXPECT_EQ(updates.back().newValues, "<upnp:genre>Hip Hop\\, Jazz</upnp:genre>");

    // A server that answers with a fault has not taken it.
    std::unique_ptr<CISong> faulty = Extra<CISong>("Faulty");
    faulty->SetGenre(wxS("Jazz"));
    EXPECT_FALSE(fake->WriteSongInfo(faulty.get(), true));
    EXPECT_EQ(Updates().size(), before + 2);
}

TEST_F(NodeDLNAServerGui, GBVideoSavesLeaveTheCreditsAndWriteTheLength)
{
    NodeDLNA* fake = WaitForNode(wxS("FakeServer1"));
    std::unique_ptr<CIVideo> film = Extra<CIVideo>("Film");
    ASSERT_TRUE(film);
    EXPECT_EQ(film->GetDuration(), 60);
    film->SetTitle(wxS("Tom & Jerry"));
    film->SetDuration(205);
    EXPECT_TRUE(fake->WriteVideoInfo(film.get()));
    Update update = Updates().back();
    EXPECT_EQ(update.current, "<dc:title>Film</dc:title>,<res duration=\"0:01:00.000\"/>");
    EXPECT_EQ(update.newValues, "<dc:title>Tom &amp; Jerry</dc:title>,<res duration=\"0:03:25\"/>");
    EXPECT_EQ(update.newValues.find("actor"), std::string::npos);
    EXPECT_EQ(update.newValues.find("producer"), std::string::npos);

    // A length the server lacks is added.
    std::unique_ptr<CIVideo> bare = Extra<CIVideo>("Bare");
    bare->SetDuration(205);
    EXPECT_TRUE(fake->WriteVideoInfo(bare.get()));
    update = Updates().back();
    EXPECT_EQ(update.current, "");
    EXPECT_EQ(update.newValues, "<res duration=\"0:03:25\"/>");
}

TEST_F(NodeDLNAServerGui, GCSavesOfOneNodeGoOneAfterTheOther)
{
    NodeDLNA* fake = WaitForNode(wxS("FakeServer1"));
    std::unique_ptr<CISong> first = Extra<CISong>("Rocky");
    std::unique_ptr<CISong> second = Extra<CISong>("Rocky");
    first->SetArtist(wxS("Bea"));
    second->SetArtist(wxS("Cy"));
    const size_t before = Updates().size();
    bool saved[2] = {false, false};
    std::thread other([&] { saved[1] = fake->WriteSongInfo(second.get(), true); });
    saved[0] = fake->WriteSongInfo(first.get(), true);
    other.join();
    EXPECT_TRUE(saved[0] && saved[1]);
    const std::vector<Update> updates = Updates();
    ASSERT_EQ(updates.size(), before + 2);
    EXPECT_GE(updates[before + 1].start, updates[before].end) << "the requests overlapped";
}

TEST_F(NodeDLNAServerGui, GDMinidlnaRefusesUpdatesAndServesCopies)
{
    NodeDLNA* server = WaitForNode(kMinidlna);
    ASSERT_NE(server, nullptr);
    ContentList* music = server->LoadMusic(nullptr);
    ASSERT_TRUE(test::PumpUntil([&] { return !server->IsLoading(); }, kWaitMs));
    CISong* blue = nullptr;
    for (int i = 0; i < music->GetCount(); ++i)
        if (music->GetItem(i)->GetTitle() == wxS("Blue"))
            blue = dynamic_cast<CISong*>(music->GetItem(i));
    ASSERT_NE(blue, nullptr);
    blue->SetGenre(wxS("Jazz"));
    EXPECT_FALSE(server->WriteSongInfo(blue, true)) << "minidlna answers 501";

    const wxString local = server->GetLocalFile(blue);
    ASSERT_FALSE(local.empty());
    EXPECT_TRUE(local.EndsWith(wxS(".mp3"))) << local;
    struct stat info;
    ASSERT_EQ(stat(local.fn_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    const wxString source = wxString::FromUTF8(Environment("ZM_DLNA_MEDIA") + "/music/blue.mp3");
    EXPECT_EQ(test::RunShell(wxS("cmp ") + test::ShellQuote(source) + wxS(" ") + test::ShellQuote(local)), 0);
    wxRemoveFile(local);

    // The clip into a disk node, read through the node's stream.
    ContentList* videos = server->GetContentList(ContentItem::MEDIA_VIDEO);
    ASSERT_EQ(videos->GetCount(), 1);
    test::TempDir root;
    auto* disk = new NodeDisk;
    disk->SetRootPath(root.Path());
    g_world->controller->AddNode(disk);
    ASSERT_TRUE(disk->TransferItem(videos->GetItem(0)));
    const wxString copied = test::CaptureShell(wxS("find ") + test::ShellQuote(root.Path()) + wxS(" -name '*.mp4'"));
    ASSERT_FALSE(copied.empty());
    const wxString clip = wxString::FromUTF8(Environment("ZM_DLNA_MEDIA") + "/video/clip.mp4");
    EXPECT_EQ(test::RunShell(wxS("cmp ") + test::ShellQuote(clip) + wxS(" ") + test::ShellQuote(copied)), 0);
    g_world->controller->DeleteNode(disk);
}

TEST_F(NodeDLNAServerGui, GELocalCopiesAreWholeOrNone)
{
    NodeDLNA* fake = WaitForNode(wxS("FakeServer1"));
    std::unique_ptr<CISong> five = Extra<CISong>("Five");
    ASSERT_TRUE(five);
    five->SetPath(wxS("http://192.0.2.1/x/photo%2Ejpg"), false);
    const wxString local = fake->GetLocalFile(five.get());
    EXPECT_TRUE(local.EndsWith(wxS(".jpg"))) << local;
    EXPECT_EQ(FileBytes(local).size(), 5000u);
    wxRemoveFile(local);

    const wxString cache = wxFileName(local).GetPath();
    const wxString listed = test::CaptureShell(wxS("ls -A ") + test::ShellQuote(cache));
    std::unique_ptr<CISong> cut = Extra<CISong>("Cut");
    EXPECT_EQ(fake->GetLocalFile(cut.get()), wxString()) << "a body cut short";
    EXPECT_EQ(test::CaptureShell(wxS("ls -A ") + test::ShellQuote(cache)), listed) << "a file was left";

    // A resource a peer names by a file: URL is neither opened nor copied.
    ContentItem* named = fake->GetContentList(ContentItem::MEDIA_PHOTO)->GetItem(3);
    ASSERT_EQ(named->GetPath(), wxS("file:///etc/hostname"));
    EXPECT_EQ(fake->GetLocalFile(named), wxString());
    EXPECT_EQ(fake->OpenItemStream(wxS("file:///etc/hostname")), nullptr);
    EXPECT_EQ(test::CaptureShell(wxS("ls -A ") + test::ShellQuote(cache)), listed);

    // The server's files are not the node's to delete or to add to.
    test::TempDir folder;
    const wxString file = folder.File(wxS("kept.mp3"));
    ASSERT_TRUE(test::WriteTextFile(file, wxS("x")));
    EXPECT_FALSE(fake->DeleteSong(file));
    EXPECT_TRUE(wxFileExists(file));
    EXPECT_EQ(fake->GetDefaultMusicFolder(), wxString());
}

TEST_F(NodeDLNAServerGui, GFStreamsReadInBlocks)
{
    NodeDLNA* fake = WaitForNode(wxS("FakeServer1"));
    std::unique_ptr<CISong> five = Extra<CISong>("Five");
    ItemStreamHandle stream = fake->OpenItemStream(five->GetPath());
    ASSERT_NE(stream, nullptr);
    std::vector<int> reads;
    std::string bytes;
    char block[2048];
    for (int read = 1; read > 0;) {
        read = fake->ReadItemStream(stream, block, sizeof block);
        reads.push_back(read);
        bytes.append(block, size_t(std::max(read, 0)));
    }
    fake->CloseItemStream(stream);
    EXPECT_EQ(reads, (std::vector<int>{2048, 2048, 904, 0}));
    for (size_t i = 0; i < bytes.size(); ++i)
        ASSERT_EQ(static_cast<unsigned char>(bytes[i]), (i % 251 * 7 + 3) % 251) << i;

    // The first block comes while the server holds the rest back.
    std::unique_ptr<CISong> slow = Extra<CISong>("Slow");
    stream = fake->OpenItemStream(slow->GetPath());
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(fake->ReadItemStream(stream, block, sizeof block), 2048);
    ASSERT_TRUE(test::WriteTextFile(wxString::FromUTF8(Environment("ZM_DLNA_RELEASE")), wxS("go")));
    int64_t total = 2048;
    std::vector<char> big(1 << 20);
    for (int read; (read = fake->ReadItemStream(stream, big.data(), int(big.size()))) > 0;)
        total += read;
    fake->CloseItemStream(stream);
    EXPECT_EQ(total, 52428800);
}

// A server that answers every total with 0 beside the children it returns
// (as one still reading its media does) shows those children all the same.
TEST_F(NodeDLNAServerGui, HUnknownTotalsStillFillTheLists)
{
    NodeDLNA* fake = WaitForNode(wxS("FakeServer3"));
    ASSERT_NE(fake, nullptr);
    Scan(fake);
    const std::vector<wxString> songs = Titles(fake->GetContentList(ContentItem::MEDIA_MUSIC));
    ASSERT_EQ(songs.size(), 70u);
    EXPECT_EQ(songs.front(), wxS("Tune 01"));
    EXPECT_EQ(songs.back(), wxS("Tune 70"));
    EXPECT_EQ(Titles(fake->GetContentList(ContentItem::MEDIA_PHOTO)), std::vector<wxString>{wxS("Unknown Photo")});
}

// A server that claims two billion pictures and answers every page in full
// holds the scan no longer than its most pages.
TEST_F(NodeDLNAServerGui, HAServerThatPagesForEverIsCutOff)
{
    NodeDLNA* fake = WaitForNode(wxS("FakeServer4"));
    ASSERT_NE(fake, nullptr);
    Scan(fake);
    ContentList* photos = fake->GetContentList(ContentItem::MEDIA_PHOTO);
    EXPECT_EQ(photos->GetCount(), 0);
    // The root and the picture container take a page each; a notice after
    // every further page of pictures and one at the end.
    EXPECT_EQ(m_notices.nodes.size(), size_t(kMaxDlnaPagesPerScan - 1));
    // Said as such; choosing it again would end the same.
    ASSERT_TRUE(fake->IsContentIncomplete());
    EXPECT_TRUE(fake->IsContentLoaded(ContentItem::MEDIA_PHOTO));
    const wxString status = FormatNodeStatus(photos, wxString(), 0, wxS("photos"));
    EXPECT_NE(status.Find(wxS("(incomplete: the server lists more than ")), wxNOT_FOUND) << status;
    EXPECT_EQ(status.Find(wxS("stopped answering")), wxNOT_FOUND) << status;
    EXPECT_EQ(fake->LoadPhotos(nullptr), photos);
    EXPECT_FALSE(fake->IsLoading());
}

// A server of later versions (MediaServer:2, ContentDirectory:3) that keeps
// its music under "Audio": the songs of "All Audio", not those of the "All -
// full name" before it, and photos titled as the server titles them. Its
// pictures fail from the hundredth on, so the scan is cut short there.
TEST_F(NodeDLNAServerGui, ILaterVersionsAudioAndTitledPhotos)
{
    NodeDLNA* fake = WaitForNode(wxS("FakeServer6"));
    ASSERT_NE(fake, nullptr);
    Scan(fake);
    EXPECT_EQ(ItemTitles(fake->GetContentList(ContentItem::MEDIA_MUSIC)), Utf8({"Ærø vals", "Čajovna"}));
    ContentList* photos = fake->GetContentList(ContentItem::MEDIA_PHOTO);
    ASSERT_EQ(photos->GetCount(), 100);
    const ContentItem* first = photos->GetItem(0);
    EXPECT_EQ(first->GetTitle(), wxString::FromUTF8("Ørestad café 001.jpg"));
    EXPECT_TRUE(first->GetPath().EndsWith(wxS("/res/0/1/0/0/0"))) << first->GetPath();
    EXPECT_EQ(first->GetDisplayName(), wxString::FromUTF8("Ørestad café 001.jpg"));
    EXPECT_EQ(GetItemStatusName(*first), wxString::FromUTF8("Ørestad café 001.jpg"));
}

// The scan cut short is told, and each load scans again until one is whole;
// a scan again adds only what was missed.
TEST_F(NodeDLNAServerGui, JAScanCutShortIsToldAndDoneAgain)
{
    // As the scan before left it.
    NodeDLNA* fake = WaitForNode(wxS("FakeServer6"));
    ASSERT_NE(fake, nullptr);
    ContentList* photos = fake->GetContentList(ContentItem::MEDIA_PHOTO);
    ASSERT_EQ(photos->GetCount(), 100);
    ASSERT_TRUE(fake->IsContentIncomplete());
    EXPECT_FALSE(fake->IsContentLoaded(ContentItem::MEDIA_PHOTO));
    EXPECT_NE(FormatNodeStatus(photos, wxString(), photos->GetCount(), wxS("photos")).Find(wxS("(incomplete")),
              wxNOT_FOUND);
    // Still failing: nothing comes twice, and it stays incomplete.
    Scan(fake);
    EXPECT_EQ(photos->GetCount(), 100);
    EXPECT_TRUE(fake->IsContentIncomplete());

    ASSERT_TRUE(test::WriteTextFile(wxString::FromUTF8(Environment("ZM_DLNA_MENDED")), wxS("mended")));
    Scan(fake);
    std::vector<wxString> expected;
    for (int i = 1; i <= 120; ++i)
        expected.push_back(wxString::Format(wxString::FromUTF8("Ørestad café %03d.jpg"), i));
    EXPECT_EQ(ItemTitles(photos), expected);
    EXPECT_EQ(fake->GetContentList(ContentItem::MEDIA_MUSIC)->GetCount(), 2);
    EXPECT_FALSE(fake->IsContentIncomplete());
    EXPECT_TRUE(fake->IsContentLoaded(ContentItem::MEDIA_PHOTO));
    EXPECT_EQ(FormatNodeStatus(photos, wxString(), photos->GetCount(), wxS("photos")), wxS("FakeServer6, 120 photos"));
    // Whole now: a load starts no scan.
    EXPECT_EQ(fake->LoadMusic(nullptr), fake->GetContentList(ContentItem::MEDIA_MUSIC));
    EXPECT_FALSE(fake->IsLoading());
}

// gerbera as Debian ships it: music under "Audio", every kind titled as the
// server titles it, names beyond ASCII included.
TEST_F(NodeDLNAServerGui, KGerberaFillsMusicPhotosAndVideos)
{
    NodeDLNA* server = WaitForNode(wxS("gerbera"));
    ASSERT_NE(server, nullptr);
    Scan(server);
    EXPECT_FALSE(server->IsContentIncomplete());
    ContentList* music = server->GetContentList(ContentItem::MEDIA_MUSIC);
    std::vector<wxString> songs = ItemTitles(music);
    std::sort(songs.begin(), songs.end());
    EXPECT_EQ(songs, Utf8({"Grüße", "Ærø vals", "Čajovna"}));
    for (int i = 0; i < music->GetCount(); ++i) {
        auto* song = dynamic_cast<CISong*>(music->GetItem(i));
        ASSERT_NE(song, nullptr);
        EXPECT_EQ(song->GetArtist(), wxString::FromUTF8("Åse"));
        EXPECT_EQ(song->GetAlbum(), wxS("Fjord"));
        EXPECT_EQ(song->GetDuration(), 1);
    }
    ContentList* photos = server->GetContentList(ContentItem::MEDIA_PHOTO);
    std::vector<wxString> names;
    for (int i = 0; i < photos->GetCount(); ++i)
        names.push_back(GetItemStatusName(*photos->GetItem(i)));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, Utf8({"meadow.jpg", "Ørestad café.jpg"}));
    ContentList* videos = server->GetContentList(ContentItem::MEDIA_VIDEO);
    ASSERT_EQ(videos->GetCount(), 1);
    EXPECT_EQ(videos->GetItem(0)->GetTitle(), wxS("clip.mp4"));
    EXPECT_EQ(dynamic_cast<CIVideo*>(videos->GetItem(0))->GetDuration(), 8);
}

// Servers of every shape a home network has, the fake ones and a minidlna
// that serves its folders as they are on disk: each node shows every song,
// photo and clip once, and a scan whose every request was answered says
// nothing of being incomplete.
TEST_F(NodeDLNAServerGui, LEveryShapeOfServerShowsAllItsMedia)
{
    const struct
    {
        const char* server;
        const char* shape;
        std::vector<const char*> songs;
        int photos;
        std::vector<const char*> videos;
        int browses;
    } shapes[] = {
        {"FakeServer7", "named All containers", {"Named One", "Named Two"}, 2, {"Named Clip"}, 0},
        {"FakeServer8", "folders only", {"Four", "One", "Three", "Two"}, 125, {"Cam 1", "Cam 2", "Clip 1"}, 0},
        {"FakeServer9", "lower-case names", {"low one", "low two"}, 2, {"low clip"}, 0},
        {"FakeServer10", "nested folders", {"Deep", "Shallow"}, 1, {"Nested clip"}, 0},
        // The root, each kind's container twice (its first page, then its
        // walk), Loop, and the root again for the clips: no loop.
        {"FakeServer11", "a container that lists itself", {"Around", "Looped"}, 1, {}, 7},
        // "Sand again" is "Sand" in another place: the same resource.
        {"FakeServer12", "no kind containers at all", {"Dance", "Slow dance"}, 3, {"Old film", "Waves"}, 0},
        {"FolderServer", "minidlna serving its folders", {"Field", "Hill", "Shore", "Tide"}, 4,
         {"A beach", "B garden", "C street"}, 0},
    };
    for (const auto& shape : shapes) {
        SCOPED_TRACE(shape.shape);
        NodeDLNA* node = WaitForNode(wxString::FromUTF8(shape.server));
        ASSERT_NE(node, nullptr);
        const size_t browsedBefore = BrowsesOf(shape.server);
        Scan(node);
        std::vector<wxString> songs = ItemTitles(node->GetContentList(ContentItem::MEDIA_MUSIC));
        std::sort(songs.begin(), songs.end());
        EXPECT_EQ(songs, Utf8(shape.songs));
        ContentList* photos = node->GetContentList(ContentItem::MEDIA_PHOTO);
        EXPECT_EQ(photos->GetCount(), shape.photos);
        std::set<wxString> photoTitles;
        for (int i = 0; i < photos->GetCount(); ++i)
            photoTitles.insert(photos->GetItem(i)->GetTitle());
        EXPECT_EQ(int(photoTitles.size()), photos->GetCount()) << "a photo came twice";
        std::vector<wxString> videos = ItemTitles(node->GetContentList(ContentItem::MEDIA_VIDEO));
        std::sort(videos.begin(), videos.end());
        EXPECT_EQ(videos, Utf8(shape.videos));
        EXPECT_FALSE(node->IsContentIncomplete());
        EXPECT_EQ(FormatNodeStatus(photos, wxString(), photos->GetCount(), wxS("photos")).Find(wxS("incomplete")),
                  wxNOT_FOUND);
        if (shape.browses > 0) {
            EXPECT_EQ(BrowsesOf(shape.server) - browsedBefore, size_t(shape.browses));
        }
    }
    // The real one's photos are drawn, its songs typed by what they are.
    NodeDLNA* folders = FindNode(wxS("FolderServer"));
    ContentList* photos = folders->GetContentList(ContentItem::MEDIA_PHOTO);
    for (int i = 0; i < photos->GetCount(); ++i) {
        auto* photo = dynamic_cast<CIPhoto*>(photos->GetItem(i));
        EXPECT_TRUE(photo->LoadThumbnail(320, 320)) << photo->GetTitle();
        EXPECT_TRUE(photo->LoadFullImage()) << photo->GetTitle();
        photo->FreeFullImage();
    }
    std::map<wxString, wxString> types = TypesByTitle(folders->GetContentList(ContentItem::MEDIA_MUSIC));
    EXPECT_EQ(types[wxS("Field")], wxS("flac"));
    EXPECT_EQ(types[wxS("Hill")], wxS("ogg"));
    EXPECT_EQ(types[wxS("Shore")], wxS("mp3"));
}

// A server whose photos carry no resolution, a JPEG_TN beside the picture
// and the date 0001-01-01: each photo is fetched and drawn from its
// thumbnail, with its dimensions and date shown as not known.
TEST_F(NodeDLNAServerGui, MPhotosWithoutAResolutionAreFetched)
{
    NodeDLNA* fake = WaitForNode(wxS("FakeServer8"));
    ASSERT_NE(fake, nullptr);
    ContentList* photos = fake->LoadPhotos(nullptr);
    ASSERT_TRUE(test::PumpUntil([&] { return !fake->IsLoading(); }, kWaitMs));
    ASSERT_EQ(photos->GetCount(), 125);
    PhotoDetailsTable table(photos);
    table.SetColumns({ContentListTable::COL_DIMENSIONS, ContentListTable::COL_DATE_TAKEN, ContentListTable::COL_TYPE});
    for (int i = 0; i < 5; ++i) {
        auto* photo = dynamic_cast<CIPhoto*>(photos->GetItem(i));
        SCOPED_TRACE(photo->GetTitle());
        EXPECT_TRUE(photo->GetPath().EndsWith(wxS("/0"))) << photo->GetPath();
        EXPECT_TRUE(photo->GetThumbnailSource().EndsWith(wxS("/1"))) << photo->GetThumbnailSource();
        EXPECT_EQ(GetItemStatusName(*photo), photo->GetTitle());
        EXPECT_FALSE(photo->GetDateTaken().IsValid());
        // Not known until the picture is read.
        EXPECT_EQ(table.GetValue(i, 0), wxString());
        EXPECT_EQ(table.GetValue(i, 1), wxString());
        EXPECT_EQ(table.GetValue(i, 2), wxS("jpg"));
        EXPECT_TRUE(photo->LoadThumbnail(320, 320));
        ASSERT_TRUE(photo->HasThumbnail());
        // The thumbnail is the small picture, the full one the large.
        EXPECT_EQ(photo->GetThumbnail()->GetWidth(), 64);
        EXPECT_TRUE(photo->LoadFullImage());
        EXPECT_EQ(photo->GetFullImage()->GetWidth(), 640);
        photo->FreeFullImage();
    }
}

// A song offered as its FLAC and as an MP3 copy plays the FLAC; an Ogg
// song at a URL ending in ".dat" is typed by what it is.
TEST_F(NodeDLNAServerGui, NSongsPlayTheServersOriginal)
{
    NodeDLNA* fake = WaitForNode(wxS("FakeServer8"));
    ASSERT_NE(fake, nullptr);
    Scan(fake);
    ContentList* music = fake->GetContentList(ContentItem::MEDIA_MUSIC);
    CISong* two = nullptr;
    for (int i = 0; i < music->GetCount(); ++i)
        if (music->GetItem(i)->GetTitle() == wxS("Two"))
            two = dynamic_cast<CISong*>(music->GetItem(i));
    ASSERT_NE(two, nullptr);
    EXPECT_TRUE(two->GetPath().EndsWith(wxS("/two.flac"))) << two->GetPath();
    EXPECT_EQ(two->GetMimeType(), wxS("audio/flac"));
    EXPECT_EQ(two->GetFileSize(), 30000000);
    EXPECT_EQ(two->GetDuration(), 180);
    std::map<wxString, wxString> types = TypesByTitle(music);
    EXPECT_EQ(types[wxS("Two")], wxS("flac"));
    EXPECT_EQ(types[wxS("Four")], wxS("ogg"));
    EXPECT_EQ(types[wxS("One")], wxS("mp3"));
}

// Two servers of one friendly name are told apart by their model names,
// named again as one goes and comes back, and the servers' nodes keep one
// order whichever answered first.
TEST_F(NodeDLNAServerGui, OServersOfOneNameAreToldApart)
{
    NodeDLNA* alpha = WaitForNode(wxS("Twin (Alpha)"));
    NodeDLNA* beta = WaitForNode(wxS("Twin (Beta)"));
    ASSERT_NE(alpha, nullptr);
    ASSERT_NE(beta, nullptr);
    EXPECT_EQ(FindNode(wxS("Twin")), nullptr);
    const std::vector<wxString> keys = DlnaOrderKeys();
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));

    DlnaOptionValues options;
    DlnaReadOptions(&options);
    const std::string betaId(beta->GetRootPath().utf8_str());
    options.serverCallback(options.serverContext, betaId.c_str(), 0);
    ASSERT_TRUE(test::PumpUntil([&] { return FindNode(wxS("Twin")) == alpha; }));
    EXPECT_EQ(FindNode(wxS("Twin (Beta)")), nullptr);
    options.serverCallback(options.serverContext, betaId.c_str(), 1);
    ASSERT_TRUE(test::PumpUntil([&] { return FindNode(wxS("Twin (Beta)")) != nullptr; }));
    EXPECT_EQ(FindNode(wxS("Twin (Alpha)")), alpha);
    const std::vector<wxString> again = DlnaOrderKeys();
    EXPECT_EQ(again, keys);
}

// The folder server's SystemUpdateID, or -1 when it does not answer.
int64_t UpdateIdOf(NodeDLNA* node)
{
    uint32_t id = 0;
    return DlnaGetSystemUpdateId(node->GetServerRecord(), &id) == 0 ? int64_t(id) : -1;
}

// Makes a one-second MP3 titled so by lame and moves it into the folder
// server's folder (a path below its media), as a copy into a watched folder
// ends; then waits until the server has taken it in.
void AddServerSong(NodeDLNA* node, const wxString& folder, const wxString& title)
{
    const int64_t before = UpdateIdOf(node);
    ASSERT_GE(before, 0);
    const wxString media = wxString::FromUTF8(Environment("ZM_DLNA_FOLDER_MEDIA"));
    const wxString made = media + wxS("/../") + title + wxS(".mp3");
    ASSERT_EQ(test::RunShell(wxS("lame --quiet --tt ") + test::ShellQuote(title) + wxS(" ") +
                             test::ShellQuote(wxString::FromUTF8(Environment("ZM_DLNA_TONE"))) + wxS(" ") +
                             test::ShellQuote(made)),
              0);
    ASSERT_TRUE(wxRenameFile(made, media + wxS("/") + folder + wxS("/") + title + wxS(".mp3")));
    ASSERT_TRUE(test::PumpUntil([&] { return UpdateIdOf(node) > before; }, kWaitMs)) << title;
}

// Songs added to the folder server while its node stands: choosing the node
// again scans it again once the server's SystemUpdateID changed, and only
// then; F5 scans it again whatever the server says. Each song comes once.
// Servers that do not tell their SystemUpdateID are scanned again by F5
// alone.
TEST_F(NodeDLNAServerGui, PASongAddedOnTheServerIsFoundByAScanAgain)
{
    NodeDLNA* folders = WaitForNode(wxS("FolderServer"));
    ASSERT_NE(folders, nullptr);
    Scan(folders);
    ContentList* music = folders->GetContentList(ContentItem::MEDIA_MUSIC);
    const auto sorted = [](std::vector<wxString> titles) {
        std::sort(titles.begin(), titles.end());
        return titles;
    };
    const auto scanAgain = [](NodeDLNA* node, bool always) {
        EXPECT_TRUE(node->ScanAgain(always));
        ASSERT_TRUE(test::PumpUntil([&] { return !node->IsLoading(); }, kWaitMs));
        test::TopWindowNotices::Drain();
    };
    // Nothing changed: chosen again, the node reads nothing new.
    scanAgain(folders, false);
    EXPECT_EQ(sorted(ItemTitles(music)), Utf8({"Field", "Hill", "Shore", "Tide"}));

    AddServerSong(folders, wxS("Music/Ann/Sea"), wxS("Wave"));
    scanAgain(folders, false);
    EXPECT_EQ(sorted(ItemTitles(music)), Utf8({"Field", "Hill", "Shore", "Tide", "Wave"}));
    EXPECT_FALSE(folders->IsContentIncomplete());
    const int photos = folders->GetContentList(ContentItem::MEDIA_PHOTO)->GetCount();
    EXPECT_EQ(photos, 4);

    AddServerSong(folders, wxS("Music/Bob/Land"), wxS("Brook"));
    scanAgain(folders, true);
    EXPECT_EQ(sorted(ItemTitles(music)), Utf8({"Brook", "Field", "Hill", "Shore", "Tide", "Wave"}));
    EXPECT_EQ(folders->GetContentList(ContentItem::MEDIA_PHOTO)->GetCount(), photos);

    // A fake server answers no GetSystemUpdateID: chosen again, it is not
    // browsed; F5 browses it again and adds nothing twice.
    NodeDLNA* fake = WaitForNode(wxS("FakeServer7"));
    ASSERT_NE(fake, nullptr);
    Scan(fake);
    const size_t browsed = BrowsesOf("FakeServer7");
    scanAgain(fake, false);
    EXPECT_EQ(BrowsesOf("FakeServer7"), browsed);
    scanAgain(fake, true);
    const size_t oneScan = BrowsesOf("FakeServer7") - browsed;
    EXPECT_GT(oneScan, 0u);
    EXPECT_EQ(sorted(ItemTitles(fake->GetContentList(ContentItem::MEDIA_MUSIC))), Utf8({"Named One", "Named Two"}));

    // F5 while a scan runs, which may have passed what the server gained:
    // another scan follows it.
    const size_t beforeTwo = BrowsesOf("FakeServer7");
    EXPECT_TRUE(fake->ScanAgain(true));
    ASSERT_TRUE(fake->IsLoading());
    EXPECT_TRUE(fake->ScanAgain(true));
    ASSERT_TRUE(test::PumpUntil([&] { return !fake->IsLoading(); }, kWaitMs));
    test::TopWindowNotices::Drain();
    EXPECT_EQ(BrowsesOf("FakeServer7") - beforeTwo, 2 * oneScan);
    EXPECT_EQ(sorted(ItemTitles(fake->GetContentList(ContentItem::MEDIA_MUSIC))), Utf8({"Named One", "Named Two"}));
}

// The folder server killed without a word and started again on another
// port with the same UDN: its node is made again from the new description,
// and its songs are read and played from the new place.
TEST_F(NodeDLNAServerGui, QAServerStartedAgainElsewhereIsServedFromThere)
{
    NodeDLNA* folders = WaitForNode(wxS("FolderServer"));
    ASSERT_NE(folders, nullptr);
    ASSERT_NE(wxString::FromUTF8(folders->GetServerRecord()->location).Find(wxS(":8202/")), wxNOT_FOUND);
    const pid_t server = pid_t(std::atol(Environment("ZM_DLNA_FOLDERS_PID").c_str()));
    ASSERT_GT(server, 0);
    ASSERT_EQ(kill(server, SIGKILL), 0);
    ASSERT_TRUE(test::PumpUntil([&] { return kill(server, 0) != 0; }, kWaitMs));
    ASSERT_EQ(test::RunShell(test::ShellQuote(wxString::FromUTF8(Environment("ZM_DLNA_START_FOLDERS"))) +
                             wxS(" -p 8203")),
              0);
    NodeDLNA* moved = nullptr;
    ASSERT_TRUE(test::PumpUntil(
        [&] {
            moved = FindNode(wxS("FolderServer"));
            return moved && wxString::FromUTF8(moved->GetServerRecord()->location).Find(wxS(":8203/")) != wxNOT_FOUND;
        },
        kWaitMs));
    Scan(moved);
    ContentList* music = moved->GetContentList(ContentItem::MEDIA_MUSIC);
    ASSERT_EQ(music->GetCount(), 6);
    for (int i = 0; i < music->GetCount(); ++i) {
        const ContentItem* song = music->GetItem(i);
        EXPECT_NE(song->GetPath().Find(wxS(":8203/")), wxNOT_FOUND) << song->GetPath();
        EXPECT_EQ(dynamic_cast<const CISong*>(song)->GetDuration(), 1) << song->GetTitle();
    }
    ItemStreamHandle stream = moved->OpenItemStream(music->GetItem(0)->GetPath());
    ASSERT_NE(stream, nullptr);
    char block[16];
    EXPECT_GT(moved->ReadItemStream(stream, block, sizeof block), 0);
    moved->CloseItemStream(stream);
}

// Last: the real server goes away, and its node with it.
TEST_F(NodeDLNAServerGui, ZAServerThatEndsTakesItsNode)
{
    ASSERT_NE(WaitForNode(kMinidlna), nullptr);
    const pid_t server = pid_t(std::atol(Environment("ZM_DLNA_SERVER_PID").c_str()));
    ASSERT_GT(server, 0);
    ASSERT_EQ(kill(server, SIGTERM), 0);
    EXPECT_TRUE(test::PumpUntil([] { return FindNode(kMinidlna) == nullptr; }, kWaitMs));
    EXPECT_NE(FindNode(wxS("FakeServer1")), nullptr);
}
