/*
 * Shows a private copy of one node's transfer queue and passes the user's start, stop and remove
 * actions to that node. The node's reports go through CallAfter; on the GUI thread ShowQueue then
 * clones the queue afresh for the grid, and ShowRows picks between the grid and the drop hint.
 * HasQueuedItems is read here as "a transfer is running": the button starts one when it is false,
 * and stopping waits until it turns false.
 */
#include "devices/transferwindow/NodeTransferStatusDlg.h"

#include "core/AppEvents.h"
#include "core/ContentItem.h"
#include "core/ContentList.h"
#include "core/GraphicsFolder.h"
#include "core/NodeRegistry.h"
#include "core/UserInterface.h"
#include "core/ZoltNode.h"
#include "devices/transferwindow/TransferDlgDropTarget.h"
#include "devices/transferwindow/XferGrid.h"
#include "ui/SkinGraphics.h"
#include "ui/VDBitmapSizer.h"
#include "ui/XMLBitmapButton.h"

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/intl.h>
#include <wx/statbmp.h>
#include <wx/utils.h>

#include <set>

namespace {

const wxChar* const BUTTON_BITMAP = wxS("dlg_btn_bottom.png");
// wxTRANSLATE marks the text for extraction and leaves it untranslated, so one constant serves as
// the key for SetText and, through _(), as the caption.
const char* const START_TEXT = wxTRANSLATE("Start Transfer");
const char* const STOP_TEXT = wxTRANSLATE("Stop Transfer");

} // namespace

wxIMPLEMENT_CLASS(NodeTransferStatusDlg, ToolFrame);

// The list event is taken for any id, because the grid and ShowDoneRow post it without a window
// id.
wxBEGIN_EVENT_TABLE(NodeTransferStatusDlg, ToolFrame)
    EVT_CLOSE(NodeTransferStatusDlg::OnClose)
    EVT_SIZE(NodeTransferStatusDlg::OnSize)
    EVT_BUTTON(NodeTransferStatusDlg::ID_START_STOP, NodeTransferStatusDlg::OnStartStop)
    EVT_BUTTON(NodeTransferStatusDlg::ID_REMOVE, NodeTransferStatusDlg::OnRemove)
    EVT_COMMAND(wxID_ANY, wxEVT_TRANSFER_LIST_CHANGED, NodeTransferStatusDlg::OnListChanged)
    EVT_ERASE_BACKGROUND(NodeTransferStatusDlg::OnEraseBackground)
wxEND_EVENT_TABLE()

NodeTransferStatusDlg::NodeTransferStatusDlg(ZoltNode* target) : m_nodeId(target ? target->GetNodeId() : -1)
{
}

// Members are freed before the base class destroys the child windows, so without the explicit
// Destroy the grid would outlive m_queue.
NodeTransferStatusDlg::~NodeTransferStatusDlg()
{
    // Also when the main frame takes its child windows along.
    if (ZoltNode* node = FindNode())
        node->ForgetTransferWindow(this);
    // The grid's table shows the copy: the grid goes first.
    if (m_grid)
        m_grid->Destroy();
}

ZoltNode* NodeTransferStatusDlg::FindNode() const
{
    NodeRegistry* registry = GetNodeRegistry();
    return registry ? registry->FindNodeById(m_nodeId) : nullptr;
}

bool NodeTransferStatusDlg::Create(wxWindow* parent)
{
    ZoltNode* node = FindNode();
    if (!node)
        return false;
    if (!parent)
        parent = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    wxPoint position = wxDefaultPosition;
    if (parent) {
        parent->SetFocus();
        position = parent->GetPosition() + wxPoint(50, 50);
    }
    const wxString title = wxString::Format(_("Transfer media to: %s"), wxGetTranslation(node->GetName()));
    if (!wxFrame::Create(parent, ID_FRAME, title, position, wxSize(600, 300),
                         wxDEFAULT_FRAME_STYLE | wxFRAME_TOOL_WINDOW | wxFRAME_FLOAT_ON_PARENT, wxS("frame")))
        return false;
    if (const GraphicsFolder* folder = GetGraphicsFolderInstance()) {
        if (folder->GetAppIcon().IsOk())
            SetIcon(folder->GetAppIcon());
    }

    auto* sizer = new VDBitmapSizer(wxVERTICAL, this, wxS("TransferGrid"));
    SetSizer(sizer);
    // The grid has to exist before ShowQueue, which gives up without one; its table is made there,
    // on the first SetQueue.
    m_grid = new XferGrid(this, ID_GRID, node->HasQueuedItems());
    ShowQueue(node->HasQueuedItems());

    m_startStop = new XMLBitmapButton(this, ID_START_STOP, BUTTON_BITMAP, START_TEXT, _(START_TEXT), wxS("Dialogs"));
    m_remove = new XMLBitmapButton(this, ID_REMOVE, BUTTON_BITMAP, wxS("Remove"), _("Remove"), wxS("Dialogs"));

    wxBitmap hint;
    LoadSkinBitmap(hint, FindSkinGraphic(wxS("TransferHere.png")));
    m_dropHint = new wxStaticBitmap(this, wxID_ANY, hint);
    m_dropHint->SetBackgroundColour(sizer->GetBackgroundColour());

    // A window owns and deletes its drop target, so the frame, the grid's cell area and the hint
    // get one each.
    SetDropTarget(new TransferDlgDropTarget(m_nodeId));
    m_grid->GetGridWindow()->SetDropTarget(new TransferDlgDropTarget(m_nodeId));
    m_dropHint->SetDropTarget(new TransferDlgDropTarget(m_nodeId));

    // The grid and the hint have equal shares, but ShowRows keeps one of them hidden, and a sizer
    // gives a hidden window no room.
    sizer->Add(m_grid, 1, wxEXPAND);
    sizer->Add(m_dropHint, 1, wxALIGN_CENTER);
    sizer->Add(5, 20);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(m_startStop, 0, wxLEFT | wxALIGN_BOTTOM, 7);
    buttons->Add(m_remove, 0, wxLEFT | wxRIGHT | wxALIGN_BOTTOM, 7);
    sizer->Add(buttons, 0, wxEXPAND);

    // Needs the grid, the hint and both buttons, so it comes after they are made.
    ShowRows();
    buttons->Layout();
    Layout();
    PushBitmapSizerHandlers(this);
    SetFocus();
    m_grid->GetGridWindow()->SetFocus();
    return true;
}

// Clones the node's queue, carries the user's marks over, shows the clone and then frees the old
// one. Items are matched by path, since each copy consists of new objects; an item without an old
// entry keeps the marks it came with. On the first call m_queue is null and the loop does not run.
bool NodeTransferStatusDlg::ShowQueue(bool start)
{
    ZoltNode* node = FindNode();
    if (!node || !m_grid)
        return false;
    // The old copy goes only once the grid shows the new one.
    std::unique_ptr<ContentList> queue(new ContentList);
    node->CopyTransferQueue(*queue);
    // The user's checks and selection stay with their items.
    for (int i = 0; m_queue && i < queue->GetCount(); ++i) {
        ContentItem* item = queue->GetItem(i);
        if (const ContentItem* old = m_queue->FindByPath(item->GetPath())) {
            item->SetChecked(old->IsChecked());
            item->SetSelected(old->IsSelected());
        }
    }
    // With start false while the node still has queued items neither branch runs, so a finished
    // item does not interrupt the animation.
    if (start)
        m_grid->SetTransferRunning();
    else if (!node->HasQueuedItems())
        m_grid->SetTransferStopped();
    m_grid->SetQueue(queue.get());
    m_queue.swap(queue);
    return true;
}

void NodeTransferStatusDlg::SelectFirstRow()
{
    if (!m_queue || m_queue->GetCount() == 0)
        return;
    m_queue->GetItem(0)->SetSelected(true);
    if (m_queue->GetCurrent() < 0)
        m_queue->SetCurrent(0);
    m_grid->SyncSelectionToGrid();
}

void NodeTransferStatusDlg::ShowRows()
{
    const bool rows = m_queue && m_queue->GetCount() > 0;
    m_grid->Show(rows);
    m_dropHint->Show(!rows);
    SetButtonsEnabled(rows);
    Layout();
    // The columns are fitted to the width that Layout has just given the grid.
    m_grid->FitColumnsToWidth();
    Refresh();
}

void NodeTransferStatusDlg::SetButtonsEnabled(bool enabled)
{
    m_startStop->Enable(enabled);
    m_remove->Enable(enabled);
}

void NodeTransferStatusDlg::SetStartStopText(const wxString& key)
{
    m_startStop->SetText(key);
    m_startStop->Refresh();
}

void NodeTransferStatusDlg::OpenWindow()
{
    wxASSERT(wxIsMainThread());
    if (Create(nullptr))
        Show();
}

void NodeTransferStatusDlg::DestroyWindow()
{
    wxASSERT(wxIsMainThread());
    Destroy();
}

// The node calls the four below from any thread, under its lock: the work is
// queued for the GUI thread and dies with the window.

void NodeTransferStatusDlg::SetStopCaption()
{
    CallAfter([this] { SetStartStopText(STOP_TEXT); });
}

void NodeTransferStatusDlg::SetStartCaption()
{
    CallAfter([this] {
        SetStartStopText(START_TEXT);
        // The thread ended: nothing is in transfer any more.
        ZoltNode* node = FindNode();
        // Asked when the queued work runs, not when it was posted: a transfer started in between
        // keeps its animation.
        if (!node || !node->HasQueuedItems())
            m_grid->SetTransferStopped();
    });
}

void NodeTransferStatusDlg::RefreshQueue(bool start)
{
    CallAfter([this, start] {
        if (!ShowQueue(start)) {
            SetButtonsEnabled(false);
            return;
        }
        ShowRows();
        SelectFirstRow();
    });
}

void NodeTransferStatusDlg::RemoveDoneRow()
{
    CallAfter(&NodeTransferStatusDlg::ShowDoneRow);
}

void NodeTransferStatusDlg::ShowDoneRow()
{
    ShowQueue(false);
    if (m_queue && m_queue->GetCount() > 0) {
        // The new first item is the one in transfer.
        m_queue->GetItem(0)->SetLoadPriority(-10);
        SelectFirstRow();
        return;
    }
    // The same event comes from the grid when its last row is removed, so OnListChanged brings up
    // the hint in both cases.
    wxQueueEvent(this, new wxCommandEvent(wxEVT_TRANSFER_LIST_CHANGED));
}

void NodeTransferStatusDlg::OnListChanged(wxCommandEvent&)
{
    ShowRows();
}

void NodeTransferStatusDlg::OnSize(wxSizeEvent& event)
{
    Layout();
    // Size events can arrive while the frame is being created, before the grid exists.
    if (m_grid)
        m_grid->FitColumnsToWidth();
    event.Skip();
}

void NodeTransferStatusDlg::OnStartStop(wxCommandEvent&)
{
    ZoltNode* node = FindNode();
    if (!node)
        return;
    if (node->HasQueuedItems()) {
        StopTransfer();
        return;
    }
    m_grid->SetTransferRunning();
    node->StartTransfer();
    SetStartStopText(STOP_TEXT);
}

// Blocks the GUI thread until the node has nothing queued, checking every half second: a transfer
// that ends after 1.2 seconds is noticed at about 1.5. m_stopping turns away a second stop and
// makes OnClose veto, so a close does not destroy the window during the wait.
void NodeTransferStatusDlg::StopTransfer()
{
    ZoltNode* node = FindNode();
    if (!node || !node->HasQueuedItems() || m_stopping)
        return;
    m_stopping = true;
    {
        BusyScope busy;
        SetButtonsEnabled(false);
        m_grid->SetTransferStopped();
        node->StopTransfer();
        while (node->HasQueuedItems())
            wxMilliSleep(500);
    }
    m_stopping = false;
    ShowQueue(false);
    SetButtonsEnabled(m_queue && m_queue->GetCount() > 0);
    SetStartStopText(START_TEXT);
}

void NodeTransferStatusDlg::OnRemove(wxCommandEvent&)
{
    ZoltNode* node = FindNode();
    if (!node)
        return;
    // The grid refuses to delete while row 0 is checked and the transfer runs, so the transfer is
    // stopped first. The checks survive the fresh copy made by that stop, because ShowQueue
    // restores them by path.
    if (m_grid->IsRowChecked(0))
        StopTransfer();
    // The removed paths are found by difference: with a, b and c before and b left after, a and c
    // go to the node. The grid changes the window's copy alone, so the node has to be told
    // separately.
    std::set<wxString> before;
    for (int i = 0; i < m_queue->GetCount(); ++i)
        before.insert(m_queue->GetItem(i)->GetPath());
    if (m_grid->DeleteSelectedRows()) {
        for (int i = 0; i < m_queue->GetCount(); ++i)
            before.erase(m_queue->GetItem(i)->GetPath());
        wxArrayString removed;
        for (const wxString& path : before)
            removed.Add(path);
        node->RemoveQueuedItems(removed);
    }
    // What the node kept (the item in transfer stays).
    ShowQueue(false);
    ShowRows();
    m_grid->SetFocus();
}

void NodeTransferStatusDlg::OnClose(wxCloseEvent& event)
{
    ZoltNode* node = FindNode();
    if (m_stopping) {
        ShowMessageBox(_("Please wait while stopping transfer"), GetTitle(), wxOK, this);
        event.Veto();
        return;
    }
    // The node lets go of the window first, so that it does not call one being destroyed. Destroy
    // on a frame defers the deletion until pending events are handled.
    if (node)
        node->ForgetTransferWindow(this);
    Destroy();
}
