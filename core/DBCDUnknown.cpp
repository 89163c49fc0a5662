/*
 * Stores and reads the texts of discs and their tracks through two DBTable accessors, one per
 * table, both keyed by the disc identifier. Reads start a query with Select, take the first row
 * with NextRow, copy its texts out and close the query, so the accessor is free for its next use.
 * Writes go through ExecuteUpdate, which answers false without telling the user, while a failing
 * query is reported. The inserts do not look for an existing row, so the choice between insert and
 * update is left to the caller.
 */
#include "core/DBCDUnknown.h"

#include <wx/wxsqlite3.h>

DBCDUnknown::DBCDUnknown(LibraryDatabase* holder)
{
    SetTable(holder, wxS("UnknownCD"));
}

bool DBCDUnknown::HasAlbum(const wxString& cdId)
{
    // False also stands for a look-up that failed, not only for a disc without a row.
    const bool found = Select(wxS("WHERE CdID = ?"), {cdId}) && NextRow();
    ResetResultSet();
    return found;
}

bool DBCDUnknown::GetAlbum(const wxString& cdId, wxString& album, wxString& artist, wxString& composer,
                           wxString& year, wxString& genre)
{
    wxSQLite3ResultSet* row = Select(wxS("WHERE CdID = ?"), {cdId}) ? NextRow() : nullptr;
    // No reset is needed here: NextRow closes the query itself when it finds no row.
    if (!row)
        return false;
    album = row->GetString(wxS("Album"));
    artist = row->GetString(wxS("Artist"));
    composer = row->GetString(wxS("Composer"));
    year = row->GetString(wxS("Year"));
    genre = row->GetString(wxS("Genre"));
    // The row belongs to the result set, so that is closed only after the last text is copied.
    ResetResultSet();
    return true;
}

bool DBCDUnknown::InsertAlbum(const wxString& cdId, const wxString& album, const wxString& artist,
                              const wxString& composer, const wxString& year, const wxString& genre)
{
    return ExecuteUpdate(wxS("INSERT INTO UnknownCD (CdID, Album, Artist, Composer, Year, Genre) "
                             "VALUES (?, ?, ?, ?, ?, ?)"),
                         {cdId, album, artist, composer, year, genre});
}

bool DBCDUnknown::UpdateAlbum(const wxString& cdId, const wxString& album, const wxString& artist,
                              const wxString& composer, const wxString& year, const wxString& genre)
{
    // Values bind by position, so the identifier comes last here, though first in the insert.
    return ExecuteUpdate(wxS("UPDATE UnknownCD SET Album = ?, Artist = ?, Composer = ?, Year = ?, Genre = ? "
                             "WHERE CdID = ?"),
                         {album, artist, composer, year, genre, cdId});
}

DBUnknownCDSongs::DBUnknownCDSongs(LibraryDatabase* holder)
{
    SetTable(holder, wxS("UnknownCDSongs"));
}

bool DBUnknownCDSongs::GetTrack(const wxString& cdId, int trackNo, wxString& title, wxString& artist,
                                wxString& composer)
{
    wxSQLite3ResultSet* row = Select(wxS("WHERE CdID = ? AND TrackNo = ?"), {cdId, trackNo}) ? NextRow() : nullptr;
    if (!row)
        return false;
    title = row->GetString(wxS("Title"));
    artist = row->GetString(wxS("Artist"));
    composer = row->GetString(wxS("Composer"));
    ResetResultSet();
    return true;
}

bool DBUnknownCDSongs::InsertTrack(const wxString& cdId, int trackNo, const wxString& title, const wxString& artist,
                                   const wxString& composer)
{
    return ExecuteUpdate(wxS("INSERT INTO UnknownCDSongs (CdID, TrackNo, Title, Artist, Composer) "
                             "VALUES (?, ?, ?, ?, ?)"),
                         {cdId, trackNo, title, artist, composer});
}

bool DBUnknownCDSongs::UpdateTrack(const wxString& cdId, int trackNo, const wxString& title, const wxString& artist,
                                   const wxString& composer)
{
    // True even when no row matches the disc and track: the statement ran but stored nothing.
    return ExecuteUpdate(wxS("UPDATE UnknownCDSongs SET Title = ?, Artist = ?, Composer = ? "
                             "WHERE CdID = ? AND TrackNo = ?"),
                         {title, artist, composer, cdId, trackNo});
}
