#pragma once
// MUSIC: one row per song file of the library with its tags as last saved.
// Reading whole rows also follows songs that were moved into the folders
// their tags name (music folder / artist / album / "03 Title.ext"): the row
// takes the new path; a song found nowhere is removed with its playlist
// memberships.

#include "core/DBTable.h"

class CISong;

class DBMusicTable : public DBTable
{
public:
    explicit DBMusicTable(LibraryDatabase* holder);

    // Inserts a row for path unless one exists (the item is then filled from it).
    bool AddSong(const wxString& path, CISong* song);
    // A row for the item, whose id and size it sets.
    bool InsertSong(CISong* song);
    // Writes the tags and the rating to the row with the item's path.
    bool UpdateSong(CISong* song);
    // The current row of the last query, as DBVideoTable::ReadVideo: with
    // wholeRow the item is filled (or made, owned by the caller) and a song
    // found nowhere comes back with an empty path; without it only the id.
    CISong* ReadSong(CISong* song, bool wholeRow);
    bool GetSongByPath(const wxString& path, CISong* song, bool wholeRow);
    bool GetSongById(int id, CISong* song, bool wholeRow);
    // Delete the row and its playlist memberships.
    bool DeleteSongByPath(const wxString& path);
    bool DeleteSongById(const CISong* song);
    bool RenameSongFile(const wxString& oldPath, const wxString& newPath);

    // The distinct genres of the table, one per GetNextGenre.
    bool QueryGenres();
    bool GetNextGenre(wxString& genre);

    // Looks for a vanished song where its tags would put it, two folders
    // above its old folder; the item takes the path when found. Trims
    // trailing blanks off the item's artist, album and title either way.
    static bool RelocateMissingSong(CISong* song);

private:
    bool ReadInto(CISong* song, bool wholeRow);
};
