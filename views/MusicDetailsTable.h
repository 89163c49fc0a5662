#pragma once
// The song list's table. Its columns depend on the kind of the list's owner
// node (DLNA servers, audio CDs, everything else) and are stored per node
// kind in the library's MusicColumns table: SetupColumns reads them back
// (dropping stored rows the kind does not offer, appending new defaults)
// and SaveColumnSettings writes them after the user changed them. Sorting
// by Album keeps each album's songs in track order. GUI thread.

#include "views/ContentListTable.h"

class MusicDetailsTable : public ContentListTable
{
public:
    explicit MusicDetailsTable(ContentList* list);

    wxString GetValue(int row, int col) override;
    long GetValueAsLong(int row, int col) override;
    bool GetValueAsBool(int row, int col) override;
    // The track number under a Track column, else 0.
    int GetNumericValue(int row, int col) override;
    ContentCompareFunction GetSortFunction() const override;
    void SetupColumns() override;
    void SaveColumnSettings() override;

    struct DefaultColumn
    {
        int type;
        bool visible;
    };
    // The columns a node of these kind bits shows when nothing is stored.
    static std::vector<DefaultColumn> GetDefaultColumns(unsigned kindBits);

private:
    static int CompareAlbums(const void* a, const void* b);
};
