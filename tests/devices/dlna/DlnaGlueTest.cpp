#include "devices/dlna/DlnaGlue.h"

#include "tests/core/ScopedTestConfig.h"

#include <gtest/gtest.h>

#include <upnp/upnp.h>

#include <dirent.h>
#include <unistd.h>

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
