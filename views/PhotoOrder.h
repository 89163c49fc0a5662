#pragma once
// The photo area's own order, where the user chose none: by date taken
// (unknown dates first), then by file name as people count (case aside, 2
// before 10), then by path. Keep puts a list in that order at a cost in step
// with what changed since the last call on the same list: the photos
// appended meanwhile are merged into their places with a binary search each;
// a list changed otherwise (a photo gone, another order, a date read anew)
// is looked through, and sorted, whole. GUI thread.

#include <cstddef>
#include <vector>

class ContentItem;
class ContentList;

class PhotoOrder
{
public:
    void Keep(ContentList* list);

    // Negative, zero or positive, as the order puts first before second.
    static int Compare(const ContentItem& first, const ContentItem& second);

private:
    // Sorts the whole list (those of its items) unless it is in order already.
    void SortWhole(ContentList* list, const std::vector<ContentItem*>& items);
    // Merges the items of list after the ones kept in order last time.
    void MergeAppended(ContentList* list, const std::vector<ContentItem*>& items);
    // Whether the list starts with the items kept last time, their dates
    // unchanged.
    bool StartsAsKept(const ContentList* list, const std::vector<ContentItem*>& items) const;
    // Keeps the first ordered items of the list as the ones in order.
    void Remember(const ContentList* list, size_t ordered);

    // The list as it was left in order, and its serial (another list may
    // take the address).
    const ContentList* m_list = nullptr;
    long m_serial = -1;
    std::vector<const ContentItem*> m_items;
    std::vector<long long> m_dates;
};
