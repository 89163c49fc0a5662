/*
 * Answers the monitor's library calls from a Rhythmbox library on disk. Create loads the library
 * and builds the player object on the calling thread, and Close drops it. An operation first gets
 * the media or playlist collection through CallPlayer, which also covers calls from other threads,
 * and then works on the objects that collection hands out. The list operations append to the
 * caller's array without clearing it, and their loops skip an item that cannot be read instead of
 * failing the whole call.
 */
#include "devices/players/CWMPRemoteWin.h"

#include "core/CISong.h"
#include "devices/players/CScanThread.h"
#include "devices/players/PlayerSongFiles.h"
#include "platform/KnownFolders.h"
#include "platform/RhythmboxPlayer.h"

#include <wx/config.h>
#include <wx/filename.h>
#include <wx/log.h>


namespace {

const wxString kLibraryEntry = wxS("/Players/WMPLibrary");
const wxString kAudio = wxS("Audio");
const wxString kDatabaseName = wxS("rhythmdb.xml");

// The song's fields from a library item; a field whose read fails stays.
void FillSong(const platform::RhythmboxMedia& item, CISong& song)
{
    // One buffer serves all the reads. That works because a setter runs only after its own read
    // answered 0, so text left from an earlier field is not stored in the wrong place.
    wxString text;
    if (item.get_name(text) == 0)
        song.SetTitle(text);
    if (item.get_sourceURL(text) == 0)
        song.SetPath(text, false);
    if (item.getItemInfo(wxS("Genre"), text) == 0)
        song.SetGenre(text.wc_str());
    if (item.getItemInfo(wxS("Description"), text) == 0)
        song.SetComment(text);
    if (item.getItemInfo(wxS("Album"), text) == 0)
        song.SetAlbum(text.wc_str());
    if (item.getItemInfo(wxS("WM/Composer"), text) == 0)
        song.SetComposer(text.wc_str());
    if (item.getItemInfo(wxS("FileSize"), text) == 0)
        song.SetFileSize(PlayerDecimal(text));
    if (item.getItemInfo(wxS("Bitrate"), text) == 0)
        song.SetBitRate(PlayerDecimal(text));
    if (item.getItemInfo(wxS("WM/Year"), text) == 0)
        song.SetYear(text.wc_str());
    if (item.getItemInfo(wxS("WM/TrackNumber"), text) == 0)
        song.SetTrack(PlayerDecimal(text));
    // DisplayArtist wins when it holds text; when it is empty or unreadable, Author is taken. With
    // DisplayArtist "" and Author "Ann" the song gets "Ann".
    if (item.getItemInfo(wxS("DisplayArtist"), text) == 0 && !text.empty())
        song.SetArtist(text.wc_str());
    else if (item.getItemInfo(wxS("Author"), text) == 0)
        song.SetArtist(text.wc_str());
    double seconds = 0;
    // The fraction is cut off, not rounded: 215.9 seconds become 215.
    if (item.get_duration(seconds) == 0)
        song.SetDuration(int(seconds));
}

} // namespace

CWMPRemoteWin::CWMPRemoteWin() : CPlayerProxy(kPlayerWMP) {}

CWMPRemoteWin::~CWMPRemoteWin() = default;

wxString CWMPRemoteWin::GetLibraryFolder()
{
    // The desktop player keeps its library in the user's data folder, which
    // the environment names at each start: that folder is never written into
    // the setting, which stays empty unless the user names another.
    const wxString desktop = wxFileName(platform::GetDataHome(), wxS("rhythmbox")).GetFullPath();
    // Get(false) does not create a configuration when none is set; the setting then counts as
    // empty and the desktop folder is used.
    wxConfigBase* config = wxConfigBase::Get(false);
    const wxString setting = config ? config->Read(kLibraryEntry, wxString()) : wxString();
    // A named folder gives way only when it holds no library and the desktop folder does. If
    // neither holds one, the user's folder is returned, so Create then fails on the folder the
    // user chose and not on another.
    if (setting.empty() || (!HoldsLibrary(setting) && HoldsLibrary(desktop)))
        return desktop;
    return setting;
}

// A database that exists but cannot be read counts as not there, which lets GetLibraryFolder fall
// back to the desktop folder.
bool CWMPRemoteWin::HoldsLibrary(const wxString& folder)
{
    const wxFileName database(folder, kDatabaseName);
    return database.FileExists() && database.IsFileReadable();
}

int CWMPRemoteWin::Create(long first, long second)
{
    // Called before the library is opened, so the second value is kept even when loading fails.
    CPlayerProxy::Create(first, second);
    auto library = std::make_shared<platform::RhythmboxLibrary>(GetLibraryFolder());
    wxString error;
    // The player is built only from a library that loaded. On failure m_player is left as it was,
    // which on a new proxy means null, and the operations answer kPlayerWMPMissing.
    if (!library->Load(error)) {
        wxLogDebug("The music library cannot be opened: %s", error);
        return kPlayerNoHost;
    }
    m_player = std::make_unique<platform::RhythmboxPlayer>(library, &ReadPlayerSongTags);
    return kPlayerDone;
}

void CWMPRemoteWin::Close()
{
    // Until the next Create, operations answer kPlayerWMPMissing and a request for a handle gets
    // kPlayerFail.
    m_player.reset();
}

int32_t CWMPRemoteWin::MarshalPlayerInterface(std::thread::id caller, PlayerHandle& handle)
{
    if (!m_player)
        return kPlayerFail;
    // The grant is made out to the thread that asked, not to the owner thread that runs this.
    handle = m_player->GrantTo(caller);
    return kPlayerDone;
}

int CWMPRemoteWin::GetMediaCollection(MediaCollection& collection)
{
    if (!m_player)
        return kPlayerWMPMissing;
    PlayerHandle handle;
    // The first try passes a null grant, which is enough on the owner thread. If the player
    // answers kPlayerWrongThread, CallPlayer fetches a handle and runs the lambda again with the
    // grant in it. No replacement code is given, so a failed hand-over is answered with its own
    // result. The handle ends with this method; the later calls on the collection pass no grant.
    return CallPlayer([&](const platform::PlayerGrant* grant) { return m_player->get_mediaCollection(grant, collection); },
                      handle);
}

int CWMPRemoteWin::GetPlaylistCollection(PlaylistCollection& collection)
{
    if (!m_player)
        return kPlayerWMPMissing;
    PlayerHandle handle;
    // Takes the same two-step way as GetMediaCollection.
    return CallPlayer(
        [&](const platform::PlayerGrant* grant) { return m_player->get_playlistCollection(grant, collection); },
        handle);
}

int CWMPRemoteWin::ScanLibrary(PlayerScanCallback callback, void* userData, CScanThreadInfo* record)
{
    MediaCollection collection;
    int result = GetMediaCollection(collection);
    if (result != kPlayerDone || !collection)
        return result;
    Playlist songs;
    result = collection->getByAttribute(wxS("MediaType"), wxS("audio"), songs);
    if (result != kPlayerDone || !songs)
        return result;
    long count = 0;
    result = songs->get_count(count);
    if (result != kPlayerDone)
        return result;
    for (long index = 0; index < count; ++index) {
        Media item;
        // An item that cannot be fetched produces no callback, so a scan may report fewer tracks
        // than count.
        if (songs->get_item(index, item) == kPlayerDone && item) {
            auto* song = new CISong;
            FillSong(*item, *song);
            // A true answer hands the song over to the callback's side, which must free it. With
            // no callback each song is made and deleted again at once.
            if (!callback || !callback(GetPlayerType(), kScanTrack, 0, song, userData))
                delete song;
        }
        // Counts from one, so a library of 250 tracks logs at 100 and at 200.
        if ((index + 1) % 100 == 0)
            wxLogDebug("Scanned so far %ld tracks...", index + 1);
        // Checked after the item, so at least one track is handled even if the stop came before
        // the loop. A stop raised during the last item still answers kPlayerScanStopped, while an
        // empty library answers kPlayerDone.
        if (CScanThreadInfo::IsStopAsked(record))
            return kPlayerScanStopped;
    }
    return kPlayerDone;
}

int CWMPRemoteWin::GetTrackCount(long& count)
{
    // Cleared first, so the early returns below leave 0 and not the caller's old value.
    count = 0;
    MediaCollection collection;
    int result = GetMediaCollection(collection);
    if (result != kPlayerDone || !collection)
        return result;
    Playlist all;
    // Counts everything getAll returns, whereas ScanLibrary walks only the items of media type
    // audio; the two numbers need not agree.
    result = collection->getAll(all);
    if (result != kPlayerDone || !all)
        return result;
    return all->get_count(count);
}

int CWMPRemoteWin::ListAttributeValues(const wxString& attribute, wxArrayString& names)
{
    MediaCollection collection;
    int result = GetMediaCollection(collection);
    if (result != kPlayerDone || !collection)
        return result;
    std::shared_ptr<platform::RhythmboxStringCollection> values;
    result = collection->getAttributeStringCollection(attribute, kAudio, values);
    if (result != kPlayerDone || !values)
        return result;
    long count = 0;
    result = values->get_count(count);
    if (result != kPlayerDone)
        return result;
    for (long index = 0; index < count; ++index) {
        wxString value;
        // Tracks without the attribute may give an empty value, which would be a blank line in the
        // list: "Rock", "", "Jazz" adds two names.
        if (values->item(index, value) == kPlayerDone && !value.empty())
            names.Add(value);
    }
    return kPlayerDone;
}

// The callers differ only in the query they pass; fetching the collection and walking the result
// are shared here. Titles are added as they come, so two tracks named "Intro" give two entries.
int CWMPRemoteWin::ListTrackNames(int (*query)(platform::RhythmboxMediaCollection&, const wxString&, Playlist&),
                                  const wxString& value, wxArrayString& names)
{
    MediaCollection collection;
    int result = GetMediaCollection(collection);
    if (result != kPlayerDone || !collection)
        return result;
    Playlist tracks;
    result = query(*collection, value, tracks);
    if (result != kPlayerDone || !tracks)
        return result;
    long count = 0;
    result = tracks->get_count(count);
    if (result != kPlayerDone)
        return result;
    for (long index = 0; index < count; ++index) {
        Media item;
        wxString name;
        if (tracks->get_item(index, item) == kPlayerDone && item && item->get_name(name) == kPlayerDone)
            names.Add(name);
    }
    return kPlayerDone;
}

int CWMPRemoteWin::ListGenres(wxArrayString& names)
{
    return ListAttributeValues(wxS("Genre"), names);
}

int CWMPRemoteWin::ListAlbums(wxArrayString& names)
{
    return ListAttributeValues(wxS("Album"), names);
}

int CWMPRemoteWin::ListArtists(wxArrayString& names)
{
    return ListAttributeValues(wxS("Artist"), names);
}

int CWMPRemoteWin::ListGenreTracks(const wxString& genre, wxArrayString& names)
{
    // The lambda must stay free of captures, since ListTrackNames takes a plain function pointer;
    // the value therefore travels as an argument.
    return ListTrackNames([](platform::RhythmboxMediaCollection& c, const wxString& v, Playlist& l) {
        return int(c.getByGenre(v, l));
    }, genre, names);
}

int CWMPRemoteWin::ListAlbumTracks(const wxString& album, wxArrayString& names)
{
    return ListTrackNames([](platform::RhythmboxMediaCollection& c, const wxString& v, Playlist& l) {
        return int(c.getByAlbum(v, l));
    }, album, names);
}

int CWMPRemoteWin::ListArtistTracks(const wxString& artist, wxArrayString& names)
{
    return ListTrackNames([](platform::RhythmboxMediaCollection& c, const wxString& v, Playlist& l) {
        return int(c.getByAuthor(v, l));
    }, artist, names);
}

int CWMPRemoteWin::AddFile(CISong* song)
{
    MediaCollection collection;
    const int result = GetMediaCollection(collection);
    if (result != kPlayerDone || !collection)
        return result;
    Media added;
    // Only the path is passed on, so edited fields of the song do not reach the library this way.
    // The song must not be null.
    return collection->add(song->GetPath(), added);
}

int CWMPRemoteWin::RemoveTrack(const wxString& name, const wxString& location)
{
    // The playlist collection is used for nothing but this check: if it cannot be had, the call
    // ends before the library is touched.
    PlaylistCollection probe;
    int result = GetPlaylistCollection(probe);
    if (result != kPlayerDone || !probe)
        return result;
    MediaCollection collection;
    result = GetMediaCollection(collection);
    if (result != kPlayerDone || !collection)
        return result;
    Playlist named;
    long count = 0;
    if (collection->getByName(name, named) != kPlayerDone || !named || named->get_count(count) != kPlayerDone)
        return kPlayerTrackMissing;
    // Only the item of that location: others may share the title.
    bool removed = false;
    // The location must equal the item's source URL character for character. The loop goes on
    // after a match, so several items at one location are all tried, and an earlier success is
    // kept: if the first removal works and the second fails, the answer is still kPlayerDone.
    for (long index = 0; index < count; ++index) {
        Media item;
        wxString url;
        if (named->get_item(index, item) == kPlayerDone && item && item->get_sourceURL(url) == kPlayerDone &&
            url == location)
            removed = collection->remove(*item, false) == kPlayerDone || removed;
    }
    return removed ? kPlayerDone : kPlayerTrackMissing;
}

int CWMPRemoteWin::FindTrack(const wxString& name, const wxString& location)
{
    MediaCollection collection;
    const int result = GetMediaCollection(collection);
    if (result != kPlayerDone || !collection)
        return result;
    Playlist named;
    long count = 0;
    if (collection->getByName(name, named) != kPlayerDone || !named || named->get_count(count) != kPlayerDone)
        return kPlayerTrackMissing;
    // Even a single item of that name must match the location here, unlike in FindTrackItem.
    for (long index = 0; index < count; ++index) {
        Media item;
        wxString url;
        if (named->get_item(index, item) == kPlayerDone && item && item->get_sourceURL(url) == kPlayerDone &&
            url == location)
            return kPlayerDone;
    }
    return kPlayerTrackMissing;
}

int CWMPRemoteWin::FindTrackItem(const wxString& name, const wxString& location, const CISong* song, Media& track)
{
    // Tested ahead of the song so that a missing player is reported first when both are missing.
    if (!m_player)
        return kPlayerWMPMissing;
    if (!song)
        return kPlayerNoSong;
    MediaCollection collection;
    int result = GetMediaCollection(collection);
    if (result != kPlayerDone || !collection)
        return result;
    Playlist named;
    long count = 0;
    if (collection->getByName(name, named) != kPlayerDone || !named || named->get_count(count) != kPlayerDone ||
        count == 0)
        return kPlayerTrackMissing;
    // A single item of that name is the track, wherever it lies.
    if (count == 1) {
        return named->get_item(0, track);
    }
    // With two items named "Intro" at a and b, location b picks the second. Location c gives
    // kPlayerTrackUnmatched, which tells the caller that the name exists, while
    // kPlayerTrackMissing means that no item has it.
    for (long index = 0; index < count; ++index) {
        Media item;
        wxString url;
        if (named->get_item(index, item) == kPlayerDone && item && item->get_sourceURL(url) == kPlayerDone &&
            url == location) {
            track = item;
            return kPlayerDone;
        }
    }
    return kPlayerTrackUnmatched;
}

int CWMPRemoteWin::ReadTrackInfo(const wxString& name, const wxString& location, CISong* song)
{
    Media track;
    const int result = FindTrackItem(name, location, song, track);
    if (result != kPlayerDone || !track)
        return result;
    // Title and path are replaced too, and a field that cannot be read keeps what the song held
    // before. The answer is kPlayerDone even then.
    FillSong(*track, *song);
    return kPlayerDone;
}

// The name only serves to find the track: title, path, size, bit rate and duration are not
// written.
int CWMPRemoteWin::WriteTrackInfo(const wxString& name, const wxString& location, CISong* song)
{
    Media track;
    const int result = FindTrackItem(name, location, song, track);
    if (result != kPlayerDone || !track)
        return result;
    // What the player refuses to store is not reported.
    track->setItemInfo(wxS("Genre"), song->GetGenre());
    track->setItemInfo(wxS("Description"), song->GetCommentWithoutMarker());
    track->setItemInfo(wxS("Album"), song->GetAlbum());
    track->setItemInfo(wxS("WM/Composer"), song->GetComposer());
    track->setItemInfo(wxS("WM/Year"), song->GetYear());
    track->setItemInfo(wxS("WM/TrackNumber"), wxString::Format(wxS("%d"), song->GetTrack()));
    // All three are kept alike because they are read in different places: FillSong takes
    // DisplayArtist and falls back to Author, while ListArtists asks for Artist.
    for (const wxChar* attribute : {wxS("DisplayArtist"), wxS("Artist"), wxS("Author")})
        track->setItemInfo(attribute, song->GetArtist());
    return kPlayerDone;
}

int CWMPRemoteWin::ListPlaylists(wxArrayString& names)
{
    PlaylistCollection collection;
    int result = GetPlaylistCollection(collection);
    if (result != kPlayerDone || !collection)
        return result;
    std::shared_ptr<platform::RhythmboxPlaylistArray> all;
    result = collection->getAll(all);
    if (result != kPlayerDone || !all)
        return result;
    long count = 0;
    result = all->get_count(count);
    if (result != kPlayerDone)
        return result;
    for (long index = 0; index < count; ++index) {
        Playlist playlist;
        wxString name;
        wxString type;
        if (all->item(index, playlist) != kPlayerDone || !playlist || playlist->get_name(name) != kPlayerDone)
            continue;
        // Only playlists that report the type "wpl" are listed; one whose type cannot be read is
        // left out.
        if (playlist->getItemInfo(wxS("PlaylistType"), type) == kPlayerDone && type == wxS("wpl"))
            names.Add(name);
    }
    return kPlayerDone;
}

int CWMPRemoteWin::CreatePlaylist(const wxString& name)
{
    PlaylistCollection collection;
    const int result = GetPlaylistCollection(collection);
    if (result != kPlayerDone || !collection)
        return result;
    Playlist made;
    // The name is not looked up first, so what happens with a duplicate is up to newPlaylist.
    return collection->newPlaylist(name, made);
}

int CWMPRemoteWin::FindPlaylist(const wxString& name, PlaylistCollection& collection, Playlist& playlist)
{
    int result = GetPlaylistCollection(collection);
    if (result != kPlayerDone || !collection)
        return result;
    std::shared_ptr<platform::RhythmboxPlaylistArray> named;
    result = collection->getByName(name, named);
    if (result != kPlayerDone || !named)
        return result;
    long count = 0;
    result = named->get_count(count);
    if (result != kPlayerDone)
        return result;
    if (count == 0)
        return kPlayerPlaylistMissing;
    // When several playlists share the name, the first is used. Its type is not checked, as
    // ListPlaylists does.
    result = named->item(0, playlist);
    // A done answer that brought no playlist is turned into kPlayerPlaylistMissing; other results
    // pass unchanged.
    return result == kPlayerDone && !playlist ? kPlayerPlaylistMissing : result;
}

int CWMPRemoteWin::DeletePlaylist(const wxString& name)
{
    PlaylistCollection collection;
    Playlist playlist;
    const int result = FindPlaylist(name, collection, playlist);
    // FindPlaylist also hands back the collection because the removal is a call on it, not on the
    // playlist.
    return result != kPlayerDone ? result : collection->remove(*playlist);
}

int CWMPRemoteWin::ListPlaylistTracks(const wxString& name, wxArrayString& locations)
{
    PlaylistCollection collection;
    Playlist playlist;
    const int result = FindPlaylist(name, collection, playlist);
    if (result != kPlayerDone)
        return result;
    long count = 0;
    playlist->get_count(count);
    // Items without a readable URL are left out, so an index into locations need not be the
    // track's position in the playlist.
    for (long index = 0; index < count; ++index) {
        Media item;
        wxString url;
        if (playlist->get_item(index, item) == kPlayerDone && item && item->get_sourceURL(url) == kPlayerDone)
            locations.Add(url);
    }
    return kPlayerDone;
}

int CWMPRemoteWin::AddTrackToPlaylist(const wxString& playlistName, const wxString& path)
{
    PlaylistCollection playlists;
    Playlist playlist;
    // The playlist is looked up before anything is added, so a wrong name leaves the library
    // unchanged.
    int result = FindPlaylist(playlistName, playlists, playlist);
    if (result != kPlayerDone)
        return result;
    MediaCollection collection;
    result = GetMediaCollection(collection);
    if (result != kPlayerDone || !collection)
        return result;
    Media item;
    result = collection->add(path, item);
    if (result != kPlayerDone || !item)
        return result;
    // The file has to be a library item before it can be appended. If appending fails, the item
    // stays in the library.
    return playlist->appendItem(*item);
}

int CWMPRemoteWin::RemoveTrackFromPlaylist(const wxString& playlistName, const wxString& name,
                                           const wxString& location)
{
    PlaylistCollection playlists;
    Playlist playlist;
    int result = FindPlaylist(playlistName, playlists, playlist);
    if (result != kPlayerDone)
        return result;
    MediaCollection collection;
    result = GetMediaCollection(collection);
    if (result != kPlayerDone || !collection)
        return result;
    Playlist named;
    result = collection->getByName(name, named);
    if (result != kPlayerDone || !named)
        return result;
    long count = 0;
    if (named->get_count(count) != kPlayerDone && count == 0)
        return kPlayerTrackMissing;
    Media kept;
    // The item is looked up in the library, not in the playlist. The last match is kept, so at
    // most one item is handed to removeItem, and the library itself keeps the track.
    for (long index = 0; index < count; ++index) {
        Media item;
        wxString url;
        if (named->get_item(index, item) == kPlayerDone && item && item->get_sourceURL(url) == kPlayerDone &&
            url == location)
            kept = item;
    }
    if (kept)
        playlist->removeItem(*kept);
    return kPlayerDone;
}
