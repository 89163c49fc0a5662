#pragma once
// The stored layout of the music detail grid, one set of columns per kind of
// node (table MusicColumns): one row per column type and node kind.

#include "core/DBTable.h"

// One stored column; every field -1 until read.
struct MusicColumnRecord
{
    int colType = -1;   // the grid's column type code
    int nodeType = -1;  // kind bits of the node the layout belongs to
    int size = -1;      // width in pixels
    int order = -1;     // position, from 0
    int visible = -1;   // above 0: shown
};

class DBMusicColumns : public DBTable
{
public:
    explicit DBMusicColumns(LibraryDatabase* holder);

    // Starts listing one node kind's layout in column order.
    bool SelectColumns(int nodeType);
    // The next column of the listing; false at its end.
    bool GetNextColumn(MusicColumnRecord& record);
    // Reads the row of the record's column type and node type into it.
    bool FindColumn(MusicColumnRecord& record);
    // Updates the row of the record's column type and node type, or adds one.
    bool SaveColumn(const MusicColumnRecord& record);
    bool UpdateColumn(const MusicColumnRecord& record);
    bool DeleteColumn(const MusicColumnRecord& record);
};
