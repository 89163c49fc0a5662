/*
 * Draws a list's photos as a grid of equal square cells and turns mouse and keys into changes of
 * the list's current item and selection. Two numberings run through the code: an index counts in
 * the content list, a position counts the cells shown, and they differ only under a timeline
 * filter. SetThumbSize fixes the cell size and RecalcLayout then the scroll range. Painting asks
 * for the missing thumbnails it meets, and the event that they are loaded brings a repaint.
 * Selection is settled partly on button down and partly on button up, with m_pendingReduce and
 * m_dragArmed carrying the state between.
 */
#include "views/ThumbnailControl.h"

#include "core/AppEvents.h"
#include "core/ContentItem.h"
#include "core/ContentList.h"
#include "core/DrawingRoutines.h"
#include "core/PictureSizing.h"
#include "core/XmlFunctions.h"
#include "core/ZoltContentDataObject.h"
#include "core/ZoltNode.h"
#include "ui/ControlsDocument.h"
#include "ui/FontSpec.h"
#include "ui/TextFitting.h"
#include "ui/VDBitmapButton.h"
#include "ui/VDSlider.h"
#include "ui/VDSliderEvent.h"
#include "views/TimeLineFilterControl.h"
#include "views/ViewFunctions.h"

#include <wx/config.h>
#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/dnd.h>
#include <wx/intl.h>
#include <wx/settings.h>
#include <wx/xml/xml.h>

#include <algorithm>

namespace {

const int ID_ROTATE_LEFT = 6102;
const int ID_ROTATE_RIGHT = 6103;
const int ID_SIZE_SLIDER = 6128;
const int ID_DELETE = 6141;
const int ID_SHOW_TITLES = 6176;
const int PIXELS_PER_UNIT = 10;
// A cell counts as on screen for the arrow keys only when this much of its
// bottom shows.
const int KEY_VISIBLE_SLACK = 11;
const wxChar* const DISPLAY_TITLE_KEY = wxS("/PhotoPreferences/DisplayTitle");

const wxColour DEFAULT_NORMAL_BACKGROUND(250, 250, 250);
const wxColour DEFAULT_FOCUSED_BACKGROUND(161, 161, 161);
const wxColour DEFAULT_SELECTED_BACKGROUND(209, 209, 209);

} // namespace

wxIMPLEMENT_CLASS(ThumbnailControl, wxScrolledWindow);

wxBEGIN_EVENT_TABLE(ThumbnailControl, wxScrolledWindow)
    EVT_PAINT(ThumbnailControl::OnPaint)
    EVT_SIZE(ThumbnailControl::OnSize)
    EVT_ERASE_BACKGROUND(ThumbnailControl::OnEraseBackground)
    EVT_LEFT_DCLICK(ThumbnailControl::OnLeftDClick)
    EVT_LEFT_DOWN(ThumbnailControl::OnLeftDown)
    EVT_RIGHT_DOWN(ThumbnailControl::OnRightDown)
    EVT_LEFT_UP(ThumbnailControl::OnLeftUp)
    EVT_MOTION(ThumbnailControl::OnMotion)
    EVT_MENU(ID_SHOW_TITLES, ThumbnailControl::OnToggleTitles)
    EVT_KEY_DOWN(ThumbnailControl::OnKeyDown)
wxEND_EVENT_TABLE()

ThumbnailControl::ThumbnailControl(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
                                   long style, const wxString& name)
{
    // Defaults come first: ReadSkin replaces only the colours the skin gives.
    m_looks[STYLE_NORMAL].background = DEFAULT_NORMAL_BACKGROUND;
    m_looks[STYLE_FOCUSED].background = DEFAULT_FOCUSED_BACKGROUND;
    m_looks[STYLE_SELECTED].background = DEFAULT_SELECTED_BACKGROUND;
    SetPublishStatus(false);

    AddNotifyItem(wxID_ANY, wxEVT_THUMBNAILS_LOADED, wxCommandEventHandler(ThumbnailControl::OnThumbnailsLoaded));
    AddNotifyItem(ID_SIZE_SLIDER, wxEVT_VDSLIDER_CHANGED, wxEventHandler(ThumbnailControl::OnSizeSliderEvent));
    AddNotifyItem(ID_SIZE_SLIDER, wxEVT_VDSLIDER_THUMBTRACK, wxEventHandler(ThumbnailControl::OnSizeSliderEvent));
    AddNotifyItem(ID_ROTATE_LEFT, wxEVT_BUTTON, wxCommandEventHandler(ThumbnailControl::OnRotateLeft));
    AddNotifyItem(ID_ROTATE_RIGHT, wxEVT_BUTTON, wxCommandEventHandler(ThumbnailControl::OnRotateRight));
    AddNotifyItem(wxID_ANY, wxEVT_NODE_TRANSFER_FINISHED,
                  wxCommandEventHandler(ThumbnailControl::OnTransferFinished));
    AddNotifyItem(ID_SHOW_TITLES, wxEVT_BUTTON, wxCommandEventHandler(ThumbnailControl::OnToggleTitles));

    // Painting covers every pixel.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    wxScrolledWindow::Create(parent, id, position, size, style, name);
    // The lambda reads the row height when it is called, so the wheel follows the size slider.
    m_wheel = std::make_unique<WheelRowScroll>(this, [this] { return m_cellHeight; });
    Attach(this);
    ReadSkin(name);
}

ThumbnailControl::~ThumbnailControl() = default;

void ThumbnailControl::ReadSkin(const wxString& container)
{
    // Gives the cells a size before any of the returns below, since the layout divides by it.
    SetThumbSize(DEFAULT_THUMB_SIZE);
    const ControlsDocument* skin = GetControlsDocument();
    wxXmlNode* node = skin ? skin->FindContainer(container) : nullptr;
    if (!node)
        return;
    // Both tables are indexed by the STYLE_ values, so their order must match those.
    const wxChar* const frames[STYLE_COUNT] = {wxS("BitmapFrame"), wxS("FocusedFrame"), wxS("SelectedFrame")};
    const wxChar* const colours[STYLE_COUNT] = {wxS("NormalBackground"), wxS("FocusedBackground"),
                                                wxS("SelectedBackground")};
    for (int style = 0; style < STYLE_COUNT; ++style) {
        FrameGraphics names;
        if (skin->GetBitmapFrame(container, names, nullptr, frames[style]))
            LoadFrameBitmaps(names, m_looks[style].frame);
        const wxColour colour = skin->GetColour(container, colours[style]);
        if (colour.IsOk())
            m_looks[style].background = colour;
    }

    if (wxXmlNode* sizes = FindXmlChild(node, wxS("Sizes"))) {
        // The margins come before SetThumbSize, which adds them into the cell size.
        m_margin = GetXmlAttrInt(sizes, wxS("BetweenThumbsMargin"));
        m_imageMargin = GetXmlAttrInt(sizes, wxS("ImageToFrameMargin"));
        SetThumbSize(GetXmlAttrInt(sizes, wxS("ThumbSize")));
    }

    wxXmlNode* title = FindXmlChild(node, wxS("ShowTitle"));
    if (!title)
        return;
    m_titleOnTop = title->GetAttribute(wxS("Position")).Upper() == wxS("TOP");
    m_titleCentred = title->GetAttribute(wxS("Alignment")).Upper() == wxS("CENTER");
    const int gap = GetXmlAttrInt(title, wxS("VGap"));
    if (gap > 0)
        m_titleGap = gap;
    FontSpec spec;
    // By naming a title font the skin also switches captions on; SetTools may overrule that from
    // the settings.
    if (!ControlsDocument::ReadFontSpec(node, spec, wxS("TitleFont")))
        return;
    m_titleFont = std::make_unique<wxFont>(spec.MakeFont());
    if (spec.textColour1.IsOk())
        m_titleColour = spec.textColour1;
    m_showTitles = true;
    // A screen DC is enough to measure the font once; while m_charHeight is not positive DrawItem
    // measures for itself.
    wxScreenDC dc;
    dc.SetFont(*m_titleFont);
    m_charHeight = dc.GetCharHeight();
}

wxFont ThumbnailControl::GetCaptionFont() const
{
    // Captions switched on by the settings while the skin names no font
    // use the window's.
    return m_titleFont ? *m_titleFont : GetFont();
}

wxSize ThumbnailControl::GetDefaultSize()
{
    // Room for one cell and a vertical scroll bar: a cell of 130 and a bar of 17 pixels give 147
    // by 130.
    return wxSize(m_cellWidth + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this), m_cellHeight);
}

wxSize ThumbnailControl::DoGetBestSize() const
{
    // The cast is needed because GetDefaultSize is not const; it changes no member.
    return const_cast<ThumbnailControl*>(this)->GetDefaultSize();
}

void ThumbnailControl::SetContentList(ContentList* list)
{
    ControlBase::SetContentList(list);
    UpdateStatusText();
}

bool ThumbnailControl::UpdateMenus()
{
    const bool result = ControlBase::UpdateMenus();
    UpdateStatusText();
    return result;
}

void ThumbnailControl::Refresh()
{
    if (!m_active)
        return;
    // Marks the filter's entries stale so that RecalcLayout below refills them from the list as it
    // is now. It has to happen before the layout and the status text, as both count the entries.
    if (m_timeline && !m_timeline->IsBuilding()) {
        m_timeline->SetEntriesStale(true);
        m_timeline->SetContentList(m_contentList);
    }
    RecalcLayout();
    UpdateStatusText();
    RefreshWindow();
}

void ThumbnailControl::SetTools(Toolbar* top, Toolbar* bottom, wxEvtHandler* sink, wxObjectEventFunction forward)
{
    ControlBase::SetTools(top, bottom, sink, forward);
    m_titlesTool = FindToolWindowInEither(m_topTools, m_bottomTools, ID_SHOW_TITLES);
    m_sizeSlider = dynamic_cast<VDSlider*>(FindToolWindowInEither(m_topTools, m_bottomTools, ID_SIZE_SLIDER));
    // The size already read from the skin sets the slider, not the other way round.
    if (m_sizeSlider)
        m_sizeSlider->SetValue(m_thumbWidth);
    if (!m_titlesTool)
        return;
    // Read leaves m_showTitles alone when the key is absent, so the skin's choice holds until a
    // setting is stored. Without the titles tool the setting is not looked at.
    wxConfigBase::Get()->Read(DISPLAY_TITLE_KEY, &m_showTitles);
    if (auto* toggle = dynamic_cast<VDBitmapButton*>(m_titlesTool))
        toggle->SetSelected(m_showTitles);
}

bool ThumbnailControl::IsItemShown(int index) const
{
    // Asks the timeline itself, since this class's IndexToPosition turns a hidden photo's negative
    // position into 0.
    return !m_timeline || m_timeline->IndexToPosition(index) >= 0;
}

void ThumbnailControl::SetTimeLineFilter(TimeLineFilterControl* filter)
{
    m_timeline = filter;
    // Fills the filter's entries when they are stale, so it comes before the status text counts
    // them. A null filter makes positions and indexes the same again.
    RecalcLayout();
    UpdateStatusText();
    RefreshWindow();
}

void ThumbnailControl::SetThumbSize(int size)
{
    // The layout divides by the cell size.
    size = std::max(size, MIN_THUMB_SIZE);
    // The cell has the margin on both sides: size 120 and margin 5 give 130. Callers that change
    // the size must run RecalcLayout afterwards, as the scroll range still belongs to the old
    // cells.
    m_thumbWidth = size;
    m_thumbHeight = size;
    m_cellWidth = size + 2 * m_margin;
    m_cellHeight = size + 2 * m_margin;
    const int count = m_contentList ? m_contentList->GetCount() : 0;
    // The wrapped titles were made for the old width; once emptied, GetItemRect wraps them anew.
    for (int i = 0; i < count; ++i) {
        if (ContentItem* item = m_contentList->GetItem(i))
            item->SetDisplayTitle(wxString());
    }
}

int ThumbnailControl::GetColumns() const
{
    // At least one column however narrow the window, as other methods divide by this. A client
    // width of 500 and cells of 130 give 3.
    return std::max(1, GetClientSize().x / m_cellWidth);
}

int ThumbnailControl::GetVisibleCount() const
{
    if (m_timeline)
        return m_timeline->GetEntryCount();
    return m_contentList ? m_contentList->GetCount() : 0;
}

int ThumbnailControl::PositionToIndex(int position) const
{
    return m_timeline ? m_timeline->GetFilteredIndex(position) : position;
}

int ThumbnailControl::IndexToPosition(int index) const
{
    // A photo the filter hides has no position; 0 keeps the row and column arithmetic in range.
    return m_timeline ? std::max(0, m_timeline->IndexToPosition(index)) : index;
}

void ThumbnailControl::RecalcLayout()
{
    // Refills stale entries with each matching photo and its list index. The flag is cleared
    // afterwards, so that a mere resize does not filter the whole list again.
    if (m_timeline && m_timeline->AreEntriesStale() && m_contentList) {
        const int count = m_contentList->GetCount();
        for (int i = 0; i < count; ++i) {
            if (m_timeline->Matches(m_contentList, i))
                m_timeline->AddEntry(m_contentList->GetItem(i), i);
        }
        m_timeline->SetEntriesStale(false);
    }
    const int visible = GetVisibleCount();
    if (!m_contentList || visible == 0) {
        SetScrollbars(0, 0, 0, 0);
        return;
    }
    // Rounds up to whole rows: 10 photos in 3 columns make (10 - 1) / 3 + 1 = 4 rows, 520 pixels
    // at 130 each. The empty grid has returned above.
    const int total = ((visible - 1) / GetColumns() + 1) * m_cellHeight;
    if (total < GetClientSize().y) {
        SetScrollbars(0, 0, 0, 0);
        return;
    }
    const int oldPosition = GetViewStart().y;
    const int oldHeight = GetVirtualSize().y;
    // Keeps about the same part of the list in view when the grid's height changes: scroll unit 20
    // in 1000 pixels becomes unit 40 in 2000. The product is taken as long long because it could
    // overflow an int.
    const int position = oldHeight > 0 ? static_cast<int>(static_cast<long long>(oldPosition) * total / oldHeight)
                                       : oldPosition;
    SetScrollbars(0, PIXELS_PER_UNIT, 0, total / PIXELS_PER_UNIT, 0, position);
}

void ThumbnailControl::PlaceInViewRect(int x, int y, int width, int height)
{
    if (m_timeline) {
        // The filter's bar takes the top of the rectangle and the grid what is left below it.
        const int bar = m_timeline->GetPreferredHeight();
        y += bar;
        height -= bar;
    }
    SetSize(x, y, width, height);
}

bool ThumbnailControl::GetItemRect(wxDC* dc, int index, wxRect& rect)
{
    const int position = IndexToPosition(index);
    const int columns = GetColumns();
    // These are coordinates in the whole scrolled grid, not the window: position 7 in 3 columns of
    // 130 pixel cells is column 1 of row 2, so it lies at (130, 260).
    rect = wxRect(position % columns * m_cellWidth, position / columns * m_cellHeight, m_cellWidth, m_cellHeight);
    ContentItem* item = m_contentList ? m_contentList->GetItem(index) : nullptr;
    // The wrapped title is kept on the item, so it is measured once and not at each paint, until
    // SetThumbSize empties it.
    if (m_showTitles && item && !item->GetTitle().empty() && item->GetDisplayTitle().empty()) {
        wxClientDC measure(this);
        item->SetDisplayTitle(
            WrapTextToWidth(dc ? *dc : measure, item->GetTitle(), m_cellWidth + 2, 1, GetCaptionFont()));
    }
    return IsRectVisible(rect);
}

bool ThumbnailControl::IsRectVisible(const wxRect& rect) const
{
    const wxPoint origin = CalcUnscrolledPosition(wxPoint(0, 0));
    const wxSize client = GetClientSize();
    if (rect.GetRight() < origin.x || rect.GetBottom() < origin.y)
        return false;
    // A rectangle that only touches the right or lower edge still counts as visible.
    return rect.x <= origin.x + client.x && rect.y <= origin.y + client.y;
}

int ThumbnailControl::HitTest(const wxPoint& point)
{
    if (point.x < 0 || point.y < 0)
        return wxNOT_FOUND;
    const wxPoint scrolled = CalcUnscrolledPosition(point);
    // Only y needs the scroll offset for the cell, since RecalcLayout gives the view no horizontal
    // scrolling.
    const int position = scrolled.y / m_cellHeight * GetColumns() + point.x / m_cellWidth;
    if (position >= GetVisibleCount())
        return wxNOT_FOUND;
    wxRect rect;
    GetItemRect(nullptr, PositionToIndex(position), rect);
    // Right of the last column the division runs on into the next row: with 3 columns of 130, x =
    // 400 in row 0 gives position 3, the first cell of row 1. Its rectangle does not contain the
    // point, so the click counts as empty space.
    return rect.Contains(scrolled) ? position : wxNOT_FOUND;
}

bool ThumbnailControl::DrawItem(wxDC* dc, int index, bool drawFrame)
{
    wxRect rect;
    // False tells OnPaint that it has come to a cell off screen.
    if (!GetItemRect(dc, index, rect))
        return false;
    ContentItem* item = m_contentList->GetItem(index);
    if (!item)
        return false;

    // The cell is composed in a bitmap of its own and copied in one go, so nothing half drawn is
    // seen and the coordinates below start at the cell's corner.
    wxBitmap cell(rect.width, rect.height);
    wxMemoryDC memory(cell);
    if (drawFrame)
        DrawItemFrame(memory, wxRect(rect.GetSize()), index == m_contentList->GetCurrent(), item->IsSelected());

    const wxImage* thumbnail = item->GetThumbnail();
    const bool picture = thumbnail && thumbnail->IsOk();
    // A picture that cannot be read shows a mark in its place, not an empty cell.
    if (!picture && !item->IsThumbnailFailed()) {
        // Not loaded yet: the cell shows only its frame, and the thumbnail is asked for ahead of
        // others. OnThumbnailsLoaded repaints when it is there.
        item->SetLoadPriority(ContentItem::PRIORITY_WANTED_NOW);
    } else {
        const wxString title = item->GetTitle();
        const bool caption = m_showTitles && !title.empty();
        memory.SetFont(GetCaptionFont());
        const int charHeight = m_charHeight > 0 ? m_charHeight : memory.GetCharHeight();
        const int captionHeight = caption ? charHeight + 2 * m_titleGap : 0;
        // The caption takes the place of one image margin where it is taller. Size 120, image
        // margin 10, characters of 14 and a gap of 3 give a caption of 20, so top is 20 and the
        // picture's box 100 by 90.
        const int top = std::max(captionHeight, m_imageMargin);
        const int boxWidth = m_thumbWidth - 2 * m_imageMargin;
        const int boxHeight = m_thumbHeight - m_imageMargin - top;
        const int markSide = GetBrokenPictureMarkSide(wxSize(boxWidth, boxHeight));
        const wxSize fitted = picture ? FitSizeToBox(thumbnail->GetWidth(), thumbnail->GetHeight(), boxWidth,
                                                     boxHeight, false)
                                      : wxSize(markSide, markSide);
        // A box too small for a picture still shows the frame.
        if (fitted.x >= 1 && fitted.y >= 1) {
            // With the caption below, the box starts at the image margin and the height held in
            // top stays free under it.
            const wxRect box(m_margin + m_imageMargin, m_margin + (m_titleOnTop ? top : m_imageMargin), boxWidth,
                             boxHeight);
            // Centres the picture in the box; a fitted width of 60 in a box of 100 leaves 20 on
            // the left.
            const int x = (boxWidth - fitted.x) / 2 + box.x;
            const int y = (boxHeight - fitted.y) / 2 + box.y;
            if (picture) {
                memory.DrawBitmap(wxBitmap(thumbnail->Scale(fitted.x, fitted.y, wxIMAGE_QUALITY_BILINEAR)), x, y);
                item->Touch();
            } else {
                DrawBrokenPictureMark(memory, box);
            }
            // A caption below starts at the box's lower edge plus the gap, whatever the picture's
            // height: 60 in a box of 90 gives 15 + 60 + 15. Captions of a row therefore line up.
            if (caption)
                DrawCaption(memory, title,
                            m_titleOnTop ? m_margin + m_titleGap
                                         : y + fitted.y + (boxHeight - fitted.y) / 2 + m_titleGap,
                            charHeight);
        }
    }
    // The bitmap has to leave its memory DC before another DC may draw it.
    memory.SelectObject(wxNullBitmap);

    if (dc) {
        dc->DrawBitmap(cell, rect.GetPosition());
    } else {
        // A DC made here still has to be moved to the scroll position; the one OnPaint passes has
        // been already.
        wxClientDC client(this);
        DoPrepareDC(client);
        client.DrawBitmap(cell, rect.GetPosition());
    }
    return true;
}

void ThumbnailControl::DrawCaption(wxDC& dc, const wxString& title, int y, int height)
{
    dc.SetTextForeground(m_titleColour);
    DrawEllipsizedText(dc, m_margin + m_imageMargin, y, m_cellWidth - 2 * (m_margin + m_imageMargin), height, title,
                       m_titleCentred, true);
}

void ThumbnailControl::DrawItemFrame(wxDC& dc, const wxRect& rect, bool focused, bool selected)
{
    // The margin outside the frame keeps this colour. The qualifier chooses ControlBase's member
    // over the one of the same name in wxWindow.
    FillRectangle(dc, rect, ControlBase::m_backgroundColour.IsOk() ? ControlBase::m_backgroundColour : m_looks[STYLE_NORMAL].background);
    // The current photo's look wins over the selected one's when both apply.
    const CellLook& look = m_looks[focused ? STYLE_FOCUSED : selected ? STYLE_SELECTED : STYLE_NORMAL];
    const wxRect inner = wxRect(rect).Deflate(m_margin);
    DrawBitmapFrame(dc, inner.x, inner.y, inner.width, inner.height, look.frame, look.background);
}

void ThumbnailControl::FillUncovered(wxDC& dc, int drawnCount)
{
    const wxColour background = ControlBase::m_backgroundColour.IsOk() ? ControlBase::m_backgroundColour : m_looks[STYLE_NORMAL].background;
    const wxPoint origin = CalcUnscrolledPosition(wxPoint(0, 0));
    const wxSize client = GetClientSize();
    const wxRect view(origin, client);
    if (drawnCount == 0) {
        FillRectangle(dc, view, background);
        return;
    }
    const int columns = GetColumns();
    // Three areas are left without cells: the strip right of the grid, the rest of the last row
    // and everything below. With 7 cells in 3 columns there are 3 rows and 1 cell in the last, so
    // two cell widths are filled there.
    const int rows = (drawnCount - 1) / columns + 1;
    const int gridRight = columns * m_cellWidth;
    const int gridBottom = rows * m_cellHeight;
    FillRectangle(dc, wxRect(gridRight, origin.y, std::max(0, client.x - gridRight), client.y), background);
    const int lastRowCells = drawnCount - (rows - 1) * columns;
    FillRectangle(dc, wxRect(lastRowCells * m_cellWidth, gridBottom - m_cellHeight, gridRight - lastRowCells * m_cellWidth,
                             m_cellHeight),
                  background);
    // GetBottom is the last pixel inside the rectangle, hence the + 1 for the edge.
    if (gridBottom < view.GetBottom() + 1)
        FillRectangle(dc, wxRect(0, gridBottom, client.x, view.GetBottom() + 1 - gridBottom), background);
}

void ThumbnailControl::ClearSelection()
{
    if (m_contentList)
        m_contentList->SetAllSelected(false);
}

int ThumbnailControl::CountSelectedVisible() const
{
    // Selected photos that the filter hides are not counted. The list must exist, which OnLeftUp
    // checks.
    int selected = 0;
    const int visible = GetVisibleCount();
    for (int position = 0; position < visible; ++position) {
        const ContentItem* item = m_contentList->GetItem(PositionToIndex(position));
        if (item && item->IsSelected())
            ++selected;
    }
    return selected;
}

void ThumbnailControl::UpdateStatusText()
{
    // Without a list the previous text stays.
    if (!m_contentList)
        return;
    const wxString prefix =
        m_contentList->GetName().empty() ? wxString() : wxString::Format(wxS("%s - "), m_contentList->GetName());
    const int count = GetVisibleCount();
    wxString text = FormatNodeStatus(m_contentList, prefix, count, wxPLURAL("photo", "photos", count));
    if (m_timeline && !m_timeline->GetFilterText().empty())
        // The filter text starts with its own blank.
        text += wxS(" for") + m_timeline->GetFilterText();
    if (const ContentItem* current = m_contentList->GetItem(m_contentList->GetCurrent()))
        text += wxString::Format(wxS(" Current: %s"), GetItemStatusName(*current));
    SetStatusText(text);
}

void ThumbnailControl::SelectRange(int from, int to)
{
    // Runs over positions, both ends included and in either order, so a photo the filter hides
    // between them is not selected.
    for (int position = std::min(from, to); position <= std::max(from, to); ++position) {
        if (ContentItem* item = m_contentList->GetItem(PositionToIndex(position)))
            item->SetSelected(true);
    }
}

// Applies a click or an arrow key to the selection. A plain click on a photo that is selected
// already changes nothing here, so that several photos can be dragged together; OnLeftUp drops the
// others when no drag followed.
void ThumbnailControl::SelectAt(int position, int index, int anchorPosition, bool control, bool shift)
{
    ContentItem* item = m_contentList->GetItem(index);
    if (!item)
        return;
    // Control toggles this one photo. Switched off, it stops being current as well, which works
    // only because the callers make it current before they call.
    if (control) {
        item->SetSelected(!item->IsSelected());
        if (!item->IsSelected())
            m_contentList->SetCurrent(-1);
    } else if (!item->IsSelected()) {
        if (!shift)
            ClearSelection();
        item->SetSelected(true);
    }
    // The range is added to the selection and runs from the photo that was current before this
    // one; -1 means there was none.
    if (shift && anchorPosition >= 0)
        SelectRange(position, anchorPosition);
}

void ThumbnailControl::PostItemEvent(wxEventType type, int value)
{
    auto* event = new wxCommandEvent(type, GetId());
    event->SetEventObject(this);
    event->SetInt(value);
    // QueueEvent takes ownership of the event and returns at once; its handler runs after the
    // present one is done.
    GetEventHandler()->QueueEvent(event);
}

void ThumbnailControl::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    DoPrepareDC(dc);
    if (!m_contentList) {
        FillUncovered(dc, 0);
        return;
    }
    // Withdraws the urgency given to cells at earlier paints. The loop below then marks the
    // missing thumbnails on screen now, and loading resumes once they are marked.
    m_contentList->ClearHighLoadPriority();
    // The list's own count is a bound too, should the timeline hold more entries.
    const int count = std::min(GetVisibleCount(), m_contentList->GetCount());
    const int columns = GetColumns();
    // The cells before the first row on screen are not visible.
    int position = CalcUnscrolledPosition(wxPoint(0, 0)).y / m_cellHeight * columns;
    for (; position < count; ++position) {
        // Cells come in row order, so the first one below the window ends the loop.
        if (!DrawItem(&dc, PositionToIndex(position), true))
            break;
    }
    // Takes the count of the whole grid, not of the cells just drawn, because the fill is reckoned
    // from the grid's end.
    FillUncovered(dc, count);
    m_contentList->ResumeLoading();
}

void ThumbnailControl::OnSize(wxSizeEvent& event)
{
    // A new width can change the number of columns, and with it the rows and the scroll range.
    RecalcLayout();
    RefreshWindow();
    event.Skip();
}

void ThumbnailControl::OnEraseBackground(wxEraseEvent&)
{
    // Painting covers every pixel.
}

void ThumbnailControl::OnLeftDown(wxMouseEvent& event)
{
    if (!m_contentList)
        return;
    const int position = HitTest(event.GetPosition());
    if (position == wxNOT_FOUND) {
        // A click on empty space leaves nothing selected, nothing current and no drag to start.
        ClearSelection();
        m_contentList->SetCurrent(-1);
        m_dragArmed = false;
        RefreshWindow();
        return;
    }
    const int index = PositionToIndex(position);
    // Read before SetCurrent below, because a shift click extends from the photo that was current
    // until now.
    const int anchor = m_contentList->GetCurrent();
    m_contentList->SetCurrent(index);
    // A plain press may be the start of dragging several photos, so reducing the selection to this
    // one waits for the button's release.
    if (!event.ControlDown() && !event.ShiftDown())
        m_pendingReduce = true;
    SelectAt(position, index, anchor >= 0 ? IndexToPosition(anchor) : -1, event.ControlDown(), event.ShiftDown());
    PostItemEvent(wxEVT_CONTENT_SELECTION_CHANGED, position);
    SetFocus();
    m_dragArmed = true;
    RefreshWindow();
    UpdateStatusText();
}

void ThumbnailControl::OnLeftUp(wxMouseEvent&)
{
    if (!m_pendingReduce || !m_contentList)
        return;
    // Motion since the press clears m_pendingReduce, and the selection then stays as it is.
    // Otherwise only the current photo stays selected among those shown.
    if (CountSelectedVisible() >= 2) {
        const int visible = GetVisibleCount();
        for (int position = 0; position < visible; ++position) {
            const int index = PositionToIndex(position);
            ContentItem* item = m_contentList->GetItem(index);
            if (item && index != m_contentList->GetCurrent())
                item->SetSelected(false);
        }
    }
    RefreshWindow();
    UpdateStatusText();
}

void ThumbnailControl::OnMotion(wxMouseEvent& event)
{
    m_pendingReduce = false;
    if (!m_dragArmed || !event.ButtonIsDown(wxMOUSE_BTN_ANY) || !m_contentList)
        return;
    // Disarmed first, because DoDragDrop returns only when the drag has ended; one press starts
    // one drag.
    m_dragArmed = false;
    ZoltContentDataObject data;
    const int count = m_contentList->GetCount();
    for (int i = 0; i < count; ++i) {
        const ContentItem* item = m_contentList->GetItem(i);
        if (item && item->IsSelected())
            data.AddItem(item);
    }
    wxDropSource source(data, this);
    source.DoDragDrop(wxDrag_CopyOnly);
}

void ThumbnailControl::OnRightDown(wxMouseEvent& event)
{
    if (!m_contentList || m_contentList->GetCount() == 0)
        return;
    const int position = HitTest(event.GetPosition());
    if (position != wxNOT_FOUND) {
        const int index = PositionToIndex(position);
        ContentItem* item = m_contentList->GetItem(index);
        // A right click inside the selection leaves it whole; outside it, the photo clicked
        // becomes the only one selected.
        if (item && !item->IsSelected()) {
            ClearSelection();
            item->SetSelected(true);
        }
        m_contentList->SetCurrent(index);
        RefreshWindow();
        UpdateStatusText();
        // Lets the click go on to further handlers and the default processing.
        event.Skip();
        return;
    }
    // On empty space the selection shrinks to the current photo; without a current one it stays.
    if (ContentItem* current = m_contentList->GetItem(m_contentList->GetCurrent())) {
        ClearSelection();
        current->SetSelected(true);
        RefreshWindow();
    }
}

void ThumbnailControl::OnLeftDClick(wxMouseEvent& event)
{
    if (!m_contentList)
        return;
    const int position = HitTest(event.GetPosition());
    if (position == wxNOT_FOUND) {
        m_contentList->SetCurrent(-1);
        return;
    }
    const int index = PositionToIndex(position);
    m_contentList->SetCurrent(index);
    PostItemEvent(wxEVT_CONTENT_ITEM_ACTIVATED, index);
}

void ThumbnailControl::ScrollToPosition(int position)
{
    const int columns = GetColumns();
    wxRect rect(position % columns * m_cellWidth, position / columns * m_cellHeight, m_cellWidth, m_cellHeight);
    const wxRect slack(rect.x, rect.GetBottom() - KEY_VISIBLE_SLACK, rect.width, rect.height);
    if (IsRectVisible(slack))
        return;
    int unitX = 0;
    int unitY = 0;
    GetScrollPixelsPerUnit(&unitX, &unitY);
    // Brings the cell's row to the top of the window: y = 260 with units of 10 scrolls to unit 26,
    // and -1 leaves x alone. The unit is 0 while there are no scroll bars, and there is nothing to
    // scroll then.
    if (unitY > 0)
        Scroll(-1, rect.y / unitY);
}

bool ThumbnailControl::MoveCurrent(int keyCode, bool control, bool shift)
{
    const int current = m_contentList->GetCurrent();
    // Without a current photo there is no place to move from, so the arrow keys do nothing.
    if (current < 0)
        return false;
    const int from = IndexToPosition(current);
    const int columns = GetColumns();
    // With 4 columns, up from position 5 goes to 1 and down to 9. Left and right run on from one
    // row into the next. A step beyond either end of the grid is refused, not wrapped round.
    int to = from;
    switch (keyCode) {
    case WXK_UP: to = from - columns; break;
    case WXK_DOWN: to = from + columns; break;
    case WXK_LEFT: to = from - 1; break;
    default: to = from + 1; break;
    }
    if (to < 0 || to >= GetVisibleCount())
        return false;
    const int index = PositionToIndex(to);
    m_contentList->SetCurrent(index);
    ScrollToPosition(to);
    if (!control && !shift)
        m_pendingReduce = true;
    SelectAt(to, index, from, control, shift);
    return true;
}

void ThumbnailControl::OnKeyDown(wxKeyEvent& event)
{
    if (!m_contentList) {
        event.Skip();
        return;
    }
    const int key = event.GetKeyCode();
    if (event.ControlDown() && (key == 'A' || key == 'a')) {
        m_contentList->SetAllSelected(true);
        RefreshWindow();
        return;
    }
    switch (key) {
    case WXK_DELETE:
        if (wxWindow* parent = GetParent()) {
            // Deleting is left to the parent, which gets the menu command; being queued, it runs
            // after this handler has returned.
            auto* command = new wxCommandEvent(wxEVT_MENU, ID_DELETE);
            command->SetEventObject(this);
            parent->GetEventHandler()->QueueEvent(command);
        }
        return;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        if (m_contentList->GetCurrent() != -1)
            PostItemEvent(wxEVT_CONTENT_ITEM_ACTIVATED, m_contentList->GetCurrent());
        return;
    case WXK_LEFT:
    case WXK_UP:
    case WXK_RIGHT:
    case WXK_DOWN:
        if (MoveCurrent(key, event.ControlDown(), event.ShiftDown())) {
            SetFocus();
            RefreshWindow();
            UpdateStatusText();
        }
        return;
    default:
        event.Skip();
    }
}

void ThumbnailControl::OnThumbnailsLoaded(wxCommandEvent& event)
{
    // Queued before its list went: dropped.
    const ContentList* loaded = ContentList::FindLive(event.GetClientData(), event.GetExtraLong());
    // Owners are compared and not the lists themselves, so thumbnails loaded through another list
    // of the same node repaint this view too.
    if (!loaded || !m_contentList || loaded->GetOwner() != m_contentList->GetOwner())
        return;
    RefreshWindow();
}

void ThumbnailControl::OnSizeSliderEvent(wxEvent& event)
{
    // The constructor records this handler for the two slider events only, which is what makes the
    // cast valid. The new size has to be in place before RecalcLayout reads the cell size.
    SetThumbSize(static_cast<VDSliderEvent&>(event).GetValue());
    RecalcLayout();
    RefreshWindow();
}

void ThumbnailControl::OnRotateLeft(wxCommandEvent&)
{
    // The cloned list is a temporary that lives until the end of this statement, so it outlasts
    // the call it is passed to.
    RotateSelectedPhotos(CloneShownSelection(m_contentList, this).get(), false, this);
    RefreshWindow();
}

void ThumbnailControl::OnRotateRight(wxCommandEvent&)
{
    RotateSelectedPhotos(CloneShownSelection(m_contentList, this).get(), true, this);
    RefreshWindow();
}

void ThumbnailControl::OnTransferFinished(wxCommandEvent& event)
{
    const auto* node = static_cast<const ZoltNode*>(event.GetClientData());
    const ZoltNode* owner = m_contentList ? m_contentList->GetOwner() : nullptr;
    // A transfer of another node is ignored. When the event or the list names no node, the view
    // refreshes all the same.
    if (node && owner && owner != node)
        return;
    Refresh();
}

void ThumbnailControl::OnToggleTitles(wxCommandEvent&)
{
    m_showTitles = !m_showTitles;
    if (auto* toggle = dynamic_cast<VDBitmapButton*>(m_titlesTool))
        toggle->SetSelected(m_showTitles);
    // Setting the size again, even unchanged, empties the wrapped titles, and the layout follows
    // the slider's value.
    if (m_sizeSlider)
        SetThumbSize(m_sizeSlider->GetValue());
    RecalcLayout();
    RefreshWindow();
    // SetTools reads this value back and lets it overrule the skin.
    wxConfigBase::Get()->Write(DISPLAY_TITLE_KEY, m_showTitles);
}
