/*
 * Presents a music player daemon as a tree of objects: the player hands out sources and playlists,
 * these hand out track collections, and results come back through reference parameters with 0 for
 * success. The objects share one MpdServer, and a call that needs the daemon opens its own
 * short-lived connection. Files are copied, tagged or trashed on disk directly, after which a
 * database update makes the daemon take notice. Tracks are snapshots of a listing and do not
 * follow later changes.
 */
#include "platform/MpdPlayer.h"

#include "platform/Trash.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <mpd/client.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace platform {

namespace {

const wxString kQueueName = wxS("Play Queue");
constexpr long kQueueSpecialKind = 4;
constexpr unsigned kConnectTimeoutMs = 5000;

std::string Utf8(const wxString& text)
{
    return text.utf8_string();
}

wxString FromUtf8(const std::string& text)
{
    return wxString::FromUTF8(text);
}

struct ConnectionFree
{
    void operator()(mpd_connection* connection) const { mpd_connection_free(connection); }
};
using Connection = std::unique_ptr<mpd_connection, ConnectionFree>;

// A connection to the daemon at the address, or null when none answers.
Connection Connect(const std::string& address)
{
    // "localhost:6600" splits at its last colon into host "localhost" and port 6600. A socket path
    // such as "/run/mpd/socket" stays whole, and port 0 leaves the choice to libmpdclient.
    std::string host = address;
    unsigned port = 0;
    const size_t colon = address.rfind(':');
    if (!address.empty() && address[0] != '/' && colon != std::string::npos) {
        host = address.substr(0, colon);
        port = unsigned(std::atoi(address.c_str() + colon + 1));
    }
    Connection connection(mpd_connection_new(host.c_str(), port, kConnectTimeoutMs));
    // libmpdclient returns an object even when connecting failed and keeps the error inside it, so
    // a non-null pointer alone proves nothing.
    if (connection && mpd_connection_get_error(connection.get()) != MPD_ERROR_SUCCESS) {
        wxLogDebug("The music player daemon at %s does not answer: %s", address,
                   mpd_connection_get_error_message(connection.get()));
        return nullptr;
    }
    return connection;
}

// The error stays on the connection until cleared, so one check after a whole exchange also covers
// its earlier steps.
bool Failed(mpd_connection* connection)
{
    if (mpd_connection_get_error(connection) == MPD_ERROR_SUCCESS)
        return false;
    wxLogDebug("The music player daemon refused a call: %s", mpd_connection_get_error_message(connection));
    return true;
}

} // namespace

// Where the track came from, for Delete.
struct MpdSong
{
    std::string uri;
    std::string title, artist, albumArtist, album, genre, composer, comment, date, track;
    unsigned seconds = 0;
    MpdPlaylist::Kind container = MpdPlaylist::Library;
    std::string playlist;
    // Zero-based index in the listing when it was read. Removing an earlier entry shifts the later
    // ones, so delete several tracks of one listing from last to first, or read it again in
    // between.
    unsigned position = 0;
};

// State shared through shared_ptr by the player and the objects it hands out, which can therefore
// outlive it. Only MpdPlayer changes it, in its constructor and in Open.
struct MpdServer
{
    std::string address;
    // Empty when the daemon did not tell it: PathOf then returns the bare URI, and files can be
    // neither placed nor trashed.
    std::string musicFolder;
    MpdPlayer::Services services;

    Connection Open() const { return Connect(address); }
    std::string PathOf(const std::string& uri) const
    {
        return musicFolder.empty() ? uri : musicFolder + "/" + uri;
    }
    // The songs a listing command sends, until its end.
    std::vector<std::shared_ptr<MpdSong>> ReceiveSongs(mpd_connection* connection, MpdPlaylist::Kind container,
                                                      const std::string& playlist) const
    {
        std::vector<std::shared_ptr<MpdSong>> songs;
        // Folders and playlist files in a listing are skipped and do not count towards position.
        // The loop also ends on an error, so the connection's error state tells an empty list from
        // a failed one.
        while (mpd_entity* entity = mpd_recv_entity(connection)) {
            if (mpd_entity_get_type(entity) == MPD_ENTITY_TYPE_SONG) {
                const mpd_song* song = mpd_entity_get_song(entity);
                auto made = std::make_shared<MpdSong>();
                auto tag = [&](mpd_tag_type type) {
                    const char* value = mpd_song_get_tag(song, type, 0);
                    return std::string(value ? value : "");
                };
                // The song belongs to the entity, so its strings are copied before
                // mpd_entity_free.
                made->uri = mpd_song_get_uri(song);
                made->title = tag(MPD_TAG_TITLE);
                made->artist = tag(MPD_TAG_ARTIST);
                made->albumArtist = tag(MPD_TAG_ALBUM_ARTIST);
                made->album = tag(MPD_TAG_ALBUM);
                made->genre = tag(MPD_TAG_GENRE);
                made->composer = tag(MPD_TAG_COMPOSER);
                made->comment = tag(MPD_TAG_COMMENT);
                made->date = tag(MPD_TAG_DATE);
                made->track = tag(MPD_TAG_TRACK);
                made->seconds = mpd_song_get_duration(song);
                made->container = container;
                made->playlist = playlist;
                made->position = unsigned(songs.size());
                songs.push_back(made);
            }
            mpd_entity_free(entity);
        }
        // The reply has to be finished before the connection takes another command, as SongsOf
        // sends several.
        mpd_response_finish(connection);
        return songs;
    }
    // Asks the daemon to read the path again (also an unchanged file, with
    // rescan): the update's job, 0 on failure.
    unsigned Update(mpd_connection* connection, const std::string& uri, bool rescan = false) const
    {
        const unsigned job = rescan ? mpd_run_rescan(connection, uri.c_str()) : mpd_run_update(connection, uri.c_str());
        return Failed(connection) ? 0 : job;
    }
    // What to update for a file new to the database: its top folder (the
    // daemon cannot reach a file below folders it does not know yet).
    static std::string NewPathOf(const std::string& uri) { return uri.substr(0, uri.find('/')); }
    // The folder of a file, for an update after it left.
    static std::string FolderOf(const std::string& uri)
    {
        const size_t slash = uri.rfind('/');
        return slash == std::string::npos ? std::string() : uri.substr(0, slash);
    }
    // Whether the update job is still running; false when it cannot be told.
    static bool IsUpdating(mpd_connection* connection, unsigned job)
    {
        mpd_status* status = mpd_run_status(connection);
        if (!status)
            return false;
        // The daemon reports the ID of the running job, or 0 when idle. When waiting for job 5, a
        // current 4 means it is still queued, 5 that it runs and 6 that it is over.
        const unsigned current = mpd_status_get_update_id(status);
        mpd_status_free(status);
        return current != 0 && current <= job;
    }
    // Polls until the job is over or the time is up. IsUpdating also returns false on a lost
    // connection, so without the final Failed check that would pass for a finished update.
    bool WaitForUpdate(mpd_connection* connection, unsigned job) const
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(kMpdUpdateWaitSeconds);
        while (IsUpdating(connection, job)) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return !Failed(connection);
    }
    std::vector<std::shared_ptr<MpdSong>> SongsOf(const std::vector<std::string>& uris) const
    {
        std::vector<std::shared_ptr<MpdSong>> songs;
        Connection connection = Open();
        if (!connection)
            return songs;
        for (const std::string& uri : uris) {
            if (!mpd_send_list_meta(connection.get(), uri.c_str()))
                break;
            for (const auto& song : ReceiveSongs(connection.get(), MpdPlaylist::Library, std::string()))
                songs.push_back(song);
            // A URI the daemon does not know leaves an error that would block the following
            // commands. Clearing it skips that URI, so the result can be shorter than the input;
            // an error that cannot be cleared makes the next send fail and ends the loop.
            if (mpd_connection_get_error(connection.get()) != MPD_ERROR_SUCCESS)
                mpd_connection_clear_error(connection.get());
        }
        return songs;
    }
    // A copy of the file in the music folder, under artist and album; its
    // URI, or empty when the file cannot be read or copied.
    std::string PlaceFile(const wxString& path) const;
    // The URI of a file in the music folder, or empty.
    std::string UriOf(const wxString& path) const
    {
        // The slash is part of the comparison: with the music folder "/music", "/music/A/b.flac"
        // gives "A/b.flac" while "/music2/b.flac" does not match.
        const std::string full = Utf8(wxFileName(path).GetFullPath());
        if (musicFolder.empty() || full.compare(0, musicFolder.size() + 1, musicFolder + "/") != 0)
            return std::string();
        return full.substr(musicFolder.size() + 1);
    }
};

namespace {

// Copies source to a new file named target, never replacing one.
bool CopyNew(const std::string& source, const std::string& target)
{
    const int in = open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    // The data goes to a unique name beside the target and gets the real name only when complete,
    // so no half-written song appears under it. The shared folder keeps both names on one file
    // system, which link requires.
    std::string temporary = target + ".XXXXXX";
    const int out = mkstemp(&temporary[0]);
    if (out < 0) {
        close(in);
        return false;
    }
    // mkstemp makes the file accessible to its owner alone, but the daemon may run as another
    // user.
    fchmod(out, 0644);
    char buffer[65536];
    bool good = true;
    for (;;) {
        const ssize_t got = read(in, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            good = got == 0;
            break;
        }
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = write(out, buffer + done, size_t(got - done));
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0) {
                good = false;
                break;
            }
            done += put;
        }
        if (!good)
            break;
    }
    good = good && fsync(out) == 0;
    close(in);
    // Write errors can surface as late as fsync or close, so both results count. close stands left
    // of the && so that it runs even after a failure.
    good = close(out) == 0 && good;
    // A link fails where a file exists: nothing is ever replaced.
    good = good && link(temporary.c_str(), target.c_str()) == 0;
    unlink(temporary.c_str());
    return good;
}

} // namespace

// Files a copy by its tags and leaves the source in place. The daemon does not know the copy until
// the caller asks for an update.
std::string MpdServer::PlaceFile(const wxString& path) const
{
    PlayerSongTags tags;
    if (musicFolder.empty() || !services.readTags || !services.readTags(path, tags))
        return std::string();
    auto valid = [&](const wxString& text, const wxString& otherwise) {
        const wxString name = services.validFileName ? services.validFileName(text) : text;
        // "." and ".." would lead out of the artist and album layout, so they fall back like an
        // empty name.
        return name.empty() || name == wxS(".") || name == wxS("..") ? otherwise : name;
    };
    const wxString artist = valid(tags.albumArtist.empty() ? tags.artist : tags.albumArtist, wxS("Unknown Artist"));
    const wxString album = valid(tags.album, wxS("Unknown Album"));
    wxFileName target(FromUtf8(musicFolder), wxString());
    target.AppendDir(artist);
    target.AppendDir(album);
    if (!target.Mkdir(0755, wxPATH_MKDIR_FULL) && !target.DirExists())
        return std::string();
    const wxFileName source(path);
    // A taken name gets a number: "song.flac", then "song (2).flac", up to "song (999).flac".
    for (int copy = 1; copy < 1000; ++copy) {
        target.SetName(copy == 1 ? source.GetName() : wxString::Format(wxS("%s (%d)"), source.GetName(), copy));
        target.SetExt(source.GetExt());
        if (target.Exists())
            continue;
        if (CopyNew(Utf8(path), Utf8(target.GetFullPath())))
            return UriOf(target.GetFullPath());
        // The copy failed although the name is free, so another number would not help. If the
        // target exists by now, it appeared after the check above and the next number is tried.
        if (!target.Exists())
            return std::string();
    }
    return std::string();
}

// ---------------------------------------------------------------------------

MpdTrack::MpdTrack(std::shared_ptr<const MpdServer> server, std::shared_ptr<const MpdSong> song)
    : m_server(std::move(server)), m_song(std::move(song))
{
}

const std::string& MpdTrack::GetUri() const
{
    return m_song->uri;
}

int32_t MpdTrack::get_Kind(long& kind) const
{
    kind = 1;
    return 0;
}

int32_t MpdTrack::get_Name(wxString& value) const
{
    value = FromUtf8(m_song->title);
    return 0;
}

int32_t MpdTrack::get_Genre(wxString& value) const
{
    value = FromUtf8(m_song->genre);
    return 0;
}

int32_t MpdTrack::get_Album(wxString& value) const
{
    value = FromUtf8(m_song->album);
    return 0;
}

int32_t MpdTrack::get_Artist(wxString& value) const
{
    value = FromUtf8(m_song->artist);
    return 0;
}

int32_t MpdTrack::get_AlbumArtist(wxString& value) const
{
    value = FromUtf8(m_song->albumArtist);
    return 0;
}

// Average over the whole file in kilobits per second: 4800000 bytes over 240 seconds are 160000
// bits a second, so 160. An unknown length gives 0 instead of a division by zero.
int32_t MpdTrack::get_BitRate(long& value) const
{
    long size = 0;
    get_Size(size);
    value = m_song->seconds ? long(size * 8LL / m_song->seconds / 1000) : 0;
    return 0;
}

int32_t MpdTrack::get_Location(wxString& value) const
{
    value = FromUtf8(m_server->PathOf(m_song->uri));
    return 0;
}

int32_t MpdTrack::get_Composer(wxString& value) const
{
    value = FromUtf8(m_song->composer);
    return 0;
}

int32_t MpdTrack::get_Comment(wxString& value) const
{
    value = FromUtf8(m_song->comment);
    return 0;
}

int32_t MpdTrack::get_Duration(long& value) const
{
    value = long(m_song->seconds);
    return 0;
}

int32_t MpdTrack::get_Size(long& value) const
{
    struct stat info;
    value = stat(m_server->PathOf(m_song->uri).c_str(), &info) == 0 ? long(info.st_size) : 0;
    return 0;
}

// atol stops at the first character that is no digit: "1997-05-12" gives 1997, an empty date 0.
int32_t MpdTrack::get_Year(long& value) const
{
    value = std::atol(m_song->date.c_str());
    return 0;
}

int32_t MpdTrack::get_TrackNumber(long& value) const
{
    value = std::atol(m_song->track.c_str());
    return 0;
}

// Changes the tag in the file itself, then has the daemon read the file again and waits for that.
// m_song keeps the old values, so a new listing is needed to see the change. If the daemon fails
// after writeTag, the result is an error although the file has changed.
int32_t MpdTrack::Put(PlayerTagField field, const wxString& value)
{
    if (!m_server->services.writeTag ||
        !m_server->services.writeTag(FromUtf8(m_server->PathOf(m_song->uri)), field, value))
        return kPlayerObjectFail;
    Connection connection = m_server->Open();
    if (!connection)
        return kPlayerObjectFail;
    // Files changed within a second look unchanged to an update.
    const unsigned job = m_server->Update(connection.get(), m_song->uri, true);
    return job && m_server->WaitForUpdate(connection.get(), job) ? 0 : kPlayerObjectFail;
}

int32_t MpdTrack::put_Genre(const wxString& value)
{
    return Put(PlayerTagField::Genre, value);
}

int32_t MpdTrack::put_Comment(const wxString& value)
{
    return Put(PlayerTagField::Comment, value);
}

int32_t MpdTrack::put_Album(const wxString& value)
{
    return Put(PlayerTagField::Album, value);
}

int32_t MpdTrack::put_Composer(const wxString& value)
{
    return Put(PlayerTagField::Composer, value);
}

int32_t MpdTrack::put_Year(long value)
{
    return Put(PlayerTagField::Year, value > 0 ? wxString::Format(wxS("%ld"), value) : wxString());
}

int32_t MpdTrack::put_TrackNumber(long value)
{
    return Put(PlayerTagField::TrackNumber, wxString::Format(wxS("%ld"), value));
}

int32_t MpdTrack::put_Artist(const wxString& value)
{
    return Put(PlayerTagField::Artist, value);
}

// The list the track was read from decides: from the library the file itself goes to the trash,
// from a stored playlist or the queue only the entry is removed.
int32_t MpdTrack::Delete()
{
    // Connecting first means that an unreachable daemon leaves the file where it is.
    Connection connection = m_server->Open();
    if (!connection)
        return kPlayerObjectFail;
    switch (m_song->container) {
    case MpdPlaylist::Library: {
        if (m_server->musicFolder.empty() || !MoveToTrash(FromUtf8(m_server->PathOf(m_song->uri))))
            return kPlayerObjectFail;
        const unsigned job = m_server->Update(connection.get(), MpdServer::FolderOf(m_song->uri));
        return job && m_server->WaitForUpdate(connection.get(), job) ? 0 : kPlayerObjectFail;
    }
    case MpdPlaylist::Stored:
        mpd_run_playlist_delete(connection.get(), m_song->playlist.c_str(), m_song->position);
        break;
    case MpdPlaylist::Queue:
        mpd_run_delete(connection.get(), m_song->position);
        break;
    }
    return Failed(connection.get()) ? kPlayerObjectFail : 0;
}

// ---------------------------------------------------------------------------

int32_t MpdTrackCollection::get_ItemByName(const wxString& name, MpdTrackPtr& track) const
{
    // A miss is no error: track stays null and the result is 0, so callers test the pointer. Of
    // several equal titles the first wins.
    track.reset();
    const std::string wanted = Utf8(name);
    for (const MpdTrackPtr& item : m_items) {
        wxString title;
        item->get_Name(title);
        if (Utf8(title) == wanted) {
            track = item;
            break;
        }
    }
    return 0;
}

// IDs are hashed again from each URI by the function GetITObjectPersistentIDs uses, so an ID from
// there finds its track here.
int32_t MpdTrackCollection::get_ItemByPersistentID(long high, long low, MpdTrackPtr& track) const
{
    track.reset();
    for (const MpdTrackPtr& item : m_items) {
        long itemHigh = 0;
        long itemLow = 0;
        MpdPlayer::PersistentIdOf(item->GetUri(), itemHigh, itemLow);
        if (itemHigh == high && itemLow == low) {
            track = item;
            break;
        }
    }
    return 0;
}

// ---------------------------------------------------------------------------

MpdOperationStatus::MpdOperationStatus(std::shared_ptr<const MpdServer> server, unsigned jobId,
                                       std::vector<std::string> uris)
    : m_server(std::move(server)), m_jobId(jobId), m_uris(std::move(uris))
{
}

// Job 0 stands for work already over or never started and needs no connection. Otherwise the
// Failed check keeps a lost connection from passing for the end of the job.
int32_t MpdOperationStatus::get_InProgress(bool& inProgress) const
{
    inProgress = false;
    if (!m_jobId)
        return 0;
    Connection connection = m_server->Open();
    if (!connection)
        return kPlayerObjectFail;
    inProgress = MpdServer::IsUpdating(connection.get(), m_jobId);
    return Failed(connection.get()) ? kPlayerObjectFail : 0;
}

// Looks the songs up at the time of the call, so new files can be missing until get_InProgress
// gives false. The tracks count as library tracks whatever playlist took the files, so Delete on
// one trashes its file.
int32_t MpdOperationStatus::get_Tracks(MpdTrackCollectionPtr& tracks) const
{
    std::vector<MpdTrackPtr> found;
    for (const auto& song : m_server->SongsOf(m_uris))
        found.push_back(std::make_shared<MpdTrack>(m_server, song));
    tracks = std::make_shared<MpdTrackCollection>(std::move(found));
    return 0;
}

// ---------------------------------------------------------------------------

MpdPlaylist::MpdPlaylist(std::shared_ptr<const MpdServer> server, Kind kind, wxString name)
    : m_server(std::move(server)), m_kind(kind), m_name(std::move(name))
{
}

int32_t MpdPlaylist::get_Name(wxString& name) const
{
    name = m_name;
    return 0;
}

int32_t MpdPlaylist::get_Smart(bool& smart) const
{
    smart = false;
    return 0;
}

int32_t MpdPlaylist::get_SpecialKind(long& kind) const
{
    kind = m_kind == Queue ? kQueueSpecialKind : 0;
    return 0;
}

int32_t MpdPlaylist::get_Tracks(MpdTrackCollectionPtr& tracks) const
{
    Connection connection = m_server->Open();
    if (!connection)
        return kPlayerObjectFail;
    const std::string name = Utf8(m_name);
    switch (m_kind) {
    // A failed send leaves its error on the connection; ReceiveSongs then yields nothing and
    // Failed below reports it.
    case Library: mpd_send_list_all_meta(connection.get(), ""); break;
    case Stored: mpd_send_list_playlist_meta(connection.get(), name.c_str()); break;
    case Queue: mpd_send_list_queue_meta(connection.get()); break;
    }
    const auto songs = m_server->ReceiveSongs(connection.get(), m_kind, name);
    if (Failed(connection.get()))
        return kPlayerObjectFail;
    std::vector<MpdTrackPtr> items;
    for (const auto& song : songs)
        items.push_back(std::make_shared<MpdTrack>(m_server, song));
    tracks = std::make_shared<MpdTrackCollection>(std::move(items));
    return 0;
}

int32_t MpdPlaylist::Delete()
{
    if (m_kind == Library)
        return kPlayerObjectInvalidArgument;
    Connection connection = m_server->Open();
    if (!connection)
        return kPlayerObjectFail;
    if (m_kind == Queue)
        mpd_run_clear(connection.get());
    else
        mpd_run_rm(connection.get(), Utf8(m_name).c_str());
    return Failed(connection.get()) ? kPlayerObjectFail : 0;
}

// Brings a file into the library and, for a stored playlist or the queue, adds it there too. For
// the library it returns while the update may still run and status carries the job; for the others
// it waits here.
int32_t MpdPlaylist::AddFile(const wxString& path, MpdOperationStatusPtr& status)
{
    Connection connection = m_server->Open();
    if (!connection)
        return kPlayerObjectFail;
    std::string uri = m_server->UriOf(path);
    const bool placed = uri.empty();
    if (placed)
        uri = m_server->PlaceFile(path);
    // A file that cannot be placed gives no error code: the caller gets 0 and a finished status
    // without tracks.
    if (uri.empty()) {
        status = std::make_shared<MpdOperationStatus>(m_server, 0, std::vector<std::string>());
        return 0;
    }
    unsigned job = m_server->Update(connection.get(), MpdServer::NewPathOf(uri));
    if (!job)
        return kPlayerObjectFail;
    if (m_kind != Library) {
        // The playlist takes only songs the database holds.
        if (!m_server->WaitForUpdate(connection.get(), job))
            return kPlayerObjectFail;
        job = 0;
        if (m_kind == Queue)
            mpd_run_add(connection.get(), uri.c_str());
        else
            mpd_run_playlist_add(connection.get(), Utf8(m_name).c_str(), uri.c_str());
        if (Failed(connection.get()))
            return kPlayerObjectFail;
    }
    status = std::make_shared<MpdOperationStatus>(m_server, job, std::vector<std::string>{uri});
    return 0;
}

// Files that cannot be placed are skipped, so the caller learns of them only by comparing its
// paths with the tracks of the status.
int32_t MpdPlaylist::AddFiles(const wxArrayString& paths, MpdOperationStatusPtr& status)
{
    if (m_kind != Library)
        return kPlayerObjectInvalidArgument;
    Connection connection = m_server->Open();
    if (!connection)
        return kPlayerObjectFail;
    std::vector<std::string> uris;
    unsigned job = 0;
    for (const wxString& path : paths) {
        std::string uri = m_server->UriOf(path);
        if (uri.empty())
            uri = m_server->PlaceFile(path);
        if (uri.empty())
            continue;
        // Only the last job is kept, as IsUpdating counts lower IDs as pending: after jobs 7, 8
        // and 9, waiting for 9 covers the others. With nothing placed, job stays 0.
        job = m_server->Update(connection.get(), MpdServer::NewPathOf(uri));
        if (!job)
            return kPlayerObjectFail;
        uris.push_back(uri);
    }
    status = std::make_shared<MpdOperationStatus>(m_server, job, std::move(uris));
    return 0;
}

// ---------------------------------------------------------------------------

int32_t MpdSource::get_Playlists(std::shared_ptr<MpdPlaylistCollection>& playlists) const
{
    Connection connection = m_server->Open();
    if (!connection)
        return kPlayerObjectFail;
    // The daemon's own list holds just the stored playlists, so the library is put before them and
    // the queue after them by hand.
    std::vector<MpdPlaylistPtr> found{std::make_shared<MpdPlaylist>(m_server, MpdPlaylist::Library, wxS("Library"))};
    mpd_send_list_playlists(connection.get());
    while (mpd_playlist* playlist = mpd_recv_playlist(connection.get())) {
        found.push_back(std::make_shared<MpdPlaylist>(m_server, MpdPlaylist::Stored,
                                                      FromUtf8(mpd_playlist_get_path(playlist))));
        mpd_playlist_free(playlist);
    }
    mpd_response_finish(connection.get());
    if (Failed(connection.get()))
        return kPlayerObjectFail;
    found.push_back(std::make_shared<MpdPlaylist>(m_server, MpdPlaylist::Queue, kQueueName));
    playlists = std::make_shared<MpdPlaylistCollection>(std::move(found));
    return 0;
}

// ---------------------------------------------------------------------------

MpdPlayer::MpdPlayer(const wxString& address, Services services) : m_server(std::make_shared<MpdServer>())
{
    m_server->address = Utf8(address);
    m_server->services = std::move(services);
}

MpdPlayer::~MpdPlayer() = default;

bool MpdPlayer::Answers(const wxString& address)
{
    return !address.empty() && Connect(Utf8(address)) != nullptr;
}

std::vector<wxString> MpdPlayer::DefaultAddresses()
{
    wxString host;
    wxString port;
    const bool hasHost = wxGetEnv(wxS("MPD_HOST"), &host) && !host.empty();
    const bool hasPort = wxGetEnv(wxS("MPD_PORT"), &port) && !port.empty();
    // Either variable replaces the built-in list, so no other address is tried: MPD_HOST=box gives
    // "box:6600", MPD_PORT=6601 alone gives "localhost:6601".
    if (hasHost || hasPort) {
        if (!hasHost)
            host = wxS("localhost");
        // A socket takes no port.
        if (host.StartsWith(wxS("/")) || host.StartsWith(wxS("@")))
            return {host};
        return {host + wxS(":") + (hasPort ? port : wxString(wxS("6600")))};
    }
    // The order matters, as FindDefaultDaemon takes the first that answers: the user's own socket,
    // the system-wide one, then TCP.
    std::vector<wxString> addresses;
    wxString runtime;
    if (wxGetEnv(wxS("XDG_RUNTIME_DIR"), &runtime) && runtime.StartsWith(wxS("/")))
        addresses.push_back(wxFileName(runtime + wxS("/mpd"), wxS("socket")).GetFullPath());
    addresses.push_back(wxS("/run/mpd/socket"));
    addresses.push_back(wxS("localhost:6600"));
    return addresses;
}

wxString MpdPlayer::FindDefaultDaemon()
{
    for (const wxString& address : DefaultAddresses())
        if (Answers(address))
            return address;
    return wxString();
}

// Has to run before files are added or trashed, since it fills in musicFolder. True means only
// that the daemon answered: if it refuses the config command, the folder stays empty.
bool MpdPlayer::Open()
{
    Connection connection = m_server->Open();
    if (!connection)
        return false;
    // Only a local client learns the music folder.
    if (mpd_send_command(connection.get(), "config", nullptr)) {
        if (mpd_pair* pair = mpd_recv_pair_named(connection.get(), "music_directory")) {
            m_server->musicFolder = pair->value;
            mpd_return_pair(connection.get(), pair);
        }
        mpd_response_finish(connection.get());
    }
    // UriOf and PathOf add the slash themselves, so "/music/" is kept as "/music".
    while (m_server->musicFolder.size() > 1 && m_server->musicFolder.back() == '/')
        m_server->musicFolder.pop_back();
    return true;
}

int32_t MpdPlayer::get_LibraryPlaylist(const PlayerGrant* grant, MpdPlaylistPtr& playlist)
{
    // A result other than 0 goes back to the caller unchanged, and playlist is then left alone.
    const int32_t allowed = CheckCaller(grant);
    if (allowed == 0)
        playlist = std::make_shared<MpdPlaylist>(m_server, MpdPlaylist::Library, wxS("Library"));
    return allowed;
}

int32_t MpdPlayer::get_Sources(const PlayerGrant* grant, std::shared_ptr<MpdSourceCollection>& sources)
{
    const int32_t allowed = CheckCaller(grant);
    if (allowed == 0)
        sources = std::make_shared<MpdSourceCollection>(
            std::vector<std::shared_ptr<MpdSource>>{std::make_shared<MpdSource>(m_server)});
    return allowed;
}

int32_t MpdPlayer::CreatePlaylist(const PlayerGrant* grant, const wxString& name, MpdPlaylistPtr& playlist)
{
    const int32_t allowed = CheckCaller(grant);
    if (allowed != 0)
        return allowed;
    if (name.empty() || name == kQueueName)
        return kPlayerObjectInvalidArgument;
    Connection connection = m_server->Open();
    if (!connection)
        return kPlayerObjectFail;
    const std::string wanted = Utf8(name);
    bool exists = false;
    mpd_send_list_playlists(connection.get());
    while (mpd_playlist* stored = mpd_recv_playlist(connection.get())) {
        exists = exists || wanted == mpd_playlist_get_path(stored);
        mpd_playlist_free(stored);
    }
    mpd_response_finish(connection.get());
    if (Failed(connection.get()))
        return kPlayerObjectFail;
    // The add and delete below rely on a new list: with an existing list a, b the added song would
    // go to the end and deleting position 0 would remove a.
    if (exists)
        return kPlayerObjectInvalidArgument;
    // The daemon makes a stored playlist only by adding to it: one song of
    // the database goes in and out again.
    std::string anySong;
    // The window asks for a single song, whichever comes first. An empty database yields none, and
    // then no playlist can be made.
    if (mpd_search_db_songs(connection.get(), false) &&
        mpd_search_add_expression(connection.get(), "(file != '')") &&
        mpd_search_add_window(connection.get(), 0, 1) && mpd_search_commit(connection.get())) {
        for (const auto& song : m_server->ReceiveSongs(connection.get(), MpdPlaylist::Library, std::string()))
            anySong = song->uri;
    }
    if (Failed(connection.get()) || anySong.empty())
        return kPlayerObjectFail;
    if (!mpd_run_playlist_add(connection.get(), wanted.c_str(), anySong.c_str()) ||
        !mpd_run_playlist_delete(connection.get(), wanted.c_str(), 0))
        return kPlayerObjectFail;
    playlist = std::make_shared<MpdPlaylist>(m_server, MpdPlaylist::Stored, name);
    return 0;
}

int32_t MpdPlayer::GetITObjectPersistentIDs(const PlayerGrant* grant, const MpdTrack& track, long& high, long& low)
{
    const int32_t allowed = CheckCaller(grant);
    if (allowed == 0)
        PersistentIdOf(track.GetUri(), high, low);
    return allowed;
}

// The ID depends on nothing but the bytes of the URI, so it is the same in each run, while a moved
// or renamed file gets a new one.
void MpdPlayer::PersistentIdOf(const std::string& uri, long& high, long& low)
{
    uint64_t hash = 14695981039346656037ULL;
    for (unsigned char byte : uri) {
        hash ^= byte;
        hash *= 1099511628211ULL;
    }
    // Going through int32_t keeps each half in the signed 32-bit range whatever the size of long:
    // 0xFFFFFFFF gives -1, not 4294967295.
    high = long(int32_t(uint32_t(hash >> 32)));
    low = long(int32_t(uint32_t(hash & 0xFFFFFFFFu)));
}

} // namespace platform
