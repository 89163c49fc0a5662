#pragma once
// The one process-wide object behind every MediaPlayerInterface: at most one
// proxy per player type, the current player, one scan record per scanned
// type, and the way other threads reach a player that belongs to the owner
// thread (the thread that made the monitor, the GUI thread): a request
// queued to the owner, answered with a handle for the caller.

#include "devices/players/CPlayerProxy.h"
#include "devices/players/PlayerCodes.h"

#include <wx/event.h>

#include <functional>
#include <map>
#include <mutex>
#include <thread>

class CScanThreadInfo;
struct ScanJob;

// How the monitor finds one player and makes its proxy.
struct PlayerBackend
{
    std::function<bool()> isInstalled;
    // Null while no proxy can be made for the player.
    std::function<CPlayerProxy*()> makeProxy;
};

class CPlayerMonitor
{
public:
    // Milliseconds a caller off the owner thread waits for the owner's answer.
    static constexpr int kMarshalWaitMs = 3000;

    // Takes a reference, making the monitor on first use; null once the
    // monitor was ended for good (ReleaseAll).
    static CPlayerMonitor* GetInstance();
    // Gives a reference back; the last one ends the monitor, its scans
    // stopped and joined before anything else.
    static void Release();
    // Ends the monitor whoever holds it; no monitor is handed out afterwards.
    static void ReleaseAll();
    // Whether monitor is the one alive.
    static bool IsLive(const CPlayerMonitor* monitor);
    static int GetReferenceCount();
    // Replaces how the monitor finds and makes a player; answers the backend
    // it replaced.
    static PlayerBackend SetPlayerBackend(int playerType, PlayerBackend backend);

    // Forgets the current player; the mask of the installed players (bit
    // values are the player types).
    int Detect();
    int Connect(int playerType, long first, long second);
    int SelectPlayer(int playerType);

    virtual int StartLibraryScan(PlayerScanCallback callback, void* userData, int playerType);
    virtual int StopLibraryScan(int playerType);
    virtual int GetTrackCount(long& count, int playerType);
    virtual int AddFile(CISong* song, int playerType);
    virtual int AddFiles(const wxArrayString& paths, int playerType);
    virtual int RemoveTrack(const wxString& name, const wxString& location, int playerType);
    virtual int FindTrack(const wxString& name, const wxString& location, int playerType);
    virtual int ReadTrackInfo(const wxString& name, const wxString& location, CISong* song, int playerType);
    virtual int WriteTrackInfo(const wxString& name, const wxString& location, CISong* song, int playerType);
    virtual int ListPlaylists(wxArrayString& names, int playerType);
    virtual int CreatePlaylist(const wxString& name, int playerType);
    virtual int DeletePlaylist(const wxString& name, int playerType);
    virtual int ListPlaylistTracks(const wxString& name, wxArrayString& locations, int playerType);
    virtual int AddTrackToPlaylist(const wxString& playlist, const wxString& path, int playerType);
    virtual int RemoveTrackFromPlaylist(const wxString& playlist, const wxString& name, const wxString& location,
                                        int playerType);
    virtual int ListGenres(wxArrayString& names, int playerType);
    virtual int ListGenreTracks(const wxString& genre, wxArrayString& names, int playerType);
    virtual int ListAlbums(wxArrayString& names, int playerType);
    virtual int ListAlbumTracks(const wxString& album, wxArrayString& names, int playerType);
    virtual int ListArtists(wxArrayString& names, int playerType);
    virtual int ListArtistTracks(const wxString& artist, wxArrayString& names, int playerType);
    virtual int BringPlayerToFront(bool flag, int playerType);
    virtual ~CPlayerMonitor();

    // On the owner thread the proxy makes the handle at once; elsewhere the
    // request waits at most kMarshalWaitMs for the owner (kPlayerFail then).
    int32_t MarshalOnOwnerThread(CPlayerProxy* proxy, PlayerHandle& handle);

private:
    CPlayerMonitor();
    CPlayerMonitor(const CPlayerMonitor&) = delete;
    CPlayerMonitor& operator=(const CPlayerMonitor&) = delete;

    static void RunScanJob(ScanJob* job);
    void CloseAll();
    bool IsScanRunning(int playerType);
    // The proxy for the type, or null with the code to answer.
    CPlayerProxy* FindProxy(int playerType, int& code);
    template <typename Call>
    int Forward(int playerType, bool scanGuarded, Call call);

    // Receives the requests of other threads on the owner thread.
    wxEvtHandler m_requests;
    std::thread::id m_owner;
    // Guards the maps and the current proxy, never held over a player call.
    std::mutex m_mapsLock;
    std::map<int, CPlayerProxy*> m_proxies;
    CPlayerProxy* m_current = nullptr;
    std::map<int, CScanThreadInfo*> m_scans;
};
