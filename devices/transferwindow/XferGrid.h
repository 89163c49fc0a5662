#pragma once
// The transfer window's grid over the window's copy of a node's queue. While
// the transfer runs, row 0 is the item in transfer: it animates and cannot be
// removed. GUI thread.

#include "views/VDGridControl.h"

class ContentList;

class XferGrid : public VDGridControl
{
public:
    XferGrid(wxWindow* parent, wxWindowID id, bool running, const wxPoint& position = wxDefaultPosition,
             const wxSize& size = wxDefaultSize, long style = wxVSCROLL | wxBORDER_NONE,
             const wxString& name = wxS("TransferGrid"));

    // Refuses (false) while the running row is checked; posts
    // wxEVT_TRANSFER_LIST_CHANGED to the parent when no row remains.
    bool DeleteSelectedRows() override;
    // Shows the list (not owned); the grid's table is made on the first call.
    virtual void SetQueue(ContentList* queue);

    void SetTransferRunning();
    void SetTransferStopped();
    bool IsTransferRunning() const { return m_running; }

private:
    void BuildTable();

    ContentList* m_queue = nullptr;
    bool m_running;

    wxDECLARE_CLASS(XferGrid);
};
