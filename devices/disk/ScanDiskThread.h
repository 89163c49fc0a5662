#pragma once
// Walks a disk node's folder tree once, depth first, each folder's files
// before its sub-folders, and appends every photo, video and song it finds to
// the node's lists (songs only when their tags can be read). Dot-files and
// dot-folders are skipped, and symbolic links to folders are not followed.
//
// The top window hears of new items by wxEVT_CONTENT_LIST_UPDATED after a
// file or finished sub-folder whenever a count sits on its batch (15 photos,
// 30 songs, 15 videos), and once at the end unless the scan was stopped.

#include "core/VDThread.h"

#include <wx/string.h>

class ContentList;
class NodeDisk;

class ScanDiskThread : public VDThread
{
public:
    // The lists are the node's; neither they nor the node are owned.
    ScanDiskThread(const wxString& rootFolder, NodeDisk* node, ContentList* photos, ContentList* videos,
                   ContentList* music);

protected:
    ExitCode Entry() override;
    void OnExit() override;

private:
    void ScanFolder(const wxString& folder);
    void AddFile(const wxString& path);
    // The media type whose count sits on its batch, else 0.
    int GetBatchMediaType() const;
    void PostProgress();

    ContentList* m_photos;
    ContentList* m_videos;
    ContentList* m_music;
    NodeDisk* m_node;
    wxString m_rootFolder;
};
