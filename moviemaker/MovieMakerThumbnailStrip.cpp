/*
 * Draws the items of a movie project as one horizontal row and lets the user select, move and add
 * them there. Boxes are placed from left to right in unscrolled coordinates, and painting, hit
 * tests and drop positions must agree on that layout. The item list keeps the current index; the
 * strip changes it and then tells its parent through a command event. A drag inside the strip
 * moves an item together with the one after it, guarded by a token, while content from elsewhere
 * is added as pairs of item and transition. Without a list, just the background is drawn.
 */
#include "moviemaker/MovieMakerThumbnailStrip.h"

#include "core/AppEvents.h"
#include "core/CIVideo.h"
#include "core/ContentList.h"
#include "core/PictureSizing.h"
#include "core/UserInterface.h"
#include "core/XmlFunctions.h"
#include "core/ZoltContentDataObject.h"
#include "moviemaker/MMCIPhoto.h"
#include "moviemaker/MMCITransition.h"
#include "moviemaker/MMCIVideo.h"
#include "moviemaker/MMContentItemList.h"
#include "ui/ControlsDocument.h"
#include "ui/SkinGraphics.h"

#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>

// Both events carry the current index as their int. Moving or adding items sends the first one
// alone, even though the current index changes with it.
wxDEFINE_EVENT(wxEVT_MMSTRIP_ITEMS_CHANGED, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_MMSTRIP_SEL_CHANGED, wxCommandEvent);

namespace {

// Built at first use, not at program start, when the GUI toolkit may not be ready to register a
// format name. The drag's source and its drop target must use this same format to find each other.
const wxDataFormat& InternalFormat()
{
    static const wxDataFormat format(wxS("MMDragInternal"));
    return format;
}

// A null item counts as no transition, so callers can pass the result of GetItem directly.
bool IsTransition(const MMContentItemBase* item)
{
    return item && item->GetItemType() == MMContentItemBase::TYPE_TRANSITION;
}

// A transition box: plain for the others, in the selection colour for the current one.
wxBitmap TransitionBox(const wxSize& size, const wxColour& fill, const wxColour& edge)
{
    wxBitmap bitmap(size);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(fill));
    dc.Clear();
    dc.SetPen(wxPen(edge));
    // With a transparent brush the rectangle adds just the edge and leaves the fill from Clear in
    // place.
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(wxPoint(0, 0), size);
    // The bitmap has to be released from the memory DC before it is handed on, as wxWidgets does
    // not allow a selected bitmap to be used freely elsewhere.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

// An empty name gives an invalid bitmap and the load result is not passed on, so users of the
// strip's bitmaps test IsOk first.
wxBitmap LoadStripBitmap(const wxString& name)
{
    wxBitmap bitmap;
    if (!name.empty())
        LoadSkinBitmap(bitmap, FindSkinGraphic(name));
    return bitmap;
}

} // namespace

// --- Data object and drop targets -----------------------------------------

MovieMakerThumbnailStripDataInternalObject::MovieMakerThumbnailStripDataInternalObject(const wxString& token)
    : wxDataObjectSimple(InternalFormat()), m_token(token)
{
}

// Counts UTF-8 bytes without a closing zero. wxWidgets sizes the buffer for GetDataHere by this
// number, so the two must agree: the token "4711:3" gives 6 here and 6 bytes copied there.
size_t MovieMakerThumbnailStripDataInternalObject::GetDataSize() const
{
    return strlen(m_token.utf8_str());
}

bool MovieMakerThumbnailStripDataInternalObject::GetDataHere(void* buffer) const
{
    // The converted text is held in a local so that its bytes stay alive until memcpy is done.
    const wxScopedCharBuffer text = m_token.utf8_str();
    memcpy(buffer, text.data(), text.length());
    return true;
}

// The bytes arrive without a closing zero, so the size has to be passed on. Text that is not valid
// UTF-8 becomes an empty token, which DropInternal cannot match, as it wants a non-empty one.
bool MovieMakerThumbnailStripDataInternalObject::SetData(size_t size, const void* buffer)
{
    m_token = wxString::FromUTF8(static_cast<const char*>(buffer), size);
    return true;
}

MovieMakerThumbnailStripDropTarget::MovieMakerThumbnailStripDropTarget(MovieMakerThumbnailStrip* strip)
    : m_strip(strip), m_data(new ZoltContentDataObject)
{
    // The drop target now owns the data object; m_data remains as a typed pointer to it and must
    // not be deleted.
    SetDataObject(m_data);
}

// GetData copies the dragged data into m_data, so it has to succeed before DropData reads from
// there.
wxDragResult MovieMakerThumbnailStripDropTarget::OnData(wxCoord x, wxCoord y, wxDragResult suggested)
{
    if (!GetData())
        return wxDragNone;
    return DropData(x, y, suggested);
}

wxDragResult MovieMakerThumbnailStripDropTarget::DropData(wxCoord x, wxCoord y, wxDragResult suggested)
{
    return m_strip->DropContent(*m_data, x, y, suggested);
}

// Accepts the internal format alone. While this target is set, files or photos dragged in from
// elsewhere find no matching format.
MovieMakerThumbnailStripDropTargetInternal::MovieMakerThumbnailStripDropTargetInternal(
    MovieMakerThumbnailStrip* strip)
    : m_strip(strip), m_data(new MovieMakerThumbnailStripDataInternalObject)
{
    SetDataObject(m_data);
}

wxDragResult MovieMakerThumbnailStripDropTargetInternal::OnData(wxCoord x, wxCoord y, wxDragResult suggested)
{
    if (!GetData())
        return wxDragNone;
    return DropData(x, y, suggested);
}

// Passes on just the token; the items themselves never travel through the drag, since the strip
// remembers them.
wxDragResult MovieMakerThumbnailStripDropTargetInternal::DropData(wxCoord x, wxCoord y, wxDragResult suggested)
{
    return m_strip->DropInternal(m_data->GetToken(), x, y, suggested);
}

// --- The strip ----------------------------------------------------------------

wxBEGIN_EVENT_TABLE(MovieMakerThumbnailStrip, wxScrolledWindow)
    EVT_PAINT(MovieMakerThumbnailStrip::OnPaint)
    EVT_ERASE_BACKGROUND(MovieMakerThumbnailStrip::OnEraseBackground)
    EVT_SIZE(MovieMakerThumbnailStrip::OnSize)
    EVT_LEFT_DCLICK(MovieMakerThumbnailStrip::OnLeftDClick)
    EVT_LEFT_DOWN(MovieMakerThumbnailStrip::OnLeftDown)
    EVT_MOTION(MovieMakerThumbnailStrip::OnMotion)
    EVT_LEFT_UP(MovieMakerThumbnailStrip::OnLeftUp)
    EVT_KEY_DOWN(MovieMakerThumbnailStrip::OnKeyDown)
wxEND_EVENT_TABLE()

MovieMakerThumbnailStrip::MovieMakerThumbnailStrip(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                                   const wxSize& size, long style, const wxString& name)
{
    Init();
    Create(parent, id, pos, size, style, name);
}

// Must run before Create, because ReadSkin uses the transition size and replaces the other
// measures just where the skin has them. The values here are the layout without a skin.
void MovieMakerThumbnailStrip::Init()
{
    m_items = nullptr;
    m_stripHeight = 0;
    m_gap = 6;
    m_frameTop = 6;
    m_frameWidth = m_frameHeight = 0;
    m_transitionWidth = 50;
    m_transitionHeight = 40;
    m_leftMargin = m_rightMargin = m_topMargin = 7;
    m_bottomMargin = 5;
    m_controlAreaHeight = 30;
    m_dragArmed = false;
}

bool MovieMakerThumbnailStrip::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                      long style, const wxString& name)
{
    // Everything is drawn in the paint handler: GTK sends no erase events to a buffered window.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    if (!wxScrolledWindow::Create(parent, id, pos, size, style, name))
        return false;
    SetDropTarget(new MovieMakerThumbnailStripDropTarget(this));
    // Comes after the base window exists, since the skin is looked up by the window's name, and
    // before the measures below, which are taken from the loaded bitmaps.
    ReadSkin();
    m_stripHeight = m_backgroundLeft.IsOk() ? m_backgroundLeft.GetHeight() : 0;
    if (m_normalFrame.IsOk()) {
        m_frameWidth = m_normalFrame.GetWidth();
        m_frameHeight = m_normalFrame.GetHeight();
    }
    // Centres the frames in the background: a strip 150 high with frames 130 high gives a top of
    // 10.
    m_frameTop = (m_stripHeight - m_frameHeight) / 2;
    // The picture gets what the margins and the control area leave. With the margins of Init, a
    // frame of 120 by 130 leaves 120 - 7 - 7 = 106 by 130 - 30 - 5 - 7 = 88.
    m_pictureWidth = m_frameWidth - m_rightMargin - m_leftMargin;
    m_pictureHeight = m_frameHeight - m_controlAreaHeight - m_bottomMargin - m_topMargin;
    // Parts of the size left at default are filled from DoGetBestSize, which needs m_stripHeight
    // to be known by now.
    SetInitialSize(size);
    UpdateScrollbars();
    return true;
}

void MovieMakerThumbnailStrip::ReadSkin()
{
    const ControlsDocument* skin = GetControlsDocument();
    wxXmlNode* node = skin ? skin->FindContainer(GetName()) : nullptr;
    if (wxXmlNode* bitmaps = FindXmlChild(node, wxS("ThumbnailBitmaps"))) {
        m_normalFrame = LoadStripBitmap(bitmaps->GetAttribute(wxS("Normal")));
        m_selectedFrame = LoadStripBitmap(bitmaps->GetAttribute(wxS("Selected")));
        m_instruction = LoadStripBitmap(bitmaps->GetAttribute(wxS("Instruction")));
        m_playButton = LoadStripBitmap(bitmaps->GetAttribute(wxS("PlayButton")));
        // The transition boxes are drawn once here, in the colours valid at this time, and not
        // loaded from the skin. Without the bitmaps element they stay invalid and DrawBox leaves
        // them out.
        const wxSize size(m_transitionWidth, m_transitionHeight);
        wxColour selection = skin->GetColour(GetName(), wxS("SelectionColor"));
        if (!selection.IsOk())
            selection = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
        const wxColour edge = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW);
        m_transition = TransitionBox(size, wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE), edge);
        m_currentTransition = TransitionBox(size, selection, edge);
    }
    if (wxXmlNode* background = FindXmlChild(node, wxS("BkgdBitmaps"))) {
        m_backgroundLeft = LoadStripBitmap(background->GetAttribute(wxS("Left")));
        m_backgroundRight = LoadStripBitmap(background->GetAttribute(wxS("Right")));
        m_backgroundMiddle = LoadStripBitmap(background->GetAttribute(wxS("Middle")));
    }
    // A margins element takes over all six measures together, so a skin that has one should give
    // each of them.
    if (wxXmlNode* margins = FindXmlChild(node, wxS("Margins"))) {
        m_gap = GetXmlAttrInt(margins, wxS("Thumbnails"));
        m_leftMargin = GetXmlAttrInt(margins, wxS("Left"));
        m_rightMargin = GetXmlAttrInt(margins, wxS("Right"));
        m_topMargin = GetXmlAttrInt(margins, wxS("Top"));
        m_bottomMargin = GetXmlAttrInt(margins, wxS("Bottom"));
        m_controlAreaHeight = GetXmlAttrInt(margins, wxS("ControlAreaHeight"));
    }
}

// The scrollbar takes its height from the window, so it is added to leave the full background
// height for the client area.
wxSize MovieMakerThumbnailStrip::DoGetBestSize() const
{
    return wxSize(500, m_stripHeight + wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y, this));
}

// Keeps the pointer and neither copies the list nor deletes the former one. The list must outlive
// its use here; null empties the strip.
void MovieMakerThumbnailStrip::SetItems(MMContentItemList* items)
{
    m_items = items;
    UpdateScrollbars();
    Refresh();
}

// For changes to the list made outside the strip: it measures and redraws but sends no event, so
// the parent can call it from its own handlers without a loop.
void MovieMakerThumbnailStrip::RefreshItems()
{
    UpdateScrollbars();
    Refresh();
}

// The parent's handler runs to its end before the next line, so the scrolling and redrawing below
// see the list as the parent leaves it.
void MovieMakerThumbnailStrip::ItemsChanged()
{
    SendToParent(wxEVT_MMSTRIP_ITEMS_CHANGED, 0);
    EnsureCurrentVisible();
    UpdateScrollbars();
    Refresh();
}

// Gives size and vertical place with x at 0; callers set x. A transition is centred above the
// control area: with a strip height of 150, (150 - 30 - 40) / 2 = 40. A null item or other type
// gets an empty box, which is not drawn and cannot be hit.
wxRect MovieMakerThumbnailStrip::GetBoxShape(const MMContentItemBase* item) const
{
    switch (item ? item->GetItemType() : 0) {
    case MMContentItemBase::TYPE_PHOTO:
    case MMContentItemBase::TYPE_VIDEO:
    case MMContentItemBase::TYPE_TEXT:
        return wxRect(0, m_frameTop, m_frameWidth, m_frameHeight);
    case MMContentItemBase::TYPE_TRANSITION:
        return wxRect(0, (m_stripHeight - m_controlAreaHeight - m_transitionHeight) / 2, m_transitionWidth,
                      m_transitionHeight);
    default:
        return wxRect();
    }
}

// Each box has a gap on both sides. With a gap of 6, frames 120 wide and transitions 50 wide, the
// first three boxes start at 6, 6 + 120 + 12 = 138 and 138 + 50 + 12 = 200. HitTest and OnPaint do
// the same walk in one pass, so a change of spacing has to be made in all three.
wxRect MovieMakerThumbnailStrip::GetItemRect(int index) const
{
    int x = m_gap;
    for (int i = 0; m_items && i < index; ++i)
        x += GetBoxShape(m_items->GetItem(i)).width + 2 * m_gap;
    wxRect box = GetBoxShape(m_items ? m_items->GetItem(index) : nullptr);
    box.x = x;
    return box;
}

// The view start is counted in scroll units, so it is multiplied: start 7 with 10 pixels a unit is
// 70.
int MovieMakerThumbnailStrip::GetScrollOffset() const
{
    int unitX = 0;
    int unitY = 0;
    GetScrollPixelsPerUnit(&unitX, &unitY);
    return GetViewStart().x * unitX;
}

wxRect MovieMakerThumbnailStrip::GetViewRect() const
{
    return wxRect(wxPoint(GetScrollOffset(), 0), GetClientSize());
}

void MovieMakerThumbnailStrip::UpdateScrollbars()
{
    const int count = m_items ? static_cast<int>(m_items->GetCount()) : 0;
    // The walk starts from a box at -gap without width.
    const wxRect last = count > 0 ? GetItemRect(count - 1) : wxRect(-m_gap, 0, 0, 0);
    // With the boxes above and two items, this is 138 + 50 + 24 - 1 = 211, before the width of the
    // instruction picture is added.
    int content = last.x + last.width + 4 * m_gap - 1;
    if (m_instruction.IsOk())
        content += m_instruction.GetWidth();
    const int client = GetClientSize().x;
    // Keeps the scroll position while the content fills the window; otherwise the view goes back
    // to 0. The last argument suppresses the redraw, so callers call Refresh themselves.
    if (count >= 1 && content >= client)
        SetScrollbars(SCROLL_UNIT, 0, content / SCROLL_UNIT, 0, GetViewStart().x, 0, true);
    else
        // Always there, so that the strip keeps its height.
        SetScrollbars(SCROLL_UNIT, 0, (client + 100) / SCROLL_UNIT, 0, 0, 0, true);
}

void MovieMakerThumbnailStrip::EnsureCurrentVisible()
{
    const int current = m_items ? m_items->GetCurrentIndex() : -1;
    if (current < 0)
        return;
    const wxRect box = GetItemRect(current);
    const wxRect view = GetViewRect();
    if (view.Contains(box))
        return;
    int pixels = 0;
    // A box that ends before the right edge of the view sticks out on the left, and its left edge
    // is brought in with 5 pixels to spare. Otherwise its right edge is brought in with 20: a box
    // from 338 to 458 in a view 400 wide gives 458 - 400 + 20 = 78. The spare pixels also make up
    // for rounding down to whole units.
    if (box.x + box.width < view.x + view.width)
        pixels = box.x - 5;
    else
        pixels = box.x + box.width - view.width + 20;
    // To Scroll, -1 means leave this direction alone, which is wanted for the vertical one; the
    // horizontal value is therefore kept from going below 0.
    Scroll(std::max(0, pixels / SCROLL_UNIT), -1);
}

int MovieMakerThumbnailStrip::HitTest(const wxPoint& point) const
{
    if (!m_items)
        return -1;
    // The mouse point is relative to the window and the boxes to the whole row, so the scroll
    // offset is added. A point in a gap, or above or below a box, gives -1.
    const wxPoint at(point.x + GetScrollOffset(), point.y);
    wxRect box(-m_gap, 0, 0, 0);
    for (size_t i = 0; i < m_items->GetCount(); ++i) {
        const int x = box.x + box.width + 2 * m_gap;
        box = GetBoxShape(m_items->GetItem(static_cast<int>(i)));
        box.x = x;
        if (box.Contains(at))
            return static_cast<int>(i);
    }
    return -1;
}

// Returns the index to insert before, or -1 to append. Transitions are passed over so that a drop
// cannot come between an item and its transition. With frames at 6 and 200, both 120 wide, x = 50
// gives 0, x = 100 gives 2, as it is past the middle at 66, and x = 300 gives -1.
int MovieMakerThumbnailStrip::GetDropIndex(int x, int) const
{
    const int count = m_items ? static_cast<int>(m_items->GetCount()) : 0;
    const int at = x + GetScrollOffset();
    for (int i = 0; i < count; ++i) {
        if (IsTransition(m_items->GetItem(i)))
            continue;
        const wxRect box = GetItemRect(i);
        if (at < box.x + box.width / 2)
            return i;
    }
    return -1;
}

// Runs the parent's handlers directly, so they are finished when it returns. The index is read at
// this moment; change it before calling.
void MovieMakerThumbnailStrip::SendToParent(wxEventType type, int id)
{
    wxWindow* parent = GetParent();
    if (!parent)
        return;
    wxCommandEvent event(type, id);
    event.SetEventObject(this);
    if (m_items)
        event.SetInt(m_items->GetCurrentIndex());
    parent->GetEventHandler()->ProcessEvent(event);
}

// Needs a list and a valid index; OnKeyDown checks both before it calls.
void MovieMakerThumbnailStrip::SelectIndex(int index)
{
    m_items->SetCurrentIndex(index);
    SendToParent(wxEVT_MMSTRIP_SEL_CHANGED, 0);
    EnsureCurrentVisible();
    Refresh();
}

// --- Drags and drops ------------------------------------------------------

wxString MovieMakerThumbnailStrip::StartInternalDrag()
{
    const int current = m_items ? m_items->GetCurrentIndex() : -1;
    // Items move in pairs, so the last item, which has none after it, cannot be dragged. An empty
    // token tells OnMotion to start nothing.
    if (current < 0 || current >= static_cast<int>(m_items->GetCount()) - 1)
        return wxString();
    static unsigned serial = 0;
    // Pointers are kept and not indexes, as the drag runs its own event loop and the list may
    // change before the drop.
    m_dragItems[0] = m_items->GetItem(current);
    m_dragItems[1] = m_items->GetItem(current + 1);
    // The process id tells this program's drags from another's, and the serial tells one drag from
    // the next.
    m_dragToken = wxString::Format("%ld:%u", static_cast<long>(getpid()), ++serial);
    return m_dragToken;
}

// Clearing the token makes DropInternal refuse whatever comes later. The items belong to the list,
// so their pointers are just forgotten.
void MovieMakerThumbnailStrip::EndInternalDrag()
{
    m_dragToken.clear();
    m_dragItems[0] = m_dragItems[1] = nullptr;
}

wxDragResult MovieMakerThumbnailStrip::DropInternal(const wxString& token, int x, int y, wxDragResult suggested)
{
    // Accepts the drag that this strip has under way and no other one.
    if (!m_items || m_dragToken.empty() || token != m_dragToken)
        return wxDragNone;
    const int count = static_cast<int>(m_items->GetCount());
    // Looks the pair up again, and gives up if it was removed or split during the drag.
    const int source = m_items->IndexOf(m_dragItems[0]);
    if (source < 0 || m_items->GetItem(source + 1) != m_dragItems[1])
        return wxDragNone;
    const int drop = GetDropIndex(x, y);
    // These places would leave the order as it is: before the pair itself, before the item that
    // follows it, or at the end when the pair is already last.
    if (drop == source || drop == source + 2 || (drop == -1 && source == count - 2))
        return wxDragNone;

    m_items->Insert(m_dragItems[0], drop);
    m_items->Insert(m_dragItems[1], drop < 0 ? -1 : drop + 1);
    // A pair inserted in front of the old one pushes it 2 places on. Moving source 4 to drop 0 in
    // a list of 6 leaves the old pair at 6; moving source 0 to drop 4 leaves it at 0.
    const int old = (drop < 0 || source <= drop) ? source : source + 2;
    // The same index serves twice, as the second item slides into the place of the first. Both
    // objects must survive the removal, because the list now holds them at their new place.
    m_items->RemoveAt(old, true);
    m_items->RemoveAt(old, true);
    // Finds the moved item once the old pair is gone: source 0 to drop 4 ends at 4 - 2 = 2, source
    // 4 to drop 0 at 0, and an append in a list of 6 at 4.
    if (drop < 0)
        m_items->SetCurrentIndex(count - 2);
    else
        m_items->SetCurrentIndex(source > drop ? drop : drop - 2);
    ItemsChanged();
    return suggested;
}

wxDragResult MovieMakerThumbnailStrip::DropContent(ZoltContentDataObject& data, int x, int y,
                                                   wxDragResult suggested)
{
    ContentList* dropped = m_items ? data.GetContentList(true, true) : nullptr;
    if (!dropped)
        return wxDragNone;
    // Taken once, before the first insertion moves the boxes. The position then goes on by 2 for
    // each pair, so two photos dropped at 2 land at 2 and 4 with their transitions at 3 and 5; -1
    // stays -1 and keeps appending.
    const int drop = GetDropIndex(x, y);
    int position = drop;
    int pairs = 0, leftOut = 0;
    for (int i = 0; i < dropped->GetCount(); ++i) {
        ContentItem* item = dropped->GetItem(i);
        auto* video = dynamic_cast<CIVideo*>(item);
        const bool photo = item && item->GetMediaType() == ContentItem::MEDIA_PHOTO;
        // A video must have both the class and the media type to pass, as it is cast below. Null
        // items fail both tests and are skipped.
        if (!photo && !(video && item->GetMediaType() == ContentItem::MEDIA_VIDEO))
            continue;
        // Each one comes with its transition.
        if (m_items->GetRoom() < 2) {
            // The loop goes on after the list is full so that the message can give the number of
            // all usable items left out.
            ++leftOut;
            continue;
        }
        // Only items that join the movie have a thumbnail read for them.
        item->LoadThumbnail(320, 320);
        // The movie item gets a clone, since the dropped list keeps its own items. The cast on the
        // first branch gives both branches one common type, without which the expression would not
        // compile.
        MMContentItemBase* movieItem = photo ? static_cast<MMContentItemBase*>(new MMCIPhoto(item->Clone()))
                                             : new MMCIVideo(static_cast<CIVideo*>(video->Clone()));
        m_items->Insert(movieItem, position);
        m_items->Insert(new MMCITransition, position < 0 ? -1 : position + 1);
        if (position >= 0)
            position += 2;
        ++pairs;
    }
    if (leftOut > 0) {
        // Told once the drop has ended: the drag still holds the pointer.
        const wxString text = wxString::Format(_("A movie project holds at most %d items: %d of the photos and videos "
                                                 "dropped were left out."),
                                               int(MMContentItemList::MAX_ITEMS), leftOut);
        // The text is captured by value because this method has returned by the time the message
        // is shown.
        CallAfter([text] { ShowMessageBox(text, _("Movie Maker"), wxOK | wxICON_WARNING); });
    }
    // Nothing usable: the list and its current item stay as they were.
    if (pairs == 0)
        return wxDragNone;
    // Makes the first new item current. After an append of 3 pairs to 4 items the count is 10, and
    // 10 - 6 = 4.
    m_items->SetCurrentIndex(drop >= 0 ? drop : static_cast<int>(m_items->GetCount()) - 2 * pairs);
    ItemsChanged();
    return suggested;
}

// --- Painting ---------------------------------------------------------------

void MovieMakerThumbnailStrip::OnEraseBackground(wxEraseEvent&) {}

void MovieMakerThumbnailStrip::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    // Shifts the origin by the scroll position, so that everything below is drawn in the
    // coordinates of the whole row.
    DoPrepareDC(dc);
    const wxRect view = GetViewRect();
    // The background, a little wider than the view.
    const int left = view.x - 2;
    const int width = view.width + 4;
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    const int leftWidth = m_backgroundLeft.IsOk() ? m_backgroundLeft.GetWidth() : 0;
    const int rightWidth = m_backgroundRight.IsOk() ? m_backgroundRight.GetWidth() : 0;
    // A width of 0 would keep x from moving on and the loop from ending. The middle is tiled first
    // because its last tile may run under the right end piece, which is drawn over it.
    if (m_backgroundMiddle.IsOk() && m_backgroundMiddle.GetWidth() > 0)
        for (int x = left + leftWidth; x < left + width - rightWidth; x += m_backgroundMiddle.GetWidth())
            dc.DrawBitmap(m_backgroundMiddle, x, 0);
    if (m_backgroundLeft.IsOk())
        dc.DrawBitmap(m_backgroundLeft, left, 0);
    if (m_backgroundRight.IsOk())
        dc.DrawBitmap(m_backgroundRight, left + width - rightWidth - 1, 0);
    if (!m_items)
        return;

    wxRect box(-m_gap, 0, 0, 0);
    for (size_t i = 0; i < m_items->GetCount(); ++i) {
        const int x = box.x + box.width + 2 * m_gap;
        box = GetBoxShape(m_items->GetItem(static_cast<int>(i)));
        box.x = x;
        // Boxes out of view are skipped, which also saves loading and scaling their thumbnails.
        if (box.Intersects(view))
            DrawBox(dc, static_cast<int>(i), box);
    }
    // Follows the last box, or starts near the left edge when the list is empty, where box still
    // has its starting value.
    if (m_instruction.IsOk())
        dc.DrawBitmap(m_instruction, box.x + box.width + 2 * m_gap - 1, m_frameTop, true);
}

void MovieMakerThumbnailStrip::DrawBox(wxDC& dc, int index, const wxRect& box)
{
    MMContentItemBase* item = m_items->GetItem(index);
    const bool current = index == m_items->GetCurrentIndex();
    if (IsTransition(item)) {
        const wxBitmap& bitmap = current ? m_currentTransition : m_transition;
        if (bitmap.IsOk())
            dc.DrawBitmap(bitmap, box.GetTopLeft());
        return;
    }
    const wxBitmap& frame = current ? m_selectedFrame : m_normalFrame;
    if (frame.IsOk())
        dc.DrawBitmap(frame, box.GetTopLeft(), true);
    // Drawn before the thumbnail is looked at, so a video without a picture still shows its
    // button.
    if (item->GetItemType() == MMContentItemBase::TYPE_VIDEO && m_playButton.IsOk())
        dc.DrawBitmap(m_playButton, box.x + (box.width - m_playButton.GetWidth()) / 2,
                      box.y + box.height - m_bottomMargin - m_playButton.GetHeight() - 1, true);
    item->LoadThumbnail();
    const wxImage* thumbnail = item->GetThumbnail();
    if (!thumbnail || !thumbnail->IsOk())
        return;
    const wxSize fitted =
        FitSizeToBox(thumbnail->GetWidth(), thumbnail->GetHeight(), m_pictureWidth, m_pictureHeight, true);
    // A very long, flat picture can come to less than one pixel in height, and wxImage cannot
    // scale to such a size.
    if (fitted.x < 1 || fitted.y < 1)
        return;
    const wxBitmap picture(thumbnail->Scale(fitted.x, fitted.y, wxIMAGE_QUALITY_HIGH));
    // Centres the picture across the whole frame and above the control area: 106 by 70 in a frame
    // of 120 by 130 starts at 7 and (130 - 30 - 70) / 2 = 15.
    dc.DrawBitmap(picture, box.x + (m_frameWidth - fitted.x) / 2,
                  box.y + (m_frameHeight - m_controlAreaHeight - fitted.y) / 2);
}

void MovieMakerThumbnailStrip::OnSize(wxSizeEvent& event)
{
    UpdateScrollbars();
    Refresh();
    // Lets the scrolled window do its own handling of the new size as well.
    event.Skip();
}

// --- Mouse and keys -------------------------------------------------------

void MovieMakerThumbnailStrip::OnLeftDown(wxMouseEvent& event)
{
    SetFocus();
    const int hit = HitTest(event.GetPosition());
    if (hit < 0)
        return;
    // Only arms the drag; it starts with the first motion, so a plain click selects without
    // dragging. A transition cannot be dragged on its own, as it moves with the item before it.
    if (!IsTransition(m_items->GetItem(hit)))
        m_dragArmed = true;
    // Unlike SelectIndex, this does not scroll, so the box stays under the pressed button.
    if (hit != m_items->GetCurrentIndex()) {
        m_items->SetCurrentIndex(hit);
        Refresh();
        SendToParent(wxEVT_MMSTRIP_SEL_CHANGED, 0);
    }
}

void MovieMakerThumbnailStrip::OnLeftUp(wxMouseEvent&)
{
    SetFocus();
    m_dragArmed = false;
}

void MovieMakerThumbnailStrip::OnLeftDClick(wxMouseEvent& event)
{
    SetFocus();
    // A hit also proves that there is a list with a box at that point; double clicks in the gaps
    // do nothing.
    if (HitTest(event.GetPosition()) >= 0 && GetParent())
        SendToParent(wxEVT_CONTENT_ITEM_ACTIVATED, GetParent()->GetId());
}

void MovieMakerThumbnailStrip::OnMotion(wxMouseEvent& event)
{
    if (!m_dragArmed || !event.Dragging())
        return;
    // Disarmed before the drag begins, since the drag takes over the mouse and the button's
    // release may never reach OnLeftUp.
    m_dragArmed = false;
    const wxString token = StartInternalDrag();
    if (token.empty())
        return;
    MovieMakerThumbnailStripDataInternalObject data(token);
    // SetDropTarget deletes the target it replaces, so a new one is made for each change. The
    // usual target comes back after the drag.
    SetDropTarget(new MovieMakerThumbnailStripDropTargetInternal(this));
    wxDropSource source(data, this);
    // Returns when the drag is over, and DropInternal runs inside this call. The token must
    // therefore stay set until then, and the data object can live on the stack. The result is not
    // needed, as DropInternal has already moved the items.
    source.DoDragDrop(wxDrag_DefaultMove);
    SetDropTarget(new MovieMakerThumbnailStripDropTarget(this));
    EndInternalDrag();
}

void MovieMakerThumbnailStrip::OnKeyDown(wxKeyEvent& event)
{
    const int current = m_items ? m_items->GetCurrentIndex() : -1;
    if (current < 0)
        return;
    const int count = static_cast<int>(m_items->GetCount());
    switch (event.GetKeyCode()) {
    case WXK_LEFT:
        // An arrow key that moves the selection is used up here, so the scrolled window does not
        // scroll for it as well. At either end of the row the key is passed on by the Skip below.
        if (current >= 1) {
            SelectIndex(current - 1);
            return;
        }
        break;
    case WXK_RIGHT:
        if (current < count - 1) {
            SelectIndex(current + 1);
            return;
        }
        break;
    case WXK_RETURN:
    case WXK_SPACE:
        if (GetParent())
            SendToParent(wxEVT_CONTENT_ITEM_ACTIVATED, GetParent()->GetId());
        break;
    default:
        break;
    }
    event.Skip();
}
