// The glue against minidlna and the fake servers of dlna_peer.py, run by
// run_in_network_namespace.sh inside a namespace of its own.

#include "devices/dlna/DlnaGlue.h"

#include "core/Sha1.h"
#include "tests/common/TestSupport.h"
#include "tests/core/ScopedTestConfig.h"

#include <gtest/gtest.h>

#include <ifaddrs.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char* const kServerName = "P3TestServer";
constexpr auto kDiscoveryWait = std::chrono::seconds(60);

struct Reports
{
    std::mutex mutex;
    std::condition_variable changed;
    std::map<std::string, int> appeared;
    std::map<std::string, int> vanished;
};

Reports g_reports;

void OnServer(void*, const char* id, int32_t appeared)
{
    {
        std::lock_guard<std::mutex> lock(g_reports.mutex);
        ++(appeared ? g_reports.appeared : g_reports.vanished)[id];
    }
    g_reports.changed.notify_all();
}

// The glue's log goes with the test's output.
void PrintLine(const char* line)
{
    std::fputs(line, stderr);
}

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> pieces;
    std::stringstream stream(text);
    for (std::string piece; std::getline(stream, piece, separator);)
        pieces.push_back(piece);
    return pieces;
}

// Only loopback and the pair may exist: a search must never leave the namespace.
bool OnlyThePairIsUp()
{
    ifaddrs* addresses = nullptr;
    if (getifaddrs(&addresses) != 0)
        return false;
    bool alone = true;
    for (ifaddrs* entry = addresses; entry; entry = entry->ifa_next)
        alone = alone && std::set<std::string>{"lo", "v0", "v1"}.count(entry->ifa_name) == 1;
    freeifaddrs(addresses);
    return alone;
}

std::vector<DlnaServerRecord> ListServers()
{
    std::vector<DlnaServerRecord> records(8);
    const int32_t count = DlnaListServers(records.data(), int32_t(records.size()));
    records.resize(count > 0 ? size_t(std::min<int32_t>(count, 8)) : 0);
    return records;
}

bool FindServer(const char* name, DlnaServerRecord& server)
{
    for (const DlnaServerRecord& record : ListServers())
        if (std::strcmp(record.friendlyName, name) == 0)
        {
            server = record;
            return true;
        }
    return false;
}

class DlnaServerTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(OnlyThePairIsUp()) << "refusing to search outside the test's namespace";
        s_config = new test::ScopedTestConfig;
        s_config->Get().Write(wxS("/DLNA/Interface"), wxS("v1"));
        ASSERT_EQ(DlnaSetOption(DLNA_OPT_LOG_CALLBACK, reinterpret_cast<void*>(&PrintLine)), 0);
        DlnaServerCallbackOption callback = {&OnServer, nullptr};
        ASSERT_EQ(DlnaSetOption(DLNA_OPT_SERVER_CALLBACK, &callback), 0);
        ASSERT_EQ(DlnaStart(), 0);
    }

    static void TearDownTestSuite()
    {
        DlnaStop();
        delete s_config;
        s_config = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(WaitFor([] { return g_reports.appeared.size() >= 3; })) << "servers never appeared";
        ASSERT_TRUE(FindServer(kServerName, m_server));
    }

    template <typename Condition>
    static bool WaitFor(Condition condition)
    {
        std::unique_lock<std::mutex> lock(g_reports.mutex);
        return g_reports.changed.wait_for(lock, kDiscoveryWait, condition);
    }

    // The child of parent (null: the root) with that title.
    DlnaObjectRecord Child(DlnaObjectRecord* parent, const char* title)
    {
        std::vector<DlnaObjectRecord> records(200);
        int32_t& next = parent ? parent->nextChildIndex : m_server.nextRootIndex;
        const int32_t saved = next;
        const int32_t total = DlnaBrowseChildren(&m_server, parent, records.data(), int32_t(records.size()), nullptr);
        next = saved;
        for (int32_t i = 0; i < std::min<int32_t>(total, int32_t(records.size())); ++i)
            if (std::strcmp(records[size_t(i)].title, title) == 0)
                return records[size_t(i)];
        ADD_FAILURE() << "no child " << title;
        return DlnaObjectRecord{};
    }

    DlnaObjectRecord AllMusic()
    {
        DlnaObjectRecord music = Child(nullptr, "Music");
        return Child(&music, "All Music");
    }

    DlnaObjectRecord BlueSong()
    {
        DlnaObjectRecord all = AllMusic();
        std::vector<DlnaObjectRecord> records(120);
        const int32_t total = DlnaBrowseChildren(&m_server, &all, records.data(), 120, nullptr);
        EXPECT_EQ(total, 120);
        for (const DlnaObjectRecord& record : records)
            if (std::strcmp(record.title, "Blue") == 0)
                return record;
        ADD_FAILURE() << "no song Blue";
        return DlnaObjectRecord{};
    }

    static test::ScopedTestConfig* s_config;
    DlnaServerRecord m_server = {};
};

test::ScopedTestConfig* DlnaServerTest::s_config = nullptr;

} // namespace

TEST_F(DlnaServerTest, ListsTheServersSeenEachOnce)
{
    EXPECT_EQ(std::strlen(m_server.serverId), 36u);
    EXPECT_EQ(m_server.nextRootIndex, 0);
    EXPECT_NE(std::string(m_server.sortCapabilities).find("dc:title"), std::string::npos);

    const std::vector<std::string> fakes = Split(Environment("ZM_DLNA_FAKE_IDS"), ',');
    ASSERT_EQ(fakes.size(), 2u);
    ASSERT_TRUE(WaitFor([&] { return g_reports.appeared.count(fakes[0]) && g_reports.appeared.count(fakes[1]); }));
    DlnaServerRecord records[2];
    std::memset(records, 0x5a, sizeof records);
    EXPECT_EQ(DlnaListServers(records, 1), 3);
    EXPECT_NE(records[0].friendlyName[0], 0x5a);
    EXPECT_EQ(records[1].friendlyName[0], 0x5a);

    std::lock_guard<std::mutex> lock(g_reports.mutex);
    for (const auto& report : g_reports.appeared)
        EXPECT_EQ(report.second, 1) << report.first;
    EXPECT_EQ(g_reports.appeared.count(m_server.serverId), 1u);
}

TEST_F(DlnaServerTest, RootHoldsTheMediaKinds)
{
    std::vector<DlnaObjectRecord> records(20);
    const int32_t total = DlnaBrowseChildren(&m_server, nullptr, records.data(), 20, nullptr);
    ASSERT_GT(total, 0);
    std::set<std::string> titles;
    for (int32_t i = 0; i < total; ++i)
    {
        titles.insert(records[size_t(i)].title);
        EXPECT_EQ(records[size_t(i)].isContainer, 1);
    }
    for (const char* kind : {"Music", "Pictures", "Video"})
        EXPECT_EQ(titles.count(kind), 1u) << kind;
    EXPECT_EQ(m_server.nextRootIndex, total);
}

TEST_F(DlnaServerTest, PagesThroughAContainer)
{
    DlnaObjectRecord all = AllMusic();
    ASSERT_EQ(all.nextChildIndex, 0);
    std::set<std::string> ids;
    for (int32_t filled : {50, 50, 20, 0})
    {
        std::vector<DlnaObjectRecord> records(50);
        std::memset(records.data(), 0x5a, records.size() * sizeof records[0]);
        char update[11] = "x";
        EXPECT_EQ(DlnaBrowseChildren(&m_server, &all, records.data(), 50, update), 120);
        EXPECT_NE(update[0], 'x');
        for (int32_t i = 0; i < 50; ++i)
        {
            const DlnaObjectRecord& record = records[size_t(i)];
            if (i < filled)
            {
                EXPECT_EQ(record.isContainer, 0);
                EXPECT_STREQ(record.mimeType, "audio/mpeg");
                EXPECT_EQ(std::string(record.resourceUrl).rfind("http://192.0.2.1:8200/", 0), 0u);
                ids.insert(record.objectId);
            }
            else
                EXPECT_EQ(record.title[0], 0x5a) << "record " << i << " was written";
        }
    }
    EXPECT_EQ(all.nextChildIndex, 120);
    EXPECT_EQ(ids.size(), 120u);

    DlnaObjectRecord song = BlueSong();
    std::vector<DlnaObjectRecord> records(5);
    EXPECT_EQ(DlnaBrowseChildren(&m_server, &song, records.data(), 5, nullptr), DLNA_ERR_STATE);
}

TEST_F(DlnaServerTest, ReadsTheMetadataOfASong)
{
    const DlnaObjectRecord song = BlueSong();
    std::map<std::string, std::string> properties;
    std::map<std::string, std::string> resource;
    std::pair<decltype(properties)*, decltype(resource)*> seen(&properties, &resource);
    const int32_t status = DlnaBrowseMetadata(
        &m_server, &song,
        [](const char* name, const char* value, void* context) {
            (*static_cast<std::pair<decltype(properties)*, decltype(resource)*>*>(context)->first)[name] = value;
        },
        [](int32_t index, const char*, const char* name, const char* value, void* context) {
            if (index == 0)
                (*static_cast<std::pair<decltype(properties)*, decltype(resource)*>*>(context)->second)[name] = value;
        },
        &seen);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(properties["dc:title"], "Blue");
    EXPECT_EQ(properties["upnp:artist"], "Ann");
    EXPECT_EQ(properties["upnp:album"], "Sea");
    EXPECT_EQ(properties["id"], song.objectId);
    EXPECT_NE(resource["protocolInfo"].find("audio/mpeg"), std::string::npos);
    struct stat file;
    ASSERT_EQ(stat((Environment("ZM_DLNA_MEDIA") + "/music/blue.mp3").c_str(), &file), 0);
    EXPECT_EQ(resource["size"], std::to_string(file.st_size));
    EXPECT_FALSE(resource["duration"].empty());
}

TEST_F(DlnaServerTest, StreamsASongWhole)
{
    const DlnaObjectRecord song = BlueSong();
    DlnaStreamHandle* handle = nullptr;
    ASSERT_EQ(DlnaOpenItemStream(&song, &handle), 0);
    EXPECT_EQ(DlnaOpenItemStream(&song, &handle), DLNA_ERR_STATE);
    std::string bytes;
    char block[2048];
    for (int32_t read; (read = DlnaReadItemStream(handle, block, sizeof block)) > 0;)
        bytes.append(block, size_t(read));
    EXPECT_EQ(handle->contentLength, int64_t(bytes.size()));
    EXPECT_STREQ(handle->text, "audio/mpeg");
    ASSERT_EQ(DlnaCloseItemStream(handle), 0);
    EXPECT_EQ(DlnaReadItemStream(handle, block, sizeof block), DLNA_ERR_STATE);
    EXPECT_EQ(DlnaCloseItemStream(handle), DLNA_ERR_STATE);

    // The file's digest by an outside tool.
    const wxString path = wxString::FromUTF8(Environment("ZM_DLNA_MEDIA") + "/music/blue.mp3");
    const wxString expected = test::CaptureShell(wxS("sha1sum ") + test::ShellQuote(path)).BeforeFirst(' ');
    EXPECT_EQ(Sha1Hex(bytes.data(), bytes.size()), expected.ToStdString());
    struct stat file;
    ASSERT_EQ(stat(path.utf8_str(), &file), 0);
    EXPECT_EQ(int64_t(bytes.size()), int64_t(file.st_size));
}

// Last: the real server goes away.
TEST_F(DlnaServerTest, ZReportsTheServerGone)
{
    const std::string id = m_server.serverId;
    const pid_t server = pid_t(std::atol(Environment("ZM_DLNA_SERVER_PID").c_str()));
    ASSERT_GT(server, 0);
    ASSERT_EQ(kill(server, SIGTERM), 0);
    EXPECT_TRUE(WaitFor([&] { return g_reports.vanished.count(id) == 1; }));
    DlnaServerRecord gone;
    EXPECT_FALSE(FindServer(kServerName, gone));
}
