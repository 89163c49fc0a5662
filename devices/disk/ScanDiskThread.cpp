/*
 * Fills a node's photo, video and song lists from a worker thread. Entry starts the recursion in
 * ScanFolder, which passes regular files to AddFile and then lets PostProgress announce a full
 * batch. TestDestroy is polled between entries, so a stop request unwinds the recursion one level
 * after another. Entry must finish with the lists before it calls OnScanEnded, as they belong to
 * the node.
 */
#include "devices/disk/ScanDiskThread.h"

#include "core/CIPhoto.h"
#include "core/CISong.h"
#include "core/CIVideo.h"
#include "core/ContentList.h"
#include "core/MediaFileTypes.h"
#include "core/ThreadRegistry.h"
#include "devices/disk/NodeDisk.h"
#include "devices/disk/PlainFolder.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/log.h>

namespace {

const int kPhotoBatch = 15;
const int kMusicBatch = 30;
const int kVideoBatch = 15;

// Zero is ruled out first because 0 % batch is 0 and an empty list would count as a full batch.
// With a batch of 15, counts 15 and 30 pass, 0 and 16 do not.
bool IsOnBatch(int count, int batch)
{
    return count != 0 && count % batch == 0;
}

} // namespace

ScanDiskThread::ScanDiskThread(const wxString& rootFolder, NodeDisk* node, ContentList* photos, ContentList* videos,
                               ContentList* music)
    : m_photos(photos), m_videos(videos), m_music(music), m_node(node), m_rootFolder(rootFolder)
{
}

wxThread::ExitCode ScanDiskThread::Entry()
{
    ScanFolder(m_rootFolder);
    // Nothing of the node is touched after it lets go: it may be gone.
    const int mediaType = GetBatchMediaType();
    NodeDisk* node = m_node;
    node->OnScanEnded(this);
    // Posted even when the type is MEDIA_NONE, so a last partial batch, say 7 photos, is still
    // announced.
    if (!TestDestroy())
        NodeDisk::PostListUpdated(node, mediaType);
    return 0;
}

void ScanDiskThread::OnExit()
{
    LeaveRegistry();
}

void ScanDiskThread::ScanFolder(const wxString& folder)
{
    // A folder that cannot be opened is skipped without a log message, and the scan goes on with
    // the next one.
    wxLogNull quiet;
    wxDir dir(folder);
    if (!dir.IsOpened())
        return;

    wxString name;
    for (bool more = dir.GetFirst(&name, wxString(), wxDIR_FILES); more; more = dir.GetNext(&name)) {
        if (TestDestroy())
            return;
        const wxString path = folder + wxFILE_SEP_PATH + name;
        // The listing can hold entries that are not regular files, such as a link whose target is
        // gone; these are passed over.
        if (wxFileName::FileExists(path))
            AddFile(path);
        PostProgress();
    }

    for (bool more = dir.GetFirst(&name, wxString(), wxDIR_DIRS); more; more = dir.GetNext(&name)) {
        if (TestDestroy())
            return;
        const wxString path = folder + wxFILE_SEP_PATH + name;
        if (!IsPlainFolder(path))
            continue;
        ScanFolder(path);
        // The call above also returns early on a stop, so the request is checked again before
        // anything is posted.
        if (TestDestroy())
            return;
        PostProgress();
    }
}

void ScanDiskThread::AddFile(const wxString& path)
{
    // The first matching branch takes the file, so it lands in one list at most. A type the node
    // does not hold falls through to the next test.
    if (m_node->HasPhotos() && GetPhotoFileType(path) != -1) {
        m_photos->Append(new CIPhoto(path), true);
    } else if (m_node->HasVideos() && GetVideoFileType(path) != -1) {
        auto* video = new CIVideo(path);
        m_videos->Append(video, true);
        // Listed whatever its details say; a video without them shows a blank thumbnail.
        video->LoadDetails();
    } else if (m_node->HasMusic() && GetAudioFileType(path) != -1) {
        auto* song = new CISong(path);
        song->SetOwner(m_music->GetOwner());
        // Until Append the song belongs to this function, so one whose details cannot be loaded is
        // deleted here.
        if (song->LoadDetails())
            m_music->Append(song, true);
        else
            delete song;
    }
}

// Reports one type even when several counts sit on their batch: 30 photos and 30 songs give
// MEDIA_PHOTO.
int ScanDiskThread::GetBatchMediaType() const
{
    if (IsOnBatch(m_photos->GetCount(), kPhotoBatch))
        return ContentItem::MEDIA_PHOTO;
    if (IsOnBatch(m_music->GetCount(), kMusicBatch))
        return ContentItem::MEDIA_MUSIC;
    if (IsOnBatch(m_videos->GetCount(), kVideoBatch))
        return ContentItem::MEDIA_VIDEO;
    return ContentItem::MEDIA_NONE;
}

void ScanDiskThread::PostProgress()
{
    const int mediaType = GetBatchMediaType();
    if (mediaType != ContentItem::MEDIA_NONE)
        NodeDisk::PostListUpdated(m_node, mediaType);
}
