/*
 * Walks a server's containers in a thread and appends the items it finds to the node's three
 * lists. Entry repeats ScanOnce for as long as the node asks for another round. ScanOnce reads the
 * root, and ScanKinds and ScanKindContainer pick the containers that promise most, which Walk then
 * searches page by page. Every page goes through BrowsePage, which overwrites m_page and draws on
 * one page budget, so whatever is needed later must be copied first. m_walked and m_met, reset for
 * each scan, hold the containers done and the items met.
 */
#include "devices/dlna/ScanDLNAServerThread.h"

#include "core/CIPhoto.h"
#include "core/CISong.h"
#include "core/CIVideo.h"
#include "core/ContentList.h"
#include "core/DLNAItemRef.h"
#include "devices/NodeDLNA.h"
#include "devices/disk/NodeDisk.h"
#include "devices/dlna/DlnaGlue.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

const char* const kRootId = "0";

// Servers that call their music "Audio" are asked after the usual names.
const char* const kMusicRootNames[] = {"Music", "Audio", nullptr};
const char* const kPhotoRootNames[] = {"Pictures", "Photos", nullptr};
const char* const kVideoRootNames[] = {"Videos", "Video", nullptr};
// "All Audio" goes before "All", which would take any "All ..." child first
// (such as a list of the same songs titled by artist and album).
const char* const kMusicItemNames[] = {"All Music", "All Tracks", "All Audio", "All", nullptr};
const char* const kPhotoItemNames[] = {"All Pictures", "All", nullptr};
const char* const kVideoItemNames[] = {"All Videos", "All Video", "All", nullptr};

struct Kind
{
    int mediaClass;
    const char* const* rootNames;
    const char* const* itemNames;
};
const Kind kKinds[] = {
    {DLNA_CLASS_MUSIC, kMusicRootNames, kMusicItemNames},
    {DLNA_CLASS_PHOTO, kPhotoRootNames, kPhotoItemNames},
    {DLNA_CLASS_VIDEO, kVideoRootNames, kVideoItemNames},
};

// The order of the names decides, not that of the records: with the children "All Artists" and
// "All Music", "All Music" is found first because its name is tried before "All".
int FindFirstName(const DlnaObjectRecord* records, int count, const char* const* names)
{
    for (; *names; ++names) {
        const int found = FindChildByTitle(records, count, *names);
        if (found >= 0)
            return found;
    }
    return -1;
}

// Folds ASCII letters only. A text shorter than start fails at its terminator, so nothing past its
// end is read.
bool StartsWithNoCase(const char* text, const char* start)
{
    for (; *start; ++text, ++start) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(*text) != lower(*start))
            return false;
    }
    return true;
}

// The class serves as a shift count here and as an index into m_met, so DLNA_CLASS_NONE has to be
// sorted out before either use.
int Bit(int mediaClass)
{
    return 1 << mediaClass;
}

} // namespace

// The name is matched as the beginning of a title, so "Video" also finds "Videos"; items are
// passed over whatever their title.
int FindChildByTitle(const DlnaObjectRecord* records, int count, const char* name)
{
    for (int i = 0; i < count; ++i) {
        if (records[i].isContainer && StartsWithNoCase(records[i].title, name))
            return i;
    }
    return -1;
}

int MediaTypeOfMime(const char* mimeType)
{
    // Ogg is tested along with audio because application/ogg does not name a kind.
    if (std::strstr(mimeType, "audio") || std::strstr(mimeType, "ogg"))
        return DLNA_CLASS_MUSIC;
    if (std::strstr(mimeType, "image"))
        return DLNA_CLASS_PHOTO;
    if (std::strstr(mimeType, "video"))
        return DLNA_CLASS_VIDEO;
    return DLNA_CLASS_NONE;
}

int MediaClassOfObject(const DlnaObjectRecord& record)
{
    if (record.isContainer)
        return DLNA_CLASS_NONE;
    const std::pair<const char*, int> classes[] = {
        {"object.item.audioItem", DLNA_CLASS_MUSIC},
        {"object.item.imageItem", DLNA_CLASS_PHOTO},
        {"object.item.videoItem", DLNA_CLASS_VIDEO},
    };
    // The beginning is enough, as servers add subclasses: object.item.audioItem.musicTrack is
    // music. The MIME type decides only when no class fits.
    for (const auto& each : classes) {
        if (StartsWithNoCase(record.upnpClass, each.first))
            return each.second;
    }
    return MediaTypeOfMime(record.mimeType);
}

ScanDLNAServerThread::ScanDLNAServerThread(NodeDLNA* node, ContentList* photos, ContentList* music,
                                           ContentList* videos, bool onlyWhenChanged)
    : m_node(node), m_onlyWhenChanged(onlyWhenChanged), m_music(music), m_photos(photos), m_videos(videos)
{
}

bool ScanDLNAServerThread::TakeUpdateId()
{
    uint32_t id = 0;
    // A server that does not tell it is browsed when asked to be.
    const bool changed =
        DlnaGetSystemUpdateId(m_node->GetServerRecord(), &id) == 0 && m_node->TakeUpdateId(id);
    return changed || !m_onlyWhenChanged;
}

bool ScanDLNAServerThread::IsUsingNode(const ZoltNode* node) const
{
    return node == m_node;
}

// Each round is one scan. OnScanEnded may rewrite m_onlyWhenChanged, which then holds for the
// round that follows.
wxThread::ExitCode ScanDLNAServerThread::Entry()
{
    NodeDLNA* node = m_node;
    for (;;) {
        bool tell = false;
        const DlnaScanEnd end = ScanOnce(tell);
        const bool stopped = TestDestroy();
        const bool again = node->OnScanEnded(this, end, stopped, m_onlyWhenChanged);
        // Nothing of the node is touched after it lets go: it may be gone.
        if (tell && !stopped)
            NodeDisk::PostListUpdated(node, 0);
        if (!again)
            return 0;
    }
}

DlnaScanEnd ScanDLNAServerThread::ScanOnce(bool& tell)
{
    NodeDLNA* node = m_node;
    DlnaServerRecord* server = node->GetServerRecord();
    if (server && !TakeUpdateId()) {
        // Nothing changed: the last scan's end stands. The views hear of the
        // end, which they showed as loading meanwhile.
        tell = true;
        return node->GetScanEnd();
    }
    m_cutShort = false;
    // Starting with no container marked lets a repeated scan look into all of them again; known
    // items are held back by NoteScannedObject.
    m_walked.clear();
    std::fill(std::begin(m_met), std::end(m_met), 0);
    std::vector<DlnaObjectRecord> page(kDlnaScanPageSize + 1);
    m_page = page.data();
    m_pagesLeft = kMaxDlnaPagesPerScan;
    int rootCount = 0;
    if (server) {
        // Counting starts at 0, so after the call the index equals the number of records on the
        // first root page.
        server->nextRootIndex = 0;
        const int32_t total = BrowsePage(nullptr);
        rootCount = total < 0 ? -1 : server->nextRootIndex;
    }
    if (server && rootCount >= 0 && !TestDestroy()) {
        // The root page is copied: the item pages reuse the buffer.
        const std::vector<DlnaObjectRecord> root(page.begin(), page.begin() + rootCount);
        ScanKinds(root.data(), rootCount);
    }
    // The buffer is local to this call, so the pointer must not outlive it.
    m_page = nullptr;
    // A stopped scan counts as unanswered, so a node that lives on scans again at its next load.
    if (TestDestroy())
        return DlnaScanEnd::Unanswered;
    // A scan cut short is told too: the views say the lists are incomplete.
    tell = server && (rootCount >= 0 || m_cutShort);
    // An unanswered request outranks the ceiling, because only that end makes the node try again.
    return m_cutShort ? DlnaScanEnd::Unanswered : m_pagesLeft <= 0 ? DlnaScanEnd::PageCeiling : DlnaScanEnd::Whole;
}

void ScanDLNAServerThread::OnExit()
{
    LeaveRegistry();
}

// Kinds with a container of their own at the root are scanned there first, and the root is walked
// only for the rest. With "Music" and "Pictures" but no video container, videos are homeless: they
// are taken while the first two are scanned, then looked for from the root, where m_walked spares
// the containers already done.
void ScanDLNAServerThread::ScanKinds(const DlnaObjectRecord* rootPage, int rootCount)
{
    int shown = 0;
    shown |= m_node->HasMusic() ? Bit(DLNA_CLASS_MUSIC) : 0;
    shown |= m_node->HasPhotos() ? Bit(DLNA_CLASS_PHOTO) : 0;
    shown |= m_node->HasVideos() ? Bit(DLNA_CLASS_VIDEO) : 0;
    int containers[3];
    // The kinds without a container of their own are taken wherever met.
    int homeless = 0;
    for (int k = 0; k < 3; ++k) {
        containers[k] = (shown & Bit(kKinds[k].mediaClass)) ? FindFirstName(rootPage, rootCount, kKinds[k].rootNames)
                                                             : -1;
        if (containers[k] < 0)
            homeless |= shown & Bit(kKinds[k].mediaClass);
    }
    for (int k = 0; k < 3 && !IsOver(); ++k) {
        if (containers[k] >= 0)
            ScanKindContainer(rootPage[containers[k]], kKinds[k].itemNames, kKinds[k].mediaClass,
                              Bit(kKinds[k].mediaClass) | homeless);
    }
    if (homeless && !IsOver())
        Walk(kRootId, homeless);
}

// Tries a child such as "All Music" first, which may list everything without a walk through albums
// and artists. The whole container is walked only if that child is missing or yields no item of
// this kind.
void ScanDLNAServerThread::ScanKindContainer(const DlnaObjectRecord& container, const char* const* itemNames,
                                             int mediaClass, int wanted)
{
    // A copy with its index at 0, since browsing moves the index on.
    DlnaObjectRecord first = container;
    first.nextChildIndex = 0;
    if (BrowsePage(&first) <= 0) {
        // Empty, or not answered: nothing to walk.
        m_walked.insert(container.objectId);
        return;
    }
    const int chosen = FindFirstName(m_page, first.nextChildIndex, itemNames);
    if (chosen >= 0) {
        const int metBefore = m_met[mediaClass];
        // Its page is overwritten by the walk.
        const std::string allId = m_page[chosen].objectId;
        Walk(allId.c_str(), wanted);
        // Items met are counted, not items added: in a repeated scan they may all be known
        // already, and the child has still proved to be the right one.
        if (m_met[mediaClass] > metBefore) {
            // The rest of the container views the same items otherwise.
            m_walked.insert(container.objectId);
            return;
        }
    }
    if (!IsOver())
        Walk(container.objectId, wanted);
}

// Goes depth first with a list of its own instead of recursion, so deep nesting costs no stack.
// Items whose class is not in wanted are skipped, but containers are always followed.
void ScanDLNAServerThread::Walk(const char* containerId, int wanted)
{
    // Ids only: a server may hold many thousands of containers.
    std::vector<std::string> pending{containerId};
    while (!pending.empty() && !IsOver()) {
        DlnaObjectRecord parent = {};
        parent.isContainer = 1;
        const std::string id = std::move(pending.back());
        pending.pop_back();
        // Marking the id before browsing stops loops between containers and second visits. An id
        // too long for the record is skipped, since a shortened one would name another object.
        if (!m_walked.insert(id).second || id.size() >= sizeof parent.objectId)
            continue;
        std::memcpy(parent.objectId, id.c_str(), id.size() + 1);
        std::vector<std::string> inside;
        while (!IsOver()) {
            const int32_t before = parent.nextChildIndex;
            const int32_t n = BrowsePage(&parent);
            // The advance of the index tells how many records this page holds; the return value
            // serves only to spot an empty or failed answer.
            const int count = parent.nextChildIndex - before;
            if (n <= 0 || count <= 0)
                break;
            // Tests for a stop alone, not IsOver, so that the items of the last page the budget
            // allows are still taken.
            for (int i = 0; i < count && !TestDestroy(); ++i) {
                const DlnaObjectRecord& record = m_page[i];
                if (record.isContainer) {
                    inside.push_back(record.objectId);
                    continue;
                }
                const int mediaClass = MediaClassOfObject(record);
                if (mediaClass == DLNA_CLASS_NONE || !(wanted & Bit(mediaClass)))
                    continue;
                // Counted before the duplicate check, because ScanKindContainer wants to know what
                // was met, new or not.
                ++m_met[mediaClass];
                if (m_node->NoteScannedObject(record))
                    AddItem(record, mediaClass);
            }
            if (TestDestroy())
                break;
            PostContentListUpdated();
            // The glue fills whole pages until the container ends.
            if (count < kDlnaScanPageSize)
                break;
        }
        // Added in reverse, because the back is taken next: children A, B, C go in as C, B, A, and
        // A is walked first.
        pending.insert(pending.end(), inside.rbegin(), inside.rend());
    }
}

// Fetches the next page of the parent's children into m_page, or of the root's when parent is
// null. The budget covers the whole scan, and once it is spent the call is refused without a
// request.
int32_t ScanDLNAServerThread::BrowsePage(DlnaObjectRecord* parent)
{
    if (m_pagesLeft <= 0)
        return DLNA_ERR_NOT_FOUND;
    if (--m_pagesLeft == 0)
        DlnaLogSink("scan", DLNA_LOG_WARN, "%s: the scan ends after %d pages", m_node->GetServerRecord()->serverId,
                    kMaxDlnaPagesPerScan);
    const int32_t answer = DlnaBrowseChildren(m_node->GetServerRecord(), parent, m_page, kDlnaScanPageSize, nullptr);
    // An object the server does not find is no reason to repeat the scan; other errors mark it as
    // cut short.
    if (answer < 0 && answer != DLNA_ERR_NOT_FOUND)
        m_cutShort = true;
    return answer;
}

bool ScanDLNAServerThread::IsOver()
{
    return m_pagesLeft <= 0 || TestDestroy();
}

void ScanDLNAServerThread::AddItem(const DlnaObjectRecord& record, int mediaClass)
{
    const wxString url = wxString::FromUTF8(record.resourceUrl);
    ContentItem* item = mediaClass == DLNA_CLASS_MUSIC   ? static_cast<ContentItem*>(new CISong(url))
                        : mediaClass == DLNA_CLASS_PHOTO ? static_cast<ContentItem*>(new CIPhoto(url))
                                                         : static_cast<ContentItem*>(new CIVideo(url));
    // The item gets its own copy of the record, as the one passed in lies in the page buffer that
    // the next browse overwrites.
    item->SetDlnaItemRef(
        new DLNAItemRef(new DlnaObjectRecord(record), m_node->GetServerRecord(), record.isContainer == 0));
    ContentList* list = ListOfClass(mediaClass);
    // Details first: once in the list the item is the views' to read.
    item->SetOwner(list->GetOwner());
    // An item whose details fail is still listed, but the scan counts as cut short. Once a stop is
    // asked for, the details are left out to end sooner.
    if (!TestDestroy() && !item->LoadDetails())
        m_cutShort = true;
    list->Append(item, true);
}

ContentList* ScanDLNAServerThread::ListOfClass(int mediaClass) const
{
    return mediaClass == DLNA_CLASS_MUSIC ? m_music : mediaClass == DLNA_CLASS_PHOTO ? m_photos : m_videos;
}

// Sent after each page, so that the views can show items while the scan is still running.
void ScanDLNAServerThread::PostContentListUpdated()
{
    NodeDisk::PostListUpdated(m_node, 0);
}
