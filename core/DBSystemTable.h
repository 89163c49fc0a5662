#pragma once
// The one-row table System of a library file: its schema version, and
// whether the import of the library's first start ran to its end.

#include "core/DBTable.h"

class DBSystemTable : public DBTable
{
public:
    explicit DBSystemTable(wxSQLite3Database* connection);

    // Reads DBVersion of the first row (NULL reads as 0); false when there is
    // no table or row, the version then keeping its value.
    bool GetVersion();
    // Writes the version, adding the row when the table has none.
    bool SetVersion(int version);

    int GetVersionValue() const { return m_version; }

    // False only when the row says the first start's import has not ended:
    // a library without the row or the column had it before they existed.
    bool IsFirstImportDone();
    bool SetFirstImportDone();

private:
    int m_version = -1;
};
