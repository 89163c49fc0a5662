#pragma once
// The items of a movie project in movie order, with the one selected in the
// movie-maker window.

#include <cstddef>
#include <vector>

class MMContentItemBase;

class MMContentItemList
{
public:
    // The most items a project holds: far past it, opening a project and
    // laying out its strip take most of a minute and a gigabyte.
    static constexpr size_t MAX_ITEMS = 5000;

    MMContentItemList() = default;
    ~MMContentItemList();
    MMContentItemList(const MMContentItemList&) = delete;
    MMContentItemList& operator=(const MMContentItemList&) = delete;

    size_t GetCount() const { return m_items.size(); }
    // How many more items the list takes before MAX_ITEMS.
    size_t GetRoom() const { return m_items.size() < MAX_ITEMS ? MAX_ITEMS - m_items.size() : 0; }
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
