#pragma once
// A node's transfer window: the frame "Transfer media to: %s" listing the
// items queued for the node, with Start/Stop Transfer and Remove buttons.
// Made by the registry's transfer window factory (core/NodeRegistry.h) for
// ZoltNode::ShowTransferWindow.

#include "core/NodeTransferWindow.h"

#include <wx/frame.h>

class ZoltNode;

class NodeTransferStatusDlg : public wxFrame, public NodeTransferWindow
{
public:
    // Not yet created.
    explicit NodeTransferStatusDlg(ZoltNode* target);

    // Builds the frame with the node's name in its title.
    bool Create(wxWindow* parent);

    void OpenWindow() override;
    void DestroyWindow() override;
    void SetStopCaption() override;
    void SetStartCaption() override;
    void RefreshQueue(bool start) override;
    void RemoveDoneRow() override;
};
