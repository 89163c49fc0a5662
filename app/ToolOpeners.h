#pragma once
// The tool windows of the folders above the views, reached through the
// views' seam: each tool goes to the opener its own folder exports. A tool
// without an opener yet opens nothing. The application publishes one for
// its whole run. GUI thread.

#include "core/PhotoToolServices.h"

class ToolOpeners : public PhotoToolServices
{
public:
    bool OpenTool(Tool tool, ContentList* list, wxWindow* parent) override;
};
