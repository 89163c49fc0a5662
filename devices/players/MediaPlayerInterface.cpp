/*
 * Forwards library operations to the shared CPlayerMonitor and answers a fixed value when that
 * monitor is gone. The constructor takes the monitor from GetInstance; later uses go through
 * Monitor(), which tests the kept pointer with IsLive before it is used. So one interface can end
 * the monitor while others still hold their pointer: their next calls get null and answer
 * kPlayerNoMonitor, or 0 from Detect. Arguments are passed on unchecked, and the monitor's answer
 * comes back unchanged.
 */
#include "devices/players/MediaPlayerInterface.h"

#include "devices/players/CPlayerMonitor.h"

MediaPlayerInterface::MediaPlayerInterface() : m_monitor(CPlayerMonitor::GetInstance()) {}

// The reference is given back only while the monitor lives. After a Shutdown, here or through
// another interface, Monitor() gives null and Release is skipped.
MediaPlayerInterface::~MediaPlayerInterface()
{
    if (Monitor())
        CPlayerMonitor::Release();
}

// IsLive takes the pointer as a plain value, so no member is called on a monitor that has ended.
// After this object's own Shutdown the pointer is null, and so is the result, whatever IsLive
// answers.
CPlayerMonitor* MediaPlayerInterface::Monitor() const
{
    return CPlayerMonitor::IsLive(m_monitor) ? m_monitor : nullptr;
}

int MediaPlayerInterface::Detect()
{
    CPlayerMonitor* monitor = Monitor();
    // 0 is the empty mask. kPlayerNoMonitor would mislead here: its value 1 is also the bit of
    // kPlayerITunes.
    return monitor ? monitor->Detect() : 0;
}

int MediaPlayerInterface::Connect(int playerType, long first, long second)
{
    CPlayerMonitor* monitor = Monitor();
    return monitor ? monitor->Connect(playerType, first, second) : kPlayerNoMonitor;
}

void MediaPlayerInterface::Shutdown()
{
    if (Monitor())
        CPlayerMonitor::ReleaseAll();
    // Cleared even when another interface ended the monitor first, so this object stays without
    // one for good: a second Shutdown does nothing and the destructor releases nothing.
    m_monitor = nullptr;
}

int MediaPlayerInterface::SelectPlayer(int playerType)
{
    CPlayerMonitor* monitor = Monitor();
    return monitor ? monitor->SelectPlayer(playerType) : kPlayerNoMonitor;
}

// Without monitor the callback is not called at all, not even with kScanEnded, so a caller waiting
// for that message must look at the answer first.
int MediaPlayerInterface::StartLibraryScan(PlayerScanCallback callback, void* userData, int playerType)
{
    CPlayerMonitor* monitor = Monitor();
    return monitor ? monitor->StartLibraryScan(callback, userData, playerType) : kPlayerNoMonitor;
}

// Without monitor count is left as it was; it means something only after the answer is checked.
int MediaPlayerInterface::GetTrackCount(long& count, int playerType)
{
    CPlayerMonitor* monitor = Monitor();
    return monitor ? monitor->GetTrackCount(count, playerType) : kPlayerNoMonitor;
}

int MediaPlayerInterface::StopLibraryScan(int playerType)
{
    CPlayerMonitor* monitor = Monitor();
    return monitor ? monitor->StopLibraryScan(playerType) : kPlayerNoMonitor;
}

// The monitor is tested before the song: a null song without monitor gives kPlayerNoMonitor (1),
// not kPlayerNoSong (10).
int MediaPlayerInterface::AddFile(CISong* song, int playerType)
{
    CPlayerMonitor* monitor = Monitor();
    return monitor ? monitor->AddFile(song, playerType) : kPlayerNoMonitor;
}

int MediaPlayerInterface::AddFiles(const wxArrayString& paths, int playerType)
{
    CPlayerMonitor* monitor = Monitor();
    return monitor ? monitor->AddFiles(paths, playerType) : kPlayerNoMonitor;
}

int MediaPlayerInterface::RemoveTrack(const wxString& name, const wxString& location, int playerType)
{
    CPlayerMonitor* monitor = Monitor();
    return monitor ? monitor->RemoveTrack(name, location, playerType) : kPlayerNoMonitor;
}

int MediaPlayerInterface::FindTrack(const wxString& name, const wxString& location, int playerType)
{
    CPlayerMonitor* monitor = Monitor();
    return monitor ? monitor->FindTrack(name, location, playerType) : kPlayerNoMonitor;
}

int MediaPlayerInterface::ReadTrackInfo(const wxString& name, const wxString& location, CISong* song, int playerType)
{
    CPlayerMonitor* monitor = Monitor();
    return monitor ? monitor->ReadTrackInfo(name, location, song, playerType) : kPlayerNoMonitor;
}

int MediaPlayerInterface::WriteTrackInfo(const wxString& name, const wxString& location, CISong* song, int playerType)
{
    CPlayerMonitor* monitor = Monitor();
    return monitor ? monitor->WriteTrackInfo(name, location, song, playerType) : kPlayerNoMonitor;
}

int MediaPlayerInterface::ListPlaylists(wxArrayString& names, int playerType)
{
    CPlayerMonitor* monitor = Monitor();
    return monitor ? monitor->ListPlaylists(names, playerType) : kPlayerNoMonitor;
}

int MediaPlayerInterface::CreatePlaylist(const wxString& name, int playerType)
{
    CPlayerMonitor* monitor = Monitor();
    return monitor ? monitor->CreatePlaylist(name, playerType) : kPlayerNoMonitor;
}

int MediaPlayerInterface::DeletePlaylist(const wxString& name, int playerType)
{
    CPlayerMonitor* monitor = Monitor();
    return monitor ? monitor->DeletePlaylist(name, playerType) : kPlayerNoMonitor;
}

int MediaPlayerInterface::ListPlaylistTracks(const wxString& name, wxArrayString& locations, int playerType)
{
    CPlayerMonitor* monitor = Monitor();
    return monitor ? monitor->ListPlaylistTracks(name, locations, playerType) : kPlayerNoMonitor;
}

int MediaPlayerInterface::AddTrackToPlaylist(const wxString& playlist, const wxString& path, int playerType)
{
    CPlayerMonitor* monitor = Monitor();
    return monitor ? monitor->AddTrackToPlaylist(playlist, path, playerType) : kPlayerNoMonitor;
}

// Three strings of one type stand side by side, so the compiler does not notice a swap: playlist
// first, then the track's name and location.
int MediaPlayerInterface::RemoveTrackFromPlaylist(const wxString& playlist, const wxString& name, const wxString& location, int playerType)
{
    CPlayerMonitor* monitor = Monitor();
    return monitor ? monitor->RemoveTrackFromPlaylist(playlist, name, location, playerType) : kPlayerNoMonitor;
}

int MediaPlayerInterface::ListGenres(wxArrayString& names, int playerType)
{
    CPlayerMonitor* monitor = Monitor();
    return monitor ? monitor->ListGenres(names, playerType) : kPlayerNoMonitor;
}

int MediaPlayerInterface::ListGenreTracks(const wxString& genre, wxArrayString& names, int playerType)
{
    CPlayerMonitor* monitor = Monitor();
    return monitor ? monitor->ListGenreTracks(genre, names, playerType) : kPlayerNoMonitor;
}

int MediaPlayerInterface::ListAlbums(wxArrayString& names, int playerType)
{
    CPlayerMonitor* monitor = Monitor();
    return monitor ? monitor->ListAlbums(names, playerType) : kPlayerNoMonitor;
}

int MediaPlayerInterface::ListAlbumTracks(const wxString& album, wxArrayString& names, int playerType)
{
    CPlayerMonitor* monitor = Monitor();
    return monitor ? monitor->ListAlbumTracks(album, names, playerType) : kPlayerNoMonitor;
}

int MediaPlayerInterface::ListArtists(wxArrayString& names, int playerType)
{
    CPlayerMonitor* monitor = Monitor();
    return monitor ? monitor->ListArtists(names, playerType) : kPlayerNoMonitor;
}

int MediaPlayerInterface::ListArtistTracks(const wxString& artist, wxArrayString& names, int playerType)
{
    CPlayerMonitor* monitor = Monitor();
    return monitor ? monitor->ListArtistTracks(artist, names, playerType) : kPlayerNoMonitor;
}

// The answer can be negative, such as kPlayerNotOffered (-1) from the Windows Media Player proxy,
// so a test for codes above 0 misses failures.
int MediaPlayerInterface::BringPlayerToFront(bool flag, int playerType)
{
    CPlayerMonitor* monitor = Monitor();
    return monitor ? monitor->BringPlayerToFront(flag, playerType) : kPlayerNoMonitor;
}
