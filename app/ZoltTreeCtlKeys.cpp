// The node tree's keys: the arrows, Home, End and the page keys select a row
// and bring it into view, Left and Right close and open a node, Return acts
// as a click and F5 reads a node again. Every arrow stays in the tree, so
// that none of them moves the keyboard onto the buttons below it.

#include "app/ZoltTreeCtl.h"

#include "core/RescannableNode.h"
#include "core/ZoltNode.h"

#include <algorithm>

void ZoltTreeCtl::OnKeyDown(wxKeyEvent& event)
{
    if (event.HasAnyModifiers()) {
        event.Skip();
        return;
    }
    ZoltTreeItem* selected = GetSelection();
    std::vector<ZoltTreeItem*> rows;
    for (const Row& row : GetVisibleRows())
        if (!row.item->IsHeading())
            rows.push_back(row.item);
    const int last = static_cast<int>(rows.size()) - 1;
    const auto found = std::find(rows.begin(), rows.end(), selected);
    const int at = found == rows.end() ? -1 : static_cast<int>(found - rows.begin());
    // Without a selection a step down starts at the first row, one up at the
    // last.
    int target = at;
    switch (event.GetKeyCode()) {
    case WXK_UP:
    case WXK_NUMPAD_UP: target = at < 0 ? last : at - 1; break;
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN: target = at + 1; break;
    case WXK_PAGEUP:
    case WXK_NUMPAD_PAGEUP: target = at < 0 ? last : at - GetPageRows(); break;
    case WXK_PAGEDOWN:
    case WXK_NUMPAD_PAGEDOWN: target = at + GetPageRows(); break;
    case WXK_HOME:
    case WXK_NUMPAD_HOME: target = 0; break;
    case WXK_END:
    case WXK_NUMPAD_END: target = last; break;
    case WXK_LEFT:
    case WXK_NUMPAD_LEFT:
        // On an album its node closes and takes the selection, since the
        // album's row goes.
        if (selected && selected->GetLevel() == 2) {
            Collapse(selected->GetParent());
            SelectItem(selected->GetParent());
        } else if (selected) {
            Collapse(selected);
        }
        return;
    case WXK_RIGHT:
    case WXK_NUMPAD_RIGHT:
        if (selected && selected->HasChildren())
            Expand(selected);
        return;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        if (selected)
            SelectItem(selected);
        return;
    case WXK_F5: {
        // The chosen node reads its content again where it can; F5 elsewhere
        // goes on to the menus.
        auto* node = selected ? dynamic_cast<RescannableNode*>(selected->GetData()) : nullptr;
        if (!node || !node->ScanAgain(true))
            event.Skip();
        return;
    }
    default:
        event.Skip();
        return;
    }
    if (rows.empty())
        return;
    ZoltTreeItem* item = rows[std::clamp(target, 0, last)];
    if (item != selected)
        SelectItem(item);
    ShowItem(item);
}

int ZoltTreeCtl::GetPageRows() const
{
    return std::max(1, GetClientSize().y / std::max(1, GetNodeRowHeight()));
}

void ZoltTreeCtl::ShowItem(const ZoltTreeItem* item)
{
    int top = 0;
    for (const Row& row : GetVisibleRows()) {
        if (row.item == item) {
            const int clientHeight = GetClientSize().y;
            if (top < m_scrollOffset)
                ScrollTo(top);
            else if (top + row.height > m_scrollOffset + clientHeight)
                ScrollTo(top + row.height - clientHeight);
            return;
        }
        top += row.height;
    }
}
