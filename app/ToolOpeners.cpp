#include "app/ToolOpeners.h"

#include "phototools/PhotoToolOpeners.h"

bool ToolOpeners::OpenTool(Tool tool, ContentList* list, wxWindow* parent)
{
    switch (tool) {
    case TOOL_SLIDESHOW:
        return OpenSlideShow(list, parent);
    case TOOL_EDITOR:
        return OpenImageEditor(list, parent);
    default:
        return false;
    }
}
