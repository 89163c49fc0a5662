/*
 * Supplies what all player proxies share: default answers for operations a player does not offer,
 * and the way from a foreign thread to the owner. A derived operation goes through CallPlayer,
 * which comes here to CallOnOwnerThread; the monitor then has the proxy's MarshalPlayerInterface
 * make the handle. The monitor is borrowed only for the length of that one request.
 */
#include "devices/players/CPlayerProxy.h"

#include "devices/players/CPlayerMonitor.h"

CPlayerProxy::CPlayerProxy(int playerType) : m_playerType(playerType) {}

CPlayerProxy::~CPlayerProxy() = default;

// The first value is dropped here. An override must call this one, or GetCreationValue stays at 0.
int CPlayerProxy::Create(long, long second)
{
    m_creationValue = second;
    return kPlayerDone;
}

void CPlayerProxy::Close() {}

// None of these defaults touches its output arguments, so a caller must look at the code before it
// reads a count or a list.
int CPlayerProxy::ScanLibrary(PlayerScanCallback, void*, CScanThreadInfo*) { return kPlayerNotOffered; }
int CPlayerProxy::GetTrackCount(long&) { return kPlayerNotOffered; }
int CPlayerProxy::AddFile(CISong*) { return kPlayerNotOffered; }
int CPlayerProxy::AddFiles(const wxArrayString&) { return kPlayerNotOffered; }
int CPlayerProxy::RemoveTrack(const wxString&, const wxString&) { return kPlayerNotOffered; }
int CPlayerProxy::FindTrack(const wxString&, const wxString&) { return kPlayerNotOffered; }
int CPlayerProxy::ReadTrackInfo(const wxString&, const wxString&, CISong*) { return kPlayerNotOffered; }
int CPlayerProxy::WriteTrackInfo(const wxString&, const wxString&, CISong*) { return kPlayerNotOffered; }
int CPlayerProxy::ListPlaylists(wxArrayString&) { return kPlayerNotOffered; }
int CPlayerProxy::CreatePlaylist(const wxString&) { return kPlayerNotOffered; }
int CPlayerProxy::DeletePlaylist(const wxString&) { return kPlayerNotOffered; }
int CPlayerProxy::ListPlaylistTracks(const wxString&, wxArrayString&) { return kPlayerNotOffered; }
int CPlayerProxy::AddTrackToPlaylist(const wxString&, const wxString&) { return kPlayerNotOffered; }
int CPlayerProxy::RemoveTrackFromPlaylist(const wxString&, const wxString&, const wxString&)
{
    return kPlayerNotOffered;
}
int CPlayerProxy::ListGenres(wxArrayString&) { return kPlayerNotOffered; }
int CPlayerProxy::ListGenreTracks(const wxString&, wxArrayString&) { return kPlayerNotOffered; }
int CPlayerProxy::ListAlbums(wxArrayString&) { return kPlayerNotOffered; }
int CPlayerProxy::ListAlbumTracks(const wxString&, wxArrayString&) { return kPlayerNotOffered; }
int CPlayerProxy::ListArtists(wxArrayString&) { return kPlayerNotOffered; }
int CPlayerProxy::ListArtistTracks(const wxString&, wxArrayString&) { return kPlayerNotOffered; }
int CPlayerProxy::BringPlayerToFront(bool) { return kPlayerNotOffered; }

int32_t CPlayerProxy::MarshalPlayerInterface(std::thread::id, PlayerHandle&)
{
    return kPlayerNotImplemented;
}

int32_t CPlayerProxy::CallOnOwnerThread(CPlayerProxy* proxy, PlayerHandle& handle)
{
    // The reference keeps another holder's Release from ending the monitor while this thread waits
    // for the owner. It is given back below on the one path that took it, once the result is
    // stored.
    CPlayerMonitor* monitor = CPlayerMonitor::GetInstance();
    if (!monitor)
        return kPlayerFail;
    const int32_t result = monitor->MarshalOnOwnerThread(proxy, handle);
    CPlayerMonitor::Release();
    return result;
}
