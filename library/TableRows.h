#pragma once
// Column getters shared by the media tables' row readers: NULL reads as 0 or
// as the empty text.

#include <wx/string.h>

#include <cstdint>

class wxSQLite3ResultSet;

int ReadInt(wxSQLite3ResultSet& row, const char* column);
double ReadDouble(wxSQLite3ResultSet& row, const char* column);
wxString ReadText(wxSQLite3ResultSet& row, const char* column);
// The same by column index, for readers of many rows.
int ReadInt(wxSQLite3ResultSet& row, int column);
double ReadDouble(wxSQLite3ResultSet& row, int column);
wxString ReadText(wxSQLite3ResultSet& row, int column);

// The FileSize column; 0 when NULL.
std::int64_t ReadFileSize(wxSQLite3ResultSet& row);
std::int64_t ReadFileSize(wxSQLite3ResultSet& row, int column);
