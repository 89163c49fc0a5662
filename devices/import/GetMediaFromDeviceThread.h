#pragma once
// Fetches photos, videos and recordings from a card, drive or camera into
// the library, as the node controller's GetMediaData record says.
//
// Device way (no driver program): walks the source node's whole tree (each
// folder's files before its sub-folders, hidden entries and symbolic links to
// folders left out), copies every file of a chosen kind through the nodes'
// item streams into one destination folder per kind (never overwriting: a
// taken name gets a number), adds it to the library, files it into the
// chosen album, deletes the source when asked, and records copied photos
// and videos that carry the camera's share tag.
// Camera way (a driver program, already run by the controller): only adds
// the photos and videos lying directly in the photo destination folder.
//
// It posts to its sink: wxEVT_IMPORT_SCANNING (heap wxString of the folder)
// as each folder of the device opens, wxEVT_IMPORT_COUNTS (heap ImportCounts)
// after each counted item, wxEVT_GET_MEDIA_ITEMS (the library node) after a
// file when the folder's count plus one is a multiple of 15, at the end of a
// folder that counted something and once at the end of the run, also after
// a stop, and wxEVT_GET_MEDIA_DONE from its exit hook. Receivers delete
// payloads. The record must stay untouched by others while the run uses it.

#include "core/VDThread.h"

#include <wx/event.h>
#include <wx/string.h>

class GetMediaData;
class NodeDB;

class GetMediaFromDeviceThread : public VDThread
{
public:
    // Finds the library node of the registry; without one nothing is fetched.
    GetMediaFromDeviceThread();

    // Both before the start; the record is not owned.
    void SetProgressData(GetMediaData* data);
    void SetEventSink(wxEvtHandler* sink) { m_sink = sink; }

    // Stops the run through the thread registry and returns once it ended.
    bool Cancel();

    // The source node and the library.
    bool IsUsingNode(const ZoltNode* node) const override;

protected:
    ExitCode Entry() override;
    void OnExit() override;

private:
    void ScanFolder(const wxString& folder);
    // Copies one device file of a chosen kind in and does its bookkeeping.
    void FetchFile(const wxString& path);
    // Where a fetched file of the mask bit goes; empty when nowhere.
    wxString GetDestinationFolder(int mediaBit, const wxString& path) const;
    void ImportDriverFolder();
    // Into the record's album of the media type (1 photo, 2 video); a new
    // album made here gets its tree entry.
    void FileIntoAlbum(int mediaType, const wxString& path);
    void CountImported(int mediaBit);
    void PostRefresh();
    void Post(const wxEventType& type, void* clientData = nullptr);

    NodeDB* m_library;
    GetMediaData* m_data = nullptr;
    // Read by IsUsingNode from other threads; fixed before the start.
    ZoltNode* m_source = nullptr;
    // Items counted since the current folder scan began.
    int m_folderCount = 0;
    wxEvtHandler* m_sink = nullptr;
};
