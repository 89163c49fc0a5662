#pragma once
// What the player stand-ins need of a song file's tags, handed to them by
// the layer that reads and writes tags (they cannot reach it themselves).

#include <wx/string.h>

#include <functional>

namespace platform {

struct PlayerSongTags
{
    wxString title;
    wxString artist;
    wxString albumArtist;
    wxString album;
    wxString genre;
    wxString comment;
    wxString composer;
    int year = 0;
    int track = 0;
    int seconds = 0;
    int kilobitsPerSecond = 0;
};

// False for a file that is no readable song.
using PlayerTagReader = std::function<bool(const wxString& path, PlayerSongTags& tags)>;

// Tag fields a player may write into a song file.
enum class PlayerTagField
{
    Genre,
    Comment,
    Album,
    Composer,
    Year,
    TrackNumber,
    Artist,
};
// Writes one field into the file's tags; false when the file refuses it.
using PlayerTagWriter = std::function<bool(const wxString& path, PlayerTagField field, const wxString& value)>;

} // namespace platform
