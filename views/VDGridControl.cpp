/*
 * Shows a content list as a skinned grid in which whole rows, not cells, are chosen. The selection
 * lives twice, in the grid and as flags on the items: user input changes the grid, whose events
 * carry the choice to the table, while SyncSelectionToGrid goes the other way and raises
 * m_ignoreSelectionEvents so that its own events aren't carried back. Cells and headers are
 * painted here instead of by the toolkit, from fonts, colours and bitmaps loaded once by
 * ApplySkinStyle. The header's mouse handlers share the state of one press, from button down
 * through motion to release, and EndColumnDrag clears it. A content table has to be set before the
 * methods that work on rows or columns of content have any effect.
 */
#include "views/VDGridControl.h"

#include "core/ContentItem.h"
#include "core/ContentList.h"
#include "core/ZoltContentDataObject.h"
#include "platform/X11Window.h"
#include "ui/BitmapFrame.h"
#include "ui/ControlsDocument.h"
#include "ui/SkinGraphics.h"
#include "ui/TabStops.h"
#include "views/CheckColRenderer.h"
#include "views/ContentListTable.h"
#include "views/DetailViewRenderer.h"
#include "views/SelectColumns.h"
#include "views/VDGridDragColImage.h"

#include <wx/dcclient.h>
#include <wx/dnd.h>
#include <wx/menu.h>
#include <wx/settings.h>

#include <algorithm>
#include <set>

// Mouse and paint events of the cell and header windows are absent here, because such events don't
// travel up from a child window to the grid; the constructor binds them on the children
// themselves.
wxBEGIN_EVENT_TABLE(VDGridControl, wxGrid)
    EVT_KEY_DOWN(VDGridControl::OnKeyDown)
    EVT_GRID_COL_SIZE(VDGridControl::OnColumnSize)
    EVT_GRID_LABEL_RIGHT_CLICK(VDGridControl::OnLabelRightClick)
    EVT_GRID_CELL_RIGHT_CLICK(VDGridControl::OnCellRightClickEvent)
    EVT_GRID_CELL_LEFT_DCLICK(VDGridControl::OnCellDoubleClickEvent)
    EVT_GRID_CELL_BEGIN_DRAG(VDGridControl::OnBeginDrag)
    EVT_MENU_RANGE(VDGridControl::ID_COLUMN_FIRST, VDGridControl::ID_COLUMN_LAST, VDGridControl::OnToggleColumn)
    EVT_MENU(VDGridControl::ID_MANAGE_COLUMNS, VDGridControl::OnManageColumns)
    EVT_MENU(VDGridControl::ID_AUTOSIZE_COLUMN, VDGridControl::OnAutoSizeColumn)
    EVT_MENU(VDGridControl::ID_AUTOSIZE_ALL, VDGridControl::OnAutoSizeAll)
wxEND_EVENT_TABLE()

VDGridControl::VDGridControl(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size, long style,
                             const wxString& name)
    : wxGrid(parent, id, position, size, style, name)
{
    // Fallbacks that must be in place before ApplySkinStyle, which replaces a colour only when the
    // skin supplies a valid one and also makes its brushes from them.
    const wxColour shadow = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW);
    m_selectedTextColour = shadow;
    m_playingTextColour = shadow;
    m_selectionColour = shadow;
    ApplySkinStyle();

    Bind(wxEVT_GRID_SELECT_CELL, &VDGridControl::OnSelectionChanged, this);
    Bind(wxEVT_GRID_RANGE_SELECTED, &VDGridControl::OnSelectionChanged, this);

    // Handlers bound this way run before the child window's own, so an event they don't skip never
    // reaches the toolkit's handling. Whether a handler calls Skip therefore decides who acts on a
    // click or a paint.
    wxWindow* cells = GetGridWindow();
    cells->Bind(wxEVT_LEFT_DOWN, &VDGridControl::OnCellMouse, this);
    cells->Bind(wxEVT_LEFT_UP, &VDGridControl::OnCellMouse, this);
    cells->Bind(wxEVT_MOTION, &VDGridControl::OnCellMouse, this);
    cells->Bind(wxEVT_PAINT, &VDGridControl::OnCellPaint, this);

    wxWindow* labels = GetGridColLabelWindow();
    labels->Bind(wxEVT_MOTION, &VDGridControl::OnHeaderMotion, this);
    labels->Bind(wxEVT_LEFT_DCLICK, &VDGridControl::OnHeaderDoubleClick, this);
    labels->Bind(wxEVT_LEFT_UP, &VDGridControl::OnHeaderLeftUp, this);
    labels->Bind(wxEVT_LEFT_DOWN, &VDGridControl::OnHeaderLeftDown, this);
    labels->Bind(wxEVT_MOUSE_CAPTURE_LOST, &VDGridControl::OnHeaderCaptureLost, this);
}

VDGridControl::~VDGridControl()
{
    // Still set only when the grid goes away in the middle of a header press; otherwise
    // EndColumnDrag has destroyed it and cleared the pointer.
    if (m_dragImage)
        m_dragImage->Destroy();
}

void VDGridControl::SetContentTable(ContentListTable* table)
{
    // The grid's own first cursor is no choice of the user: the items keep
    // their selection, and the rows show it.
    m_ignoreSelectionEvents = true;
    // The grid takes ownership of the table and deletes it, so the caller must not.
    SetTable(table, true, wxGridSelectRows);
    m_ignoreSelectionEvents = false;
    SyncSelectionToGrid();
}

ContentListTable* VDGridControl::GetContentTable() const
{
    // Null both when no table is set and when the table is of another class; callers test for it.
    return dynamic_cast<ContentListTable*>(GetTable());
}

// Appends one record for each column, then one for each row from the first fully visible one down
// to the last that fits. Positions are screen coordinates, and a row's text joins its non-empty
// cells with " | ".
void VDGridControl::AddDumpRecords(std::vector<WindowTreeDump::Record>& records, int depth) const
{
    ContentListTable* table = GetContentTable();
    if (!table)
        return;
    auto* grid = const_cast<VDGridControl*>(this);
    const bool shown = IsShownOnScreen();
    wxWindow* labels = GetGridColLabelWindow();
    // A header shows only the part of a column within it: the last column
    // may be as wide as the whole grid, and columns may be scrolled out.
    const wxRect header(labels->GetScreenPosition(), labels->GetClientSize());
    for (int col = 0; col < GetNumberCols(); ++col) {
        wxString label = GetColLabelValue(col);
        // The negative types are kept out so that a column of no type never counts as the sorted
        // one.
        if (table->GetColumnType(col) >= 0 && table->GetColumnType(col) == table->GetSortType())
            label += table->IsAscending() ? wxS("\u25b2") : wxS("\u25bc");
        // Column edges are logical and don't move with scrolling, so the scroll offset is applied
        // before the step to screen coordinates. A column 300 wide that starts 200 into a header
        // 400 wide is then cut to the 200 pixels that show.
        const wxPoint left = labels->ClientToScreen(wxPoint(CalcScrolledPosition(wxPoint(GetColLeft(col), 0)).x, 0));
        wxRect drawn = wxRect(left, wxSize(GetColWidth(col), GetColLabelSize())).Intersect(header);
        if (drawn.IsEmpty())
            drawn = wxRect();
        records.push_back({depth, wxS("VDGridColumn"), wxString(), col, label, shown && !drawn.IsEmpty(), true,
                           drawn, wxDefaultPosition, -1, wxDefaultSize, false, platform::IsLaidOutForInput(labels)});
    }
    const int first = grid->GetFirstFullyVisibleRow();
    // Ends at the first row that isn't wholly in view; a negative first row yields no row records
    // at all.
    for (int row = std::max(first, 0); first >= 0 && row < GetNumberRows() && grid->IsVisible(row, 0, true); ++row) {
        wxString texts;
        for (int col = 0; col < GetNumberCols(); ++col) {
            const wxString text = table->GetValue(row, col);
            if (!text.empty())
                texts << (texts.empty() ? wxString() : wxString(wxS(" | "))) << text;
        }
        const wxRect cells = CellToRect(row, 0);
        const wxPoint at = GetGridWindow()->ClientToScreen(CalcScrolledPosition(cells.GetPosition()));
        records.push_back({depth, wxS("VDGridRow"), wxString(), row, texts, shown, true,
                           wxRect(at, wxSize(GetGridWindow()->GetClientSize().x, cells.height)), wxDefaultPosition,
                           IsRowSelected(row) ? 1 : 0, wxDefaultSize, false,
                           platform::IsLaidOutForInput(GetGridWindow())});
    }
}

// Turns off what doesn't suit a list of rows (row labels, lines, editing, row resizing), then
// applies the skin's style for this window's name. Without a style the toolkit's sizes and fonts
// stay, but renderers and bitmaps are still set up.
void VDGridControl::ApplySkinStyle()
{
    SetRowLabelSize(0);
    EnableGridLines(false);
    EnableEditing(false);
    DisableDragRowSize();
    DisableDragGridSize();
    EnableDragCell(true);
    SetMargins(0, 0);

    GridStyle style;
    ControlsDocument* document = GetControlsDocument();
    const bool styled = document && document->GetGridStyle(style, GetName(), true, true);
    m_leftMargin = style.leftMargin;
    if (styled) {
        if (style.columnWidth > 0) {
            SetDefaultColSize(style.columnWidth, true);
            // Three quarters of the default is the narrowest a column may get: a default of 100
            // gives 75.
            SetColMinimalAcceptableWidth(style.columnWidth * 3 / 4);
        }
        // A row is never lower than its background picture: a row height of 20 with a picture 24
        // high gives rows of 24.
        int rowHeight = style.rowHeight;
        if (style.background.IsOk() && style.background.GetHeight() > rowHeight)
            rowHeight = style.background.GetHeight();
        if (rowHeight > 0)
            SetDefaultRowSize(rowHeight, true);
        m_titleFont = std::make_unique<wxFont>(style.titleFont);
        m_cellFont = std::make_unique<wxFont>(style.cellFont);
        if (m_titleFont->IsOk())
            SetLabelFont(*m_titleFont);
        if (m_cellFont->IsOk())
            SetDefaultCellFont(*m_cellFont);
        if (style.titleBackground.IsOk())
            SetColLabelSize(style.titleBackground.GetHeight());
        // Centre is tested first, then right. Left has no bit of its own in the toolkit's flags,
        // so it can only be what remains.
        SetColLabelAlignment(style.titleAlignment & wxALIGN_CENTRE_HORIZONTAL ? wxALIGN_CENTRE
                             : style.titleAlignment & wxALIGN_RIGHT           ? wxALIGN_RIGHT
                                                                              : wxALIGN_LEFT,
                             wxALIGN_CENTRE);
        SetDefaultCellAlignment(style.cellAlignment & wxALIGN_CENTRE_HORIZONTAL ? wxALIGN_CENTRE
                                : style.cellAlignment & wxALIGN_RIGHT           ? wxALIGN_RIGHT
                                                                                : wxALIGN_LEFT,
                                wxALIGN_CENTRE);
        if (style.cellTextColour.IsOk())
            SetDefaultCellTextColour(style.cellTextColour);
        if (style.cellTextColour2.IsOk())
            m_selectedTextColour = style.cellTextColour2;
        if (style.selectedCellTextColour.IsOk())
            m_playingTextColour = style.selectedCellTextColour;
        if (style.selectedBackgroundColour.IsOk())
            m_selectionColour = style.selectedBackgroundColour;
        if (style.titleTextColour.IsOk())
            SetLabelTextColour(style.titleTextColour);
        if (style.backgroundColour.IsOk()) {
            SetLabelBackgroundColour(style.backgroundColour);
            GetGridColLabelWindow()->SetBackgroundColour(style.backgroundColour);
            SetDefaultCellBackgroundColour(style.backgroundColour);
            GetGridWindow()->SetBackgroundColour(style.backgroundColour);
        }
        m_titleBackBitmap = style.titleBackground;
    }

    const wxBrush selectionBrush(style.selectedBackgroundColour.IsOk() ? style.selectedBackgroundColour
                                                                       : m_selectionColour);
    const wxBrush playingBrush(style.playingBackgroundColour.IsOk() ? style.playingBackgroundColour
                                                                    : m_selectionColour);
    m_renderer = new DetailViewRenderer(style.selectedBackground, style.background, style.focusedBackground,
                                        style.playingBackground, style.thumbnailBackground, playingBrush,
                                        selectionBrush);
    // The grid and the type registry each hold a reference.
    m_renderer->IncRef();
    SetDefaultRenderer(m_renderer);
    // Its single reference goes to the type registry, so the member is only a borrowed pointer.
    m_checkRenderer = new CheckColRenderer(selectionBrush);
    RegisterDataType(wxGRID_VALUE_BOOL, m_checkRenderer, new wxGridCellBoolEditor);

    LoadSkinBitmap(m_sortUpBitmap, FindSkinGraphic(wxS("sort_up.png")));
    LoadSkinBitmap(m_sortDownBitmap, FindSkinGraphic(wxS("sort_down.png")));
    LoadSkinBitmap(m_separatorBitmap, FindSkinGraphic(wxS("labelbar_separator.png")));
    LoadSkinBitmap(m_checkedBitmap, FindSkinGraphic(wxS("checkbox_checked.png")));
    LoadSkinBitmap(m_uncheckedBitmap, FindSkinGraphic(wxS("checkbox_unchecked.png")));
    LoadSkinBitmap(m_dragBitmap, FindSkinGraphic(wxS("image_drag.png")));

    RegisterDataType(wxS("image"), m_renderer, nullptr);
    m_renderer->IncRef();
    RegisterDataType(wxS("animation"), m_renderer, nullptr);
}

const wxBitmap& VDGridControl::GetThumbnailBackground() const
{
    // A reference is returned, so the empty bitmap has to outlive the call.
    static const wxBitmap none;
    return m_renderer ? m_renderer->GetThumbnailBackground() : none;
}

// Gives the last displayed column the room the others leave, then decides the mode for the next
// call. While fitting, widths of 100 and 200 in a window of 500 make the last one 400; when not
// fitting, the last column becomes as wide as the window itself. Fitting stays on when there are
// no rows, or when both the first and the last displayed column are at least partly in view.
void VDGridControl::FitColumnsToWidth()
{
    const int count = GetNumberCols();
    if (count < 1)
        return;
    const int clientWidth = GetGridWindow()->GetClientSize().x;
    int total = 0;
    for (int col = 0; col < count; ++col)
        total += GetColSize(col);
    // The last column in display order, which differs from the highest index once columns have
    // been moved.
    const int last = GetColAt(count - 1);
    if (last > 0) {
        if (m_fitColumns && total < clientWidth)
            SetColSize(last, GetColSize(last) + clientWidth - total);
        else if (!m_fitColumns)
            SetColSize(last, clientWidth);
    }

    const int top = GetFirstFullyVisibleRow();
    const bool edgesShown = top < 0 || (IsVisible(top, GetColAt(0), false) && IsVisible(top, last, false));
    SetFitColumns(GetNumberRows() == 0 || edgesShown);
    ForceRefresh();
}

// Fitted columns need no horizontal scrollbar. As it is hidden then, the view is brought back to
// the first displayed column, which the user could no longer scroll to with the bar.
void VDGridControl::SetFitColumns(bool fit)
{
    m_fitColumns = fit;
    ShowScrollbars(fit ? wxSHOW_SB_NEVER : wxSHOW_SB_DEFAULT, wxSHOW_SB_DEFAULT);
    if (fit && GetGridCursorRow() >= 0)
        MakeCellVisible(GetGridCursorRow(), GetFirstDisplayedColumn());
}

void VDGridControl::SetColumnsConfigurable(bool configurable)
{
    m_columnsConfigurable = configurable;
}

bool VDGridControl::DeleteSelectedRows()
{
    if (ContentListTable* table = GetContentTable())
        table->RemoveSelectedItems();
    return true;
}

// Answers from the item's flag, not from the grid's selection. The two can differ, for instance
// for the current item, which SyncSelectionToGrid shows as selected without its flag being set.
bool VDGridControl::IsRowSelected(int row) const
{
    ContentListTable* table = GetContentTable();
    ContentItem* item = table && table->GetContentList() ? table->GetContentList()->GetItem(row) : nullptr;
    return item && item->IsSelected();
}

bool VDGridControl::IsRowChecked(int row) const
{
    ContentListTable* table = GetContentTable();
    ContentItem* item = table && table->GetContentList() ? table->GetContentList()->GetItem(row) : nullptr;
    return item && item->IsChecked();
}

bool VDGridControl::RemoveRow(int row)
{
    ContentListTable* table = GetContentTable();
    ContentList* list = table ? table->GetContentList() : nullptr;
    // The row number serves directly as the list index, so it is checked against the list's count,
    // not the grid's.
    if (!list || row < 0 || row >= list->GetCount())
        return false;
    list->RemoveAt(row);
    table->SetContentList(list, true);
    return true;
}

void VDGridControl::SortByColumn(int col, bool toggle)
{
    ContentListTable* table = GetContentTable();
    if (!table)
        return;
    table->SortByColumn(col, toggle);
    // The grid remembers selection by row number, and after sorting those rows hold other items;
    // it is rebuilt from the items' flags.
    SyncSelectionToGrid();
}

// Does nothing here; OnCellDoubleClick calls it after making the row's item current.
void VDGridControl::ActivateRow(int)
{
}

// Rebuilds the grid's selection from the items, joining neighbouring rows into one block each.
// With rows 2, 3, 4 and 7 wanted it selects 2-4, then 7, and leaves the cursor on 7. With none
// wanted the selection ends up empty and the cursor stays where it was.
void VDGridControl::SyncSelectionToGrid()
{
    ContentListTable* table = GetContentTable();
    ContentList* list = table ? table->GetContentList() : nullptr;
    const int rows = GetNumberRows();
    const int cols = GetNumberCols();
    if (!list || cols < 1)
        return;
    // Both clearing and selecting send events; without the flag the first of them would carry an
    // empty selection back to the items being read below.
    m_ignoreSelectionEvents = true;
    BeginBatch();
    ClearSelection();
    int last = -1;
    for (int row = 0; row < rows;) {
        const auto wanted = [&](int r) {
            ContentItem* item = list->GetItem(r);
            // The list's current item is shown as selected even when its own flag is off.
            return item && (item->IsSelected() || r == list->GetCurrent());
        };
        if (!wanted(row)) {
            ++row;
            continue;
        }
        const int first = row;
        while (row < rows && wanted(row))
            ++row;
        SelectBlock(first, 0, row - 1, cols - 1, true);
        last = row - 1;
    }
    if (last >= 0)
        SetGridCursor(last, GetFirstDisplayedColumn());
    EndBatch();
    m_ignoreSelectionEvents = false;
}

// The items aren't told, so their flags outlast this call and a later SyncSelectionToGrid shows
// them again.
void VDGridControl::ClearSelectionQuietly()
{
    m_ignoreSelectionEvents = true;
    ClearSelection();
    m_ignoreSelectionEvents = false;
}

// Leaves selection events on, unlike SyncSelectionToGrid, so the new choice reaches the items
// through OnSelectionChanged.
void VDGridControl::SelectOnlyRow(int row)
{
    ClearSelection();
    SetGridCursor(row, GetFirstDisplayedColumn());
    SetFocus();
    SelectRow(row);
}

void VDGridControl::OnCellRightClick(wxGridEvent& event)
{
    const int row = event.GetRow();
    // A right click inside a selection keeps it, so that a menu can act on all its rows; elsewhere
    // the clicked row becomes the only one.
    if (row >= 0 && !IsRowSelected(row))
        SelectOnlyRow(row);
    event.Skip();
}

void VDGridControl::OnCellDoubleClick(wxGridEvent& event)
{
    ContentListTable* table = GetContentTable();
    // Made current before ActivateRow runs, so that whatever activation does can rely on the
    // list's current item.
    if (table && table->GetContentList())
        table->GetContentList()->SetCurrent(event.GetRow());
    ActivateRow(event.GetRow());
}

// Keys not skipped here never reach the grid's own handling, which moves by cells. The plain
// movement keys set m_armed, which OnCellMouse reads: until the mouse moves, the next click counts
// as following a choice already made.
void VDGridControl::OnKeyDown(wxKeyEvent& event)
{
    const int code = event.GetKeyCode();
    const int row = GetGridCursorRow();
    if (code == 'A' && event.ControlDown()) {
        SelectAll();
        ForceRefresh();
    } else if (code == WXK_LEFT || code == WXK_RIGHT) {
        // The columns are no cells to walk through.
    } else if ((code == WXK_UP || code == WXK_DOWN) && !event.ShiftDown()) {
        m_armed = true;
        // At either end the key is swallowed: Up on row 0 gives -1, which fails the range test,
        // and the selection stays.
        const int next = row + (code == WXK_UP ? -1 : 1);
        if (row >= 0 && next >= 0 && next < GetNumberRows()) {
            SelectOnlyRow(next);
            MakeCellVisible(next, GetFirstDisplayedColumn());
        }
    } else if (code == WXK_UP || code == WXK_DOWN) {
        // With Shift the toolkit extends the selection by itself.
        m_armed = true;
        event.Skip();
    } else if ((code == WXK_HOME || code == WXK_END) && !event.ShiftDown() && GetNumberRows() > 0) {
        // The first or last row, the columns left where they are: the grid's
        // own keys would scroll to the first or last column too.
        m_armed = true;
        const int next = code == WXK_HOME ? 0 : GetNumberRows() - 1;
        SelectOnlyRow(next);
        MakeCellVisible(next, GetFirstDisplayedColumn());
    } else if (code == WXK_RETURN || code == WXK_NUMPAD_ENTER) {
        // Sends the same event as a double click, so Enter opens a row by the same path.
        if (row >= 0)
            SendEvent(wxEVT_GRID_CELL_LEFT_DCLICK, row, GetGridCursorCol());
    } else if (code == WXK_TAB) {
        // Rows are chosen whole, not cells: Tab leaves the grid for the next
        // control, as it leaves a list.
        MoveFocusByTab(this, !event.ShiftDown());
    } else if (code == WXK_DELETE) {
        DeleteSelectedRows();
    } else {
        event.Skip();
    }
}

void VDGridControl::ColumnsChanged()
{
    if (ContentListTable* table = GetContentTable())
        table->SetColumnsChanged();
}

void VDGridControl::OnColumnSize(wxGridSizeEvent& event)
{
    ColumnsChanged();
    FitColumnsToWidth();
    event.Skip();
}

void VDGridControl::OnLabelRightClick(wxGridEvent& event)
{
    ContentListTable* table = GetContentTable();
    if (!m_columnsConfigurable || !table || event.GetPosition().x < 0 || event.GetPosition().y < 0)
        return;
    wxMenu menu;
    const std::vector<ColumnRecord>& records = table->GetColumnRecords();
    // A menu id is the range's start plus the index of the record, which OnToggleColumn subtracts
    // again. Records that would fall past the range's end get no entry, so they can't collide with
    // other ids.
    for (size_t i = 0; i < records.size() && ID_COLUMN_FIRST + static_cast<int>(i) <= ID_COLUMN_LAST; ++i) {
        const int id = ID_COLUMN_FIRST + static_cast<int>(i);
        menu.AppendCheckItem(id, records[i].title);
        menu.Check(id, records[i].visible);
        // The title column is listed but can't be switched off.
        if (records[i].type == ContentListTable::COL_TITLE)
            menu.Enable(id, false);
    }
    menu.AppendSeparator();
    menu.Append(ID_MANAGE_COLUMNS, _("Manage columns..."));
    menu.Append(ID_AUTOSIZE_COLUMN, _("Auto size column"));
    menu.Append(ID_AUTOSIZE_ALL, _("Auto size all"));
    // Kept for OnAutoSizeColumn, because the menu's command event doesn't say which header was
    // clicked; it has to be set before the menu opens.
    m_menuColumn = event.GetCol();
    PopupMenu(&menu, event.GetPosition());
}

void VDGridControl::OnToggleColumn(wxCommandEvent& event)
{
    if (ContentListTable* table = GetContentTable())
        table->ToggleColumnVisible(event.GetId() - ID_COLUMN_FIRST);
}

void VDGridControl::OnManageColumns(wxCommandEvent&)
{
    if (ContentListTable* table = GetContentTable())
        SelectColumns::Run(this, table);
}

// False keeps the measured width from becoming the column's minimum, so the user can still make it
// narrower. The fit comes last, as it hands out the room left after the new width.
void VDGridControl::AutoSizeColumnAndFit(int col)
{
    AutoSizeColumn(col, false);
    ColumnsChanged();
    FitColumnsToWidth();
}

void VDGridControl::OnAutoSizeColumn(wxCommandEvent&)
{
    if (m_menuColumn >= 0 && m_menuColumn < GetNumberCols())
        AutoSizeColumnAndFit(m_menuColumn);
}

void VDGridControl::OnAutoSizeAll(wxCommandEvent&)
{
    ContentListTable* table = GetContentTable();
    if (!table)
        return;
    // Image columns keep their width. The fit is done once after the loop, not for each column,
    // since every fit also changes the last column.
    for (int col = 0; col < GetNumberCols(); ++col) {
        if (table->GetColumnType(col) != ContentListTable::COL_IMAGE)
            AutoSizeColumn(col, false);
    }
    ColumnsChanged();
    FitColumnsToWidth();
}

void VDGridControl::OnBeginDrag(wxGridEvent&)
{
    ContentListTable* table = GetContentTable();
    if (!table)
        return;
    ZoltContentDataObject data;
    table->AddSelectionToData(&data);
    wxDropSource source(data, this);
    // Returns only when the drag is over, so the data and the source may live on the stack. Copy
    // only: a drop can't ask for a move.
    source.DoDragDrop(wxDrag_CopyOnly);
}

void VDGridControl::OnSelectionChanged(wxNotifyEvent& event)
{
    // Skipped before the flag is looked at, so other handlers get the event even while the grid is
    // being synchronised.
    event.Skip();
    if (m_ignoreSelectionEvents)
        return;
    if (ContentListTable* table = GetContentTable())
        table->SyncSelectionFromGrid();
}

// Decides between the toolkit's selection and the list's own. A press on a selected row leaves the
// selection alone, so that a drag can take all of it; only a release without motion reduces it.
// With rows 3-5 selected, pressing on 4 keeps all three, letting go at once leaves only 4, and
// moving first clears m_armed so all three stay.
void VDGridControl::OnCellMouse(wxMouseEvent& event)
{
    const wxPoint position = CalcUnscrolledPosition(event.GetPosition());
    const int row = YToRow(position.y);
    const int col = XToCol(position.x);
    ContentListTable* table = GetContentTable();
    // A press below the last row clears the selection, and nothing there is passed to the toolkit.
    if (row < 0 || !table) {
        if (event.LeftDown())
            ClearSelection();
        return;
    }
    if (event.Moving() || event.Dragging()) {
        m_armed = false;
        event.Skip();
        return;
    }
    if (event.LeftUp()) {
        // A click in a check column changes the check marks of the whole selection, so it must not
        // reduce that selection to one row first.
        if (table->GetTypeName(row, col) == wxGRID_VALUE_BOOL) {
            table->ToggleCheckedOfSelection();
            ForceRefresh();
        } else if (m_armed) {
            SelectOnlyRow(row);
        }
        // The toolkit ends its own selection drag.
        event.Skip();
        return;
    }
    // Shift and Ctrl extend or toggle the selection, which is the toolkit's work. It also gets a
    // press that follows a key or click without any motion in between.
    if (event.ShiftDown() || event.ControlDown() || m_armed) {
        event.Skip();
        return;
    }
    m_armed = true;
    // The item's flag and the grid's selection must both agree; if either is missing, the row is
    // selected anew and the two are in step again.
    if (!(IsRowSelected(row) && IsInSelection(row, 0)))
        SelectOnlyRow(row);
}

// Paints every exposed row over its full width, then the space outside the cells. Not skipping the
// event keeps the toolkit from painting the cells a second time.
void VDGridControl::OnCellPaint(wxPaintEvent&)
{
    wxWindow* window = GetGridWindow();
    wxPaintDC dc(window);
    PrepareDCFor(dc, m_gridWin);
    const wxRegion& region = window->GetUpdateRegion();

    // Only every other paint at most may ask for whole rows. The paint that such a request causes
    // finds the flag set, clears it and asks for nothing, which stops an endless chain of
    // repaints.
    const bool mayAskForRows = !m_wholeRowsAsked;
    m_wholeRowsAsked = false;
    // The exposed area comes as cells, several to a row; the set leaves each row once, in
    // ascending order.
    std::set<int> rows;
    const wxGridCellCoordsArray exposed = CalcCellsExposed(region, m_gridWin);
    for (size_t i = 0; i < exposed.size(); ++i)
        rows.insert(exposed[i].GetRow());
    wxGridCellCoordsArray cells;
    const int cols = GetNumberCols();
    const wxSize client = window->GetClientSize();
    for (int row : rows) {
        for (int pos = 0; pos < cols; ++pos)
            cells.push_back(wxGridCellCoords(row, GetColAt(pos)));
        // A row only partly exposed is painted again whole, so its
        // background never shows a seam; asked once, in case the system
        // never exposes the whole row.
        wxRect rowRect = BlockToDeviceRect(wxGridCellCoords(row, 0), wxGridCellCoords(row, cols - 1), m_gridWin);
        // Cut to the window first: a row half below the edge can never be exposed whole and would
        // otherwise always count as partial.
        rowRect.Intersect(wxRect(client));
        if (mayAskForRows && !rowRect.IsEmpty() && region.Contains(rowRect) != wxInRegion) {
            window->RefreshRect(rowRect, false);
            m_wholeRowsAsked = true;
        }
    }
    DrawGridCellArea(dc, cells);
    DrawGridSpace(dc, m_gridWin);
}

// The header scrolls sideways with the cells, while column edges are logical. A pointer at 50 in a
// view scrolled by 200 gives 250, which can be compared with GetColLeft.
int VDGridControl::HeaderX(const wxMouseEvent& event) const
{
    return CalcUnscrolledPosition(event.GetPosition()).x;
}

void VDGridControl::OnHeaderLeftDown(wxMouseEvent& event)
{
    const int x = HeaderX(event);
    if (XToEdgeOfCol(x) >= 0) {
        // The toolkit resizes the column.
        event.Skip();
        return;
    }
    const int col = XToCol(x);
    if (col < 0)
        return;
    // Noted before the event goes out, so a release on the same column still sorts when a handler
    // takes the click or when columns can't be configured.
    m_clickedLabelColumn = col;
    if (SendEvent(wxEVT_GRID_LABEL_LEFT_CLICK, -1, col, event) != Event_Unhandled)
        return;
    if (!m_columnsConfigurable) {
        if (!event.ShiftDown() && !event.ControlDown())
            ClearSelection();
        return;
    }
    // Set only when columns may be moved; OnHeaderMotion and OnHeaderLeftUp take a value of -1 to
    // mean that no drag is possible.
    m_pressedColumn = col;
    m_dropPosition = -1;
    GetGridColLabelWindow()->Refresh();
    if (m_dragImage)
        m_dragImage->Destroy();
    m_dragImage = new VDGridDragColImage(this, m_dragBitmap);
    m_dragImage->SetLabel(GetColLabelValue(col), GetLabelTextColour(), GetLabelFont());
    m_dragImage->MoveToPointer(GetGridColLabelWindow()->ClientToScreen(event.GetPosition()));
}

// Returns a gap in display order, not a column index: 0 is before the first column and the column
// count after the last. Of four columns, a pointer over the third gives 2 and one past the right
// edge gives 4; -1 means no place to drop.
int VDGridControl::FindDropPosition(int x) const
{
    const int count = GetNumberCols();
    if (count < 1)
        return -1;
    if (x < 0)
        return 0;
    const int col = XToCol(x);
    if (col >= 0)
        return GetColPos(col);
    return x >= GetColRight(GetColAt(count - 1)) ? count : -1;
}

// Moves the line that marks the drop; x is logical and -1 removes it. Only strips of 20 pixels
// around the old and the new place are repainted. For a line at 300 in a view scrolled by 100 the
// strip covers 192 to 211, and the line itself is drawn at 201 and 202.
void VDGridControl::SetInsertionLine(int x)
{
    if (x == m_lineX)
        return;
    wxWindow* labels = GetGridColLabelWindow();
    const int height = GetColLabelSize();
    const int scrolled = CalcScrolledPosition(wxPoint(0, 0)).x;
    // The header under the old line is painted again without it.
    if (m_lineX >= 0)
        labels->RefreshRect(wxRect(m_lineX + scrolled - 8, 0, 20, height));
    m_lineX = x;
    if (m_lineX >= 0)
        labels->RefreshRect(wxRect(m_lineX + scrolled - 8, 0, 20, height));
}

void VDGridControl::OnHeaderMotion(wxMouseEvent& event)
{
    if (m_pressedColumn < 0 || !m_dragImage) {
        event.Skip();
        return;
    }
    if (!event.LeftIsDown())
        return;
    wxWindow* labels = GetGridColLabelWindow();
    // Captured at the first motion, not at the press, so a plain click never takes the mouse. The
    // capture keeps the drag going when the pointer leaves the header; EndColumnDrag releases it.
    if (!labels->HasCapture())
        labels->CaptureMouse();
    m_dragImage->MoveToPointer(labels->ClientToScreen(event.GetPosition()));

    const int position = FindDropPosition(HeaderX(event));
    if (position == m_dropPosition)
        return;
    m_dropPosition = position;
    const int dragged = GetColPos(m_pressedColumn);
    // The gaps on both sides of the dragged column would leave it where it is: for a column at
    // position 2 these are 2 and 3. Neither shows a line nor counts as a target.
    if (position < 0 || position == dragged || position == dragged + 1) {
        m_dropPosition = -1;
        SetInsertionLine(-1);
        return;
    }
    const int count = GetNumberCols();
    SetInsertionLine(position < count ? GetColLeft(GetColAt(position)) : GetColRight(GetColAt(count - 1)));
}

// Returns the header to rest, however the press ended. The line's position is simply reset,
// without SetInsertionLine, because the whole header is repainted anyway.
void VDGridControl::EndColumnDrag()
{
    wxWindow* labels = GetGridColLabelWindow();
    if (labels->HasCapture())
        labels->ReleaseMouse();
    if (m_dragImage) {
        m_dragImage->Destroy();
        m_dragImage = nullptr;
    }
    m_pressedColumn = -1;
    m_dropPosition = -1;
    m_lineX = -1;
    m_clickedLabelColumn = -1;
    labels->Refresh();
}

void VDGridControl::OnHeaderLeftUp(wxMouseEvent& event)
{
    if (m_clickedLabelColumn < 0) {
        event.Skip();
        return;
    }
    const int col = XToCol(HeaderX(event));
    // Copied first, as EndColumnDrag resets all three members; it runs before the sort or move so
    // that neither happens with the mouse still captured.
    const int clicked = m_clickedLabelColumn;
    const int dragged = m_pressedColumn;
    const int target = m_dropPosition;
    EndColumnDrag();
    // Letting go over the pressed column is a click, even if the pointer wandered off in between.
    if (col == clicked) {
        SortByColumn(col, true);
        event.Skip();
        return;
    }
    ContentListTable* table = GetContentTable();
    if (dragged < 0 || !table)
        return;
    if (target >= 0) {
        const int count = GetNumberCols();
        const int from = GetColPos(dragged);
        // Turns the gap into a final position. Taking the column out shifts those behind it down
        // by one, so a gap to its right loses one: among five columns, from 1 to gap 3 gives 2,
        // and to gap 5 gives 4. Going left nothing shifts: from 3 to gap 1 gives 1.
        const int to = target >= count ? count - 1 : target > from ? target - 1 : target;
        table->MoveColumn(dragged, GetColAt(to));
    }
    ForceRefresh();
    SendEvent(wxEVT_GRID_COL_MOVE, -1, dragged, event);
}

// When the system takes the mouse away, the drag is given up and no column moves.
void VDGridControl::OnHeaderCaptureLost(wxMouseCaptureLostEvent&)
{
    EndColumnDrag();
}

void VDGridControl::OnHeaderDoubleClick(wxMouseEvent& event)
{
    const int x = HeaderX(event);
    const int edge = XToEdgeOfCol(x);
    // On an edge between headers the double click fits that column to its content; elsewhere it is
    // passed on as a label event.
    if (edge >= 0) {
        AutoSizeColumnAndFit(edge);
        return;
    }
    SendEvent(wxEVT_GRID_LABEL_LEFT_DCLICK, -1, XToCol(x), event);
}

void VDGridControl::DrawColLabels(wxDC& dc, const wxArrayInt&)
{
    // Every header, so that a separator drawn over its left neighbour is
    // never painted away by that neighbour alone.
    for (int pos = 0; pos < GetNumberCols(); ++pos)
        DrawColLabel(dc, GetColAt(pos));
    if (m_lineX >= 0) {
        // Drawn after all labels, whose backgrounds would otherwise cover it.
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(m_selectionColour));
        dc.DrawRectangle(m_lineX + 1, 0, 2, GetColLabelSize());
    }
}

void VDGridControl::DrawColLabel(wxDC& dc, int col)
{
    const int width = GetColWidth(col);
    const int height = GetColLabelSize();
    if (width < 1 || height < 1)
        return;
    const int left = GetColLeft(col);
    dc.SetBackgroundMode(wxTRANSPARENT);
    dc.SetTextForeground(GetLabelTextColour());
    dc.SetFont(GetLabelFont());

    if (m_titleBackBitmap.IsOk()) {
        FrameBitmaps pieces;
        pieces[FRAME_TOP] = m_titleBackBitmap;
        int frameLeft = left;
        // The separator lies in the left neighbour's space. With the column at 200, 100 wide, and
        // a separator of 4, the frame starts at 196 and is 104 wide. The column at the very left
        // has no neighbour and gets none.
        if (left != 0 && m_separatorBitmap.IsOk()) {
            pieces[FRAME_LEFT] = m_separatorBitmap;
            frameLeft -= m_separatorBitmap.GetWidth();
        }
        DrawBitmapFrame(dc, frameLeft, 0, width + left - frameLeft, height, pieces, GetLabelBackgroundColour());
    }

    // A pressed header shows its label a pixel down and right.
    const int pressed = col == m_pressedColumn ? 1 : 0;
    const wxRect textRect(left + m_leftMargin + pressed, pressed, width, height);
    int horizontal = wxALIGN_LEFT;
    int vertical = wxALIGN_CENTRE;
    GetColLabelAlignment(&horizontal, &vertical);
    const wxString label = GetColLabelValue(col);
    DrawTextRectangle(dc, label, textRect, horizontal, wxALIGN_CENTRE);

    ContentListTable* table = GetContentTable();
    if (!table)
        return;
    const int type = table->GetColumnType(col);
    if (type >= 0 && type == table->GetSortType()) {
        const wxBitmap& arrow = table->IsAscending() ? m_sortUpBitmap : m_sortDownBitmap;
        if (arrow.IsOk())
            dc.DrawBitmap(arrow, textRect.x + dc.GetTextExtent(label).x, 0, true);
    } else if (type == ContentListTable::COL_CHECK) {
        ContentList* list = table->GetContentList();
        // The header's box is ticked only when the list reports all items checked; without a list
        // it is drawn empty.
        const wxBitmap& box = list && list->AreAllChecked(true) ? m_checkedBitmap : m_uncheckedBitmap;
        if (box.IsOk())
            dc.DrawBitmap(box, left + width / 2 - box.GetWidth() / 2, 0, true);
    }
}
