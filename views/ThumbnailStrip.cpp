/*
 * Shows one horizontal row of framed thumbnails from a list it does not own, with scroll buttons,
 * tools, an optional toolbar and an optional add cell after the last item. The skin is read once
 * during construction and fixes the geometry that painting and hit testing share: OnSize works out
 * how many cells fit, and m_firstVisible says which item comes first. Code that changes the list,
 * the first item or the fitting count then calls UpdateScrollButtons, which also ends a held
 * scroll. Selection and current item live in the list, while the parent hears of selection,
 * activation and list changes through events. Thumbnails missing at paint time are loaded there
 * and then.
 */
#include "views/ThumbnailStrip.h"

#include "core/AppEvents.h"
#include "core/CIPhoto.h"
#include "core/CIVideo.h"
#include "core/ContentItem.h"
#include "core/ContentList.h"
#include "core/MediaFileTypes.h"
#include "core/NodeRegistry.h"
#include "core/PictureSizing.h"
#include "core/UserInterface.h"
#include "core/XmlFunctions.h"
#include "platform/KnownFolders.h"
#include "ui/ControlsDocument.h"
#include "ui/FontSpec.h"
#include "ui/SkinGraphics.h"
#include "ui/TextFitting.h"
#include "ui/Toolbar.h"
#include "ui/VDBitmapButton.h"
#include "views/ThumbnailStripDropTarget.h"
#include "views/ViewFunctions.h"

#include <wx/dcbuffer.h>
#include <wx/dcscreen.h>
#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/xml/xml.h>

#include <algorithm>

namespace {

const int ID_ROTATE_LEFT = 6102;
const int ID_ROTATE_RIGHT = 6103;
const int ID_REMOVE = 6141;
const int ID_REMOVE_ALL = 6169;
const int ID_LEFT_TIMER = 1000;
const int ID_RIGHT_TIMER = 1001;
// Side of the box asked of the item's loader; DrawCell then fits the result to the skin's picture
// area.
const int THUMBNAIL_LOAD_SIZE = 320;

// Untitled items sort before titled ones: an empty left title against "B" gives 0 - 1 = -1, and
// two empty titles give 0. The pairs hold only indices, so the list itself arrives through the
// context pointer that SortByTitle passes.
int CompareTitles(const void* a, const void* b)
{
    const auto* first = static_cast<const ContentSortPair*>(a);
    const auto* second = static_cast<const ContentSortPair*>(b);
    const auto* list = static_cast<const ContentList*>(first->context);
    const wxString left = list->GetItem(first->index)->GetTitle();
    const wxString right = list->GetItem(second->index)->GetTitle();
    if (left.empty() || right.empty())
        return (left.empty() ? 0 : 1) - (right.empty() ? 0 : 1);
    return left.Cmp(right);
}

} // namespace

wxIMPLEMENT_ABSTRACT_CLASS(ThumbnailStrip, wxPanel);

// Rotate and remove commands may come from a menu or a button, so both kinds lead to the same
// handler. The two timers share a handler as well, which tells the direction from the timer's id.
wxBEGIN_EVENT_TABLE(ThumbnailStrip, wxPanel)
    EVT_PAINT(ThumbnailStrip::OnPaint)
    EVT_ERASE_BACKGROUND(ThumbnailStrip::OnEraseBackground)
    EVT_SIZE(ThumbnailStrip::OnSize)
    EVT_LEFT_DOWN(ThumbnailStrip::OnLeftDown)
    EVT_LEFT_DCLICK(ThumbnailStrip::OnLeftDClick)
    EVT_RIGHT_DOWN(ThumbnailStrip::OnRightDown)
    EVT_CONTEXT_MENU(ThumbnailStrip::OnContextMenu)
    EVT_KEY_UP(ThumbnailStrip::OnKeyUp)
    EVT_TIMER(ID_LEFT_TIMER, ThumbnailStrip::OnScrollTimer)
    EVT_TIMER(ID_RIGHT_TIMER, ThumbnailStrip::OnScrollTimer)
    EVT_MENU(ID_ROTATE_LEFT, ThumbnailStrip::OnRotate)
    EVT_MENU(ID_ROTATE_RIGHT, ThumbnailStrip::OnRotate)
    EVT_BUTTON(ID_ROTATE_LEFT, ThumbnailStrip::OnRotate)
    EVT_BUTTON(ID_ROTATE_RIGHT, ThumbnailStrip::OnRotate)
    EVT_MENU(ID_REMOVE, ThumbnailStrip::OnRemoveSelected)
    EVT_BUTTON(ID_REMOVE, ThumbnailStrip::OnRemoveSelected)
    EVT_MENU(ID_REMOVE_ALL, ThumbnailStrip::OnRemoveAll)
    EVT_BUTTON(ID_REMOVE_ALL, ThumbnailStrip::OnRemoveAll)
    EVT_BUTTON(ThumbnailStrip::ID_ADD_FILE, ThumbnailStrip::OnAddFile)
    EVT_UPDATE_UI(ID_ROTATE_LEFT, ThumbnailStrip::OnUpdateEditCommand)
    EVT_UPDATE_UI(ID_ROTATE_RIGHT, ThumbnailStrip::OnUpdateEditCommand)
    EVT_UPDATE_UI(ID_REMOVE, ThumbnailStrip::OnUpdateEditCommand)
    EVT_UPDATE_UI(ID_REMOVE_ALL, ThumbnailStrip::OnUpdateEditCommand)
wxEND_EVENT_TABLE()

ThumbnailStrip::ThumbnailStrip(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
                               long style, const wxString& container)
    : wxPanel(parent, id, position, size, style | wxWANTS_CHARS, container),
      m_container(container),
      m_leftTimer(this, ID_LEFT_TIMER),
      m_rightTimer(this, ID_RIGHT_TIMER)
{
    // ReadSkin, further down, overwrites the m_addCell set here: it stays true only if the skin's
    // instruction picture loads.
    EnableDrop(true);
    auto* mainSizer = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxGridSizer(1, 2, 0, 0);
    auto* leftGroup = new wxBoxSizer(wxHORIZONTAL);
    auto* rightGroup = new wxBoxSizer(wxHORIZONTAL);
    // The order from here on matters. The tools must exist before ReadSkin, which takes the left
    // button's width for the row origin; ReadSkin must precede BuildToolBar, which adds to the
    // strip height; and the best size needs both results.
    const ControlsDocument* skin = GetControlsDocument();
    ToolItemList bottom;
    if (skin && skin->BuildToolbars(this, this, m_tools, bottom, m_container, wxS("Tools"))) {
        for (auto& tool : bottom)
            m_tools.push_back(std::move(tool));
        for (const auto& tool : m_tools)
            tool->AddToSizer((tool->GetFlags() & wxALIGN_RIGHT) ? rightGroup : leftGroup);
    }
    // Either pointer is null when the skin has no such tool or it is of another class, so later
    // uses test it first.
    m_leftButton = dynamic_cast<VDBitmapButton*>(FindToolWindow(m_tools, ID_SCROLL_LEFT));
    m_rightButton = dynamic_cast<VDBitmapButton*>(FindToolWindow(m_tools, ID_SCROLL_RIGHT));
    for (VDBitmapButton* button : {m_leftButton, m_rightButton}) {
        if (!button)
            continue;
        // Mouse events do not propagate from a child to its parent, so they are bound on the
        // buttons themselves.
        button->Bind(wxEVT_LEFT_DOWN, &ThumbnailStrip::OnScrollButtonDown, this);
        button->Bind(wxEVT_LEFT_UP, &ThumbnailStrip::OnScrollButtonUp, this);
    }
    Bind(wxEVT_THUMBNAILS_LOADED, &ThumbnailStrip::OnThumbnailsLoaded, this);
    grid->Add(leftGroup, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(rightGroup, 0, wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT);

    ReadSkin();
    if (wxXmlNode* toolBar = skin ? skin->FindContainer(m_container, wxS("ToolBar")) : nullptr)
        BuildToolBar(toolBar, mainSizer);
    mainSizer->Add(grid, 1, wxEXPAND);
    // If either side is missing, both come from the best size: a request of 300 by -1 does not
    // keep the 300.
    SetInitialSize(size.x < 1 || size.y < 1 ? GetBestSize() : size);
    SetSizer(mainSizer);
}

ThumbnailStrip::~ThumbnailStrip()
{
    // No tick may reach a strip that is being taken apart.
    m_leftTimer.Stop();
    m_rightTimer.Stop();
}

// Gives an invalid bitmap for an empty name, so callers test IsOk before drawing. The leading ::
// is needed to reach the global function, which this method's name hides.
wxBitmap ThumbnailStrip::LoadSkinBitmap(const wxString& name) const
{
    wxBitmap bitmap;
    if (!name.empty())
        ::LoadSkinBitmap(bitmap, FindSkinGraphic(name));
    return bitmap;
}

// Turns the skin's container into bitmaps, margins and caption settings, then derives the picture
// area from them. The margins have to be read before the caption step, which adds to them.
void ThumbnailStrip::ReadSkin()
{
    const ControlsDocument* skin = GetControlsDocument();
    wxXmlNode* node = skin ? skin->FindContainer(m_container) : nullptr;
    if (wxXmlNode* bitmaps = FindXmlChild(node, wxS("PhotoBitmaps"))) {
        m_normalFrame = LoadSkinBitmap(bitmaps->GetAttribute(wxS("Normal")));
        m_selectedFrame = LoadSkinBitmap(bitmaps->GetAttribute(wxS("Selected")));
        m_instructionFile = bitmaps->GetAttribute(wxS("Instruction"));
        m_instruction = LoadSkinBitmap(m_instructionFile);
        m_focusedFrame = LoadSkinBitmap(bitmaps->GetAttribute(wxS("Focused")));
    }
    // The add cell is drawn from this picture, so without it no place is reserved for the cell.
    // The same flag decides whether OnKeyUp handles its keys.
    m_addCell = m_instruction.IsOk();
    if (wxXmlNode* margins = FindXmlChild(node, wxS("Margins"))) {
        m_gap = GetXmlAttrInt(margins, wxS("Thumbnails"));
        m_marginLeft = GetXmlAttrInt(margins, wxS("Left"));
        m_marginRight = GetXmlAttrInt(margins, wxS("Right"));
        m_marginTop = GetXmlAttrInt(margins, wxS("Top"));
        m_marginBottom = GetXmlAttrInt(margins, wxS("Bottom"));
    }
    if (wxXmlNode* background = FindXmlChild(node, wxS("BkgdBitmaps"))) {
        m_backgroundLeft = LoadSkinBitmap(background->GetAttribute(wxS("Left")));
        m_backgroundRight = LoadSkinBitmap(background->GetAttribute(wxS("Right")));
        m_backgroundMiddle = LoadSkinBitmap(background->GetAttribute(wxS("Middle")));
        SetBackgroundStyle(wxBG_STYLE_PAINT);
    }
    // Only the background's part of the height; BuildToolBar adds the toolbar's height later.
    m_stripHeight = m_backgroundLeft.IsOk() ? m_backgroundLeft.GetHeight() : 0;
    // The row starts past the left button and two gaps: a 20 pixel button and a gap of 5 give 30.
    // OnSize leaves the same width free on the right.
    m_rowOrigin = (m_leftButton ? m_leftButton->GetSize().x : 0) + 2 * m_gap;

    wxXmlNode* title = FindXmlChild(node, wxS("ShowTitle"));
    FontSpec spec;
    // Captions need both the title element and a readable font; lacking either, m_captions is not
    // switched on here.
    if (title && ControlsDocument::ReadFontSpec(node, spec, wxS("TitleFont"))) {
        m_captionsOnTop = title->GetAttribute(wxS("Position")).Upper() == wxS("TOP");
        m_captionsCentred = title->GetAttribute(wxS("Alignment")).Upper() == wxS("CENTER");
        m_captionX = GetXmlAttrInt(title, wxS("HGap"));
        // A missing, zero or unreadable line count becomes one line.
        m_captionLines = std::max(1, wxAtoi(title->GetAttribute(wxS("Lines"), wxS("1"))));
        m_captionFont = spec.MakeFont();
        if (spec.textColour1.IsOk())
            m_captionColour = spec.textColour1;
        m_captions = true;
        wxScreenDC dc;
        dc.SetFont(m_captionFont);
        // The caption's room is taken from the margin on its side: two lines of 15 pixels add 30
        // to the top or bottom margin, and the picture area below shrinks by as much.
        m_captionHeight = dc.GetCharHeight() * m_captionLines;
        (m_captionsOnTop ? m_marginTop : m_marginBottom) += m_captionHeight;
    }
    // What the frame leaves inside its margins: a frame 180 wide with margins of 10 on both sides
    // leaves 160.
    m_imageWidth = m_normalFrame.IsOk() ? m_normalFrame.GetWidth() - m_marginLeft - m_marginRight : 0;
    m_imageHeight = m_normalFrame.IsOk() ? m_normalFrame.GetHeight() - m_marginTop - m_marginBottom : 0;
}

// Expects a skin document, which the constructor has proved by finding the element in it. Items
// for both ends of the bar go into one list, the bottom ones last.
void ThumbnailStrip::BuildToolBar(wxXmlNode* element, wxSizer* mainSizer)
{
    const ControlsDocument* skin = GetControlsDocument();
    m_toolbar = new Toolbar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE, wxS("Toolbar"));
    ToolItemList bottom;
    skin->CreateToolItems(m_toolbar, m_toolbar, m_toolbarTools, bottom, element);
    for (auto& tool : bottom)
        m_toolbarTools.push_back(std::move(tool));
    skin->LoadToolbarBackground(m_toolbar, wxS("Top"), m_container);
    m_toolbar->AddItems(m_toolbarTools);
    const wxSize minimum = m_toolbar->GetMinSize();
    // The size is set by hand because the strip height needs the toolbar's height now, before any
    // sizer has laid the window out.
    m_toolbar->SetSize(minimum.x > 0 && minimum.y > 0 ? minimum : m_toolbar->GetBestSize());
    m_toolbar->Layout();
    m_stripHeight += m_toolbar->GetSize().y;
    mainSizer->Add(m_toolbar, 0, wxEXPAND);
}

wxSize ThumbnailStrip::DoGetBestSize() const
{
    // Two frames with a gap between them and the row origin free on both sides: gap 5, origin 30
    // and frame 180 give 5 + 2 * 210 = 425. An origin of 0 means neither a button nor a gap came
    // from the skin, and a fixed width serves instead.
    const int width = m_rowOrigin == 0 ? 500 : m_gap + 2 * (m_rowOrigin + m_selectedFrame.GetWidth());
    return wxSize(width, m_stripHeight);
}

// The strip keeps the pointer without taking ownership, so the list must outlive its use here or
// be replaced first. Null is allowed and leaves only the background to draw. Scrolling starts
// again at the first item.
void ThumbnailStrip::SetItems(ContentList* list, bool sortByTitle)
{
    m_list = list;
    if (m_list && sortByTitle)
        SortByTitle();
    m_firstVisible = 0;
    UpdateScrollButtons();
}

void ThumbnailStrip::SortByTitle()
{
    // The list is passed as the context too, since CompareTitles can reach the titles only through
    // it.
    if (m_list)
        m_list->Sort(CompareTitles, m_list, true);
}

int ThumbnailStrip::GetSelection() const
{
    // An empty list reports no selection, whatever current index it still holds.
    if (!m_list || m_list->GetCount() == 0)
        return -1;
    return m_list->GetCurrent();
}

// Makes the item the only selected one and the current one. An index out of range changes nothing,
// and no event goes to the parent, unlike a click.
void ThumbnailStrip::SetSelection(int index)
{
    if (!m_list || index < 0 || index >= m_list->GetCount())
        return;
    m_list->SetAllSelected(false);
    m_list->GetItem(index)->SetSelected(true);
    m_list->SetCurrent(index);
    Refresh();
    TakeFocus();
}

void ThumbnailStrip::TakeFocus()
{
    // The keys act on the strip, not on its first tool.
    SetFocusIgnoringChildren();
}

// Brings the current item to the first cell even if it was already in view, so near the end of the
// list the cells after the last item stay empty.
void ThumbnailStrip::ScrollToSelection()
{
    if (!m_list || m_list->GetCurrent() < 0)
        return;
    m_firstVisible = m_list->GetCurrent();
    UpdateScrollButtons();
    Refresh();
}

// The window owns its drop target and deletes the previous one when another, or null, is set.
void ThumbnailStrip::EnableDrop(bool enable)
{
    m_addCell = enable;
    SetDropTarget(enable ? new ThumbnailStripDropTarget(this) : nullptr);
}

void ThumbnailStrip::ReloadInstructionImage()
{
    m_instruction = LoadSkinBitmap(m_instructionFile);
    Refresh();
}

int ThumbnailStrip::GetToolbarHeight() const
{
    return m_toolbar ? m_toolbar->GetClientSize().y : 0;
}

int ThumbnailStrip::GetRowHeight() const
{
    return GetClientSize().y - GetToolbarHeight();
}

// Centres the selected frame in the space under the toolbar. With a strip height of 260, a toolbar
// of 40 and a frame of 180, the top is 40 + (220 - 180) / 2 = 60.
int ThumbnailStrip::GetCellTop() const
{
    const int toolbar = GetToolbarHeight();
    return toolbar + (m_stripHeight - toolbar - m_selectedFrame.GetHeight()) / 2;
}

// Returns a list index, or -1 for a gap, the add cell or anything outside the row. With the row at
// 30, a gap of 5 and frames 180 wide, the second cell starts at 215, so x = 220 hits it while x =
// 212 falls in the gap. The steps must match those of OnPaint, or clicks would land on the wrong
// item.
int ThumbnailStrip::HitTest(const wxPoint& point) const
{
    if (!m_list)
        return -1;
    const int top = GetCellTop();
    if (point.y < top || point.y > top + m_selectedFrame.GetHeight())
        return -1;
    const int width = m_normalFrame.GetWidth();
    for (int i = 0; i < m_visibleCount && m_firstVisible + i < m_list->GetCount(); ++i) {
        const int left = m_cellX + i * (m_gap + width);
        if (point.x >= left && point.x <= left + width)
            return m_firstVisible + i;
    }
    return -1;
}

// Disables a button when nothing lies beyond its end: with 10 items, the first shown being 6 and 4
// fitting, 6 + 4 >= 10 disables the right one.
void ThumbnailStrip::UpdateScrollButtons()
{
    const int count = m_list ? m_list->GetCount() : 0;
    const std::pair<VDBitmapButton*, bool> states[] = {
        {m_leftButton, m_firstVisible <= 0}, {m_rightButton, m_firstVisible + m_visibleCount >= count}};
    for (const auto& [button, disabled] : states) {
        if (!button)
            continue;
        button->SetDisabled(disabled);
        // A button disabled while held down is let go here, which also stops its repeat timer.
        if (disabled && button->IsSelected()) {
            (button == m_leftButton ? m_leftTimer : m_rightTimer).Stop();
            button->SetSelected(false);
        }
    }
}

// Moves by as many items as fit and tells whether the target lay beyond the end before it was
// clamped. With 10 items and 4 fitting, paging right from 8 aims at 12, stops at 9 and returns
// true; from 4 it reaches 8 and returns false.
bool ThumbnailStrip::Page(bool right)
{
    const int count = m_list ? m_list->GetCount() : 0;
    int first = right ? m_firstVisible + m_visibleCount : m_firstVisible - m_visibleCount;
    const bool pastEnd = right ? first > count - 1 : first < 0;
    // The lower bound is applied last, so an empty list, whose last index is -1, still gives 0.
    first = std::max(0, std::min(first, count - 1));
    m_firstVisible = first;
    UpdateScrollButtons();
    Refresh();
    return pastEnd;
}

// Pressing only arms the timer; the page turns on a tick or on release. A click shorter than the
// repeat time therefore turns a single page. The selected state marks the button as held.
void ThumbnailStrip::OnScrollButtonDown(wxMouseEvent& event)
{
    event.Skip();
    auto* button = dynamic_cast<VDBitmapButton*>(event.GetEventObject());
    if (!button || !button->IsEnabled())
        return;
    (button == m_rightButton ? m_rightTimer : m_leftTimer).Start(SCROLL_REPEAT_MS, wxTIMER_ONE_SHOT);
    button->SetSelected(true);
}

void ThumbnailStrip::OnScrollButtonUp(wxMouseEvent& event)
{
    event.Skip();
    auto* button = dynamic_cast<VDBitmapButton*>(event.GetEventObject());
    if (!button)
        return;
    const bool right = button == m_rightButton;
    (right ? m_rightTimer : m_leftTimer).Stop();
    button->SetSelected(false);
    // Checked at release because a tick may have reached the end and disabled the button
    // meanwhile.
    if (button->IsEnabled())
        Page(right);
}

void ThumbnailStrip::OnScrollTimer(wxTimerEvent& event)
{
    const bool right = event.GetId() == ID_RIGHT_TIMER;
    VDBitmapButton* button = right ? m_rightButton : m_leftButton;
    if (!button || !button->IsSelected())
        return;
    // Page updates the buttons, so their state is read after it. Scrolling ends when the target
    // passed the end or the button became disabled.
    if (Page(right) || !button->IsEnabled()) {
        button->SetSelected(false);
        return;
    }
    (right ? m_rightTimer : m_leftTimer).Start(SCROLL_REPEAT_MS, wxTIMER_ONE_SHOT);
}

// Works out how many cells fit between the two row origins. At a width of 1000 with origin 30, gap
// 5 and frame 180, 940 / 185 gives 5, and the add cell takes one of these, leaving 4.
void ThumbnailStrip::OnSize(wxSizeEvent& event)
{
    event.Skip();
    const int cell = m_gap + m_selectedFrame.GetWidth();
    m_visibleCount = cell > 0 ? (event.GetSize().x - 2 * m_rowOrigin) / cell : 0;
    if (m_addCell)
        --m_visibleCount;
    // A narrow window can give a negative count, which would make Page move the wrong way.
    m_visibleCount = std::max(0, m_visibleCount);
    m_cellX = m_rowOrigin;
    if (m_list) {
        UpdateScrollButtons();
        Refresh();
    }
}

// OnPaint covers the whole area, so erasing first would only cause flicker.
void ThumbnailStrip::OnEraseBackground(wxEraseEvent&)
{
}

// Draws left end, repeated middle, then right end. The right end comes last because the last
// middle tile may run into its place. Without a left picture the area is filled with the plain
// background colour.
void ThumbnailStrip::DrawBackground(wxDC& dc) const
{
    const int top = GetToolbarHeight();
    const wxSize client = GetClientSize();
    if (!m_backgroundLeft.IsOk()) {
        dc.SetBackground(wxBrush(GetBackgroundColour()));
        dc.Clear();
        return;
    }
    dc.DrawBitmap(m_backgroundLeft, 0, top);
    const int rightWidth = m_backgroundRight.IsOk() ? m_backgroundRight.GetWidth() : 0;
    // The width test also keeps the loop from running forever on a zero step.
    if (m_backgroundMiddle.IsOk() && m_backgroundMiddle.GetWidth() > 0) {
        for (int x = m_backgroundLeft.GetWidth(); x < client.x - rightWidth; x += m_backgroundMiddle.GetWidth())
            for (int y = top; y < client.y; y += m_backgroundMiddle.GetHeight())
                dc.DrawBitmap(m_backgroundMiddle, x, y);
    }
    if (m_backgroundRight.IsOk())
        dc.DrawBitmap(m_backgroundRight, client.x - rightWidth, top);
}

// Draws the frame, loads the thumbnail if needed, then draws the scaled picture and its caption.
// It relies on OnPaint for a non-null list and for the caption font and colour already set in the
// DC.
void ThumbnailStrip::DrawCell(wxDC& dc, int index, int x, int top)
{
    ContentItem* item = m_list->GetItem(index);
    if (!item)
        return;
    // The current item's frame wins over the selected one, so an item that is both shows as
    // focused.
    const wxBitmap& frame = index == m_list->GetCurrent() ? m_focusedFrame
                            : item->IsSelected()          ? m_selectedFrame
                                                          : m_normalFrame;
    if (frame.IsOk())
        dc.DrawBitmap(frame, x, top);
    // A video's thumbnail comes with its details, but for a library video's.
    if (item->GetMediaType() == ContentItem::MEDIA_VIDEO && !item->HasThumbnail())
        item->LoadDetails();
    // Loading happens during the paint and holds it up. A failure is remembered on the item, as
    // otherwise each repaint would try the same file again.
    if (!item->HasThumbnail() && !item->IsThumbnailFailed()) {
        if (!item->LoadThumbnail(THUMBNAIL_LOAD_SIZE, THUMBNAIL_LOAD_SIZE))
            item->SetThumbnailFailed(true);
    }
    const wxImage* thumbnail = item->GetThumbnail();
    if (!thumbnail || !thumbnail->IsOk()) {
        if (item->IsThumbnailFailed())
            DrawBrokenPictureMark(dc, wxRect(x + m_marginLeft, top + m_marginTop, m_imageWidth, m_imageHeight));
        return;
    }
    const wxSize fitted =
        FitSizeToBox(thumbnail->GetWidth(), thumbnail->GetHeight(), m_imageWidth, m_imageHeight, true);
    if (fitted.x <= 0 || fitted.y <= 0)
        return;
    // Scaling is repeated on each paint, so it is skipped when the thumbnail already has the right
    // size.
    const wxBitmap image(fitted == thumbnail->GetSize() ? *thumbnail
                                                         : thumbnail->Scale(fitted.x, fitted.y, wxIMAGE_QUALITY_HIGH));
    const int width = m_normalFrame.GetWidth();
    const int height = m_normalFrame.GetHeight();
    int imageX = x + (width - fitted.x) / 2;
    int imageY = top + (height - fitted.y) / 2;
    // The wrapped title is stored on the item and reused while it is not empty, so the wrapping is
    // not redone at each paint.
    if (m_captions && item->GetDisplayTitle().empty())
        item->SetDisplayTitle(WrapTextToWidth(dc, item->GetTitle(), fitted.x, m_captionLines, m_captionFont));
    const bool caption = m_captions && !item->GetDisplayTitle().empty();
    const int centredTop = imageY;
    // The picture moves away from the caption by the caption's full height.
    if (caption)
        imageY += m_captionsOnTop ? m_captionHeight : -m_captionHeight;
    dc.DrawBitmap(image, imageX, imageY);
    if (!caption)
        return;
    // The margin already includes the caption: in a frame 180 high with a bottom margin of 10 +
    // 30, a caption below starts at 140 and ends at 170, clear of the original margin.
    int captionTop = m_captionsOnTop ? top + m_marginTop : top + height - m_marginBottom;
    if (m_captionsOnTop && top < 0)
        captionTop = m_marginTop + top + centredTop + 1;
    const wxRect box(m_captionX >= 0 ? m_captionX : imageX, captionTop, fitted.x, m_captionHeight);
    dc.DrawLabel(item->GetDisplayTitle(), box, m_captionsCentred ? wxALIGN_CENTER_HORIZONTAL : wxALIGN_LEFT);
}

void ThumbnailStrip::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    DrawBackground(dc);
    if (!m_list)
        return;
    const int top = GetCellTop();
    if (m_captions) {
        dc.SetFont(m_captionFont);
        dc.SetTextForeground(m_captionColour);
    }
    int x = m_cellX;
    for (int index = m_firstVisible; index < m_firstVisible + m_visibleCount && index < m_list->GetCount(); ++index) {
        DrawCell(dc, index, x, top);
        x += m_gap + m_normalFrame.GetWidth();
    }
    // Comes last because DrawAddCell changes the DC's font and text colour, which the captions
    // depend on. At this point x is the place after the last item drawn.
    if (m_addCell && m_instruction.IsOk())
        DrawAddCell(dc, x, top);
}

wxString ThumbnailStrip::GetDropText() const
{
    switch (m_mediaType) {
    case ContentItem::MEDIA_PHOTO: return _("Drop photos");
    case ContentItem::MEDIA_VIDEO: return _("Drop videos");
    default: return _("Drop photos or videos");
    }
}

void ThumbnailStrip::DrawAddCell(wxDC& dc, int x, int top) const
{
    dc.DrawBitmap(m_instruction, x, top);
    // The picture's plus fills its upper half; the words go below it.
    const int margin = 4;
    // The lower two fifths, less a margin: for a picture 200 high the words start at 120 and have
    // 76 pixels.
    const wxRect below(x + margin, top + m_instruction.GetHeight() * 3 / 5, m_instruction.GetWidth() - 2 * margin,
                       m_instruction.GetHeight() * 2 / 5 - margin);
    const wxFont font = GetFont().Smaller();
    dc.SetFont(font);
    dc.SetTextForeground(wxColour(0x3e, 0x4c, 0x59));
    dc.DrawLabel(WrapTextToWidth(dc, GetDropText(), below.width, 2, font), below, wxALIGN_CENTRE_HORIZONTAL | wxALIGN_TOP);
}

// The event carries the parent's own id, so the parent can match it as its own. It is queued, so
// the handler runs after the mouse handling here has finished; the queue takes ownership of it.
void ThumbnailStrip::PostSelectionChanged(int index)
{
    wxWindow* parent = GetParent();
    if (!parent)
        return;
    auto* event = new wxCommandEvent(wxEVT_CONTENT_SELECTION_CHANGED, parent->GetId());
    event->SetEventObject(this);
    event->SetInt(index);
    parent->GetEventHandler()->QueueEvent(event);
}

// Carries the media type and the list's owner, or null without a list. The event is handled later,
// so the owner must still exist by then.
void ThumbnailStrip::PostListUpdated()
{
    wxWindow* parent = GetParent();
    if (!parent)
        return;
    auto* event = new wxCommandEvent(wxEVT_CONTENT_LIST_UPDATED, 0);
    event->SetEventObject(this);
    event->SetInt(m_mediaType);
    event->SetClientData(m_list ? m_list->GetOwner() : nullptr);
    parent->GetEventHandler()->QueueEvent(event);
}

// A plain click selects one item and is the only kind that notifies the parent. Control toggles
// the item, Shift adds a range, and a click beside the cells clears everything.
void ThumbnailStrip::OnLeftDown(wxMouseEvent& event)
{
    if (m_list) {
        const int hit = HitTest(event.GetPosition());
        if (hit >= 0) {
            // Read before the current item changes, as it is the other end of a Shift range: with
            // 2 current, Shift and a click on 5 selects 2 to 5. A further Shift click on 7 adds 5
            // to 7, since 5 is then current.
            const int previous = m_list->GetCurrent();
            ContentItem* item = m_list->GetItem(hit);
            m_list->SetCurrent(hit);
            if (!event.ControlDown() && !event.ShiftDown())
                m_list->SetAllSelected(false);
            if (event.ControlDown()) {
                item->SetSelected(!item->IsSelected());
            } else {
                item->SetSelected(true);
                if (!event.ShiftDown())
                    PostSelectionChanged(hit);
            }
            if (event.ShiftDown() && previous >= 0 && previous < m_list->GetCount()) {
                for (int i = std::min(previous, hit); i <= std::max(previous, hit); ++i)
                    m_list->GetItem(i)->SetSelected(true);
            }
        } else {
            m_list->SetAllSelected(false);
            m_list->SetCurrent(-1);
        }
    }
    Refresh();
    TakeFocus();
}

// A miss clears the selection and the current item, as HitTest then returns -1.
void ThumbnailStrip::OnLeftDClick(wxMouseEvent& event)
{
    if (m_list) {
        const int hit = HitTest(event.GetPosition());
        m_list->SetAllSelected(false);
        m_list->SetCurrent(hit);
        if (hit >= 0) {
            m_list->GetItem(hit)->SetSelected(true);
            if (wxWindow* parent = GetParent()) {
                wxCommandEvent activated(wxEVT_CONTENT_ITEM_ACTIVATED, parent->GetId());
                activated.SetEventObject(this);
                activated.SetInt(hit);
                // Handled at once, not queued, so the parent's handler must leave the strip alive:
                // it is still repainted and focused afterwards.
                parent->GetEventHandler()->ProcessEvent(activated);
            }
        }
    }
    Refresh();
    TakeFocus();
}

// The event is skipped so that default handling can go on to raise the context menu. A click on an
// item already selected keeps the whole selection for the menu to act on; one on an unselected
// item selects that alone. A miss falls back to the current item.
void ThumbnailStrip::OnRightDown(wxMouseEvent& event)
{
    event.Skip();
    if (!m_list)
        return;
    const int hit = HitTest(event.GetPosition());
    if (hit >= 0) {
        ContentItem* item = m_list->GetItem(hit);
        if (!item->IsSelected()) {
            m_list->SetAllSelected(false);
            item->SetSelected(true);
        }
        m_list->SetCurrent(hit);
        if (m_list->CountSelected() == 1)
            PostSelectionChanged(hit);
    } else {
        ContentItem* current = m_list->GetItem(m_list->GetCurrent());
        m_list->SetAllSelected(false);
        if (current)
            current->SetSelected(true);
    }
    Refresh();
}

bool ThumbnailStrip::IsModalRunning() const
{
    for (wxWindow* window : wxTopLevelWindows) {
        auto* dialog = dynamic_cast<wxDialog*>(window);
        if (dialog && dialog->IsModal())
            return true;
    }
    return false;
}

// An empty name means no menu: when read-only, without a current item, or while a modal dialog is
// open. The current item's type decides which menu it is, even in a mixed selection.
wxString ThumbnailStrip::GetContextMenuName() const
{
    ContentItem* current = m_list ? m_list->GetItem(m_list->GetCurrent()) : nullptr;
    if (m_readOnly || !current || IsModalRunning())
        return wxString();
    return current->GetMediaType() == ContentItem::MEDIA_VIDEO ? wxString(wxS("ContextVideos")) : m_menuName;
}

void ThumbnailStrip::OnContextMenu(wxContextMenuEvent& event)
{
    const wxString menu = GetContextMenuName();
    if (!menu.empty())
        PopupSkinMenu(this, m_container, event.GetPosition(), true, menu);
}

// Acting on release means a key held down removes once, not with each repeat. Keys not used here
// are passed on.
void ThumbnailStrip::OnKeyUp(wxKeyEvent& event)
{
    if (!m_addCell || !m_list) {
        event.Skip();
        return;
    }
    const int key = event.GetKeyCode();
    if (event.ControlDown() && (key == 'A' || key == 'a')) {
        m_list->SetAllSelected(true);
        Refresh();
    } else if (key == WXK_DELETE || key == WXK_BACK) {
        RemoveSelected();
    } else {
        event.Skip();
    }
}

// Removes the selected items and also the current one, even if it was deselected with Control.
void ThumbnailStrip::RemoveSelected()
{
    if (m_readOnly || !m_list)
        return;
    const int current = m_list->GetCurrent();
    // Runs backwards so that a removal does not shift the items still to be visited.
    for (int i = m_list->GetCount() - 1; i >= 0; --i) {
        ContentItem* item = m_list->GetItem(i);
        if (!item->IsSelected() && i != current)
            continue;
        // Must come before RemoveAt, after which the list may have deleted the item.
        KeepIfOutside(item);
        m_list->RemoveAt(i);
    }
    // The current index stays where it was, or on the last item.
    m_list->SetCurrent(std::min(current, m_list->GetCount() - 1));
    PostListUpdated();
    UpdateScrollButtons();
    Refresh();
}

void ThumbnailStrip::RemoveAll()
{
    if (m_readOnly || !m_list)
        return;
    for (int i = m_list->GetCount() - 1; i >= 0; --i) {
        ContentItem* item = m_list->GetItem(i);
        KeepIfOutside(item);
        m_list->RemoveAt(i);
    }
    m_list->SetCurrent(-1);
    PostListUpdated();
    UpdateScrollButtons();
    Refresh();
}

// Items from outside files that the list does not own are set aside here, so their pointers are
// not lost when the list drops them.
void ThumbnailStrip::KeepIfOutside(ContentItem* item)
{
    // A list that owns its items deletes them as they go.
    if (item->IsOutsideFile() && !m_list->OwnsItems())
        m_removedOutside.push_back(item);
}

// The swap empties the store, so an item is handed out once and the strip keeps no pointer to it;
// the caller is then responsible for it.
std::vector<ContentItem*> ThumbnailStrip::TakeRemovedOutsideItems()
{
    std::vector<ContentItem*> removed;
    removed.swap(m_removedOutside);
    return removed;
}

void ThumbnailStrip::AddFile()
{
    const wxString path = wxFileSelector(_("Choose Image"), platform::GetUserFolder(platform::UserFolder::Pictures), wxString(),
                                         wxString(), wxS("*.*"), wxFD_OPEN | wxFD_FILE_MUST_EXIST, this);
    if (!path.empty())
        AddFilePath(path);
}

// Makes a photo or video item from the path's type and appends it. Returns false without a list,
// for an unknown type, for one the strip does not take, or when the list refuses the item.
bool ThumbnailStrip::AddFilePath(const wxString& path)
{
    if (!m_list)
        return false;
    std::unique_ptr<ContentItem> item;
    if (GetPhotoFileType(path) != -1)
        item = std::make_unique<CIPhoto>(path);
    else if (GetVideoFileType(path) != -1)
        item = std::make_unique<CIVideo>(path);
    if (!item)
        return false;
    // A media type of 0 accepts both photos and videos.
    if (m_mediaType != 0 && item->GetMediaType() != m_mediaType) {
        ShowMessageBox(_("Cannot add this media type for this function"), _("Error"), wxOK | wxCENTRE, this);
        return false;
    }
    if (!m_list->Add(item.get(), false))
        return false;
    // Ownership is given up only once the list has accepted the item; on the earlier returns the
    // smart pointer deletes it.
    ContentItem* added = item.release();
    added->SetOutsideFile(true);
    added->SetSelected(false);
    NodeRegistry* registry = GetNodeRegistry();
    added->SetOwner(registry ? registry->GetLibraryNode() : nullptr);
    ShowAddedItems(1);
    return true;
}

// Returns how many items were appended, leaving out null entries, duplicates and unwanted media
// types. Since the search covers the growing list, a repeat within the same drop is skipped too.
// It neither notifies nor repaints, which ShowAddedItems does.
int ThumbnailStrip::AddDroppedItems(const ContentList& dropped)
{
    if (!m_list)
        return 0;
    int added = 0;
    for (int i = 0; i < dropped.GetCount(); ++i) {
        ContentItem* item = dropped.GetItem(i);
        if (!item || m_list->FindDuplicate(item) ||
            (m_mediaType != 0 && item->GetMediaType() != m_mediaType))
            continue;
        // Outside items are cloned, so the strip's entry is separate from the dropped one; other
        // items are shared by pointer.
        ContentItem* kept = item->IsOutsideFile() ? item->Clone() : item;
        kept->SetSelected(false);
        m_list->Append(kept, false);
        ++added;
    }
    return added;
}

// Scrolls so that the new items at the end come into view. With 12 items and 4 fitting, one new
// item gives 12 - 4 = 8, a full last page; six new ones give 12 - 6 = 6, starting at the first of
// them.
void ThumbnailStrip::ShowAddedItems(int count)
{
    const int total = m_list ? m_list->GetCount() : 0;
    m_firstVisible = total - std::max(count, m_visibleCount);
    if (m_firstVisible < 1)
        m_firstVisible = 0;
    PostListUpdated();
    UpdateScrollButtons();
    Refresh();
}

void ThumbnailStrip::ShowAlbum()
{
    m_firstVisible = 0;
    PostListUpdated();
    UpdateScrollButtons();
    Refresh();
}

void ThumbnailStrip::OnRotate(wxCommandEvent& event)
{
    // Checked here as well as in OnUpdateEditCommand, because the tools' state is only refreshed
    // from time to time.
    if (m_readOnly)
        return;
    RotateSelectedPhotos(m_list, event.GetId() == ID_ROTATE_RIGHT, this);
    Refresh();
}

void ThumbnailStrip::OnRemoveSelected(wxCommandEvent&)
{
    RemoveSelected();
}

void ThumbnailStrip::OnRemoveAll(wxCommandEvent&)
{
    RemoveAll();
}

void ThumbnailStrip::OnAddFile(wxCommandEvent&)
{
    AddFile();
}

void ThumbnailStrip::OnUpdateEditCommand(wxUpdateUIEvent& event)
{
    event.Enable(!m_readOnly);
}

// Compares owners, not list pointers, so a notice about another list of the same owner also
// repaints the strip.
void ThumbnailStrip::OnThumbnailsLoaded(wxCommandEvent& event)
{
    const auto* loaded = static_cast<const ContentList*>(event.GetClientData());
    if (loaded && m_list && loaded->GetOwner() == m_list->GetOwner())
        Refresh();
}
