#pragma once
// "Arrange columns": which columns of a content grid show and in what order.
// Lists the table's column records as a check list; the Title column cannot
// be unchecked. OK with a changed order rebuilds the records in the new order
// (stored widths are dropped); with only checks toggled the records keep
// their order and widths. Run modally by the grid's header menu and the
// music envelope. GUI thread.

#include "ui/VDDialogBase.h"

class ContentListTable;
class wxCheckListBox;

class SelectColumns : public VDDialogBase
{
public:
    enum
    {
        ID_COLUMN_LIST = 10001,
        ID_MOVE_UP = 10002,
        ID_MOVE_DOWN = 10003
    };

    SelectColumns(wxWindow* parent, ContentListTable* table, wxWindowID id, const wxString& title,
                  const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                  long style = wxDEFAULT_DIALOG_STYLE);

    // The grid's "Arrange columns" dialog over its table, run modally.
    static void Run(wxWindow* parent, ContentListTable* table);

    wxCheckListBox* GetColumnList() const { return m_columnList; }

private:
    void OnPaint(wxPaintEvent& event);
    void OnOK(wxCommandEvent& event);
    void OnMoveUp(wxCommandEvent& event);
    void OnMoveDown(wxCommandEvent& event);
    void OnToggled(wxCommandEvent& event);
    // Moves the selected entry by step (-1 up, +1 down) when it can go there.
    void MoveSelected(int step);

    ContentListTable* m_table;
    wxCheckListBox* m_columnList = nullptr;
    bool m_orderChanged = false;

    wxDECLARE_EVENT_TABLE();
};
