#pragma once
// The Windows Media Player proxy (player type 2) over the player object of a
// music library folder (platform/RhythmboxPlayer.h), named by the setting
// "/Players/WMPLibrary". Every operation reaches the player's collections by
// the access procedure: the first call on the player object, and off the
// owner thread the same call again through a handle the owner made.
//
// Operations answer 12 without a player (before Create, or after it failed),
// 18 from Create when the library cannot be read, 11 for a track that is not
// in the library, 16 for an unknown playlist, 8 when several tracks share a
// name and none has the location, and the player object's failures
// unchanged. AddFiles and BringPlayerToFront are not offered (-1).

#include "devices/players/CPlayerProxy.h"

#include <memory>

class CISong;

namespace platform {
class RhythmboxMedia;
class RhythmboxMediaCollection;
class RhythmboxPlayer;
class RhythmboxPlaylist;
class RhythmboxPlaylistCollection;
} // namespace platform

class CWMPRemoteWin : public CPlayerProxy
{
public:
    CWMPRemoteWin();
    ~CWMPRemoteWin() override;

    // The library folder the setting names; the desktop player's own in the
    // user's data folder when the setting is empty, or when the folder it
    // names holds no library and the desktop player's does.
    static wxString GetLibraryFolder();
    // Whether the folder holds a readable library database.
    static bool HoldsLibrary(const wxString& folder);

    // Opens the library on the calling thread, which becomes the player's
    // owner: 0, or 18 when it cannot be read.
    int Create(long first, long second) override;
    void Close() override;

    int ScanLibrary(PlayerScanCallback callback, void* userData, CScanThreadInfo* record) override;
    int GetTrackCount(long& count) override;
    int AddFile(CISong* song) override;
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
    int ListGenres(wxArrayString& names) override;
    int ListGenreTracks(const wxString& genre, wxArrayString& names) override;
    int ListAlbums(wxArrayString& names) override;
    int ListAlbumTracks(const wxString& album, wxArrayString& names) override;
    int ListArtists(wxArrayString& names) override;
    int ListArtistTracks(const wxString& artist, wxArrayString& names) override;

    int32_t MarshalPlayerInterface(std::thread::id caller, PlayerHandle& handle) override;

private:
    using MediaCollection = std::shared_ptr<platform::RhythmboxMediaCollection>;
    using PlaylistCollection = std::shared_ptr<platform::RhythmboxPlaylistCollection>;
    using Playlist = std::shared_ptr<platform::RhythmboxPlaylist>;
    using Media = std::shared_ptr<platform::RhythmboxMedia>;

    // The access procedure: 12 without player, else the first call's result.
    int GetMediaCollection(MediaCollection& collection);
    int GetPlaylistCollection(PlaylistCollection& collection);
    // The values of the attribute among the audio media.
    int ListAttributeValues(const wxString& attribute, wxArrayString& names);
    // The names of the media a query of the collection gives.
    int ListTrackNames(int (*query)(platform::RhythmboxMediaCollection&, const wxString&, Playlist&),
                       const wxString& value, wxArrayString& names);
    // The track of ReadTrackInfo and WriteTrackInfo for song: 0 with the
    // track, or the code (the player missing or no song first).
    int FindTrackItem(const wxString& name, const wxString& location, const CISong* song, Media& track);
    // The first stored playlist of the name: 0 with it and its collection, or the code.
    int FindPlaylist(const wxString& name, PlaylistCollection& collection, Playlist& playlist);

    std::unique_ptr<platform::RhythmboxPlayer> m_player;
};
