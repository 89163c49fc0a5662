/*
 * Turns a drop into two calls on the strip: one adds the dropped items, the next scrolls and
 * notifies the parent.
 */
#include "views/ThumbnailStripDropTarget.h"

#include "core/ContentList.h"
#include "core/ZoltContentDataObject.h"
#include "views/ThumbnailStrip.h"

ThumbnailStripDropTarget::ThumbnailStripDropTarget(ThumbnailStrip* strip)
    : m_strip(strip), m_data(new ZoltContentDataObject)
{
    // The base class takes ownership and deletes the object; m_data only gives typed access to it.
    SetDataObject(m_data);
}

wxDragResult ThumbnailStripDropTarget::OnData(wxCoord, wxCoord, wxDragResult suggested)
{
    // GetData fills m_data from the drag, so the list must not be read before it succeeds.
    if (!GetData())
        return wxDragNone;
    // The carrier keeps the list; outside files are cloned into the strip.
    ContentList* dropped = m_data->GetContentList(false, true);
    if (!dropped || dropped->GetCount() == 0)
        return wxDragNone;
    m_strip->AddDroppedItems(*dropped);
    m_strip->ShowAddedItems(dropped->GetCount());
    return suggested;
}
