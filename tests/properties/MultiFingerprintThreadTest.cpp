// The batch panel's lookup threads over a recognition client that answers
// itself (CountingSongLookup): how the sorted songs are cut into batches,
// the results events the main frame would receive, and the hand-over by
// which the thread waits for the GUI to show a batch before the next one.

#include "core/AppEvents.h"
#include "core/CISong.h"
#include "core/ProgressCallback.h"
#include "core/ThreadRegistry.h"
#include "properties/FingerprintThread.h"
#include "tests/common/TestSupport.h"
#include "tests/core/Sandbox.h"
#include "tests/properties/CountingSongLookup.h"

#include <gtest/gtest.h>

#include <wx/fileconf.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include <chrono>

namespace {

using test::CountingPanel;
using Clock = std::chrono::steady_clock;

// Stands in for the main frame: shows every batch on the panel, as it
// would through the "Song properties" window, and notes what it was told.
class BatchSink : public wxFrame
{
public:
    BatchSink() : wxFrame(nullptr, wxID_ANY, wxS("sink"))
    {
        SetSizer(new wxBoxSizer(wxVERTICAL));
        Bind(wxEVT_MANUAL_TAG_LOOKUP_RESULTS, [this](wxCommandEvent& event) {
            results.push_back(event.GetInt());
            if (onResults)
                onResults(event.GetInt());
            if (panel && !ProgressCallback::IsCancelled(panel->GetProgress()))
                panel->ShowResults(event.GetInt());
            shown.push_back(Clock::now());
        });
        Bind(wxEVT_MANUAL_TAG_LOOKUP_DONE, [this](wxCommandEvent&) {
            done = true;
            if (panel)
                panel->OnLookupFinished();
        });
    }

    MultiFingerprintManager* panel = nullptr;
    std::function<void(int)> onResults;
    std::vector<int> results;
    std::vector<Clock::time_point> shown;
    bool done = false;
};

class MultiFingerprintThreadGui : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_config->SetRecordDefaults(true);
        m_sink = new BatchSink;
    }
    void TearDown() override
    {
        m_panel.reset();
        m_sink->Destroy();
        test::PumpEventsOnce();
    }

    // count songs; album(i) names song i's album (empty: none). Every song
    // is recognised on its own album, or left unrecognised without one.
    void MakeSongs(int count, const std::function<wxString(int)>& album)
    {
        m_songs.Clear();
        for (int i = 0; i < count; ++i) {
            auto* song = new CISong(wxString::Format(wxS("/music/song%03d.mp3"), i));
            song->SetAlbum(album(i).wc_str());
            song->SetSelected(true);
            m_songs.Append(song, false);
        }
    }

    CountingPanel& Panel()
    {
        m_panel = std::make_unique<CountingPanel>(m_sink, &m_progress);
        m_panel->SetItems(&m_songs, false);
        m_sink->panel = m_panel.get();
        return *m_panel;
    }

    // Runs a manual lookup to its end; the sizes of the batches asked for.
    std::vector<size_t> RunManual()
    {
        CountingPanel& panel = m_panel ? *m_panel : Panel();
        panel.StartLookup();
        EXPECT_TRUE(test::PumpUntil([this] { return m_sink->done; }, 60000));
        std::vector<size_t> sizes;
        for (const auto& call : panel.counting->Calls())
            sizes.push_back(call.paths.size());
        return sizes;
    }

    test::ScopedConfig m_config;
    ThreadRegistry m_threads;
    ProgressCallback m_progress;
    ContentList m_songs;
    BatchSink* m_sink = nullptr;
    std::unique_ptr<CountingPanel> m_panel;
};

wxString Own(int i)
{
    return wxString::Format(wxS("Album %03d"), i);
}

struct BatchCase
{
    const char* what;
    int count;
    std::function<wxString(int)> album;
    std::vector<size_t> batches;
    std::vector<int> results;
};

TEST_F(MultiFingerprintThreadGui, SongsAreLookedUpInBatchesThatKeepAnAlbumTogether)
{
    const BatchCase cases[] = {
        {"every song its own album", 120, Own, {50, 50, 20}, {50, 100, 120}},
        {"songs 48 to 60 on one album", 120, [](int i) { return Own(i >= 48 && i <= 60 ? 48 : i); },
         {61, 50, 9}, {61, 111, 120}},
        {"one album of 130 songs", 130, [](int) { return wxString(wxS("Long Album")); }, {100, 30}, {100, 130}},
        {"no album at all", 120, [](int) { return wxString(); }, {50, 50, 20}, {50, 100, 120}},
    };
    for (const BatchCase& c : cases) {
        SCOPED_TRACE(c.what);
        MakeSongs(c.count, c.album);
        m_sink->results.clear();
        m_sink->done = false;
        m_panel.reset();
        EXPECT_EQ(c.batches, RunManual());
        EXPECT_EQ(c.results, m_sink->results);
        // One run collects every batch's results; each batch's songs count
        // from where it starts in the sorted list.
        const auto calls = m_panel->counting->Calls();
        int start = 0;
        for (size_t n = 0; n < calls.size(); ++n) {
            EXPECT_EQ(n == 0, calls[n].clearFirst);
            EXPECT_EQ(start, calls[n].startIndex);
            EXPECT_EQ(m_panel->GetEditedItems()->GetItem(start)->GetPath(), calls[n].paths.front());
            start += static_cast<int>(calls[n].paths.size());
        }
    }
}

TEST_F(MultiFingerprintThreadGui, TheSongsAreSortedByAlbumWithSongsWithoutOneFirst)
{
    const wxString albums[] = {wxS("beta"), wxS(""), wxS("Beta"), wxS("alpha"), wxS(""), wxS("beta")};
    MakeSongs(6, [&](int i) { return albums[i]; });
    RunManual();
    std::vector<wxString> sorted;
    for (int i = 0; i < 6; ++i)
        sorted.push_back(dynamic_cast<CISong*>(m_panel->GetEditedItems()->GetItem(i))->GetAlbum());
    EXPECT_EQ((std::vector<wxString>{wxS(""), wxS(""), wxS("Beta"), wxS("alpha"), wxS("beta"), wxS("beta")}),
              sorted);
}

TEST_F(MultiFingerprintThreadGui, TheBatchSizeSettingIsReadButNeverWritten)
{
    MakeSongs(120, Own);
    EXPECT_EQ(50, Panel().GetBatchSize());
    EXPECT_FALSE(m_config->HasEntry(wxS("/BatchTagValue")));

    m_config->Write(wxS("/BatchTagValue"), 30);
    m_panel.reset();
    EXPECT_EQ((std::vector<size_t>{30, 30, 30, 30}), RunManual());
    EXPECT_EQ((std::vector<int>{30, 60, 90, 120}), m_sink->results);
}

TEST_F(MultiFingerprintThreadGui, NoLookupStartsBeforeThePreviousBatchWasShown)
{
    MakeSongs(120, Own);
    CountingPanel& panel = Panel();
    panel.counting->albumOf = [](const wxString& path) { return path.Right(8); };
    // Only while the GUI shows a batch may the thread be anywhere but
    // waiting: the next call must not have begun yet.
    size_t callsWhenShown = 0;
    m_sink->onResults = [&](int) {
        EXPECT_EQ(m_sink->results.size(), panel.counting->Calls().size());
        ++callsWhenShown;
    };
    RunManual();
    const auto calls = panel.counting->Calls();
    ASSERT_EQ(3u, calls.size());
    ASSERT_EQ(3u, m_sink->shown.size());
    EXPECT_EQ(3u, callsWhenShown);
    for (size_t n = 1; n < calls.size(); ++n)
        EXPECT_GE(calls[n].began, m_sink->shown[n - 1]) << "call " << n + 1;
    EXPECT_EQ(120, panel.GetSongsDone());
}

TEST_F(MultiFingerprintThreadGui, AFailedBatchReportsNoSongsAndTheRunGoesOn)
{
    MakeSongs(120, Own);
    Panel().counting->failing = {2};
    EXPECT_EQ((std::vector<size_t>{50, 50, 20}), RunManual());
    EXPECT_EQ((std::vector<int>{50, 0, 120}), m_sink->results);
}

TEST_F(MultiFingerprintThreadGui, CancellingEndsTheRunAfterTheCurrentBatch)
{
    MakeSongs(120, Own);
    CountingPanel& panel = Panel();
    m_sink->onResults = [&](int) { m_progress.Cancel(); };
    EXPECT_EQ((std::vector<size_t>{50}), RunManual());
    EXPECT_EQ((std::vector<int>{50}), m_sink->results);
    EXPECT_FALSE(panel.IsLookupRunning());
}

TEST_F(MultiFingerprintThreadGui, ACancelWhileTheThreadWaitsForTheGuiEndsTheRun)
{
    MakeSongs(120, Own);
    CountingPanel& panel = Panel();
    // The first batch is never shown: the main frame skips a cancelled run.
    m_sink->panel = nullptr;
    m_sink->onResults = [&](int) { m_progress.Cancel(); };
    panel.StartLookup();
    EXPECT_TRUE(test::PumpUntil([this] { return m_sink->done; }, 60000));
    EXPECT_EQ(1u, panel.counting->Calls().size());
}

TEST_F(MultiFingerprintThreadGui, DeletingThePanelDuringARunStopsTheThreadFirst)
{
    MakeSongs(120, Own);
    CountingPanel& panel = Panel();
    m_sink->panel = nullptr;
    panel.StartLookup();
    ASSERT_TRUE(test::PumpUntil([this] { return !m_sink->results.empty(); }, 60000));
    // The thread now waits for a batch nobody shows.
    FingerprintThread* thread = panel.GetThread();
    ASSERT_TRUE(thread);
    m_panel.reset();
    EXPECT_FALSE(m_threads.HasThread(thread));
}

} // namespace

namespace {

// The GUI copies, applies and reviews rows while the thread appends the
// next batch's results; run under ThreadSanitizer this shows the two never
// touch the records unguarded.
TEST_F(MultiFingerprintThreadGui, RowsAreCopiedWhileTheNextBatchIsLookedUp)
{
    m_config->Write(wxS("/BatchTagValue"), 40);
    MakeSongs(400, [](int i) { return wxString::Format(wxS("Album %02d"), i / 10); });
    CountingPanel& panel = Panel();
    panel.counting->albumOf = [](const wxString& path) {
        return wxS("Found ") + path.AfterLast(wxS('g')).Left(2);
    };
    int rounds = 0;
    m_sink->onResults = [&](int) {
        // Lets the thread go on at once, as the end of showing a batch
        // does, and copies rows until its next recognition call has begun
        // and a little longer.
        const size_t before = panel.counting->Calls().size();
        panel.GetBatchSemaphore().Post();
        for (int after = 0; after < 5 && before < 10;) {
            int groups = 0;
            {
                std::lock_guard<std::mutex> lock(panel.GetLookup()->GetResultsLock());
                groups = static_cast<int>(panel.GetLookup()->GetAlbumGroups().size());
            }
            for (int row = 0; row < groups; ++row)
                panel.CleanAlbumTracks(row, rounds % 2 == 0, 0);
            ++rounds;
            if (panel.counting->Calls().size() > before)
                ++after;
        }
    };
    m_sink->panel = nullptr;
    panel.StartLookup();
    EXPECT_TRUE(test::PumpUntil([this] { return m_sink->done; }, 120000));
    EXPECT_EQ(10u, panel.counting->Calls().size());
    EXPECT_GT(rounds, 0);
}

} // namespace
