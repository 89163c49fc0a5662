#include "devices/dlna/ScanDLNAServerThread.h"

#include "core/CIPhoto.h"
#include "core/CISong.h"
#include "core/CIVideo.h"
#include "core/ContentList.h"
#include "core/DLNAItemRef.h"
#include "devices/NodeDLNA.h"
#include "devices/disk/NodeDisk.h"
#include "devices/dlna/DlnaGlue.h"

#include <cstring>
#include <vector>

namespace {

const int kPageSize = 50;

// Servers that call their music "Audio" are asked after the usual names.
const char* const kMusicRootNames[] = {"Music", "Audio", nullptr};
const char* const kPhotoRootNames[] = {"Pictures", "Photos", nullptr};
const char* const kVideoRootNames[] = {"Videos", "Video", nullptr};
// "All Audio" goes before "All", which would take any "All ..." child first
// (such as a list of the same songs titled by artist and album).
const char* const kMusicItemNames[] = {"All Music", "All Tracks", "All Audio", "All", nullptr};
const char* const kPhotoItemNames[] = {"All Pictures", "All", nullptr};
const char* const kVideoItemNames[] = {"All Videos", "All Video", "All", nullptr};
// The item container when no name matches: the second child.
const int kFallbackChild = 1;

int FindFirstName(const DlnaObjectRecord* records, int count, const char* const* names)
{
    for (; *names; ++names) {
        const int found = FindChildByTitle(records, count, *names);
        if (found >= 0)
            return found;
    }
    return -1;
}

} // namespace

int FindChildByTitle(const DlnaObjectRecord* records, int count, const char* name)
{
    const size_t length = std::strlen(name);
    for (int i = 0; i < count; ++i) {
        if (std::strncmp(records[i].title, name, length) == 0)
            return i;
    }
    return -1;
}

int MediaTypeOfMime(const char* mimeType)
{
    if (std::strstr(mimeType, "audio") || std::strstr(mimeType, "ogg"))
        return DLNA_CLASS_MUSIC;
    if (std::strstr(mimeType, "image"))
        return DLNA_CLASS_PHOTO;
    if (std::strstr(mimeType, "video"))
        return DLNA_CLASS_VIDEO;
    return DLNA_CLASS_NONE;
}

ScanDLNAServerThread::ScanDLNAServerThread(NodeDLNA* node, ContentList* photos, ContentList* music,
                                           ContentList* videos)
    : m_node(node), m_music(music), m_photos(photos), m_videos(videos)
{
}

bool ScanDLNAServerThread::IsUsingNode(const ZoltNode* node) const
{
    return node == m_node;
}

wxThread::ExitCode ScanDLNAServerThread::Entry()
{
    NodeDLNA* node = m_node;
    DlnaServerRecord* server = node->GetServerRecord();
    std::vector<DlnaObjectRecord> page(kPageSize + 1);
    m_page = page.data();
    m_pagesLeft = kMaxDlnaPagesPerScan;
    int rootCount = 0;
    if (server) {
        server->nextRootIndex = 0;
        const int32_t total = BrowsePage(nullptr);
        rootCount = total < 0 ? -1 : server->nextRootIndex;
    }
    if (server && rootCount >= 0 && !TestDestroy()) {
        // The root page is copied: the item pages reuse the buffer.
        const std::vector<DlnaObjectRecord> root(page.begin(), page.begin() + rootCount);
        ScanKind(root.data(), rootCount, kMusicRootNames, kMusicItemNames, DLNA_CLASS_MUSIC);
        if (!TestDestroy())
            ScanKind(root.data(), rootCount, kPhotoRootNames, kPhotoItemNames, DLNA_CLASS_PHOTO);
        if (!TestDestroy())
            ScanKind(root.data(), rootCount, kVideoRootNames, kVideoItemNames, DLNA_CLASS_VIDEO);
    }
    m_page = nullptr;
    // Nothing of the node is touched after it lets go: it may be gone.
    const bool stopped = TestDestroy();
    node->OnScanEnded(this, !m_cutShort && !stopped);
    // A scan cut short is told too: the views say the lists are incomplete.
    if (server && !stopped && (rootCount >= 0 || m_cutShort))
        NodeDisk::PostListUpdated(node, 0);
    return 0;
}

void ScanDLNAServerThread::OnExit()
{
    LeaveRegistry();
}

void ScanDLNAServerThread::ScanKind(const DlnaObjectRecord* rootPage, int rootCount, const char* const* rootNames,
                                    const char* const* itemNames, int mediaClass)
{
    const bool shown = mediaClass == DLNA_CLASS_MUSIC   ? m_node->HasMusic()
                       : mediaClass == DLNA_CLASS_PHOTO ? m_node->HasPhotos()
                                                        : m_node->HasVideos();
    if (!shown)
        return;
    const int found = FindFirstName(rootPage, rootCount, rootNames);
    if (found >= 0)
        ScanMediaType(rootPage[found], itemNames, mediaClass);
}

void ScanDLNAServerThread::ScanMediaType(const DlnaObjectRecord& mediaContainer, const char* const* names,
                                         int mediaClass)
{
    DlnaObjectRecord container = mediaContainer;
    container.nextChildIndex = 0;
    int32_t n = BrowsePage(&container);
    if (n < 2)
        return;
    int chosen = FindFirstName(m_page, container.nextChildIndex, names);
    if (chosen < 0)
        chosen = kFallbackChild;
    if (chosen >= container.nextChildIndex)
        return;
    // Its next child index carries the paging position.
    DlnaObjectRecord items = m_page[chosen];
    items.nextChildIndex = 0;
    int32_t before = items.nextChildIndex;
    n = BrowsePage(&items);
    ContentList* list = ListOfClass(mediaClass);
    while (!TestDestroy()) {
        const int count = items.nextChildIndex - before;
        if (count <= 0 || n <= 0)
            break;
        for (int i = 0; i < count && !TestDestroy(); ++i) {
            if (MediaTypeOfMime(m_page[i].mimeType) != mediaClass)
                continue;
            if (list->GetCount() >= n)
                break;
            if (m_node->NoteScannedObject(m_page[i].objectId))
                AddItem(m_page[i], mediaClass);
        }
        if (TestDestroy())
            break;
        before = items.nextChildIndex;
        n = BrowsePage(&items);
        PostContentListUpdated();
    }
}

int32_t ScanDLNAServerThread::BrowsePage(DlnaObjectRecord* parent)
{
    if (m_pagesLeft <= 0)
        return DLNA_ERR_NOT_FOUND;
    if (--m_pagesLeft == 0)
        DlnaLogSink("scan", DLNA_LOG_WARN, "%s: the scan ends after %d pages", m_node->GetServerRecord()->serverId,
                    kMaxDlnaPagesPerScan);
    const int32_t answer = DlnaBrowseChildren(m_node->GetServerRecord(), parent, m_page, kPageSize, nullptr);
    if (answer < 0 && answer != DLNA_ERR_NOT_FOUND)
        m_cutShort = true;
    return answer;
}

void ScanDLNAServerThread::AddItem(const DlnaObjectRecord& record, int mediaClass)
{
    const wxString url = wxString::FromUTF8(record.resourceUrl);
    ContentItem* item = mediaClass == DLNA_CLASS_MUSIC   ? static_cast<ContentItem*>(new CISong(url))
                        : mediaClass == DLNA_CLASS_PHOTO ? static_cast<ContentItem*>(new CIPhoto(url))
                                                         : static_cast<ContentItem*>(new CIVideo(url));
    item->SetDlnaItemRef(
        new DLNAItemRef(new DlnaObjectRecord(record), m_node->GetServerRecord(), record.isContainer == 0));
    ContentList* list = ListOfClass(mediaClass);
    // Details first: once in the list the item is the views' to read.
    item->SetOwner(list->GetOwner());
    if (!TestDestroy() && !item->LoadDetails())
        m_cutShort = true;
    list->Append(item, true);
}

ContentList* ScanDLNAServerThread::ListOfClass(int mediaClass) const
{
    return mediaClass == DLNA_CLASS_MUSIC ? m_music : mediaClass == DLNA_CLASS_PHOTO ? m_photos : m_videos;
}

void ScanDLNAServerThread::PostContentListUpdated()
{
    NodeDisk::PostListUpdated(m_node, 0);
}
