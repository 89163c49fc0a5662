#pragma once
// A node's transfer window: the frame "Transfer media to: %s" listing the
// items queued for the node, with Start/Stop Transfer and Remove buttons and
// a drop area for more. Made by the registry's transfer window factory
// (core/NodeRegistry.h) for ZoltNode::ShowTransferWindow.
//
// The transfer thread deletes queue items, so the grid shows the window's own
// copy of the queue, taken again on the GUI thread whenever the node reports a
// change. The node's calls only queue work for the GUI thread; the window
// finds its node by id before each action, so a removed node's window does
// nothing. A tool window that Alt+Tab reaches (ToolFrame), not counted
// among the open tool windows that hold back the views' menus.

#include "core/NodeTransferWindow.h"
#include "ui/ToolFrame.h"

#include <memory>

class ContentList;
class XMLBitmapButton;
class XferGrid;
class ZoltNode;
class wxStaticBitmap;

class NodeTransferStatusDlg : public ToolFrame, public NodeTransferWindow
{
public:
    enum
    {
        ID_FRAME = 123,
        ID_GRID = 1000,
        ID_START_STOP = 2000,
        ID_REMOVE = 2001
    };

    // Not yet created.
    explicit NodeTransferStatusDlg(ZoltNode* target);
    ~NodeTransferStatusDlg() override;

    // Builds the frame 50 pixels right of and below the parent (the top
    // window when null); false when the frame cannot be made.
    bool Create(wxWindow* parent);

    void OpenWindow() override;
    void DestroyWindow() override;
    void SetStopCaption() override;
    void SetStartCaption() override;
    void RefreshQueue(bool start) override;
    void RemoveDoneRow() override;

    XferGrid* GetGrid() const { return m_grid; }
    wxStaticBitmap* GetDropHint() const { return m_dropHint; }
    XMLBitmapButton* GetStartStopButton() const { return m_startStop; }
    XMLBitmapButton* GetRemoveButton() const { return m_remove; }
    bool IsStopping() const { return m_stopping; }

protected:
    wxSize DoGetBestSize() const override { return wxSize(600, 300); }

private:
    // The node, found again by its id; null once it was removed.
    ZoltNode* FindNode() const;
    // Takes a fresh copy of the node's queue into the grid; false without a node.
    bool ShowQueue(bool start);
    void ShowRows();
    // Adds row 0 to the selection.
    void SelectFirstRow();
    void ShowDoneRow();
    void SetButtonsEnabled(bool enabled);
    void SetStartStopText(const wxString& key);
    void StopTransfer();

    void OnClose(wxCloseEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnStartStop(wxCommandEvent& event);
    void OnRemove(wxCommandEvent& event);
    void OnListChanged(wxCommandEvent& event);
    void OnEraseBackground(wxEraseEvent& event) { event.Skip(); }

    XferGrid* m_grid = nullptr;
    XMLBitmapButton* m_startStop = nullptr;
    XMLBitmapButton* m_remove = nullptr;
    wxStaticBitmap* m_dropHint = nullptr;
    bool m_stopping = false;
    const int m_nodeId;
    // What the grid shows: clones of the node's queued items.
    std::unique_ptr<ContentList> m_queue;

    wxDECLARE_CLASS(NodeTransferStatusDlg);
    wxDECLARE_EVENT_TABLE();
};
