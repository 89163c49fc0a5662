#pragma once
// Column getters shared by the media tables' row readers: NULL reads as 0 or
// as the empty text.

#include <wx/filefn.h>
#include <wx/string.h>

class wxSQLite3ResultSet;

int ReadInt(wxSQLite3ResultSet& row, const char* column);
double ReadDouble(wxSQLite3ResultSet& row, const char* column);
wxString ReadText(wxSQLite3ResultSet& row, const char* column);
// The same by column index, for readers of many rows.
int ReadInt(wxSQLite3ResultSet& row, int column);
double ReadDouble(wxSQLite3ResultSet& row, int column);
wxString ReadText(wxSQLite3ResultSet& row, int column);

// Items keep their file size in 32 bits while the FileSize columns hold the
// whole length: a length past 2 GiB reads as the largest size an item holds
// rather than a wrapped, negative one.
int ToItemFileSize(wxFileOffset length);
int ReadFileSize(wxSQLite3ResultSet& row);
int ReadFileSize(wxSQLite3ResultSet& row, int column);
