// The glue against minidlna and the fake servers of dlna_peer.py, run by
// run_in_network_namespace.sh inside a namespace of its own.

#include "devices/dlna/DlnaGlue.h"

#include "devices/dlna/DlnaDescription.h"
#include "devices/dlna/DlnaHttpStream.h"

#include "core/ThreadRegistry.h"
#include "core/VDThread.h"

#include "core/Sha1.h"
#include "tests/common/TestSupport.h"
#include "tests/core/ScopedTestConfig.h"

#include <gtest/gtest.h>

#include <upnp/upnp.h>

#include <ifaddrs.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <future>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

const char* const kServerName = "P3TestServer";
// An upper limit for each WaitFor, not a pause: a condition that already holds returns at once.
constexpr auto kDiscoveryWait = std::chrono::seconds(60);

// What the glue's callbacks leave for the tests. The mutex guards the maps and the log, and the
// condition variable is notified after each addition so that a waiting test looks again.
struct Reports
{
    std::mutex mutex;
    std::condition_variable changed;
    // Counts by server id instead of a plain set, so that a server reported twice shows up as 2.
    std::map<std::string, int> appeared;
    std::map<std::string, int> vanished;
    std::vector<std::string> log;
};

Reports g_reports;

// One callback serves both directions: the flag picks the map, and the id's count in it goes up by
// one.
void OnServer(void*, const char* id, int32_t appeared)
{
    {
        std::lock_guard<std::mutex> lock(g_reports.mutex);
        ++(appeared ? g_reports.appeared : g_reports.vanished)[id];
    }
    // Notified after the lock is released, so a woken test can take the mutex straight away.
    g_reports.changed.notify_all();
}

// The glue's log goes with the test's output, and is kept.
void PrintLine(const char* line)
{
    std::fputs(line, stderr);
    {
        std::lock_guard<std::mutex> lock(g_reports.mutex);
        g_reports.log.push_back(line);
    }
    // Log lines wake the waiting tests too, because the test of refused descriptions waits for a
    // line of the log and not for a server.
    g_reports.changed.notify_all();
}

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    // An unset variable becomes an empty string, since building a std::string from null is
    // undefined.
    return value ? value : "";
}

long MillisecondsSince(std::chrono::steady_clock::time_point start)
{
    return long(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
}

// The lines of the fake servers' log of Browse requests that start so.
size_t CountBrowseLines(const std::string& start)
{
    // Opened anew for each count, so lines the fake servers have added since the last count are
    // seen.
    std::ifstream browses(Environment("ZM_DLNA_BROWSES"));
    size_t count = 0;
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test that does not scan the rest of the line.
    for (std::string line; std::getline(browses, line);)
        count += line.rfind(start, 0) == 0 ? 1 : 0;
    return count;
}

// Waits until there are more such lines than before; false after 10 s.
bool WaitForBrowseLine(const std::string& start, size_t before)
{
    // The log is a file that nothing here signals, so it is polled every 50 ms. The count is taken
    // once more after the loop, so a line that arrives right at the deadline still counts.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (CountBrowseLines(start) == before && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return CountBrowseLines(start) > before;
}

std::vector<std::string> Split(const std::string& text, char separator)
{
    // An empty piece between two separators is kept, but none is made after a last one: "a,,b"
    // gives three pieces, "a,b," gives two, and an empty text gives none.
    std::vector<std::string> pieces;
    std::stringstream stream(text);
    for (std::string piece; std::getline(stream, piece, separator);)
        pieces.push_back(piece);
    return pieces;
}

// Only loopback and the pair may exist: a search must never leave the namespace.
bool OnlyThePairIsUp()
{
    // When the interfaces cannot be read the answer is false, so the suite refuses to search
    // rather than assume it is alone.
    ifaddrs* addresses = nullptr;
    if (getifaddrs(&addresses) != 0)
        return false;
    bool alone = true;
    // An interface has an entry for each of its addresses, so names may repeat. One name outside
    // the set makes the result false for good.
    for (ifaddrs* entry = addresses; entry; entry = entry->ifa_next)
        alone = alone && std::set<std::string>{"lo", "v0", "v1"}.count(entry->ifa_name) == 1;
    freeifaddrs(addresses);
    return alone;
}

std::vector<DlnaServerRecord> ListServers()
{
    // Room for every server of the namespace.
    const int32_t capacity = 32;
    std::vector<DlnaServerRecord> records(capacity);
    const int32_t count = DlnaListServers(records.data(), capacity);
    // The count returned is of all servers known and may exceed the room given, so it is cut to
    // the capacity. An error, being negative, gives an empty list.
    records.resize(count > 0 ? size_t(std::min(count, capacity)) : 0);
    return records;
}

bool FindServer(const char* name, DlnaServerRecord& server)
{
    // The first server of that name wins, which matters where two share one, as the Twin servers
    // do. Without a match the caller's record is left as it was.
    for (const DlnaServerRecord& record : ListServers())
        if (std::strcmp(record.friendlyName, name) == 0)
        {
            server = record;
            return true;
        }
    return false;
}

// The glue is started once for the suite and shared by its tests, while each test gets a fresh
// copy of the server's record and so starts browsing at the root's first child. A derived fixture
// is a suite of its own to GoogleTest and runs the static set-up and tear-down again.
class DlnaServerTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Checked before anything else: a failed assertion leaves this function, so DlnaStart is
        // not reached and no search goes out.
        ASSERT_TRUE(OnlyThePairIsUp()) << "refusing to search outside the test's namespace";
        s_config = new test::ScopedTestConfig;
        // The interface and both callbacks are in place before DlnaStart, so the first search
        // already uses them and no early report is lost.
        s_config->Get().Write(wxS("/DLNA/Interface"), wxS("v1"));
        ASSERT_EQ(DlnaSetOption(DLNA_OPT_LOG_CALLBACK, reinterpret_cast<void*>(&PrintLine)), 0);
        DlnaServerCallbackOption callback = {&OnServer, nullptr};
        ASSERT_EQ(DlnaSetOption(DLNA_OPT_SERVER_CALLBACK, &callback), 0);
        ASSERT_EQ(DlnaStart(), 0);
    }

    static void TearDownTestSuite()
    {
        // The glue stops first, while the configuration it was started with still exists.
        DlnaStop();
        delete s_config;
        s_config = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(WaitFor([this] { return FindServer(kServerName, m_server); })) << "minidlna never appeared";
    }

    template <typename Condition>
    static bool WaitFor(Condition condition)
    {
        // The condition runs with the mutex of the reports held. It may therefore read g_reports
        // directly, but must not lock that mutex itself, as a std::mutex cannot be locked twice by
        // one thread. It is tested at once, after each notification and a last time when the wait
        // runs out.
        std::unique_lock<std::mutex> lock(g_reports.mutex);
        return g_reports.changed.wait_for(lock, kDiscoveryWait, condition);
    }

    // The child of parent (null: the root) with that title.
    DlnaObjectRecord Child(DlnaObjectRecord* parent, const char* title) { return Child(m_server, parent, title); }
    static DlnaObjectRecord Child(DlnaServerRecord& server, DlnaObjectRecord* parent, const char* title)
    {
        // One request of up to 200 children is searched, starting at the parent's current index; a
        // title beyond that is not found.
        std::vector<DlnaObjectRecord> records(200);
        int32_t& next = parent ? parent->nextChildIndex : server.nextRootIndex;
        // Browsing moves the index on. It is put back afterwards, so looking up a child does not
        // disturb a test that pages through the same container.
        const int32_t saved = next;
        const int32_t total = DlnaBrowseChildren(&server, parent, records.data(), int32_t(records.size()), nullptr);
        next = saved;
        // The total may be larger than what was fetched, hence the smaller of the two. A negative
        // error code skips the loop and ends in the failure below.
        for (int32_t i = 0; i < std::min<int32_t>(total, int32_t(records.size())); ++i)
            if (std::strcmp(records[size_t(i)].title, title) == 0)
                return records[size_t(i)];
        ADD_FAILURE() << "no child " << title;
        // ADD_FAILURE does not end the test, so the caller goes on with an empty record.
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
        // Sized to the whole container of 120 songs, so a single request brings them all. Records
        // left unfilled after a failure have empty titles and cannot match.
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
    // The id is a bare UUID: 32 hexadecimal digits and 4 hyphens, without the "uuid:" prefix.
    EXPECT_EQ(std::strlen(m_server.serverId), 36u);
    EXPECT_EQ(m_server.nextRootIndex, 0);
    EXPECT_NE(std::string(m_server.sortCapabilities).find("dc:title"), std::string::npos);

    // The fifth fake server's description is refused (see below); the
    // sixth announces a MediaServer:2 with a ContentDirectory:3, which
    // answer the actions of version 1 as well.
    std::vector<std::string> fakes = Split(Environment("ZM_DLNA_FAKE_IDS"), ',');
    ASSERT_EQ(fakes.size(), 14u);
    // Offset 4 is the fifth id. It has to go, or the wait for all appearances below could never
    // succeed.
    fakes.erase(fakes.begin() + 4);
    // A server is listed before its appearance is reported, so wait for the
    // reports of all that are listed: minidlna twice, gerbera and the fakes.
    DlnaServerRecord gerbera;
    ASSERT_TRUE(WaitFor([&] { return FindServer("gerbera", gerbera); })) << "gerbera never appeared";
    DlnaServerRecord folders;
    ASSERT_TRUE(WaitFor([&] { return FindServer("FolderServer", folders); })) << "the folder server never appeared";
    ASSERT_TRUE(WaitFor([&] {
        return g_reports.appeared.count(m_server.serverId) == 1 && g_reports.appeared.count(gerbera.serverId) == 1 &&
               g_reports.appeared.count(folders.serverId) == 1 &&
               std::all_of(fakes.begin(), fakes.end(),
                           [](const std::string& id) { return g_reports.appeared.count(id) == 1; });
    }));
    DlnaServerRecord records[2];
    // A fill pattern no call would leave by chance, so that a record still holding it was not
    // written.
    std::memset(records, 0x5a, sizeof records);
    // There is room for one record, yet the answer counts every server known: minidlna, gerbera,
    // the folder server and the 13 fakes left make 16. The pattern checks further down show that
    // only the first record was filled.
    EXPECT_EQ(DlnaListServers(records, 1), int32_t(3 + fakes.size()));
    // What tells servers of one name apart: the model name and the place
    // of the description.
    DlnaServerRecord twin;
    ASSERT_TRUE(FindServer("Twin", twin));
    EXPECT_TRUE(std::strcmp(twin.modelName, "Alpha") == 0 || std::strcmp(twin.modelName, "Beta") == 0)
        << twin.modelName;
    const std::string location = twin.location;
    // The test is on a prefix, so a two-digit path such as /12/ fits as well as /1/.
    EXPECT_EQ(location.rfind(Environment("ZM_DLNA_FAKE_BASE") + "/1", 0), 0u) << location;
    EXPECT_NE(records[0].friendlyName[0], 0x5a);
    EXPECT_EQ(records[1].friendlyName[0], 0x5a);

    // Locked by hand because this reads the reports outside WaitFor. It must come after the last
    // WaitFor, which takes the same mutex.
    std::lock_guard<std::mutex> lock(g_reports.mutex);
    for (const auto& report : g_reports.appeared)
        EXPECT_EQ(report.second, 1) << report.first;
    EXPECT_EQ(g_reports.appeared.count(m_server.serverId), 1u);
}

TEST_F(DlnaServerTest, RootHoldsTheMediaKinds)
{
    // The two servers name their media containers differently, so each has its own set of expected
    // titles.
    const struct
    {
        const char* server;
        std::set<std::string> kinds;
    } cases[] = {{kServerName, {"Music", "Pictures", "Video"}}, {"gerbera", {"Audio", "Photos", "Video"}}};
    for (const auto& one : cases)
    {
        DlnaServerRecord server;
        ASSERT_TRUE(WaitFor([&] { return FindServer(one.server, server); })) << one.server;
        std::vector<DlnaObjectRecord> records(20);
        const int32_t total = DlnaBrowseChildren(&server, nullptr, records.data(), 20, nullptr);
        ASSERT_GT(total, 0) << one.server;
        std::set<std::string> titles;
        for (int32_t i = 0; i < total; ++i)
        {
            titles.insert(records[size_t(i)].title);
            EXPECT_EQ(records[size_t(i)].isContainer, 1) << one.server;
        }
        // The titles need only include these kinds; further containers at the root are no failure.
        for (const std::string& kind : one.kinds)
            EXPECT_EQ(titles.count(kind), 1u) << one.server << ": " << kind;
        // All root children fit into the 20 records, so one request moves the index to the end.
        EXPECT_EQ(server.nextRootIndex, total) << one.server;
    }
}

TEST_F(DlnaServerTest, PagesThroughAContainer)
{
    DlnaObjectRecord all = AllMusic();
    ASSERT_EQ(all.nextChildIndex, 0);
    std::set<std::string> ids;
    // What each request for 50 should fill out of 120 children: 50, 50, the remaining 20, then
    // nothing. The answer is the total of 120 each time, even from the request past the end.
    for (int32_t filled : {50, 50, 20, 0})
    {
        std::vector<DlnaObjectRecord> records(50);
        // The pattern shows which records a page wrote: on the third page, records 20 to 49 must
        // still hold it.
        std::memset(records.data(), 0x5a, records.size() * sizeof records[0]);
        // Starts as a known text so that the check below notices a page, the empty last one
        // included, that leaves it unset.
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
    // Pages that overlapped would repeat ids and leave fewer than 120 in the set.
    EXPECT_EQ(ids.size(), 120u);

    DlnaObjectRecord song = BlueSong();
    std::vector<DlnaObjectRecord> records(5);
    // A song is an item and has no children, so browsing it is refused as a wrong state instead of
    // being answered as empty.
    EXPECT_EQ(DlnaBrowseChildren(&m_server, &song, records.data(), 5, nullptr), DLNA_ERR_STATE);
}

TEST_F(DlnaServerTest, ReadsTheMetadataOfASong)
{
    const DlnaObjectRecord song = BlueSong();
    std::map<std::string, std::string> properties;
    std::map<std::string, std::string> resource;
    // Both callbacks get the same context pointer, so it leads to a pair: the first map takes the
    // properties, the second the resource's attributes. The lambdas cannot capture the maps, as
    // only a lambda without captures converts to a plain function pointer.
    std::pair<decltype(properties)*, decltype(resource)*> seen(&properties, &resource);
    const int32_t status = DlnaBrowseMetadata(
        &m_server, &song,
        [](const char* name, const char* value, void* context) {
            (*static_cast<std::pair<decltype(properties)*, decltype(resource)*>*>(context)->first)[name] = value;
        },
        [](int32_t index, const char*, const char* name, const char* value, void* context) {
            // A song may have several resources; those after the first would overwrite its
            // attributes in the map.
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
    // The handle still holds the open stream, so a second open into it is refused. The first
    // stream stays usable and is read below.
    EXPECT_EQ(DlnaOpenItemStream(&song, &handle), DLNA_ERR_STATE);
    std::string bytes;
    char block[2048];
    // Zero ends the loop, and so does a negative error. A stream broken off early is caught by
    // comparing the bytes received with the announced length.
    for (int32_t read; (read = DlnaReadItemStream(handle, block, sizeof block)) > 0;)
        bytes.append(block, size_t(read));
    EXPECT_EQ(handle->contentLength, int64_t(bytes.size()));
    EXPECT_STREQ(handle->text, "audio/mpeg");
    ASSERT_EQ(DlnaCloseItemStream(handle), 0);
    EXPECT_EQ(DlnaReadItemStream(handle, block, sizeof block), DLNA_ERR_STATE);
    EXPECT_EQ(DlnaCloseItemStream(handle), DLNA_ERR_STATE);

    // The file's digest by an outside tool.
    const wxString path = wxString::FromUTF8(Environment("ZM_DLNA_MEDIA") + "/music/blue.mp3");
    // sha1sum prints the digest, a space and then the file name, so the text before the first
    // space is the digest.
    const wxString expected = test::CaptureShell(wxS("sha1sum ") + test::ShellQuote(path)).BeforeFirst(' ');
    EXPECT_EQ(Sha1Hex(bytes.data(), bytes.size()), expected.ToStdString());
    struct stat file;
    ASSERT_EQ(stat(path.utf8_str(), &file), 0);
    EXPECT_EQ(int64_t(bytes.size()), int64_t(file.st_size));
}

// A server that does not know its totals answers 0 beside the children it
// returns: those are children all the same, paged until none come back.
TEST_F(DlnaServerTest, UnknownTotalsArePagedUntilAPageComesBackEmpty)
{
    DlnaServerRecord fake;
    ASSERT_TRUE(WaitFor([&] { return FindServer("FakeServer3", fake); }));
    std::vector<DlnaObjectRecord> records(50);
    // With no total from the server, the answer is the number of children known so far, here the 2
    // just received.
    ASSERT_EQ(DlnaBrowseChildren(&fake, nullptr, records.data(), 50, nullptr), 2);
    EXPECT_STREQ(records[0].title, "Music");
    EXPECT_STREQ(records[1].title, "Pictures");
    EXPECT_EQ(fake.nextRootIndex, 2);
    // Nothing came back, which is the end of the children and is told apart from a failed request
    // by this code. The index stays where it was.
    EXPECT_EQ(DlnaBrowseChildren(&fake, nullptr, records.data(), 50, nullptr), DLNA_ERR_NOT_FOUND);
    EXPECT_EQ(fake.nextRootIndex, 2);

    // Copied out, because the next call writes its children over the same records.
    DlnaObjectRecord music = records[0];
    ASSERT_EQ(DlnaBrowseChildren(&fake, &music, records.data(), 50, nullptr), 2);
    DlnaObjectRecord all = records[1];
    ASSERT_STREQ(all.title, "All Music");
    // Pages of 50 and 20 (answered as the children known so far), then none.
    const struct
    {
        int32_t answer;
        int32_t next;
        const char* first;
    } pages[] = {{50, 50, "Tune 01"}, {70, 70, "Tune 51"}, {DLNA_ERR_NOT_FOUND, 70, nullptr}};
    for (const auto& page : pages)
    {
        EXPECT_EQ(DlnaBrowseChildren(&fake, &all, records.data(), 50, nullptr), page.answer);
        EXPECT_EQ(all.nextChildIndex, page.next);
        if (page.first)
        {
            EXPECT_STREQ(records[0].title, page.first);
            EXPECT_STREQ(records[0].mimeType, "audio/mpeg");
        }
    }
}

// A server that ignores RequestedCount answers every request with all the
// children from its starting index on: all are taken from that one answer,
// and the next request (none here) would start after the last one taken.
TEST_F(DlnaServerTest, AServerIgnoringTheRequestedCountIsAskedOnce)
{
    DlnaServerRecord fake;
    ASSERT_TRUE(WaitFor([&] { return FindServer("FakeServer4", fake); }));
    std::vector<DlnaObjectRecord> records(50);
    ASSERT_EQ(DlnaBrowseChildren(&fake, nullptr, records.data(), 50, nullptr), 2);
    DlnaObjectRecord heap = records[1];
    ASSERT_STREQ(heap.title, "Heap");
    // Twenty pages of 50 make up the 1000 children. Page 0 runs from Heap 0001 to Heap 0050, page
    // 19 from Heap 0951 to Heap 1000.
    for (int page = 0; page < 20; ++page)
    {
        SCOPED_TRACE(page);
        ASSERT_EQ(DlnaBrowseChildren(&fake, &heap, records.data(), 50, nullptr), 1000);
        EXPECT_EQ(heap.nextChildIndex, 50 * (page + 1));
        char first[16], last[16];
        std::snprintf(first, sizeof first, "Heap %04d", 50 * page + 1);
        std::snprintf(last, sizeof last, "Heap %04d", 50 * page + 50);
        EXPECT_STREQ(records[0].title, first);
        EXPECT_STREQ(records[49].title, last);
    }
    std::vector<std::string> asked;
    std::ifstream browses(Environment("ZM_DLNA_BROWSES"));
    for (std::string line; std::getline(browses, line);)
        if (line.rfind("BROWSE 4 0/1 ", 0) == 0)
            asked.push_back(line);
    // One logged request, from index 0 for 50 children, has to account for all twenty pages. The
    // log is not cleared between tests, so another test browsing this container would break the
    // check.
    EXPECT_EQ(asked, std::vector<std::string>{"BROWSE 4 0/1 0 50"});
}

// A description past the limits is refused before it is parsed: the parser
// would take its time with the square of the nesting.
TEST_F(DlnaServerTest, DescriptionsPastTheLimitsAreRefused)
{
    const std::string base = Environment("ZM_DLNA_FAKE_BASE");
    ASSERT_FALSE(base.empty());
    std::string reason;
    IXML_Document* document = nullptr;
    DlnaHttpStream first;
    // A good description first, so the refusals below cannot come from a reader that fails at
    // everything. On success the document belongs to the caller, who frees it.
    ASSERT_EQ(ReadDlnaDescription(first, base + "/1/description.xml", &document, reason), 0) << reason;
    ASSERT_NE(document, nullptr);
    ixmlDocument_free(document);

    const struct
    {
        const char* path;
        const char* reason;
    } refused[] = {{"/hostile/big.xml", "larger than"},
                   {"/hostile/long.xml", "larger than"},
                   {"/hostile/deep.xml", "nested deeper"},
                   {"/hostile/slow.xml", "within"},
                   {"/hostile/none.xml", "cannot be read"}};
    for (const auto& one : refused)
    {
        const auto start = std::chrono::steady_clock::now();
        // Neither null nor a real document: only a call that sets the pointer to null when it
        // fails can pass the check below.
        document = reinterpret_cast<IXML_Document*>(1);
        reason.clear();
        DlnaHttpStream stream;
        EXPECT_LT(ReadDlnaDescription(stream, base + one.path, &document, reason), 0) << one.path;
        EXPECT_EQ(document, nullptr) << one.path;
        EXPECT_NE(reason.find(one.reason), std::string::npos) << one.path << ": " << reason;
        // The reader's own time limit plus 5 s of slack. It matters most for the slow description,
        // which has to be given up in the middle.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(kDlnaDescriptionSeconds + 5))
            << one.path;
    }

    // The announced server whose description is 350 KB nested 50,000 deep
    // is refused at once, and never listed; its further answers to the
    // search (three for each) are not read again.
    const std::string huge = Split(Environment("ZM_DLNA_FAKE_IDS"), ',').at(4);
    // Reads the log without locking, so the mutex must be held by whoever calls it: WaitFor holds
    // it for the first use, the lock below for the second.
    const auto refusals = [] {
        return std::count_if(g_reports.log.begin(), g_reports.log.end(), [](const std::string& line) {
            return line.find("/5/description.xml refused: it is larger than") != std::string::npos;
        });
    };
    EXPECT_TRUE(WaitFor([&] { return refusals() > 0; }));
    std::lock_guard<std::mutex> lock(g_reports.mutex);
    EXPECT_EQ(refusals(), 1);
    EXPECT_EQ(g_reports.appeared.count(huge), 0u);
}

// Object ids and titles with XML's own characters and beyond ASCII reach
// the server as they are (else it would answer that there is no such
// object) and come back as they are.
TEST_F(DlnaServerTest, OddIdsAndTitlesGoAndComeBackAsTheyAre)
{
    DlnaServerRecord fake;
    ASSERT_TRUE(WaitFor([&] { return FindServer("FakeServer2", fake); }));
    DlnaObjectRecord odd = Child(fake, nullptr, "Odd");
    // The title has an ampersand, angle brackets, quotes and letters beyond ASCII, and must match
    // after the XML has been decoded.
    DlnaObjectRecord named = Child(fake, &odd, "Grüße & <Ærø> \"vals\"");
    EXPECT_STREQ(named.objectId, "<Ærø> & \"Čajovna\" 'x'");
    std::vector<DlnaObjectRecord> records(5);
    ASSERT_EQ(DlnaBrowseChildren(&fake, &named, records.data(), 5, nullptr), 1);
    EXPECT_STREQ(records[0].title, "Café ☃ & 'Tee'");
    // The id holds the five characters &amp; as plain text. Decoded once too often they would
    // shrink to a single ampersand, and the metadata request below would then ask for a different
    // object.
    EXPECT_STREQ(records[0].objectId, "]]> &amp; ☃");
    std::map<std::string, std::string> properties;
    ASSERT_EQ(DlnaBrowseMetadata(
                  &fake, &records[0],
                  [](const char* name, const char* value, void* context) {
                      (*static_cast<std::map<std::string, std::string>*>(context))[name] = value;
                  },
                  nullptr, &properties),
              0);
    EXPECT_EQ(properties["id"], "]]> &amp; ☃");
    EXPECT_EQ(properties["dc:title"], "Café ☃ & 'Tee'");
}

// A server that takes its time with an answer is waited for (up to the
// limit of 30 s).
TEST_F(DlnaServerTest, ASlowAnswerIsWaitedFor)
{
    DlnaServerRecord fake;
    ASSERT_TRUE(WaitFor([&] { return FindServer("FakeServer2", fake); }));
    DlnaObjectRecord odd = Child(fake, nullptr, "Odd");
    DlnaObjectRecord slow = Child(fake, &odd, "Slow");
    std::vector<DlnaObjectRecord> records(5);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(DlnaBrowseChildren(&fake, &slow, records.data(), 5, nullptr), 1);
    // Shows that the server really did hold back its answer, so the test cannot pass on a quick
    // one.
    EXPECT_GE(MillisecondsSince(start), 5000);
    EXPECT_STREQ(records[0].title, "Late");
}

// A Browse the server answers with a SOAP fault fails, and the log names
// the fault's code.
TEST_F(DlnaServerTest, AFaultFailsTheBrowseAndIsLogged)
{
    DlnaServerRecord fake;
    ASSERT_TRUE(WaitFor([&] { return FindServer("FakeServer2", fake); }));
    // Built by hand, as no browse would return it. It has to be marked a container, since an item
    // is refused before the server is asked.
    DlnaObjectRecord missing = {};
    std::strcpy(missing.objectId, "no such object");
    missing.isContainer = 1;
    std::vector<DlnaObjectRecord> records(5);
    EXPECT_EQ(DlnaBrowseChildren(&fake, &missing, records.data(), 5, nullptr), UPNP_E_BAD_RESPONSE);
    // A failed request does not move the index, so the same page can be asked for again.
    EXPECT_EQ(missing.nextChildIndex, 0);
    std::lock_guard<std::mutex> lock(g_reports.mutex);
    // Counts over the log of the whole run, so a second request anywhere that drew fault 701 would
    // fail this.
    EXPECT_EQ(std::count_if(g_reports.log.begin(), g_reports.log.end(),
                            [](const std::string& line) {
                                return line.find("Browse answered fault 701") != std::string::npos;
                            }),
              1);
}

TEST(XmlNesting, CountsElementsOnly)
{
    // Each text must pass at its depth and fail at one less, which pins the count exactly. Tags
    // inside comments, CDATA, the DOCTYPE or attribute values do not count, and siblings add no
    // depth: four <b/> in an <a> are still 2 deep.
    const struct
    {
        const char* text;
        int depth; // the least limit it keeps within
    } cases[] = {
        {"<a/>", 1},
        {"<?xml version=\"1.0\"?><a><b/><c>t</c></a>", 2},
        {"<a><!-- <b><c><d> --><![CDATA[<b><c>]]></a>", 1},
        {"<!DOCTYPE a [<!ELEMENT a ANY>]><a x=\"<b>\" y='/>'><b></b></a>", 2},
        {"<a><b><c><d></d></c></b></a>", 4},
        {"<a><b/><b/><b/><b/></a>", 2},
    };
    for (const auto& one : cases)
    {
        EXPECT_TRUE(IsXmlNestingWithin(one.text, one.depth)) << one.text;
        EXPECT_FALSE(IsXmlNestingWithin(one.text, one.depth - 1)) << one.text;
    }
    // 65 open elements are one too many. Cutting the last three characters, one <x>, leaves 64,
    // which passes, so the limit is 64. The elements are never closed, which does not matter to
    // the count.
    std::string deep;
    for (int i = 0; i < 65; ++i)
        deep += "<x>";
    EXPECT_FALSE(IsXmlNestingWithin(deep, kMaxDlnaDescriptionDepth));
    deep.resize(deep.size() - 3);
    EXPECT_TRUE(IsXmlNestingWithin(deep, kMaxDlnaDescriptionDepth));
}

// Last: the real server goes away.
TEST_F(DlnaServerTest, ZReportsTheServerGone)
{
    // Copied before the server is stopped, to look up its disappearance by id.
    const std::string id = m_server.serverId;
    const pid_t server = pid_t(std::atol(Environment("ZM_DLNA_SERVER_PID").c_str()));
    // An unset or unreadable variable gives 0, and kill with 0 would signal the test's own process
    // group.
    ASSERT_GT(server, 0);
    ASSERT_EQ(kill(server, SIGTERM), 0);
    EXPECT_TRUE(WaitFor([&] { return g_reports.vanished.count(id) == 1; }));
    DlnaServerRecord gone;
    // Besides being reported, the server must have left the list.
    EXPECT_FALSE(FindServer(kServerName, gone));
}

namespace {

// The glue started again (the suite before stopped it) with a container of
// a fake server that takes every Browse and never answers it.
class DlnaFrozenServerTest : public DlnaServerTest
{
protected:
    void SetUp() override
    {
        // The base set-up is not called: it waits for minidlna, which the test before has stopped,
        // and would run into its time limit. m_server therefore stays empty, and the lookups here
        // name the fake server.
        ASSERT_TRUE(WaitFor([this] { return FindServer("FakeServer2", m_fake); })) << "FakeServer2 never appeared";
        DlnaObjectRecord odd = Child(m_fake, nullptr, "Odd");
        m_frozen = Child(m_fake, &odd, "Frozen");
    }

    // The Browse requests of the frozen container the server took.
    std::string BrowseLine() const { return "BROWSE 2 " + std::string(m_frozen.objectId) + " "; }

    DlnaServerRecord m_fake = {};
    DlnaObjectRecord m_frozen = {};
};

// Runs one Browse on a thread the registry can stop and hands its result over through the promise.
// It keeps only pointers and a reference, so the records and the promise must outlive it.
class BrowsingThread : public VDThread
{
public:
    BrowsingThread(DlnaServerRecord* server, DlnaObjectRecord* parent, std::promise<int32_t>& answer)
        : m_server(server), m_parent(parent), m_answer(answer)
    {
    }
    ExitCode Entry() override
    {
        DlnaObjectRecord records[5];
        // The answer is set before OnExit takes the thread out of the registry, so it is ready by
        // the time the registry counts the thread as ended.
        m_answer.set_value(DlnaBrowseChildren(m_server, m_parent, records, 5, nullptr));
        return nullptr;
    }
    void OnExit() override { LeaveRegistry(); }

private:
    DlnaServerRecord* m_server;
    DlnaObjectRecord* m_parent;
    std::promise<int32_t>& m_answer;
};

} // namespace

// The program's end asks its workers to stop and waits for them: a scan
// waiting on the server does not hold that wait.
TEST_F(DlnaFrozenServerTest, AWorkerAskedToStopEndsItsBrowse)
{
    ThreadRegistry registry;
    std::promise<int32_t> answer;
    // Counted before the worker starts, since its request could otherwise be part of the count
    // already and the wait would see nothing new.
    const size_t before = CountBrowseLines(BrowseLine());
    auto* worker = new BrowsingThread(&m_fake, &m_frozen, answer);
    ASSERT_TRUE(worker->Start());
    ASSERT_TRUE(WaitForBrowseLine(BrowseLine(), before)) << "the Browse never reached the server";
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(registry.StopAllThreads(false));
    // Far below the 30 s limit for an answer, so a Browse that merely timed out could not pass.
    EXPECT_LT(MillisecondsSince(start), 2000) << "the stop waited for the server";
    std::future<int32_t> answered = answer.get_future();
    // A wait of no time at all: the answer has to be there when StopAllThreads returns.
    ASSERT_EQ(answered.wait_for(std::chrono::seconds(0)), std::future_status::ready);
    // A future's value can be taken only once, so it is kept for both checks.
    const int32_t got = answered.get();
    EXPECT_LT(got, 0);
    EXPECT_NE(got, DLNA_ERR_NOT_FOUND) << "a Browse cut short is no end of the children";
}

// Nor does the end of the glue wait for a Browse on any other thread.
TEST_F(DlnaFrozenServerTest, TheEndDoesNotWaitForABrowse)
{
    const size_t before = CountBrowseLines(BrowseLine());
    // The launch policy forces a thread of its own; a deferred call would not start until get, and
    // no request would reach the server.
    std::future<int32_t> browsing = std::async(std::launch::async, [this] {
        DlnaObjectRecord records[5];
        return DlnaBrowseChildren(&m_fake, &m_frozen, records, 5, nullptr);
    });
    ASSERT_TRUE(WaitForBrowseLine(BrowseLine(), before)) << "the Browse never reached the server";
    // Still unanswered after 200 ms, so it is DlnaStop below that ends the Browse and not an early
    // failure.
    ASSERT_EQ(browsing.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
    const auto start = std::chrono::steady_clock::now();
    // This leaves the glue stopped, so a further test of this fixture would have to come before
    // this one. The suite's tear-down calls DlnaStop once more.
    EXPECT_EQ(DlnaStop(), 0);
    EXPECT_LT(MillisecondsSince(start), 2000) << "the end waited for the server";
    ASSERT_EQ(browsing.wait_for(std::chrono::seconds(2)), std::future_status::ready) << "the Browse waited on";
    EXPECT_LT(browsing.get(), 0);
}

// Nor for the description of a server it has just seen, which the server
// took the request for and does not send.
TEST(DlnaFrozenDescription, TheEndDoesNotWaitForADescription)
{
    // This test uses no fixture, so it brings its own configuration and names the interface itself
    // before the glue starts.
    test::ScopedTestConfig config;
    config.Get().Write(wxS("/DLNA/Interface"), wxS("v1"));
    const std::string frozen = Environment("ZM_DLNA_FROZEN");
    ASSERT_FALSE(frozen.empty());
    // The temporary stream is closed at the end of the statement, so the file is written in full
    // before DlnaStart sends a search.
    std::ofstream(frozen) << "description\n";
    const size_t before = CountBrowseLines("HELD ");
    ASSERT_EQ(DlnaStart(), 0);
    // Kept instead of asserted here: a failed assertion would leave the test with the glue running
    // and the file still in place.
    const bool held = WaitForBrowseLine("HELD ", before);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(DlnaStop(), 0);
    const long took = MillisecondsSince(start);
    // Removed before any assertion on the outcome can end the test.
    std::remove(frozen.c_str());
    ASSERT_TRUE(held) << "no description was asked for";
    EXPECT_LT(took, 2000) << "the end waited for the server";
}
