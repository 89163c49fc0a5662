#pragma once
// What the folders below the application shell (devices, views, web, the
// tools) may ask of the node controller, which lives above them: the tree of
// nodes, the current view and the shut-down state. The node controller
// implements it and publishes itself with SetNodeControllerServices; callers
// reach it through GetNodeControllerServices, null while no controller
// exists (as in tests without one).
//
// Threads: AddAlbumItem may be called from worker threads (the import and
// get-media runs); it hands the change to the GUI thread itself. IsClosing
// may be read from any thread. Everything else is for the GUI thread.

#include <wx/string.h>

class ZoltNode;

class NodeControllerServices
{
public:
    virtual ~NodeControllerServices() = default;

    // Adds an album (or playlist, or video album) item of that name under the
    // node's tree item when mediaType is the current media type and no item
    // of that name exists; expands the node's item when asked.
    virtual void AddAlbumItem(ZoltNode* node, const wxString& albumName, int mediaType, bool expand) = 0;
    // Makes the current view re-read its content unless it shows a list of
    // another media type (0 = any) or of another node (null = any).
    virtual void RefreshCurrentView(int mediaType, ZoltNode* node) = 0;
    // Selects the node's tree item; false when it has none.
    virtual bool SelectNode(ZoltNode* node) = 0;
    // The node's name changed: its tree item takes the new label.
    virtual void UpdateNodeItem(ZoltNode* node) = 0;
    // True once shut-down has begun.
    virtual bool IsClosing() const = 0;
};

NodeControllerServices* GetNodeControllerServices();
// The controller publishes itself (and null when it goes).
void SetNodeControllerServices(NodeControllerServices* services);
