/*
 * Tests the route from MediaPlayerInterface through the proxies to a player that accepts calls
 * only from its own thread, with fakes standing in for the players. A call on the owner thread
 * goes straight through; one from a scan or worker thread first needs a handle, which the owner
 * grants while it handles events. Tests with a second thread therefore pump events while they wait
 * for it. The fixture swaps the fake backends in and out, and g_proxies lets a test adjust a fake
 * between connecting and scanning.
 */
#include "devices/players/CPlayerMonitor.h"
#include "devices/players/CScanThread.h"
#include "devices/players/MediaPlayerInterface.h"

#include "core/CISong.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/memconf.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// A player object that belongs to the thread that made it: any other thread
// is refused unless it calls through a handle the owner made for it.
class FakePlayer
{
public:
    // What a PlayerHandle points to here: permission for one thread.
    struct Grant
    {
        std::thread::id thread;
    };

    // The owner gets through with or without a handle. Another thread needs a grant that carries
    // its own id, so a null handle or one made for a different thread gives kPlayerWrongThread.
    int Call(const PlayerHandle& handle) const
    {
        const std::thread::id self = std::this_thread::get_id();
        if (self == m_owner)
            return kPlayerDone;
        // The cast holds because MarshalPlayerInterface below puts nothing but a Grant into a
        // handle.
        auto* grant = static_cast<const Grant*>(handle.get());
        return grant && grant->thread == self ? kPlayerDone : kPlayerWrongThread;
    }

private:
    // Taken when the object is built, so the thread that creates the FakeProxy becomes the owner.
    const std::thread::id m_owner = std::this_thread::get_id();
};

// Both counters start again from 0 in the fixture's constructor.
std::atomic<int> g_proxiesMade{0};
std::atomic<int> g_marshalled{0};

// Overrides a few operations and leaves the others to CPlayerProxy, which lets ResultCodes see
// kPlayerNotOffered from the base class.
class FakeProxy : public CPlayerProxy
{
public:
    explicit FakeProxy(int type) : CPlayerProxy(type) { ++g_proxiesMade; }

    // Contacts the player once at the start and then makes the songs itself. It reports tracks and
    // a result but no end message; that has to come from its caller.
    int ScanLibrary(PlayerScanCallback callback, void* userData, CScanThreadInfo* record) override
    {
        const int reached = CallPlayer();
        if (reached != kPlayerDone)
            return reached;
        for (int i = 0; i < m_tracks; ++i)
        {
            auto* song = new CISong;
            song->SetTitle(wxString::Format("Track %d", i));
            // True from the callback means it has taken the song over. On false the song still
            // belongs to the scan and is deleted here.
            if (!callback(GetPlayerType(), kScanTrack, 0, song, userData))
                delete song;
            // The pause comes after the song is delivered, so m_pauseAt = 10 leaves tracks 0 to
            // 10, eleven songs, with the callback. The wait reads the record, so a pausing scan
            // must be given one.
            if (i == m_pauseAt)
            {
                m_paused = true;
                // Held here until the test asks the scan to stop.
                while (!record->IsStopRequested())
                    std::this_thread::yield();
            }
            // Checked after each song, so a stop request takes effect before the next one is made.
            if (record && (record->ShouldStop() || record->IsStopRequested()))
                return kPlayerScanStopped;
        }
        return kPlayerDone;
    }

    int FindTrack(const wxString& name, const wxString&) override
    {
        const int reached = CallPlayer();
        // Failing to reach the player outranks the name: "Known" is answered with kPlayerDone only
        // after the call got through.
        return reached != kPlayerDone ? reached : name == "Known" ? kPlayerDone : kPlayerTrackMissing;
    }
    int ReadTrackInfo(const wxString&, const wxString&, CISong*) override { return CallPlayer(); }
    int ListPlaylists(wxArrayString& names) override
    {
        names.Add("Favourites");
        return CallPlayer();
    }

    // Grants the calling thread access by its id. The count lets tests tell how many calls needed
    // a handle.
    int32_t MarshalPlayerInterface(std::thread::id caller, PlayerHandle& handle) override
    {
        ++g_marshalled;
        handle = std::make_shared<FakePlayer::Grant>(FakePlayer::Grant{caller});
        return kPlayerDone;
    }

    int m_tracks = 250;
    // -1 matches no track index, so the scan does not pause by default. Set it before the scan
    // starts, because the scan thread reads it without a lock.
    int m_pauseAt = -1;
    // Set on the scan thread and polled by the test, hence atomic. Nothing sets it back to false.
    std::atomic<bool> m_paused{false};

private:
    // The player first; off its thread, through a handle from the owner.
    int CallPlayer()
    {
        // The attempt without a handle shows whether this is the owner thread. Any answer but
        // kPlayerWrongThread is final.
        const int direct = m_player.Call(nullptr);
        if (direct != kPlayerWrongThread)
            return direct;
        // Held until the handle has been used, so one request per proxy is under way at a time.
        std::lock_guard<std::mutex> lock(GetRequestLock());
        PlayerHandle handle;
        // Waits for the owner thread to make the handle. If the owner does not get round to it in
        // time, the error is passed on as the result of the operation.
        const int32_t asked = CallOnOwnerThread(this, handle);
        if (asked != kPlayerDone)
            return asked;
        return handle ? m_player.Call(handle) : kPlayerFail;
    }

    FakePlayer m_player;
};

// The newest fake of each type, indexed by the type number. The pointers do not own the proxies
// and are good only while these stay connected.
FakeProxy* g_proxies[3] = {};

// What the scan thread reports, shared with the test under the lock. It owns the songs in kept and
// deletes them at its end, so it must outlive the scan that writes to it.
struct ScanLog
{
    std::mutex lock;
    std::condition_variable changed;
    int tracks = 0;
    int ends = 0;
    // -100 means that no end has been reported.
    int endValue = -100;
    int wrongType = 0;
    bool keep = true;
    std::vector<CISong*> kept;

    ~ScanLog()
    {
        for (CISong* song : kept)
            delete song;
    }
};

// Runs on the scan thread. Its return value settles who owns the song: with keep set it goes into
// kept, otherwise false tells the scan to delete it.
bool OnScan(int type, int message, int value, CISong* song, void* userData)
{
    auto* log = static_cast<ScanLog*>(userData);
    std::lock_guard<std::mutex> lock(log->lock);
    if (type != kPlayerITunes)
        ++log->wrongType;
    if (message == kScanTrack)
    {
        ++log->tracks;
        if (log->keep)
            log->kept.push_back(song);
    }
    else if (message == kScanEnded)
    {
        ++log->ends;
        log->endValue = value;
    }
    log->changed.notify_all();
    return log->keep;
}

// Takes the lock itself, so do not call it while holding log.lock: a std::mutex cannot be locked
// twice by one thread.
bool HasEnded(ScanLog& log)
{
    std::lock_guard<std::mutex> lock(log.lock);
    return log.ends > 0;
}

class PlayerBridgeTest : public testing::Test
{
protected:
    PlayerBridgeTest()
    {
        // SetPlayerBackend returns the backend it replaces, which is stored for the destructor.
        // The new one always detects its player and records each proxy it makes in g_proxies. The
        // type is captured by value, because the loop variable is gone when the factory runs.
        for (int type : {kPlayerITunes, kPlayerWMP})
            m_saved[type] = CPlayerMonitor::SetPlayerBackend(
                type, {[] { return true; }, [type] { return g_proxies[type] = new FakeProxy(type); }});
        g_proxiesMade = 0;
        g_marshalled = 0;
    }
    ~PlayerBridgeTest() override
    {
        for (int type : {kPlayerITunes, kPlayerWMP})
            CPlayerMonitor::SetPlayerBackend(type, m_saved[type]);
    }

    // Call it on the thread that is to own the players, since each fake remembers the thread it
    // was built on.
    void ConnectBoth(MediaPlayerInterface& player)
    {
        ASSERT_EQ(player.Connect(kPlayerITunes, 0, 0), kPlayerDone);
        ASSERT_EQ(player.Connect(kPlayerWMP, 0, 0), kPlayerDone);
    }

    PlayerBackend m_saved[3];
};

} // namespace

// Runs through the result codes before and after connecting, in an order that matters because
// Connect, SelectPlayer and Detect change the state.
TEST_F(PlayerBridgeTest, ResultCodes)
{
    MediaPlayerInterface player;
    wxArrayString names;
    struct Case
    {
        const char* what;
        int result;
        // The calls happen here, from top to bottom, while the array is filled; the loop below
        // just compares. Arguments are checked before the connection, so an empty name gives
        // kPlayerEmptyName even with no player connected.
        int expected;
    } beforeConnect[] = {
        {"FindTrack with nothing", player.FindTrack("", "", kPlayerITunes), kPlayerEmptyName},
        {"ReadTrackInfo without location", player.ReadTrackInfo("Blue", "", nullptr, kPlayerITunes), kPlayerEmptyName},
        {"WriteTrackInfo without name", player.WriteTrackInfo("", "/m/a.mp3", nullptr, kPlayerITunes), kPlayerEmptyName},
        {"AddFiles of none", player.AddFiles(wxArrayString(), kPlayerITunes), kPlayerEmptyList},
        {"AddFile of no song", player.AddFile(nullptr, kPlayerITunes), kPlayerNoSong},
        {"FindTrack unconnected", player.FindTrack("Known", "", kPlayerITunes), kPlayerNotConnected},
        {"type 3", player.ListPlaylists(names, 3), kPlayerNotConnected},
        {"type 0 without current", player.ListPlaylists(names, kPlayerCurrent), kPlayerNoCurrent},
        {"Connect type 4", player.Connect(kPlayerRefused, 0, 0), kPlayerTypeRefused},
        {"Connect type 3", player.Connect(3, 0, 0), kPlayerDone},
        {"Select unconnected", player.SelectPlayer(kPlayerWMP), kPlayerNotConnected},
    };
    for (const Case& c : beforeConnect)
        EXPECT_EQ(c.result, c.expected) << c.what;
    // Connecting type 3 answers kPlayerDone above, yet no proxy is made for it.
    EXPECT_EQ(g_proxiesMade, 0);

    ConnectBoth(player);
    // Connecting a type again succeeds and keeps the existing proxy, so the count stays at 2.
    EXPECT_EQ(player.Connect(kPlayerITunes, 0, 0), kPlayerDone);
    EXPECT_EQ(g_proxiesMade, 2);
    EXPECT_EQ(player.FindTrack("Known", "", kPlayerITunes), kPlayerDone);
    // A location without a name is enough for FindTrack, which refuses the call only when both are
    // empty.
    EXPECT_EQ(player.FindTrack("", "/m/x.mp3", kPlayerITunes), kPlayerTrackMissing);
    EXPECT_EQ(player.SelectPlayer(kPlayerWMP), kPlayerDone);
    EXPECT_EQ(player.FindTrack("Known", "", kPlayerCurrent), kPlayerDone);
    EXPECT_EQ(player.Detect(), kPlayerITunes | kPlayerWMP);
    // Detect has dropped the selection made above, so the same call no longer finds a current
    // player.
    EXPECT_EQ(player.FindTrack("Known", "", kPlayerCurrent), kPlayerNoCurrent);
    // What the base does not offer.
    long count = 7;
    EXPECT_EQ(player.GetTrackCount(count, kPlayerWMP), kPlayerNotOffered);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(player.ListGenres(names, kPlayerWMP), kPlayerNotOffered);
    EXPECT_EQ(player.BringPlayerToFront(true, kPlayerWMP), kPlayerNotOffered);
    EXPECT_EQ(g_marshalled, 0) << "calls on the owner thread need no handle";
}

TEST_F(PlayerBridgeTest, NoPlayerInstalled)
{
    // The factory is null, so a Connect that skipped detection and tried to make a proxy would
    // fail visibly.
    for (int type : {kPlayerITunes, kPlayerWMP})
        CPlayerMonitor::SetPlayerBackend(type, {[] { return false; }, nullptr});
    MediaPlayerInterface player;
    EXPECT_EQ(player.Detect(), 0);
    EXPECT_EQ(player.Connect(kPlayerITunes, 0, 0), kPlayerITunesMissing);
    EXPECT_EQ(player.Connect(kPlayerWMP, 0, 0), kPlayerWMPMissing);
}

TEST_F(PlayerBridgeTest, TheLibraryFolderSettingFindsTheLibrary)
{
    // Puts the real backend back for this one type, because its own detection is what is tested.
    CPlayerMonitor::SetPlayerBackend(kPlayerWMP, m_saved[kPlayerWMP]);
    test::TempDir folder;
    wxConfigBase* previous = wxConfigBase::Set(new wxMemoryConfig);
    wxConfigBase::Get()->Write("/Players/WMPLibrary", folder.Path());
    MediaPlayerInterface player;
    // The folder is still empty here. The same call finds the library once the file exists, so
    // detection looks again each time. The mask hides the other type, whose fake is always found.
    EXPECT_EQ(player.Detect() & kPlayerWMP, 0);
    ASSERT_EQ(test::RunShell("printf '<rhythmdb version=\"2.0\"/>' > " + test::ShellQuote(folder.File("rhythmdb.xml"))), 0);
    EXPECT_EQ(player.Detect() & kPlayerWMP, kPlayerWMP);
    delete wxConfigBase::Set(previous);
}

TEST_F(PlayerBridgeTest, AScanReportsEveryTrackThenItsEnd)
{
    MediaPlayerInterface player;
    ConnectBoth(player);
    EXPECT_EQ(player.StartLibraryScan(&OnScan, nullptr, 3), kPlayerNoScanProxy);
    // The second round shows that a new scan can start after one has ended by itself, with no stop
    // call in between.
    for (int round = 0; round < 2; ++round)
    {
        ScanLog log;
        ASSERT_EQ(player.StartLibraryScan(&OnScan, &log, kPlayerITunes), kPlayerScanStarted);
        // The scan thread reaches the player through a handle from this thread.
        ASSERT_TRUE(test::PumpUntil([&] { return HasEnded(log); }, 30000));
        // Declared after log, so the lock is released before the log is destroyed.
        std::lock_guard<std::mutex> lock(log.lock);
        EXPECT_EQ(log.tracks, 250);
        EXPECT_EQ(log.ends, 1);
        EXPECT_EQ(log.endValue, kPlayerDone);
        EXPECT_EQ(log.wrongType, 0);
        EXPECT_EQ(log.kept.size(), 250u);
    }
    // At least one handle for each of the two scans.
    EXPECT_GE(g_marshalled, 2);
    // Ended: the join waits for no more than the thread's last steps.
    EXPECT_EQ(player.StopLibraryScan(kPlayerITunes), kPlayerScanStopped);
}

TEST_F(PlayerBridgeTest, RefusedSongsAreDeletedByTheScan)
{
    MediaPlayerInterface player;
    ConnectBoth(player);
    ScanLog log;
    // The callback now returns false for each song. Refusing songs does not end the scan, so 250
    // tracks are still reported.
    log.keep = false;
    ASSERT_EQ(player.StartLibraryScan(&OnScan, &log, kPlayerITunes), kPlayerScanStarted);
    ASSERT_TRUE(test::PumpUntil([&] { return HasEnded(log); }, 30000));
    EXPECT_EQ(log.tracks, 250);
    EXPECT_TRUE(log.kept.empty());
}

TEST_F(PlayerBridgeTest, ARunningScanHoldsBackOnlyItsOwnType)
{
    MediaPlayerInterface player;
    ConnectBoth(player);
    // The proxy exists only after connecting, and the scan thread must not be running yet, so this
    // is the place to set the pause.
    g_proxies[kPlayerITunes]->m_pauseAt = 10;
    ScanLog log;
    ASSERT_EQ(player.StartLibraryScan(&OnScan, &log, kPlayerITunes), kPlayerScanStarted);
    ASSERT_TRUE(test::PumpUntil([&] { return g_proxies[kPlayerITunes]->m_paused.load(); }, 30000));
    wxArrayString names;
    EXPECT_EQ(player.StartLibraryScan(&OnScan, &log, kPlayerITunes), kPlayerScanRunning);
    // During a scan FindTrack is held back for the same player, while reading a track and listing
    // playlists still go through. The other player is not affected.
    EXPECT_EQ(player.FindTrack("Known", "", kPlayerITunes), kPlayerScanRunning);
    EXPECT_EQ(player.ReadTrackInfo("Known", "/m/k.mp3", nullptr, kPlayerITunes), kPlayerDone);
    EXPECT_EQ(player.ListPlaylists(names, kPlayerITunes), kPlayerDone);
    EXPECT_EQ(player.FindTrack("Known", "", kPlayerWMP), kPlayerDone);

    // Releases the paused scan and joins its thread. The log is locked only afterwards, since the
    // callback needs that lock too.
    EXPECT_EQ(player.StopLibraryScan(kPlayerITunes), kPlayerDone);
    std::lock_guard<std::mutex> lock(log.lock);
    EXPECT_EQ(log.tracks, 11);
    // A scan that was stopped sends no end message; only its tracks have been reported.
    EXPECT_EQ(log.ends, 0);
    EXPECT_EQ(player.StopLibraryScan(kPlayerITunes), kPlayerDone);
}

// A worker must not wait for ever when the owner thread handles no events: after kMarshalWaitMs it
// gives up with kPlayerFail.
TEST_F(PlayerBridgeTest, AWorkerGivesUpOnABusyOwnerThread)
{
    MediaPlayerInterface player;
    ConnectBoth(player);
    using Clock = std::chrono::steady_clock;
    Clock::time_point called;
    Clock::time_point answered;
    std::promise<int> result;
    std::future<int> done = result.get_future();
    std::thread worker([&] {
        called = Clock::now();
        const int found = player.FindTrack("Known", "", kPlayerITunes);
        answered = Clock::now();
        result.set_value(found);
    });
    // This thread, the owner, stays busy 3.5 s: it serves no request meanwhile.
    const Clock::time_point busyUntil = Clock::now() + std::chrono::milliseconds(3500);
    // Waits on the future without pumping events, which is what keeps the owner busy. It returns
    // early once the worker has answered, and the wait limit has to be below 3.5 s for that.
    const bool answeredWhileBusy = done.wait_until(busyUntil) == std::future_status::ready;
    worker.join();
    EXPECT_TRUE(answeredWhileBusy);
    EXPECT_EQ(done.get(), kPlayerFail);
    // Both times were written by the worker; the join above makes them readable here.
    EXPECT_GE(answered - called, std::chrono::milliseconds(CPlayerMonitor::kMarshalWaitMs));
    // The late request is served now and changes nothing.
    const int before = g_marshalled;
    test::PumpEventsOnce();
    EXPECT_EQ(g_marshalled, before);

    // With the owner thread free, the same call goes through a handle.
    std::atomic<int> found{-100};
    std::thread again([&] { found = player.FindTrack("Known", "", kPlayerITunes); });
    ASSERT_TRUE(test::PumpUntil([&] { return found != -100; }, 10000));
    again.join();
    EXPECT_EQ(found, kPlayerDone);
    // Exactly one handle for the one call.
    EXPECT_EQ(g_marshalled, before + 1);
}

// Interfaces share the proxies and are counted: what the first one connected stays usable through
// the second until that goes too.
TEST_F(PlayerBridgeTest, TheLastInterfaceClosesTheProxies)
{
    auto first = std::make_unique<MediaPlayerInterface>();
    auto second = std::make_unique<MediaPlayerInterface>();
    EXPECT_EQ(CPlayerMonitor::GetReferenceCount(), 2);
    ConnectBoth(*first);
    g_proxies[kPlayerITunes]->m_pauseAt = 3;
    ScanLog log;
    ASSERT_EQ(second->StartLibraryScan(&OnScan, &log, kPlayerITunes), kPlayerScanStarted);
    ASSERT_TRUE(test::PumpUntil([&] { return g_proxies[kPlayerITunes]->m_paused.load(); }, 30000));
    first.reset();
    EXPECT_EQ(CPlayerMonitor::GetReferenceCount(), 1);
    EXPECT_EQ(second->FindTrack("Known", "", kPlayerWMP), kPlayerDone);
    // The running scan is stopped and joined before the proxies go.
    second.reset();
    EXPECT_EQ(CPlayerMonitor::GetReferenceCount(), 0);
    EXPECT_EQ(log.ends, 0);
}

// After Shutdown on one interface, another that already existed and one made later get no answer
// either. Checks that fail in a child process do not reach the parent, so the outcome is passed on
// as the exit code, with 0 for success.
TEST_F(PlayerBridgeTest, NothingAnswersAfterShutdown)
{
    // The end is for the whole process: a child of its own tries it.
    EXPECT_EXIT(
        {
            MediaPlayerInterface player;
            MediaPlayerInterface other;
            ConnectBoth(player);
            player.Shutdown();
            wxArrayString names;
            long count = 0;
            const bool answersOne = player.SelectPlayer(kPlayerITunes) == kPlayerNoMonitor &&
                                    player.FindTrack("Known", "", kPlayerITunes) == kPlayerNoMonitor &&
                                    player.GetTrackCount(count, kPlayerITunes) == kPlayerNoMonitor &&
                                    player.ListPlaylists(names, kPlayerITunes) == kPlayerNoMonitor &&
                                    player.Connect(kPlayerITunes, 0, 0) == kPlayerNoMonitor &&
                                    other.FindTrack("Known", "", kPlayerITunes) == kPlayerNoMonitor &&
                                    player.Detect() == 0 && CPlayerMonitor::GetInstance() == nullptr;
            MediaPlayerInterface later;
            std::exit(answersOne && later.Detect() == 0 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}
