/*
 * Builds and changes the tree of sources, answers questions about it and takes its styling. The
 * root owns the top-level items and these own their children, so the item pointers handed out are
 * borrowed and end with DeleteItem or DeleteAllItems. Inserting, deleting one item, expanding and
 * collapsing all finish in UpdateScrollbar, which measures the rows again and repaints. Drawing,
 * hit testing and measuring walk the same list from GetVisibleRows and so agree on where a row
 * lies. The selection is a flag on the items themselves, and SelectItem keeps it to one item.
 */
#include "app/ZoltTreeCtl.h"

#include "app/ZoltTreeCtlEvent.h"
#include "app/ZoltTreeDropTarget.h"
#include "core/ZoltNode.h"
#include "ui/FontSpec.h"
#include "ui/SkinGraphics.h"

#include <wx/dcclient.h>

wxIMPLEMENT_DYNAMIC_CLASS(ZoltTreeCtl, wxControl);

wxBEGIN_EVENT_TABLE(ZoltTreeCtl, wxControl)
    EVT_PAINT(ZoltTreeCtl::OnPaint)
    EVT_ERASE_BACKGROUND(ZoltTreeCtl::OnEraseBackground)
    EVT_SIZE(ZoltTreeCtl::OnSize)
    EVT_SCROLLWIN(ZoltTreeCtl::OnScroll)
    EVT_TIMER(ZoltTreeCtl::HOVER_TIMER_ID, ZoltTreeCtl::OnHoverTimer)
    EVT_MOUSE_EVENTS(ZoltTreeCtl::OnMouse)
    EVT_KEY_DOWN(ZoltTreeCtl::OnKeyDown)
wxEND_EVENT_TABLE()

ZoltTreeCtl::ZoltTreeCtl()
{
    Init();
}

ZoltTreeCtl::ZoltTreeCtl(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size)
{
    Init();
    Create(parent, id, position, size);
}

ZoltTreeCtl::~ZoltTreeCtl()
{
    // The timer sends its events to this control, so it must be quiet before the control goes.
    m_hoverTimer.Stop();
}

// Runs before Create, so the root exists when the first size or paint event walks the rows.
void ZoltTreeCtl::Init()
{
    // The root has level 0, which makes top-level items level 1 and albums level 2. The level
    // checks in this class rest on that.
    m_root = std::make_unique<ZoltTreeItem>(wxString(), 0, false, nullptr);
    m_root->SetExpanded(true);
    m_hoverTimer.SetOwner(this, HOVER_TIMER_ID);
}

bool ZoltTreeCtl::Create(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size)
{
    if (!wxControl::Create(parent, id, position, size, wxVSCROLL | wxBORDER_NONE, wxDefaultValidator,
                           wxS("ZoltTreeCtl")))
        return false;
    // The window takes ownership of the drop target and deletes it.
    SetDropTarget(new ZoltTreeDropTarget(this));
    return true;
}

// A heading is a level-1 child of the root, in the same sibling list as the nodes; its heading
// flag alone tells them apart.
ZoltTreeItem* ZoltTreeCtl::AddHeading(const wxString& label)
{
    return InsertItemAt(std::make_unique<ZoltTreeItem>(label, 1, true, m_root.get()), -1);
}

ZoltTreeItem* ZoltTreeCtl::AppendItem(const wxString& label, ZoltTreeItem* parent, int index)
{
    if (!parent)
        parent = m_root.get();
    // Keeps the tree at two levels: the root gives a level-1 item, a level-1 parent gives an
    // album, and an album as parent is refused.
    if (parent->GetLevel() >= 2)
        return nullptr;
    return InsertItemAt(std::make_unique<ZoltTreeItem>(label, parent->GetLevel() + 1, false, parent), index);
}

// The item must already know its parent, since the place is sought among that parent's children.
// With a heading H and nodes A and B, index 1 puts the item between A and B, index 0 puts it
// before H, and -1 puts it after B.
ZoltTreeItem* ZoltTreeCtl::InsertItemAt(std::unique_ptr<ZoltTreeItem> item, int index)
{
    ZoltTreeItem* parent = item->GetParent();
    // After the index-th sibling that is not a heading; the last one when
    // there are not that many.
    ZoltTreeItem* after = nullptr;
    if (index != 0) {
        int count = 0;
        for (ZoltTreeItem* sibling = parent->GetFirstChild(); sibling; sibling = sibling->GetNextSibling()) {
            // Set before the test, so that it ends on the last sibling, heading or not, when the
            // count never reaches the index.
            after = sibling;
            if (!sibling->IsHeading() && ++count == index)
                break;
        }
    }
    // The move leaves the local pointer empty; from here on the item is reached only through the
    // returned pointer.
    ZoltTreeItem* inserted = parent->InsertChildAfter(std::move(item), after);
    UpdateScrollbar();
    return inserted;
}

bool ZoltTreeCtl::SetItemImage(ZoltTreeItem* item, const wxString& path)
{
    if (item->GetLevel() != 1)
        return false;
    // Starts out invalid, so after a failed load the item loses its former icon too.
    wxBitmap icon;
    const bool loaded = LoadSkinBitmap(icon, path);
    item->SetIcon(icon);
    return loaded;
}

void ZoltTreeCtl::SetItemTransferring(ZoltTreeItem* item, bool transferring)
{
    item->SetTransferring(transferring);
    Refresh();
}

void ZoltTreeCtl::SetItemConnected(ZoltTreeItem* item, bool connected)
{
    item->SetConnected(connected);
    Refresh();
}

// Albums have no children to show, so they are left alone. For others the set of visible rows
// changes and must be measured again.
void ZoltTreeCtl::Expand(ZoltTreeItem* item)
{
    if (item->GetLevel() >= 2)
        return;
    item->SetExpanded(true);
    UpdateScrollbar();
}

void ZoltTreeCtl::Collapse(ZoltTreeItem* item)
{
    if (item->GetLevel() >= 2)
        return;
    item->SetExpanded(false);
    UpdateScrollbar();
}

void ZoltTreeCtl::DeleteItem(ZoltTreeItem* item)
{
    // Its children go with it, so a highlight among them must not outlive it.
    if (m_lastDropItem && (m_lastDropItem == item || m_lastDropItem->GetParent() == item))
        m_lastDropItem = nullptr;
    // The item must not be the root, which has no parent. If it was selected, the selection
    // vanishes with it and no event is sent.
    item->GetParent()->DeleteChild(item);
    UpdateScrollbar();
}

// The root itself stays. Total height and scroll range keep their old values until the next
// UpdateScrollbar, which the first new item brings about.
void ZoltTreeCtl::DeleteAllItems()
{
    m_lastDropItem = nullptr;
    m_root->DeleteChildren();
}

void ZoltTreeCtl::SelectItem(ZoltTreeItem* item)
{
    // The former selection is needed below to tell a repeated click from a change.
    ZoltTreeItem* previous = ClearSelection();
    item->SetSelected(true);
    Refresh();
    // Sent last, since the handler runs within this call: it already sees the new selection, and
    // nothing here touches the item afterwards, should the handler delete it.
    if (item != previous || !item->IsConnected())
        SendTreeEvent(wxEVT_COMMAND_ZOLTTREE_SEL_CHANGED, item);
}

ZoltTreeItem* ZoltTreeCtl::ClearSelection()
{
    // Must be read before the loop wipes the flags.
    ZoltTreeItem* previous = GetSelection();
    for (ZoltTreeItem* item : GetAllItems())
        item->SetSelected(false);
    return previous;
}

ZoltTreeItem* ZoltTreeCtl::GetSelection() const
{
    for (ZoltTreeItem* item : GetAllItems())
        if (item->IsSelected())
            return item;
    return nullptr;
}

// Unlike GetVisibleRows this includes the children of collapsed items, so ClearSelection also
// reaches a selected album that is hidden.
std::vector<ZoltTreeItem*> ZoltTreeCtl::GetAllItems() const
{
    std::vector<ZoltTreeItem*> items;
    for (ZoltTreeItem* top = m_root->GetFirstChild(); top; top = top->GetNextSibling()) {
        items.push_back(top);
        for (ZoltTreeItem* child = top->GetFirstChild(); child; child = child->GetNextSibling())
            items.push_back(child);
    }
    return items;
}

ZoltTreeItem* ZoltTreeCtl::GetFirstChild(const ZoltTreeItem* item) const
{
    if (item)
        return item->GetFirstChild();
    for (ZoltTreeItem* top = m_root->GetFirstChild(); top; top = top->GetNextSibling())
        if (!top->IsHeading())
            return top;
    return nullptr;
}

// Built afresh on each call; the item pointers in it hold only until the tree changes.
std::vector<ZoltTreeCtl::Row> ZoltTreeCtl::GetVisibleRows() const
{
    std::vector<Row> rows;
    for (ZoltTreeItem* top = m_root->GetFirstChild(); top; top = top->GetNextSibling()) {
        rows.push_back({top, GetRowHeight(top)});
        if (top->IsExpanded())
            for (ZoltTreeItem* child = top->GetFirstChild(); child; child = child->GetNextSibling())
                rows.push_back({child, m_albumRowHeight});
    }
    return rows;
}

// The gap above is part of the height: a heading gap of 8 over a strip 20 high gives a row of 28.
int ZoltTreeCtl::GetRowHeight(const ZoltTreeItem* item) const
{
    if (item->IsHeading())
        return m_headingGap + m_headingHeight;
    return item->GetLevel() == 1 ? GetNodeRowHeight() : m_albumRowHeight;
}

void ZoltTreeCtl::AddDumpRecords(std::vector<WindowTreeDump::Record>& records, int depth) const
{
    const wxRect client = GetScreenRect();
    // Rows scrolled off the top get a negative position and are recorded as not shown. With an
    // offset of 50 and rows of 30 the tops are -50, -20 and 10, so the third row is the first
    // shown. A row cut off at the bottom counts as not shown too.
    int top = -m_scrollOffset;
    for (const Row& row : GetVisibleRows()) {
        const wxRect rect(client.x, client.y + top, GetClientSize().GetWidth(), row.height);
        records.push_back({depth, wxS("ZoltTreeItem"), wxString(), row.item->GetLevel(), row.item->GetLabel(),
                           IsShown() && top >= 0 && top + row.height <= GetClientSize().GetHeight(), true, rect,
                           wxDefaultPosition, row.item->IsSelected() ? 1 : 0});
        top += row.height;
    }
}

ZoltTreeItem* ZoltTreeCtl::HitTest(int y) const
{
    // Turns the window position into one within the whole tree. With rows of 28 and 34 and an
    // offset of 28, y 5 becomes 33 and finds the second row; below the last row the result is
    // null.
    const int target = y + m_scrollOffset;
    int bottom = 0;
    for (const Row& row : GetVisibleRows()) {
        bottom += row.height;
        if (bottom >= target)
            return row.item;
    }
    return nullptr;
}

void ZoltTreeCtl::SendTreeEvent(wxEventType type, ZoltTreeItem* item, ContentList* list, int x, int y)
{
    ZoltTreeCtlEvent event(type, GetId());
    event.SetEventObject(this);
    event.SetItem(item);
    event.SetContentList(list);
    event.SetPosition(x, y);
    // Handlers have finished when this returns, which is why the event can live on the stack.
    GetEventHandler()->ProcessEvent(event);
}

bool ZoltTreeCtl::SetNodeBitmaps(const wxString& left, const wxString& middle, const wxString& right)
{
    // Loaded into temporaries first, so that one failure leaves the present strips and the row
    // height untouched.
    wxBitmap strips[3];
    if (!LoadSkinBitmap(strips[0], left) || !LoadSkinBitmap(strips[1], middle) || !LoadSkinBitmap(strips[2], right))
        return false;
    m_nodeLeft = strips[0];
    m_nodeMiddle = strips[1];
    m_nodeRight = strips[2];
    m_nodeItemHeight = m_nodeMiddle.GetHeight();
    SetInitialSize(CalcBestSize());
    return true;
}

void ZoltTreeCtl::SetStaticBitmaps(const wxString& left, const wxString& middle, const wxString& right)
{
    LoadSkinBitmap(m_headingLeft, left);
    LoadSkinBitmap(m_headingRight, right);
    // The heading height follows the middle piece alone and keeps its old value when that piece
    // does not load.
    if (LoadSkinBitmap(m_headingMiddle, middle))
        m_headingHeight = m_headingMiddle.GetHeight();
}

void ZoltTreeCtl::SetBackgroundBitmap(const wxString& path)
{
    LoadSkinBitmap(m_backgroundBitmap, path);
}

void ZoltTreeCtl::SetBackColour(const wxColour& colour)
{
    // Kept twice: the member serves this class's own painting, the call below informs the window.
    m_backgroundColour = colour;
    SetBackgroundColour(colour);
}

namespace {

// Skin colours count only where the skin gives them.
void ApplyColour(wxColour& target, const wxColour& colour)
{
    if (colour.IsOk())
        target = colour;
}

} // namespace

void ZoltTreeCtl::SetNodeFont(const FontSpec& spec)
{
    // Row height is not affected, as node rows take theirs from the middle strip.
    m_nodeFont = spec.MakeFont();
    ApplyColour(m_nodeTextColour, spec.textColour1);
    ApplyColour(m_nodeSelectedTextColour, spec.textColour2);
}

void ZoltTreeCtl::SetAlbumFont(const FontSpec& spec)
{
    m_albumFont = spec.MakeFont();
    ApplyColour(m_albumTextColour, spec.textColour1);
    ApplyColour(m_albumSelectedTextColour, spec.textColour2);
    // Album rows have no picture to take a height from, so the font is measured: a character
    // height of 13 gives rows of 16. Until this has run the height is 0. The window must exist by
    // then.
    wxClientDC dc(this);
    dc.SetFont(m_albumFont);
    m_albumRowHeight = dc.GetCharHeight() + 3;
}

void ZoltTreeCtl::SetHeadingFont(const FontSpec& spec)
{
    m_headingFont = spec.MakeFont();
    ApplyColour(m_headingTextColour, spec.textColour1);
    // The second colour is the shadow here, not the colour of a selected label.
    ApplyColour(m_headingShadowColour, spec.textColour2);
    m_headingJustification = spec.justification;
}

wxSize ZoltTreeCtl::CalcBestSize() const
{
    if (!m_nodeLeft.IsOk() || !m_nodeMiddle.IsOk() || !m_nodeRight.IsOk())
        return wxSize(100, 200);
    // Room for 20 middle images and 4 node rows. With end images 10 wide, middle images 10 wide
    // and rows of 34 that is 220 by 136.
    return wxSize(GetNodeLeftWidth() + 20 * (m_nodeMiddle.GetWidth() / 2) + GetNodeRightWidth(),
                  4 * GetNodeRowHeight());
}

int ZoltTreeCtl::GetNodeLeftWidth() const
{
    // The strip holds six images, three states each plain and selected; the right strip holds
    // eight. DrawNodeItem divides by the same numbers, so they must change together.
    return m_nodeLeft.IsOk() ? m_nodeLeft.GetWidth() / 6 : 0;
}

int ZoltTreeCtl::GetNodeRightWidth() const
{
    return m_nodeRight.IsOk() ? m_nodeRight.GetWidth() / 8 : 0;
}

bool ZoltTreeCtl::HasStatusArea(const ZoltTreeItem* item)
{
    return item->IsConnected() && item->GetLevel() == 1 && item->IsTopLevel();
}
