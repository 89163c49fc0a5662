/*
 * Orders a list of photos and remembers the result, so that the next call can tell what changed.
 * Keep compares the list with the remembered items and date keys, then either merges the tail or
 * sorts the whole, and records the new state last. Both ways compare through Keys::Compare, so
 * they agree on the order. Date keys are collected before comparing, while names are read from the
 * items whenever two dates are equal.
 */
#include "views/PhotoOrder.h"

#include "core/CIPhoto.h"
#include "core/ContentList.h"

#include <wx/arrstr.h>
#include <wx/datetime.h>
#include <wx/string.h>

#include <algorithm>
#include <climits>

namespace {

// An item that is no CIPhoto, or has no valid date, gets the lowest possible key and so sorts
// before the dated ones.
long long DateKey(const ContentItem* item)
{
    const auto* photo = dynamic_cast<const CIPhoto*>(item);
    const wxDateTime date = photo ? photo->GetDateTaken() : wxDateTime();
    return date.IsValid() ? date.GetValue().GetValue() : LLONG_MIN;
}

// The keys a whole sort takes once.
struct Keys
{
    // Parallel vectors: dates[i] belongs to items[i], and comparisons take positions in them.
    std::vector<long long> dates;
    std::vector<const ContentItem*> items;

    int Compare(size_t first, size_t second) const
    {
        if (dates[first] != dates[second])
            return dates[first] < dates[second] ? -1 : 1;
        return PhotoOrder::Compare(*items[first], *items[second]);
    }
};

int CompareByKeys(const void* a, const void* b)
{
    const auto* first = static_cast<const ContentSortPair*>(a);
    const auto* second = static_cast<const ContentSortPair*>(b);
    const auto* keys = static_cast<const Keys*>(first->context);
    const size_t count = keys->dates.size();
    const size_t i = static_cast<size_t>(first->index);
    const size_t j = static_cast<size_t>(second->index);
    // Items appended while the keys were taken sort after the others.
    if (i >= count || j >= count)
        return (i >= count) - (j >= count);
    return keys->Compare(i, j);
}

} // namespace

// The path settles equal names: a/img2.jpg and b/IMG2.jpg tie by name, so the full paths decide.
int PhotoOrder::Compare(const ContentItem& first, const ContentItem& second)
{
    const int byName = wxCmpNatural(first.GetPath().AfterLast('/'), second.GetPath().AfterLast('/'));
    return byName != 0 ? byName : first.GetPath().compare(second.GetPath());
}

void PhotoOrder::Keep(ContentList* list)
{
    if (!list) {
        Remember(nullptr, 0);
        return;
    }
    // A copy, so sorting the list below does not reorder what is being read.
    const std::vector<ContentItem*> items = list->GetItems();
    if (StartsAsKept(list, items))
        MergeAppended(list, items);
    else
        SortWhole(list, items);
    // Items appended since they were read come after them, not yet in order.
    Remember(list, items.size());
}

bool PhotoOrder::StartsAsKept(const ContentList* list, const std::vector<ContentItem*>& items) const
{
    if (list != m_list || list->GetSerial() != m_serial || items.size() < m_items.size())
        return false;
    // Remembered pointers are compared but not followed, as their items may be gone; a date is
    // read only after the pointer matched.
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (items[i] != m_items[i] || DateKey(items[i]) != m_dates[i])
            return false;
    }
    return true;
}

void PhotoOrder::SortWhole(ContentList* list, const std::vector<ContentItem*>& items)
{
    Keys keys;
    for (const ContentItem* item : items) {
        keys.items.push_back(item);
        keys.dates.push_back(DateKey(item));
    }
    // Mostly in order already: a scan or a refresh adds a few.
    for (size_t i = 1; i < keys.items.size(); ++i) {
        if (keys.Compare(i - 1, i) > 0) {
            list->Sort(CompareByKeys, &keys, true);
            return;
        }
    }
}

void PhotoOrder::MergeAppended(ContentList* list, const std::vector<ContentItem*>& items)
{
    // Relies on StartsAsKept having matched: m_dates then lines up with the first kept items.
    const size_t kept = m_items.size();
    if (items.size() == kept)
        return;
    // The kept items' keys are known; the new ones' are taken once.
    Keys keys;
    keys.items.assign(items.begin(), items.end());
    keys.dates = m_dates;
    for (size_t i = kept; i < items.size(); ++i)
        keys.dates.push_back(DateKey(items[i]));
    const auto before = [&keys](size_t a, size_t b) { return keys.Compare(a, b) < 0; };

    std::vector<size_t> added(items.size() - kept);
    for (size_t i = 0; i < added.size(); ++i)
        added[i] = kept + i;
    std::stable_sort(added.begin(), added.end(), before);

    // Each new item after the kept ones it does not come before.
    std::vector<int> order;
    order.reserve(items.size());
    size_t next = 0;
    // With kept dates 10, 20, 30 (positions 0 to 2) and added 25, 5 (positions 3, 4), added is
    // sorted to 4, 3 and order becomes 4, 0, 1, 3, 2. Each search can start at next because the
    // added items are in order themselves.
    for (const size_t item : added) {
        size_t low = next;
        size_t high = kept;
        while (low < high) {
            const size_t middle = low + (high - low) / 2;
            if (before(item, middle))
                high = middle;
            else
                low = middle + 1;
        }
        for (; next < low; ++next)
            order.push_back(static_cast<int>(next));
        order.push_back(static_cast<int>(item));
    }
    for (; next < kept; ++next)
        order.push_back(static_cast<int>(next));
    list->Arrange(order);
}

void PhotoOrder::Remember(const ContentList* list, size_t ordered)
{
    m_list = list;
    m_serial = list ? list->GetSerial() : -1;
    m_items.clear();
    m_dates.clear();
    if (!list)
        return;
    std::vector<ContentItem*> items = list->GetItems();
    // The smaller size is taken because resize would otherwise fill a shorter list up with null
    // pointers.
    items.resize(std::min(items.size(), ordered));
    for (const ContentItem* item : items) {
        m_items.push_back(item);
        m_dates.push_back(DateKey(item));
    }
}
