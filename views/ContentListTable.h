#pragma once
// The table behind a content grid: a ContentList as rows, one grid column per
// visible column record. Values are computed from the items at every query;
// nothing is cached per row, and the table never loads or waits for a
// picture: a row painted without its thumbnail shows the media-type icon and
// moves its item to the front of the list's loader (unless the table is
// passive). Sorting reorders the list itself. The detail, transfer and rip
// tables derive from it and set their columns up. GUI thread, but for
// SetContentList, which holds the table's lock while it switches lists.

#include "core/ContentList.h"

#include <wx/grid.h>
#include <wx/image.h>
#include <wx/thread.h>

#include <map>
#include <utility>
#include <vector>

class VDAnimateCtl;
class VDGridControl;
class ZoltContentDataObject;

// One column of a table, shown or not, in display order.
struct ColumnRecord
{
    int type = -1;
    wxString title;
    bool visible = true;
    // Pixels; -1 while none is stored.
    int width = -1;
};

class ContentListTable : public wxGridTableBase
{
public:
    // Column type codes; also the ColType of the stored music columns.
    enum
    {
        COL_IMAGE = 0,
        COL_TITLE = 1,
        COL_DIMENSIONS = 2,
        COL_SIZE = 3,
        COL_TYPE = 4,
        COL_DATE_TAKEN = 5,
        COL_STATUS = 6,
        COL_SOURCE = 7,
        COL_ARTIST = 8,
        COL_ALBUM = 9,
        COL_GENRE = 10,
        COL_DURATION = 11,
        COL_TRACK = 12,
        COL_TAGS = 13,
        COL_CHECK = 14,
        COL_COMPOSER = 15,
        COL_YEAR = 16,
        COL_COMMENT = 17,
        COL_ALBUM_ARTIST = 18
    };
    // The bool query of this column answers whether the row's item plays.
    static const int PLAYING_COLUMN = 100;

    ContentListTable(ContentList* list, bool passiveThumbnails);
    ~ContentListTable() override;

    int GetNumberRows() override { return m_rowCount; }
    int GetNumberCols() override { return static_cast<int>(m_visibleTypes.size()); }
    bool IsEmptyCell(int row, int col) override;
    wxString GetValue(int row, int col) override;
    void SetValue(int, int, const wxString&) override {}
    wxString GetTypeName(int row, int col) override;
    long GetValueAsLong(int row, int col) override;
    double GetValueAsDouble(int row, int col) override;
    bool GetValueAsBool(int row, int col) override;
    // A const wxImage* the table keeps: the item's thumbnail or an icon.
    void* GetValueAsCustom(int row, int col, const wxString& typeName) override;
    wxString GetColLabelValue(int col) override;

    virtual int GetNumericValue(int row, int col);
    virtual wxString GetColumnTitle(int type) const;
    virtual void LoadIcons();
    virtual void SetupColumns();
    virtual void SaveColumnSettings();
    // The compare function of the sort column; null when it does not sort.
    virtual ContentCompareFunction GetSortFunction() const;
    virtual bool IsColumnSortable(int col) const;

    // Another list than the one shown brings its own sort mark and shows
    // from its top.
    void SetContentList(ContentList* list, bool resizeGrid);
    ContentList* GetContentList() const { return m_list; }

    // Replaces the records; all visible without flags, no stored widths
    // without widths. The sort mark stays the list's.
    void SetColumns(const std::vector<int>& types, const std::vector<bool>& visible = {},
                    const std::vector<int>& widths = {});
    void SetVisibleColumns(const std::vector<int>& types);
    // Record n shows when visible[n] is set; order and widths stay.
    void SetColumnVisibility(const std::vector<bool>& visible);
    // Tells the grid about changed row and column counts; true when any.
    bool SyncGridSize();
    int FindVisibleColumn(int type) const;
    int FindColumnTypeByTitle(const wxString& title, bool visibleOnly) const;
    int GetColumnType(int col) const;
    const std::vector<ColumnRecord>& GetColumnRecords() const { return m_records; }
    // The visible column from lands just before the visible column to.
    void MoveColumn(int from, int to);
    void ToggleColumnVisible(int record);
    void StoreColumnWidth(int type);
    void ApplyColumnWidth(int type);

    void SortByColumn(int col, bool toggle);
    int GetSortType() const { return m_sortType; }
    bool IsAscending() const { return m_ascending; }
    // Removes the list's current item and every selected one.
    void RemoveSelectedItems();
    void SyncSelectionFromGrid();
    bool AddSelectionToData(ZoltContentDataObject* data);
    // Every selected item's check becomes the opposite of the first's.
    void ToggleCheckedOfSelection();

    void CreateAnimation(const wxString& graphic, bool show, bool run);
    void SetAnimationRunning(bool show, bool run);
    VDAnimateCtl* GetRowAnimation() const { return m_rowAnimation; }
    // The row whose status cell shows the animation; -1 for none.
    int GetAnimationRow() const { return m_animationRow; }
    void SetAnimationRow(int row) { m_animationRow = row; }
    wxSize GetIconSize() const;

    bool AreColumnsChanged() const { return m_columnsChanged; }
    void SetColumnsChanged() { m_columnsChanged = true; }

protected:
    ContentItem* GetRowItem(int row) const;
    VDGridControl* GetGrid() const;
    void ClearColumnsChanged() { m_columnsChanged = false; }
    // The grid's widths of the visible columns but the last into the records.
    void StoreVisibleWidths();

    // Compare functions over the keys a sort took; each answers -1, 0 or +1.
    // Texts compare without regard to case, an empty text before any other.
    static int CompareText(const void* a, const void* b);
    static int CompareNumber(const void* a, const void* b);

private:
    // The sort column's values, taken once per sort: lower-cased texts, or
    // numbers (sizes, counts, dates as milliseconds, -1 for no date).
    struct SortKeys
    {
        std::vector<wxString> text;
        std::vector<double> number;
    };

    void TakeSortKeys(int col);
    // The sort mark of the list shown.
    void TakeSortMark();
    void RebuildVisibleColumns();
    void ApplyVisibleWidths();

    wxCriticalSection m_lock;
    ContentList* m_list = nullptr;
    int m_rowCount = 0;
    std::vector<int> m_visibleTypes;
    std::vector<ColumnRecord> m_records;
    int m_sortType = -1;
    bool m_ascending = true;
    // Sort column type and direction of each list sorted here, by the
    // list's serial (never reused): each list shows its own mark.
    std::map<long, std::pair<int, bool>> m_sortMarks;
    VDAnimateCtl* m_rowAnimation = nullptr;
    int m_animationRow = -1;
    wxImage m_photoIcon;
    wxImage m_videoIcon;
    const bool m_passiveThumbnails;
    bool m_columnsChanged = false;
    SortKeys m_sortKeys;
};
