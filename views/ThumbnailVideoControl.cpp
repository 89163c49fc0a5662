/*
 * Lays the content list out as rows of equal tiles in virtual coordinates and turns paint, mouse,
 * key and slider events into changes of the list's current item and selection flags. The list
 * holds that state; the view keeps measures, skin looks and two mouse flags. A handler therefore
 * changes the list first, then calls SyncInlinePlayer to bring the child player onto the current
 * tile, then repaints. SetThumbSize sets the measures that TileRect, HitTest and BarRect build on.
 * Playback is steered by sending the player button events, and AttachPlayer has to come before
 * Activate so that the player has an engine to bind.
 */
#include "views/ThumbnailVideoControl.h"

#include "core/AppEvents.h"
#include "core/CIVideo.h"
#include "core/ContentList.h"
#include "core/PictureSizing.h"
#include "core/XmlFunctions.h"
#include "core/ZoltContentDataObject.h"
#include "core/ZoltNode.h"
#include "ui/ControlsDocument.h"
#include "ui/SkinGraphics.h"
#include "ui/TextFitting.h"
#include "ui/VDSlider.h"
#include "ui/VDSliderEvent.h"
#include "ui/wxMultiMediaCtrl.h"
#include "views/ThumbnailVideoPlayer.h"
#include "views/ViewFunctions.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/dcclient.h>
#include <wx/dnd.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/mediactrl.h>
#include <wx/xml/xml.h>

#include <algorithm>

namespace {

// The inline player binds its play and pause handlers to these same two ids, so OnPlayerCommand
// can hand a menu command's id on unchanged.
const int ID_PLAY = 6249;
const int ID_PAUSE = 6250;
const int ID_COPY = 6129;
const int ID_DELETE = 6141;
const int ID_ZOOM_SLIDER = 6233;
// The slot is the strip between the thumbnail and the title. The bar starts 10 pixels down in it
// and is 20 high, so it ends where the title begins.
const int BAR_SLOT_HEIGHT = 30;
const int BAR_OFFSET = 10;
const int BAR_HEIGHT = 20;
const int TITLE_HEIGHT = 20;
const int SCROLL_UNIT = 10;
// The play picture at the bar's left answers clicks this much narrower.
const int PLAY_HIT_SHRINK = 20;

} // namespace

wxIMPLEMENT_CLASS(ThumbnailVideoControl, wxScrolledWindow);

// clang-format off
wxBEGIN_EVENT_TABLE(ThumbnailVideoControl, wxScrolledWindow)
    EVT_PAINT(ThumbnailVideoControl::OnPaint)
    EVT_SIZE(ThumbnailVideoControl::OnSize)
    EVT_ERASE_BACKGROUND(ThumbnailVideoControl::OnEraseBackground)
    EVT_LEFT_DCLICK(ThumbnailVideoControl::OnLeftDClick)
    EVT_LEFT_DOWN(ThumbnailVideoControl::OnLeftDown)
    EVT_LEFT_UP(ThumbnailVideoControl::OnLeftUp)
    EVT_MOTION(ThumbnailVideoControl::OnMotion)
    EVT_RIGHT_DOWN(ThumbnailVideoControl::OnRightDown)
    EVT_KEY_DOWN(ThumbnailVideoControl::OnKeyDown)
    EVT_MENU(ID_COPY, ThumbnailVideoControl::OnCopy)
    EVT_MENU(ID_PLAY, ThumbnailVideoControl::OnPlayerCommand)
    EVT_MENU(ID_PAUSE, ThumbnailVideoControl::OnPlayerCommand)
wxEND_EVENT_TABLE()
// clang-format on

ThumbnailVideoControl::ThumbnailVideoControl(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                             const wxSize& size, long style, const wxString& name)
    : m_titleFont(8, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL),
      m_lengthFont(6, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD)
{
    m_looks[LOOK_NORMAL].background = wxColour(250, 250, 250);
    m_looks[LOOK_CURRENT].background = wxColour(161, 161, 161);
    m_looks[LOOK_SELECTED].background = wxColour(209, 209, 209);
    AddNotifyItem(wxID_ANY, wxEVT_THUMBNAILS_LOADED, wxCommandEventHandler(ThumbnailVideoControl::OnThumbnailsLoaded));
    AddNotifyItem(ID_ZOOM_SLIDER, wxEVT_VDSLIDER_CHANGED, wxEventHandler(ThumbnailVideoControl::OnZoom));
    AddNotifyItem(ID_ZOOM_SLIDER, wxEVT_VDSLIDER_THUMBTRACK, wxEventHandler(ThumbnailVideoControl::OnZoom));
    AddNotifyItem(wxID_ANY, wxEVT_NODE_TRANSFER_FINISHED,
                  wxCommandEventHandler(ThumbnailVideoControl::OnTransferFinished));
    // Painting covers every pixel.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // The base class was default-constructed, so the window comes into being here. ReadSkin has to
    // follow, because it creates the inline player as a child of this window.
    wxScrolledWindow::Create(parent, id, pos, size, style, name);
    Attach(this);
    ReadSkin(name);
}

ThumbnailVideoControl::~ThumbnailVideoControl() = default;

// Without a skin, or without a container of this name, the constructor's colours and the default
// measures stay. The player is created in either case, since the other methods use it without a
// test.
void ThumbnailVideoControl::ReadSkin(const wxString& container)
{
    const ControlsDocument* skin = GetControlsDocument();
    wxXmlNode* node = skin ? skin->FindContainer(container) : nullptr;
    if (node) {
        // Both tables are indexed by Look, so their order has to follow the enum. The skin's word
        // for the current tile is "Focused".
        const wxChar* const frames[LOOK_COUNT] = {wxS("BitmapFrame"), wxS("FocusedFrame"), wxS("SelectedFrame")};
        const wxChar* const colours[LOOK_COUNT] = {wxS("NormalBackground"), wxS("FocusedBackground"),
                                                   wxS("SelectedBackground")};
        for (int look = 0; look < LOOK_COUNT; ++look) {
            FrameGraphics names;
            if (skin->GetBitmapFrame(container, names, nullptr, frames[look])) {
                LoadFrameBitmaps(names, m_looks[look].frame);
                // Same order as TileLook::bar, which DrawLengthBar reads as left, middle, right. A
                // piece the skin does not name keeps an invalid bitmap, and the drawing leaves it
                // out.
                const FrameSlot bar[] = {FRAME_LEFTPLAYER, FRAME_MIDPLAYER, FRAME_RIGHTPLAYER};
                for (int piece = 0; piece < 3; ++piece)
                    if (!names[bar[piece]].empty())
                        LoadSkinBitmap(m_looks[look].bar[piece], FindSkinGraphic(names[bar[piece]]));
            }
            const wxColour colour = skin->GetColour(container, colours[look]);
            if (colour.IsOk())
                m_looks[look].background = colour;
        }
        if (wxXmlNode* sizes = FindXmlChild(node, wxS("Sizes"))) {
            m_innerMargin = GetXmlAttrInt(sizes, wxS("BetweenThumbsMargin"));
            m_imageToFrameMargin = GetXmlAttrInt(sizes, wxS("ImageToFrameMargin"));
            m_thumbWidth = m_thumbHeight = GetXmlAttrInt(sizes, wxS("ThumbSize"));
        }
    }
    // Runs after the margins are read, because the tile and video measures are derived from them.
    // Until this call the video area is 0 by 0.
    SetThumbSize(m_thumbWidth);

    m_inlinePlayer = new ThumbnailVideoPlayer(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS,
                                              wxS("ThumbnailVideoPlayer"));
    m_inlinePlayer->Hide();
    // Expanding changes the space the player needs in the tile, and only the grid knows where that
    // is, so the player calls back to be placed anew.
    m_inlinePlayer->SetPlacer([this] { SyncInlinePlayer(); });
    if (node) {
        FontSpec spec;
        if (ControlsDocument::ReadFontSpec(node, spec, wxS("Font_Lenght"))) {
            m_lengthFont = spec.MakeFont();
            if (spec.textColour1.IsOk())
                m_lengthColour = spec.textColour1;
        }
        if (ControlsDocument::ReadFontSpec(node, spec, wxS("Font_Name"))) {
            m_titleFont = spec.MakeFont();
            if (spec.textColour1.IsOk())
                m_titleColour = spec.textColour1;
            if (spec.selectedColour1.IsOk())
                m_titleSelectedColour = spec.selectedColour1;
        }
    }
    // The player's time is drawn on the current tile's background, not on
    // the dark length bar: in the current tile's title colour, which reads
    // there, where the bar's light one does not.
    m_inlinePlayer->SetTimeFont(m_lengthFont, m_titleSelectedColour);
}

// The lower limit leaves the video area at least one pixel high: with margins of 8 it is 2 * 8 +
// 20 + 30 + 1 = 67. A size of 160 gives tiles of 176 and a video area of 144 by 94. Callers that
// change the size of a visible grid must go on to SetupScrolling and SyncInlinePlayer, as OnZoom
// does, because tiles move and the columns may change.
void ThumbnailVideoControl::SetThumbSize(int size)
{
    m_thumbWidth = m_thumbHeight = std::max(size, 2 * m_innerMargin + TITLE_HEIGHT + BAR_SLOT_HEIGHT + 1);
    m_tileWidth = m_thumbWidth + 2 * m_imageToFrameMargin;
    m_tileHeight = m_thumbHeight + 2 * m_imageToFrameMargin;
    m_videoWidth = m_thumbWidth - 2 * m_innerMargin;
    m_videoHeight = m_thumbHeight - 2 * m_innerMargin - TITLE_HEIGHT - BAR_SLOT_HEIGHT;
}

// The pointers are kept, not the values behind them, so the cells have to outlive this view. The
// engine is also remembered here for IsMediaPlaying.
void ThumbnailVideoControl::AttachPlayer(wxMultiMediaCtrl* media, int* loadState, ContentItem** currentItem,
                                         MySubclassingwxWindow** hookCell)
{
    m_media = media;
    m_inlinePlayer->Attach(media, loadState, currentItem, hookCell);
}

// Pauses instead of stopping, so the position is kept. Going through the player's pause handler
// also switches its tools and ends its timer.
void ThumbnailVideoControl::StopPlayback()
{
    SendPauseClick(m_inlinePlayer);
}

int ThumbnailVideoControl::GetColumns() const
{
    return std::max(1, GetClientSize().GetWidth() / m_tileWidth);
}

bool ThumbnailVideoControl::TileRect(int index, wxRect& rect) const
{
    if (!m_contentList || index < 0 || index >= m_contentList->GetCount())
        return false;
    const int columns = GetColumns();
    // Tiles run row by row. With 4 columns and tiles of 176, index 6 is in column 2 of row 1, at
    // (352, 176).
    rect = wxRect(index % columns * m_tileWidth, index / columns * m_tileHeight, m_tileWidth, m_tileHeight);
    return true;
}

int ThumbnailVideoControl::HitTest(const wxPoint& point) const
{
    if (!m_contentList)
        return wxNOT_FOUND;
    const wxPoint at = CalcUnscrolledPosition(point);
    // The strip to the right of the last column belongs to no tile. With 4 columns of 176, an x of
    // 710 would otherwise count as column 4 and hit the first tile of the next row.
    if (at.x < 0 || at.y < 0 || at.x >= GetColumns() * m_tileWidth)
        return wxNOT_FOUND;
    // The division has to come first: it cuts y down to a whole row before that is multiplied by
    // the columns.
    const int index = at.y / m_tileHeight * GetColumns() + at.x / m_tileWidth;
    return index < m_contentList->GetCount() ? index : wxNOT_FOUND;
}

wxRect ThumbnailVideoControl::ToClient(const wxRect& rect) const
{
    return wxRect(CalcScrolledPosition(rect.GetTopLeft()), rect.GetSize());
}

bool ThumbnailVideoControl::IsTileVisible(const wxRect& tile) const
{
    return ToClient(tile).Intersects(wxRect(GetClientSize()));
}

// Works in virtual coordinates, like TileRect. For the tile at (0, 0) with the default measures
// the inset is 16, the title starts at 176 - 16 - 20 = 140 and the bar at 140 - 30 + 10 = 120. The
// + 1 is there because GetBottom is the last row inside the rectangle. SyncInlinePlayer takes
// BAR_OFFSET off again to find the slot, so the two must change together.
wxRect ThumbnailVideoControl::BarRect(const wxRect& tile) const
{
    const int inset = m_imageToFrameMargin + m_innerMargin;
    const int titleTop = tile.GetBottom() + 1 - inset - TITLE_HEIGHT;
    // Centred as the inline player, which covers it on the current tile.
    return wxRect(tile.x + (tile.width - m_videoWidth) / 2, titleTop - BAR_SLOT_HEIGHT + BAR_OFFSET, m_videoWidth,
                  BAR_HEIGHT);
}

wxString ThumbnailVideoControl::TileName(const ContentItem& item)
{
    return item.GetDisplayName();
}

// The played part is a fixed zero, the same text the inline player shows at a clip's start. A null
// item, or one that is not a video, gets a length of 0.
wxString ThumbnailVideoControl::LengthText(const ContentItem* item)
{
    const auto* video = dynamic_cast<const CIVideo*>(item);
    return wxS("00:00:00 / ") + FormatSecondsAsHms(video ? video->GetDuration() : 0);
}

void ThumbnailVideoControl::SetTools(Toolbar* top, Toolbar* bottom, wxEvtHandler* sink,
                                     wxObjectEventFunction forward)
{
    ControlBase::SetTools(top, bottom, sink, forward);
    m_zoomSlider = dynamic_cast<VDSlider*>(FindToolWindow(m_topTools, ID_ZOOM_SLIDER));
    if (!m_zoomSlider)
        m_zoomSlider = dynamic_cast<VDSlider*>(FindToolWindow(m_bottomTools, ID_ZOOM_SLIDER));
    // The slider's value is the thumbnail size in pixels, as OnZoom reads it, so it starts from
    // the size now in use.
    if (m_zoomSlider)
        m_zoomSlider->SetValue(m_thumbWidth);
}

void ThumbnailVideoControl::SetContentList(ContentList* list)
{
    ControlBase::SetContentList(list);
    if (IsActive()) {
        // SetItem(nullptr) stops the engine and empties the shared cell, so that the player lets
        // go of the former list's item. SyncInlinePlayer would not do that for a list without a
        // current item: it merely hides the player.
        if (m_inlinePlayer->GetCurrentItem())
            m_inlinePlayer->SetItem(nullptr);
        SyncInlinePlayer();
    }
    UpdateStatusText();
}

// The full update after the list has changed: scroll range, player and status text. The handlers
// here call wxScrolledWindow::Refresh when a repaint is enough.
void ThumbnailVideoControl::Refresh()
{
    if (IsActive()) {
        SetupScrolling();
        SyncInlinePlayer();
        wxScrolledWindow::Refresh();
    }
    UpdateStatusText();
}

void ThumbnailVideoControl::Activate()
{
    ControlBase::Activate();
    m_inlinePlayer->Hide();
    ContentItem* current = m_contentList ? m_contentList->GetItem(m_contentList->GetCurrent()) : nullptr;
    // This is the player's own Bind, which takes up the engine and the item; the calls below with
    // an event type are the toolkit's.
    m_inlinePlayer->Bind(current);
    m_inlinePlayer->Show();
    SyncInlinePlayer();
    // Key events do not travel up to the parent window, so the grid listens on the player and its
    // direct children as well. Deactivate has to remove the same set, or handlers would pile up
    // with each activation.
    m_inlinePlayer->Bind(wxEVT_KEY_DOWN, &ThumbnailVideoControl::OnKeyDown, this);
    for (wxWindow* child : m_inlinePlayer->GetChildren())
        child->Bind(wxEVT_KEY_DOWN, &ThumbnailVideoControl::OnKeyDown, this);
}

void ThumbnailVideoControl::SetCanFocus(bool)
{
    wxScrolledWindow::SetCanFocus(true);
}

void ThumbnailVideoControl::Deactivate()
{
    ControlBase::Deactivate();
    m_inlinePlayer->Unbind(wxEVT_KEY_DOWN, &ThumbnailVideoControl::OnKeyDown, this);
    for (wxWindow* child : m_inlinePlayer->GetChildren())
        child->Unbind(wxEVT_KEY_DOWN, &ThumbnailVideoControl::OnKeyDown, this);
    // The player lets go of the engine but leaves the shared item and load state alone, so the
    // next Activate can pick them up.
    m_inlinePlayer->Unbind();
}

void ThumbnailVideoControl::SetupScrolling()
{
    const int count = m_contentList ? m_contentList->GetCount() : 0;
    if (count == 0) {
        m_virtualHeight = 0;
        SetScrollbars(0, 0, 0, 0);
        return;
    }
    // Rounds up to whole rows: 9 tiles in 4 columns make 8 / 4 + 1 = 3 rows.
    const int rows = (count - 1) / GetColumns() + 1;
    const int height = rows * m_tileHeight;
    // Everything fits, so the scrollbar goes. The height is still stored, because the next call
    // scales the scroll position by it.
    if (height < GetClientSize().GetHeight()) {
        m_virtualHeight = height;
        SetScrollbars(0, 0, 0, 0);
        return;
    }
    // The same part of the list stays in view.
    int startX = 0;
    int startY = 0;
    GetViewStart(&startX, &startY);
    const int oldHeight = m_virtualHeight;
    // Scales the start with the height: unit 40 of a list 1760 high becomes unit 20 when zooming
    // makes it 880 high. The product is taken in 64 bits so that a long list cannot overflow it.
    const int start = oldHeight > 0 ? static_cast<int>(static_cast<long long>(startY) * height / oldHeight) : startY;
    m_virtualHeight = height;
    // The range is rounded up to whole units, so the last pixels can be reached: a height of 528
    // gives 53 units.
    SetScrollbars(0, SCROLL_UNIT, 0, (height + SCROLL_UNIT - 1) / SCROLL_UNIT, 0, start);
}

// Brings the player in line with the list's current item and the scroll position. It must run
// after a change to the current item, the measures or the scroll range. Without a current item the
// player is hidden, but playback is not stopped here.
void ThumbnailVideoControl::SyncInlinePlayer()
{
    ContentItem* current = m_contentList ? m_contentList->GetItem(m_contentList->GetCurrent()) : nullptr;
    wxRect tile;
    if (!current || !TileRect(m_contentList->GetCurrent(), tile)) {
        m_inlinePlayer->Hide();
        return;
    }
    // Asked first because SetItem is not neutral for an item already set: it would give up a load
    // under way, for instance.
    if (m_inlinePlayer->GetCurrentItem() != current)
        m_inlinePlayer->SetItem(current);
    const wxRect bar = BarRect(tile);
    const int slotTop = bar.y - BAR_OFFSET;
    const int x = tile.x + (tile.width - m_videoWidth) / 2;
    wxRect place(x, slotTop, m_videoWidth, BAR_SLOT_HEIGHT);
    // Collapsed, the player covers just the bar's slot; expanded, the thumbnail's area too. In the
    // first tile with default measures that is (16, 110) at 144 by 30, or (16, 16) at 144 by 124.
    if (m_inlinePlayer->IsExpanded())
        place = wxRect(x, slotTop - m_videoHeight, m_videoWidth, m_videoHeight + BAR_SLOT_HEIGHT);
    m_inlinePlayer->SetSize(ToClient(place));
    m_inlinePlayer->Show();
}

void ThumbnailVideoControl::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    // Shifts the device context by the scroll position, so that everything below draws in virtual
    // coordinates.
    DoPrepareDC(dc);
    const wxColour background = GetViewBackgroundColour().IsOk() ? GetViewBackgroundColour() : GetBackgroundColour();
    const wxSize client = GetClientSize();
    const wxPoint origin = CalcUnscrolledPosition(wxPoint(0, 0));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(background));
    dc.DrawRectangle(wxRect(origin, client));
    if (!m_contentList)
        return;
    // Has to precede the loop, in which DrawTile marks the items still lacking a thumbnail as
    // wanted now. Loading resumes once those marks are set.
    m_contentList->ClearHighLoadPriority();
    const int count = m_contentList->GetCount();
    // The first tile of the topmost row in view, even if partly cut off: scrolled to 400 with
    // tiles of 176 and 4 columns, that is 2 * 4 = 8.
    const int first = origin.y / m_tileHeight * GetColumns();
    for (int index = first; index < count; ++index) {
        wxRect tile;
        TileRect(index, tile);
        if (tile.y > origin.y + client.GetHeight())
            break;
        DrawTile(dc, index);
    }
    m_contentList->ResumeLoading();
}

// Draws the frame with its background first, since bar, thumbnail and title lie on top of it. The
// current look wins over the selected one in the frame; a tile that is both still shows its
// selection in the title's colour.
void ThumbnailVideoControl::DrawTile(wxDC& dc, int index)
{
    ContentItem* item = m_contentList->GetItem(index);
    wxRect tile;
    if (!item || !TileRect(index, tile))
        return;
    const bool current = index == m_contentList->GetCurrent();
    const TileLook& look =
        m_looks[current ? LOOK_CURRENT : item->IsSelected() ? LOOK_SELECTED : LOOK_NORMAL];
    const wxRect frame = tile.Deflate(m_imageToFrameMargin);
    DrawBitmapFrame(dc, frame.x, frame.y, frame.width, frame.height, look.frame, look.background);

    // An expanded player brings its own tools and time in this place.
    if (!(current && m_inlinePlayer->IsExpanded() && m_inlinePlayer->IsShown()))
        DrawLengthBar(dc, BarRect(tile), m_looks[item->IsSelected() ? LOOK_SELECTED : LOOK_NORMAL], item);

    const int inset = m_imageToFrameMargin + m_innerMargin;
    if (const wxImage* thumbnail = item->GetThumbnail()) {
        const wxSize size = FitSizeToBox(thumbnail->GetWidth(), thumbnail->GetHeight(), m_videoWidth, m_videoHeight);
        // A side of 0 cannot be scaled to, so such a picture is left out.
        if (size.GetWidth() > 0 && size.GetHeight() > 0) {
            const wxBitmap bitmap(thumbnail->Scale(size.GetWidth(), size.GetHeight(), wxIMAGE_QUALITY_BILINEAR));
            const int areaHeight = tile.height - 2 * inset - TITLE_HEIGHT - BAR_SLOT_HEIGHT;
            // Centred in the area above the bar's slot. With the default measures that is 144 by
            // 94 from (16, 16), so a picture of 144 by 81 lands at (16, 22).
            dc.DrawBitmap(bitmap, tile.x + (tile.width - size.GetWidth()) / 2,
                          tile.y + inset + (areaHeight - size.GetHeight()) / 2);
        }
        item->Touch();
    } else {
        // The tile stays without a picture for now; OnThumbnailsLoaded repaints when the loader
        // reports.
        item->SetLoadPriority(ContentItem::PRIORITY_WANTED_NOW);
    }

    dc.SetFont(m_titleFont);
    dc.SetTextForeground(item->IsSelected() ? m_titleSelectedColour : m_titleColour);
    const wxRect inner = tile.Deflate(inset);
    DrawEllipsizedText(dc, inner.x, inner.GetBottom() + 1 - TITLE_HEIGHT, inner.width, TITLE_HEIGHT,
                       TileName(*item), true, false);
}

// Fills the space between the end pieces with copies of the middle one. A missing piece counts as
// width 0, and the text is drawn even if none is there.
void ThumbnailVideoControl::DrawLengthBar(wxDC& dc, const wxRect& bar, const TileLook& look, const ContentItem* item)
{
    const wxBitmap& left = look.bar[0];
    const wxBitmap& middle = look.bar[1];
    const wxBitmap& right = look.bar[2];
    const int leftWidth = left.IsOk() ? left.GetWidth() : 0;
    const int rightWidth = right.IsOk() ? right.GetWidth() : 0;
    if (middle.IsOk() && middle.GetWidth() > 0) {
        // Clipping cuts the last copy off before the right piece. A gap of 74 pixels and a middle
        // piece of 16 take five copies, the last one shortened by 6.
        dc.SetClippingRegion(bar.x + leftWidth, bar.y, std::max(0, bar.width - leftWidth - rightWidth), bar.height);
        for (int x = bar.x + leftWidth; x < bar.GetRight() + 1 - rightWidth; x += middle.GetWidth())
            dc.DrawBitmap(middle, x, bar.y, true);
        dc.DestroyClippingRegion();
    }
    if (left.IsOk())
        dc.DrawBitmap(left, bar.x, bar.y, true);
    if (right.IsOk())
        dc.DrawBitmap(right, bar.GetRight() + 1 - rightWidth, bar.y, true);
    dc.SetFont(m_lengthFont);
    dc.SetTextForeground(m_lengthColour);
    const wxString text = LengthText(item);
    const wxSize extent = dc.GetTextExtent(text);
    dc.DrawText(text, bar.GetRight() - rightWidth / 2 - extent.GetWidth(), bar.y + (bar.height - extent.GetHeight()) / 2);
}

void ThumbnailVideoControl::RefreshTile(int index)
{
    wxRect tile;
    if (TileRect(index, tile))
        RefreshRect(ToClient(tile), false);
}

void ThumbnailVideoControl::OnSize(wxSizeEvent& event)
{
    // Scrolling comes first because the player is placed by the scroll position. The whole area is
    // repainted, since another column count moves tiles that were already on screen.
    SetupScrolling();
    SyncInlinePlayer();
    wxScrolledWindow::Refresh();
    event.Skip();
}

void ThumbnailVideoControl::OnEraseBackground(wxEraseEvent&) {}

// The previous index is the current item from before the change, so callers read it before
// SetCurrent. Control toggles the tile. A plain click on a selected tile leaves the others
// selected, so that they can be dragged together; OnLeftUp narrows the selection if no drag
// follows. Shift adds the whole range without clearing: from 2 to 5 it selects 2, 3, 4 and 5. With
// a previous index of -1 there is no range.
void ThumbnailVideoControl::SelectAt(int index, int previous, bool control, bool shift)
{
    ContentItem* item = m_contentList->GetItem(index);
    if (!item)
        return;
    if (control) {
        item->SetSelected(!item->IsSelected());
    } else if (!item->IsSelected()) {
        if (!shift)
            m_contentList->SetAllSelected(false);
        item->SetSelected(true);
    }
    if (shift && previous >= 0) {
        for (int i = std::min(previous, index); i <= std::max(previous, index); ++i)
            if (ContentItem* between = m_contentList->GetItem(i))
                between->SetSelected(true);
    }
    wxScrolledWindow::Refresh();
}

void ThumbnailVideoControl::ClickInline(int id)
{
    // The list's current item may have changed from outside the view.
    SyncInlinePlayer();
    // Runs the same handler as the player's own tool, and has finished by the time ProcessEvent
    // returns.
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(m_inlinePlayer);
    m_inlinePlayer->GetEventHandler()->ProcessEvent(click);
}

// A command event travels up through the parents, so opening the item is left to whichever of them
// handles it. The index goes along as the event's integer.
void ThumbnailVideoControl::ActivateItem(int index)
{
    wxCommandEvent activated(wxEVT_CONTENT_ITEM_ACTIVATED, GetId());
    activated.SetEventObject(this);
    activated.SetInt(index);
    GetEventHandler()->ProcessEvent(activated);
}

bool ThumbnailVideoControl::IsMediaPlaying() const
{
    return m_media && m_media->GetState() == wxMEDIASTATE_PLAYING;
}

void ThumbnailVideoControl::OnLeftDown(wxMouseEvent& event)
{
    // Puts the focus on the grid itself and not on one of the player's tools, so that the keys
    // arrive here.
    SetFocusIgnoringChildren();
    if (!m_contentList)
        return;
    const int index = HitTest(event.GetPosition());
    if (index == wxNOT_FOUND) {
        m_contentList->SetAllSelected(false);
        m_contentList->SetCurrent(-1);
        SyncInlinePlayer();
        m_dragArmed = false;
        wxScrolledWindow::Refresh();
        UpdateStatusText();
        return;
    }
    const int previous = m_contentList->GetCurrent();
    m_contentList->SetCurrent(index);
    SyncInlinePlayer();
    wxRect tile;
    TileRect(index, tile);
    // A tile that was not current has no player over its bar yet, so the grid tests the play
    // picture itself: one click makes the tile current and plays it. A picture 60 wide answers on
    // its first 40 pixels.
    const wxBitmap& play = m_looks[LOOK_NORMAL].bar[0];
    if (play.IsOk()) {
        const wxRect bar = ToClient(BarRect(tile));
        const wxRect hit(bar.x, bar.y, std::max(0, play.GetWidth() - PLAY_HIT_SHRINK), play.GetHeight());
        if (hit.Contains(event.GetPosition()))
            ClickInline(ID_PLAY);
    }
    SelectAt(index, previous, event.ControlDown(), event.ShiftDown());
    // The selection is narrowed to this tile on release and not now, because the press may be the
    // start of dragging several tiles.
    m_pendingSingleSelect = !event.ControlDown() && !event.ShiftDown();
    m_dragArmed = true;
    UpdateStatusText();
}

void ThumbnailVideoControl::OnLeftUp(wxMouseEvent&)
{
    if (!m_pendingSingleSelect || !m_contentList)
        return;
    // Reached when the mouse did not move since a plain press. The current tile is the one
    // pressed; the others lose their selection, and just those that had one are repainted.
    m_pendingSingleSelect = false;
    const int current = m_contentList->GetCurrent();
    for (int i = 0; i < m_contentList->GetCount(); ++i) {
        ContentItem* item = m_contentList->GetItem(i);
        if (i != current && item->IsSelected()) {
            item->SetSelected(false);
            RefreshTile(i);
        }
    }
}

// The first movement with a button held turns an armed press into a drag, and it also cancels the
// narrowing planned for the release.
void ThumbnailVideoControl::OnMotion(wxMouseEvent& event)
{
    m_pendingSingleSelect = false;
    if (!m_dragArmed || !event.ButtonIsDown(wxMOUSE_BTN_ANY) || !m_contentList)
        return;
    // Disarmed before the drag, which does not return until the drop is over, so one press starts
    // at most one drag.
    m_dragArmed = false;
    ZoltContentDataObject data;
    for (int i = 0; i < m_contentList->GetCount(); ++i)
        if (m_contentList->GetItem(i)->IsSelected())
            data.AddItem(m_contentList->GetItem(i));
    wxDropSource source(data, this);
    source.DoDragDrop(wxDrag_CopyOnly);
}

// Also receives double clicks on the inline player, which passes them up with the position
// converted to this window. The presses before it have already dealt with the selection.
void ThumbnailVideoControl::OnLeftDClick(wxMouseEvent& event)
{
    if (!m_contentList)
        return;
    const int index = HitTest(event.GetPosition());
    if (index == wxNOT_FOUND) {
        m_contentList->SetCurrent(-1);
    } else {
        m_contentList->SetCurrent(index);
        ActivateItem(index);
    }
    SyncInlinePlayer();
}

void ThumbnailVideoControl::OnRightDown(wxMouseEvent& event)
{
    SetFocusIgnoringChildren();
    if (!m_contentList)
        return;
    const int index = HitTest(event.GetPosition());
    // Unlike a left press, a right press beside the tiles keeps the current item and its
    // selection.
    if (index == wxNOT_FOUND) {
        const int current = m_contentList->GetCurrent();
        for (int i = 0; i < m_contentList->GetCount(); ++i)
            if (i != current)
                m_contentList->GetItem(i)->SetSelected(false);
        SyncInlinePlayer();
        wxScrolledWindow::Refresh();
        return;
    }
    ContentItem* item = m_contentList->GetItem(index);
    // A press on a selected tile keeps the whole selection, so that a command chosen next can
    // apply to it.
    if (!item->IsSelected()) {
        m_contentList->SetAllSelected(false);
        item->SetSelected(true);
    }
    m_contentList->SetCurrent(index);
    SyncInlinePlayer();
    wxScrolledWindow::Refresh();
    UpdateStatusText();
    event.Skip();
}

void ThumbnailVideoControl::ScrollToTile(int index)
{
    wxRect tile;
    if (!TileRect(index, tile))
        return;
    const wxRect client(GetClientSize());
    const wxRect shown = ToClient(tile);
    if (client.Contains(shown))
        return;
    int startX = 0;
    int startY = 0;
    GetViewStart(&startX, &startY);
    // A tile above the view is brought to its top, one below to its bottom. The extra unit makes
    // up for the division: a view 400 high and a tile ending at 528 need 128, which becomes unit
    // 13, or 130 pixels.
    const int top = shown.y < 0 ? tile.y : tile.GetBottom() + 1 - client.height;
    Scroll(startX, std::max(0, top / SCROLL_UNIT + (shown.y < 0 ? 0 : 1)));
}

// Also called for keys pressed in the player and its children. Keys without a meaning here are
// skipped so that the toolkit can use them.
void ThumbnailVideoControl::OnKeyDown(wxKeyEvent& event)
{
    if (!m_contentList) {
        event.Skip();
        return;
    }
    const int code = event.GetKeyCode();
    const int current = m_contentList->GetCurrent();
    if (event.ControlDown() && (code == 'A' || code == 'a')) {
        m_contentList->SetAllSelected(true);
        wxScrolledWindow::Refresh();
        return;
    }
    switch (code) {
    case WXK_DELETE: {
        // Nothing is removed here: the command goes to the handlers of this window and its
        // parents, and the tiles then take the focus back.
        wxCommandEvent remove(wxEVT_MENU, ID_DELETE);
        remove.SetEventObject(this);
        GetEventHandler()->ProcessEvent(remove);
        SetFocusIgnoringChildren();
        wxScrolledWindow::Refresh();
        return;
    }
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        SyncInlinePlayer();
        if (current >= 0) {
            // Enter on a playing video opens it; on one that is paused or not loaded it starts it.
            if (IsMediaPlaying())
                ActivateItem(current);
            else
                ClickInline(ID_PLAY);
        }
        return;
    case WXK_SPACE:
        SyncInlinePlayer();
        if (current >= 0)
            ClickInline(IsMediaPlaying() ? ID_PAUSE : ID_PLAY);
        return;
    case WXK_LEFT:
    case WXK_RIGHT:
    case WXK_UP:
    case WXK_DOWN: {
        const int columns = GetColumns();
        const int step = code == WXK_LEFT ? -1 : code == WXK_RIGHT ? 1 : code == WXK_UP ? -columns : columns;
        // With no current tile an arrow goes to the first one. A step outside the list is ignored:
        // among 9 tiles in 4 columns, Down from 6 would be 10, so nothing moves.
        const int target = std::max(current, 0) + (current < 0 ? 0 : step);
        if (target < 0 || target >= m_contentList->GetCount())
            return;
        m_contentList->SetCurrent(target);
        // Scrolls before the player is placed, because its place depends on the scroll position.
        ScrollToTile(target);
        SyncInlinePlayer();
        SelectAt(target, current, event.ControlDown(), event.ShiftDown());
        UpdateStatusText();
        return;
    }
    default:
        event.Skip();
    }
}

void ThumbnailVideoControl::OnCopy(wxCommandEvent&)
{
    ContentItem* current = m_contentList ? m_contentList->GetItem(m_contentList->GetCurrent()) : nullptr;
    if (!current || !wxTheClipboard->Open())
        return;
    auto* files = new wxFileDataObject;
    files->AddFile(current->GetPath());
    // The clipboard takes ownership of the data object, so it is not deleted here. Just the
    // current item is copied, whatever is selected.
    wxTheClipboard->SetData(files);
    wxTheClipboard->Close();
}

void ThumbnailVideoControl::OnPlayerCommand(wxCommandEvent& event)
{
    ClickInline(event.GetId());
}

void ThumbnailVideoControl::OnThumbnailsLoaded(wxCommandEvent&)
{
    wxScrolledWindow::Refresh();
}

void ThumbnailVideoControl::OnZoom(wxEvent& event)
{
    // Registered for a generic event type, both while the thumb is dragged and when the value is
    // set, hence the cast.
    auto* slider = dynamic_cast<VDSliderEvent*>(&event);
    if (!slider)
        return;
    SetThumbSize(slider->GetValue());
    SetupScrolling();
    SyncInlinePlayer();
    wxScrolledWindow::Refresh();
}

void ThumbnailVideoControl::OnTransferFinished(wxCommandEvent& event)
{
    const auto* node = static_cast<const ZoltNode*>(event.GetClientData());
    const ZoltNode* owner = m_contentList ? m_contentList->GetOwner() : nullptr;
    // Skips just the transfers known to belong to another node. If the event or the list names
    // none, the view is refreshed, with its scroll range, as the number of tiles may differ.
    if (node && owner && owner != node)
        return;
    Refresh();
}

void ThumbnailVideoControl::UpdateStatusText()
{
    if (!m_contentList)
        return;
    const int count = m_contentList->GetCount();
    wxString text = FormatNodeStatus(m_contentList, FormatAlbumLead(m_contentList), count,
                                     wxPLURAL("video", "videos", count));
    if (const ContentItem* current = m_contentList->GetItem(m_contentList->GetCurrent()))
        text += wxString::Format(wxS(" Current: %s"), GetItemStatusName(*current));
    SetStatusText(text);
}
