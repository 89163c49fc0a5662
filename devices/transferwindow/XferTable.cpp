/*
 * Sets the transfer grid's columns and says which cell is active: the Status cell of row 0, while
 * the grid reports a running transfer.
 */
#include "devices/transferwindow/XferTable.h"

#include "devices/transferwindow/XferGrid.h"

XferTable::XferTable(ContentList* queue, XferGrid* grid) : ContentListTable(queue, true), m_grid(grid)
{
}

void XferTable::SetupColumns()
{
    // XferGrid sizes column 0 for the image, so COL_IMAGE has to stay first.
    SetColumns({COL_IMAGE, COL_TITLE, COL_SIZE, COL_STATUS});
}

bool XferTable::GetValueAsBool(int row, int col)
{
    if (GetColumnType(col) == COL_STATUS)
        return row == 0 && m_grid->IsTransferRunning();
    return ContentListTable::GetValueAsBool(row, col);
}
