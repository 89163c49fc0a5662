/*
 * Finds, adds and deletes picture paths by name in whichever table the constructor was given.
 * Look-ups and writes lower the name first, so "Rock" and "ROCK" share the row "rock". The table
 * name is formatted into the SQL because a ? parameter can stand only for a value.
 */
#include "core/DBMusicArt.h"

#include <wx/wxsqlite3.h>

DBMusicArt::DBMusicArt(LibraryDatabase* holder, const wxString& tableName)
{
    SetTable(holder, tableName);
}

bool DBMusicArt::FindImage(const wxString& name, wxString& imagePath)
{
    // The query stays open on success, so GetNextImage can go on to further rows.
    return Select(wxS("WHERE Name = ?"), {name.Lower()}) && GetNextImage(imagePath);
}

bool DBMusicArt::GetNextImage(wxString& imagePath)
{
    wxSQLite3ResultSet* row = NextRow();
    if (!row)
        return false;
    imagePath = row->GetString(wxS("Image"));
    return true;
}

bool DBMusicArt::AddImage(const wxString& name, const wxString& imagePath)
{
    // A failed look-up is no proof that the name is free: add nothing then.
    if (!Select(wxS("WHERE Name = ?"), {name.Lower()}))
        return false;
    const bool exists = NextRow() != nullptr;
    ResetResultSet();
    return !exists && ExecuteUpdate(wxString::Format("INSERT INTO %s (Name, Image) VALUES (?, ?)", GetTableName()),
                                    {name.Lower(), imagePath});
}

bool DBMusicArt::DeleteImage(const wxString& name)
{
    wxString imagePath;
    if (!FindImage(name, imagePath))
        return false;
    // FindImage left its query open; it is closed before the table changes.
    ResetResultSet();
    return ExecuteUpdate(wxString::Format("DELETE FROM %s WHERE Name = ?", GetTableName()), {name.Lower()});
}
