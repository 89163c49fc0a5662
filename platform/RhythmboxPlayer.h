#pragma once
// The player object that stands in for the Windows player's automation
// object over a music library folder (RhythmboxLibrary). Its calls and
// results follow that object's: collections of media and of playlists,
// items asked for their name, source URL, duration and named attributes.
//
// Callers may rely on:
// - The thread rule of PlayerGrant.h: get_mediaCollection and
//   get_playlistCollection answer kPlayerObjectWrongThread off the owner
//   thread without a grant for the calling thread; the objects they hand out
//   may be used on the calling thread, and every call of theirs reads or
//   changes the library files at once (see RhythmboxLibrary.h).
// - Media: the entries of the library; "audio" media are the entries of
//   type "song", every other type (ignore, iradio, podcast-post...) is other
//   media. get_sourceURL gives the location as a local path (a file URI
//   decoded as UTF-8) or, for other URIs, the URI as it stands. Attributes:
//   "MediaType" ("audio" or "other"), "Genre", "Description" (the comment),
//   "Album", "WM/Composer", "FileSize" and "Bitrate" (the texts as stored,
//   kbit/s), "WM/Year" (the year of the stored day number, day 1 being
//   1 January of year 1; written back as 1 January of that year; empty when
//   there is none), "WM/TrackNumber", and "DisplayArtist", "Artist" and
//   "Author" (all three the artist). Unknown attributes read as empty text
//   and cannot be set; "MediaType", "FileSize" and "Bitrate" cannot be set.
// - add of a file the library holds gives its item; of a file the tag reader
//   reads, a new song item; otherwise a failure and nothing added.
//   remove takes the entry out of the library and never deletes the file.
// - Playlists: "PlaylistType" is "wpl" for the static playlists, else the
//   playlist's own type; only static playlists take and give items (their
//   locations). getByName of playlists gives every playlist of that name in
//   file order; a playlist object names the nth playlist of its name.
// - Lists answered by queries are snapshots in file order.

#include "platform/PlayerGrant.h"
#include "platform/PlayerSongTags.h"
#include "platform/RhythmboxLibrary.h"

#include <wx/string.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class RhythmboxMedia
{
public:
    RhythmboxMedia(std::shared_ptr<RhythmboxLibrary> library, std::string location);

    int32_t get_name(wxString& name) const;
    int32_t get_sourceURL(wxString& url) const;
    int32_t get_duration(double& seconds) const;
    int32_t getItemInfo(const wxString& attribute, wxString& value) const;
    int32_t setItemInfo(const wxString& attribute, const wxString& value);

    const std::string& GetLocation() const { return m_location; }

private:
    std::shared_ptr<RhythmboxLibrary> m_library;
    std::string m_location;
};

using RhythmboxMediaPtr = std::shared_ptr<RhythmboxMedia>;

// A stored playlist, or the items a query found.
class RhythmboxPlaylist
{
public:
    // The items of a query.
    RhythmboxPlaylist(std::shared_ptr<RhythmboxLibrary> library, std::vector<std::string> locations);
    // The nth stored playlist of that name.
    RhythmboxPlaylist(std::shared_ptr<RhythmboxLibrary> library, const wxString& name, size_t nth);

    int32_t get_count(long& count) const;
    int32_t get_item(long index, RhythmboxMediaPtr& item) const;
    int32_t get_name(wxString& name) const;
    int32_t getItemInfo(const wxString& attribute, wxString& value) const;
    int32_t appendItem(const RhythmboxMedia& item);
    int32_t removeItem(const RhythmboxMedia& item);

    bool IsStored() const { return m_stored; }
    const std::string& GetStoredName() const { return m_name; }
    size_t GetNth() const { return m_nth; }

private:
    std::vector<std::string> Locations() const;

    std::shared_ptr<RhythmboxLibrary> m_library;
    bool m_stored;
    std::vector<std::string> m_locations;
    std::string m_name;
    size_t m_nth = 0;
};

using RhythmboxPlaylistPtr = std::shared_ptr<RhythmboxPlaylist>;

class RhythmboxStringCollection
{
public:
    explicit RhythmboxStringCollection(std::vector<wxString> values) : m_values(std::move(values)) {}
    int32_t get_count(long& count) const;
    int32_t item(long index, wxString& value) const;

private:
    std::vector<wxString> m_values;
};

class RhythmboxPlaylistArray
{
public:
    explicit RhythmboxPlaylistArray(std::vector<RhythmboxPlaylistPtr> playlists) : m_playlists(std::move(playlists)) {}
    int32_t get_count(long& count) const;
    int32_t item(long index, RhythmboxPlaylistPtr& playlist) const;

private:
    std::vector<RhythmboxPlaylistPtr> m_playlists;
};

class RhythmboxMediaCollection
{
public:
    RhythmboxMediaCollection(std::shared_ptr<RhythmboxLibrary> library, PlayerTagReader reader);

    int32_t add(const wxString& path, RhythmboxMediaPtr& item);
    int32_t remove(const RhythmboxMedia& item, bool deleteFile);
    int32_t getAll(RhythmboxPlaylistPtr& list);
    int32_t getByName(const wxString& name, RhythmboxPlaylistPtr& list);
    int32_t getByAttribute(const wxString& attribute, const wxString& value, RhythmboxPlaylistPtr& list);
    int32_t getByGenre(const wxString& genre, RhythmboxPlaylistPtr& list);
    int32_t getByAlbum(const wxString& album, RhythmboxPlaylistPtr& list);
    int32_t getByAuthor(const wxString& author, RhythmboxPlaylistPtr& list);
    // The distinct values of the attribute among media of that type ("audio"
    // in any letter case), in file order.
    int32_t getAttributeStringCollection(const wxString& attribute, const wxString& mediaType,
                                         std::shared_ptr<RhythmboxStringCollection>& values);

private:
    std::shared_ptr<RhythmboxLibrary> m_library;
    PlayerTagReader m_reader;
};

class RhythmboxPlaylistCollection
{
public:
    explicit RhythmboxPlaylistCollection(std::shared_ptr<RhythmboxLibrary> library);

    int32_t newPlaylist(const wxString& name, RhythmboxPlaylistPtr& playlist);
    int32_t getAll(std::shared_ptr<RhythmboxPlaylistArray>& playlists);
    int32_t getByName(const wxString& name, std::shared_ptr<RhythmboxPlaylistArray>& playlists);
    int32_t remove(const RhythmboxPlaylist& playlist);

private:
    std::shared_ptr<RhythmboxLibrary> m_library;
};

class RhythmboxPlayer : public PlayerOwnership
{
public:
    RhythmboxPlayer(std::shared_ptr<RhythmboxLibrary> library, PlayerTagReader reader);

    int32_t get_mediaCollection(const PlayerGrant* grant, std::shared_ptr<RhythmboxMediaCollection>& collection);
    int32_t get_playlistCollection(const PlayerGrant* grant,
                                   std::shared_ptr<RhythmboxPlaylistCollection>& collection);

private:
    std::shared_ptr<RhythmboxLibrary> m_library;
    PlayerTagReader m_reader;
};

} // namespace platform
