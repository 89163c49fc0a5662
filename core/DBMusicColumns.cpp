/*
 * Reads and writes column layout rows, each found by its column type and node type together. A
 * listing is SelectColumns followed by GetNextColumn until that answers false; FindColumn uses the
 * same row reader for a single row. SaveColumn looks first and then updates or inserts. Visibility
 * passes through VisibleFlag in both directions, so records read and rows written hold 0 or 1.
 */
#include "core/DBMusicColumns.h"

#include <wx/wxsqlite3.h>

namespace {

int VisibleFlag(int visible)
{
    // The unset value -1 counts as hidden: -1 and 0 give 0, while 1 and 5 give 1.
    return visible > 0 ? 1 : 0;
}

} // namespace

DBMusicColumns::DBMusicColumns(LibraryDatabase* holder)
{
    SetTable(holder, wxS("MusicColumns"));
}

bool DBMusicColumns::SelectColumns(int nodeType)
{
    return Select(wxS("WHERE NodeType = ? ORDER BY ColOrder"), {nodeType});
}

bool DBMusicColumns::GetNextColumn(MusicColumnRecord& record)
{
    wxSQLite3ResultSet* row = NextRow();
    if (!row)
        return false;
    record.colType = row->GetInt(wxS("ColType"), -1);
    record.nodeType = row->GetInt(wxS("NodeType"), -1);
    record.size = row->GetInt(wxS("Size"), -1);
    record.order = row->GetInt(wxS("ColOrder"), -1);
    // A NULL Visible reads as -1 and so becomes 0, while the other fields keep -1 for NULL.
    record.visible = VisibleFlag(row->GetInt(wxS("Visible"), -1));
    return true;
}

bool DBMusicColumns::FindColumn(MusicColumnRecord& record)
{
    return Select(wxS("WHERE ColType = ? AND NodeType = ?"), {record.colType, record.nodeType}) &&
           GetNextColumn(record);
}

bool DBMusicColumns::SaveColumn(const MusicColumnRecord& record)
{
    // A failed look-up is no proof that the row is missing: never add a second one then.
    if (!Select(wxS("WHERE ColType = ? AND NodeType = ?"), {record.colType, record.nodeType}))
        return false;
    const bool exists = NextRow() != nullptr;
    ResetResultSet();
    if (exists)
        return UpdateColumn(record);
    return ExecuteUpdate(wxS("INSERT INTO MusicColumns (ColType, NodeType, Size, ColOrder, Visible) "
                             "VALUES (?, ?, ?, ?, ?)"),
                         {record.colType, record.nodeType, record.size, record.order, VisibleFlag(record.visible)});
}

bool DBMusicColumns::UpdateColumn(const MusicColumnRecord& record)
{
    // True even when no row matched, so the answer cannot replace the look-up in SaveColumn.
    return ExecuteUpdate(wxS("UPDATE MusicColumns SET Size = ?, ColOrder = ?, Visible = ? "
                             "WHERE ColType = ? AND NodeType = ?"),
                         {record.size, record.order, VisibleFlag(record.visible), record.colType, record.nodeType});
}

bool DBMusicColumns::DeleteColumn(const MusicColumnRecord& record)
{
    return ExecuteUpdate(wxS("DELETE FROM MusicColumns WHERE ColType = ? AND NodeType = ?"),
                         {record.colType, record.nodeType});
}
