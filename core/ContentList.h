#pragma once
// The ordered items one node offers for one media type, one album or
// playlist, or a selection or search result made from such a list. A list
// that owns its items deletes them; clones, filter results, album lists and
// playlists read from files borrow theirs and must not outlive the list that
// owns them.
//
// Threads: the GUI thread adds, removes, sorts and reads; scan threads append
// from their own thread; the list's thumbnail loader walks it meanwhile.
// Every read and write of the item array takes the list's lock, so an index
// read never sees the array half-grown. An owned item is not deleted while
// the list's loader is loading its thumbnail: removal waits for that load.
//
// Thumbnails: each list runs at most one LoadItemThread, which loads the
// most wanted items first at 320 x 320 and notifies the sink at once for an
// item a view asked for, else every five items, and at the end. Drawing
// protocol of the views (GUI thread): before painting ClearHighLoadPriority;
// for each item drawn Touch, and load priority 2 when its thumbnail is
// missing; after painting ResumeLoading. The loader picks no item between
// the two, so that it follows what the screen shows.
// Thumbnails are freed on the GUI thread only (eviction runs when a loader
// starts), so painting needs no lock.

#include <wx/string.h>
#include <wx/thread.h>

#include <atomic>
#include <functional>
#include <vector>

class ContentItem;
class LoadItemThread;
class ZoltNode;
class wxEvtHandler;

// What a sort compare function receives: an index into the list and the
// sort's context (the list itself unless another was given).
struct ContentSortPair
{
    int index;
    void* context;
};

// Compares two ContentSortPair pointers the way qsort expects.
typedef int (*ContentCompareFunction)(const void* a, const void* b);

class ContentList
{
public:
    ContentList();
    explicit ContentList(ZoltNode* owner);
    // Stops the loader, deletes the local copies when asked, then clears.
    ~ContentList();
    ContentList(const ContentList&) = delete;
    ContentList& operator=(const ContentList&) = delete;

    // Null when the index is out of range.
    ContentItem* GetItem(int index) const;
    int GetCount() const;
    // Every item, in order, read at once.
    std::vector<ContentItem*> GetItems() const;
    // Index of the first cell holding item, or -1.
    int IndexOf(const ContentItem* item) const;
    ContentItem* FindById(int id) const;
    // Exact, case-sensitive path comparison.
    ContentItem* FindByPath(const wxString& path) const;
    // The item held under item's path, or else under its previous path.
    ContentItem* FindDuplicate(const ContentItem* item) const;
    // Selected items of mediaType (0: the list's own).
    int CountSelected(int mediaType = 0) const;
    int CountThumbnails() const;

    // Appends item unless one with its path (or previous path) is held and
    // duplicates are not allowed. With setOwner the list's owner (if any)
    // becomes the item's. A refused item stays the caller's.
    bool Add(ContentItem* item, bool setOwner);
    // Add without the duplicate check.
    bool Append(ContentItem* item, bool setOwner);
    // Removes the cell, deleting the item when the list owns it. Removing the
    // current item leaves no current item; other indexes are not adjusted.
    void RemoveAt(int index);
    bool Remove(ContentItem* item);
    // Takes the item out without deleting it, once its thumbnail is no longer
    // being loaded: an owned item is the caller's then. False when not held.
    bool Detach(ContentItem* item);
    // Deletes the items when owned, empties the list; no current item.
    void Clear();

    void SetAllSelected(bool selected);
    void SetAllChecked(bool checked);
    // True when every item's check equals checked (also when empty).
    bool AreAllChecked(bool checked) const;
    void ClearPlaying();
    // Marks item as playing and every other item as not; nothing for null.
    void SetPlaying(const ContentItem* item);
    void SetTargetAlbum(const wxString& album);
    void FreeFullImages();

    // New lists borrowing this list's items; the caller owns the list.
    // Selected only takes every item when none of the list's media type is
    // selected.
    ContentList* Clone(bool selectedOnly) const;
    // The items keep accepts (with their list index), in the list's order;
    // the current item stays current when it is among them.
    ContentList* CloneWhere(const std::function<bool(const ContentItem& item, int index)>& keep) const;
    // Items whose texts contain the search text, ignoring case.
    ContentList* Filter(const wxString& search) const;
    // Sorts by compare (see ContentSortPair); descending gives the exact
    // reverse of the ascending order. The current item stays current. Items
    // appended meanwhile keep their place after the sorted ones.
    void Sort(ContentCompareFunction compare, void* context, bool ascending);
    // Puts the items at the indices of order, each below the list's count
    // once, in that order at the front of the list. The current item stays
    // current; items appended meanwhile keep their place after them.
    void Arrange(const std::vector<int>& order);

    // Stops a running loader, frees the least recently drawn thumbnails while
    // more than 700 are held (down to 695), and starts a new loader that
    // notifies sink. Returns the toolkit's result of starting the thread.
    wxThreadError StartLoader(int width, int height, wxEvtHandler* sink);
    // Stops a running loader and waits for its end.
    void StopLoader();
    // Ends a view's marking (see ClearHighLoadPriority); then starts a loader
    // with the stored size and sink when auto-restart is on, none runs, and
    // an item waiting for a thumbnail has priority 1 or more.
    void ResumeLoading();
    bool IsLoaderRunning() const { return m_loader.load() != nullptr; }
    // Every item of priority 2 goes back to 0, and the loader waits (a second
    // at most) for the view's new marks until ResumeLoading.
    void ClearHighLoadPriority();
    // The item to load next: skipping items that hold a thumbnail or failed,
    // the first of priority 2, else of 1, else of 0; null when none is left.
    ContentItem* FindNextToLoad() const;
    // Frees the thumbnail of the least recently drawn item holding one
    // (earlier item on equal stamps); false when none holds one.
    bool EvictOldestThumbnail();

    // Index of the item the views treat as current; -1 for none.
    int GetCurrent() const { return m_current; }
    void SetCurrent(int index) { m_current = index; }
    // 1, 2 or 3 once loaded; 0 while never loaded.
    int GetMediaType() const { return m_mediaType; }
    void SetMediaType(int mediaType) { m_mediaType = mediaType; }
    // 1 for a node's album list.
    int GetAlbumFlag() const { return m_albumFlag; }
    void SetAlbumFlag(int flag) { m_albumFlag = flag; }
    wxString GetName() const { return m_name; }
    void SetName(const wxString& name) { m_name = name; }
    ZoltNode* GetOwner() const { return m_owner; }
    void SetOwner(ZoltNode* owner) { m_owner = owner; }
    bool OwnsItems() const { return m_ownsItems; }
    void SetOwnsItems(bool owns) { m_ownsItems = owns; }
    bool GetRemoveTempCopies() const { return m_removeTempCopies; }
    void SetRemoveTempCopies(bool remove) { m_removeTempCopies = remove; }
    wxEvtHandler* GetSink() const { return m_sink; }
    void SetSink(wxEvtHandler* sink) { m_sink = sink; }
    int GetThumbnailWidth() const { return m_thumbnailWidth; }
    int GetThumbnailHeight() const { return m_thumbnailHeight; }
    bool GetAutoRestart() const { return m_autoRestart; }
    void SetAutoRestart(bool restart) { m_autoRestart = restart; }
    bool GetAllowDuplicates() const { return m_allowDuplicates; }
    void SetAllowDuplicates(bool allow) { m_allowDuplicates = allow; }

    // A number of the list's own, never given to another list of the process.
    long GetSerial() const { return m_serial; }
    // The list at that address with that serial while it exists, else null.
    // Queued events carry both, so that a notice about a list that is gone
    // (or whose address a new list took) is dropped. Any thread; the answer
    // stays valid only while no other thread may delete the list.
    static ContentList* FindLive(const void* address, long serial);

private:
    friend class LoadItemThread;

    // Callers hold m_lock.
    ContentItem* FindByPathLocked(const wxString& path) const;
    ContentItem* FindNextToLoadLocked() const;
    void AppendLocked(ContentItem* item, bool setOwner);
    void WaitWhileLoading(const ContentItem* item);
    // The cell's item out of the list (after its load, when owned); null
    // when there is none.
    ContentItem* TakeAt(int index);

    // For the loader: the next item to load, kept alive until EndLoad.
    ContentItem* BeginLoad();
    void EndLoad();
    // From the loader's exit hook.
    void OnLoaderEnded(LoadItemThread* loader);

    mutable wxMutex m_lock;
    // Signalled under m_lock when the loader is done with an item.
    wxCondition m_loadDone;
    // From ClearHighLoadPriority to ResumeLoading: a view is marking the
    // cells it shows. Guarded by m_lock; m_marked is signalled at its end.
    bool m_marking = false;
    wxCondition m_marked;
    std::vector<ContentItem*> m_items;
    // The item the loader is loading; guarded by m_lock.
    ContentItem* m_loading = nullptr;
    int m_current = -1;
    int m_mediaType = 0;
    int m_albumFlag = 0;
    wxString m_name;
    std::atomic<LoadItemThread*> m_loader{nullptr};
    ZoltNode* m_owner = nullptr;
    bool m_ownsItems = true;
    bool m_removeTempCopies = false;
    wxEvtHandler* m_sink = nullptr;
    int m_thumbnailWidth = 0;
    int m_thumbnailHeight = 0;
    bool m_autoRestart = true;
    bool m_allowDuplicates = false;
    const long m_serial;
};
