#pragma once
// The video and the music table seen alike, for tests that hold for both:
// which accessor, which item, which fixture and how each names its calls.

#include "core/CISong.h"
#include "core/CIVideo.h"
#include "library/DBMusicTable.h"
#include "library/DBVideoTable.h"

namespace test {

struct VideoRows
{
    using Table = DBVideoTable;
    using Item = CIVideo;
    static constexpr const char* Fixture = "video.mp4";
    static constexpr const char* TableName = "VIDEOS";
    static bool Add(Table& table, const wxString& path, Item* item) { return table.AddVideo(path, item); }
    static bool Update(Table& table, Item* item) { return table.UpdateVideo(item); }
    static bool GetByPath(Table& table, const wxString& path, Item* item, bool whole)
    {
        return table.GetVideoByPath(path, item, whole);
    }
    static Item* Read(Table& table, Item* item, bool whole) { return table.ReadVideo(item, whole); }
    // The insert names no values: only the result code is shown.
    static wxString RefusedInsertMessage() { return wxS("Error updating Database: SQLITE_CONSTRAINT"); }
};

struct SongRows
{
    using Table = DBMusicTable;
    using Item = CISong;
    static constexpr const char* Fixture = "song_tagged.ogg";
    static constexpr const char* TableName = "MUSIC";
    static bool Add(Table& table, const wxString& path, Item* item) { return table.AddSong(path, item); }
    static bool Update(Table& table, Item* item) { return table.UpdateSong(item); }
    static bool GetByPath(Table& table, const wxString& path, Item* item, bool whole)
    {
        return table.GetSongByPath(path, item, whole);
    }
    static Item* Read(Table& table, Item* item, bool whole) { return table.ReadSong(item, whole); }
    // With the statement, whose values are parameters.
    static wxString RefusedInsertMessage()
    {
        return wxS("Error updating Database: SQLITE_CONSTRAINT\nINSERT INTO MUSIC (SongFilePath, FileSize, Rating, "
                   "Duration, Bitrate, Title, Album, Artist, Genre, Track, Composer, Year, Comment, AlbumArtist) "
                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING SongID");
    }
};

} // namespace test
