/*
 * Keeps the items of a page, lets the mouse select, move and resize them, and draws a single item
 * at a given scale. Items are stored in page units; m_zoom turns them into pixels, and m_originX
 * and m_originY shift those to the window. A press picks the item, the first motion after it fixes
 * the drag mode, and later motions change the rectangle until the button is released. Edits end in
 * MarkEdited or, for the text colour, in a variant that asks for erasing. m_selected points into
 * m_items, so the two and the items' selected flags have to change together.
 */
#include "projects/SBPageCanvas.h"

#include "core/AppEvents.h"
#include "core/DrawingRoutines.h"
#include "core/XmlFunctions.h"

#include <wx/dc.h>
#include <wx/xml/xml.h>

#include <algorithm>

namespace {

// Margin around an item within which a click still hits it.
const int kHitMargin = 4;
// Distance from an edge of the grown rectangle within which a press resizes.
const int kEdgeGrip = 8;
// Items are never made smaller than this many window pixels.
const int kSmallestItemPixels = 10;
// A text fitted into its area is not made smaller than this, in points at
// zoom 1: what goes past the area then is cut off at the page's edge.
const int kSmallestFittedPoints = 6;

// Truncates toward zero: 15 at scale 0.5 gives 7.
int Scaled(int value, float scale)
{
    return static_cast<int>(value * scale);
}

void DrawMissingPicture(wxDC& dc, const wxRect& rect)
{
    FillRectangle(dc, rect, wxColour(211, 211, 211));
    dc.SetPen(wxPen(wxColour(128, 128, 128)));
    dc.DrawLine(rect.GetTopLeft(), rect.GetBottomRight());
    dc.DrawLine(rect.GetTopRight(), rect.GetBottomLeft());
}

} // namespace

// The order matters. OnMotion comes before OnMouse, so it still finds the previous position in
// m_lastMouseX and m_lastMouseY. OnMouse comes before OnLeftDown and skips the event, so a press
// is recorded first and then selects.
wxBEGIN_EVENT_TABLE(SBPageCanvas, wxScrolledWindow)
    EVT_ERASE_BACKGROUND(SBPageCanvas::OnEraseBackground)
    EVT_MOTION(SBPageCanvas::OnMotion)
    EVT_MOUSE_EVENTS(SBPageCanvas::OnMouse)
    EVT_CONTEXT_MENU(SBPageCanvas::OnContextMenu)
    EVT_LEFT_DOWN(SBPageCanvas::OnLeftDown)
wxEND_EVENT_TABLE()

SBPageCanvas::~SBPageCanvas()
{
    DeleteAllItems();
}

// The list holds plain pointers and does not free the items itself. m_selected has to be cleared
// with them or it would dangle.
void SBPageCanvas::DeleteAllItems()
{
    for (SBItem* item : m_items)
        delete item;
    m_items.Clear();
    m_selected = nullptr;
}

void SBPageCanvas::MarkEdited()
{
    m_modified = true;
    m_eraseBackground = false;
    if (m_repaintOnChange)
        Refresh();
}

// The new item goes to the end of the list, on top of the others. Its text is empty, so its IsOk()
// is false until SetText gives it content. Returns false, changing nothing, when CanEditItems
// refuses.
bool SBPageCanvas::AddText(const wxString& face, int size, bool bold, bool italic, bool underline, int alignment,
                           const wxColour& colour)
{
    if (!CanEditItems())
        return false;
    if (m_selected)
        m_selected->selected = false;
    const wxPoint at = NewTextPosition();
    auto* item = new SBText(face, size, m_zoom, bold, italic, underline, alignment, colour, at.x, at.y);
    m_selected = item;
    item->selected = true;
    m_items.Append(item);
    MarkEdited();
    return true;
}

bool SBPageCanvas::DeleteSelected()
{
    if (!m_selected || !CanEditItems())
        return false;
    // Takes the pointer out of the list only; the item itself is freed by the next line.
    m_items.DeleteObject(m_selected);
    delete m_selected;
    m_selected = nullptr;
    MarkEdited();
    return true;
}

// The end of the list is the top: OnLeftDown searches from there. The item stays selected.
void SBPageCanvas::BringToFront()
{
    if (!m_selected || !CanEditItems())
        return;
    m_items.DeleteObject(m_selected);
    m_items.Append(m_selected);
    MarkEdited();
}

void SBPageCanvas::SendToBack()
{
    if (!m_selected || !CanEditItems())
        return;
    m_items.DeleteObject(m_selected);
    // Insert without a position puts the item at the head, below the others.
    m_items.Insert(m_selected);
    MarkEdited();
}

// Null for no selection or a selected picture, which turns the text setters below into no-ops.
SBText* SBPageCanvas::GetSelectedText() const
{
    if (m_selected && m_selected->GetType() == SB_ITEM_TEXT)
        return static_cast<SBText*>(m_selected);
    return nullptr;
}

void SBPageCanvas::SetText(const wxString& text)
{
    if (SBText* item = GetSelectedText()) {
        item->SetText(text);
        MarkEdited();
    }
}

void SBPageCanvas::SetTextFaceName(const wxString& face)
{
    if (SBText* item = GetSelectedText()) {
        item->SetFaceName(face);
        MarkEdited();
    }
}

void SBPageCanvas::SetTextSize(int size)
{
    if (SBText* item = GetSelectedText()) {
        // The zoom goes along so that the display font changes with the nominal size.
        item->SetSize(size, m_zoom);
        MarkEdited();
    }
}

void SBPageCanvas::SetTextBold(bool bold)
{
    if (SBText* item = GetSelectedText()) {
        item->SetBold(bold);
        MarkEdited();
    }
}

void SBPageCanvas::SetTextItalic(bool italic)
{
    if (SBText* item = GetSelectedText()) {
        item->SetItalic(italic);
        MarkEdited();
    }
}

void SBPageCanvas::SetTextUnderline(bool underline)
{
    if (SBText* item = GetSelectedText()) {
        item->SetUnderline(underline);
        MarkEdited();
    }
}

void SBPageCanvas::SetTextAlignment(int alignment)
{
    if (SBText* item = GetSelectedText()) {
        item->SetAlignment(alignment);
        MarkEdited();
    }
}

// Does what MarkEdited does, except that it requests erasing the background.
void SBPageCanvas::SetTextColour(const wxColour& colour)
{
    if (SBText* item = GetSelectedText()) {
        item->SetColour(colour);
        m_modified = true;
        m_eraseBackground = true;
        if (m_repaintOnChange)
            Refresh();
    }
}

// Relative to the page origin, not the window. Each value is truncated by itself: at zoom 0.5 an
// item with PosX 5 and Width 5 gets x 2 and width 2.
wxRect SBPageCanvas::ZoomedRect(const SBItem* item) const
{
    return wxRect(Scaled(item->PosX, m_zoom), Scaled(item->PosY, m_zoom), Scaled(item->Width, m_zoom),
                  Scaled(item->Height, m_zoom));
}

// Drawing a text also updates the item: its measured extent is stored as Width and Height, which
// hit testing and dragging then use. The nominal font size is not touched when the text is shrunk
// to fit its area.
void SBPageCanvas::DrawItem(wxDC& dc, SBItem* item, float scale)
{
    const int x = Scaled(item->PosX, scale);
    const int y = Scaled(item->PosY, scale);
    if (item->GetType() == SB_ITEM_TEXT) {
        auto* text = static_cast<SBText*>(item);
        wxFont font = text->GetScaledFont(scale);
        dc.SetFont(font);
        dc.SetTextForeground(text->GetColour().IsOk() ? text->GetColour() : *wxBLACK);
        wxCoord width = 0;
        wxCoord height = 0;
        dc.GetMultiLineTextExtent(text->GetText(), &width, &height);
        const wxRect area = TextArea();
        if (!area.IsEmpty()) {
            // Room from the text's corner to the area's far edges, at the scale.
            const int roomX = Scaled(area.GetRight() + 1, scale) - x;
            // With an area ending at 200 units, a text at 150 and scale 2, the room is 400 - 300 =
            // 100 pixels.
            const int roomY = Scaled(area.GetBottom() + 1, scale) - y;
            const int smallest = std::max(1, Scaled(kSmallestFittedPoints, scale));
            int points = font.GetPointSize();
            // Ends for certain, since each pass takes off at least one point until smallest is
            // reached. A text starting beyond the area has negative room and drops straight to
            // smallest.
            while ((width > roomX || height > roomY) && points > smallest) {
                // Extents grow about in step with the points; the next try
                // is the proportional guess, one point less at the least.
                const double ratio = std::min(double(roomX) / std::max(width, 1), double(roomY) / std::max(height, 1));
                // At 20 points, a text 200 wide with room for 100 has ratio 0.5 and is tried next
                // at 10 points.
                points = std::max(smallest, std::min(points - 1, static_cast<int>(points * ratio)));
                font.SetPointSize(points);
                dc.SetFont(font);
                dc.GetMultiLineTextExtent(text->GetText(), &width, &height);
            }
        }
        // The label's rectangle is the text's own extent, so the alignment shifts lines against
        // each other and not across the page.
        dc.DrawLabel(text->GetText(), wxRect(x, y, width, height), text->GetAlignment());
        // Back to page units, so that ZoomedRect covers the text at any zoom.
        text->Width = static_cast<int>(width / scale);
        text->Height = static_cast<int>(height / scale);
        return;
    }
    if (item->GetType() != SB_ITEM_IMAGE && item->GetType() != SB_ITEM_CLIPART)
        return;
    const wxRect rect(x, y, Scaled(item->Width, scale), Scaled(item->Height, scale));
    // wxImage::Scale needs a positive width and height.
    if (rect.width <= 0 || rect.height <= 0)
        return;
    const wxImage& image = static_cast<SBImage*>(item)->GetImage();
    if (!image.IsOk()) {
        DrawMissingPicture(dc, rect);
        return;
    }
    // Scaled from the loaded image each time, so repeated resizing does not wear the picture down.
    dc.DrawBitmap(wxBitmap(image.Scale(rect.width, rect.height, wxIMAGE_QUALITY_NORMAL)), rect.x, rect.y, true);
}

void SBPageCanvas::ApplyZoomToTexts()
{
    for (SBItem* item : m_items) {
        if (item->GetType() == SB_ITEM_TEXT)
            static_cast<SBText*>(item)->ApplyZoom(m_zoom);
    }
}

// The queue takes ownership of the event, and the parent handles it only after the current mouse
// handler has returned.
void SBPageCanvas::PostToParent(const wxEventType& type)
{
    if (wxWindow* parent = GetParent())
        wxQueueEvent(parent, new wxCommandEvent(type, 0));
}

// Left empty without Skip() so that the toolkit does not clear the window before painting, which
// would flicker.
void SBPageCanvas::OnEraseBackground(wxEraseEvent& WXUNUSED(event))
{
}

void SBPageCanvas::OnContextMenu(wxContextMenuEvent& WXUNUSED(event))
{
}

void SBPageCanvas::OnLeftDown(wxMouseEvent& event)
{
    if (!m_editingEnabled) {
        event.Skip();
        return;
    }
    // ZoomedRect counts from the page origin, so the press has to as well.
    const wxPoint at(event.GetX() - m_originX, event.GetY() - m_originY);
    SBItem* hit = nullptr;
    // From the last item backwards, so that the topmost of overlapping items wins.
    for (auto node = m_items.GetLast(); node && !hit; node = node->GetPrevious()) {
        if (ZoomedRect(node->GetData()).Inflate(kHitMargin).Contains(at))
            hit = node->GetData();
    }
    // A press on the selected item keeps the selection and posts nothing; the motion that follows
    // can drag it.
    if (hit && hit == m_selected)
        return;
    if (hit) {
        if (m_selected)
            m_selected->selected = false;
        m_selected = hit;
        hit->selected = true;
        m_eraseBackground = false;
        Refresh();
        PostToParent(hit->GetType() == SB_ITEM_TEXT ? wxEVT_PAGE_TEXT_SELECTED : wxEVT_PAGE_TEXT_DESELECTED);
        return;
    }
    PostToParent(wxEVT_PAGE_TEXT_DESELECTED);
    for (SBItem* item : m_items)
        item->selected = false;
    m_selected = nullptr;
    Refresh();
}

// Does not check that the point lies on the item: a point beyond an edge also sets that edge's
// bit. OnLeftDown has by then dropped the selection for a press elsewhere. Texts only move, as
// their size comes from measuring.
int SBPageCanvas::HitTestEdges(int x, int y)
{
    if (!m_selected)
        return DRAG_NONE;
    const wxRect r = ZoomedRect(m_selected).Inflate(kHitMargin);
    if (m_selected->GetType() != SB_ITEM_TEXT) {
        // Distances count from the grown rectangle. An item spanning 100 to 199 grows to 96 to
        // 203, so x from 195 on takes the right edge and x up to 104 the left. A corner sets two
        // bits.
        int mask = 0;
        if (r.GetRight() - x <= kEdgeGrip)
            mask |= 2;
        if (x - r.x <= kEdgeGrip)
            mask |= 1;
        if (r.GetBottom() - y <= kEdgeGrip)
            mask |= 8;
        if (y - r.y <= kEdgeGrip)
            mask |= 4;
        if (mask != 0)
            return mask;
    }
    SetCursor(wxCursor(wxCURSOR_CROSS));
    return DRAG_MOVE;
}

void SBPageCanvas::OnMouse(wxMouseEvent& event)
{
    if (event.LeftIsDown()) {
        m_lastMouseX = event.GetX();
        m_lastMouseY = event.GetY();
    } else {
        m_dragMode = DRAG_NONE;
        wxSetCursor(*wxSTANDARD_CURSOR);
    }
    event.Skip();
}

void SBPageCanvas::OnMotion(wxMouseEvent& event)
{
    // m_zoom starts at -1 and is a divisor below.
    if (!m_editingEnabled || !event.LeftIsDown() || m_zoom <= 0) {
        event.Skip();
        m_dragMode = DRAG_NONE;
        return;
    }
    const int mx = event.GetX();
    const int my = event.GetY();
    // Chosen once for each drag, so the mode does not change when the pointer leaves the edge it
    // took.
    if (m_dragMode == DRAG_NONE)
        m_dragMode = HitTestEdges(mx - m_originX, my - m_originY);
    // Window pixels to page units: 6 pixels at zoom 2 make 3 units.
    const int dx = static_cast<int>((mx - m_lastMouseX) / m_zoom);
    const int dy = static_cast<int>((my - m_lastMouseY) / m_zoom);
    // Also a refused step is measured from here on.
    m_lastMouseX = mx;
    m_lastMouseY = my;
    if (m_dragMode == DRAG_NONE) {
        DragWithoutItem(dx, dy);
        return;
    }
    // Taken from the rectangle before this step; 0 stands for free resizing and also avoids
    // dividing by a zero height.
    const float ratio = KeepsProportions(m_selected) && m_selected->Height > 0
                            ? static_cast<float>(m_selected->Width) / m_selected->Height
                            : 0.0f;
    int x = m_selected->PosX;
    int y = m_selected->PosY;
    int w = m_selected->Width;
    int h = m_selected->Height;
    // Has to be tested before the edge bits: DRAG_MOVE is 22, which contains the bits 2 and 4.
    if (m_dragMode == DRAG_MOVE) {
        x += dx;
        y += dy;
    } else {
        if (m_dragMode & 1) {
            x += dx;
            w -= dx;
        }
        if (m_dragMode & 2)
            w += dx;
        if (m_dragMode & 4) {
            y += dy;
            h -= dy;
        }
        if (m_dragMode & 8)
            h += dy;
    }
    // The limit is in window pixels, so in page units it grows as the zoom shrinks: 20 units at
    // zoom 0.5.
    const float smallest = kSmallestItemPixels / m_zoom;
    // A step that breaks a limit is dropped as a whole; the item keeps its last rectangle.
    if (x < 0 || y < 0 || x + w - 1 > m_pageWidth || y + h - 1 > m_pageHeight || w < smallest || h < smallest)
        return;
    if (m_dragMode != DRAG_MOVE && ratio != 0) {
        // The picture keeps its proportions; the edge opposite the dragged
        // one stays put.
        if (w != m_selected->Width) {
            // Width leads when both changed: a 200 x 100 picture has ratio 2, and pulled to 220
            // wide it becomes 110 high.
            h = static_cast<int>(w / ratio);
            if (m_dragMode & 4)
                y = m_selected->PosY + m_selected->Height - h;
        } else if (h != m_selected->Height) {
            // Reached when only the height changed; for the same picture a height of 120 gives a
            // width of 240.
            w = static_cast<int>(ratio * h);
            if (m_dragMode & 1)
                x = m_selected->PosX + m_selected->Width - w;
        }
    }
    m_selected->PosX = x;
    m_selected->PosY = y;
    m_selected->Width = w;
    m_selected->Height = h;
    MarkEdited();
}

// The element is detached and belongs to the caller.
wxXmlNode* SBPageCanvas::MakePageColourElement(const wxString& name) const
{
    auto* colour = new wxXmlNode(wxXML_ELEMENT_NODE, name);
    AddXmlAttrInt(colour, wxS("Red"), m_pageColour.Red());
    AddXmlAttrInt(colour, wxS("Green"), m_pageColour.Green());
    AddXmlAttrInt(colour, wxS("Blue"), m_pageColour.Blue());
    return colour;
}

void SBPageCanvas::ReadPageColour(wxXmlNode* element)
{
    m_pageColour = wxColour(GetXmlAttrInt(element, wxS("Red")) & 0xFF, GetXmlAttrInt(element, wxS("Green")) & 0xFF,
                            GetXmlAttrInt(element, wxS("Blue")) & 0xFF);
}
