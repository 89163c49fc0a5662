#pragma once
// The one door to the media players' libraries: each media-player node owns
// one. It holds a reference on the process-wide monitor, which does the work;
// every operation takes the player type last (0: the current player) and
// answers a code of PlayerCodes.h. Operations from SelectPlayer on answer
// kPlayerNoMonitor once the monitor was ended (Shutdown).

#include "devices/players/PlayerCodes.h"

#include <wx/arrstr.h>
#include <wx/string.h>

class CPlayerMonitor;

class MediaPlayerInterface
{
public:
    MediaPlayerInterface();
    virtual ~MediaPlayerInterface();
    MediaPlayerInterface(const MediaPlayerInterface&) = delete;
    MediaPlayerInterface& operator=(const MediaPlayerInterface&) = delete;

    // Bit mask of the installed players (the bits are the player types);
    // forgets the current player. 0 without monitor.
    virtual int Detect();
    // Makes the player's proxy once; called on the GUI thread.
    virtual int Connect(int playerType, long first, long second);
    // Ends the monitor for the whole process.
    virtual void Shutdown();
    virtual int SelectPlayer(int playerType);
    virtual int StartLibraryScan(PlayerScanCallback callback, void* userData, int playerType);
    virtual int GetTrackCount(long& count, int playerType);
    virtual int StopLibraryScan(int playerType);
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
    virtual int RemoveTrackFromPlaylist(const wxString& playlist, const wxString& name, const wxString& location, int playerType);
    virtual int ListGenres(wxArrayString& names, int playerType);
    virtual int ListGenreTracks(const wxString& genre, wxArrayString& names, int playerType);
    virtual int ListAlbums(wxArrayString& names, int playerType);
    virtual int ListAlbumTracks(const wxString& album, wxArrayString& names, int playerType);
    virtual int ListArtists(wxArrayString& names, int playerType);
    virtual int ListArtistTracks(const wxString& artist, wxArrayString& names, int playerType);
    virtual int BringPlayerToFront(bool flag, int playerType);

private:
    // The monitor while it is the live one; a monitor ended by another
    // interface's Shutdown is never reached again.
    CPlayerMonitor* Monitor() const;

    CPlayerMonitor* m_monitor;
};
