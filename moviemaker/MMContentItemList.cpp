/*
 * Holds item pointers in movie order and deletes the items only while the list owns them. The
 * current index is a plain number that Insert and RemoveAt leave alone, so after either call it
 * may denote another item and the caller must adjust it. GetCurrent checks the range on each use
 * and answers null for an index outside the list.
 */
#include "moviemaker/MMContentItemList.h"

#include "moviemaker/MMContentItemBase.h"

#include <algorithm>

MMContentItemList::~MMContentItemList()
{
    Clear();
}

MMContentItemBase* MMContentItemList::GetItem(int index) const
{
    return index >= 0 && size_t(index) < m_items.size() ? m_items[index] : nullptr;
}

void MMContentItemList::Insert(MMContentItemBase* item, int index)
{
    // An index at or past the end appends, just as a negative one does.
    if (index < 0 || size_t(index) >= m_items.size())
        m_items.push_back(item);
    else
        m_items.insert(m_items.begin() + index, item);
}

void MMContentItemList::RemoveAt(int index, bool keepItem)
{
    if (index < 0 || size_t(index) >= m_items.size())
        return;
    MMContentItemBase* item = m_items[index];
    m_items.erase(m_items.begin() + index);
    // When the item is kept, deleting it is up to the caller.
    if (m_ownsItems && !keepItem)
        delete item;
}

int MMContentItemList::IndexOf(const MMContentItemBase* item) const
{
    const auto found = std::find(m_items.begin(), m_items.end(), item);
    return found == m_items.end() ? -1 : int(found - m_items.begin());
}

void MMContentItemList::Clear()
{
    if (m_ownsItems)
        for (MMContentItemBase* item : m_items)
            delete item;
    m_items.clear();
    m_current = -1;
}

MMContentItemBase* MMContentItemList::GetCurrent() const
{
    return GetItem(m_current);
}

int MMContentItemList::GetCurrentType() const
{
    const MMContentItemBase* item = GetCurrent();
    return item ? item->GetItemType() : 0;
}
