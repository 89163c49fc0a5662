// The recognition client against the service's stand-in on 127.0.0.1: device
// registration, the hosts and client ids chosen by the settings, exchanges
// that break, cancels, the album lookups and submissions.
#include "properties/lookup/RoviClient.h"

#include "cd/CDAlbumInfo.h"
#include "cd/CDToc.h"
#include "core/ExchangeLimits.h"
#include "core/ProgramFolders.h"
#include "core/SharedSettings.h"
#include "properties/lookup/CDAlbumSubmission.h"
#include "tests/core/Sandbox.h"
#include "tests/properties/lookup/FakeRecognitionService.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/filename.h>

#include <chrono>
#include <future>
#include <thread>

#include <sys/stat.h>

namespace {

using test::FakeRecognitionService;

// The disc lookup "C" is answered with an album of three discs and the text query "X" with a lone
// error record. The oddities are there to be checked: an empty performer between two names, tracks
// without composer or genre, a full date for a year, and "cov75" twice in the image path.
const char kAlbumPlan[] = R"({
  "C": {"records": [{"kind": 65, "album": {"id": "a1b2", "title": "Blue Sky", "artist": "Ann",
     "genre": "Jazz", "date": "1999-05-01", "number": 7, "score": 90,
     "image": "x/cov75/y/cov75.jpg",
     "discs": [[{"title": "One", "performers": ["Ann", "", "Bob"], "composers": ["Cy"], "genre": "Jazz"},
                {"title": "Two", "performers": ["Ann"]},
                {"title": "Three"}],
               [{"title": "Disc two"}],
               [{"title": "Disc three"}]]}}]},
  "X": {"records": [{"kind": 69, "error": "none"}]}
})";

class RoviClientTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_service.IsRunning());
        // Most tests run as a registered device.
        m_service.ConfigureRegistered(*m_config.operator->());
        // The "*" entry answers requests that have no plan of their own with one error record.
        // SendTextQuery returns the number of records, whatever their kind, so 1 means in these
        // tests that the exchange worked and 0 that it failed.
        m_service.SetPlan(wxS(R"({"*": {"records": [{"kind": 69, "error": "e"}]}})"));
        // The waits are set through a static call and outlast a client, so they go back to the
        // defaults before and after each test.
        platform::TcpExchange::SetWaits(platform::TcpExchangeWaits());
    }
    void TearDown() override
    {
        // The device id is a file on disk. Left behind, it would make the next client count as
        // registered.
        m_service.RemoveDeviceId();
        platform::TcpExchange::SetWaits(platform::TcpExchangeWaits());
    }

    wxConfigBase& Config() { return *m_config.operator->(); }

    // Builds the disc the lookup tests share. Starts at 150, 18000 and 33000 with the lead-out at
    // 40000 give lengths of 17850, 15000 and 7000, the numbers the "C" query has to carry.
    static std::unique_ptr<CDToc> ThreeTrackToc()
    {
        auto toc = std::make_unique<CDToc>();
        const int starts[] = {150, 18000, 33000};
        for (int n = 0; n < 3; ++n) {
            auto track = std::make_unique<CDTocTrack>();
            track->start = starts[n];
            // A track runs to the start of the next one. The last has no next, so it runs to the
            // lead-out: 40000 - 33000 = 7000. The test on n also keeps starts[n + 1] inside the
            // array.
            track->length = (n < 2 ? starts[n + 1] : 40000) - starts[n];
            toc->tracks.push_back(std::move(track));
        }
        toc->trackCount = 3;
        toc->leadout = 40000;
        return toc;
    }

    test::ScopedConfig m_config;
    FakeRecognitionService m_service;
};

// Constructing a client is enough to register: the "R" request is counted before any query is
// sent. The id arrives as 32 hex digits, is stored as 16 raw bytes and goes out again as hex in
// the field "d".
TEST_F(RoviClientTest, AnUnregisteredDeviceRegistersOnceAndKeepsItsIdPrivate)
{
    // SetUp has stored an id already; without this the constructor would find it and send no "R".
    m_service.RemoveDeviceId();
    m_service.SetPlan(wxS(R"({"R": {"records": [{"kind": 71, "device": "00112233445566778899aabbccddeeff"}]},
                             "*": {"records": [{"kind": 69, "error": "e"}]}})"));
    {
        // The block ends this client before the file is read, so what the second client sends can
        // only come from the stored id.
        RoviClient client;
        EXPECT_TRUE(client.IsOpen());
    }
    ASSERT_EQ(m_service.RequestsOfType(wxS("R")).size(), 1u);
    wxFFile file(RoviClient::GetDeviceIdPath(), wxS("rb"));
    ASSERT_TRUE(file.IsOpened());
    // Twice the expected size, so that a file longer than 16 bytes shows in the count read instead
    // of being cut to fit.
    char bytes[32];
    ASSERT_EQ(file.Read(bytes, sizeof bytes), 16u);
    // The length is given because the first byte is zero; a string built from the bare literal
    // would be empty.
    EXPECT_EQ(std::string(bytes, 16), std::string("\x00\x11\x22\x33\x44\x55\x66\x77\x88\x99\xaa\xbb\xcc\xdd\xee\xff", 16));
    struct stat info;
    ASSERT_EQ(stat(RoviClient::GetDeviceIdPath().fn_str(), &info), 0);
    // Only the permission bits are compared: read and write for the owner, nothing for the group
    // or others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // The next client sends the stored id and registers no more.
    RoviClient second;
    EXPECT_EQ(second.SendTextQuery(65, 65, wxS("x"), 1, 0), 1);
    EXPECT_EQ(m_service.RequestsOfType(wxS("R")).size(), 1u);
    EXPECT_EQ(FakeRecognitionService::Text(*m_service.RequestsOfType(wxS("X")).at(0), wxS("d")),
              wxS("00112233445566778899aabbccddeeff"));
}

TEST_F(RoviClientTest, ARegistrationWithoutAnswerWritesNoFile)
{
    m_service.RemoveDeviceId();
    m_service.SetPlan(wxS(R"({"R": {"records": [{"kind": 69, "error": "busy"}]}})"));
    RoviClient client;
    EXPECT_EQ(m_service.RequestsOfType(wxS("R")).size(), 1u);
    EXPECT_FALSE(wxFileName::FileExists(RoviClient::GetDeviceIdPath()));
}

// Upper and lower case count the same, and an unknown, empty or missing product falls back to the
// third client id.
TEST_F(RoviClientTest, TheProductChoosesTheClientId)
{
    struct Case
    {
        const char* product;  // null: no key
        char digit;
    };
    for (const Case& c : {Case{"lc", '1'}, Case{"LC", '1'}, Case{"Pr", '2'}, Case{"xy", '3'}, Case{"", '3'},
                          Case{nullptr, '3'}}) {
        // The settings outlast a pass of the loop. Without this the case with no key would still
        // see the product of the case before.
        Config().DeleteEntry(wxS("/Lasso/Product"));
        if (c.product)
            Config().Write(wxS("/Lasso/Product"), wxString(c.product));
        const size_t before = m_service.Requests().size();
        RoviClient client;
        client.SendTextQuery(65, 65, wxS("x"), 1, 0);
        const auto requests = m_service.Requests();
        // Exactly one more request also shows that creating the client sent nothing by itself, and
        // that the last entry is the text query just made.
        ASSERT_EQ(requests.size(), before + 1) << (c.product ? c.product : "none");
        EXPECT_EQ(FakeRecognitionService::Text(*requests.back(), wxS("c")), test::TestClientId(c.digit))
            << (c.product ? c.product : "none");
    }
}

TEST_F(RoviClientTest, TheDevelopmentSettingChoosesTheHost)
{
    // Only one of the two hosts is the stand-in; the other refuses.
    struct Case
    {
        const char* value;  // null: no key
        bool development;
    };
    for (const Case& c : {Case{"1", true}, Case{"5", true}, Case{"0", false}, Case{"-1", false},
                          Case{nullptr, false}}) {
        Config().DeleteEntry(wxS("/Lasso/DevelopmentServer"));
        if (c.value)
            Config().Write(wxS("/Lasso/DevelopmentServer"), wxString(c.value));
        for (bool fakeIsDevelopment : {false, true}) {
            Config().Write(wxS("/ServiceURLs/RecognitionLookup"),
                           fakeIsDevelopment ? wxString(wxS("127.0.0.1:1")) : m_service.Address());
            Config().Write(wxS("/ServiceURLs/RecognitionDevelopment"),
                           fakeIsDevelopment ? m_service.Address() : wxString(wxS("127.0.0.1:1")));
            RoviClient client;
            EXPECT_EQ(client.SendTextQuery(65, 65, wxS("x"), 1, 0), fakeIsDevelopment == c.development ? 1 : 0)
                << (c.value ? c.value : "none") << " fake development host: " << fakeIsDevelopment;
        }
    }
}

// The client id is still good, so the client opens; the missing address shows only once a query is
// made.
TEST_F(RoviClientTest, AnEmptyHostFailsWithoutAnyRequest)
{
    Config().Write(wxS("/ServiceURLs/RecognitionLookup"), wxString());
    RoviClient client;
    EXPECT_TRUE(client.IsOpen());
    EXPECT_EQ(client.SendTextQuery(65, 65, wxS("x"), 1, 0), 0);
    EXPECT_TRUE(m_service.Requests().empty());
    // Told as what it is, not as a title the service does not know.
    EXPECT_EQ(client.GetServiceState(), RoviClient::SERVICE_NOT_SET_UP);
    // The whole sentence is compared because the user has to find the setting from it: both the
    // entry and the full path of the settings file must be named.
    EXPECT_EQ(client.DescribeServiceState(),
              wxS("The tag look-up service is not set up: the setting \"/ServiceURLs/RecognitionLookup\" in ") +
                  JoinPath(GetUserDataFolder(), wxS("Config.txt")) + wxS(", which names its address, is empty."));
    EXPECT_FALSE(client.CheckServiceSetUp());
}

// Here the client does not open at all, unlike with an empty host. The state is the same for both,
// so only the description tells the user which setting to mend, and the test looks for its name
// there.
TEST_F(RoviClientTest, AMalformedClientIdLeavesTheClientClosed)
{
    Config().Write(wxS("/APIKeys/RecognitionClient"), wxS("not hex"));
    RoviClient client;
    EXPECT_FALSE(client.IsOpen());
    EXPECT_EQ(client.SendTextQuery(65, 65, wxS("x"), 1, 0), 0);
    EXPECT_TRUE(m_service.Requests().empty());
    EXPECT_EQ(client.GetServiceState(), RoviClient::SERVICE_NOT_SET_UP);
    EXPECT_NE(client.DescribeServiceState().find(wxS("\"/APIKeys/RecognitionClient\"")), wxString::npos)
        << client.DescribeServiceState();
}

// An answer that arrives in small pieces must be put together, and one that breaks off or does not
// parse must count as no records, not as the part that could be read.
TEST_F(RoviClientTest, AnswersArriveWholeOrCountAsNone)
{
    struct Case
    {
        const char* answer;
        int count;
    };
    // Two records, so that an answer accepted in part would show as a count of 1. The text is a
    // bare member without outer braces, to be joined with others into a plan.
    const char* records = R"("records": [{"kind": 69, "error": "e"}, {"kind": 84, "track": {"title": "T"}}])";
    const Case cases[] = {
        {"\"chunk\": 1", 2},        // one byte per send
        {"\"chunk\": 7", 2},
        {"\"mode\": \"cut\"", 0},
        {"\"mode\": \"overlong\"", 0},
        {"\"mode\": \"garbage\"", 0},
        {"\"mode\": \"close\"", 0},
    };
    RoviClient client;
    for (const Case& c : cases) {
        // Joins the records with the way of sending them, for example {"X": {"records": [...],
        // "chunk": 1}}.
        m_service.SetPlan(wxString::Format(wxS("{\"X\": {%s, %s}}"), records, c.answer));
        EXPECT_EQ(client.SendTextQuery(84, 84, wxS("x"), 1, 0), c.count) << c.answer;
        // Bytes came: the service was there, whatever they said.
        if (wxString(c.answer) != wxS("\"mode\": \"close\"")) {
            EXPECT_EQ(client.GetServiceState(), RoviClient::SERVICE_ANSWERED) << c.answer;
        }
        // The same client goes on working.
        m_service.SetPlan(wxString::Format(wxS("{\"X\": {%s}}"), records));
        // The plan is whole again and the client is the same one, so a count other than 2 would
        // mean that something of the broken exchange was left over.
        EXPECT_EQ(client.SendTextQuery(84, 84, wxS("x"), 1, 0), 2) << "after " << c.answer;
    }
}

// A port that refuses must not cost the user the full connect wait. The description then names the
// address tried as well as the setting, which tells this case from a service that is not set up.
TEST_F(RoviClientTest, ARefusedConnectionFailsAtOnce)
{
    Config().Write(wxS("/ServiceURLs/RecognitionLookup"), wxS("127.0.0.1:1"));
    RoviClient client;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(client.SendTextQuery(65, 65, wxS("x"), 1, 0), 0);
    // Far below the connect wait of 5 s.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    EXPECT_EQ(client.GetServiceState(), RoviClient::SERVICE_UNREACHABLE);
    EXPECT_EQ(client.DescribeServiceState(),
              wxS("The tag look-up service did not answer at 127.0.0.1:1. Check the internet connection and the "
                  "setting \"/ServiceURLs/RecognitionLookup\" in ") +
                  JoinPath(GetUserDataFolder(), wxS("Config.txt")) + wxS("."));
}

TEST_F(RoviClientTest, ASilentServiceTimesOut)
{
    // Only the wait for an answer is shortened, to 300 ms, which keeps the test quick; the other
    // waits keep their defaults.
    platform::TcpExchangeWaits waits;
    waits.answerMs = 300;
    platform::TcpExchange::SetWaits(waits);
    m_service.SetPlan(wxS(R"({"X": {"mode": "silent"}})"));
    RoviClient client;
    EXPECT_EQ(client.SendTextQuery(65, 65, wxS("x"), 1, 0), 0);
    // The connection was made but no byte came back, and that counts as unreachable. A garbled
    // answer counts as answered, since there the service did speak.
    EXPECT_EQ(client.GetServiceState(), RoviClient::SERVICE_UNREACHABLE);
}

// An answer that goes on too long must be given up, and the user told, since it would otherwise
// look like a title that was not found. Both limits are set low so that they are met within the
// test.
TEST_F(RoviClientTest, AnAnswerPastTheLimitsFailsAndTheUserHearsOfIt)
{
    Config().Write(kDownloadTimeoutEntry, 1L);
    Config().Write(kAnswerMaxBytesEntry, 4096L);
    for (const char* mode : {"trickle", "endless"}) {
        SCOPED_TRACE(mode);
        m_service.SetPlan(wxString::Format(wxS(R"({"X": {"mode": "%s"}})"), mode));
        // A new recorder for each mode, so the count of messages starts from zero.
        test::RecordingUserInterface ui;
        RoviClient client;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(client.SendTextQuery(65, 65, wxS("x"), 1, 0), 0);
        // A wide bound: it is there to catch an exchange that does not end, not to measure the
        // limit.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_NE(ui.messages[0].text.find(wxS("recognition service")), wxString::npos) << ui.messages[0].text;
        // Told once until an exchange succeeds.
        EXPECT_EQ(client.SendTextQuery(65, 65, wxS("x"), 1, 0), 0);
        // Still the one message of the first failure; the second failed just the same but added
        // none.
        EXPECT_EQ(ui.messages.size(), 1u);
        m_service.SetPlan(wxS(R"({"*": {"records": [{"kind": 69, "error": "e"}]}})"));
        // Each pass ends with a success, so that the next mode starts from a state in which a
        // failure is told again.
        EXPECT_EQ(client.SendTextQuery(65, 65, wxS("x"), 1, 0), 1);
    }
}

TEST_F(RoviClientTest, CancelStopsAnExchangeWaitingForTheAnswer)
{
    // A list answers request by request: the first "X" gets silence, the one after the cancel gets
    // a record.
    m_service.SetPlan(wxS(R"({"X": [{"mode": "silent"}, {"records": [{"kind": 69, "error": "e"}]}]})"));
    RoviClient client;
    // As the GUI thread does when it starts a worker.
    SharedSettings::Publish();
    // The launch policy forces a thread of its own; a deferred call would not start before get().
    // The future is declared after the client and waits for its thread when destroyed, so the
    // client outlives the call that uses it.
    auto lookup = std::async(std::launch::async, [&] { return client.SendTextQuery(65, 65, wxS("x"), 1, 0); });
    // The request has to be with the service first. A cancel sent earlier would find nothing
    // running and, as the end of this test shows, would not stop the query.
    ASSERT_TRUE(m_service.WaitForRequests(1));
    const auto start = std::chrono::steady_clock::now();
    client.Cancel();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    // The wait is bounded because get() alone would block for as long as the query did.
    ASSERT_EQ(lookup.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(lookup.get(), 0);
    EXPECT_EQ(client.GetServiceState(), RoviClient::SERVICE_ANSWERED) << "a cancel is not a missing service";

    // A cancel with nothing running returns at once and stops nothing later.
    const auto idle = std::chrono::steady_clock::now();
    client.Cancel();
    EXPECT_LT(std::chrono::steady_clock::now() - idle, std::chrono::seconds(1));
    // Had the idle cancel left its mark, this query would give 0. It gets the second entry of the
    // plan.
    EXPECT_EQ(client.SendTextQuery(65, 65, wxS("x"), 1, 0), 1);
}

// Follows one lookup both ways: the numbers of the disc into the "C" query, and the first disc of
// the answer with its cover back into the album.
TEST_F(RoviClientTest, ADiscIsFoundByItsTableOfContents)
{
    m_service.SetPlan(wxString::FromUTF8(kAlbumPlan));
    auto toc = ThreeTrackToc();
    CDAlbumInfo album;
    RoviClient client;
    // 25966 travels as the field "l", and 200 is the cover size that turns up in the image path.
    ASSERT_TRUE(client.LookupAlbumByToc(&album, toc.get(), 25966, 200));

    const auto queries = m_service.RequestsOfType(wxS("C"));
    ASSERT_EQ(queries.size(), 1u);
    const JsonValue& query = *queries[0];
    EXPECT_EQ(FakeRecognitionService::Number(query, wxS("N")), 3);
    const JsonValue::Array& lengths = FakeRecognitionService::Field(query, wxS("L"));
    ASSERT_EQ(lengths.size(), 1u);
    ASSERT_EQ(lengths[0]->GetArray().size(), 3u);
    EXPECT_EQ(lengths[0]->GetArray()[0]->GetNumber(), 17850);
    EXPECT_EQ(lengths[0]->GetArray()[1]->GetNumber(), 15000);
    EXPECT_EQ(lengths[0]->GetArray()[2]->GetNumber(), 7000);
    EXPECT_EQ(FakeRecognitionService::Number(query, wxS("f")), 150);
    EXPECT_EQ(FakeRecognitionService::Number(query, wxS("o")), 40000);
    EXPECT_EQ(FakeRecognitionService::Number(query, wxS("l")), 25966);
    const wxString switches = FakeRecognitionService::Text(query, wxS("a"));
    // With two digits to a byte, characters 20 and 28 begin bytes 10 and 14, counted from zero.
    // Both are set for this lookup and clear again in the text query at the end.
    EXPECT_EQ(switches.Mid(20, 2), wxS("01"));
    EXPECT_EQ(switches.Mid(28, 2), wxS("01"));

    EXPECT_EQ(album.albumTitle, wxS("Blue Sky"));
    EXPECT_EQ(album.artist, wxS("Ann"));
    EXPECT_EQ(album.genre, wxS("Jazz"));
    // The first four characters of "1999-05-01".
    EXPECT_EQ(album.year, wxS("1999"));
    EXPECT_EQ(album.sourceNumber, 7);
    ASSERT_EQ(album.GetTracks().size(), 3u);  // the first disc only
    const char* titles[] = {"One", "Two", "Three"};
    for (int n = 0; n < 3; ++n) {
        // Tracks found by the disc count from 0; those SearchAlbums fills in count from 1.
        EXPECT_EQ(album.GetTracks()[n]->index, n);
        EXPECT_EQ(album.GetTracks()[n]->title, titles[n]);
    }
    // The performers are joined with a comma and a space and the empty one is left out, so "Ann",
    // "", "Bob" does not become "Ann, , Bob".
    EXPECT_EQ(album.GetTracks()[0]->artist, wxS("Ann, Bob"));
    EXPECT_EQ(album.GetTracks()[0]->composer, wxS("Cy"));
    EXPECT_EQ(album.GetTracks()[0]->genre, wxS("Jazz"));

    // The cover came at 200 pixels.
    EXPECT_TRUE(album.cover.IsOk());
    const auto covers = m_service.RequestsOfType(wxS("HTTP"));
    ASSERT_EQ(covers.size(), 1u);
    // The size is replaced at both places in the path: "x/cov75/y/cov75.jpg" asked for at 200
    // becomes "x/cov200/y/cov200.jpg".
    EXPECT_EQ(FindJsonMember(covers[0]->GetObject(), wxS("path"))->GetString(), wxS("/02/x/cov200/y/cov200.jpg"));

    // The switches are as before for the next query.
    client.SendTextQuery(65, 65, wxS("x"), 1, 0);
    const wxString after = FakeRecognitionService::Text(*m_service.RequestsOfType(wxS("X")).at(0), wxS("a"));
    EXPECT_EQ(after.Mid(20, 2), wxS("00"));
    EXPECT_EQ(after.Mid(28, 2), wxS("00"));
}

// The year is cut from the front of the date, and "19" has fewer than four characters to cut. It
// is taken as it stands.
TEST_F(RoviClientTest, AShortReleaseDateIsTheYearWhole)
{
    m_service.SetPlan(wxS(R"({"C": {"records": [{"kind": 65, "album": {"title": "A", "date": "19",
        "discs": [[{"title": "One"}]]}}]}})"));
    auto toc = ThreeTrackToc();
    CDAlbumInfo album;
    RoviClient client;
    ASSERT_TRUE(client.LookupAlbumByToc(&album, toc.get(), 0, 200));
    EXPECT_EQ(album.year, wxS("19"));
    EXPECT_FALSE(album.cover.IsOk());  // no image path, no download
    EXPECT_TRUE(m_service.RequestsOfType(wxS("HTTP")).empty());
}

// Three ways to find nothing: an error record, an album without discs and a connection closed
// without an answer. The album must stay untouched in each, so the title "No discs" may not be
// left in it either.
TEST_F(RoviClientTest, AnUnknownDiscIsNotFound)
{
    for (const char* plan : {R"({"C": {"records": [{"kind": 69, "error": "unknown"}]}})",
                             R"({"C": {"records": [{"kind": 65, "album": {"title": "No discs"}}]}})",
                             R"({"C": {"mode": "close"}})"}) {
        m_service.SetPlan(wxString(plan));
        auto toc = ThreeTrackToc();
        CDAlbumInfo album;
        RoviClient client;
        EXPECT_FALSE(client.LookupAlbumByToc(&album, toc.get(), 0, 200)) << plan;
        EXPECT_TRUE(album.albumTitle.empty()) << plan;
        EXPECT_TRUE(album.GetTracks().empty()) << plan;
    }
}

// A search takes two steps: a text query for the albums, then one query by id for the tracks of
// each. The plan puts an error record between two albums and lets the id query for "0b" fail, and
// neither may spoil the album next to it.
TEST_F(RoviClientTest, SearchedAlbumsGetTheirTracksOnce)
{
    m_service.SetPlan(wxS(R"({
      "X": [{"records": [{"kind": 65, "album": {"id": "0a", "title": "First", "artist": "Ann", "date": "2001-01-01",
                                                  "image": "p/cov75.jpg", "number": 3}},
                         {"kind": 69, "error": "skip me"},
                         {"kind": 65, "album": {"id": "0b", "title": "Second"}}]},
            {"records": [{"kind": 65, "album": {"id": "0c", "title": "Third"}}]}],
      "I": {"by_id": {
        "0a": {"records": [{"kind": 65, "album": {"id": "0a", "discs": [[{"title": "A1"}, {"title": "A2"}], [{"title": "X"}]]}}]},
        "0b": {"mode": "close"},
        "0c": {"records": [{"kind": 65, "album": {"id": "0c", "discs": [[{"title": "C1"}]]}}]}}}
    })"));
    std::vector<std::unique_ptr<CDAlbumInfo>> albums;
    RoviClient client;
    // Succeeds although the tracks of the second album could not be fetched; having found albums
    // is enough.
    ASSERT_TRUE(client.SearchAlbums(albums, wxS("Sky"), 25966, 100));
    ASSERT_EQ(albums.size(), 2u);
    EXPECT_EQ(albums[0]->albumTitle, wxS("First"));
    EXPECT_EQ(albums[0]->artist, wxS("Ann"));
    EXPECT_EQ(albums[0]->year, wxS("2001"));
    EXPECT_EQ(albums[0]->coverPath, wxS("p/cov75.jpg"));
    EXPECT_EQ(albums[0]->sourceNumber, 3);
    // The id is kept as bytes, so the two hex digits "0a" make the single byte 0x0a.
    EXPECT_EQ(albums[0]->GetMatchId(), (std::vector<uint8_t>{0x0a}));
    // Only the first disc counts here too; the track "X" of the second disc is left out.
    ASSERT_EQ(albums[0]->GetTracks().size(), 2u);
    EXPECT_EQ(albums[0]->GetTracks()[0]->index, 1);
    EXPECT_EQ(albums[0]->GetTracks()[1]->index, 2);
    EXPECT_EQ(albums[0]->GetTracks()[1]->title, wxS("A2"));
    EXPECT_TRUE(albums[1]->GetTracks().empty());  // its query failed

    const auto text = m_service.RequestsOfType(wxS("X"));
    ASSERT_EQ(text.size(), 1u);
    EXPECT_EQ(FakeRecognitionService::Text(*text[0], wxS("t")), wxS("Sky"));
    EXPECT_EQ(FakeRecognitionService::Number(*text[0], wxS("n")), 100);
    EXPECT_EQ(FakeRecognitionService::Number(*text[0], wxS("k")), 65);
    EXPECT_EQ(FakeRecognitionService::Number(*text[0], wxS("K")), 65);
    EXPECT_EQ(m_service.RequestsOfType(wxS("I")).size(), 2u);

    // A second search asks only for the album it added.
    ASSERT_TRUE(client.SearchAlbums(albums, wxS("More"), 25966, 100));
    ASSERT_EQ(albums.size(), 3u);
    // The list is appended to, not replaced. Asking again for this album could have doubled its
    // tracks to four.
    EXPECT_EQ(albums[0]->GetTracks().size(), 2u);
    ASSERT_EQ(albums[2]->GetTracks().size(), 1u);
    EXPECT_EQ(albums[2]->GetTracks()[0]->index, 1);
    const auto ids = m_service.RequestsOfType(wxS("I"));
    // Two from the first search and one for "0c". The album "0b" has no tracks and is still not
    // asked for again, so a failed query is not repeated by a later search.
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_EQ(FakeRecognitionService::Text(*ids[2], wxS("i")), wxS("0c"));
}

// With no album in the answer there is no id to ask about, so the second step sends nothing.
TEST_F(RoviClientTest, ASearchWithoutAlbumsFails)
{
    m_service.SetPlan(wxS(R"({"X": {"records": [{"kind": 69, "error": "nothing"}]}})"));
    std::vector<std::unique_ptr<CDAlbumInfo>> albums;
    RoviClient client;
    EXPECT_FALSE(client.SearchAlbums(albums, wxS("Sky"), 0, 100));
    EXPECT_TRUE(albums.empty());
    EXPECT_TRUE(m_service.RequestsOfType(wxS("I")).empty());
}

// Names are split at commas and semicolons but not trimmed, and quotes and umlauts must survive
// the way into the request and out again.
TEST_F(RoviClientTest, ASubmissionSendsTheAlbumAsTyped)
{
    m_service.SetPlan(wxS(R"({"S": {"records": [{"kind": 80, "raw": ""}]}})"));
    CDAlbumSubmission album;
    album.albumTitle = wxS("Blue");
    album.artist = wxS("X");
    album.genre = wxS("Rock");
    album.tracks.resize(2);
    album.tracks[0].title = wxS("Say \"Hi\"");
    // Splits into "A", "B" and " C"; the blank after the comma stays with the name.
    album.tracks[0].artist = wxS("A;B, C");
    // Splits into "D", "" and "E": an empty name between two separators is kept, while the
    // separator at the end adds none.
    album.tracks[0].composer = wxS("D,,E;");
    album.tracks[1].title = wxS("Zwölf");
    // Runs beside the tracks, one number for each, and comes out as the field "x" of the track at
    // the same position.
    album.trackNumbers = {17850, 15000};
    album.firstStart = 150;
    album.leadout = 40000;
    RoviClient client;
    EXPECT_TRUE(client.SubmitAlbum(album));

    const auto sent = m_service.RequestsOfType(wxS("S"));
    ASSERT_EQ(sent.size(), 1u);
    const JsonValue& request = *sent[0];
    EXPECT_EQ(FakeRecognitionService::Number(request, wxS("N")), 2);
    EXPECT_EQ(FakeRecognitionService::Number(request, wxS("f")), 150);
    EXPECT_EQ(FakeRecognitionService::Number(request, wxS("o")), 40000);
    const JsonValue& description = *FakeRecognitionService::Field(request, wxS("A")).at(0);
    EXPECT_EQ(FakeRecognitionService::Text(description, wxS("t")), wxS("Blue"));
    EXPECT_EQ(FakeRecognitionService::Text(description, wxS("r")), wxS("X"));
    EXPECT_EQ(FakeRecognitionService::Text(description, wxS("G")), wxS("Rock"));
    const JsonValue& disc = *FakeRecognitionService::Field(description, wxS("D")).at(0);
    const JsonValue::Array& tracks = FakeRecognitionService::Field(disc, wxS("T"));
    ASSERT_EQ(tracks.size(), 2u);
    EXPECT_EQ(FakeRecognitionService::Number(*tracks[0], wxS("x")), 17850);
    EXPECT_EQ(FakeRecognitionService::Text(*tracks[0], wxS("t")), wxS("Say \"Hi\""));
    const JsonValue::Array& performers = FakeRecognitionService::Field(*tracks[0], wxS("p"));
    ASSERT_EQ(performers.size(), 3u);
    EXPECT_EQ(performers[0]->GetString(), wxS("A"));
    EXPECT_EQ(performers[1]->GetString(), wxS("B"));
    EXPECT_EQ(performers[2]->GetString(), wxS(" C"));
    const JsonValue::Array& composers = FakeRecognitionService::Field(*tracks[0], wxS("q"));
    ASSERT_EQ(composers.size(), 3u);
    EXPECT_EQ(composers[1]->GetString(), wxString());
    EXPECT_EQ(composers[2]->GetString(), wxS("E"));
    EXPECT_EQ(FakeRecognitionService::Text(*tracks[1], wxS("t")), wxString::FromUTF8("Zwölf"));
    // A track without an artist sends an empty list, not a list with one empty name.
    EXPECT_TRUE(FakeRecognitionService::Field(*tracks[1], wxS("p")).empty());
}

// An error record and a service that cannot be reached both give false; the caller has to ask for
// the service state to tell them apart.
TEST_F(RoviClientTest, ARefusedSubmissionIsFalse)
{
    CDAlbumSubmission album;
    album.albumTitle = wxS("Blue");
    album.tracks.resize(1);
    album.trackNumbers = {1};
    m_service.SetPlan(wxS(R"({"S": {"records": [{"kind": 69, "error": "rejected"}]}})"));
    RoviClient client;
    EXPECT_FALSE(client.SubmitAlbum(album));
    Config().Write(wxS("/ServiceURLs/RecognitionLookup"), wxS("127.0.0.1:1"));
    RoviClient offline;
    EXPECT_FALSE(offline.SubmitAlbum(album));
}

// The empty path is turned down before any request, which is why the log holds one download and
// not two.
TEST_F(RoviClientTest, CoversNeedAPathAndAPicture)
{
    wxImage image;
    EXPECT_FALSE(RoviClient::DownloadCoverImage(wxString(), image, 200));
    EXPECT_TRUE(RoviClient::DownloadCoverImage(wxS("plain/path.jpg"), image, 250));
    EXPECT_TRUE(image.IsOk());
    const auto covers = m_service.RequestsOfType(wxS("HTTP"));
    ASSERT_EQ(covers.size(), 1u);
    // A path without "cov75" has no size to replace, so it goes out unchanged although 250 was
    // asked for.
    EXPECT_EQ(FindJsonMember(covers[0]->GetObject(), wxS("path"))->GetString(), wxS("/02/plain/path.jpg"));
    Config().Write(wxS("/ServiceURLs/CoverImages"), wxString());
    wxImage none;
    // The path is the one that has just worked, so the empty address alone makes this fail, and
    // the image is left without a picture.
    EXPECT_FALSE(RoviClient::DownloadCoverImage(wxS("plain/path.jpg"), none, 250));
    EXPECT_FALSE(none.IsOk());
}

} // namespace
