#include "devices/dlna/DlnaGlue.h"

#include "tests/core/ScopedTestConfig.h"

#include <gtest/gtest.h>

#include <upnp/upnp.h>

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <future>
#include <thread>

#include <cstring>
#include <regex>
#include <string>
#include <vector>

namespace {

int CountSockets()
{
    int sockets = 0;
    DIR* folder = opendir("/proc/self/fd");
    while (dirent* entry = folder ? readdir(folder) : nullptr)
    {
        char target[256] = "";
        const std::string path = std::string("/proc/self/fd/") + entry->d_name;
        if (readlink(path.c_str(), target, sizeof target - 1) > 0 && std::strncmp(target, "socket:", 7) == 0)
            ++sockets;
    }
    if (folder)
        closedir(folder);
    return sockets;
}

std::string Sort()
{
    char sort[kDlnaTextSize];
    EXPECT_EQ(DlnaSetOption(DLNA_OPT_GET_SORT, sort), 0);
    return sort;
}

void IgnoreServer(void*, const char*, int32_t) {}

// A server on the loopback that reads the request and sends the answer given
// (by default the head of a long body and its first bytes; empty: nothing),
// then nothing more, holding the connection until it is destroyed.
class StallingServer
{
public:
    explicit StallingServer(std::string answer = "HTTP/1.1 200 OK\r\nContent-Length: 1000000\r\n\r\nfirst bytes")
    {
        m_listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (bind(m_listener, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(m_listener, 1) != 0 ||
            getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this, answer] {
            const int peer = accept(m_listener, nullptr, nullptr);
            char request[4096];
            if (peer >= 0 && recv(peer, request, sizeof request, 0) > 0 && !answer.empty())
                send(peer, answer.data(), answer.size(), MSG_NOSIGNAL);
            m_release.get_future().wait();
            if (peer >= 0)
                close(peer);
        });
    }
    ~StallingServer()
    {
        m_release.set_value();
        if (m_thread.joinable())
            m_thread.join();
        close(m_listener);
    }
    int GetPort() const { return m_port; }

private:
    int m_listener = -1;
    int m_port = 0;
    std::promise<void> m_release;
    std::thread m_thread;
};

std::vector<std::string> g_lines;
void KeepLine(const char* line)
{
    g_lines.emplace_back(line);
}

class DlnaGlueTest : public testing::Test
{
protected:
    DlnaGlueTest() { m_config.Get().Write(wxS("/DLNA/Interface"), wxS("none")); }
    ~DlnaGlueTest() override
    {
        DlnaStop();
        DlnaSetOption(DLNA_OPT_LOG_CALLBACK, nullptr);
    }

    test::ScopedTestConfig m_config;
};

} // namespace

TEST_F(DlnaGlueTest, OptionsCheckTheirValues)
{
    ASSERT_EQ(DlnaSetOption(DLNA_OPT_SET_SORT, const_cast<char*>("+dc:title")), 0);
    struct Case
    {
        int32_t code;
        void* value;
        int32_t expected;
    } cases[] = {
        {DLNA_OPT_SET_SORT, const_cast<char*>("dc:title"), DLNA_ERR_STATE},
        {DLNA_OPT_SET_SORT, nullptr, DLNA_ERR_NULL_ARG},
        {DLNA_OPT_GET_SORT, nullptr, DLNA_ERR_NULL_ARG},
        {DLNA_OPT_VERSION, nullptr, DLNA_ERR_NULL_ARG},
        {DLNA_OPT_DEVICE_PREFS, nullptr, DLNA_ERR_NULL_ARG},
        {DLNA_OPT_GET_URL_MODE, nullptr, DLNA_ERR_NULL_ARG},
        {DLNA_OPT_HTTP_PORT, DlnaIntValue(0), DLNA_ERR_STATE},
        {DLNA_OPT_HTTP_PORT, DlnaIntValue(65536), DLNA_ERR_STATE},
        {DLNA_OPT_HTTP_PORT, DlnaIntValue(-1), DLNA_ERR_STATE},
        {DLNA_OPT_HTTP_PORT, DlnaIntValue(65535), 0},
        {DLNA_OPT_SERVER_CALLBACK, nullptr, 0},
        {DLNA_OPT_MIME_LIST, nullptr, 0},
        {DLNA_OPT_SET_URL_MODE, DlnaIntValue(1), 0},
        {11, nullptr, DLNA_ERR_BAD_OPTION},
        {-1, nullptr, DLNA_ERR_BAD_OPTION},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DlnaSetOption(c.code, c.value), c.expected) << "option " << c.code;
    EXPECT_EQ(Sort(), "+dc:title");

    int32_t version[2] = {-1, -1};
    EXPECT_EQ(DlnaSetOption(DLNA_OPT_VERSION, version), 0);
    EXPECT_EQ(version[0], 1);
    EXPECT_EQ(version[1], 0);
    int32_t mode = 0;
    EXPECT_EQ(DlnaSetOption(DLNA_OPT_GET_URL_MODE, &mode), 0);
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(DlnaSetOption(DLNA_OPT_SET_URL_MODE, DlnaIntValue(0)), 0);
}

TEST_F(DlnaGlueTest, StopPutsTheOptionsBack)
{
    ASSERT_EQ(DlnaStart(), 0);
    EXPECT_EQ(DlnaStart(), DLNA_ERR_STATE);
    DlnaServerCallbackOption server = {&IgnoreServer, this};
    const uint8_t prefs[kDlnaDevicePrefsSize] = {9, 9, 9, 9, 9, 9, 9};
    ASSERT_EQ(DlnaSetOption(DLNA_OPT_SERVER_CALLBACK, &server), 0);
    ASSERT_EQ(DlnaSetOption(DLNA_OPT_SET_SORT, const_cast<char*>("-dc:date")), 0);
    ASSERT_EQ(DlnaSetOption(DLNA_OPT_HTTP_PORT, DlnaIntValue(9000)), 0);
    ASSERT_EQ(DlnaSetOption(DLNA_OPT_DEVICE_PREFS, const_cast<uint8_t*>(prefs)), 0);
    ASSERT_EQ(DlnaSetOption(DLNA_OPT_MIME_LIST, const_cast<char*>("audio/mpeg")), 0);
    ASSERT_EQ(DlnaSetOption(DLNA_OPT_LOG_CALLBACK, reinterpret_cast<void*>(&KeepLine)), 0);
    ASSERT_EQ(DlnaStop(), 0);
    EXPECT_EQ(DlnaStop(), DLNA_ERR_STATE);

    EXPECT_EQ(Sort(), "");
    DlnaOptionValues options;
    DlnaReadOptions(&options);
    EXPECT_EQ(options.httpPort, 8888);
    const uint8_t defaults[kDlnaDevicePrefsSize] = {0, 20, 5, 2, 1, 10, 1};
    EXPECT_EQ(std::memcmp(options.devicePrefs, defaults, sizeof defaults), 0);
    EXPECT_EQ(options.serverCallback, nullptr);
    EXPECT_EQ(options.serverContext, nullptr);
    EXPECT_EQ(options.hasMimeList, 0);
    EXPECT_EQ(options.logCallback, &KeepLine);
}

TEST_F(DlnaGlueTest, NothingToBrowseWithoutDiscovery)
{
    ASSERT_EQ(DlnaStart(), 0);
    DlnaServerRecord servers[2];
    EXPECT_EQ(DlnaListServers(servers, 2), DLNA_ERR_NOT_FOUND);
    EXPECT_EQ(DlnaListServers(servers, 0), DLNA_ERR_STATE);
    EXPECT_EQ(DlnaListServers(nullptr, 2), DLNA_ERR_STATE);
    DlnaServerRecord server = {};
    std::strcpy(server.serverId, "4d696e69-444c-164e-9d41-000000000000");
    DlnaObjectRecord records[3];
    DlnaObjectRecord item = {};
    EXPECT_EQ(DlnaBrowseChildren(&server, nullptr, records, 3, nullptr), DLNA_ERR_NOT_FOUND);
    EXPECT_EQ(DlnaBrowseChildren(&server, nullptr, records, 0, nullptr), DLNA_ERR_STATE);
    EXPECT_EQ(DlnaBrowseChildren(&server, &item, records, 3, nullptr), DLNA_ERR_STATE);
    EXPECT_EQ(DlnaBrowseChildren(nullptr, nullptr, records, 3, nullptr), DLNA_ERR_NULL_ARG);
    EXPECT_EQ(DlnaBrowseMetadata(&server, &item, nullptr, nullptr, nullptr), DLNA_ERR_STATE);
    DlnaStreamHandle* handle = nullptr;
    std::strcpy(item.resourceUrl, "file:///etc/passwd");
    EXPECT_EQ(DlnaOpenItemStream(&item, &handle), UPNP_E_INVALID_URL);
    EXPECT_EQ(handle, nullptr);
    char buffer[16];
    DlnaStreamHandle stranger = {};
    EXPECT_EQ(DlnaReadItemStream(&stranger, buffer, sizeof buffer), DLNA_ERR_STATE);
    EXPECT_EQ(DlnaCloseItemStream(&stranger), DLNA_ERR_STATE);
    EXPECT_EQ(DlnaCloseItemStream(nullptr), DLNA_ERR_NULL_ARG);
}

TEST_F(DlnaGlueTest, AMissingInterfaceOpensNothing)
{
    m_config.Get().Write(wxS("/DLNA/Interface"), wxS("zm-missing0"));
    const int before = CountSockets();
    EXPECT_LT(DlnaStart(), 0);
    EXPECT_EQ(CountSockets(), before);
    EXPECT_EQ(DlnaStop(), DLNA_ERR_STATE);
}

TEST_F(DlnaGlueTest, LogLinesHaveTimeModuleLevelAndThread)
{
    g_lines.clear();
    DlnaLogSink("dlna", DLNA_LOG_WARN, "dropped %d", 3);
    EXPECT_TRUE(g_lines.empty());
    ASSERT_EQ(DlnaSetOption(DLNA_OPT_LOG_CALLBACK, reinterpret_cast<void*>(&KeepLine)), 0);
    DlnaLogSink("dlna", DLNA_LOG_WARN, "seen %s", "P3TestServer");
    DlnaLogSink(nullptr, 4, "odd");
    DlnaLogSink("dlna", DLNA_LOG_ERR, "%s", std::string(5000, 'x').c_str());
    ASSERT_EQ(g_lines.size(), 3u);
    const std::regex form(R"(\[\d\d:\d\d:\d\d:\d{6}\] dlna-WARN\[[^:\]]*:\d+\]: seen P3TestServer\n)");
    EXPECT_TRUE(std::regex_match(g_lines[0], form)) << g_lines[0];
    const std::regex bare(R"(\[\d\d:\d\d:\d\d:\d{6}\] UNKNOWN-LEVEL\[[^:\]]*:\d+\]: odd\n)");
    EXPECT_TRUE(std::regex_match(g_lines[1], bare)) << g_lines[1];
    EXPECT_EQ(g_lines[2].size(), 4095u);
    EXPECT_EQ(g_lines[2].back(), '\n');
}

// The end of the glue does not wait out a server that stalled in the middle
// of a body someone is reading.
TEST_F(DlnaGlueTest, StopDoesNotWaitForAStalledServer)
{
    StallingServer server;
    ASSERT_GT(server.GetPort(), 0);
    ASSERT_EQ(DlnaStart(), 0);
    DlnaObjectRecord item = {};
    std::snprintf(item.resourceUrl, sizeof item.resourceUrl, "http://127.0.0.1:%d/song.mp3", server.GetPort());
    DlnaStreamHandle* handle = nullptr;
    ASSERT_EQ(DlnaOpenItemStream(&item, &handle), 0);
    char buffer[64];
    ASSERT_EQ(DlnaReadItemStream(handle, buffer, sizeof buffer), 11);
    std::promise<int32_t> waiting;
    std::thread reader([&] { waiting.set_value(DlnaReadItemStream(handle, buffer, sizeof buffer)); });
    // The reader waits on the stalled server.
    std::future<int32_t> read = waiting.get_future();
    ASSERT_EQ(read.wait_for(std::chrono::milliseconds(500)), std::future_status::timeout);

    const auto before = std::chrono::steady_clock::now();
    EXPECT_EQ(DlnaStop(), 0);
    const auto took = std::chrono::steady_clock::now() - before;
    reader.join();
    EXPECT_LT(read.get(), 0);
    EXPECT_LT(took, std::chrono::seconds(5)) << "the end waited for the stalled server";
}

// Nor does it wait out a server that took the connection and does not answer
// while a stream of it is still opening: the opening fails at once.
TEST_F(DlnaGlueTest, StopDoesNotWaitForAServerThatDoesNotAnswer)
{
    StallingServer server("");
    ASSERT_GT(server.GetPort(), 0);
    ASSERT_EQ(DlnaStart(), 0);
    DlnaObjectRecord item = {};
    std::snprintf(item.resourceUrl, sizeof item.resourceUrl, "http://127.0.0.1:%d/clip.mp4", server.GetPort());
    DlnaStreamHandle* handle = nullptr;
    std::future<int32_t> opening = std::async(std::launch::async, [&] { return DlnaOpenItemStream(&item, &handle); });
    ASSERT_EQ(opening.wait_for(std::chrono::milliseconds(500)), std::future_status::timeout);

    const auto before = std::chrono::steady_clock::now();
    EXPECT_EQ(DlnaStop(), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(5)) << "the end waited for the server";
    ASSERT_EQ(opening.wait_for(std::chrono::seconds(5)), std::future_status::ready) << "the opening waited on";
    EXPECT_NE(opening.get(), 0);
    EXPECT_EQ(handle, nullptr);
}
