/*
 * Exercises the DLNA glue through its plain functions (options, start and stop, browsing, item
 * streams, log lines) and the SOAP code that writes action requests and reads their answers. The
 * glue's state belongs to the process, not to an object, so the fixture chooses the interface
 * before each test and stops the glue and removes the log callback after it. The tests on stalled
 * servers share one pattern: start a transfer on a loopback server that falls silent, make sure
 * that it hangs, then stop and measure how long that took. The SOAP tests need no started glue and
 * work on strings and ixml documents alone.
 */
#include "devices/dlna/DlnaGlue.h"

#include "devices/dlna/DlnaSoap.h"

#include "core/ThreadRegistry.h"
#include "core/VDThread.h"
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

// Counts the entries of /proc/self/fd whose link reads "socket:[...]". The descriptor that
// opendir() itself holds is in the list too, but links to a folder and so is not counted. Without
// /proc the result is 0.
int CountSockets()
{
    int sockets = 0;
    DIR* folder = opendir("/proc/self/fd");
    while (dirent* entry = folder ? readdir(folder) : nullptr)
    {
        // readlink() writes no terminating zero. The array starts zeroed and its last byte is kept
        // out of the call, so the text always ends.
        char target[256] = "";
        const std::string path = std::string("/proc/self/fd/") + entry->d_name;
        if (readlink(path.c_str(), target, sizeof target - 1) > 0 && std::strncmp(target, "socket:", 7) == 0)
            ++sockets;
    }
    if (folder)
        closedir(folder);
    return sockets;
}

// Reads the option back through the glue; the buffer must have room for kDlnaTextSize characters,
// as the call is told no size.
std::string Sort()
{
    char sort[kDlnaTextSize];
    EXPECT_EQ(DlnaSetOption(DLNA_OPT_GET_SORT, sort), 0);
    return sort;
}

// Gives the option a callback that is not null; what it would be told does not matter here.
void IgnoreServer(void*, const char*, int32_t) {}

// A server on the loopback that reads the request and sends the answer given
// (by default the head of a long body and its first bytes; empty: nothing),
// then nothing more, holding the connection until it is destroyed.
class StallingServer
{
public:
    // The default answer promises 1,000,000 bytes and delivers 11, so a client gets a good start
    // and then waits for the rest.
    explicit StallingServer(std::string answer = "HTTP/1.1 200 OK\r\nContent-Length: 1000000\r\n\r\nfirst bytes")
    {
        m_listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        // The port stays 0 in the zeroed address, so the system picks a free one and getsockname()
        // reads it back. If a step fails, m_port remains 0 and no thread starts, which is why the
        // tests check GetPort() first.
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (bind(m_listener, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(m_listener, 1) != 0 ||
            getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        m_port = ntohs(address.sin_port);
        // The answer is captured by value, because the constructor's parameter is gone while the
        // thread still runs.
        m_thread = std::thread([this, answer] {
            const int peer = accept(m_listener, nullptr, nullptr);
            char request[4096];
            // One read is enough, as the request's content does not matter. MSG_NOSIGNAL turns a
            // connection the client has closed into an error instead of a SIGPIPE that would end
            // the test program.
            if (peer >= 0 && recv(peer, request, sizeof request, 0) > 0 && !answer.empty())
                send(peer, answer.data(), answer.size(), MSG_NOSIGNAL);
            // Holds the connection open. Closing it here would tell the client that the transfer
            // is over, and nothing would stall.
            m_release.get_future().wait();
            if (peer >= 0)
                close(peer);
        });
    }
    ~StallingServer()
    {
        // The release must come before the join, since the thread waits for it. The listening
        // socket is closed last because the thread uses it in accept().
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

// Global because the log callback is handed the line only, with no context pointer to reach a
// test's own object.
std::vector<std::string> g_lines;
void KeepLine(const char* line)
{
    g_lines.emplace_back(line);
}

class DlnaGlueTest : public testing::Test
{
protected:
    // Written before a test can call DlnaStart(), which then succeeds with no discovery running.
    DlnaGlueTest() { m_config.Get().Write(wxS("/DLNA/Interface"), wxS("none")); }
    ~DlnaGlueTest() override
    {
        // The result is ignored: a test that never started the glue, or has stopped it already,
        // gets DLNA_ERR_STATE here. The log callback is cleared separately because a stop leaves
        // it set.
        DlnaStop();
        DlnaSetOption(DLNA_OPT_LOG_CALLBACK, nullptr);
    }

    // Members are destroyed after the destructor's body, so the test configuration is still in
    // place during the DlnaStop() there.
    test::ScopedTestConfig m_config;
};

} // namespace

TEST_F(DlnaGlueTest, OptionsCheckTheirValues)
{
    // A valid value first, so that the refused ones in the table have something to leave
    // unchanged; the check after the loop still finds "+dc:title".
    ASSERT_EQ(DlnaSetOption(DLNA_OPT_SET_SORT, const_cast<char*>("+dc:title")), 0);
    // A sort criterion needs its sign, so "dc:title" is refused. Ports are tried at the edges: 0
    // and 65536 fail, 65535 passes. Null is an error where a value is read or written through the
    // pointer, but is accepted for the server callback and the MIME list. The codes 11 and -1 name
    // no option.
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

    // Starts at -1 in both places, so the 1 and the 0 below can only have been written by the
    // call.
    int32_t version[2] = {-1, -1};
    EXPECT_EQ(DlnaSetOption(DLNA_OPT_VERSION, version), 0);
    EXPECT_EQ(version[0], 1);
    EXPECT_EQ(version[1], 0);
    // The table's last accepted row set the mode to 1; starting from 0 shows that the call really
    // delivers it.
    int32_t mode = 0;
    EXPECT_EQ(DlnaSetOption(DLNA_OPT_GET_URL_MODE, &mode), 0);
    EXPECT_EQ(mode, 1);
    // The mode would outlast this test, so it goes back to 0.
    EXPECT_EQ(DlnaSetOption(DLNA_OPT_SET_URL_MODE, DlnaIntValue(0)), 0);
}

TEST_F(DlnaGlueTest, StopPutsTheOptionsBack)
{
    ASSERT_EQ(DlnaStart(), 0);
    // A second start is refused and leaves the glue running, as the successful stop further down
    // shows.
    EXPECT_EQ(DlnaStart(), DLNA_ERR_STATE);
    DlnaServerCallbackOption server = {&IgnoreServer, this};
    // A 9 occurs nowhere in the defaults compared below, so each byte has to be put back.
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
    // Reads the values in one go, among them those that have no option code for reading in this
    // test.
    DlnaOptionValues options;
    DlnaReadOptions(&options);
    EXPECT_EQ(options.httpPort, 8888);
    const uint8_t defaults[kDlnaDevicePrefsSize] = {0, 20, 5, 2, 1, 10, 1};
    EXPECT_EQ(std::memcmp(options.devicePrefs, defaults, sizeof defaults), 0);
    EXPECT_EQ(options.serverCallback, nullptr);
    EXPECT_EQ(options.serverContext, nullptr);
    EXPECT_EQ(options.hasMimeList, 0);
    // The one exception: the log callback survives the stop, so lines written after it still have
    // somewhere to go.
    EXPECT_EQ(options.logCallback, &KeepLine);
}

TEST_F(DlnaGlueTest, NothingToBrowseWithoutDiscovery)
{
    ASSERT_EQ(DlnaStart(), 0);
    DlnaServerRecord servers[2];
    // DLNA_ERR_NOT_FOUND answers a proper question when no server is known. A capacity of 0 or a
    // missing array is an error of the caller and gives DLNA_ERR_STATE.
    EXPECT_EQ(DlnaListServers(servers, 2), DLNA_ERR_NOT_FOUND);
    EXPECT_EQ(DlnaListServers(servers, 0), DLNA_ERR_STATE);
    EXPECT_EQ(DlnaListServers(nullptr, 2), DLNA_ERR_STATE);
    DlnaServerRecord server = {};
    std::strcpy(server.serverId, "4d696e69-444c-164e-9d41-000000000000");
    DlnaObjectRecord records[3];
    DlnaObjectRecord item = {};
    // A null object is accepted and the call gets as far as looking for the server. The zeroed
    // record two lines below is refused with DLNA_ERR_STATE instead, and a null server with
    // DLNA_ERR_NULL_ARG.
    EXPECT_EQ(DlnaBrowseChildren(&server, nullptr, records, 3, nullptr), DLNA_ERR_NOT_FOUND);
    EXPECT_EQ(DlnaBrowseChildren(&server, nullptr, records, 0, nullptr), DLNA_ERR_STATE);
    EXPECT_EQ(DlnaBrowseChildren(&server, &item, records, 3, nullptr), DLNA_ERR_STATE);
    EXPECT_EQ(DlnaBrowseChildren(nullptr, nullptr, records, 3, nullptr), DLNA_ERR_NULL_ARG);
    EXPECT_EQ(DlnaBrowseMetadata(&server, &item, nullptr, nullptr, nullptr), DLNA_ERR_STATE);
    DlnaStreamHandle* handle = nullptr;
    std::strcpy(item.resourceUrl, "file:///etc/passwd");
    // A URL that is not HTTP is turned down before any stream exists, so the handle stays null.
    EXPECT_EQ(DlnaOpenItemStream(&item, &handle), UPNP_E_INVALID_URL);
    EXPECT_EQ(handle, nullptr);
    char buffer[16];
    // A handle that DlnaOpenItemStream() never gave out: reading and closing both refuse it.
    DlnaStreamHandle stranger = {};
    EXPECT_EQ(DlnaReadItemStream(&stranger, buffer, sizeof buffer), DLNA_ERR_STATE);
    EXPECT_EQ(DlnaCloseItemStream(&stranger), DLNA_ERR_STATE);
    EXPECT_EQ(DlnaCloseItemStream(nullptr), DLNA_ERR_NULL_ARG);
}

TEST_F(DlnaGlueTest, AMissingInterfaceOpensNothing)
{
    // Replaces the fixture's "none" with an interface the system does not have, so the start
    // itself must fail.
    m_config.Get().Write(wxS("/DLNA/Interface"), wxS("zm-missing0"));
    const int before = CountSockets();
    EXPECT_LT(DlnaStart(), 0);
    // The same number as before shows that a failed start leaves no socket open; the stop after it
    // finds nothing started.
    EXPECT_EQ(CountSockets(), before);
    EXPECT_EQ(DlnaStop(), DLNA_ERR_STATE);
}

TEST_F(DlnaGlueTest, LogLinesHaveTimeModuleLevelAndThread)
{
    g_lines.clear();
    // No callback is set yet, so this line is dropped and not kept for later.
    DlnaLogSink("dlna", DLNA_LOG_WARN, "dropped %d", 3);
    EXPECT_TRUE(g_lines.empty());
    ASSERT_EQ(DlnaSetOption(DLNA_OPT_LOG_CALLBACK, reinterpret_cast<void*>(&KeepLine)), 0);
    DlnaLogSink("dlna", DLNA_LOG_WARN, "seen %s", "P3TestServer");
    // Without a module the line has no "module-" part before the level, and a level without a name
    // is written as UNKNOWN-LEVEL.
    DlnaLogSink(nullptr, 4, "odd");
    DlnaLogSink("dlna", DLNA_LOG_ERR, "%s", std::string(5000, 'x').c_str());
    ASSERT_EQ(g_lines.size(), 3u);
    const std::regex form(R"(\[\d\d:\d\d:\d\d:\d{6}\] dlna-WARN\[[^:\]]*:\d+\]: seen P3TestServer\n)");
    EXPECT_TRUE(std::regex_match(g_lines[0], form)) << g_lines[0];
    const std::regex bare(R"(\[\d\d:\d\d:\d\d:\d{6}\] UNKNOWN-LEVEL\[[^:\]]*:\d+\]: odd\n)");
    EXPECT_TRUE(std::regex_match(g_lines[1], bare)) << g_lines[1];
    // The 5,000 characters are cut so that the whole line, prefix and newline included, has 4,095.
    // The newline survives the cut.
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
    // The length of "first bytes": a read returns what has arrived and does not wait to fill the
    // 64 bytes.
    ASSERT_EQ(DlnaReadItemStream(handle, buffer, sizeof buffer), 11);
    std::promise<int32_t> waiting;
    std::thread reader([&] { waiting.set_value(DlnaReadItemStream(handle, buffer, sizeof buffer)); });
    // The reader waits on the stalled server.
    std::future<int32_t> read = waiting.get_future();
    // Half a second without a result shows that the second read is really blocked. Without this
    // check the stop could pass with no transfer to interrupt.
    ASSERT_EQ(read.wait_for(std::chrono::milliseconds(500)), std::future_status::timeout);

    const auto before = std::chrono::steady_clock::now();
    EXPECT_EQ(DlnaStop(), 0);
    const auto took = std::chrono::steady_clock::now() - before;
    // The thread uses the test's buffer and handle by reference, so it has to end before they go.
    reader.join();
    // The interrupted read gives a negative value, neither a byte count nor 0.
    EXPECT_LT(read.get(), 0);
    EXPECT_LT(took, std::chrono::seconds(5)) << "the end waited for the stalled server";
}

// Nor does it wait out a server that took the connection and does not answer
// while a stream of it is still opening: the opening fails at once.
TEST_F(DlnaGlueTest, StopDoesNotWaitForAServerThatDoesNotAnswer)
{
    // With an empty answer the server accepts and reads the request but sends nothing, so the
    // client never sees a response head.
    StallingServer server("");
    ASSERT_GT(server.GetPort(), 0);
    ASSERT_EQ(DlnaStart(), 0);
    DlnaObjectRecord item = {};
    std::snprintf(item.resourceUrl, sizeof item.resourceUrl, "http://127.0.0.1:%d/clip.mp4", server.GetPort());
    DlnaStreamHandle* handle = nullptr;
    // Opening blocks until the server answers, so it runs on a thread of its own while the test
    // calls the stop.
    std::future<int32_t> opening = std::async(std::launch::async, [&] { return DlnaOpenItemStream(&item, &handle); });
    ASSERT_EQ(opening.wait_for(std::chrono::milliseconds(500)), std::future_status::timeout);

    const auto before = std::chrono::steady_clock::now();
    EXPECT_EQ(DlnaStop(), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(5)) << "the end waited for the server";
    // A bounded wait before get(), which would otherwise block for as long as the opening does.
    ASSERT_EQ(opening.wait_for(std::chrono::seconds(5)), std::future_status::ready) << "the opening waited on";
    EXPECT_NE(opening.get(), 0);
    EXPECT_EQ(handle, nullptr);
}

namespace {

// The service type, which serves both as the namespace of the action element and as the first part
// of the SOAPACTION header.
const char* const kDirectory = "urn:schemas-upnp-org:service:ContentDirectory:1";

// The text of the element's first child named so; null when there is none.
const char* ChildValue(IXML_Node* parent, const char* name)
{
    // An element without content gives "", so a caller can tell it from a missing one. The text
    // belongs to the document and is valid only until that is freed.
    for (IXML_Node* child = ixmlNode_getFirstChild(parent); child; child = ixmlNode_getNextSibling(child))
        if (ixmlNode_getNodeType(child) == eELEMENT_NODE && std::strcmp(ixmlNode_getNodeName(child), name) == 0)
        {
            IXML_Node* text = ixmlNode_getFirstChild(child);
            return text ? ixmlNode_getNodeValue(text) : "";
        }
    return nullptr;
}

} // namespace

// The request goes as a control point sends it, every value arriving as
// it was given whatever characters it holds.
TEST(DlnaSoap, TheRequestCarriesTheArgumentsAsGiven)
{
    // The values hold what XML treats specially: angle brackets, quotes, the end of a CDATA
    // section, a comment, a tab and letters outside ASCII. The "&amp;" in Note must arrive as
    // those five characters, so its ampersand has to be escaped again. An empty value must still
    // be sent.
    const DlnaActionArguments arguments = {{"ObjectID", "<Ærø> & \"Čajovna\" 'x' ]]>"},
                                           {"BrowseFlag", "BrowseDirectChildren"},
                                           {"Filter", "@id,dc:title"},
                                           {"StartingIndex", "0"},
                                           {"RequestedCount", "50"},
                                           {"SortCriteria", ""},
                                           {"Note", "&amp; ☃ \t<!-- -->"}};
    const DlnaHttpPost post = MakeDlnaActionPost("Browse", kDirectory, arguments);
    EXPECT_EQ(post.headers, (std::vector<std::string>{
                                "Content-Type: text/xml; charset=\"utf-8\"",
                                "SOAPACTION: \"urn:schemas-upnp-org:service:ContentDirectory:1#Browse\""}));

    // Parsing the body again compares values after unescaping, so the test does not depend on
    // which of the valid spellings the request uses.
    IXML_Document* document = nullptr;
    ASSERT_EQ(ixmlParseBufferEx(post.body.c_str(), &document), IXML_SUCCESS) << post.body;
    IXML_Node* envelope = ixmlNode_getFirstChild(reinterpret_cast<IXML_Node*>(document));
    ASSERT_NE(envelope, nullptr);
    EXPECT_STREQ(ixmlNode_getLocalName(envelope), "Envelope");
    EXPECT_STREQ(ixmlNode_getNamespaceURI(envelope), "http://schemas.xmlsoap.org/soap/envelope/");
    IXML_NodeList* actions = ixmlDocument_getElementsByTagName(document, "u:Browse");
    ASSERT_NE(actions, nullptr);
    IXML_Node* action = ixmlNodeList_item(actions, 0);
    // Frees the list only; its nodes belong to the document, so the action stays usable.
    ixmlNodeList_free(actions);
    EXPECT_STREQ(ixmlNode_getLocalName(ixmlNode_getParentNode(action)), "Body");
    EXPECT_STREQ(ixmlNode_getNamespaceURI(action), kDirectory);
    IXML_Node* argument = ixmlNode_getFirstChild(action);
    // Walks the arguments and the action's children side by side, so the order is checked as well
    // as names and values. A child left over at the end would be an argument nobody gave.
    for (const auto& given : arguments)
    {
        ASSERT_NE(argument, nullptr) << given.first;
        EXPECT_STREQ(ixmlNode_getNodeName(argument), given.first);
        // An empty argument, such as SortCriteria, has no text node; that counts as "".
        IXML_Node* text = ixmlNode_getFirstChild(argument);
        EXPECT_EQ(text ? ixmlNode_getNodeValue(text) : "", given.second) << given.first;
        argument = ixmlNode_getNextSibling(argument);
    }
    EXPECT_EQ(argument, nullptr);
    ixmlDocument_free(document);
}

// An answer becomes a document of the action's response alone; a SOAP
// fault, another status or anything but the response fails, the fault
// naming its code.
TEST(DlnaSoap, AnswersAreReadIntoTheResponse)
{
    const std::string open = "<?xml version=\"1.0\"?>\n<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                             "s:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\">";
    // The start tag takes 76 characters, so the first 80 that the "cut short" row keeps end within
    // "<Result>", at "<Res".
    const std::string response = "<u:BrowseResponse xmlns:u=\"urn:schemas-upnp-org:service:ContentDirectory:1\">"
                                 "<Result>&lt;DIDL-Lite&gt;Ærø &amp; ☃&lt;/DIDL-Lite&gt;</Result>"
                                 "<TotalMatches>7</TotalMatches></u:BrowseResponse>";
    const std::string fault = "<s:Fault><faultcode>s:Client</faultcode><faultstring>UPnPError</faultstring><detail>"
                              "<UPnPError xmlns=\"urn:schemas-upnp-org:control-1-0\"><errorCode>701</errorCode>"
                              "<errorDescription>No such object</errorDescription></UPnPError></detail></s:Fault>";
    const struct
    {
        const char* name;
        long status;
        std::string answer;
        int expected;
        // Only the row with a SOAP fault has a code, the 701 of its errorCode element; the other
        // failures must report 0.
        int faultCode;
    } cases[] = {
        {"plain", 200, open + "<s:Body>" + response + "</s:Body></s:Envelope>", UPNP_E_SUCCESS, 0},
        {"with a header", 200, open + "<s:Header><Result>no</Result></s:Header>\n<s:Body>\n" + response +
                                   "\n</s:Body></s:Envelope>", UPNP_E_SUCCESS, 0},
        {"fault", 500, open + "<s:Body>" + fault + "</s:Body></s:Envelope>", UPNP_E_BAD_RESPONSE, 701},
        {"error status", 500, open + "<s:Body>" + response + "</s:Body></s:Envelope>", UPNP_E_BAD_RESPONSE, 0},
        {"not found", 404, "<html>Not found</html>", UPNP_E_BAD_RESPONSE, 0},
        {"another action's", 200,
         open + "<s:Body><u:GetSortCapabilitiesResponse xmlns:u=\"urn:x\"><SortCaps>dc:title</SortCaps>"
                "</u:GetSortCapabilitiesResponse></s:Body></s:Envelope>", UPNP_E_BAD_RESPONSE, 0},
        {"no envelope", 200, response, UPNP_E_BAD_RESPONSE, 0},
        {"empty body", 200, open + "<s:Body></s:Body></s:Envelope>", UPNP_E_BAD_RESPONSE, 0},
        {"empty", 200, "", UPNP_E_BAD_RESPONSE, 0},
        {"cut short", 200, open + "<s:Body>" + response.substr(0, 80), UPNP_E_BAD_RESPONSE, 0},
    };
    for (const auto& one : cases)
    {
        // The document starts as a pointer that is not null and the code as -1, so a failing call
        // is seen to set both itself.
        IXML_Document* document = reinterpret_cast<IXML_Document*>(1);
        int code = -1;
        EXPECT_EQ(ReadDlnaActionAnswer("Browse", one.status, one.answer, &document, code), one.expected) << one.name;
        EXPECT_EQ(code, one.faultCode) << one.name;
        if (one.expected != UPNP_E_SUCCESS)
        {
            EXPECT_EQ(document, nullptr) << one.name;
            // A failed read hands over no document, so there is nothing to look at or free.
            continue;
        }
        ASSERT_NE(document, nullptr) << one.name;
        IXML_Node* root = ixmlNode_getFirstChild(reinterpret_cast<IXML_Node*>(document));
        ASSERT_NE(root, nullptr) << one.name;
        EXPECT_STREQ(ixmlNode_getLocalName(root), "BrowseResponse") << one.name;
        // The response has no sibling, so neither the envelope nor its header came along.
        EXPECT_EQ(ixmlNode_getNextSibling(root), nullptr) << one.name;
        EXPECT_STREQ(ChildValue(root, "Result"), "<DIDL-Lite>Ærø & ☃</DIDL-Lite>") << one.name;
        EXPECT_STREQ(ChildValue(root, "TotalMatches"), "7") << one.name;
        IXML_NodeList* results = ixmlDocument_getElementsByTagName(document, "Result");
        ASSERT_NE(results, nullptr) << one.name;
        // The row with a header has a Result element there too; a count of 1 shows that only the
        // one in the body was kept.
        EXPECT_EQ(ixmlNodeList_length(results), 1u) << one.name;
        ixmlNodeList_free(results);
        ixmlDocument_free(document);
    }
}

namespace {

// A worker opening a stream of a server.
class OpeningThread : public VDThread
{
public:
    // The item is copied, but the promise is only referred to, so it must outlive the worker.
    OpeningThread(const DlnaObjectRecord& item, std::promise<int32_t>& answer) : m_item(item), m_answer(answer) {}
    ExitCode Entry() override
    {
        DlnaStreamHandle* handle = nullptr;
        const int32_t opened = DlnaOpenItemStream(&m_item, &handle);
        // A stream that did open is closed at once, so the worker leaves none behind; the answer
        // is set after that.
        if (opened == 0)
            DlnaCloseItemStream(handle);
        m_answer.set_value(opened);
        return nullptr;
    }
    void OnExit() override { LeaveRegistry(); }

private:
    DlnaObjectRecord m_item;
    std::promise<int32_t>& m_answer;
};

} // namespace

// The program's end asks its workers to stop before it ends the glue: a
// worker waiting on a server that took the connection and does not answer
// does not hold that wait.
TEST_F(DlnaGlueTest, AWorkerAskedToStopEndsItsTransfer)
{
    StallingServer server("");
    ASSERT_GT(server.GetPort(), 0);
    ASSERT_EQ(DlnaStart(), 0);
    DlnaObjectRecord item = {};
    std::snprintf(item.resourceUrl, sizeof item.resourceUrl, "http://127.0.0.1:%d/clip.mp4", server.GetPort());
    // Created before the worker, so it is there when the worker starts.
    ThreadRegistry registry;
    std::promise<int32_t> answer;
    std::future<int32_t> answered = answer.get_future();
    auto* worker = new OpeningThread(item, answer);
    ASSERT_TRUE(worker->Start());
    ASSERT_EQ(answered.wait_for(std::chrono::milliseconds(500)), std::future_status::timeout);

    const auto before = std::chrono::steady_clock::now();
    // The glue is still running at this point, so it is the request to the worker that ends the
    // transfer, not DlnaStop(), which comes only in the fixture's destructor.
    EXPECT_TRUE(registry.StopAllThreads(false));
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(2)) << "the stop waited for the server";
    // A wait of zero seconds: the worker's answer must already be there when StopAllThreads()
    // returns, so asking it to stop later would not be enough.
    ASSERT_EQ(answered.wait_for(std::chrono::seconds(0)), std::future_status::ready);
    EXPECT_LT(answered.get(), 0);
}
