/*
 * Keeps an ordered array of item pointers behind one mutex and coordinates it with a background
 * thumbnail loader. The loader takes items through BeginLoad and EndLoad; between the two
 * m_loading names the item in use, and removal from an owning list waits on m_loadDone until it is
 * released. A view brackets its painting with ClearHighLoadPriority and ResumeLoading, which hold
 * the loader back through m_marking and may start a new run. Methods ending in Locked expect
 * m_lock to be held already, since the public ones take it themselves. A separate map of live
 * lists lets FindLive check an address without touching the memory behind it.
 */
#include "core/ContentList.h"

#include "core/ContentItem.h"
#include "core/LoadItemThread.h"
#include "core/ThreadRegistry.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <unordered_map>

namespace {

// Guards LiveLists only; the items of a list are under that list's own m_lock.
std::mutex g_liveLock;
// Every list that exists, with its serial.
std::unordered_map<const ContentList*, long>& LiveLists()
{
    // Created on first use, so a list constructed during static initialisation finds the map
    // ready. Callers hold g_liveLock.
    static std::unordered_map<const ContentList*, long> lists;
    return lists;
}

long NextSerial()
{
    // Raised before it is read, so the first serial is 1. Being atomic, it gives two threads that
    // build lists at once different numbers.
    static std::atomic<long> last{0};
    return ++last;
}

// A new loader run frees thumbnails while more than this many are held...
const int kMaxThumbnails = 700;
// ...down to this many.
const int kThumbnailsAfterEviction = 695;
// How long the loader waits for a view to finish marking the cells it
// shows; a view that never ends its marking only delays the loader once.
const int kMarkingWaitMs = 1000;

} // namespace

// Both conditions are bound to m_lock: waiting on either releases the lock that guards the items
// and takes it again before returning.
ContentList::ContentList()
    : m_loadDone(m_lock), m_marked(m_lock), m_serial(NextSerial())
{
    std::lock_guard<std::mutex> lock(g_liveLock);
    LiveLists()[this] = m_serial;
}

ContentList::ContentList(ZoltNode* owner)
    : ContentList()
{
    m_owner = owner;
}

// The order matters. Leaving the map first makes FindLive answer null from here on; the temp
// copies go while the items still exist, and Clear deletes owned items last.
ContentList::~ContentList()
{
    {
        std::lock_guard<std::mutex> lock(g_liveLock);
        LiveLists().erase(this);
    }
    // A loader left running would walk a list that is gone.
    StopLoader();
    if (m_removeTempCopies) {
        wxMutexLocker lock(m_lock);
        for (ContentItem* item : m_items)
            item->RemoveTempFile();
    }
    Clear();
}

// The address is only compared as a key, never dereferenced, so a stale one is fine. The serial
// catches reuse: if list 7 is gone and list 12 now sits at its address, a lookup with 7 finds the
// entry, sees 12 and returns null.
ContentList* ContentList::FindLive(const void* address, long serial)
{
    std::lock_guard<std::mutex> lock(g_liveLock);
    const auto found = LiveLists().find(static_cast<const ContentList*>(address));
    if (found == LiveLists().end() || found->second != serial)
        return nullptr;
    return const_cast<ContentList*>(found->first);
}

// The lock covers the lookup only; the returned pointer is good for as long as the item itself is
// kept alive.
ContentItem* ContentList::GetItem(int index) const
{
    wxMutexLocker lock(m_lock);
    if (index < 0 || index >= static_cast<int>(m_items.size()))
        return nullptr;
    return m_items[index];
}

int ContentList::GetCount() const
{
    wxMutexLocker lock(m_lock);
    return static_cast<int>(m_items.size());
}

// Returns a copy of the array, so the caller can walk it without the lock while other threads
// append.
std::vector<ContentItem*> ContentList::GetItems() const
{
    wxMutexLocker lock(m_lock);
    return m_items;
}

int ContentList::IndexOf(const ContentItem* item) const
{
    wxMutexLocker lock(m_lock);
    const auto it = std::find(m_items.begin(), m_items.end(), item);
    return it == m_items.end() ? -1 : static_cast<int>(it - m_items.begin());
}

ContentItem* ContentList::FindById(int id) const
{
    wxMutexLocker lock(m_lock);
    for (ContentItem* item : m_items) {
        if (item->GetId() == id)
            return item;
    }
    return nullptr;
}

ContentItem* ContentList::FindByPath(const wxString& path) const
{
    wxMutexLocker lock(m_lock);
    return FindByPathLocked(path);
}

// Shared by Add and FindDuplicate, which already hold m_lock; calling FindByPath there would lock
// a non-recursive mutex twice.
ContentItem* ContentList::FindByPathLocked(const wxString& path) const
{
    for (ContentItem* item : m_items) {
        if (item->GetPath() == path)
            return item;
    }
    return nullptr;
}

// Both lookups run under one lock, so they see the same array. The current path wins; the previous
// path is tried only when it is not empty.
ContentItem* ContentList::FindDuplicate(const ContentItem* item) const
{
    wxMutexLocker lock(m_lock);
    ContentItem* found = FindByPathLocked(item->GetPath());
    if (!found && !item->GetPreviousPath().empty())
        found = FindByPathLocked(item->GetPreviousPath());
    return found;
}

int ContentList::CountSelected(int mediaType) const
{
    wxMutexLocker lock(m_lock);
    // Selected items of other media types are not counted.
    const int type = mediaType == 0 ? m_mediaType : mediaType;
    return static_cast<int>(std::count_if(m_items.begin(), m_items.end(), [type](const ContentItem* item) {
        return item->GetMediaType() == type && item->IsSelected();
    }));
}

int ContentList::CountThumbnails() const
{
    wxMutexLocker lock(m_lock);
    return static_cast<int>(
        std::count_if(m_items.begin(), m_items.end(), [](const ContentItem* item) { return item->HasThumbnail(); }));
}

// Check and append share one lock, so two threads adding the same path cannot both pass the check.
// An item at b.jpg whose previous path is a.jpg is refused while a.jpg is held; the previous paths
// of held items are not compared.
bool ContentList::Add(ContentItem* item, bool setOwner)
{
    wxMutexLocker lock(m_lock);
    if (!lock.IsOk())
        return false;
    if (!m_allowDuplicates) {
        if (FindByPathLocked(item->GetPath()))
            return false;
        if (!item->GetPreviousPath().empty() && FindByPathLocked(item->GetPreviousPath()))
            return false;
    }
    AppendLocked(item, setOwner);
    return true;
}

bool ContentList::Append(ContentItem* item, bool setOwner)
{
    wxMutexLocker lock(m_lock);
    if (!lock.IsOk())
        return false;
    AppendLocked(item, setOwner);
    return true;
}

void ContentList::AppendLocked(ContentItem* item, bool setOwner)
{
    m_items.push_back(item);
    // Unchanged owners are not written: another list's loader may be reading
    // them.
    if (setOwner && m_owner && item->GetOwner() != m_owner)
        item->SetOwner(m_owner);
}

// Common path of RemoveAt, Remove and Detach. An index of -1, as IndexOf gives for an unknown
// item, yields null, and so does an empty cell.
ContentItem* ContentList::TakeAt(int index)
{
    wxMutexLocker lock(m_lock);
    if (index < 0 || index >= static_cast<int>(m_items.size()) || !m_items[index])
        return nullptr;
    // The pointer, not the index, identifies the item across the wait, which gives up m_lock.
    ContentItem* taken = m_items[index];
    if (m_ownsItems)
        WaitWhileLoading(taken);
    // The wait let others in; find the item again.
    const auto it = std::find(m_items.begin(), m_items.end(), taken);
    if (it == m_items.end())
        return nullptr;
    // Recomputed because the cell may have moved: if the item was at 5 and cell 2 was removed
    // during the wait, it is now at 4, and m_current must be compared with 4.
    index = static_cast<int>(it - m_items.begin());
    m_items.erase(it);
    if (m_current == index)
        m_current = -1;
    return taken;
}

// The delete runs after TakeAt has released m_lock. When nothing was taken, removed is null and
// the delete does nothing.
void ContentList::RemoveAt(int index)
{
    ContentItem* removed = TakeAt(index);
    if (m_ownsItems)
        delete removed;
}

bool ContentList::Remove(ContentItem* item)
{
    const int index = IndexOf(item);
    if (index < 0)
        return false;
    RemoveAt(index);
    return true;
}

bool ContentList::Detach(ContentItem* item)
{
    return TakeAt(IndexOf(item)) != nullptr;
}

// The array is emptied under the lock and the items are deleted outside it. As the lock is held
// from the end of the wait to the swap, the loader cannot pick another item in between; later it
// finds an empty list.
void ContentList::Clear()
{
    std::vector<ContentItem*> removed;
    {
        wxMutexLocker lock(m_lock);
        if (m_ownsItems)
            WaitWhileLoading(nullptr);
        removed.swap(m_items);
        m_current = -1;
    }
    if (m_ownsItems) {
        for (ContentItem* item : removed)
            delete item;
    }
}

// A null item waits for whatever is being loaded, otherwise only a load of that item counts. The
// loop rechecks after each wake-up, since a wake-up may be spurious or the loader may already have
// begun another item. Wait releases m_lock, so callers must not rely on what they read from the
// array before.
void ContentList::WaitWhileLoading(const ContentItem* item)
{
    while (m_loading && (!item || m_loading == item))
        m_loadDone.Wait();
}

void ContentList::SetAllSelected(bool selected)
{
    wxMutexLocker lock(m_lock);
    for (ContentItem* item : m_items)
        item->SetSelected(selected);
}

void ContentList::SetAllChecked(bool checked)
{
    wxMutexLocker lock(m_lock);
    for (ContentItem* item : m_items)
        item->SetChecked(checked);
}

bool ContentList::AreAllChecked(bool checked) const
{
    wxMutexLocker lock(m_lock);
    return std::all_of(m_items.begin(), m_items.end(),
                       [checked](const ContentItem* item) { return item->IsChecked() == checked; });
}

void ContentList::ClearPlaying()
{
    wxMutexLocker lock(m_lock);
    for (ContentItem* item : m_items)
        item->SetPlaying(false);
}

void ContentList::SetPlaying(const ContentItem* playing)
{
    // Null leaves the present marks as they are; ClearPlaying is the way to remove them.
    if (!playing)
        return;
    wxMutexLocker lock(m_lock);
    for (ContentItem* item : m_items)
        item->SetPlaying(item == playing);
}

void ContentList::SetTargetAlbum(const wxString& album)
{
    wxMutexLocker lock(m_lock);
    for (ContentItem* item : m_items)
        item->SetTargetAlbum(album);
}

void ContentList::FreeFullImages()
{
    wxMutexLocker lock(m_lock);
    for (ContentItem* item : m_items)
        item->FreeFullImage();
}

// CountSelected locks for itself, so it runs before CloneWhere takes the lock. With three items of
// the list's type and one selected the clone gets that one; with none selected it gets all three.
ContentList* ContentList::Clone(bool selectedOnly) const
{
    const bool onlySelected = selectedOnly && CountSelected(0) > 0;
    return CloneWhere([onlySelected](const ContentItem& item, int) { return !onlySelected || item.IsSelected(); });
}

// Works on a snapshot, so keep runs without m_lock and may call this list's locking methods.
// m_removeTempCopies is not copied: destroying a clone leaves the temp files of the borrowed items
// alone.
ContentList* ContentList::CloneWhere(const std::function<bool(const ContentItem& item, int index)>& keep) const
{
    ContentList* clone = new ContentList(m_owner);
    clone->m_ownsItems = false;
    clone->m_mediaType = m_mediaType;
    clone->m_name = m_name;
    clone->m_sink = m_sink;
    clone->m_thumbnailWidth = m_thumbnailWidth;
    clone->m_thumbnailHeight = m_thumbnailHeight;
    clone->m_allowDuplicates = m_allowDuplicates;
    clone->m_autoRestart = m_autoRestart;

    std::vector<ContentItem*> items;
    int current;
    {
        wxMutexLocker lock(m_lock);
        items = m_items;
        current = m_current;
    }
    for (size_t index = 0; index < items.size(); ++index) {
        if (!keep(*items[index], static_cast<int>(index)))
            continue;
        // The clone's size before the append is the index the item is about to get: keeping cells
        // 1 and 3 with 3 current makes 1 current in the clone.
        if (static_cast<int>(index) == current)
            clone->m_current = static_cast<int>(clone->m_items.size());
        // No lock is needed, as no other thread has been given the clone yet. Duplicates in the
        // source are carried over, since this path does not check for them.
        clone->AppendLocked(items[index], true);
    }
    return clone;
}

// Items go straight into the array, so their owners stay unchanged, unlike in CloneWhere. The
// search text is upper-cased once here, before the loop, and Matches receives it in that form.
ContentList* ContentList::Filter(const wxString& search) const
{
    ContentList* result = new ContentList(m_owner);
    result->m_ownsItems = false;
    result->m_name = m_name;
    result->m_mediaType = m_mediaType;
    result->m_albumFlag = m_albumFlag;
    result->m_allowDuplicates = true;

    const wxString upperSearch = search.Upper();
    wxMutexLocker lock(m_lock);
    result->m_items.reserve(m_items.size());
    for (ContentItem* item : m_items) {
        if (item->Matches(upperSearch))
            result->m_items.push_back(item);
    }
    return result;
}

// Sorts index pairs rather than items, and without holding m_lock, so a compare function can use
// the list's own locking methods to reach the items. Only Arrange then changes the array.
void ContentList::Sort(ContentCompareFunction compare, void* context, bool ascending)
{
    const int count = GetCount();
    // A terminating pair follows the last one for compare functions that
    // walk the array.
    std::vector<ContentSortPair> pairs(count + 1);
    for (int i = 0; i < count; ++i)
        pairs[i] = {i, context ? context : this};
    pairs[count] = {-1, nullptr};
    std::qsort(pairs.data(), count, sizeof(ContentSortPair), compare);
    std::vector<int> order(count);
    // Descending reads the sorted pairs backwards: sorted indices 2, 0, 1 become 1, 0, 2.
    for (int i = 0; i < count; ++i)
        order[i] = pairs[ascending ? i : count - 1 - i].index;
    Arrange(order);
}

// Reads from a copy, because writing in place would overwrite cells still to be moved. Items a b c
// d e with order 2, 0, 1 become c a b d e. A repeated index would duplicate one item and lose
// another.
void ContentList::Arrange(const std::vector<int>& order)
{
    wxMutexLocker lock(m_lock);
    const std::vector<ContentItem*> old = m_items;
    const ContentItem* currentItem = m_current >= 0 && m_current < static_cast<int>(old.size()) ? old[m_current] : nullptr;
    const size_t count = std::min(order.size(), old.size());
    for (size_t i = 0; i < count; ++i)
        m_items[i] = old[order[i]];
    // m_current is an index, so it is looked up again by item after the move.
    if (currentItem)
        m_current = static_cast<int>(std::find(m_items.begin(), m_items.end(), currentItem) - m_items.begin());
}

// Stopping the old run comes first, so no loader of this list is adding thumbnails while they are
// counted and evicted. Size and sink are stored for ResumeLoading to reuse.
wxThreadError ContentList::StartLoader(int width, int height, wxEvtHandler* sink)
{
    StopLoader();
    m_sink = sink;
    m_thumbnailWidth = width;
    m_thumbnailHeight = height;

    const int held = CountThumbnails();
    if (held > kMaxThumbnails) {
        // With 701 held, six evictions leave 695. Going below the limit spares the next starts
        // from evicting again at once.
        for (int i = held; i > kThumbnailsAfterEviction && EvictOldestThumbnail(); --i) {
        }
    }

    LoadItemThread* loader = new LoadItemThread(this, sink);
    // Set first: a loader that ends at once clears it in its exit hook.
    m_loader = loader;
    if (loader->Start())
        return wxTHREAD_NO_ERROR;
    // Start deleted the loader, which never ran.
    m_loader = nullptr;
    return wxTHREAD_NO_RESOURCE;
}

void ContentList::StopLoader()
{
    if (LoadItemThread* loader = m_loader.load()) {
        if (ThreadRegistry* registry = GetThreadRegistry())
            registry->StopThread(loader);
        m_loader = nullptr;
    }
}

// The lock is released before FindNextToLoad and StartLoader, which take it themselves. Items of
// normal priority alone do not start a loader; one that is running needs only the broadcast to go
// on from its wait in BeginLoad.
void ContentList::ResumeLoading()
{
    {
        wxMutexLocker lock(m_lock);
        if (m_marking) {
            m_marking = false;
            m_marked.Broadcast();
        }
    }
    if (!m_autoRestart || m_loader.load())
        return;
    const ContentItem* next = FindNextToLoad();
    if (next && next->GetLoadPriority() >= ContentItem::PRIORITY_RAISED)
        StartLoader(m_thumbnailWidth, m_thumbnailHeight, m_sink);
}

// Demoting the old marks and setting m_marking happen under one lock, so the loader cannot choose
// an item between the two.
void ContentList::ClearHighLoadPriority()
{
    wxMutexLocker lock(m_lock);
    for (ContentItem* item : m_items) {
        if (item->GetLoadPriority() == ContentItem::PRIORITY_WANTED_NOW)
            item->SetLoadPriority(ContentItem::PRIORITY_NORMAL);
    }
    m_marking = true;
}

ContentItem* ContentList::FindNextToLoad() const
{
    wxMutexLocker lock(m_lock);
    return FindNextToLoadLocked();
}

// A single pass: the first wanted-now item ends it, while the first raised and first normal ones
// are remembered as fallbacks. Priorities normal, raised, normal, wanted-now give the fourth item;
// without the last, the second.
ContentItem* ContentList::FindNextToLoadLocked() const
{
    ContentItem* raised = nullptr;
    ContentItem* normal = nullptr;
    for (ContentItem* item : m_items) {
        if (item->HasThumbnail() || item->IsThumbnailFailed())
            continue;
        const int priority = item->GetLoadPriority();
        if (priority == ContentItem::PRIORITY_WANTED_NOW)
            return item;
        if (priority == ContentItem::PRIORITY_RAISED && !raised)
            raised = item;
        else if (priority == ContentItem::PRIORITY_NORMAL && !normal)
            normal = item;
    }
    return raised ? raised : normal;
}

bool ContentList::EvictOldestThumbnail()
{
    ContentItem* oldest = nullptr;
    {
        wxMutexLocker lock(m_lock);
        for (ContentItem* item : m_items) {
            // The strict comparison keeps the earlier item when stamps are equal.
            if (item->HasThumbnail() && (!oldest || item->GetUseStamp() < oldest->GetUseStamp()))
                oldest = item;
        }
    }
    if (!oldest)
        return false;
    oldest->FreeThumbnail();
    return true;
}

// Choosing the item and publishing it in m_loading happen under one lock, so an owning list cannot
// delete it in between. EndLoad must follow, or removals of that item would wait on. Null means
// nothing is left to load.
ContentItem* ContentList::BeginLoad()
{
    wxMutexLocker lock(m_lock);
    // While a view marks the cells it shows, the list's order would pick a
    // cell that is not on screen: the loader waits for the marks.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kMarkingWaitMs);
    // The deadline is fixed before the loop, so early wake-ups do not extend the wait. The cast
    // rounds down; adding 1 keeps a remainder of 0.4 ms from becoming a zero timeout that would
    // spin.
    for (auto now = std::chrono::steady_clock::now(); m_marking && now < until; now = std::chrono::steady_clock::now())
        m_marked.WaitTimeout(
            static_cast<unsigned long>(std::chrono::duration_cast<std::chrono::milliseconds>(until - now).count()) + 1);
    // A marking that never ended is given up once.
    m_marking = false;
    m_loading = FindNextToLoadLocked();
    return m_loading;
}

// Broadcast rather than signal: several threads may be waiting for different items, and each has
// to recheck its own condition.
void ContentList::EndLoad()
{
    wxMutexLocker lock(m_lock);
    m_loading = nullptr;
    m_loadDone.Broadcast();
}

// Clears m_loader only if it still names this loader, so a late exit hook cannot wipe out a newer
// one.
void ContentList::OnLoaderEnded(LoadItemThread* loader)
{
    m_loader.compare_exchange_strong(loader, nullptr);
}
