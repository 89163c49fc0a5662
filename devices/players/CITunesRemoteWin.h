#pragma once
// The iTunes proxy (player type 1) over a running music player daemon
// (platform/MpdPlayer.h) at the address the setting "/Players/iTunesServer"
// names (a socket path or host:port; empty: where mpd's own clients look).
// Operations reach the
// daemon by the access procedure: the first call on the player object, and
// off the owner thread the same call again through a handle the owner made
// (7 when that hand-over fails).
//
// Besides the codes of PlayerCodes.h: 6 without a player, 2 while the
// player said it refuses calls (every operation that reaches the library
// but FindTrack), 11 for a location no scan or AddFile recorded, 16 for an
// unknown playlist, 17 for a playlist that takes no tracks, 26 when an add
// gives no status, 27 from BringPlayerToFront (there is no player window).
// Waits on adds end after 60 s. The location map is locked: the scan thread
// refills it while other threads read it.

#include "devices/players/CPlayerProxy.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

class CISong;

namespace platform {
class MpdOperationStatus;
class MpdPlayer;
class MpdPlaylist;
class MpdTrack;
} // namespace platform

class CITunesRemoteWin : public CPlayerProxy
{
public:
    // A track's persistent ID as its two signed halves.
    struct PersistentId
    {
        long high = 0;
        long low = 0;
    };
    // What the playlist operations know of one playlist.
    struct PlaylistInfo
    {
        wxString name;
        bool user = false; // answers as a user playlist
        long specialKind = 0;
        bool smart = false;
    };

    CITunesRemoteWin();
    ~CITunesRemoteWin() override;

    // The daemon's address the setting names; when it names none, the first
    // of mpd's usual places where a daemon answers; empty for none.
    static wxString GetServerAddress();
    // Whether ListPlaylists names the playlist: a user playlist, no special
    // kind or a folder (4), not smart.
    static bool IsListedPlaylist(const PlaylistInfo& playlist);
    // The index of the last user playlist of exactly that name; -1 for none.
    static int PickUserPlaylist(const std::vector<PlaylistInfo>& playlists, const wxString& name);

    // Starts nothing: 6 when no daemon answers at the setting, else 0.
    int Create(long first, long second) override;

    int ScanLibrary(PlayerScanCallback callback, void* userData, CScanThreadInfo* record) override;
    int GetTrackCount(long& count) override;
    int AddFile(CISong* song) override;
    int AddFiles(const wxArrayString& paths) override;
    int RemoveTrack(const wxString& name, const wxString& location) override;
    int FindTrack(const wxString& name, const wxString& location) override;
    int ReadTrackInfo(const wxString& name, const wxString& location, CISong* song) override;
    int WriteTrackInfo(const wxString& name, const wxString& location, CISong* song) override;
    int ListPlaylists(wxArrayString& names) override;
    int CreatePlaylist(const wxString& name) override;
    int DeletePlaylist(const wxString& name) override;
    int ListPlaylistTracks(const wxString& name, wxArrayString& locations) override;
    int AddTrackToPlaylist(const wxString& playlist, const wxString& path) override;
    int RemoveTrackFromPlaylist(const wxString& playlist, const wxString& name, const wxString& location) override;
    int BringPlayerToFront(bool flag) override;

    int32_t MarshalPlayerInterface(std::thread::id caller, PlayerHandle& handle) override;

    // The location's recorded id; false when none is recorded.
    bool FindPersistentId(const wxString& location, PersistentId& id);
    // The last user playlist of that name: 0 with it (null when none), or the code.
    int FindUserPlaylist(const wxString& name, std::shared_ptr<platform::MpdPlaylist>& playlist);

    // The player's events by dispatch id: 6 calls refused, 7 accepted again;
    // others change nothing. Always 0.
    int32_t Invoke(long dispatchId);
    void OnComCallsDisabled();
    void OnComCallsEnabled();

private:
    // 6 without player, 2 while calls are refused, else 0.
    int CheckReachable() const;
    // The library playlist by the access procedure.
    int GetLibraryPlaylist(std::shared_ptr<platform::MpdPlaylist>& library, PlayerHandle& handle);
    // The track recorded for the location: 0 with it (null when the library
    // has none of its id), 11 when none is recorded, or the code.
    int FindRecordedTrack(const wxString& location, std::shared_ptr<platform::MpdTrack>& track);
    // The track of ReadTrackInfo and WriteTrackInfo for song: as
    // FindRecordedTrack, once the player is reachable and there is a song.
    int FindSongTrack(const wxString& location, const CISong* song, std::shared_ptr<platform::MpdTrack>& track);
    // Every playlist of every source, with what the playlist operations know.
    int EnumeratePlaylists(std::vector<std::shared_ptr<platform::MpdPlaylist>>& playlists,
                           std::vector<PlaylistInfo>& infos);
    // Waits while the add runs; 0, the failed read, or kPlayerFail after 60 s.
    static int WaitForAdd(const platform::MpdOperationStatus& status);
    void Record(const wxString& location, const PersistentId& id);

    std::unique_ptr<platform::MpdPlayer> m_player;
    std::atomic<int> m_callsDisabled{0};
    std::mutex m_locationsLock;
    std::map<wxString, PersistentId> m_locations;
};
