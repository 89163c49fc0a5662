/*
 * Presents a ContentList to a wxGrid and turns header, selection and column commands into changes
 * of that list or of the column records. The records hold order, visibility and widths; the
 * visible types derived from them map grid columns to type codes, and SyncGridSize brings the
 * grid's counts in line. A sort runs in steps: it takes one key per row, lets the list sort by a
 * static compare function that reads those keys, remembers the mark under the list's serial and
 * drops the keys. Selection lives in both grid and items, so code that works on items first copies
 * it over from the grid.
 */
#include "views/ContentListTable.h"

#include "core/ContentItem.h"
#include "core/JPEGFile.h"
#include "core/MediaFileTypes.h"
#include "core/UserInterface.h"
#include "core/ZoltContentDataObject.h"
#include "ui/SkinGraphics.h"
#include "ui/VDAnimateCtl.h"
#include "views/VDGridControl.h"

#include <wx/datetime.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>

#include <cstdint>

namespace {

// The kind decides both which key vector TakeSortKeys fills and which compare function
// GetSortFunction returns. The two switches must agree, or the compare function would find its
// vector empty and call all rows equal.
enum SortKind
{
    SORT_NONE,
    SORT_TEXT,
    SORT_DOUBLE,
    SORT_LONG,
    SORT_DATE
};

// The year sorts as text and the track as a number: as texts "10" would come before "9". A column
// type of -1 falls to the default, so a column out of range does not sort.
SortKind SortKindOf(int type)
{
    switch (type) {
    case ContentListTable::COL_TITLE:
    case ContentListTable::COL_TYPE:
    case ContentListTable::COL_SOURCE:
    case ContentListTable::COL_ARTIST:
    case ContentListTable::COL_ALBUM:
    case ContentListTable::COL_GENRE:
    case ContentListTable::COL_TAGS:
    case ContentListTable::COL_COMPOSER:
    case ContentListTable::COL_YEAR:
    case ContentListTable::COL_COMMENT:
    case ContentListTable::COL_ALBUM_ARTIST:
        return SORT_TEXT;
    case ContentListTable::COL_DIMENSIONS:
    case ContentListTable::COL_SIZE:
        return SORT_DOUBLE;
    case ContentListTable::COL_DATE_TAKEN:
        return SORT_DATE;
    case ContentListTable::COL_DURATION:
    case ContentListTable::COL_TRACK:
        return SORT_LONG;
    default:
        return SORT_NONE;
    }
}

// Reads the "%b %d, %Y" dates the detail tables write without the toolkit's
// free-form parser, which takes tens of microseconds a date; the month
// abbreviations are the ones that format writes in the current locale.
class SortDateParser
{
public:
    SortDateParser()
    {
        for (int month = 0; month < 12; ++month)
            m_months[month] = wxDateTime(1, static_cast<wxDateTime::Month>(month), 2000).Format(wxS("%b"));
    }

    // Milliseconds since the epoch, or -1 for a text that is not a date
    // (read by the free-form parser when it is not in the detail tables' form).
    double Parse(const wxString& text) const
    {
        // The -1 puts items without a date ahead of dates after 1970 in an ascending sort.
        if (text.empty())
            return -1;
        double ms = 0;
        if (ParseShortForm(text, ms))
            return ms;
        wxDateTime date;
        wxString::const_iterator end;
        // ParseDateTime wants a time as well as a date, so a text with a date alone gets its
        // second chance in ParseDate.
        if (!(date.ParseDateTime(text, &end) || date.ParseDate(text, &end)))
            return -1;
        return date.GetValue().ToDouble();
    }

private:
    // Leaves ms untouched and returns false for any deviation, which sends the text on to the
    // free-form parser. "Mar 5, 2021" splits at the space at 3 and the comma at 5: month "Mar",
    // day "5", year from position 7.
    bool ParseShortForm(const wxString& text, double& ms) const
    {
        const size_t space = text.find(' ');
        if (space == wxString::npos)
            return false;
        const wxString name = text.substr(0, space);
        int month = -1;
        for (int i = 0; i < 12 && month < 0; ++i) {
            if (m_months[i] == name)
                month = i;
        }
        unsigned long day = 0;
        unsigned long year = 0;
        const size_t comma = text.find(wxS(", "), space);
        // The order of the tests matters: the month must be known and the comma found before the
        // substrings are cut, and the day is checked against that month and year last. "Feb 30,
        // 2021" is refused here, before a wxDateTime is built from an impossible day.
        if (month < 0 || comma == wxString::npos || !text.substr(space + 1, comma - space - 1).ToULong(&day) ||
            !text.substr(comma + 2).ToULong(&year) || day < 1 ||
            day > wxDateTime::GetNumberOfDays(static_cast<wxDateTime::Month>(month), static_cast<int>(year)))
            return false;
        const wxDateTime date(static_cast<wxDateTime::wxDateTime_t>(day), static_cast<wxDateTime::Month>(month),
                              static_cast<int>(year));
        ms = date.GetValue().ToDouble();
        return true;
    }

    wxString m_months[12];
};

// Looks both keys up by the pair's index, so no cell value is computed during the sort. An index
// must therefore name the row its item had when TakeSortKeys ran. Direction is not handled here;
// SortByColumn passes it to the list.
template <typename T>
int CompareKeys(const std::vector<T>& keys, const void* a, const void* b)
{
    const size_t first = static_cast<const ContentSortPair*>(a)->index;
    const size_t second = static_cast<const ContentSortPair*>(b)->index;
    // Items appended while the keys were taken sort after the others.
    if (first >= keys.size() || second >= keys.size())
        return (first >= keys.size()) - (second >= keys.size());
    const T& x = keys[first];
    const T& y = keys[second];
    // Needs nothing but operator< and yields -1, 0 or 1: keys 3 and 5 give 0 - 1 = -1. A
    // subtraction would not work for texts.
    return (y < x) - (x < y);
}

} // namespace

// Virtual calls made during construction reach this class's versions, so an override of LoadIcons
// in a derived table does not run from here. The list is set without resizing, as no grid is
// attached yet.
ContentListTable::ContentListTable(ContentList* list, bool passiveThumbnails) : m_passiveThumbnails(passiveThumbnails)
{
    SetContentList(list, false);
    LoadIcons();
}

ContentListTable::~ContentListTable()
{
    delete m_rowAnimation;
}

ContentItem* ContentListTable::GetRowItem(int row) const
{
    return m_list ? m_list->GetItem(row) : nullptr;
}

// Null while no grid is attached and also when the view is another kind of wxGrid, so callers test
// the result before using the VDGridControl functions.
VDGridControl* ContentListTable::GetGrid() const
{
    return dynamic_cast<VDGridControl*>(GetView());
}

// Translates a grid column to its type code. The -1 for columns outside the visible ones matches
// no COL_ value, which lets callers switch on the result without a range check of their own.
int ContentListTable::GetColumnType(int col) const
{
    if (col < 0 || col >= static_cast<int>(m_visibleTypes.size()))
        return -1;
    return m_visibleTypes[col];
}

// Goes by the cell's text. An image cell and an unchecked check cell therefore count as empty
// here, although something is drawn in them.
bool ContentListTable::IsEmptyCell(int row, int col)
{
    if (row < 0 || col < 0 || row >= m_rowCount || col >= GetNumberCols())
        return true;
    return GetValue(row, col).empty();
}

// Types without a case, such as artist or duration, give an empty text here; a derived table that
// shows them has to override this. The sort reads its text and date keys through the same call, so
// an override changes the sort order as well.
wxString ContentListTable::GetValue(int row, int col)
{
    ContentItem* item = GetRowItem(row);
    if (!item)
        return wxString();
    switch (GetColumnType(col)) {
    case COL_TITLE:
        return item->GetDisplayName();
    case COL_SIZE: {
        const auto size = item->GetFileSize();
        // An unknown or zero size leaves the cell blank instead of showing a zero.
        if (size < 1)
            return wxString();
        return wxFileName::GetHumanReadableSize(wxULongLong(size), wxString(), 1);
    }
    case COL_TYPE: {
        // A server's item is what its resource says, whatever its URL ends in.
        const wxString mimeType = item->GetMimeType();
        return mimeType.empty() ? wxFileName(item->GetPath()).GetExt() : GetTypeNameOfMimeType(mimeType);
    }
    case COL_STATUS:
        return _("Waiting");
    case COL_SOURCE:
        return item->GetPath();
    case COL_CHECK:
        return item->IsChecked() ? wxS("1") : wxString();
    default:
        return wxString();
    }
}

// wxGrid looks up a cell's renderer by this name, so "image" and "animation" need renderers
// registered under exactly these names.
wxString ContentListTable::GetTypeName(int, int col)
{
    switch (GetColumnType(col)) {
    case -1:
        return wxString();
    case COL_IMAGE:
        return wxS("image");
    case COL_STATUS:
        return wxS("animation");
    case COL_CHECK:
        return wxGRID_VALUE_BOOL;
    default:
        return wxGRID_VALUE_STRING;
    }
}

// Answers for the size column alone. Duration and track also sort through this function, so in a
// table that does not override it all their keys are 0.
long ContentListTable::GetValueAsLong(int row, int col)
{
    ContentItem* item = GetRowItem(row);
    if (!item || GetColumnType(col) != COL_SIZE)
        return 0;
    return item->GetFileSize();
}

// Dimensions sort through this function too and get 0 here, which leaves them equal unless a
// derived table supplies a value.
double ContentListTable::GetValueAsDouble(int row, int col)
{
    if (m_visibleTypes.empty())
        return -1;
    ContentItem* item = GetRowItem(row);
    if (!item || GetColumnType(col) != COL_SIZE)
        return 0;
    return static_cast<double>(item->GetFileSize());
}

bool ContentListTable::GetValueAsBool(int row, int col)
{
    ContentItem* item = GetRowItem(row);
    if (!item)
        return false;
    // This test comes before the type lookup because column 100 is a query code, not a grid
    // column: with fewer columns shown GetColumnType would give -1 for it.
    if (col == PLAYING_COLUMN)
        return item->IsPlaying();
    if (GetColumnType(col) == COL_IMAGE)
        return item->HasThumbnail();
    return false;
}

// The pointer belongs to the item or to this table. Callers must neither delete nor change the
// image, although the const is cast away to fit wxGrid's void* interface.
void* ContentListTable::GetValueAsCustom(int row, int col, const wxString&)
{
    ContentItem* item = GetRowItem(row);
    if (!item || GetColumnType(col) != COL_IMAGE)
        return nullptr;
    if (const wxImage* thumbnail = item->GetThumbnail(); thumbnail && thumbnail->IsOk()) {
        if (!m_passiveThumbnails)
            item->Touch();
        return const_cast<wxImage*>(thumbnail);
    }
    // A passive table skips both the priority and the Touch above, so painting it does not
    // influence what the loader does. m_list is not null here, since the item came from it.
    if (!m_passiveThumbnails) {
        item->SetLoadPriority(ContentItem::PRIORITY_WANTED_NOW);
        m_list->ResumeLoading();
    }
    const int mediaType = item->GetMediaType();
    if (mediaType == ContentItem::MEDIA_PHOTO && m_photoIcon.IsOk())
        return &m_photoIcon;
    if (mediaType == ContentItem::MEDIA_VIDEO && m_videoIcon.IsOk())
        return &m_videoIcon;
    return nullptr;
}

wxString ContentListTable::GetColLabelValue(int col)
{
    const int type = GetColumnType(col);
    for (const ColumnRecord& record : m_records) {
        if (record.type == type)
            return record.title;
    }
    return wxString();
}

int ContentListTable::GetNumericValue(int, int)
{
    return 0;
}

// The image and check columns have no case, so their header stays blank. The titles are
// translated, so they suit display and not storage.
wxString ContentListTable::GetColumnTitle(int type) const
{
    switch (type) {
    case COL_TITLE: return _("Title");
    case COL_DIMENSIONS: return _("Dimensions");
    case COL_SIZE: return _("Size");
    case COL_TYPE: return _("Type");
    case COL_DATE_TAKEN: return _("Date taken");
    case COL_STATUS: return _("Status");
    case COL_SOURCE: return _("Source");
    case COL_ARTIST: return _("Artist");
    case COL_ALBUM: return _("Album");
    case COL_GENRE: return _("Genre");
    case COL_DURATION: return _("Duration");
    case COL_TRACK: return _("Track");
    case COL_TAGS: return _("Tags");
    case COL_COMPOSER: return _("Composer");
    case COL_YEAR: return _("Year");
    case COL_COMMENT: return _("Comment");
    case COL_ALBUM_ARTIST: return _("Album artist");
    default: return wxString();
    }
}

// A picture that cannot be found or read is no error: wxLogNull keeps the toolkit's messages away,
// and each icon is reset first so that a failed load does not leave an earlier picture behind.
// Users of the icons test IsOk.
void ContentListTable::LoadIcons()
{
    wxLogNull quiet;
    const auto load = [](wxImage& icon, const wxString& name) {
        const wxString path = FindSkinGraphic(name);
        icon = wxImage();
        LoadPicture(icon, path, false);
    };
    load(m_photoIcon, wxS("icon_photo.png"));
    load(m_videoIcon, wxS("icon_video.png"));
}

void ContentListTable::SetupColumns()
{
}

// Stores nothing at this level and just clears the changed flag; a table that keeps its columns
// overrides this.
void ContentListTable::SaveColumnSettings()
{
    ClearColumnsChanged();
}

// Sizes, counts and dates share one compare function because TakeSortKeys turns all three into
// doubles. The answer follows m_sortType, so SortByColumn must set that first.
ContentCompareFunction ContentListTable::GetSortFunction() const
{
    switch (SortKindOf(m_sortType)) {
    case SORT_TEXT:
        return &ContentListTable::CompareText;
    case SORT_DOUBLE:
    case SORT_LONG:
    case SORT_DATE:
        return &ContentListTable::CompareNumber;
    default:
        return nullptr;
    }
}

bool ContentListTable::IsColumnSortable(int col) const
{
    return SortKindOf(GetColumnType(col)) != SORT_NONE;
}

// The list and row count are replaced before the grid is told, because the grid asks the table for
// values as soon as it is resized or moved. Setting the same list again refreshes the count and
// selection but keeps the cursor and scroll position.
void ContentListTable::SetContentList(ContentList* list, bool resizeGrid)
{
    wxCriticalSectionLocker lock(m_lock);
    const bool another = list != m_list;
    m_list = list;
    m_rowCount = list ? list->GetCount() : 0;
    if (another)
        TakeSortMark();
    if (resizeGrid)
        SyncGridSize();
    if (VDGridControl* grid = GetGrid()) {
        grid->BeginBatch();
        // Another list starts at its top, not where the last one was left:
        // the cursor would bring the old row back into view.
        if (another && m_rowCount > 0 && grid->GetNumberCols() > 0) {
            // Moving the cursor raises selection events that are not the user's. The earlier state
            // is put back, not simply false, so that a caller who already ignores events keeps
            // doing so.
            const bool ignoring = grid->IsIgnoringSelectionEvents();
            grid->SetIgnoreSelectionEvents(true);
            grid->SetGridCursor(0, grid->GetColAt(0));
            grid->SetIgnoreSelectionEvents(ignoring);
        }
        grid->SyncSelectionToGrid();
        grid->EndBatch();
        if (another)
            grid->Scroll(0, 0);
    }
}

// A list not sorted here yet, or no list at all, shows no sort column and starts ascending.
void ContentListTable::TakeSortMark()
{
    const auto found = m_list ? m_sortMarks.find(m_list->GetSerial()) : m_sortMarks.end();
    m_sortType = found != m_sortMarks.end() ? found->second.first : -1;
    m_ascending = found != m_sortMarks.end() ? found->second.second : true;
}

void ContentListTable::SetColumns(const std::vector<int>& types, const std::vector<bool>& visible,
                                  const std::vector<int>& widths)
{
    m_records.clear();
    for (size_t i = 0; i < types.size(); ++i) {
        ColumnRecord record;
        record.type = types[i];
        record.title = GetColumnTitle(types[i]);
        record.visible = i < visible.size() ? visible[i] : true;
        record.width = i < widths.size() ? widths[i] : -1;
        m_records.push_back(record);
    }
    RebuildVisibleColumns();
    // The grid must have its new column count before widths are applied, since ApplyColumnWidth
    // skips columns the grid does not have yet. Fitting comes last because it works from the
    // applied widths.
    SyncGridSize();
    ApplyVisibleWidths();
    if (VDGridControl* grid = GetGrid())
        grid->FitColumnsToWidth();
    TakeSortMark();
}

void ContentListTable::SetVisibleColumns(const std::vector<int>& types)
{
    m_visibleTypes = types;
}

void ContentListTable::RebuildVisibleColumns()
{
    std::vector<int> types;
    for (const ColumnRecord& record : m_records) {
        if (record.visible)
            types.push_back(record.type);
    }
    SetVisibleColumns(types);
}

// Compares the table's counts with the grid's and reports the difference, so a second call without
// changes does nothing. With 5 items and 8 grid rows the difference is -3, and 3 rows are reported
// deleted.
bool ContentListTable::SyncGridSize()
{
    wxGrid* grid = GetView();
    if (!grid)
        return false;
    VDGridControl* content = GetGrid();
    const bool wasIgnoring = content && content->IsIgnoringSelectionEvents();
    // The grid adjusts its selection while rows come and go. Those events are ignored, and the
    // items' selection is put back into the grid afterwards.
    if (content)
        content->SetIgnoreSelectionEvents(true);
    bool changed = false;
    const auto notify = [&](int difference, int inserted, int deleted) {
        if (difference == 0)
            return;
        // The position is 0 because cells are computed on demand and just the counts matter.
        // Column widths do shift with it, so callers that change columns apply the widths again.
        wxGridTableMessage message(this, difference > 0 ? inserted : deleted, 0, std::abs(difference));
        grid->ProcessTableMessage(message);
        changed = true;
    };
    notify(m_rowCount - grid->GetNumberRows(), wxGRIDTABLE_NOTIFY_ROWS_INSERTED, wxGRIDTABLE_NOTIFY_ROWS_DELETED);
    notify(GetNumberCols() - grid->GetNumberCols(), wxGRIDTABLE_NOTIFY_COLS_INSERTED, wxGRIDTABLE_NOTIFY_COLS_DELETED);
    if (content) {
        content->SetIgnoreSelectionEvents(wasIgnoring);
        if (changed)
            content->SyncSelectionToGrid();
    }
    return changed;
}

// The reverse of GetColumnType; -1 for a type that is hidden or not in the table.
int ContentListTable::FindVisibleColumn(int type) const
{
    for (size_t i = 0; i < m_visibleTypes.size(); ++i) {
        if (m_visibleTypes[i] == type)
            return static_cast<int>(i);
    }
    return -1;
}

int ContentListTable::FindColumnTypeByTitle(const wxString& title, bool visibleOnly) const
{
    for (const ColumnRecord& record : m_records) {
        if (record.title.CmpNoCase(title) == 0 && (record.visible || !visibleOnly))
            return record.type;
    }
    return -1;
}

void ContentListTable::MoveColumn(int from, int to)
{
    // Grid columns count visible records only, so a hidden record in between shifts the numbers:
    // with records A, B hidden, C, grid column 1 is record 2.
    const auto recordOf = [this](int col) {
        const int type = GetColumnType(col);
        for (size_t i = 0; i < m_records.size(); ++i) {
            if (m_records[i].visible && m_records[i].type == type)
                return static_cast<int>(i);
        }
        return -1;
    };
    const int fromRecord = recordOf(from);
    const int toRecord = recordOf(to);
    if (fromRecord < 0 || toRecord < 0)
        return;
    // Widths are read by the position each type has now. After the rebuild the same grid column
    // would stand for another type, and its width would go to the wrong record.
    StoreVisibleWidths();
    const ColumnRecord moved = m_records[fromRecord];
    m_records.erase(m_records.begin() + fromRecord);
    m_records.insert(m_records.begin() + toRecord, moved);
    RebuildVisibleColumns();
    ApplyVisibleWidths();
    m_columnsChanged = true;
}

// Takes an index into all records, hidden ones included, not a grid column.
void ContentListTable::ToggleColumnVisible(int record)
{
    if (record < 0 || record >= static_cast<int>(m_records.size()))
        return;
    std::vector<bool> visible;
    for (const ColumnRecord& each : m_records)
        visible.push_back(each.visible);
    visible[record] = !visible[record];
    SetColumnVisibility(visible);
}

// Widths are stored while grid and visible types still match, then flags, visible types, grid
// count and widths follow in that order. Records beyond the end of a shorter vector keep their
// state.
void ContentListTable::SetColumnVisibility(const std::vector<bool>& visible)
{
    StoreVisibleWidths();
    for (size_t i = 0; i < m_records.size() && i < visible.size(); ++i)
        m_records[i].visible = visible[i];
    RebuildVisibleColumns();
    SyncGridSize();
    ApplyVisibleWidths();
    if (VDGridControl* grid = GetGrid()) {
        grid->FitColumnsToWidth();
        grid->ForceRefresh();
    }
    m_columnsChanged = true;
}

// A hidden column has no grid column to read, so its record keeps the last width and gets it back
// when shown again.
void ContentListTable::StoreColumnWidth(int type)
{
    wxGrid* grid = GetView();
    const int col = FindVisibleColumn(type);
    if (!grid || col < 0 || col >= grid->GetNumberCols())
        return;
    for (ColumnRecord& record : m_records) {
        if (record.type == type)
            record.width = grid->GetColSize(col);
    }
}

void ContentListTable::ApplyColumnWidth(int type)
{
    wxGrid* grid = GetView();
    const int col = FindVisibleColumn(type);
    if (!grid || col < 0 || col >= grid->GetNumberCols())
        return;
    // A column without a stored width takes the default, not the width of
    // whatever column stood there before.
    for (const ColumnRecord& record : m_records) {
        if (record.type == type)
            grid->SetColSize(col, record.width > 0 ? record.width : grid->GetDefaultColSize());
    }
}

// The last column's width follows the window, so it is never kept.
void ContentListTable::StoreVisibleWidths()
{
    // Written as i + 1 < size because size - 1 would wrap to a huge number when no column is
    // visible.
    for (size_t i = 0; i + 1 < m_visibleTypes.size(); ++i)
        StoreColumnWidth(m_visibleTypes[i]);
}

void ContentListTable::ApplyVisibleWidths()
{
    for (size_t i = 0; i + 1 < m_visibleTypes.size(); ++i)
        ApplyColumnWidth(m_visibleTypes[i]);
}

// Values are read through the virtual getters, so a derived table's columns sort by its own
// values. The count is read once and fixes the number of keys; m_list must not be null.
void ContentListTable::TakeSortKeys(int col)
{
    const int count = m_list->GetCount();
    const SortKind kind = SortKindOf(GetColumnType(col));
    if (kind == SORT_TEXT) {
        m_sortKeys.text.resize(count);
        for (int row = 0; row < count; ++row)
            m_sortKeys.text[row] = GetValue(row, col).Lower();
        return;
    }
    // One parser serves every row, so the twelve month names are formatted once per sort and not
    // once per date.
    const SortDateParser dates;
    m_sortKeys.number.resize(count);
    for (int row = 0; row < count; ++row) {
        switch (kind) {
        case SORT_DOUBLE:
            m_sortKeys.number[row] = GetValueAsDouble(row, col);
            break;
        case SORT_LONG:
            m_sortKeys.number[row] = static_cast<double>(GetValueAsLong(row, col));
            break;
        case SORT_DATE:
            m_sortKeys.number[row] = dates.Parse(GetValue(row, col));
            break;
        default:
            m_sortKeys.number[row] = 0;
        }
    }
}

// Being static, it gets the table back from the pair's context, which has to be the table
// SortByColumn handed to the list. The keys must stay filled until the sort returns.
int ContentListTable::CompareText(const void* a, const void* b)
{
    const auto* table = static_cast<const ContentListTable*>(static_cast<const ContentSortPair*>(a)->context);
    return CompareKeys(table->m_sortKeys.text, a, b);
}

int ContentListTable::CompareNumber(const void* a, const void* b)
{
    const auto* table = static_cast<const ContentListTable*>(static_cast<const ContentSortPair*>(a)->context);
    return CompareKeys(table->m_sortKeys.number, a, b);
}

// A newly chosen column starts ascending; the same column again reverses with toggle and otherwise
// sorts anew in its present direction. The check column does not sort: a click sets all items to
// the opposite of the first one's check. The early return for an empty list is what makes
// GetItem(0) usable there.
void ContentListTable::SortByColumn(int col, bool toggle)
{
    if (!m_list || m_list->GetCount() == 0)
        return;
    const int type = GetColumnType(col);
    if (IsColumnSortable(col)) {
        if (type != m_sortType)
            m_ascending = true;
        else if (toggle)
            m_ascending = !m_ascending;
        m_sortType = type;
        BusyScope busy;
        TakeSortKeys(col);
        m_list->Sort(GetSortFunction(), this, m_ascending);
        m_sortMarks[m_list->GetSerial()] = {m_sortType, m_ascending};
        // Assigning an empty set lets go of a text or number per row, which would otherwise stay
        // until the next sort.
        m_sortKeys = SortKeys();
    } else if (type == COL_CHECK) {
        m_list->SetAllChecked(!m_list->GetItem(0)->IsChecked());
    }
    if (wxGrid* grid = GetView())
        grid->ForceRefresh();
}

void ContentListTable::RemoveSelectedItems()
{
    if (!m_list)
        return;
    if (ContentItem* current = m_list->GetItem(m_list->GetCurrent()))
        m_list->Remove(current);
    // Runs from the end because a removal moves the later rows up; going forward would skip the
    // row after each removed one.
    for (int row = m_list->GetCount() - 1; row >= 0; --row) {
        if (m_list->GetItem(row)->IsSelected())
            m_list->RemoveAt(row);
    }
    // SyncGridSize compares this count with the grid's, so it must be current before the call.
    m_rowCount = m_list->GetCount();
    // The grid's selection named rows of the removed items.
    if (VDGridControl* grid = GetGrid()) {
        SyncGridSize();
        grid->ClearSelectionQuietly();
        grid->ForceRefresh();
    }
    // With the grid's selection cleared, this leaves no item selected and the list without a
    // current item.
    SyncSelectionFromGrid();
}

// The grid decides here: every item's flag is overwritten, and the last selected row becomes the
// current one. Rows 2 to 4 selected make row 4 current; no selection makes it -1. Without a grid
// the items keep their flags.
void ContentListTable::SyncSelectionFromGrid()
{
    wxGrid* grid = GetView();
    if (!m_list || !grid)
        return;
    std::vector<bool> selected(m_list->GetCount(), false);
    {
        for (const wxGridBlockCoords& block : grid->GetSelectedRowBlocks()) {
            // Blocks include their bottom row. The second bound protects the vector when the grid
            // still shows more rows than the list has.
            for (int row = block.GetTopRow(); row <= block.GetBottomRow() && row < static_cast<int>(selected.size());
                 ++row)
                selected[row] = true;
        }
    }
    int current = -1;
    for (size_t row = 0; row < selected.size(); ++row) {
        m_list->GetItem(static_cast<int>(row))->SetSelected(selected[row]);
        if (selected[row])
            current = static_cast<int>(row);
    }
    m_list->SetCurrent(current);
}

// Once synchronized with a grid, the current row is among the selected ones. The separate test for
// it counts when no grid is attached and the list's own flags and current item apply. The result
// is true even if nothing was added.
bool ContentListTable::AddSelectionToData(ZoltContentDataObject* data)
{
    SyncSelectionFromGrid();
    if (!m_list)
        return true;
    for (int row = 0; row < m_list->GetCount(); ++row) {
        ContentItem* item = m_list->GetItem(row);
        if (item->IsSelected() || row == m_list->GetCurrent())
            data->AddItem(item);
    }
    return true;
}

// Reads the items' flags and not the grid's selection, so SyncSelectionFromGrid must have run if
// the grid's has changed. Checks of on, off, on all become off.
void ContentListTable::ToggleCheckedOfSelection()
{
    if (!m_list)
        return;
    bool first = true;
    bool checked = false;
    for (int row = 0;; ++row) {
        ContentItem* item = m_list->GetItem(row);
        if (!item)
            break;
        if (!item->IsSelected())
            continue;
        if (first) {
            checked = !item->IsChecked();
            first = false;
        }
        item->SetChecked(checked);
    }
}

// Makes at most one animation per table; further calls do nothing, not even change its state. The
// member is set only after Create succeeded, so a non-null pointer means a usable control, which
// the destructor deletes.
void ContentListTable::CreateAnimation(const wxString& graphic, bool show, bool run)
{
    wxGrid* grid = GetView();
    if (m_rowAnimation || !grid)
        return;
    auto* animation = new VDAnimateCtl;
    if (!animation->Create(grid->GetGridWindow(), wxID_ANY, FindSkinGraphic(graphic), 16)) {
        delete animation;
        return;
    }
    m_rowAnimation = animation;
    SetAnimationRunning(show, run);
}

// Running and visibility are independent: an animation can be stopped and still show.
void ContentListTable::SetAnimationRunning(bool show, bool run)
{
    if (!m_rowAnimation)
        return;
    if (run)
        m_rowAnimation->Play(50);
    else
        m_rowAnimation->Stop();
    m_rowAnimation->Show(show);
}

// The photo icon's size stands for both icons; 0 by 0 tells the caller that it did not load.
wxSize ContentListTable::GetIconSize() const
{
    return m_photoIcon.IsOk() ? m_photoIcon.GetSize() : wxSize(0, 0);
}
