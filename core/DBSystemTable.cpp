/*
 * Keeps the schema version and the first-import flag in table System, over a connection handed in
 * directly instead of a library holder. GetVersion caches what it reads for GetVersionValue;
 * SetVersion writes the table only and leaves the cached value alone. The import flag is read
 * afresh on each call.
 */
#include "core/DBSystemTable.h"

#include <wx/wxsqlite3.h>

DBSystemTable::DBSystemTable(wxSQLite3Database* connection)
{
    SetTable(connection, wxS("System"));
}

bool DBSystemTable::GetVersion()
{
    if (!Select())
        return false;
    wxSQLite3ResultSet* row = NextRow();
    if (!row)
        return false;
    m_version = row->GetInt(wxS("DBVersion"), 0);
    ResetResultSet();
    return true;
}

bool DBSystemTable::SetVersion(int version)
{
    if (!Select())
        return false;
    const bool hasRow = NextRow() != nullptr;
    ResetResultSet();
    // Without a row the version would never stick and the same upgrades
    // would run again at every start.
    return hasRow ? ExecuteUpdate(wxS("UPDATE System SET DBVersion = ?"), {version})
                  : ExecuteUpdate(wxS("INSERT INTO System (DBVersion) VALUES (?)"), {version});
}

bool DBSystemTable::IsFirstImportDone()
{
    wxSQLite3Database* db = GetDatabase();
    if (!db)
        return true;
    try {
        // Asked directly, since Query would report a missing column to the user. A NULL flag reads
        // as 1, so only a stored 0 answers false.
        wxSQLite3ResultSet row = db->ExecuteQuery(wxS("SELECT FirstImportDone FROM System"));
        return !row.NextRow() || row.GetInt(0, 1) != 0;
    } catch (const wxSQLite3Exception&) {
        return true;  // no such column
    }
}

bool DBSystemTable::SetFirstImportDone()
{
    // Changes an existing row only; true means the statement ran.
    return ExecuteUpdate(wxS("UPDATE System SET FirstImportDone = 1"));
}
