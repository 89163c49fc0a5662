/*
 * Owns the connected player proxies and routes each request to one of them by player type.
 * GetInstance hands out a counted singleton, and the matching last Release stops the scans and
 * deletes the proxies. Connect creates a proxy from the backend table, after which operations pass
 * through Forward, which looks the proxy up under m_mapsLock and calls it with the lock released.
 * Library scans run on threads of their own, with one record for each requested type. A thread
 * other than the owner gets its player handle through MarshalOnOwnerThread, which queues a request
 * and waits for the answer.
 */
#include "devices/players/CPlayerMonitor.h"

#include "devices/players/CITunesRemoteWin.h"
#include "devices/players/CScanThread.h"
#include "devices/players/CWMPRemoteWin.h"
#include "platform/MpdPlayer.h"

#include <chrono>
#include <condition_variable>
#include <memory>

namespace {

// Guards the three variables below. It is not recursive, so it must be free before Release is
// called.
std::mutex g_singletonLock;
CPlayerMonitor* g_monitor = nullptr;
int g_references = 0;
// Once set, GetInstance returns null, so late callers cannot bring a new monitor to life during
// program exit.
bool g_ended = false;

// The music library stand-in's folder holds a readable rhythmdb.xml.
bool IsLibraryFolderReadable()
{
    return CWMPRemoteWin::HoldsLibrary(CWMPRemoteWin::GetLibraryFolder());
}

std::mutex g_backendsLock;
std::map<int, PlayerBackend>& Backends()
{
    // Built on first use, which makes it independent of the order in which globals of different
    // source files are initialised. Callers hold g_backendsLock for as long as they use the
    // returned reference.
    static std::map<int, PlayerBackend> backends = {
        {kPlayerITunes, {[] { return platform::MpdPlayer::Answers(CITunesRemoteWin::GetServerAddress()); },
                         [] { return new CITunesRemoteWin; }}},
        {kPlayerWMP, {&IsLibraryFolderReadable, [] { return new CWMPRemoteWin; }}},
    };
    return backends;
}

PlayerBackend BackendOf(int playerType)
{
    std::lock_guard<std::mutex> lock(g_backendsLock);
    auto found = Backends().find(playerType);
    // A copy is returned so that the backend's functions, which may have to contact a daemon or
    // read a folder, run without the lock. An unknown type gives an empty backend, which Detect
    // and Connect take as not installed.
    return found == Backends().end() ? PlayerBackend() : found->second;
}

// One request of a thread to the owner. Both sides hold it, so an answer
// that comes after the caller gave up lands here and is dropped.
struct MarshalRequest
{
    std::mutex lock;
    std::condition_variable answered;
    // The thread the handle is to be made out to; the owner's thread id would be of no use to the
    // waiting caller.
    std::thread::id caller;
    bool done = false;
    // Set by the caller when its wait ran out, so that an owner who gets to the request later can
    // skip it.
    bool abandoned = false;
    PlayerHandle handle;
};

// Ends what the nodes left at program exit.
struct CPlayerMonitorHelper
{
    // Defined after the globals above, so it is destroyed before them and the lock is still usable
    // when ReleaseAll runs.
    ~CPlayerMonitorHelper() { CPlayerMonitor::ReleaseAll(); }
} g_helper;

} // namespace

// The thread that first calls GetInstance becomes the owner and answers the hand-over requests.
// After a complete release, the next monitor may belong to a different thread.
CPlayerMonitor::CPlayerMonitor() : m_owner(std::this_thread::get_id()) {}

CPlayerMonitor::~CPlayerMonitor() = default;

CPlayerMonitor* CPlayerMonitor::GetInstance()
{
    std::lock_guard<std::mutex> lock(g_singletonLock);
    if (g_ended)
        return nullptr;
    if (!g_monitor)
        g_monitor = new CPlayerMonitor;
    // Each non-null result needs one matching Release; a null one is not counted.
    ++g_references;
    return g_monitor;
}

void CPlayerMonitor::Release()
{
    CPlayerMonitor* ending = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_singletonLock);
        // After two GetInstance calls the count is 2: the first Release brings it to 1 and changes
        // nothing, the second brings it to 0 and ends the monitor.
        if (--g_references < 1 && g_monitor)
        {
            ending = g_monitor;
            // Cleared under the lock, so a GetInstance arriving now builds a fresh monitor instead
            // of getting the one about to be deleted.
            g_monitor = nullptr;
            g_references = 0;
        }
    }
    // Outside the lock: a scan being joined may need it.
    if (ending)
    {
        ending->CloseAll();
        delete ending;
    }
}

void CPlayerMonitor::ReleaseAll()
{
    {
        std::lock_guard<std::mutex> lock(g_singletonLock);
        // With the count forced to 0, the Release below takes it under 1 and ends the monitor
        // however many references are still held.
        g_references = 0;
        g_ended = true;
    }
    Release();
}

bool CPlayerMonitor::IsLive(const CPlayerMonitor* monitor)
{
    std::lock_guard<std::mutex> lock(g_singletonLock);
    // Only the addresses are compared, so a pointer to a monitor that has already been deleted may
    // be passed.
    return monitor && monitor == g_monitor;
}

int CPlayerMonitor::GetReferenceCount()
{
    std::lock_guard<std::mutex> lock(g_singletonLock);
    return g_references;
}

PlayerBackend CPlayerMonitor::SetPlayerBackend(int playerType, PlayerBackend backend)
{
    std::lock_guard<std::mutex> lock(g_backendsLock);
    // Indexing adds the type if the table lacks it, and the previous backend is then an empty one.
    // Handing the old entry back lets the caller restore it later.
    PlayerBackend previous = Backends()[playerType];
    Backends()[playerType] = std::move(backend);
    return previous;
}

// Besides probing the players, this drops the current selection: until SelectPlayer is called
// again, requests for kPlayerCurrent get kPlayerNoCurrent.
int CPlayerMonitor::Detect()
{
    {
        std::lock_guard<std::mutex> lock(m_mapsLock);
        m_current = nullptr;
    }
    int mask = 0;
    for (int type : {kPlayerITunes, kPlayerWMP})
    {
        const PlayerBackend backend = BackendOf(type);
        if (backend.isInstalled && backend.isInstalled())
            mask |= type;
    }
    return mask;
}

int CPlayerMonitor::Connect(int playerType, long first, long second)
{
    if (playerType == kPlayerRefused)
        return kPlayerTypeRefused;
    // Types that have no proxy of their own count as connected without anything being made.
    if (playerType != kPlayerITunes && playerType != kPlayerWMP)
        return kPlayerDone;
    const int missing = playerType == kPlayerITunes ? kPlayerITunesMissing : kPlayerWMPMissing;
    const PlayerBackend backend = BackendOf(playerType);
    // Probed on every call, so a player that has gone away is reported as missing even while its
    // proxy is still kept.
    if (!backend.isInstalled || !backend.isInstalled() || !backend.makeProxy)
        return missing;
    {
        std::lock_guard<std::mutex> lock(m_mapsLock);
        if (m_proxies.count(playerType))
            return kPlayerDone;
    }
    CPlayerProxy* proxy = backend.makeProxy();
    if (!proxy)
        return missing;
    // Runs without m_mapsLock, because creating a proxy may involve talking to the player. Only a
    // proxy that was created successfully enters the map, which owns it from then on.
    const int created = proxy->Create(first, second);
    if (created != kPlayerDone)
    {
        delete proxy;
        return created;
    }
    std::lock_guard<std::mutex> lock(m_mapsLock);
    m_proxies[playerType] = proxy;
    return kPlayerDone;
}

int CPlayerMonitor::SelectPlayer(int playerType)
{
    std::lock_guard<std::mutex> lock(m_mapsLock);
    auto found = m_proxies.find(playerType);
    // Selecting a type that is not connected clears the selection rather than keeping the old one.
    // The pointer is borrowed from m_proxies.
    m_current = found == m_proxies.end() ? nullptr : found->second;
    return m_current ? kPlayerDone : kPlayerNotConnected;
}

int CPlayerMonitor::StartLibraryScan(PlayerScanCallback callback, void* userData, int playerType)
{
    CScanThreadInfo* record;
    CPlayerProxy* proxy;
    {
        std::lock_guard<std::mutex> lock(m_mapsLock);
        // The record is filed under the type as passed. A scan started for kPlayerCurrent must
        // therefore be stopped and queried with kPlayerCurrent too, not with the real player's
        // type. Records stay until CloseAll, so the pointer remains valid after the lock is
        // released.
        CScanThreadInfo*& kept = m_scans[playerType];
        if (!kept)
            kept = new CScanThreadInfo;
        record = kept;
        // A record just made has to report itself finished, or the first scan would be turned away
        // as already running.
        if (!record->IsFinished())
            return kPlayerScanRunning;
        proxy = playerType == kPlayerCurrent ? m_current : nullptr;
        auto found = m_proxies.find(playerType);
        if (playerType != kPlayerCurrent && found != m_proxies.end())
            proxy = found->second;
    }
    // Reap a scan that ended on its own.
    if (record->HasThread())
        record->Stop();
    if (!proxy)
        return playerType == kPlayerCurrent ? kPlayerNoCurrent : kPlayerNoScanProxy;
    // RunScanJob takes over the job and deletes it on the new thread.
    if (!record->Start(new ScanJob{callback, userData, proxy, record}, &CPlayerMonitor::RunScanJob))
        return kPlayerFail;
    return kPlayerScanStarted;
}

// Body of the scan thread. It copies the job's fields and frees the job at once, so nothing needs
// cleaning up after the scan.
void CPlayerMonitor::RunScanJob(ScanJob* job)
{
    const PlayerScanCallback callback = job->callback;
    void* const userData = job->userData;
    CPlayerProxy* const proxy = job->proxy;
    CScanThreadInfo* const record = job->record;
    delete job;
    const int result = proxy->ScanLibrary(callback, userData, record);
    // A stopped scan sends no end notice. Any other result, failures included, reaches the
    // callback with kScanEnded and a null song.
    if (result != kPlayerScanStopped && callback)
        callback(proxy->GetPlayerType(), kScanEnded, result, nullptr, userData);
    // Comes last, since a finished record may be reaped and started again. While the end notice is
    // being handled the scan still counts as running, and guarded calls for its type get
    // kPlayerScanRunning.
    record->SetFinished();
}

int CPlayerMonitor::StopLibraryScan(int playerType)
{
    CScanThreadInfo* record;
    {
        std::lock_guard<std::mutex> lock(m_mapsLock);
        auto found = m_scans.find(playerType);
        if (found == m_scans.end())
            return kPlayerDone;
        record = found->second;
    }
    if (!record->HasThread())
        return kPlayerDone;
    // A scan that ended by itself but has not been reaped yet answers kPlayerScanStopped; its
    // thread is left for the next StartLibraryScan or CloseAll.
    if (record->IsFinished())
        return kPlayerScanStopped;
    // Called with m_mapsLock free: this waits for the scan thread, whose callback may itself need
    // that lock to get through.
    record->Stop();
    return kPlayerDone;
}

bool CPlayerMonitor::IsScanRunning(int playerType)
{
    CScanThreadInfo* record;
    {
        std::lock_guard<std::mutex> lock(m_mapsLock);
        auto found = m_scans.find(playerType);
        if (found == m_scans.end())
            return false;
        record = found->second;
    }
    return !record->IsFinished();
}

// Sets code to the answer that fits a missing proxy. It means something only when the result is
// null.
CPlayerProxy* CPlayerMonitor::FindProxy(int playerType, int& code)
{
    std::lock_guard<std::mutex> lock(m_mapsLock);
    if (playerType == kPlayerCurrent)
    {
        code = kPlayerNoCurrent;
        return m_current;
    }
    code = kPlayerNotConnected;
    auto found = m_proxies.find(playerType);
    return found == m_proxies.end() ? nullptr : found->second;
}

// Common path of the player operations. With scanGuarded set, a running scan of that type turns
// the call away before the proxy is even looked up. The call itself runs with no lock held, so a
// slow player does not hold up requests for another.
template <typename Call>
int CPlayerMonitor::Forward(int playerType, bool scanGuarded, Call call)
{
    if (scanGuarded && IsScanRunning(playerType))
        return kPlayerScanRunning;
    int code;
    CPlayerProxy* proxy = FindProxy(playerType, code);
    return proxy ? call(*proxy) : code;
}

int CPlayerMonitor::GetTrackCount(long& count, int playerType)
{
    count = 0;
    return Forward(playerType, false, [&](CPlayerProxy& proxy) { return proxy.GetTrackCount(count); });
}

int CPlayerMonitor::AddFile(CISong* song, int playerType)
{
    if (!song)
        return kPlayerNoSong;
    return Forward(playerType, true, [&](CPlayerProxy& proxy) { return proxy.AddFile(song); });
}

int CPlayerMonitor::AddFiles(const wxArrayString& paths, int playerType)
{
    if (paths.empty())
        return kPlayerEmptyList;
    return Forward(playerType, true, [&](CPlayerProxy& proxy) { return proxy.AddFiles(paths); });
}

int CPlayerMonitor::RemoveTrack(const wxString& name, const wxString& location, int playerType)
{
    return Forward(playerType, true, [&](CPlayerProxy& proxy) { return proxy.RemoveTrack(name, location); });
}

int CPlayerMonitor::FindTrack(const wxString& name, const wxString& location, int playerType)
{
    // One of the two is enough here, while ReadTrackInfo and WriteTrackInfo need both: an empty
    // name with a location passes this test but gives kPlayerEmptyName there.
    if (name.empty() && location.empty())
        return kPlayerEmptyName;
    return Forward(playerType, true, [&](CPlayerProxy& proxy) { return proxy.FindTrack(name, location); });
}

int CPlayerMonitor::ReadTrackInfo(const wxString& name, const wxString& location, CISong* song, int playerType)
{
    if (name.empty() || location.empty())
        return kPlayerEmptyName;
    return Forward(playerType, false, [&](CPlayerProxy& proxy) { return proxy.ReadTrackInfo(name, location, song); });
}

int CPlayerMonitor::WriteTrackInfo(const wxString& name, const wxString& location, CISong* song, int playerType)
{
    if (name.empty() || location.empty())
        return kPlayerEmptyName;
    return Forward(playerType, false,
                   [&](CPlayerProxy& proxy) { return proxy.WriteTrackInfo(name, location, song); });
}

int CPlayerMonitor::ListPlaylists(wxArrayString& names, int playerType)
{
    return Forward(playerType, false, [&](CPlayerProxy& proxy) { return proxy.ListPlaylists(names); });
}

int CPlayerMonitor::CreatePlaylist(const wxString& name, int playerType)
{
    return Forward(playerType, false, [&](CPlayerProxy& proxy) { return proxy.CreatePlaylist(name); });
}

int CPlayerMonitor::DeletePlaylist(const wxString& name, int playerType)
{
    return Forward(playerType, false, [&](CPlayerProxy& proxy) { return proxy.DeletePlaylist(name); });
}

int CPlayerMonitor::ListPlaylistTracks(const wxString& name, wxArrayString& locations, int playerType)
{
    return Forward(playerType, true, [&](CPlayerProxy& proxy) { return proxy.ListPlaylistTracks(name, locations); });
}

int CPlayerMonitor::AddTrackToPlaylist(const wxString& playlist, const wxString& path, int playerType)
{
    return Forward(playerType, true, [&](CPlayerProxy& proxy) { return proxy.AddTrackToPlaylist(playlist, path); });
}

int CPlayerMonitor::RemoveTrackFromPlaylist(const wxString& playlist, const wxString& name,
                                            const wxString& location, int playerType)
{
    return Forward(playerType, true,
                   [&](CPlayerProxy& proxy) { return proxy.RemoveTrackFromPlaylist(playlist, name, location); });
}

int CPlayerMonitor::ListGenres(wxArrayString& names, int playerType)
{
    return Forward(playerType, false, [&](CPlayerProxy& proxy) { return proxy.ListGenres(names); });
}

int CPlayerMonitor::ListGenreTracks(const wxString& genre, wxArrayString& names, int playerType)
{
    return Forward(playerType, true, [&](CPlayerProxy& proxy) { return proxy.ListGenreTracks(genre, names); });
}

int CPlayerMonitor::ListAlbums(wxArrayString& names, int playerType)
{
    return Forward(playerType, false, [&](CPlayerProxy& proxy) { return proxy.ListAlbums(names); });
}

int CPlayerMonitor::ListAlbumTracks(const wxString& album, wxArrayString& names, int playerType)
{
    return Forward(playerType, true, [&](CPlayerProxy& proxy) { return proxy.ListAlbumTracks(album, names); });
}

int CPlayerMonitor::ListArtists(wxArrayString& names, int playerType)
{
    return Forward(playerType, false, [&](CPlayerProxy& proxy) { return proxy.ListArtists(names); });
}

int CPlayerMonitor::ListArtistTracks(const wxString& artist, wxArrayString& names, int playerType)
{
    return Forward(playerType, true, [&](CPlayerProxy& proxy) { return proxy.ListArtistTracks(artist, names); });
}

int CPlayerMonitor::BringPlayerToFront(bool flag, int playerType)
{
    return Forward(playerType, false, [&](CPlayerProxy& proxy) { return proxy.BringPlayerToFront(flag); });
}

int32_t CPlayerMonitor::MarshalOnOwnerThread(CPlayerProxy* proxy, PlayerHandle& handle)
{
    // The owner must answer directly. If it queued a request, it would sit in the wait below and
    // never get to work it off.
    if (std::this_thread::get_id() == m_owner)
        return proxy->MarshalPlayerInterface(m_owner, handle);
    auto request = std::make_shared<MarshalRequest>();
    request->caller = std::this_thread::get_id();
    m_requests.CallAfter([request, proxy] {
        {
            std::lock_guard<std::mutex> lock(request->lock);
            // A request whose caller gave up before its turn costs no call to the player.
            if (request->abandoned)
                return;
        }
        PlayerHandle made;
        // Made with the request's lock free, so the waiting caller can still run into its time
        // limit while the player is slow.
        proxy->MarshalPlayerInterface(request->caller, made);
        {
            std::lock_guard<std::mutex> lock(request->lock);
            request->handle = std::move(made);
            request->done = true;
        }
        request->answered.notify_all();
    });
    std::unique_lock<std::mutex> lock(request->lock);
    // The predicate covers an answer that came before the wait began as well as wake-ups without
    // cause. The owner has to be working off its queue within kMarshalWaitMs, or the caller gets
    // kPlayerFail.
    if (!request->answered.wait_for(lock, std::chrono::milliseconds(kMarshalWaitMs), [&] { return request->done; }))
    {
        request->abandoned = true;
        return kPlayerFail;
    }
    // The lock is held again after the wait, so the handle moved out here is complete.
    handle = std::move(request->handle);
    return kPlayerDone;
}

// Takes everything down in a fixed order: stop the scans, delete their records, then close and
// delete the proxies. A scan thread uses its proxy until it ends, so no proxy may go before the
// threads are joined.
void CPlayerMonitor::CloseAll()
{
    std::map<int, CPlayerProxy*> proxies;
    std::map<int, CScanThreadInfo*> scans;
    {
        std::lock_guard<std::mutex> lock(m_mapsLock);
        // Copied rather than taken, so a scan callback still running during the stops below can
        // find its proxy in the map.
        proxies = m_proxies;
    }
    for (const auto& kept : proxies)
        StopLibraryScan(kept.second->GetPlayerType());
    {
        std::lock_guard<std::mutex> lock(m_mapsLock);
        // Emptied under the lock, but deleted after it is released, because deleting a record can
        // wait for a thread that needs this lock.
        scans.swap(m_scans);
        m_proxies.clear();
        m_current = nullptr;
    }
    // A record stops and joins whatever still runs on it (scans of type 0).
    for (const auto& record : scans)
        delete record.second;
    for (const auto& kept : proxies)
    {
        kept.second->Close();
        delete kept.second;
    }
}
