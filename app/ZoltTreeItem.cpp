/*
 * Links siblings through owning pointers: a parent holds its first child and each child holds the
 * next, so the rest of the chain must be moved on before an item is deleted.
 */
#include "app/ZoltTreeItem.h"

ZoltTreeItem::ZoltTreeItem(const wxString& label, int level, bool heading, ZoltTreeItem* parent)
    : m_label(label), m_level(level), m_heading(heading), m_topLevel(level == 1), m_parent(parent)
{
}

ZoltTreeItem::~ZoltTreeItem()
{
    DeleteChildren();
}

ZoltTreeItem* ZoltTreeItem::InsertChildAfter(std::unique_ptr<ZoltTreeItem> child, ZoltTreeItem* after)
{
    std::unique_ptr<ZoltTreeItem>& link = after ? after->m_nextSibling : m_firstChild;
    child->m_nextSibling = std::move(link);
    link = std::move(child);
    return link.get();
}

void ZoltTreeItem::DeleteChild(ZoltTreeItem* child)
{
    for (std::unique_ptr<ZoltTreeItem>* link = &m_firstChild; *link; link = &(*link)->m_nextSibling) {
        if (link->get() == child) {
            // Holding the child here lets its later siblings be relinked first; deleting it in
            // place would take them along.
            std::unique_ptr<ZoltTreeItem> unlinked = std::move(*link);
            *link = std::move(unlinked->m_nextSibling);
            return;
        }
    }
}

void ZoltTreeItem::DeleteChildren()
{
    // One sibling at a time, so that a long list does not recurse.
    while (m_firstChild)
        m_firstChild = std::move(m_firstChild->m_nextSibling);
}
