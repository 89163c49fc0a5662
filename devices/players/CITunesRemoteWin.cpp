/*
 * Carries out the iTunes player operations against a running music player daemon reached through
 * platform::MpdPlayer. Create opens the connection the other operations depend on. ScanLibrary and
 * AddFile record file locations with their persistent ids, and looking up, reading, writing or
 * removing a library track goes through that map rather than by title. The playlist operations
 * instead walk the daemon's sources and pick a playlist by name. Several inner lookups can end
 * with kPlayerDone and a null pointer, so their callers test both.
 */
#include "devices/players/CITunesRemoteWin.h"

#include "core/CISong.h"
#include "core/TextUtils.h"
#include "devices/players/CScanThread.h"
#include "devices/players/PlayerSongFiles.h"
#include "platform/MpdPlayer.h"

#include <wx/config.h>
#include <wx/log.h>

#include <chrono>
#include <thread>

namespace {

const wxString kServerEntry = wxS("/Players/iTunesServer");
// The one track kind that ScanLibrary and ListPlaylistTracks accept; tracks of other kinds are
// passed over.
constexpr long kFileTrack = 1;
// The only nonzero special kind that IsListedPlaylist lets through.
constexpr long kFolderKind = 4;

using platform::MpdPlaylist;
using platform::MpdPlaylistPtr;
using platform::MpdTrack;
using platform::MpdTrackCollectionPtr;
using platform::MpdTrackPtr;

// The song's fields from a track, the title only when asked.
void FillSong(const MpdTrack& track, CISong& song, bool withTitle)
{
    // One buffer serves all the text fields. A value is used only when its read gave 0, so a field
    // the player cannot supply keeps what the song already held.
    wxString text;
    long number = 0;
    if (withTitle && track.get_Name(text) == 0)
        song.SetTitle(text);
    if (track.get_Genre(text) == 0)
        song.SetGenre(text.wc_str());
    if (track.get_Album(text) == 0)
        song.SetAlbum(text.wc_str());
    if (track.get_Artist(text) == 0)
        song.SetArtist(text.wc_str());
    if (track.get_AlbumArtist(text) == 0)
        song.SetAlbumArtist(text.wc_str());
    if (track.get_BitRate(number) == 0)
        song.SetBitRate(int(number));
    if (track.get_Location(text) == 0)
        song.SetPath(text, false);
    if (track.get_Composer(text) == 0)
        song.SetComposer(text.wc_str());
    if (track.get_Comment(text) == 0) {
        // The player's comment as it stands, its cleaned-tags note included or not.
        song.SetTagsCleaned(false);
        song.SetComment(text);
    }
    if (track.get_Duration(number) == 0)
        song.SetDuration(int(number));
    if (track.get_Size(number) == 0)
        song.SetFileSize(number);
    if (track.get_Year(number) == 0)
        song.SetYear(wxString::Format(wxS("%ld"), number).wc_str());
    if (track.get_TrackNumber(number) == 0)
        song.SetTrack(int(number));
}

} // namespace

CITunesRemoteWin::CITunesRemoteWin() : CPlayerProxy(kPlayerITunes) {}

CITunesRemoteWin::~CITunesRemoteWin() = default;

wxString CITunesRemoteWin::GetServerAddress()
{
    // With false, wxWidgets creates no configuration object on demand, so the pointer can be null;
    // that case is treated like an unset entry.
    wxConfigBase* config = wxConfigBase::Get(false);
    const wxString setting = config ? config->Read(kServerEntry, wxString()) : wxString();
    // Unset, the daemon is looked for where its own clients look.
    return setting.empty() ? platform::MpdPlayer::FindDefaultDaemon() : setting;
}

bool CITunesRemoteWin::IsListedPlaylist(const PlaylistInfo& playlist)
{
    // A plain user playlist has kind 0 and a folder kind 4. A user playlist of any other kind is
    // left out, and so is a smart one even when its kind is 0.
    return playlist.user && (playlist.specialKind == 0 || playlist.specialKind == kFolderKind) && !playlist.smart;
}

int CITunesRemoteWin::PickUserPlaylist(const std::vector<PlaylistInfo>& playlists, const wxString& name)
{
    // The loop runs on after a match, so a later duplicate wins: with user playlists "A", "B", "A"
    // and the name "A", picked goes from 0 to 2.
    int picked = -1;
    for (size_t i = 0; i < playlists.size(); ++i)
        if (playlists[i].user && playlists[i].name == name)
            picked = int(i);
    return picked;
}

int CITunesRemoteWin::Create(long first, long second)
{
    CPlayerProxy::Create(first, second);
    const wxString address = GetServerAddress();
    if (address.empty())
        return kPlayerITunesMissing;
    // The player gets the tag and file name helpers as function pointers, so it can read and write
    // song files without depending on the code here.
    auto player = std::make_unique<platform::MpdPlayer>(
        address, platform::MpdPlayer::Services{&ReadPlayerSongTags, &WritePlayerSongTag, &MakeValidFileName});
    if (!player->Open())
        return kPlayerITunesMissing;
    // Stored only after Open succeeded, so a set m_player means a connection was opened. The other
    // methods rely on that when they test the pointer.
    m_player = std::move(player);
    return kPlayerDone;
}

int32_t CITunesRemoteWin::MarshalPlayerInterface(std::thread::id caller, PlayerHandle& handle)
{
    if (!m_player)
        return kPlayerFail;
    // The grant is made out to the asking thread, not to the one running this line:
    // CPlayerMonitor::MarshalOnOwnerThread runs this on the owner thread for a caller elsewhere.
    handle = m_player->GrantTo(caller);
    return kPlayerDone;
}

int32_t CITunesRemoteWin::Invoke(long dispatchId)
{
    // Both events only flip the flag that CheckReachable reads. Calls already under way are not
    // interrupted.
    if (dispatchId == 6)
        OnComCallsDisabled();
    else if (dispatchId == 7)
        OnComCallsEnabled();
    return kPlayerDone;
}

void CITunesRemoteWin::OnComCallsDisabled()
{
    m_callsDisabled = 1;
}

void CITunesRemoteWin::OnComCallsEnabled()
{
    m_callsDisabled = 0;
}

int CITunesRemoteWin::CheckReachable() const
{
    // A missing player is reported ahead of refused calls, so kPlayerCallsDisabled implies that a
    // player exists.
    if (!m_player)
        return kPlayerITunesMissing;
    return m_callsDisabled ? kPlayerCallsDisabled : kPlayerDone;
}

int CITunesRemoteWin::GetLibraryPlaylist(MpdPlaylistPtr& library, PlayerHandle& handle)
{
    // The lambda may run a second time with a grant when the direct call is not allowed on this
    // thread. The handle used for that is left with the caller, because ScanLibrary and AddFile
    // need it again for their id lookups.
    return CallPlayer([&](const platform::PlayerGrant* grant) { return m_player->get_LibraryPlaylist(grant, library); },
                      handle, kPlayerHandOverFailed);
}

void CITunesRemoteWin::Record(const wxString& location, const PersistentId& id)
{
    std::lock_guard<std::mutex> lock(m_locationsLock);
    // A location recorded twice keeps the newer id.
    m_locations[location] = id;
}

bool CITunesRemoteWin::FindPersistentId(const wxString& location, PersistentId& id)
{
    std::lock_guard<std::mutex> lock(m_locationsLock);
    const auto found = m_locations.find(location);
    if (found == m_locations.end())
        return false;
    // The id is copied out under the lock, because a scan on another thread may clear the map
    // right afterwards. When nothing is found, the caller's id stays untouched.
    id = found->second;
    return true;
}

int CITunesRemoteWin::WaitForAdd(const platform::MpdOperationStatus& status)
{
    // A steady clock keeps the time limit independent of changes to the system time.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(platform::kMpdUpdateWaitSeconds);
    for (;;) {
        bool inProgress = false;
        const int32_t read = status.get_InProgress(inProgress);
        if (read != kPlayerDone)
            return read;
        // The state is read before the deadline is tested, so an add that finishes during the last
        // sleep still counts as done.
        if (!inProgress)
            return kPlayerDone;
        if (std::chrono::steady_clock::now() > end)
            return kPlayerFail;
        // Polling ten times a second makes for roughly 600 reads at most over the 60 second limit.
        // The calling thread is blocked meanwhile.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

// Hands every readable file track to the callback as a new song and rebuilds the location map on
// the way. It runs on the scan thread that CPlayerMonitor starts, and it returns
// kPlayerScanStopped when a stop was asked for, which keeps the monitor from sending the end
// notice.
int CITunesRemoteWin::ScanLibrary(PlayerScanCallback callback, void* userData, CScanThreadInfo* record)
{
    int result = CheckReachable();
    if (result != kPlayerDone)
        return result;
    {
        // Old ids go only once the player is known to be reachable; a refused scan leaves the
        // earlier map usable. From here on, lookups by location miss until the scan has come to
        // that track again.
        std::lock_guard<std::mutex> lock(m_locationsLock);
        m_locations.clear();
    }
    MpdPlaylistPtr library;
    PlayerHandle handle;
    result = GetLibraryPlaylist(library, handle);
    if (result != kPlayerDone || !library)
        return result;
    MpdTrackCollectionPtr tracks;
    result = library->get_Tracks(tracks);
    if (result != kPlayerDone)
        return result;
    long count = 0;
    result = tracks->get_Count(count);
    if (result != kPlayerDone)
        return result;
    int progress = 0;
    // The player's collections count from 1, so the last valid index is count itself.
    for (long index = 1; index <= count; ++index) {
        MpdTrackPtr track;
        wxString name;
        long kind = 0;
        if (tracks->get_Item(index, track) == kPlayerDone && track) {
            // Only file tracks count.
            if (track->get_Kind(kind) != kPlayerDone || kind != kFileTrack)
                continue;
            if (track->get_Name(name) == kPlayerDone) {
                auto* song = new CISong;
                FillSong(*track, *song, true);
                PersistentId id;
                // The id is read with the handle that GetLibraryPlaylist filled. A track whose id
                // cannot be read is still delivered, but its location stays unrecorded, so later
                // lookups of it give kPlayerTrackMissing.
                if (m_player->GetITObjectPersistentIDs(Grant(handle), *track, id.high, id.low) == kPlayerDone)
                    Record(song->GetPath(), id);
                // A callback that returns true takes ownership of the song; otherwise it is
                // deleted here. Recording has to come first, since the song may not be touched
                // after it was handed over.
                if (!callback || !callback(GetPlayerType(), kScanTrack, 0, song, userData))
                    delete song;
            }
        }
        // Tracks of other kinds do not advance this counter, while the message shows the position
        // in the library: with one such track among the first 101, the first message says 101.
        if (++progress == 100) {
            progress = 0;
            wxLogDebug("Scanned so far %ld tracks...", index);
        }
        // Tested between tracks, so a stop waits at most for the track in hand and its callback,
        // apart from skipped kinds.
        if (CScanThreadInfo::IsStopAsked(record))
            return kPlayerScanStopped;
    }
    return kPlayerDone;
}

int CITunesRemoteWin::GetTrackCount(long& count)
{
    // Cleared first, so a failing call leaves a defined 0 with the caller.
    count = 0;
    int result = CheckReachable();
    if (result != kPlayerDone)
        return result;
    MpdPlaylistPtr library;
    PlayerHandle handle;
    result = GetLibraryPlaylist(library, handle);
    if (result != kPlayerDone || !library)
        return result;
    MpdTrackCollectionPtr tracks;
    result = library->get_Tracks(tracks);
    // This counts the whole collection, whatever the kind of track, so it can be higher than the
    // number of songs a scan delivers.
    return result != kPlayerDone ? result : tracks->get_Count(count);
}

// Adds the song's file to the library, waits for the daemon to finish, and then takes over the
// location and id the player gave the track. The song must not be null; CPlayerMonitor::AddFile
// tests that beforehand.
int CITunesRemoteWin::AddFile(CISong* song)
{
    int result = CheckReachable();
    if (result != kPlayerDone)
        return result;
    MpdPlaylistPtr library;
    PlayerHandle handle;
    result = GetLibraryPlaylist(library, handle);
    if (result != kPlayerDone || !library)
        return result;
    platform::MpdOperationStatusPtr status;
    result = library->AddFile(song->GetPath(), status);
    if (result != kPlayerDone)
        return result;
    if (!status)
        return kPlayerNoStatus;
    result = WaitForAdd(*status);
    if (result != kPlayerDone)
        return result;
    MpdTrackCollectionPtr added;
    long count = 0;
    result = status->get_Tracks(added);
    if (result == kPlayerDone && added)
        result = added->get_Count(count);
    // An add that ended well but brought no track answers 0 here and changes neither the song nor
    // the map.
    if (result != kPlayerDone || count == 0)
        return result;
    MpdTrackPtr track;
    result = added->get_Item(1, track);
    if (result != kPlayerDone || !track)
        return result;
    PersistentId id;
    // The id and the location are both read before anything is stored, so a failure in either
    // leaves the song and the map as they were.
    result = m_player->GetITObjectPersistentIDs(Grant(handle), *track, id.high, id.low);
    if (result != kPlayerDone)
        return result;
    wxString location;
    if (track->get_Location(location) != kPlayerDone)
        return kPlayerTrackUnmatched;
    // The player may name the file differently from the path that was added. The song takes the
    // player's form because the map is keyed by it, and a later lookup with the song's path then
    // matches.
    song->SetPath(location, false);
    Record(location, id);
    return kPlayerDone;
}

int CITunesRemoteWin::AddFiles(const wxArrayString& paths)
{
    int result = CheckReachable();
    if (result != kPlayerDone)
        return result;
    MpdPlaylistPtr library;
    PlayerHandle handle;
    result = GetLibraryPlaylist(library, handle);
    if (result != kPlayerDone || !library)
        return result;
    platform::MpdOperationStatusPtr status;
    result = library->AddFiles(paths, status);
    if (result != kPlayerDone)
        return result;
    // No ids are recorded for these files. Unless a location was already known, FindTrack and the
    // other lookups answer kPlayerTrackMissing for it until a scan has gone over it.
    return status ? WaitForAdd(*status) : kPlayerNoStatus;
}

int CITunesRemoteWin::FindRecordedTrack(const wxString& location, MpdTrackPtr& track)
{
    PersistentId id;
    // The map is asked before the daemon, so an unrecorded location costs no call to the player.
    if (!FindPersistentId(location, id))
        return kPlayerTrackMissing;
    MpdPlaylistPtr library;
    PlayerHandle handle;
    int result = GetLibraryPlaylist(library, handle);
    if (result != kPlayerDone || !library)
        return result;
    MpdTrackCollectionPtr tracks;
    result = library->get_Tracks(tracks);
    // The id's two halves are passed on exactly as recorded. Getting kPlayerDone is no proof of a
    // track, since the pointer is null when the library no longer has that id.
    return result != kPlayerDone ? result : tracks->get_ItemByPersistentID(id.high, id.low, track);
}

int CITunesRemoteWin::FindSongTrack(const wxString& location, const CISong* song, MpdTrackPtr& track)
{
    const int result = CheckReachable();
    if (result != kPlayerDone)
        return result;
    if (!song)
        return kPlayerNoSong;
    return FindRecordedTrack(location, track);
}

// Ignores the title and goes by the location alone. It tests only that a player exists, not
// whether calls are refused.
int CITunesRemoteWin::FindTrack(const wxString&, const wxString& location)
{
    if (!m_player)
        return kPlayerITunesMissing;
    MpdTrackPtr track;
    const int result = FindRecordedTrack(location, track);
    // Folds the two ways of not finding a track into one code: an unrecorded location already
    // gives kPlayerTrackMissing, and a recorded one whose track is gone gives it here.
    return result != kPlayerDone ? result : track ? kPlayerDone : kPlayerTrackMissing;
}

int CITunesRemoteWin::ReadTrackInfo(const wxString&, const wxString& location, CISong* song)
{
    MpdTrackPtr track;
    const int result = FindSongTrack(location, song, track);
    if (result != kPlayerDone || !track)
        return result;
    // The title is left out, so the song keeps the one its caller had set; the other fields are
    // overwritten as far as the player supplies them.
    FillSong(*track, *song, false);
    return kPlayerDone;
}

int CITunesRemoteWin::WriteTrackInfo(const wxString&, const wxString& location, CISong* song)
{
    MpdTrackPtr track;
    const int result = FindSongTrack(location, song, track);
    if (result != kPlayerDone || !track)
        return result;
    // What the player refuses to store is not reported.
    track->put_Genre(song->GetGenre());
    track->put_Comment(song->GetComment());
    track->put_Album(song->GetAlbum());
    track->put_Composer(song->GetComposer());
    // The song holds its year as text while the player takes a number, so it is converted. Title
    // and album artist are not sent at all.
    track->put_Year(PlayerDecimal(song->GetYear()));
    track->put_TrackNumber(song->GetTrack());
    track->put_Artist(song->GetArtist());
    return kPlayerDone;
}

int CITunesRemoteWin::RemoveTrack(const wxString&, const wxString& location)
{
    int result = CheckReachable();
    if (result != kPlayerDone)
        return result;
    // Only the track recorded for the location: another may share its title.
    MpdTrackPtr track;
    result = FindRecordedTrack(location, track);
    if (result != kPlayerDone)
        return result;
    // The map entry is kept after the deletion. A later FindTrack then depends on the library no
    // longer knowing the id, which gives a null track and so kPlayerTrackMissing.
    return track ? track->Delete() : kPlayerTrackMissing;
}

// Fills two lists in step: infos[i] always describes playlists[i], which lets PickUserPlaylist
// work on plain data and return an index valid for both.
int CITunesRemoteWin::EnumeratePlaylists(std::vector<MpdPlaylistPtr>& playlists, std::vector<PlaylistInfo>& infos)
{
    std::shared_ptr<platform::MpdSourceCollection> sources;
    PlayerHandle handle;
    int result = CallPlayer([&](const platform::PlayerGrant* grant) { return m_player->get_Sources(grant, sources); },
                            handle, kPlayerHandOverFailed);
    if (result != kPlayerDone || !sources)
        return result;
    long count = 0;
    result = sources->get_Count(count);
    if (result != kPlayerDone)
        return result;
    // A failing call passes over its source; the answer is the last call's.
    for (long index = 1; index <= count; ++index) {
        std::shared_ptr<platform::MpdSource> source;
        std::shared_ptr<platform::MpdPlaylistCollection> found;
        long playlistCount = 0;
        result = sources->get_Item(index, source);
        if (result == kPlayerDone && source)
            result = source->get_Playlists(found);
        if (result == kPlayerDone && found)
            result = found->get_Count(playlistCount);
        // A source that answered without a playlist collection is skipped too, although its result
        // may be 0.
        if (result != kPlayerDone || !found)
            continue;
        for (long item = 1; item <= playlistCount; ++item) {
            MpdPlaylistPtr playlist;
            PlaylistInfo info;
            if (found->get_Item(item, playlist) != kPlayerDone || !playlist ||
                playlist->get_Name(info.name) != kPlayerDone)
                continue;
            // Special kind and smart flag are asked only of user playlists. Others stay in the
            // list with the defaults 0 and false, and the user flag keeps them from being picked
            // or listed. A user playlist that cannot answer both questions is dropped.
            info.user = playlist->IsUserPlaylist();
            if (info.user && (playlist->get_SpecialKind(info.specialKind) != kPlayerDone ||
                              playlist->get_Smart(info.smart) != kPlayerDone))
                continue;
            playlists.push_back(playlist);
            infos.push_back(info);
        }
    }
    return result;
}

int CITunesRemoteWin::FindUserPlaylist(const wxString& name, MpdPlaylistPtr& playlist)
{
    const int reachable = CheckReachable();
    if (reachable != kPlayerDone)
        return reachable;
    std::vector<MpdPlaylistPtr> playlists;
    std::vector<PlaylistInfo> infos;
    const int result = EnumeratePlaylists(playlists, infos);
    if (result != kPlayerDone)
        return result;
    const int picked = PickUserPlaylist(infos, name);
    // With no match the caller's pointer is left alone and the result is still kPlayerDone, so
    // callers start with a null pointer and turn that into kPlayerPlaylistMissing.
    if (picked >= 0)
        playlist = playlists[size_t(picked)];
    return kPlayerDone;
}

int CITunesRemoteWin::ListPlaylists(wxArrayString& names)
{
    const int reachable = CheckReachable();
    if (reachable != kPlayerDone)
        return reachable;
    std::vector<MpdPlaylistPtr> playlists;
    std::vector<PlaylistInfo> infos;
    const int result = EnumeratePlaylists(playlists, infos);
    if (result != kPlayerDone)
        return result;
    // Names are appended to what the caller's array already holds, and two playlists of the same
    // name appear twice.
    for (const PlaylistInfo& info : infos)
        if (IsListedPlaylist(info))
            names.Add(info.name);
    return kPlayerDone;
}

int CITunesRemoteWin::CreatePlaylist(const wxString& name)
{
    const int reachable = CheckReachable();
    if (reachable != kPlayerDone)
        return reachable;
    MpdPlaylistPtr made;
    PlayerHandle handle;
    // The new playlist's pointer is dropped on return. Later operations find the playlist again by
    // its name through FindUserPlaylist.
    return CallPlayer([&](const platform::PlayerGrant* grant) { return m_player->CreatePlaylist(grant, name, made); },
                      handle, kPlayerHandOverFailed);
}

int CITunesRemoteWin::DeletePlaylist(const wxString& name)
{
    MpdPlaylistPtr playlist;
    const int result = FindUserPlaylist(name, playlist);
    if (result != kPlayerDone)
        return result;
    return playlist ? playlist->Delete() : kPlayerPlaylistMissing;
}

int CITunesRemoteWin::ListPlaylistTracks(const wxString& name, wxArrayString& locations)
{
    MpdPlaylistPtr playlist;
    int result = FindUserPlaylist(name, playlist);
    if (result != kPlayerDone)
        return result;
    if (!playlist)
        return kPlayerPlaylistMissing;
    MpdTrackCollectionPtr tracks;
    long count = 0;
    result = playlist->get_Tracks(tracks);
    if (result == kPlayerDone)
        result = tracks->get_Count(count);
    if (result != kPlayerDone)
        return result;
    for (long index = 1; index <= count; ++index) {
        MpdTrackPtr track;
        long kind = 0;
        wxString location;
        // A track that fails any of these reads is passed over without affecting the result, so
        // the list can be shorter than count while the answer is still 0.
        if (tracks->get_Item(index, track) == kPlayerDone && track && track->get_Kind(kind) == kPlayerDone &&
            kind == kFileTrack && track->get_Location(location) == kPlayerDone)
            locations.Add(location);
    }
    return kPlayerDone;
}

int CITunesRemoteWin::AddTrackToPlaylist(const wxString& name, const wxString& path)
{
    MpdPlaylistPtr playlist;
    int result = FindUserPlaylist(name, playlist);
    if (result != kPlayerDone)
        return result;
    if (!playlist)
        return kPlayerPlaylistMissing;
    if (!playlist->IsUserPlaylist())
        return kPlayerNotUserPlaylist;
    platform::MpdOperationStatusPtr status;
    result = playlist->AddFile(path, status);
    if (result != kPlayerDone)
        return result;
    // The daemon's work is waited for as in AddFiles, so 0 means that the operation has finished
    // and not merely that it was accepted.
    return status ? WaitForAdd(*status) : kPlayerNoStatus;
}

int CITunesRemoteWin::RemoveTrackFromPlaylist(const wxString& name, const wxString& trackName, const wxString&)
{
    MpdPlaylistPtr playlist;
    int result = FindUserPlaylist(name, playlist);
    if (result != kPlayerDone)
        return result;
    if (!playlist)
        return kPlayerPlaylistMissing;
    if (!playlist->IsUserPlaylist())
        return kPlayerNotUserPlaylist;
    MpdTrackCollectionPtr tracks;
    result = playlist->get_Tracks(tracks);
    if (result != kPlayerDone)
        return result;
    MpdTrackPtr track;
    // The search is limited to this playlist's own tracks and goes by title, not by the location
    // map.
    result = tracks->get_ItemByName(trackName, track);
    if (result != kPlayerDone)
        return result;
    // A name that finds no track deletes nothing.
    return track ? track->Delete() : kPlayerTrackMissing;
}

int CITunesRemoteWin::BringPlayerToFront(bool)
{
    return kPlayerNoWindow;
}
