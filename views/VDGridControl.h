#pragma once
// The skinned, read-only content grid: a ContentListTable's rows, whole rows
// selected, the look of the skin's "grid" style of the container named after
// the window. Headers sort on a click (the check column's header flips every
// check), move their column by dragging when the columns are configurable,
// and offer a menu to show, hide and auto-size columns. The grid never
// reorders its own columns: the table rebuilds them in the new order. The
// row selection is mirrored into the items' selected flags and the list's
// current index, and back after sorts and list changes. Everything is drawn
// in paint handlers, whole rows at a time. GUI thread.

#include "ui/WindowTreeDump.h"

#include <wx/bitmap.h>
#include <wx/grid.h>

#include <memory>

class CheckColRenderer;
class ContentListTable;
class DetailViewRenderer;
class VDGridDragColImage;

class VDGridControl : public wxGrid, public WindowDumpItems
{
public:
    // Header menu commands: 6800 + n toggles column record n.
    enum
    {
        ID_MANAGE_COLUMNS = 6799,
        ID_COLUMN_FIRST = 6800,
        ID_COLUMN_LAST = 6849,
        ID_AUTOSIZE_COLUMN = 6850,
        ID_AUTOSIZE_ALL = 6851
    };

    VDGridControl(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
                  const wxSize& size = wxDefaultSize, long style = wxWANTS_CHARS,
                  const wxString& name = wxS("VDGridControl"));
    ~VDGridControl() override;

    // Takes the table, which the grid then owns.
    void SetContentTable(ContentListTable* table);
    ContentListTable* GetContentTable() const;

    virtual void FitColumnsToWidth();
    // Removes the list's current and selected items; true.
    virtual bool DeleteSelectedRows();
    virtual void ApplySkinStyle();
    virtual void SortByColumn(int col, bool toggle);
    // What Enter and a double click do to a row; nothing here.
    virtual void ActivateRow(int row);
    virtual void OnCellRightClick(wxGridEvent& event);
    virtual void OnCellDoubleClick(wxGridEvent& event);

    // The window listing's view of what is drawn: each column header
    // ("VDGridColumn", its label, with "\u25b2" or "\u25bc" on the sort
    // column; the part of it the header shows, hidden when none) and each
    // row wholly on the screen ("VDGridRow", its texts
    // joined by " | ", its index as id, value 1 when selected).
    void AddDumpRecords(std::vector<WindowTreeDump::Record>& records, int depth) const override;

    // While set the columns fill the width and no horizontal scroll bar shows.
    void SetFitColumns(bool fit);
    bool GetFitColumns() const { return m_fitColumns; }
    // Column moving and the header menu.
    void SetColumnsConfigurable(bool configurable);
    bool GetColumnsConfigurable() const { return m_columnsConfigurable; }
    bool IsRowSelected(int row) const;
    bool IsRowChecked(int row) const;
    bool RemoveRow(int row);
    // Selects the rows of the selected items and the current item, without
    // mirroring that back.
    void SyncSelectionToGrid();
    void ClearSelectionQuietly();
    // While set, selection changes are not mirrored into the items (the
    // grid moves its cursor by itself when rows come and go).
    void SetIgnoreSelectionEvents(bool ignore) { m_ignoreSelectionEvents = ignore; }
    bool IsIgnoringSelectionEvents() const { return m_ignoreSelectionEvents; }

    int GetLeftMargin() const { return m_leftMargin; }
    const wxColour& GetSelectedTextColour() const { return m_selectedTextColour; }
    const wxColour& GetPlayingTextColour() const { return m_playingTextColour; }
    const wxColour& GetSelectionColour() const { return m_selectionColour; }
    const wxBitmap& GetCheckedBitmap() const { return m_checkedBitmap; }
    const wxBitmap& GetUncheckedBitmap() const { return m_uncheckedBitmap; }
    // The skin's frame behind thumbnails; not valid without one.
    const wxBitmap& GetThumbnailBackground() const;
    // The x of the insertion line of a column move; -1 when none is shown.
    int GetInsertionLine() const { return m_lineX; }
    VDGridDragColImage* GetDragImage() const { return m_dragImage; }

protected:
    void DrawColLabels(wxDC& dc, const wxArrayInt& cols) override;
    void DrawColLabel(wxDC& dc, int col) override;
    // The current cell gets no frame: whole rows show the selection.
    void DrawCellHighlight(wxDC&, const wxGridCellAttr*) override {}

private:
    void OnKeyDown(wxKeyEvent& event);
    void OnColumnSize(wxGridSizeEvent& event);
    void OnLabelRightClick(wxGridEvent& event);
    void OnCellRightClickEvent(wxGridEvent& event) { OnCellRightClick(event); }
    void OnCellDoubleClickEvent(wxGridEvent& event) { OnCellDoubleClick(event); }
    void OnBeginDrag(wxGridEvent& event);
    // Mirrors the grid's row selection into the items.
    void OnSelectionChanged(wxNotifyEvent& event);
    void OnToggleColumn(wxCommandEvent& event);
    void OnManageColumns(wxCommandEvent& event);
    void OnAutoSizeColumn(wxCommandEvent& event);
    void OnAutoSizeAll(wxCommandEvent& event);

    void OnCellMouse(wxMouseEvent& event);
    void OnCellPaint(wxPaintEvent& event);
    void OnHeaderLeftDown(wxMouseEvent& event);
    void OnHeaderMotion(wxMouseEvent& event);
    void OnHeaderLeftUp(wxMouseEvent& event);
    void OnHeaderDoubleClick(wxMouseEvent& event);
    void OnHeaderCaptureLost(wxMouseCaptureLostEvent& event);

    // Clears the selection, makes the row current and selects it.
    void SelectOnlyRow(int row);
    int GetFirstDisplayedColumn() const { return GetNumberCols() > 0 ? GetColAt(0) : 0; }
    // The header x in unscrolled coordinates.
    int HeaderX(const wxMouseEvent& event) const;
    // Display position a dragged column would land before (the column count
    // for the end); -1 over nothing.
    int FindDropPosition(int x) const;
    void SetInsertionLine(int x);
    void EndColumnDrag();
    void ColumnsChanged();
    void AutoSizeColumnAndFit(int col);

    std::unique_ptr<wxFont> m_titleFont;
    std::unique_ptr<wxFont> m_cellFont;
    DetailViewRenderer* m_renderer = nullptr;
    CheckColRenderer* m_checkRenderer = nullptr;
    wxBitmap m_sortUpBitmap;
    wxBitmap m_sortDownBitmap;
    wxBitmap m_titleBackBitmap;
    wxBitmap m_separatorBitmap;
    wxColour m_selectedTextColour;
    wxColour m_playingTextColour;
    wxColour m_selectionColour;
    bool m_armed = true;
    bool m_fitColumns = false;
    bool m_columnsConfigurable = false;
    bool m_ignoreSelectionEvents = false;
    wxBitmap m_checkedBitmap;
    wxBitmap m_uncheckedBitmap;
    int m_leftMargin = 0;
    int m_clickedLabelColumn = -1;
    VDGridDragColImage* m_dragImage = nullptr;
    wxBitmap m_dragBitmap;
    // Column move state: the header shown pressed, where the dragged column
    // would land, and the insertion line's x (-1: none drawn).
    int m_pressedColumn = -1;
    int m_dropPosition = -1;
    int m_lineX = -1;
    // The column under the header menu.
    int m_menuColumn = -1;
    // The last paint asked for the rest of rows it painted in part.
    bool m_wholeRowsAsked = false;

    wxDECLARE_EVENT_TABLE();
};
