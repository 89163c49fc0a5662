#pragma once
// Drops onto the node tree: content dragged from the views, an album dragged
// from the tree itself, or files from the desktop, dropped onto a node or an
// album. The item under the pointer is highlighted while the drag moves; a
// drop is handed to the tree's parent as a drop event. GUI thread.

#include <wx/dnd.h>

class ZoltContentDataObject;
class ZoltTreeCtl;

class ZoltTreeDropTarget : public wxDropTarget
{
public:
    explicit ZoltTreeDropTarget(ZoltTreeCtl* tree);

    wxDragResult OnEnter(wxCoord x, wxCoord y, wxDragResult suggested) override;
    wxDragResult OnDragOver(wxCoord x, wxCoord y, wxDragResult suggested) override;
    void OnLeave() override;
    // Refused without an item under the pointer, without usable content, and
    // for an album dropped onto an album. Items dropped onto an album get its
    // label as their target album.
    wxDragResult OnData(wxCoord x, wxCoord y, wxDragResult suggested) override;

private:
    ZoltContentDataObject* m_content;  // owned by the base
    ZoltTreeCtl* m_tree;
};
