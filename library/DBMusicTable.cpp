/*
 * Stores, finds and removes the rows of the Music table and turns them into song items. Lookups
 * select a row and pass through ReadInto to ReadSong, which fills the item and, for a whole row,
 * checks that the file is still there. A missing file sets off RelocateMissingSong; depending on
 * its answer the row gets a new path or is deleted through DBAlbums with its playlist entries. A
 * whole-row read can therefore write to the database, while an id-only read leaves the row alone.
 */
#include "library/DBMusicTable.h"

#include "core/CISong.h"
#include "core/TextUtils.h"
#include "library/DBAlbums.h"
#include "library/TableFiles.h"
#include "library/TableRows.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/wxsqlite3.h>

namespace {

wxString TrimmedRight(const wxString& text)
{
    wxString trimmed = text;
    trimmed.Trim(true);
    return trimmed;
}

// A folder name from a tag; false when it would lead out of the music folder.
bool MakeFolderName(const wxString& tag, wxString& name)
{
    name = MakeValidFileName(tag);
    return name != wxS(".") && name != wxS("..");
}

} // namespace

DBMusicTable::DBMusicTable(LibraryDatabase* holder)
{
    SetTable(holder, wxS("Music"));
}

bool DBMusicTable::AddSong(const wxString& path, CISong* song)
{
    // An existing row wins: its values overwrite what the caller had put in the item, and nothing
    // is inserted.
    if (!song || GetSongByPath(path, song, true))
        return false;
    song->SetPath(path, false);
    return InsertSong(song);
}

bool DBMusicTable::InsertSong(CISong* song)
{
    wxFileOffset length = 0;
    // A song whose file length cannot be read gets no row.
    if (!song || !GetMediaFileLength(song->GetPath(), length))
        return false;
    song->SetFileSize(length);
    int id = -1;
    if (!ExecuteReportedUpdate(
            wxS("INSERT INTO MUSIC (SongFilePath, FileSize, Rating, Duration, Bitrate, Title, Album, Artist, Genre, "
                "Track, Composer, Year, Comment, AlbumArtist) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
                "RETURNING SongID"),
            {song->GetPath(), std::int64_t(length), song->GetRating(), song->GetDuration(), song->GetBitRate(),
             song->GetTitle(), song->GetAlbum(), song->GetArtist(), song->GetGenre(), song->GetTrack(),
             song->GetComposer(), song->GetYear(), song->GetComment(), song->GetAlbumArtist()},
            true, &id))
        return false;
    song->SetId(id);
    return true;
}

bool DBMusicTable::UpdateSong(CISong* song)
{
    // No size limit: a small song's saved tags must reach its row all the same.
    wxFileOffset length = 0;
    if (!song || !GetMediaFileLength(song->GetPath(), length))
        return false;
    // A save of the tags changes the file's size: the row follows it.
    song->SetFileSize(length);
    // The row is found by path and not by id, so the item's path must still be the stored one.
    // Duration and Bitrate stay as they were inserted.
    return ExecuteUpdate(wxS("UPDATE MUSIC SET FileSize = ?, Rating = ?, Title = ?, Genre = ?, Artist = ?, "
                             "Composer = ?, Album = ?, Track = ?, Year = ?, Comment = ?, AlbumArtist = ? "
                             "WHERE SongFilePath = ?"),
                         {std::int64_t(length), song->GetRating(), song->GetTitle(), song->GetGenre(),
                          song->GetArtist(), song->GetComposer(), song->GetAlbum(), song->GetTrack(), song->GetYear(),
                          song->GetComment(), song->GetAlbumArtist(), song->GetPath()});
}

CISong* DBMusicTable::ReadSong(CISong* song, bool wholeRow)
{
    wxSQLite3ResultSet* row = NextRow();
    if (!row)
        return nullptr;
    // The id-only read skips the file check, so DeleteSongByPath can delete a row without
    // relocating its song first. It needs an item: a null one is handed back as null, the same
    // answer as for no row.
    if (!wholeRow) {
        if (song)
            song->SetId(ReadInt(*row, "SongID"));
        return song;
    }
    const wxString path = ReadText(*row, "SongFilePath");
    if (song)
        song->SetPath(path, false);
    else
        song = new CISong(path);
    // Set before the file check, because DeleteSongById below finds the row by this id.
    song->SetId(ReadInt(*row, "SongID"));
    song->SetFileSize(ReadFileSize(*row));
    song->SetRating(ReadInt(*row, "Rating"));
    song->SetDuration(ReadInt(*row, "Duration"));
    song->SetBitRate(ReadInt(*row, "Bitrate"));
    song->SetTitle(ReadText(*row, "Title"));
    song->SetAlbum(ReadText(*row, "Album").wx_str());
    song->SetArtist(ReadText(*row, "Artist").wx_str());
    song->SetAlbumArtist(ReadText(*row, "AlbumArtist").wx_str());
    // Also forgets the genre picture, which is looked up again.
    song->SetGenre(ReadText(*row, "Genre").wx_str());
    song->SetComposer(ReadText(*row, "Composer").wx_str());
    song->SetComment(ReadText(*row, "Comment"));
    song->SetTrack(ReadInt(*row, "Track"));
    song->SetYear(ReadText(*row, "Year").wx_str());
    // The columns are all in the item by now. RelocateMissingSong builds its path from these tags,
    // and the row itself may be updated or deleted next.
    if (LibraryFileExists(path))
        return song;
    if (RelocateMissingSong(song)) {
        // The local path still holds the old name, while the item already carries the new one.
        RenameSongFile(path, song->GetPath());
    } else {
        // The item keeps its id and tags after the delete; the empty path is what tells the caller
        // that the song is gone.
        DeleteSongById(song);
        song->SetPath(wxString(), false);
    }
    return song;
}

// Builds the one path that the tags describe and tests it. For "/music/Old/Demo/x.mp3" with artist
// "Band", album "Best", title "Song" and track 3, the root becomes "/music" and the candidate
// "/music/Band/Best/03 Song.mp3", provided that MakeValidFileName leaves those names as they are.
bool DBMusicTable::RelocateMissingSong(CISong* song)
{
    const wxChar separator = wxFileName::GetPathSeparator();
    const wxString oldPath = song->GetPath();
    wxString root = wxFileName(oldPath).GetPath(wxPATH_GET_VOLUME);
    // The music folder: two levels above the song's own (artist / album).
    for (int level = 0; level < 2; ++level) {
        // The search runs from the end, so each round cuts one folder. A path with no separator
        // left stays as it is.
        const int cut = root.Find(separator, true);
        if (cut != wxNOT_FOUND)
            root.Truncate(size_t(cut));
    }

    wxString artist = TrimmedRight(song->GetAlbumArtist());
    // The album artist names the folder; the song's own artist serves when that is blank.
    if (artist.empty()) {
        artist = TrimmedRight(song->GetArtist());
        song->SetArtist(artist.wx_str());
    }
    const wxString album = TrimmedRight(song->GetAlbum());
    song->SetAlbum(album.wx_str());
    const wxString title = TrimmedRight(song->GetTitle());
    song->SetTitle(title);

    wxString artistFolder, albumFolder;
    if (!MakeFolderName(artist, artistFolder) || !MakeFolderName(album, albumFolder))
        return false;
    wxString name = MakeValidFileName(title) + wxS(".") + wxFileName(oldPath).GetExt();
    // The number is padded to two digits, so 3 gives "03" and 12 gives "12". A track of 0 or less
    // adds no number.
    if (song->GetTrack() >= 1)
        name = wxString::Format("%02d %s", song->GetTrack(), name);
    const wxString candidate = root + separator + artistFolder + separator + albumFolder + separator + name;
    // Until this test succeeds the item keeps its old path, so only its tags have been trimmed on
    // failure.
    if (!LibraryFileExists(candidate))
        return false;
    song->SetPath(candidate, false);
    return true;
}

bool DBMusicTable::ReadInto(CISong* song, bool wholeRow)
{
    // A whole row read without an item of the caller's is read and dropped.
    CISong* read = ReadSong(song, wholeRow);
    // ReadSong returns the caller's item when it was given one. A different pointer is a song it
    // made itself, which has to be freed here.
    if (read != song)
        delete read;
    return read != nullptr;
}

bool DBMusicTable::GetSongByPath(const wxString& path, CISong* song, bool wholeRow)
{
    return Select(wxS("WHERE SongFilePath = ?"), {path}) && ReadInto(song, wholeRow);
}

bool DBMusicTable::GetSongById(int id, CISong* song, bool wholeRow)
{
    return Select(wxS("WHERE SongID = ?"), {id}) && ReadInto(song, wholeRow);
}

bool DBMusicTable::DeleteSongByPath(const wxString& path)
{
    CISong found;
    if (!GetSongByPath(path, &found, false))
        return false;
    // The id is already copied, so the lookup's result set can be dropped before the delete runs
    // its transaction.
    ResetResultSet();
    return DeleteSongById(&found);
}

bool DBMusicTable::DeleteSongById(const CISong* song)
{
    if (!song)
        return false;
    DBAlbums playlists(GetHolder());
    // A new DBAlbums starts on photo albums. Without this line the delete would drop the photo
    // memberships that have the same number as the song.
    playlists.SetKind(DBAlbums::KindPlaylist);
    return playlists.DeleteMediaRow(wxS("DELETE FROM MUSIC WHERE SongID = ?"), {song->GetId()}, song->GetId());
}

bool DBMusicTable::RenameSongFile(const wxString& oldPath, const wxString& newPath)
{
    return ExecuteUpdate(wxS("UPDATE MUSIC SET SongFilePath = ? WHERE SongFilePath = ?"), {newPath, oldPath});
}

bool DBMusicTable::QueryGenres()
{
    // The genres are read through this object's result set, so a song lookup on the same object
    // between two GetNextGenre calls would end the list.
    return Query(wxString::Format("SELECT DISTINCT Genre FROM %s", GetTableName()));
}

bool DBMusicTable::GetNextGenre(wxString& genre)
{
    wxSQLite3ResultSet* row = NextRow();
    if (!row)
        return false;
    genre = ReadText(*row, "Genre");
    return true;
}
