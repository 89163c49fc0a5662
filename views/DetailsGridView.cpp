/*
 * Links the grid's own input to the envelope. Deletion is queued as a command, while row events
 * are processed before the call returns. Both leave the work to the envelope.
 */
#include "views/DetailsGridView.h"

#include "core/ContentList.h"
#include "views/ViewFunctions.h"

DetailsGridView::DetailsGridView(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
                                 long style, const wxString& name)
    : VDGridControl(parent, id, position, size, style, name)
{
    // Reset puts the placeholder in m_skinName, so the name is set after it.
    Reset();
    m_skinName = name;
    // The grid places its cell area in its own size handler: the columns
    // are fitted once that area has its new size.
    GetGridWindow()->Bind(wxEVT_SIZE, &DetailsGridView::OnCellAreaSize, this);
}

bool DetailsGridView::DeleteSelectedRows()
{
    if (wxWindow* envelope = GetParent())
        envelope->GetEventHandler()->QueueEvent(new wxCommandEvent(wxEVT_MENU, ID_DELETE));
    return true;
}

void DetailsGridView::OnCellRightClick(wxGridEvent& event)
{
    VDGridControl::OnCellRightClick(event);
    ShowSkinContextMenu(this, m_skinName, GetGridWindow()->ClientToScreen(event.GetPosition()), true,
                        wxS("Context"));
}

void DetailsGridView::SendRowEvent(wxEventType type, int row)
{
    // Until SetTools has given a sink, the parent window takes the events.
    wxEvtHandler* envelope = m_eventSink ? m_eventSink : (GetParent() ? GetParent()->GetEventHandler() : nullptr);
    if (row < 0 || !envelope)
        return;
    wxCommandEvent event(type, GetId());
    event.SetEventObject(this);
    event.SetInt(row);
    envelope->ProcessEvent(event);
}

bool DetailsGridView::IsOtherNodesNotice(const wxCommandEvent& event) const
{
    const void* node = event.GetClientData();
    const void* owner = m_contentList ? m_contentList->GetOwner() : nullptr;
    // When the notice names no node or the list has no owner, the answer is false, so callers
    // treat the notice as their own and refresh.
    return node && owner && node != owner;
}

void DetailsGridView::OnCellAreaSize(wxSizeEvent& event)
{
    event.Skip();
    if (m_contentList)
        FitColumnsToWidth();
}
