#pragma once
// The drop target of a view: content dragged from another view or the node
// tree, or files from the desktop, go to the node of the view's list. A drop
// on an album or playlist gives every item that album as its target, so the
// node adds the transferred items to it. GUI thread.

#include <wx/dnd.h>

class ControlBase;
class ZoltContentDataObject;

class ControlBaseDropTarget : public wxDropTarget
{
public:
    explicit ControlBaseDropTarget(ControlBase* view);

    wxDragResult OnDragOver(wxCoord x, wxCoord y, wxDragResult def) override;
    wxDragResult OnData(wxCoord x, wxCoord y, wxDragResult def) override;

private:
    ControlBase* m_view;
    // Owned by the toolkit's drop target as its data object.
    ZoltContentDataObject* m_data;
};
