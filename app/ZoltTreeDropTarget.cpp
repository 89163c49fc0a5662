/*
 * Turns wxWidgets' drag callbacks into calls on the node tree: moves go to DragOverHit, and an
 * accepted drop becomes a tree event with the item and its content. Leaving, refusing and
 * finishing all end in EndDragOver.
 */
#include "app/ZoltTreeDropTarget.h"

#include "app/ZoltTreeCtl.h"
#include "app/ZoltTreeCtlEvent.h"
#include "core/ContentList.h"
#include "core/ZoltContentDataObject.h"

ZoltTreeDropTarget::ZoltTreeDropTarget(ZoltTreeCtl* tree)
    : wxDropTarget(new ZoltContentDataObject), m_tree(tree)
{
    m_content = static_cast<ZoltContentDataObject*>(GetDataObject());
}

wxDragResult ZoltTreeDropTarget::OnEnter(wxCoord x, wxCoord y, wxDragResult suggested)
{
    return OnDragOver(x, y, suggested);
}

wxDragResult ZoltTreeDropTarget::OnDragOver(wxCoord, wxCoord y, wxDragResult suggested)
{
    m_tree->DragOverHit(y);
    return suggested;
}

void ZoltTreeDropTarget::OnLeave()
{
    m_tree->EndDragOver();
}

wxDragResult ZoltTreeDropTarget::OnData(wxCoord, wxCoord y, wxDragResult suggested)
{
    ZoltTreeItem* item = m_tree->DragOverHit(y);
    // GetData fills m_content from the drag source, so it has to succeed before the list is asked
    // for; without an item neither happens.
    ContentList* list = item && GetData() ? m_content->GetContentList(true, true) : nullptr;
    const bool ontoAlbum = item && item->GetLevel() == 2;
    if (!list || list->GetCount() == 0 || (ontoAlbum && m_content->IsAlbum())) {
        OnLeave();
        return wxDragNone;
    }
    if (ontoAlbum)
        list->SetTargetAlbum(item->GetLabel());
    m_tree->SendTreeEvent(wxEVT_COMMAND_ZOLTTREE_DROP, item, list);
    OnLeave();
    return suggested;
}
