#pragma once
// The photo details grid's table: image, Title, Dimensions, Size, Type, Date
// taken and Source, all shown, nothing stored. Dimensions sort by pixel
// count. GUI thread.

#include "views/ContentListTable.h"

class PhotoDetailsTable : public ContentListTable
{
public:
    explicit PhotoDetailsTable(ContentList* list);

    wxString GetValue(int row, int col) override;
    // Dimensions as width times height.
    double GetValueAsDouble(int row, int col) override;
    void SetupColumns() override;
};
