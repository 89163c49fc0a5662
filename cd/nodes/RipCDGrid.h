#pragma once
// The track list of the rip dialog: a check box, the title and the length of
// each track. It never sorts, remembers no column settings, and only ever
// widens the Title column to fill its width. GUI thread.

#include "views/ContentListTable.h"
#include "views/VDGridControl.h"

class RipCDTable : public ContentListTable
{
public:
    explicit RipCDTable(ContentList* list) : ContentListTable(list, true) {}

    int GetNumberCols() override { return m_columnCount; }
    // A track of unknown length shows an empty Duration.
    wxString GetValue(int row, int col) override;
    long GetValueAsLong(int row, int col) override;
    void SetupColumns() override;
    bool IsColumnSortable(int) const override { return false; }

private:
    int m_columnCount = 3;
};

class RipCDGrid : public VDGridControl
{
public:
    RipCDGrid(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = wxWANTS_CHARS,
              const wxString& name = wxS("RipCDGrid"));

    void FitColumnsToWidth() override;
    // Shows the list with every track checked.
    virtual void SetContentList(ContentList* list);

private:
    void RebuildTable();

    ContentList* m_list = nullptr;

    wxDECLARE_CLASS(RipCDGrid);
};
