#pragma once
// The transfer window's table: image, "Title", "Size" and "Status" of the
// queued items. The Status cell of row 0 animates while its grid's transfer
// runs. GUI thread.

#include "views/ContentListTable.h"

class XferGrid;

class XferTable : public ContentListTable
{
public:
    XferTable(ContentList* queue, XferGrid* grid);

    void SetupColumns() override;
    bool GetValueAsBool(int row, int col) override;

private:
    XferGrid* m_grid;
};
