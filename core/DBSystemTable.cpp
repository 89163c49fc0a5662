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
