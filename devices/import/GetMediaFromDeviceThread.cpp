/*
 * Runs one get-media transfer on a worker thread and brings the files into the library.
 * SetProgressData must come before the start, as Entry picks the way from the record: with a
 * driver program the folder it filled is added as it is, else the source is walked folder by
 * folder and FetchFile copies, registers and, if asked, deletes what matches. Totals gather in the
 * shared GetMediaData record. The sink hears of progress through posted events, with the done
 * event last, from OnExit.
 */
#include "devices/import/GetMediaFromDeviceThread.h"

#include "core/AppEvents.h"
#include "core/ContentItem.h"
#include "core/GetMediaData.h"
#include "core/ImportCounts.h"
#include "core/MediaFileTypes.h"
#include "core/NodeControllerServices.h"
#include "core/NodeRegistry.h"
#include "core/ProgramFolders.h"
#include "core/ThreadRegistry.h"
#include "devices/disk/PlainFolder.h"
#include "library/NodeDB.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/log.h>

namespace {

// The view is refreshed when the folder's count plus one is a multiple of
// this, so it does not reload for every item.
const int kRefreshEvery = 15;

} // namespace

// Without a registry or a library node m_library is null, and Entry then goes straight to its
// closing event.
GetMediaFromDeviceThread::GetMediaFromDeviceThread()
    : m_library(dynamic_cast<NodeDB*>(GetNodeRegistry() ? GetNodeRegistry()->GetLibraryNode() : nullptr))
{
}

void GetMediaFromDeviceThread::SetProgressData(GetMediaData* data)
{
    m_data = data;
    m_source = data ? data->m_sourceNode : nullptr;
}

bool GetMediaFromDeviceThread::Cancel()
{
    // Only the registry may touch a thread that might have ended meanwhile.
    if (ThreadRegistry* registry = GetThreadRegistry())
        registry->StopThread(this);
    // True with or without a registry; the loops notice a stop at their next TestDestroy.
    return true;
}

bool GetMediaFromDeviceThread::IsUsingNode(const ZoltNode* node) const
{
    // The null test comes first because m_source or m_library can be null themselves and would
    // match a null node.
    return node && (node == m_source || node == m_library);
}

wxThread::ExitCode GetMediaFromDeviceThread::Entry()
{
    if (m_library && m_data) {
        if (!m_data->GetProgramPath().empty())
            ImportDriverFolder();
        else if (m_source)
            ScanFolder(m_source->GetRootPath());
    }
    // Also after a stop: the view shows what came in until then.
    Post(wxEVT_GET_MEDIA_ITEMS, m_library);
    return 0;
}

void GetMediaFromDeviceThread::OnExit()
{
    // Leaves first, so that whoever handles the done event no longer finds this thread in the
    // registry.
    LeaveRegistry();
    Post(wxEVT_GET_MEDIA_DONE);
}

void GetMediaFromDeviceThread::ScanFolder(const wxString& folder)
{
    // One counter serves the whole recursion and each nested call resets it, so the files of a
    // folder are handled before its subfolders.
    m_folderCount = 0;
    if (folder.empty() || TestDestroy())
        return;
    wxLogNull quiet;
    wxDir dir(folder);
    if (!dir.IsOpened())
        return;
    if (m_sink)
        Post(wxEVT_IMPORT_SCANNING, new wxString(folder));

    wxString name;
    for (bool more = dir.GetFirst(&name, wxString(), wxDIR_FILES); more && !TestDestroy(); more = dir.GetNext(&name)) {
        FetchFile(JoinPath(folder, name));
        // Due at 14 items imported from this folder (14 + 1 = 15), then at 29.
        if ((m_folderCount + 1) % kRefreshEvery == 0)
            PostRefresh();
    }
    for (bool more = dir.GetFirst(&name, wxString(), wxDIR_DIRS); more && !TestDestroy(); more = dir.GetNext(&name)) {
        const wxString path = JoinPath(folder, name);
        if (IsPlainFolder(path))
            ScanFolder(path);
    }
    PostRefresh();
}

wxString GetMediaFromDeviceThread::GetDestinationFolder(int mediaBit, const wxString& path) const
{
    // Recordings go to the program's folder whatever the folder choice.
    return mediaBit == ZoltNode::MASK_MUSIC ? GetRecordingsFolder() : m_data->GetImportFolder(mediaBit, path);
}

void GetMediaFromDeviceThread::FetchFile(const wxString& path)
{
    // The extension lists are disjoint: a file is of one kind at most.
    const int types = m_data->m_mediaTypes;
    int mediaBit;
    // A type of -1 means the file is not of that kind. Kinds the user did not ask for are not
    // tested, and a file matching none is left on the device.
    if ((types & ZoltNode::MASK_MUSIC) && GetAudioFileType(path) != -1)
        mediaBit = ZoltNode::MASK_MUSIC;
    else if ((types & ZoltNode::MASK_PHOTOS) && GetPhotoFileType(path) != -1)
        mediaBit = ZoltNode::MASK_PHOTOS;
    else if ((types & ZoltNode::MASK_VIDEOS) && GetVideoFileType(path) != -1)
        mediaBit = ZoltNode::MASK_VIDEOS;
    else
        return;

    const wxString folder = GetDestinationFolder(mediaBit, path);
    if (folder.empty() || TestDestroy())
        return;
    // Everything of one kind lands in the one folder; a taken name gets a
    // number. A copy that fails (a card pulled out) leaves nothing and
    // deletes nothing.
    wxString target = JoinPath(folder, wxFileName(path).GetFullName());
    // The name may come back numbered, so from here on target names the library's file and path
    // only the one on the device.
    if (!m_library->CopyFromNode(m_source, path, m_source->GetFileSize(path), target, true))
        return;

    const bool remove = m_data->m_deleteAfterCopy;
    switch (mediaBit) {
    case ZoltNode::MASK_MUSIC:
        if (!m_library->HasSongFile(target) && m_library->AddSongFile(target))
            CountImported(mediaBit);
        // The copy is whole, whether or not the library took it.
        if (remove)
            m_source->DeleteSong(path);
        return;
    case ZoltNode::MASK_PHOTOS:
        // Returning here also skips the deletion: a photo the library refuses stays on the device.
        if (m_library->HasPhotoFile(target) || !m_library->AddPhotoFile(target, false))
            return;
        FileIntoAlbum(ContentItem::MEDIA_PHOTO, target);
        CountImported(mediaBit);
        if (remove)
            m_source->DeletePhoto(path);
        break;
    default:
        if (m_library->HasVideoFile(target) || !m_library->AddVideoFile(target))
            return;
        FileIntoAlbum(ContentItem::MEDIA_VIDEO, target);
        CountImported(mediaBit);
        if (remove)
            m_source->DeleteVideo(path);
        break;
    }
    // Reads the copy, since the original may be gone by now. Only photos and videos the library
    // took get here.
    m_data->ScanFileForShareTag(target);
}

void GetMediaFromDeviceThread::ImportDriverFolder()
{
    const wxString folder = m_data->GetImportFolder(ZoltNode::MASK_PHOTOS, wxString());
    if (folder.empty() || TestDestroy())
        return;
    wxLogNull quiet;
    wxDir dir(folder);
    if (!dir.IsOpened())
        return;
    // The driver has put the camera's files there: they are only added.
    const bool videos = (m_data->m_mediaTypes & ZoltNode::MASK_VIDEOS) != 0;
    wxString name;
    for (bool more = dir.GetFirst(&name, wxString(), wxDIR_FILES); more && !TestDestroy(); more = dir.GetNext(&name)) {
        const wxString path = JoinPath(folder, name);
        // Photos are added whatever the media mask says, videos only if asked for. Known files are
        // skipped: with 10 photos there and 4 in the library, 6 are counted.
        if (GetPhotoFileType(path) != -1) {
            if (!m_library->HasPhotoFile(path) && m_library->AddPhotoFile(path, false)) {
                FileIntoAlbum(ContentItem::MEDIA_PHOTO, path);
                CountImported(ZoltNode::MASK_PHOTOS);
            }
        } else if (videos && GetVideoFileType(path) != -1 && !m_library->HasVideoFile(path) &&
                   m_library->AddVideoFile(path)) {
            FileIntoAlbum(ContentItem::MEDIA_VIDEO, path);
            CountImported(ZoltNode::MASK_VIDEOS);
        }
    }
    PostRefresh();
}

void GetMediaFromDeviceThread::FileIntoAlbum(int mediaType, const wxString& path)
{
    const bool photo = mediaType == ContentItem::MEDIA_PHOTO;
    const wxString album = photo ? m_data->GetPhotoAlbumName() : m_data->GetVideoAlbumName();
    // No name, no album: the file is then just in the library.
    if (album.empty())
        return;
    // Only the first item of a run finds the album missing.
    const bool created = m_data->GetAlbumMode() == GetMediaData::ALBUM_NEW && m_library->CreateAlbum(mediaType, album);
    if (photo)
        m_library->AddToPhotoAlbum(album, path);
    else
        m_library->AddToVideoAlbum(album, path);
    NodeControllerServices* controller = GetNodeControllerServices();
    // The controller is told of a new album only after its first file went in.
    if (created && controller)
        controller->AddAlbumItem(m_library, album, mediaType, true);
}

void GetMediaFromDeviceThread::CountImported(int mediaBit)
{
    if (mediaBit == ZoltNode::MASK_PHOTOS)
        ++m_data->m_photos;
    else if (mediaBit == ZoltNode::MASK_VIDEOS)
        ++m_data->m_videos;
    else
        ++m_data->m_songs;
    // Counts this folder's items for the refresh step, while the totals above run over the whole
    // transfer.
    ++m_folderCount;
    if (!m_sink)
        return;
    // A separate copy for the event, so the receiver reads fixed numbers while this thread counts
    // on.
    auto* counts = new ImportCounts;
    counts->m_photos = m_data->m_photos;
    counts->m_videos = m_data->m_videos;
    counts->m_songs = m_data->m_songs;
    Post(wxEVT_IMPORT_COUNTS, counts);
}

void GetMediaFromDeviceThread::PostRefresh()
{
    // After a stop nothing is posted here, as Entry sends a closing refresh anyway.
    if (m_folderCount > 0 && !TestDestroy())
        Post(wxEVT_GET_MEDIA_ITEMS, m_library);
}

void GetMediaFromDeviceThread::Post(const wxEventType& type, void* clientData)
{
    PostMediaRunEvent(m_sink, type, clientData);
}
