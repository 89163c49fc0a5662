#pragma once
// The player object that stands in for the iTunes application object: a
// running music player daemon reached through libmpdclient at an address (a
// Unix socket path, or host:port). Its calls and results follow the
// application object's: a library playlist and its tracks, sources with
// their playlists, tracks with their properties, operations with a status.
//
// Callers may rely on:
// - The thread rule of PlayerGrant.h for the calls on MpdPlayer itself; the
//   objects they hand out may be used on the calling thread. Each call opens
//   a connection of its own, so objects of one thread never share one.
// - Tracks: the songs of the daemon's database, in its order (listallinfo).
//   Properties come from its tags; Year is the year of its Date, Location
//   the music folder (as the daemon reports it to a local client; without
//   it the song's URI) joined with the URI, Size the file's length, BitRate
//   the average rate of the file. Kind is 1 (file) for every track. Comments
//   come only from a daemon whose metadata_to_use holds comment.
// - Property setters write the tag into the file through the writer given
//   and ask the daemon to read the file again, waiting at most 60 s; the
//   daemon itself never writes tags.
// - The persistent ID of a track: a 64-bit FNV-1a hash of its URI, split
//   into signed high and low halves (the daemon keeps no id of its own).
// - One source, holding the library playlist, the stored playlists (user
//   playlists, special kind 0) and the play queue (a user playlist named
//   "Play Queue" with the special kind 4, listed as iTunes lists folders).
//   None is smart.
// - AddFile of the library playlist: a file inside the music folder is
//   taken as it is; any other file the reader reads is copied into
//   <music folder>/<artist>/<album>/ (names made valid by the namer given,
//   an existing file never replaced: a second one gets " (2)" and so on;
//   written to a temporary file first), then the daemon is asked to read it.
//   A file that cannot be read is not copied: its status lists no track.
//   The status is in progress until the daemon's database update ends.
// - CreatePlaylist refuses a name a stored playlist has, and needs one song
//   in the database (the daemon makes a playlist only by adding to it). Delete of a library track moves its file to the desktop's
//   trash (the daemon lists every file of its folder); of a playlist's track,
//   takes it out of that playlist only; of a playlist, removes it (the queue
//   is emptied).
// - Failures answer kPlayerObjectFail (no daemon answers, or it refused).

#include "platform/PlayerGrant.h"
#include "platform/PlayerSongTags.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <memory>
#include <string>
#include <vector>

namespace platform {

struct MpdServer;
struct MpdSong;

// Seconds the player waits for the daemon to read changed or added files.
constexpr int kMpdUpdateWaitSeconds = 60;

// Items counted from 1, as the application object counts them.
template <typename Item>
class MpdCollection
{
public:
    explicit MpdCollection(std::vector<std::shared_ptr<Item>> items = {}) : m_items(std::move(items)) {}
    int32_t get_Count(long& count) const
    {
        count = long(m_items.size());
        return 0;
    }
    int32_t get_Item(long index, std::shared_ptr<Item>& item) const
    {
        if (index < 1 || size_t(index) > m_items.size())
            return kPlayerObjectInvalidArgument;
        item = m_items[size_t(index) - 1];
        return 0;
    }

protected:
    std::vector<std::shared_ptr<Item>> m_items;
};

class MpdTrack
{
public:
    MpdTrack(std::shared_ptr<const MpdServer> server, std::shared_ptr<const MpdSong> song);

    int32_t get_Kind(long& kind) const;
    int32_t get_Name(wxString& value) const;
    int32_t get_Genre(wxString& value) const;
    int32_t get_Album(wxString& value) const;
    int32_t get_Artist(wxString& value) const;
    int32_t get_AlbumArtist(wxString& value) const;
    int32_t get_BitRate(long& value) const;
    int32_t get_Location(wxString& value) const;
    int32_t get_Composer(wxString& value) const;
    int32_t get_Comment(wxString& value) const;
    int32_t get_Duration(long& value) const;
    int32_t get_Size(long& value) const;
    int32_t get_Year(long& value) const;
    int32_t get_TrackNumber(long& value) const;

    int32_t put_Genre(const wxString& value);
    int32_t put_Comment(const wxString& value);
    int32_t put_Album(const wxString& value);
    int32_t put_Composer(const wxString& value);
    int32_t put_Year(long value);
    int32_t put_TrackNumber(long value);
    int32_t put_Artist(const wxString& value);

    int32_t Delete();

    const std::string& GetUri() const;

private:
    int32_t Put(PlayerTagField field, const wxString& value);

    std::shared_ptr<const MpdServer> m_server;
    std::shared_ptr<const MpdSong> m_song;
};

using MpdTrackPtr = std::shared_ptr<MpdTrack>;

class MpdTrackCollection : public MpdCollection<MpdTrack>
{
public:
    using MpdCollection::MpdCollection;
    // The first track of that title; 0 and null when there is none.
    int32_t get_ItemByName(const wxString& name, MpdTrackPtr& track) const;
    // 0 and null when no track has the id.
    int32_t get_ItemByPersistentID(long high, long low, MpdTrackPtr& track) const;
};

using MpdTrackCollectionPtr = std::shared_ptr<MpdTrackCollection>;

class MpdOperationStatus
{
public:
    // jobId 0: nothing to wait for.
    MpdOperationStatus(std::shared_ptr<const MpdServer> server, unsigned jobId, std::vector<std::string> uris);

    int32_t get_InProgress(bool& inProgress) const;
    // The tracks the operation added that the database holds.
    int32_t get_Tracks(MpdTrackCollectionPtr& tracks) const;

private:
    std::shared_ptr<const MpdServer> m_server;
    unsigned m_jobId;
    std::vector<std::string> m_uris;
};

using MpdOperationStatusPtr = std::shared_ptr<MpdOperationStatus>;

class MpdPlaylist
{
public:
    enum Kind
    {
        Library,
        Stored,
        Queue,
    };
    MpdPlaylist(std::shared_ptr<const MpdServer> server, Kind kind, wxString name);

    int32_t get_Name(wxString& name) const;
    int32_t get_Tracks(MpdTrackCollectionPtr& tracks) const;
    int32_t get_Smart(bool& smart) const;
    int32_t get_SpecialKind(long& kind) const;
    // Whether it answers as a user playlist (the stored ones and the queue).
    bool IsUserPlaylist() const { return m_kind != Library; }
    int32_t Delete();
    int32_t AddFile(const wxString& path, MpdOperationStatusPtr& status);
    // The library playlist only.
    int32_t AddFiles(const wxArrayString& paths, MpdOperationStatusPtr& status);

private:
    std::shared_ptr<const MpdServer> m_server;
    Kind m_kind;
    wxString m_name;
};

using MpdPlaylistPtr = std::shared_ptr<MpdPlaylist>;
using MpdPlaylistCollection = MpdCollection<MpdPlaylist>;

class MpdSource
{
public:
    explicit MpdSource(std::shared_ptr<const MpdServer> server) : m_server(std::move(server)) {}
    int32_t get_Playlists(std::shared_ptr<MpdPlaylistCollection>& playlists) const;

private:
    std::shared_ptr<const MpdServer> m_server;
};

using MpdSourceCollection = MpdCollection<MpdSource>;

class MpdPlayer : public PlayerOwnership
{
public:
    struct Services
    {
        PlayerTagReader readTags;
        PlayerTagWriter writeTag;
        // A text made usable as one file name.
        std::function<wxString(const wxString&)> validFileName;
    };

    MpdPlayer(const wxString& address, Services services);
    ~MpdPlayer();

    // Whether a daemon answers at the address (and learns its music folder).
    bool Open();
    // Whether a daemon answers at the address now.
    static bool Answers(const wxString& address);
    // Where the daemon's own clients look for it, in order: MPD_HOST (a
    // host, a socket path or an abstract "@name") with MPD_PORT when either
    // is set, and nothing else then; otherwise $XDG_RUNTIME_DIR/mpd/socket,
    // /run/mpd/socket and localhost:6600.
    static std::vector<wxString> DefaultAddresses();
    // The first of those where a daemon answers; empty when none does.
    static wxString FindDefaultDaemon();

    int32_t get_LibraryPlaylist(const PlayerGrant* grant, MpdPlaylistPtr& playlist);
    int32_t get_Sources(const PlayerGrant* grant, std::shared_ptr<MpdSourceCollection>& sources);
    int32_t CreatePlaylist(const PlayerGrant* grant, const wxString& name, MpdPlaylistPtr& playlist);
    int32_t GetITObjectPersistentIDs(const PlayerGrant* grant, const MpdTrack& track, long& high, long& low);

    static void PersistentIdOf(const std::string& uri, long& high, long& low);

private:
    std::shared_ptr<MpdServer> m_server;
};

} // namespace platform
