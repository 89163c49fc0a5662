#pragma once
// Drops on a node's transfer window: accepted items join the node's queue (a
// running transfer takes them at once); photos always, videos only from disk
// nodes and when the node shows videos, songs when it shows music. The node
// is found again by its id at every drag, so a removed node takes nothing.
// GUI thread.

#include <wx/dnd.h>

class ContentList;
class ZoltContentDataObject;
class ZoltNode;

class TransferDlgDropTarget : public wxDropTarget
{
public:
    explicit TransferDlgDropTarget(int nodeId);

    wxDragResult OnDragOver(wxCoord x, wxCoord y, wxDragResult def) override;
    wxDragResult OnData(wxCoord x, wxCoord y, wxDragResult def) override;
    // Whether every item of the list may go to the node; true for an empty list.
    static bool CanAccept(ZoltNode* target, const ContentList* list);

private:
    ZoltNode* FindTarget() const;

    const int m_nodeId;
    ZoltContentDataObject* m_data;
};
