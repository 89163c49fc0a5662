#pragma once
// Takes files from the desktop and the program's own drag lists onto a
// thumbnail strip. GUI thread.

#include <wx/dnd.h>

class ThumbnailStrip;
class ZoltContentDataObject;

class ThumbnailStripDropTarget : public wxDropTarget
{
public:
    explicit ThumbnailStripDropTarget(ThumbnailStrip* strip);

    // Refuses (wxDragNone) data it cannot read or that holds nothing usable.
    wxDragResult OnData(wxCoord x, wxCoord y, wxDragResult suggested) override;

private:
    ThumbnailStrip* m_strip;
    ZoltContentDataObject* m_data;
};
