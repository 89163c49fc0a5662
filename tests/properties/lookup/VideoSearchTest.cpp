// Movies found by title: the movie-search web service's stand-in over HTTPS
// and the recognition service's stand-in answering the kit's video queries;
// the merge of releases into movies and the details of one.
#include "core/ProgressCallback.h"
#include "core/SharedSettings.h"
#include "platform/TcpExchange.h"
#include "properties/lookup/RoviClient.h"
#include "properties/lookup/VideoSearchResults.h"
#include "tests/core/Sandbox.h"
#include "tests/properties/lookup/FakeMovieSearch.h"
#include "tests/properties/lookup/FakeRecognitionService.h"

#include <gtest/gtest.h>

#include <wx/filename.h>

#include <atomic>
#include <thread>

namespace {

using test::FakeMovieSearch;
using test::FakeRecognitionService;

std::vector<wxString> Titles(const std::vector<VideoSearchResult*>& results)
{
    std::vector<wxString> titles;
    for (const VideoSearchResult* result : results)
        titles.push_back(result->title);
    return titles;
}

class DvdSearchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_service.IsRunning());
        m_service.Configure(*m_config.operator->());
    }

    // The movies of an answer holding records at the minimum relevance 60.
    std::vector<wxString> Movies(const wxString& records)
    {
        m_service.SetAnswer(200, wxS("{\"results\": [") + records + wxS("]}"));
        VideoSearchResults results;
        EXPECT_TRUE(LookupDvdByTitle(60, &results, wxS("x"), nullptr, 99));
        // The titles are copied out before results goes out of scope and takes the records behind
        // chosen with it.
        return Titles(results.chosen);
    }

    test::ScopedConfig m_config;
    FakeMovieSearch m_service;
};

TEST_F(DvdSearchTest, TheTitleIsSentTrimmedWithPlusSignsAndTheCredentials)
{
    VideoSearchResults results;
    // The outer spaces vanish, while the hyphen and the full stop each end up as a plus sign: " -
    // " gives three in a row, and "2." ends in "2+". That last plus shows that trimming comes
    // before the replacement, or it would be lost. The colon is percent-encoded instead.
    EXPECT_TRUE(LookupDvdByTitle(60, &results, wxS("  Night Train: Return - Part 2.  "), nullptr, 99));
    const auto requests = m_service.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(FakeMovieSearch::Member(*requests[0], wxS("path")),
              wxS("/production/search/movie/dvd/count:99/format:json?Night+Train%3A+Return+++Part+2+"));
    EXPECT_EQ(FakeMovieSearch::Member(*requests[0], wxS("user")), wxS("searcher"));
    EXPECT_EQ(FakeMovieSearch::Member(*requests[0], wxS("password")), wxS("pa:ss word"));
    EXPECT_TRUE(results.found.empty());
}

// Records sharing a v_id are releases of one movie, and chosen keeps one record for it. The helper
// asks for a minimum relevance of 60, so the cases use 90 unless relevance itself is being tested.
TEST_F(DvdSearchTest, ReleasesMergeIntoMovies)
{
    struct Case
    {
        const char* what;
        const char* records;
        std::vector<const char*> movies;
    };
    // Among the pictures, "Short" beats both the longer title before it and the one after it, so
    // the order of arrival does not decide. In the relevance case 59.5 is dropped and 60 is kept;
    // a quoted "90" and a missing relevance do not qualify, and a record without an id is dropped
    // even at 90. Two records with v_id "SET" stay separate although their titles match.
    const Case cases[] = {
        {"a release with a picture wins",
         R"j({"id": "r1", "text": "A", "relevance": 90, "v_id": "m1"},
            {"id": "r2", "text": "A (Special)", "relevance": 90, "v_id": "m1", "image": "p.jpg"})j",
         {"A (Special)"}},
        {"among pictures the shorter title",
         R"j({"id": "r1", "text": "Long Title", "relevance": 90, "v_id": "m1", "image": "a.jpg"},
            {"id": "r2", "text": "Short", "relevance": 90, "v_id": "m1", "image": "b.jpg"},
            {"id": "r3", "text": "Longer still", "relevance": 90, "v_id": "m1", "image": "c.jpg"})j",
         {"Short"}},
        {"a set is a movie of its own",
         R"j({"id": "r1", "text": "Box", "relevance": 90, "v_id": "SET"},
            {"id": "r2", "text": "Box", "relevance": 90, "v_id": "SET"})j",
         {"Box", "Box"}},
        {"the minimum relevance",
         R"j({"id": "r1", "text": "Low", "relevance": 59.5, "v_id": "m1"},
            {"id": "r2", "text": "Even", "relevance": 60, "v_id": "m2"},
            {"id": "r3", "text": "Quoted", "relevance": "90", "v_id": "m3"},
            {"id": "r4", "text": "None", "v_id": "m4"},
            {"text": "No id", "relevance": 90, "v_id": "m5"})j",
         {"Even"}},
        {"titles come back whole",
         R"j({"id": "r1", "text": "Fire, Ice and Smoke", "relevance": 90, "v_id": "m1"},
            {"id": "r2", "text": "Say \"Hi\"", "relevance": 90, "v_id": "m2"},
            {"id": "r3", "text": "Caf\u00e9 Noir", "relevance": 90, "v_id": "m3"},
            {"id": "r4", "text": "Amélie", "relevance": 90, "v_id": "m4"})j",
         {"Fire, Ice and Smoke", "Say \"Hi\"", "Café Noir", "Amélie"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<wxString> expected;
        // Decoded explicitly as UTF-8, as the records are, because "Café Noir" and "Amélie" go
        // beyond ASCII and the default conversion can depend on the locale.
        for (const char* movie : c.movies)
            expected.push_back(wxString::FromUTF8(movie));
        EXPECT_EQ(Movies(wxString::FromUTF8(c.records)), expected);
    }
}

TEST_F(DvdSearchTest, ABadAnswerIsAFailedSearch)
{
    struct Case
    {
        int status;
        const char* body;
    };
    // The 404 carries well-formed JSON, so only its status can fail it; the last body breaks off
    // inside a record.
    const Case cases[] = {{404, "[]"}, {200, ""}, {200, "no records here"}, {200, "[{\"id\": \"r1\", "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        m_service.SetAnswer(c.status, wxString::FromUTF8(c.body));
        VideoSearchResults results;
        EXPECT_FALSE(LookupDvdByTitle(60, &results, wxS("Title"), nullptr, 99));
        EXPECT_TRUE(results.chosen.empty());
    }
    // Four cases made four requests, so a failed search is not repeated on its own.
    EXPECT_EQ(m_service.Requests().size(), 4u);

    // With the address cleared the search fails before anything is sent: the count stays at 4.
    m_config->Write(wxS("/ServiceURLs/MovieSearch"), wxString());
    VideoSearchResults results;
    EXPECT_FALSE(LookupDvdByTitle(60, &results, wxS("Title"), nullptr, 99));
    EXPECT_EQ(m_service.Requests().size(), 4u);
}

TEST_F(DvdSearchTest, ASingleRecordAndACancelledSearch)
{
    // The answer is a bare object, without the "results" list and without a v_id, and still counts
    // as one movie; 70 clears the minimum of 60.
    m_service.SetAnswer(200, wxS(R"({"id": "r1", "text": "Alone", "relevance": 70})"));
    VideoSearchResults results;
    EXPECT_TRUE(LookupDvdByTitle(60, &results, wxS("Alone"), nullptr, 9));
    EXPECT_EQ(Titles(results.chosen), std::vector<wxString>{wxS("Alone")});

    ProgressCallback cancelled;
    cancelled.Cancel();
    VideoSearchResults none;
    EXPECT_FALSE(LookupDvdByTitle(60, &none, wxS("Alone"), &cancelled, 9));
}

// Two movies in three releases, the second release of movie "0a" with the
// cover, and the details of each.
const char kVideoPlan[] = R"j({
  "X": {"records": [
    {"kind": 68, "video": {"id": "01", "title": "Night Train (Director's Cut)", "number": 3,
                           "details": {"id": "0a"}}},
    {"kind": 68, "video": {"id": "02", "title": "Night Train", "image": "v/cov75/nt.jpg",
                           "details": {"id": "0a"}}},
    {"kind": 68, "video": {"id": "03", "title": "Day Train", "image": "v/cov75/dt.jpg",
                           "details": {"id": "0b"}}}]},
  "I": {"by_id": {
    "02": {"records": [{"kind": 68, "video": {"id": "02", "title": "Night Train", "image": "v/cov75/nt.jpg",
      "number": 5,
      "details": {"id": "0a", "seconds": 5025, "mpaa": "PG-13", "year": "2001",
        "genres": ["Drama", "Crime"], "directors": ["Ann Lee"], "producers": ["Bo", "Cy"],
        "description": "A train.", "preferred": "A night train.",
        "cast": [["Dee", "Conductor"], ["Eve", ""]],
        "side1": [{"number": 1, "a": 7, "title": "Departure", "b": 9}, {"number": 2, "title": "Tunnel"}],
        "side2": [{"number": 1, "title": "Arrival"}]}}}]},
    "03": {"records": [{"kind": 68, "video": {"id": "03", "title": "Another Film",
      "details": {"id": "0b", "seconds": 60, "year": "1999"}}}]},
    "01": {"records": [{"kind": 84, "track": {"title": "not a video"}}]}}}
})j";

// The plan answers by request type: "X" for a search, "I" for a lookup keyed by release id. A
// search gets the same three records whatever its title, which is why "Train" and "Night Train"
// can both use it.
class KitVideoSearchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_service.IsRunning());
        m_service.ConfigureRegistered(*m_config.operator->());
        m_service.SetPlan(wxString::FromUTF8(kVideoPlan));
    }
    // Done in TearDown because that runs even after a fatal assertion has ended the body early.
    void TearDown() override { m_service.RemoveDeviceId(); }

    test::ScopedConfig m_config;
    FakeRecognitionService m_service;
};

// Releases 01 and 02 share the details id "0a"; 01 has no image, so 02 stands for the movie.
// Release 03 is alone under "0b", which leaves two chosen movies out of three found records.
TEST_F(KitVideoSearchTest, ReleasesOfOneMovieMergeByCover)
{
    RoviClient client;
    VideoSearchResults results;
    ASSERT_TRUE(client.SearchVideos(&results, wxS("Night Train"), true, 4, nullptr, 99));
    ASSERT_EQ(results.found.size(), 3u);
    EXPECT_EQ(Titles(results.chosen), (std::vector<wxString>{wxS("Night Train"), wxS("Day Train")}));
    // Same address, not merely an equal title: chosen points at the records found owns, so details
    // loaded through one list show in the other.
    EXPECT_EQ(results.chosen[0], results.found[1].get());
    // Ids travel as hexadecimal text and are stored as raw bytes: "01" becomes one byte of value
    // 1.
    EXPECT_EQ(results.found[0]->id, std::string("\x01"));
    EXPECT_EQ(results.found[0]->videoId, std::string("\x0a"));
    EXPECT_EQ(results.found[0]->extra, 3);
    EXPECT_EQ(results.found[1]->coverPath, wxS("v/cov75/nt.jpg"));
    // Briefly: the details are left for later.
    EXPECT_FALSE(results.found[1]->IsDetailsLoaded());
    EXPECT_EQ(results.found[1]->durationSeconds, 0);

    const auto queries = m_service.RequestsOfType(wxS("X"));
    ASSERT_EQ(queries.size(), 1u);
    EXPECT_EQ(FakeRecognitionService::Number(*queries[0], wxS("k")), 68);
    EXPECT_EQ(FakeRecognitionService::Number(*queries[0], wxS("K")), 68);
    EXPECT_EQ(FakeRecognitionService::Number(*queries[0], wxS("n")), 99);
    EXPECT_EQ(FakeRecognitionService::Number(*queries[0], wxS("l")), 4);
    EXPECT_EQ(FakeRecognitionService::Text(*queries[0], wxS("t")), wxS("Night Train"));
}

// The first record decides: kind 69 fails the search, and the valid video after it is not kept
// either.
TEST_F(KitVideoSearchTest, AFirstAnswerOfAnotherKindFailsTheSearch)
{
    m_service.SetPlan(wxS(R"({"X": {"records": [{"kind": 69, "error": "busy"},
        {"kind": 68, "video": {"id": "01", "title": "Late"}}]}})"));
    RoviClient client;
    VideoSearchResults results;
    EXPECT_FALSE(client.SearchVideos(&results, wxS("Late"), true, 0, nullptr, 99));
    EXPECT_TRUE(results.found.empty());

    m_service.SetPlan(wxString::FromUTF8(kVideoPlan));
    ProgressCallback cancelled;
    cancelled.Cancel();
    EXPECT_FALSE(client.SearchVideos(&results, wxS("Night Train"), true, 0, &cancelled, 99));
}

TEST_F(KitVideoSearchTest, TheDetailsOfAMovie)
{
    RoviClient client;
    VideoSearchResults results;
    ASSERT_TRUE(client.SearchVideos(&results, wxS("Night Train"), true, 0, nullptr, 99));
    // The flag picks the list the index applies to: false is chosen, true is found. Index 0 of
    // chosen is release 02, not the first record found.
    ASSERT_TRUE(client.LookupVideoDetails(&results, false, 0, 0, nullptr));
    const VideoSearchResult& movie = *results.chosen[0];
    ASSERT_TRUE(movie.IsDetailsLoaded());
    EXPECT_EQ(movie.durationSeconds, 5025);
    EXPECT_EQ(movie.mpaaRating, wxS("PG-13"));
    EXPECT_EQ(movie.year, wxS("2001"));
    EXPECT_EQ(movie.extra, 5);
    EXPECT_EQ(wxJoin(movie.genres, '|'), wxS("Drama|Crime"));
    EXPECT_EQ(wxJoin(movie.directors, '|'), wxS("Ann Lee"));
    EXPECT_EQ(wxJoin(movie.producers, '|'), wxS("Bo|Cy"));
    EXPECT_EQ(movie.description, wxS("A train."));
    EXPECT_EQ(movie.preferredDescription, wxS("A night train."));
    ASSERT_EQ(movie.cast.size(), 2u);
    EXPECT_EQ(movie.cast[0].name, wxS("Dee"));
    EXPECT_EQ(movie.cast[0].role, wxS("Conductor"));
    EXPECT_EQ(movie.cast[1].role, wxString());
    ASSERT_EQ(movie.side1Chapters.size(), 2u);
    EXPECT_EQ(movie.side1Chapters[0].title, wxS("Departure"));
    EXPECT_EQ(movie.side1Chapters[0].extra1, 7);
    EXPECT_EQ(movie.side1Chapters[0].extra2, 9);
    EXPECT_EQ(movie.side1Chapters[1].number, 2);
    ASSERT_EQ(movie.side2Chapters.size(), 1u);
    EXPECT_EQ(movie.side2Chapters[0].title, wxS("Arrival"));

    // The id query asks by the release's id with every field.
    const auto queries = m_service.RequestsOfType(wxS("I"));
    ASSERT_EQ(queries.size(), 1u);
    EXPECT_EQ(FakeRecognitionService::Text(*queries[0], wxS("i")), wxS("02"));
    wxString every;
    // Forty-one flags, each written as the byte "01", make a text of 82 characters.
    for (int i = 0; i < 41; ++i)
        every += wxS("01");
    EXPECT_EQ(FakeRecognitionService::Text(*queries[0], wxS("v")), every);

    // Loaded details are not asked for again, from either list.
    EXPECT_TRUE(client.LookupVideoDetails(&results, true, 1, 0, nullptr));
    // Index 1 of found is the record chosen[0] points to, already loaded, so the lookup succeeds
    // and the count stays at 1.
    EXPECT_EQ(m_service.RequestsOfType(wxS("I")).size(), 1u);
}

TEST_F(KitVideoSearchTest, DetailsOfAnotherTitleOrKindOrACancel)
{
    RoviClient client;
    VideoSearchResults results;
    ASSERT_TRUE(client.SearchVideos(&results, wxS("Train"), true, 0, nullptr, 99));

    // "Day Train" answered as "Another Film": loaded, and empty.
    EXPECT_TRUE(client.LookupVideoDetails(&results, false, 1, 0, nullptr));
    // A title mismatch discards the answer: neither its 60 seconds nor its 1999 is taken over. The
    // record is marked loaded all the same, so it counts as settled.
    EXPECT_TRUE(results.chosen[1]->IsDetailsLoaded());
    EXPECT_EQ(results.chosen[1]->durationSeconds, 0);
    EXPECT_TRUE(results.chosen[1]->year.empty());
    EXPECT_EQ(results.chosen[1]->title, wxS("Day Train"));

    // An answer of another kind.
    EXPECT_FALSE(client.LookupVideoDetails(&results, true, 0, 0, nullptr));
    // The plan answers id "01" with a track of kind 84. Unlike the title mismatch, this is a
    // failure and leaves the record unloaded.
    EXPECT_FALSE(results.found[0]->IsDetailsLoaded());
    EXPECT_FALSE(client.LookupVideoDetails(&results, true, 7, 0, nullptr));

    ProgressCallback cancelled;
    cancelled.Cancel();
    EXPECT_FALSE(client.LookupVideoDetails(&results, false, 0, 0, &cancelled));
    // A cancelled lookup must not mark the record as loaded, or later lookups would skip it.
    EXPECT_FALSE(results.chosen[0]->IsDetailsLoaded());
}

TEST_F(KitVideoSearchTest, CoversAreFetchedOnceAtTheLargestSizeAsked)
{
    // Plain red at 75 pixels and plain blue at 250, so both width and colour tell which cover a
    // copy came from.
    wxImage small(75, 75), large(250, 250);
    small.SetRGB(wxRect(0, 0, 75, 75), 255, 0, 0);
    large.SetRGB(wxRect(0, 0, 250, 250), 0, 0, 255);
    m_service.SetCovers(small, large);
    m_config->Write(wxS("/ServiceURLs/CoverImages"), m_service.CoverBase());
    RoviClient client;
    VideoSearchResults results;
    ASSERT_TRUE(client.SearchVideos(&results, wxS("Night Train"), true, 0, nullptr, 99));
    VideoSearchResult& movie = *results.chosen[0];
    wxImage copy;
    EXPECT_EQ(movie.LoadCover(75, &copy), VideoSearchResult::Cover::Loaded);
    EXPECT_EQ(copy.GetWidth(), 75);
    EXPECT_EQ(movie.LoadCover(75), VideoSearchResult::Cover::Loaded);
    EXPECT_EQ(movie.LoadCover(250, &copy), VideoSearchResult::Cover::Loaded);
    EXPECT_EQ(copy.GetWidth(), 250);
    EXPECT_GT(copy.GetBlue(100, 100), 200);
    // The larger cover also serves a smaller request and is not replaced by it: the size stays at
    // 250. The four loads of this movie thus make two requests.
    EXPECT_EQ(movie.LoadCover(75), VideoSearchResult::Cover::Loaded);
    EXPECT_EQ(movie.GetCoverSize(), 250);
    const auto covers = m_service.RequestsOfType(wxS("HTTP"));
    ASSERT_EQ(covers.size(), 2u);
    EXPECT_TRUE(FakeRecognitionService::Path(*covers[0]).EndsWith(wxS("/02/v/cov75/nt.jpg")));
    // The larger size is reached by turning "cov75" in the record's path into "cov250"; the "02"
    // before it is the release id.
    EXPECT_TRUE(FakeRecognitionService::Path(*covers[1]).EndsWith(wxS("/02/v/cov250/nt.jpg")));

    // The first release has no cover path.
    EXPECT_EQ(results.found[0]->LoadCover(75), VideoSearchResult::Cover::Failed);
}

// The GUI thread reads the records while the worker fills them.
TEST_F(KitVideoSearchTest, AReaderPollsTheRecordsWhileTheWorkerFillsThem)
{
    RoviClient client;
    VideoSearchResults results;
    ASSERT_TRUE(client.SearchVideos(&results, wxS("Night Train"), true, 0, nullptr, 99));
    std::atomic<bool> done{false};
    // As the GUI thread does when it starts a worker.
    SharedSettings::Publish();
    std::thread worker([&] {
        // The second round meets records already looked up, so repeated calls also run alongside
        // the reader.
        for (int round = 0; round < 2; ++round)
            for (size_t i = 0; i < results.chosen.size(); ++i) {
                client.LookupVideoDetails(&results, false, static_cast<int>(i), 0, nullptr);
                results.chosen[i]->LoadCover(75);
            }
        done = true;
    });
    int seen = 0;
    while (!done) {
        for (VideoSearchResult* movie : results.chosen) {
            // The gate for the reader: genres and year are touched only once the record reports
            // its details loaded, since the worker may still be writing them before that.
            if (!movie->IsDetailsLoaded())
                continue;
            seen += static_cast<int>(movie->genres.size() + movie->year.length());
            wxImage copy;
            movie->LoadCover(75, &copy, false);
        }
        std::this_thread::yield();
    }
    // The worker holds client and results by reference, so it must end before they go out of
    // scope; the checks after it then run with no other thread writing.
    worker.join();
    EXPECT_TRUE(results.chosen[0]->IsDetailsLoaded());
    EXPECT_TRUE(results.chosen[1]->IsDetailsLoaded());
    // seen may stay 0 when the worker finishes before the first poll, so no minimum is demanded.
    EXPECT_GE(seen, 0);
}

} // namespace
