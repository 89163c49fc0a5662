// The video lookup thread against the recognition service's and the movie
// search's stand-ins: the reports it posts to its window, in order, and the
// settings it reads.
#include "core/AppEvents.h"
#include "core/ProgressCallback.h"
#include "platform/TcpExchange.h"
#include "properties/VideoFingerprintThread.h"
#include "properties/lookup/VideoSearchResults.h"
#include "tests/core/Sandbox.h"
#include "tests/properties/lookup/FakeMovieSearch.h"
#include "tests/properties/lookup/FakeRecognitionService.h"
#include "tests/properties/VideoPlans.h"

#include "core/ThreadRegistry.h"

#include <gtest/gtest.h>

#include <wx/frame.h>

namespace {

using test::FakeRecognitionService;

// The reports of a lookup as "search 1", "movie 2 title", "done 1".
class ReportSink : public wxFrame
{
public:
    // The four handlers run on the main thread while a test pumps events, so reports needs no
    // lock. The last handler notes its report before it sets done, so a waiting test sees the full
    // list.
    ReportSink() : wxFrame(nullptr, wxID_ANY, wxS("sink"))
    {
        Bind(wxEVT_VIDEO_SEARCH_DONE, [this](wxCommandEvent& e) { Note(wxS("search"), e); });
        Bind(wxEVT_VIDEO_MOVIE_DETAILS, [this](wxCommandEvent& e) { Note(wxS("movie"), e); });
        Bind(wxEVT_VIDEO_RELEASE_DETAILS, [this](wxCommandEvent& e) { Note(wxS("release"), e); });
        Bind(wxEVT_VIDEO_LOOKUP_DONE, [this](wxCommandEvent& e) {
            Note(wxS("done"), e);
            done = true;
        });
    }

    std::vector<wxString> reports;
    bool done = false;

private:
    // An event with number 2 and text "Film" becomes "movie 2 Film". Without a text there is no
    // trailing space, as in "done 1".
    void Note(const wxString& what, const wxCommandEvent& event)
    {
        wxString report = wxString::Format(wxS("%s %d"), what, event.GetInt());
        if (!event.GetString().empty())
            report += wxS(" ") + event.GetString();
        reports.push_back(report);
    }
};

// Connects one lookup thread at a time to the local recognition service and collects its events in
// the sink. The client, the results and the progress live in the fixture, so they outlast the
// thread that is given their addresses.
class VideoFingerprintThreadGui : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_service.IsRunning());
        m_service.ConfigureRegistered(*m_config.operator->());
        m_sink = new ReportSink;
    }
    void TearDown() override
    {
        m_sink->Destroy();
        m_service.RemoveDeviceId();
        // The waits are shared by the whole process, so the defaults are put back for the tests
        // that follow.
        platform::TcpExchange::SetWaits(platform::TcpExchangeWaits());
    }

    // Runs a lookup of title to its end; its reports.
    std::vector<wxString> Run(const wxString& title)
    {
        // Clears only the sink. m_results keeps what an earlier run found, so a test with two runs
        // has to clear it in between.
        m_sink->reports.clear();
        m_sink->done = false;
        EXPECT_TRUE((new VideoFingerprintThread(m_sink, nullptr, title, &m_client, &m_results, &m_progress))->Start());
        EXPECT_TRUE(test::PumpUntil([this] { return m_sink->done; }, 60000));
        return m_sink->reports;
    }

    ThreadRegistry m_threads;
    test::HomeSandbox m_home;
    test::ScopedConfig m_config;
    FakeRecognitionService m_service;
    VideoLookupClient m_client;
    VideoSearchResults m_results;
    ProgressCallback m_progress;
    ReportSink* m_sink = nullptr;
};

TEST_F(VideoFingerprintThreadGui, ReportsEveryThirdMovieAndReleaseThenTheEnd)
{
    m_service.SetPlan(test::VideoPlan(7, 0));
    // The numbers are zero-based. Movies are reported after each third one, at 2 and 5, and after
    // the last one, at 6. Releases follow the same step but have no closing report for 6, because
    // the done event comes next.
    EXPECT_EQ(Run(wxS("Film")), (std::vector<wxString>{wxS("search 1"), wxS("movie 2 Film"), wxS("movie 5 Film"),
                                                       wxS("movie 6 Film"), wxS("release 2 Film"),
                                                       wxS("release 5 Film"), wxS("done 1")}));
    ASSERT_EQ(m_results.chosen.size(), 7u);
    for (VideoSearchResult* movie : m_results.chosen) {
        EXPECT_TRUE(movie->IsDetailsLoaded());
        EXPECT_EQ(movie->GetCoverSize(), 75);
    }
    // Each record once: its details and its cover.
    EXPECT_EQ(m_service.RequestsOfType(wxS("I")).size(), 7u);
    // Seven pictures for seven movies, all from the path of the 75 pixel covers: the lookup does
    // not fetch the large ones.
    const auto covers = m_service.RequestsOfType(wxS("HTTP"));
    EXPECT_EQ(covers.size(), 7u);
    for (const auto& cover : covers)
        EXPECT_TRUE(FakeRecognitionService::Path(*cover).Contains(wxS("/cov75/")));
    // Read, never written.
    EXPECT_FALSE(m_config->HasEntry(wxS("/VideoSearch/Server")));
    EXPECT_FALSE(m_config->HasEntry(wxS("/VideoSearch/Relevance")));
}

TEST_F(VideoFingerprintThreadGui, OneMovieAndAFailedSearch)
{
    m_service.SetPlan(test::VideoPlan(1, 0));
    // The only movie is also the last, so it is reported although no group of three is complete.
    // Releases have no such rule, so none is reported.
    EXPECT_EQ(Run(wxS("Film")), (std::vector<wxString>{wxS("search 1"), wxS("movie 0 Film"), wxS("done 1")}));

    m_service.SetPlan(wxS(R"({"X": {"records": [{"kind": 69, "error": "busy"}]}})"));
    // Run leaves the results alone, so the movie of the first search is removed by hand before the
    // failing one.
    m_results.found.clear();
    m_results.chosen.clear();
    EXPECT_EQ(Run(wxS("Film")), (std::vector<wxString>{wxS("search 0"), wxS("done 0")}));
}

// Starts the thread itself instead of using Run, since Run returns only at the end and the cancel
// has to fall in the middle.
TEST_F(VideoFingerprintThreadGui, ACancelDuringTheDetailsEndsTheLookup)
{
    // The second movie's details never come.
    m_service.SetPlan(test::VideoPlan(7, 0, 1, wxS("silent")));
    m_sink->reports.clear();
    ASSERT_TRUE((new VideoFingerprintThread(m_sink, nullptr, wxS("Film"), &m_client, &m_results, &m_progress))->Start());
    // Two requests mean that the first movie was answered and the second is waiting for its
    // answer, so the cancel hits a lookup that is truly blocked.
    ASSERT_TRUE(test::PumpUntil([this] { return m_service.RequestsOfType(wxS("I")).size() == 2; }, 30000));
    m_progress.Cancel();
    m_client.Cancel();
    EXPECT_TRUE(test::PumpUntil([this] { return m_sink->done; }, 30000));
    // One movie was loaded, but fewer than three bring no report. The end still says 1, because
    // the search itself had succeeded, and no third request may follow.
    EXPECT_EQ(m_sink->reports, (std::vector<wxString>{wxS("search 1"), wxS("done 1")}));
    EXPECT_EQ(m_service.RequestsOfType(wxS("I")).size(), 2u);
}

TEST_F(VideoFingerprintThreadGui, AllMoviesInAnyCaseSearchesTheDvdService)
{
    test::FakeMovieSearch dvd;
    ASSERT_TRUE(dvd.IsRunning());
    dvd.Configure(*m_config.operator->());
    // The two relevance values lie on either side of the limit used when none is configured: 60 is
    // kept and 59 is dropped, which leaves one movie.
    dvd.SetAnswer(200, wxS(R"([{"id": "01", "text": "Film 0", "relevance": 60, "v_id": "m0"},
                               {"id": "02", "text": "Film 1", "relevance": 59, "v_id": "m1"}])"));
    // The web search's ids are text: "01" asks for the bytes 30 31.
    m_service.SetPlan(wxS(R"({"I": {"by_id": {"3031": {"records": [{"kind": 68, "video": {"id": "3031",
        "title": "Film 0", "details": {"id": "00", "year": "2000"}}}]}}}})"));
    m_config->Write(wxS("/VideoSearch/Server"), wxS("ALL MOVIES"));
    EXPECT_EQ(Run(wxS("Film")), (std::vector<wxString>{wxS("search 1"), wxS("movie 0 Film"), wxS("done 1")}));
    EXPECT_EQ(dvd.Requests().size(), 1u);
    // "X" requests are the recognition service's own searches; there must be none, as the other
    // service has answered this one.
    EXPECT_TRUE(m_service.RequestsOfType(wxS("X")).empty());
    // The details still come from the recognition service.
    ASSERT_EQ(m_results.chosen.size(), 1u);
    EXPECT_TRUE(m_results.chosen[0]->IsDetailsLoaded());
    EXPECT_EQ(m_results.chosen[0]->year, wxS("2000"));
    EXPECT_FALSE(m_config->HasEntry(wxS("/VideoSearch/Relevance")));
}

} // namespace
