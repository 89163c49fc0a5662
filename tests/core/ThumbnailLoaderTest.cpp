// The thumbnail loader of a content list: eviction down to 695 when a run
// starts, the stop after 700, load order by priority and by what a view
// shows, notices at once for cells shown and else every five items and at
// the end, stopping, and removal of an item while it loads.

#include "core/AppEvents.h"
#include "core/CISong.h"
#include "core/ContentList.h"
#include "core/ThreadRegistry.h"
#include "tests/common/TestSupport.h"
#include "tests/core/TestNode.h"

#include <gtest/gtest.h>

#include <wx/image.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

struct Notice
{
    int id;
    wxObject* object;
    void* list;
};

class LoadSink : public wxEvtHandler
{
public:
    LoadSink() { Bind(wxEVT_THUMBNAILS_LOADED, &LoadSink::OnLoaded, this); }
    std::vector<Notice> notices;

private:
    void OnLoaded(wxCommandEvent& event) { notices.push_back({event.GetId(), event.GetEventObject(), event.GetClientData()}); }
};

wxString PathOf(int i)
{
    return wxString::Format(wxS("/music/%d.mp3"), i);
}

// Waits without pumping events (the loader never needs the GUI thread).
template <typename Pred>
bool WaitFor(Pred pred, int timeoutMs = 10000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

class ThumbnailLoader : public testing::Test
{
protected:
    void TearDown() override { EXPECT_TRUE(m_registry.StopAllThreads()); }

    // Appends songs without thumbnails, owned by the node.
    void AddSongs(int count)
    {
        const int first = m_list.GetCount();
        for (int i = first; i < first + count; ++i)
            ASSERT_TRUE(m_list.Add(new CISong(PathOf(i)), true));
    }

    // Lets the loader finish and delivers what it posted.
    void FinishRun()
    {
        ASSERT_TRUE(WaitFor([&] { return !m_list.IsLoaderRunning(); }));
        test::PumpEventsOnce();
    }

    ThreadRegistry m_registry;
    TestNode m_node;
    ContentList m_list{&m_node};
    LoadSink m_sink;
};

} // namespace

TEST_F(ThumbnailLoader, NewRunFreesTheLeastRecentlyUsedDownTo695)
{
    const wxImage small(2, 2);
    for (int i = 0; i < 703; ++i) {
        CISong* song = new CISong(PathOf(i));
        song->SetThumbnail(small);
        ASSERT_TRUE(m_list.Add(song, true));
    }
    // Drawn longest ago: item 650, then 100 to 106; all others later.
    std::vector<int> oldest = {650, 100, 101, 102, 103, 104, 105, 106};
    for (int i : oldest)
        m_list.GetItem(i)->Touch();
    for (int i = 0; i < 703; ++i) {
        if (std::find(oldest.begin(), oldest.end(), i) == oldest.end())
            m_list.GetItem(i)->Touch();
    }
    AddSongs(20);

    // The first load waits until the eviction has been looked at.
    std::atomic<bool> release{false};
    m_node.beforeThumbnail = [&](ContentItem*) { WaitFor([&] { return release.load(); }); };
    ASSERT_EQ(m_list.StartLoader(160, 120, &m_sink), wxTHREAD_NO_ERROR);
    EXPECT_EQ(m_list.GetThumbnailWidth(), 160);
    EXPECT_EQ(m_list.CountThumbnails(), 695);
    for (int i : oldest)
        EXPECT_FALSE(m_list.GetItem(i)->HasThumbnail()) << i;
    EXPECT_TRUE(m_list.GetItem(107)->HasThumbnail());

    // The run reloads in list order and stops once more than 700 are held.
    release = true;
    FinishRun();
    const std::vector<wxString> loaded = m_node.ThumbnailPaths();
    EXPECT_EQ(loaded, (std::vector<wxString>{PathOf(100), PathOf(101), PathOf(102), PathOf(103), PathOf(104),
                                             PathOf(105)}));
    EXPECT_EQ(m_list.CountThumbnails(), 701);
    EXPECT_FALSE(m_list.GetItem(703)->HasThumbnail());
    // After the fifth item and at the end.
    EXPECT_EQ(m_sink.notices.size(), 2u);

    // An asked-for item is still loaded past the limit: a view's request
    // starts a new run, which first evicts again.
    m_list.GetItem(710)->SetLoadPriority(ContentItem::PRIORITY_WANTED_NOW);
    m_list.ResumeLoading();
    FinishRun();
    EXPECT_TRUE(m_list.GetItem(710)->HasThumbnail());
    EXPECT_LE(m_list.CountThumbnails(), 701);
}

TEST_F(ThumbnailLoader, MostWantedItemsLoadFirst)
{
    AddSongs(10);
    m_list.GetItem(4)->SetLoadPriority(ContentItem::PRIORITY_RAISED);
    m_list.GetItem(7)->SetLoadPriority(ContentItem::PRIORITY_WANTED_NOW);
    m_list.GetItem(8)->SetLoadPriority(ContentItem::PRIORITY_RAISED);
    ASSERT_EQ(m_list.StartLoader(96, 96, &m_sink), wxTHREAD_NO_ERROR);
    FinishRun();

    const std::vector<int> order = {7, 4, 8, 0, 1, 2, 3, 5, 6, 9};
    std::vector<wxString> expected;
    for (int i : order)
        expected.push_back(PathOf(i));
    EXPECT_EQ(m_node.ThumbnailPaths(), expected);
    for (int i = 0; i < 10; ++i) {
        EXPECT_TRUE(m_list.GetItem(i)->HasThumbnail());
        EXPECT_EQ(m_list.GetItem(i)->GetLoadPriority(), ContentItem::PRIORITY_NORMAL);
    }
}

// A view paints while the loader is between two items: the loader takes
// no item until the view has marked the cells it shows, then loads those
// first, telling the view of each at once.
TEST_F(ThumbnailLoader, CellsOnScreenLoadFirstAndShowAtOnce)
{
    AddSongs(40);
    std::atomic<int> begun{0};
    std::atomic<bool> releaseFirst{false}, releaseSecondShown{false}, atSecondShown{false};
    m_node.beforeThumbnail = [&](ContentItem* item) {
        ++begun;
        if (item->GetPath() == PathOf(0))
            WaitFor([&] { return releaseFirst.load(); });
        if (item->GetPath() == PathOf(21)) {
            atSecondShown = true;
            WaitFor([&] { return releaseSecondShown.load(); });
        }
    };
    ASSERT_EQ(m_list.StartLoader(96, 96, &m_sink), wxTHREAD_NO_ERROR);
    ASSERT_TRUE(WaitFor([&] { return begun.load() == 1; }));

    // The paint: the old marks go, the loader finishes its item meanwhile,
    // and the screen shows items 20 to 27.
    m_list.ClearHighLoadPriority();
    releaseFirst = true;
    EXPECT_FALSE(WaitFor([&] { return begun.load() > 1; }, 50)) << "an item was picked while the view marked";
    for (int i = 27; i >= 20; --i)
        m_list.GetItem(i)->SetLoadPriority(ContentItem::PRIORITY_WANTED_NOW);
    m_list.ResumeLoading();

    ASSERT_TRUE(WaitFor([&] { return atSecondShown.load(); }));
    test::PumpEventsOnce();
    EXPECT_EQ(m_sink.notices.size(), 1u) << "the first cell shown is told of before the next loads";
    releaseSecondShown = true;
    FinishRun();

    std::vector<wxString> expected = {PathOf(0)};
    for (int i : {20, 21, 22, 23, 24, 25, 26, 27})
        expected.push_back(PathOf(i));
    for (int i = 1; i < 40; ++i)
        if (i < 20 || i > 27)
            expected.push_back(PathOf(i));
    EXPECT_EQ(m_node.ThumbnailPaths(), expected);
    // One for each cell shown, one every five others (32 of them), one at the end.
    EXPECT_EQ(m_sink.notices.size(), 8u + 6u + 1u);
}

TEST_F(ThumbnailLoader, NoticesEveryFiveItemsAndAtTheEnd)
{
    AddSongs(12);
    ASSERT_EQ(m_list.StartLoader(96, 96, &m_sink), wxTHREAD_NO_ERROR);
    FinishRun();
    ASSERT_EQ(m_sink.notices.size(), 3u);  // after 5, 10 and at the end
    for (const Notice& notice : m_sink.notices) {
        EXPECT_EQ(notice.id, -1);
        EXPECT_EQ(notice.object, &m_sink);
        EXPECT_EQ(notice.list, &m_list);
    }
    EXPECT_EQ(m_list.CountThumbnails(), 12);
}

TEST_F(ThumbnailLoader, StoppedLoaderPostsNoFinalNotice)
{
    AddSongs(8);
    std::atomic<bool> holding{false};
    // The seventh load waits until a stop is requested.
    m_node.beforeThumbnail = [&](ContentItem* item) {
        if (item->GetPath() != PathOf(6))
            return;
        holding = true;
        wxThread* loader = wxThread::This();
        WaitFor([&] { return loader->TestDestroy(); });
    };
    ASSERT_EQ(m_list.StartLoader(96, 96, &m_sink), wxTHREAD_NO_ERROR);
    ASSERT_TRUE(WaitFor([&] { return holding.load(); }));
    m_list.StopLoader();
    EXPECT_FALSE(m_list.IsLoaderRunning());
    test::PumpEventsOnce();

    EXPECT_EQ(m_sink.notices.size(), 1u) << "only the one after the fifth item";
    EXPECT_EQ(m_node.ThumbnailPaths().size(), 7u);
    EXPECT_FALSE(m_list.GetItem(7)->HasThumbnail());
}

TEST_F(ThumbnailLoader, ResumeStartsOnlyForWantedItems)
{
    AddSongs(3);
    m_list.ResumeLoading();
    EXPECT_FALSE(m_list.IsLoaderRunning()) << "priority 0 waits for a view's request";

    m_list.GetItem(2)->SetLoadPriority(ContentItem::PRIORITY_WANTED_NOW);
    m_list.SetAutoRestart(false);
    m_list.ResumeLoading();
    EXPECT_FALSE(m_list.IsLoaderRunning());

    m_list.SetAutoRestart(true);
    m_list.ResumeLoading();
    FinishRun();
    EXPECT_EQ(m_node.ThumbnailPaths().front(), PathOf(2));
    EXPECT_EQ(m_list.CountThumbnails(), 3);

    // Views clear their old requests before painting.
    m_list.GetItem(0)->FreeThumbnail();
    m_list.GetItem(0)->SetLoadPriority(ContentItem::PRIORITY_WANTED_NOW);
    m_list.ClearHighLoadPriority();
    EXPECT_EQ(m_list.GetItem(0)->GetLoadPriority(), ContentItem::PRIORITY_NORMAL);
    EXPECT_EQ(m_list.FindNextToLoad(), m_list.GetItem(0));
}

TEST_F(ThumbnailLoader, FailedItemsAreSkippedAndTheRunEnds)
{
    // Without owner, and with an owner that cannot load: both are flagged.
    ContentList orphans;
    for (int i = 0; i < 3; ++i)
        orphans.Add(new CISong(PathOf(i)), false);
    ASSERT_EQ(orphans.StartLoader(96, 96, &m_sink), wxTHREAD_NO_ERROR);
    ASSERT_TRUE(WaitFor([&] { return !orphans.IsLoaderRunning(); }));

    m_node.thumbnailsLoad = false;
    AddSongs(2);
    ASSERT_EQ(m_list.StartLoader(96, 96, &m_sink), wxTHREAD_NO_ERROR);
    FinishRun();
    for (ContentList* list : {&orphans, &m_list}) {
        for (int i = 0; i < list->GetCount(); ++i)
            EXPECT_TRUE(list->GetItem(i)->IsThumbnailFailed());
        EXPECT_EQ(list->FindNextToLoad(), nullptr);
    }
    EXPECT_EQ(m_node.ThumbnailPaths().size(), 2u) << "each tried once";
    EXPECT_EQ(m_sink.notices.size(), 2u) << "one final notice per run";
}

TEST_F(ThumbnailLoader, RemovingAnItemWaitsForItsLoad)
{
    AddSongs(4);
    std::atomic<bool> started{false};
    std::atomic<bool> done{false};
    m_node.beforeThumbnail = [&](ContentItem* item) {
        if (item->GetPath() != PathOf(1))
            return;
        started = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        done = true;
    };
    ASSERT_EQ(m_list.StartLoader(96, 96, &m_sink), wxTHREAD_NO_ERROR);
    ASSERT_TRUE(WaitFor([&] { return started.load(); }));
    m_list.RemoveAt(1);
    EXPECT_TRUE(done) << "the item was deleted while it loaded";
    FinishRun();
    EXPECT_EQ(m_list.GetCount(), 3);
    EXPECT_EQ(m_list.CountThumbnails(), 3);
}

TEST_F(ThumbnailLoader, DeletingAListStopsItsLoader)
{
    auto list = std::make_unique<ContentList>(&m_node);
    for (int i = 0; i < 50; ++i)
        list->Add(new CISong(PathOf(i)), true);
    m_node.beforeThumbnail = [](ContentItem*) { std::this_thread::sleep_for(std::chrono::milliseconds(1)); };
    ASSERT_EQ(list->StartLoader(96, 96, &m_sink), wxTHREAD_NO_ERROR);
    list.reset();
    m_node.beforeThumbnail = nullptr;
    EXPECT_TRUE(m_registry.StopAllThreads());
}
