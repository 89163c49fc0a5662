#pragma once
// Reads every row of PICTURES into the library node's photo list. It does
// not look at the files: the node drops the row of a photo whose file is gone
// when the photo is shown or used.

#include "core/VDThread.h"

class ContentList;
class LibraryDatabase;
class NodeDB;

class ScanDBThread : public VDThread
{
public:
    // Neither the list, the node nor the database are owned.
    ScanDBThread(ContentList* photos, NodeDB* node, LibraryDatabase* database);

protected:
    ExitCode Entry() override;
    // Lets go of the node, then leaves the thread registry.
    void OnExit() override;

private:
    ContentList* m_photos;
    NodeDB* m_node;
    LibraryDatabase* m_database;
};
