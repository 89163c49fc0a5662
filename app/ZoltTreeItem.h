#pragma once
// One row of the node tree: a category heading, a source node (level 1) or an
// album or playlist of a node (level 2). Items own their children, kept as a
// singly linked list in display order; the tree owns the top-level items
// through its invisible root (level 0). GUI thread.

#include <wx/bitmap.h>
#include <wx/string.h>

#include <memory>

class ZoltNode;

class ZoltTreeItem
{
public:
    // Connected, and top level when the level is 1; other flags clear.
    ZoltTreeItem(const wxString& label, int level, bool heading, ZoltTreeItem* parent);
    ~ZoltTreeItem();
    ZoltTreeItem(const ZoltTreeItem&) = delete;
    ZoltTreeItem& operator=(const ZoltTreeItem&) = delete;

    const wxString& GetLabel() const { return m_label; }
    int GetLevel() const { return m_level; }
    bool IsHeading() const { return m_heading; }

    bool IsSelected() const { return m_selected; }
    void SetSelected(bool selected) { m_selected = selected; }
    // Cleared by the node controller for nodes that take no transfers: they
    // then have no transfer-status area.
    bool IsTopLevel() const { return m_topLevel; }
    void SetTopLevel(bool topLevel) { m_topLevel = topLevel; }
    bool IsTransferring() const { return m_transferring; }
    void SetTransferring(bool transferring) { m_transferring = transferring; }
    bool IsConnected() const { return m_connected; }
    void SetConnected(bool connected) { m_connected = connected; }
    bool IsExpanded() const { return m_expanded; }
    void SetExpanded(bool expanded) { m_expanded = expanded; }
    bool IsDropHighlighted() const { return m_dropHighlight; }
    void SetDropHighlighted(bool highlighted) { m_dropHighlight = highlighted; }

    // Not valid when the item has no icon.
    const wxBitmap& GetIcon() const { return m_icon; }
    void SetIcon(const wxBitmap& icon) { m_icon = icon; }

    // The source node of a node item; not owned.
    ZoltNode* GetData() const { return m_data; }
    void SetData(ZoltNode* data) { m_data = data; }

    ZoltTreeItem* GetParent() const { return m_parent; }
    ZoltTreeItem* GetFirstChild() const { return m_firstChild.get(); }
    ZoltTreeItem* GetNextSibling() const { return m_nextSibling.get(); }
    bool HasChildren() const { return m_firstChild != nullptr; }

    // Takes the child and links it after the sibling, or first with none.
    ZoltTreeItem* InsertChildAfter(std::unique_ptr<ZoltTreeItem> child, ZoltTreeItem* after);
    // Unlinks the child and deletes it with its own children.
    void DeleteChild(ZoltTreeItem* child);
    void DeleteChildren();

private:
    wxString m_label;
    int m_level;
    bool m_heading;
    bool m_selected = false;
    bool m_topLevel;
    bool m_transferring = false;
    bool m_connected = true;
    bool m_expanded = false;
    bool m_dropHighlight = false;
    wxBitmap m_icon;
    ZoltTreeItem* m_parent;
    std::unique_ptr<ZoltTreeItem> m_firstChild;
    std::unique_ptr<ZoltTreeItem> m_nextSibling;
    ZoltNode* m_data = nullptr;
};
