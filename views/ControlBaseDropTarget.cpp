/*
 * Turns a drop into a content list and passes it to the view, refusing it when there is no view,
 * no data or no item.
 */
#include "views/ControlBaseDropTarget.h"

#include "core/ContentList.h"
#include "core/ZoltContentDataObject.h"
#include "views/ControlBase.h"

ControlBaseDropTarget::ControlBaseDropTarget(ControlBase* view)
    : m_view(view), m_data(new ZoltContentDataObject)
{
    SetDataObject(m_data);
}

wxDragResult ControlBaseDropTarget::OnDragOver(wxCoord x, wxCoord y, wxDragResult def)
{
    return m_view ? def : wxDragNone;
}

wxDragResult ControlBaseDropTarget::OnData(wxCoord x, wxCoord y, wxDragResult def)
{
    // GetData fills m_data, so it has to run before the list is read.
    if (!m_view || !GetData())
        return wxDragNone;
    ContentList* dropped = m_data->GetContentList(true, true);
    if (!dropped || dropped->GetCount() == 0)
        return wxDragNone;
    const ContentList* target = m_view->GetContentList();
    // The album is set before OnDropItems, which queues copies of these items.
    if (target && target->GetAlbumFlag() == 1)
        dropped->SetTargetAlbum(target->GetName());
    m_view->OnDropItems(dropped);
    OnLeave();
    return def;
}
