#pragma once
// The items of a movie project in movie order, with the one selected in the
// movie-maker window.

#include <cstddef>
#include <vector>

class MMContentItemBase;

class MMContentItemList
{
public:
    MMContentItemList() = default;
    ~MMContentItemList();
    MMContentItemList(const MMContentItemList&) = delete;
    MMContentItemList& operator=(const MMContentItemList&) = delete;

    size_t GetCount() const { return m_items.size(); }
    // Null outside 0 .. count - 1.
    MMContentItemBase* GetItem(int index) const;
    // index < 0 appends; otherwise the item goes before the one at index.
    void Insert(MMContentItemBase* item, int index);
    // Deletes the item unless keepItem or the list does not own its items.
    void RemoveAt(int index, bool keepItem = false);
    // The first index holding item, or -1.
    int IndexOf(const MMContentItemBase* item) const;
    // Deletes the items when the list owns them; no item is current then.
    void Clear();

    int GetCurrentIndex() const { return m_current; }
    void SetCurrentIndex(int index) { m_current = index; }
    // Null when no item is current.
    MMContentItemBase* GetCurrent() const;
    // The current item's type code, or 0.
    int GetCurrentType() const;

    bool OwnsItems() const { return m_ownsItems; }
    void SetOwnsItems(bool owns) { m_ownsItems = owns; }

private:
    std::vector<MMContentItemBase*> m_items;
    int m_current = -1;
    bool m_ownsItems = true;
};
