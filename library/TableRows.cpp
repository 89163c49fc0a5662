/*
 * Reads one column of the result set's current row; the versions that take a name look up its
 * index and hand over to the index versions, which test for NULL before calling a typed getter.
 */
#include "library/TableRows.h"

#include <wx/wxsqlite3.h>

int ReadInt(wxSQLite3ResultSet& row, const char* column)
{
    return ReadInt(row, row.FindColumnIndex(column));
}

double ReadDouble(wxSQLite3ResultSet& row, const char* column)
{
    return ReadDouble(row, row.FindColumnIndex(column));
}

wxString ReadText(wxSQLite3ResultSet& row, const char* column)
{
    return ReadText(row, row.FindColumnIndex(column));
}

int ReadInt(wxSQLite3ResultSet& row, int column)
{
    return row.IsNull(column) ? 0 : row.GetInt(column);
}

double ReadDouble(wxSQLite3ResultSet& row, int column)
{
    return row.IsNull(column) ? 0.0 : row.GetDouble(column);
}

wxString ReadText(wxSQLite3ResultSet& row, int column)
{
    return row.IsNull(column) ? wxString() : row.GetString(column);
}

std::int64_t ReadFileSize(wxSQLite3ResultSet& row)
{
    return ReadFileSize(row, row.FindColumnIndex("FileSize"));
}

std::int64_t ReadFileSize(wxSQLite3ResultSet& row, int column)
{
    // Read as 64 bits, since a file of 2 GB or more does not fit ReadInt's int.
    return row.IsNull(column) ? 0 : row.GetInt64(column).GetValue();
}
