/*
 * Shows a queue it does not own and keeps the running state beside it. The table comes with the
 * first SetQueue, so m_running holds the state until then and BuildTable applies it; later calls
 * exchange the list within the same table.
 */
#include "devices/transferwindow/XferGrid.h"

#include "core/AppEvents.h"
#include "core/ContentList.h"
#include "devices/transferwindow/XferTable.h"

wxIMPLEMENT_CLASS(XferGrid, VDGridControl);

XferGrid::XferGrid(wxWindow* parent, wxWindowID id, bool running, const wxPoint& position, const wxSize& size,
                   long style, const wxString& name)
    : VDGridControl(parent, id, position, size, style, name), m_running(running)
{
    SetFitColumns(true);
}

bool XferGrid::DeleteSelectedRows()
{
    // The whole removal is refused, other selected rows included, so the item in transfer keeps
    // its row.
    if (m_running && IsRowChecked(0))
        return false;
    VDGridControl::DeleteSelectedRows();
    if ((!m_queue || m_queue->GetCount() == 0) && GetParent())
        wxQueueEvent(GetParent(), new wxCommandEvent(wxEVT_TRANSFER_LIST_CHANGED));
    return true;
}

void XferGrid::SetQueue(ContentList* queue)
{
    // Only the pointer is kept, so the list has to stay alive until the next SetQueue has
    // returned.
    m_queue = queue;
    BuildTable();
}

void XferGrid::SetTransferRunning()
{
    m_running = true;
    if (ContentListTable* table = GetContentTable())
        table->SetAnimationRunning(true, true);
    Refresh();
}

void XferGrid::SetTransferStopped()
{
    m_running = false;
    if (ContentListTable* table = GetContentTable())
        table->SetAnimationRunning(false, false);
    Refresh();
}

void XferGrid::BuildTable()
{
    if (ContentListTable* table = GetContentTable()) {
        table->SetContentList(m_queue, true);
        table->SetAnimationRunning(m_running, m_running);
        return;
    }
    auto* table = new XferTable(m_queue, this);
    SetContentTable(table);
    table->SetupColumns();
    // An icon 32 pixels high gives 42, used both as the lowest row height and as the width of the
    // first column.
    const int height = table->GetIconSize().GetHeight() + 10;
    SetRowMinimalAcceptableHeight(height);
    if (table->GetNumberCols() > 0)
        SetColSize(0, height);
    table->CreateAnimation(wxS("animation_transfer_16.png"), m_running, m_running);
}
