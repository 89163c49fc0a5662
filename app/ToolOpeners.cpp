#include "app/ToolOpeners.h"

#include "phototools/PhotoToolOpeners.h"

bool ToolOpeners::OpenTool(Tool tool, ContentList* list, wxWindow* parent)
{
    switch (tool) {
    case TOOL_SLIDESHOW:
        return OpenSlideShow(list, parent);
    case TOOL_PROPERTIES:
        return OpenPhotoProperties(list, parent);
    case TOOL_GEOTAG:
        return OpenGeotag(list, parent);
    default:
        return false;
    }
}
