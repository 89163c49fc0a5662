/*
 * Lets the user reorder and toggle a table's columns in a modal dialog. The check list itself
 * holds the pending state: moves and toggles change its entries, and the table is written to in
 * OnOK alone, so leaving the dialog another way changes nothing. Entries carry no column type, so
 * types are looked up by title text when needed. m_orderChanged decides whether OnOK rebuilds the
 * columns or just sets their visibility.
 */
#include "views/SelectColumns.h"

#include "ui/OkCancelButtons.h"
#include "ui/VDBitmapSizer.h"
#include "ui/XMLBitmapButton.h"
#include "ui/wxTrnspStaticText.h"
#include "views/ContentListTable.h"

#include <wx/checklst.h>
#include <wx/intl.h>
#include <wx/sizer.h>

#include <vector>

wxBEGIN_EVENT_TABLE(SelectColumns, VDDialogBase)
    EVT_PAINT(SelectColumns::OnPaint)
    EVT_BUTTON(wxID_OK, SelectColumns::OnOK)
    EVT_BUTTON(SelectColumns::ID_MOVE_UP, SelectColumns::OnMoveUp)
    EVT_BUTTON(SelectColumns::ID_MOVE_DOWN, SelectColumns::OnMoveDown)
    EVT_CHECKLISTBOX(SelectColumns::ID_COLUMN_LIST, SelectColumns::OnToggled)
wxEND_EVENT_TABLE()

namespace {

const wxChar* const TEXT_CONTAINER = wxS("Dialogs");

} // namespace

SelectColumns::SelectColumns(wxWindow* parent, ContentListTable* table, wxWindowID id, const wxString& title,
                             const wxPoint& position, const wxSize& size, long style)
    : m_table(table)
{
    // The window has to exist before the controls below can be created as its children.
    VDDialogBase::Create(parent, id, title, position, size, style, wxS("dialog"));

    auto* frame = new VDBitmapSizer(wxVERTICAL, this, TEXT_CONTAINER);
    auto* inner = new VDBitmapSizer(wxVERTICAL, this, wxS("PhotoWizard"));
    auto* column = new wxBoxSizer(wxVERTICAL);
    const wxString promptKey = wxS("Select the details you want to display:");
    column->Add(new wxTrnspStaticText(this, 5105, promptKey, wxGetTranslation(promptKey), TEXT_CONTAINER,
                                      wxDefaultPosition, wxDefaultSize, 0, wxS("staticText")),
                0, wxLEFT, 10);
    column->Add(5, 5);
    // Single selection, as MoveSelected works on the one entry GetSelection returns.
    m_columnList = new wxCheckListBox(this, ID_COLUMN_LIST, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                      wxLB_SINGLE);
    // The list has the stretching share of the column, so it takes the extra height when the
    // dialog grows.
    column->Add(m_columnList, 1, wxEXPAND | wxLEFT | wxRIGHT, 10);
    auto* moves = new wxBoxSizer(wxVERTICAL);
    const wxString moveButton = wxS("wiz_btn_body_half.png");
    moves->Add(new XMLBitmapButton(this, ID_MOVE_UP, moveButton, wxS("Move up"), _("Move up"), TEXT_CONTAINER), 0,
               wxALIGN_CENTRE_HORIZONTAL | wxTOP | wxBOTTOM, 5);
    moves->Add(new XMLBitmapButton(this, ID_MOVE_DOWN, moveButton, wxS("Move down"), _("Move down"), TEXT_CONTAINER),
               0, wxALIGN_CENTRE_HORIZONTAL | wxTOP | wxBOTTOM, 5);
    column->Add(moves, 0, wxEXPAND);
    inner->Add(column, 1, wxEXPAND | wxALL, 5);
    frame->Add(inner, 1, wxEXPAND | wxALL, 10);
    frame->Add(CreateOkCancelRow(this), 0, wxALIGN_RIGHT | wxALL, 5);

    // Without a table the list stays empty and OK just closes the dialog.
    if (m_table) {
        const std::vector<ColumnRecord>& records = m_table->GetColumnRecords();
        for (size_t i = 0; i < records.size(); ++i) {
            // Entry i is record i at first; OnOK's visibility-only branch depends on that still
            // holding when nothing was moved.
            m_columnList->Insert(records[i].title, static_cast<unsigned>(i));
            m_columnList->Check(static_cast<unsigned>(i), records[i].visible);
        }
    }

    SetDefaultButtons(wxID_OK, wxID_CANCEL);
    SetSizer(frame);
    PushBitmapSizerHandlers(this);
    // Replaces the size passed to the constructor, and is also the smallest size of the dialog.
    SetInitialSize(wxSize(450, 430));
    Layout();
}

void SelectColumns::Run(wxWindow* parent, ContentListTable* table)
{
    SelectColumns dialog(parent, table, 10000, _("Arrange columns"), wxDefaultPosition, wxSize(400, 300),
                         wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);
    // The return value is not needed: OnOK has applied the changes before the dialog ends.
    dialog.ShowModal();
}

void SelectColumns::OnPaint(wxPaintEvent& event)
{
    event.Skip();
}

void SelectColumns::OnToggled(wxCommandEvent& event)
{
    const int entry = event.GetInt();
    if (m_table && entry >= 0 && entry < static_cast<int>(m_columnList->GetCount()) &&
        m_table->FindColumnTypeByTitle(m_columnList->GetString(entry), false) == ContentListTable::COL_TITLE) {
        // The box has already been toggled when the event arrives, so the check is put back. Check
        // sends no event of its own, so this does not loop.
        m_columnList->Check(entry, true);
        return;
    }
    event.Skip();
}

void SelectColumns::MoveSelected(int step)
{
    const int entry = m_columnList->GetSelection();
    const int target = entry + step;
    // The missing selection needs its own test: wxNOT_FOUND is -1, and a step of +1 would make
    // target 0, which is in range.
    if (entry == wxNOT_FOUND || target < 0 || target >= static_cast<int>(m_columnList->GetCount()))
        return;
    const wxString text = m_columnList->GetString(entry);
    const bool checked = m_columnList->IsChecked(entry);
    // Text and check are read first, since Delete loses them. The target index holds for the
    // shortened list in both directions: moving B down in A, B, C leaves A, C and inserts at 2,
    // giving A, C, B; moving it up inserts at 0, giving B, A, C.
    m_columnList->Delete(entry);
    m_columnList->Insert(text, target);
    m_columnList->Check(target, checked);
    m_columnList->SetSelection(target);
    // Stays set even when the entry is moved back, so OK then still rebuilds the columns.
    m_orderChanged = true;
}

void SelectColumns::OnMoveUp(wxCommandEvent&)
{
    MoveSelected(-1);
}

void SelectColumns::OnMoveDown(wxCommandEvent&)
{
    MoveSelected(1);
}

void SelectColumns::OnOK(wxCommandEvent&)
{
    if (m_table) {
        const unsigned count = m_columnList->GetCount();
        if (m_orderChanged) {
            std::vector<int> types;
            std::vector<bool> visible;
            for (unsigned i = 0; i < count; ++i) {
                // The two vectors run in parallel, in the order now shown in the list.
                types.push_back(m_table->FindColumnTypeByTitle(m_columnList->GetString(i), false));
                visible.push_back(m_columnList->IsChecked(i));
            }
            m_table->SetColumns(types, visible);
        } else {
            std::vector<bool> visible;
            for (unsigned i = 0; i < count; ++i)
                visible.push_back(m_columnList->IsChecked(i));
            m_table->SetColumnVisibility(visible);
        }
        m_table->SetColumnsChanged();
        m_table->SyncGridSize();
        // The table may have no grid attached.
        if (wxGrid* grid = m_table->GetView())
            grid->ForceRefresh();
    }
    EndDialog(wxID_OK);
}
