#pragma once
// The video details grid's table: image, Title, Size, Type, Date taken (the
// day the video was added) and Source, all shown. GUI thread.

#include "views/ContentListTable.h"

class VideoDetailsTable : public ContentListTable
{
public:
    explicit VideoDetailsTable(ContentList* list);

    wxString GetValue(int row, int col) override;
    void SetupColumns() override;
};
