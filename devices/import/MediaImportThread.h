#pragma once
// Brings the user's media files into the library: walks folders (each
// folder's files before its sub-folders, hidden entries and symbolic links to
// folders left out), recognises photos, videos and songs by extension, and
// adds every file the library does not hold yet through the library node.
// With the album option each new item goes into an album or playlist named
// after its folder, except the items lying directly in a standard media
// folder or on the desktop.
//
// It reports to its sink by posted events: wxEVT_IMPORT_SCANNING (heap
// wxString of the folder) as each folder opens, wxEVT_IMPORT_COUNTS (heap
// ImportCounts) after each imported item, wxEVT_REFRESH_CURRENT_VIEW after a
// file when the folder's imported count plus one is a multiple of 15, at the
// end of a folder that imported something and once at the end of the run,
// and wxEVT_MEDIA_IMPORT_DONE from its exit hook (a heap wxString saying why
// files were left out when the library's disk refused them, a full disk
// above all; else no payload). Receivers delete payloads.
//
// Before a folder given to it (or a standard folder) is walked, the library's
// rows of files under it that are gone from disk are dropped with their album
// memberships. A file that cannot be read is skipped and the walk goes on; the run keeps
// a tally of them for the log. Each folder's rows and album memberships are
// committed in one transaction.

#include "core/MediaImportData.h"
#include "core/VDThread.h"
#include "core/WriteFailure.h"

#include <wx/event.h>
#include <wx/string.h>

#include <map>

class NodeDB;

class MediaImportThread : public VDThread
{
public:
    // Finds the library node of the registry; without one nothing is imported.
    MediaImportThread();

    // Both before the start.
    void SetImportData(const MediaImportData& data);
    void SetEventSink(wxEvtHandler* sink) { m_sink = sink; }

protected:
    ExitCode Entry() override;
    void OnExit() override;

private:
    // The pictures, videos and music folders of the media types the skin's
    // main frame offers, in skin order, then the desktop.
    void ScanStandardFolders();
    // The rows of files gone from under folder are dropped, then it is scanned.
    void ScanRoot(const wxString& folder, bool noAlbums);
    void ScanFolder(const wxString& folder, bool noAlbums);
    // Adds the file when it is of a chosen media type and new to the library;
    // a non-empty album name files it there.
    void ImportFile(const wxString& path, const wxString& album);
    // Files the new row into the album of its media type (1, 2 or 3),
    // making the album first when needed.
    void FileItem(int mediaType, const wxString& album, int contentId);
    void CountImported(int mediaBit);
    // What the user is told when the library's file refused writes.
    void DescribeMissedWrites(const WriteFailure& failure);
    void PostRefresh();
    // Nothing without a sink.
    void Post(const wxEventType& type, void* clientData = nullptr);

    NodeDB* m_library;
    MediaImportData m_data;
    // Items imported since the current folder scan began.
    int m_folderCount = 0;
    // The current folder's album id of each media type filed into so far.
    std::map<int, int> m_albumIds;
    int m_unreadable = 0;
    wxString m_problem;
    wxEvtHandler* m_sink = nullptr;
};
