/*
 * Fixes the grid's six columns and their order, and replaces the text of the date column.
 */
#include "views/VideoDetailsTable.h"

#include "core/CIVideo.h"
#include "views/ViewFunctions.h"

VideoDetailsTable::VideoDetailsTable(ContentList* list) : ContentListTable(list, false) {}

wxString VideoDetailsTable::GetValue(int row, int col)
{
    if (GetColumnType(col) != COL_DATE_TAKEN)
        return ContentListTable::GetValue(row, col);
    // A missing row item and one that is no CIVideo both cast to null and give an empty cell.
    const auto* video = dynamic_cast<const CIVideo*>(GetRowItem(row));
    return video ? FormatDetailsDate(video->GetDateAdded()) : wxString();
}

void VideoDetailsTable::SetupColumns()
{
    SetColumns({COL_IMAGE, COL_TITLE, COL_SIZE, COL_TYPE, COL_DATE_TAKEN, COL_SOURCE});
}
