/*
 * Shows tracks with check boxes, titles and durations, for choosing what to rip. SetContentList
 * ticks every track and has RebuildTable pass the list to the table, which is created once and
 * reused; FitColumnsToWidth gives spare width to the titles.
 */
#include "cd/nodes/RipCDGrid.h"

#include "core/CISong.h"
#include "core/TextUtils.h"

wxIMPLEMENT_CLASS(RipCDGrid, VDGridControl);

wxString RipCDTable::GetValue(int row, int col)
{
    ContentList* list = GetContentList();
    if (!list || !list->GetItem(row))
        return wxString();
    // An item that is no song yields 0 seconds, and 0 shows as an empty cell, not as a zero time.
    if (GetColumnType(col) == COL_DURATION) {
        const int seconds = static_cast<int>(GetValueAsLong(row, col));
        return seconds > 0 ? FormatDuration(seconds) : wxString();
    }
    return ContentListTable::GetValue(row, col);
}

long RipCDTable::GetValueAsLong(int row, int col)
{
    ContentList* list = GetContentList();
    if (!list || list->GetCount() == 0)
        return 0;
    if (GetColumnType(col) == COL_DURATION) {
        auto* song = dynamic_cast<CISong*>(list->GetItem(row));
        return song ? song->GetDuration() : 0;
    }
    return ContentListTable::GetValueAsLong(row, col);
}

void RipCDTable::SetupColumns()
{
    // The order matters: RebuildTable sizes column 0 for the check box and FitColumnsToWidth
    // stretches column 1, the title.
    SetColumns({COL_CHECK, COL_TITLE, COL_DURATION});
}

RipCDGrid::RipCDGrid(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size, long style,
                     const wxString& name)
    : VDGridControl(parent, id, position, size, style, name)
{
    SetFitColumns(true);
}

void RipCDGrid::SetContentList(ContentList* list)
{
    m_list = list;
    if (m_list)
        m_list->SetAllChecked(true);
    RebuildTable();
}

void RipCDGrid::RebuildTable()
{
    if (ContentListTable* table = GetContentTable()) {
        table->SetContentList(m_list, true);
        return;
    }
    auto* table = new RipCDTable(m_list);
    SetContentTable(table);
    table->SetupColumns();
    const int width = table->GetIconSize().GetHeight() + 10;
    SetColMinimalAcceptableWidth(width);
    SetColSize(0, width);
}

void RipCDGrid::FitColumnsToWidth()
{
    const int count = GetNumberCols();
    if (count < 2)
        return;
    int total = 0;
    for (int col = 0; col < count; ++col)
        total += GetColSize(col);
    const int width = GetGridWindow()->GetClientSize().x;
    // Only widens: columns of 26, 200 and 60 in a width of 400 leave 114, so the title grows to
    // 314.
    if (GetFitColumns() && total < width)
        SetColSize(1, GetColSize(1) + width - total);
}
