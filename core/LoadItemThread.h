#pragma once
// The thumbnail loader of one content list: loads the thumbnails its list
// still lacks, most wanted first, always at 320 x 320 so that one thumbnail
// serves every view size, and posts wxEVT_THUMBNAILS_LOADED to its sink
// after each item a view asked for (a cell on screen), else every five
// items, and once at the end (not when it was stopped). A run
// stops once more than 700 thumbnails are held and the item just loaded was
// not asked for; a view's next request starts a new run.
//
// Made and stopped only by ContentList::StartLoader and StopLoader.

#include "core/VDThread.h"

class ContentList;
class wxEvtHandler;

class LoadItemThread : public VDThread
{
public:
    LoadItemThread(ContentList* list, wxEvtHandler* sink);

protected:
    ExitCode Entry() override;
    // Clears the list's loader and leaves the thread registry.
    void OnExit() override;

private:
    void PostLoaded();

    ContentList* m_list;
    wxEvtHandler* m_sink;
};
