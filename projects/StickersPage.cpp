#include "projects/StickersPage.h"

#include "core/AppEvents.h"
#include "core/DrawingRoutines.h"
#include "core/PictureSizing.h"
#include "core/ReplacingFileStream.h"
#include "core/XmlFunctions.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/xml/xml.h>

#include <algorithm>

namespace {

// Margin around an item within which a click still hits it.
const int kHitMargin = 4;
// Distance from an edge of the grown rectangle within which a press resizes.
const int kEdgeGrip = 8;
// Items are never made smaller than this many window pixels.
const int kSmallestItemPixels = 10;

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

wxBEGIN_EVENT_TABLE(StickersPage, wxScrolledWindow)
    EVT_PAINT(StickersPage::OnPaint)
    EVT_ERASE_BACKGROUND(StickersPage::OnEraseBackground)
    EVT_SIZE(StickersPage::OnSize)
    EVT_MOTION(StickersPage::OnMotion)
    EVT_MOUSE_EVENTS(StickersPage::OnMouse)
    EVT_CONTEXT_MENU(StickersPage::OnContextMenu)
    EVT_LEFT_DOWN(StickersPage::OnLeftDown)
wxEND_EVENT_TABLE()

StickersPage::StickersPage(wxWindow* parent, wxWindowID id, const wxString& clipartFolder,
                           const wxString& templatesFolder, const wxPoint& position, const wxSize& size)
    : m_clipartFolder(clipartFolder), m_templatesFolder(templatesFolder)
{
    InitDefaults();
    // Painted whole from the canvas bitmap: GTK must not clear it first.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(parent, id, position, size, wxHSCROLL | wxVSCROLL, wxS("panel"));
    SetBackgroundColour(parent->GetBackgroundColour());
}

StickersPage::~StickersPage()
{
    DeleteAllItems();
}

void StickersPage::InitDefaults()
{
    m_zoom = -1.0f;
    m_backgroundZoom = 1.0f;
    m_backgroundX = 0;
    m_backgroundY = 0;
    m_dragMode = DRAG_NONE;
    m_pageColour = *wxWHITE;
    m_selected = nullptr;
    m_modified = false;
    m_editingEnabled = false;
    m_from = 1;
    m_to = 1;
    m_eraseBackground = true;
}

void StickersPage::Reset()
{
    m_selected = nullptr;
    DeleteAllItems();
    m_background.Destroy();
    m_backgroundPath.clear();
    m_pageColour = *wxWHITE;
    m_dragMode = DRAG_NONE;
}

void StickersPage::ClearPage()
{
    Reset();
    Refresh();
}

void StickersPage::DeleteAllItems()
{
    for (SBItem* item : m_items)
        delete item;
    m_items.Clear();
    m_selected = nullptr;
}

void StickersPage::SizePageToLayout()
{
    const wxSize ppi = wxClientDC(this).GetPPI();
    m_pageWidth = static_cast<int>(m_layout.Width / 1000.0 * ppi.x);
    m_pageHeight = static_cast<int>(m_layout.Height / 1000.0 * ppi.y);
    m_from = 1;
    m_to = m_layout.Columns * m_layout.Rows;
}

void StickersPage::LoadOverlay()
{
    m_overlay.Destroy();
    if (m_layout.Template.empty())
        return;
    const wxFileName file(m_templatesFolder, m_layout.Template);
    if (file.FileExists())
        m_overlay.LoadFile(file.GetFullPath(), wxBITMAP_TYPE_ANY);
}

void StickersPage::NewPage(const wxString& WXUNUSED(projectName), const StickerLayout& layout)
{
    Reset();
    m_layout = layout;
    SizePageToLayout();
    LoadOverlay();
    m_modified = true;
    Refresh();
    const wxSize client = GetClientSize();
    ZoomToFit(client.x, client.y);
}

bool StickersPage::SaveToFile(const wxString& path)
{
    wxXmlDocument document;
    document.SetVersion(wxS("1.0"));
    document.SetFileEncoding(wxS("utf-8"));
    auto* root = new wxXmlNode(wxXML_ELEMENT_NODE, wxS("Stickers"));
    document.SetRoot(root);

    auto* size = new wxXmlNode(wxXML_ELEMENT_NODE, wxS("StickerSize"));
    AddXmlAttrInt(size, wxS("Width"), m_layout.Width);
    AddXmlAttrInt(size, wxS("Height"), m_layout.Height);
    AddXmlAttrInt(size, wxS("Columns"), m_layout.Columns);
    AddXmlAttrInt(size, wxS("Rows"), m_layout.Rows);
    AddXmlAttrInt(size, wxS("SpaceH"), m_layout.SpaceH);
    AddXmlAttrInt(size, wxS("SpaceV"), m_layout.SpaceV);
    AddXmlAttrInt(size, wxS("MarginLeft"), m_layout.MarginLeft);
    AddXmlAttrInt(size, wxS("MarginTop"), m_layout.MarginTop);
    size->AddAttribute(wxS("Template"), m_layout.Template);
    root->AddChild(size);

    auto* colour = new wxXmlNode(wxXML_ELEMENT_NODE, wxS("StickerColor"));
    AddXmlAttrInt(colour, wxS("Red"), m_pageColour.Red());
    AddXmlAttrInt(colour, wxS("Green"), m_pageColour.Green());
    AddXmlAttrInt(colour, wxS("Blue"), m_pageColour.Blue());
    root->AddChild(colour);

    if (m_background.IsOk()) {
        auto* background = new wxXmlNode(wxXML_ELEMENT_NODE, wxS("Image"));
        background->AddAttribute(wxS("Path"), m_backgroundPath);
        AddXmlAttrInt(background, wxS("PosX"), m_backgroundX);
        AddXmlAttrInt(background, wxS("PosY"), m_backgroundY);
        AddXmlAttrDouble(background, wxS("Zoom"), m_backgroundZoom);
        root->AddChild(background);
    }
    for (SBItem* item : m_items)
        root->AddChild(item->ToXml());

    ReplacingFileStream out(path);
    if (!out.IsOk() || !document.Save(out, 1) || !out.Commit())
        return false;
    m_modified = false;
    return true;
}

void StickersPage::ReadLayout(wxXmlNode* element)
{
    m_layout.Width = GetXmlAttrInt(element, wxS("Width"));
    m_layout.Height = GetXmlAttrInt(element, wxS("Height"));
    m_layout.Columns = GetXmlAttrInt(element, wxS("Columns"));
    m_layout.Rows = GetXmlAttrInt(element, wxS("Rows"));
    m_layout.SpaceH = GetXmlAttrInt(element, wxS("SpaceH"));
    m_layout.SpaceV = GetXmlAttrInt(element, wxS("SpaceV"));
    m_layout.MarginLeft = GetXmlAttrInt(element, wxS("MarginLeft"));
    m_layout.MarginTop = GetXmlAttrInt(element, wxS("MarginTop"));
    m_layout.Template = element->GetAttribute(wxS("Template"));
    SizePageToLayout();
    LoadOverlay();
    if (m_pageWidth > 0 && m_pageHeight > 0) {
        const wxSize client = GetClientSize();
        const wxSize fitted = FitSizeToBox(m_pageWidth, m_pageHeight, client.x, client.y, true);
        m_zoom = std::min(float(fitted.x) / m_pageWidth, float(fitted.y) / m_pageHeight);
    }
}

bool StickersPage::LoadFromFile(const wxString& path)
{
    wxXmlDocument document;
    {
        // A broken file is answered with false; the toolkit's own box would come on top.
        wxLogNull quiet;
        if (!wxFileName::FileExists(path) || !document.Load(path, wxS("UTF-8")) || !document.GetRoot())
            return false;
    }
    Reset();
    for (wxXmlNode* child = document.GetRoot()->GetChildren(); child; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE)
            continue;
        const wxString& name = child->GetName();
        if (name == wxS("StickerSize")) {
            ReadLayout(child);
        } else if (name == wxS("StickerColor")) {
            m_pageColour = wxColour(GetXmlAttrInt(child, wxS("Red")) & 0xFF, GetXmlAttrInt(child, wxS("Green")) & 0xFF,
                                    GetXmlAttrInt(child, wxS("Blue")) & 0xFF);
        } else if (name == wxS("Image")) {
            m_backgroundPath = child->GetAttribute(wxS("Path"));
            m_background.Destroy();
            if (!m_backgroundPath.empty() && wxFileName::FileExists(m_backgroundPath))
                m_background.LoadFile(m_backgroundPath, wxBITMAP_TYPE_ANY);
            m_backgroundZoom = static_cast<float>(GetXmlAttrDouble(child, wxS("Zoom")));
            m_backgroundX = GetXmlAttrInt(child, wxS("PosX"));
            m_backgroundY = GetXmlAttrInt(child, wxS("PosY"));
        } else if (name == wxS("Text")) {
            auto* item = new SBText(child, m_zoom);
            if (item->IsOk())
                m_items.Append(item);
            else
                delete item;
        } else if (name == wxS("Clipart")) {
            // Kept when its file is missing (a drive not plugged in), so that
            // the next save does not lose it.
            m_items.Append(new SBImage(m_clipartFolder, child));
        }
    }
    m_modified = false;
    Refresh();
    return true;
}

void StickersPage::ZoomToFit(int width, int height)
{
    if (m_pageWidth <= 0 || m_pageHeight <= 0)
        return;
    const wxSize fitted = FitSizeToBox(m_pageWidth, m_pageHeight, width, height, false);
    m_zoom = std::min(float(fitted.x) / m_pageWidth, float(fitted.y) / m_pageHeight);
    for (SBItem* item : m_items) {
        if (item->GetType() == SB_ITEM_TEXT)
            static_cast<SBText*>(item)->ApplyZoom(m_zoom);
    }
    AdjustScrollbars();
    Refresh();
}

void StickersPage::MarkEdited()
{
    m_modified = true;
    m_eraseBackground = false;
    Refresh();
}

bool StickersPage::AddClipart(const wxString& path)
{
    if (m_selected)
        m_selected->selected = false;
    auto* item = new SBImage(path, SB_ITEM_CLIPART, 10, 10);
    m_selected = item;
    if (!item->IsOk()) {
        delete item;
        m_selected = nullptr;
        return false;
    }
    const wxSize size = FitSizeToBox(item->Width, item->Height, m_pageWidth / 4, m_pageHeight / 4, true);
    item->Width = size.x;
    item->Height = size.y;
    m_items.Append(item);
    item->selected = true;
    MarkEdited();
    return true;
}

bool StickersPage::AddText(const wxString& face, int size, bool bold, bool italic, bool underline, int alignment,
                           const wxColour& colour)
{
    if (m_selected)
        m_selected->selected = false;
    auto* item = new SBText(face, size, m_zoom, bold, italic, underline, alignment, colour, 10, 10);
    m_selected = item;
    item->selected = true;
    m_items.Append(item);
    MarkEdited();
    return true;
}

bool StickersPage::DeleteSelected()
{
    if (!m_selected)
        return false;
    m_items.DeleteObject(m_selected);
    delete m_selected;
    m_selected = nullptr;
    MarkEdited();
    return true;
}

void StickersPage::BringToFront()
{
    if (!m_selected)
        return;
    m_items.DeleteObject(m_selected);
    m_items.Append(m_selected);
    MarkEdited();
}

void StickersPage::SendToBack()
{
    if (!m_selected)
        return;
    m_items.DeleteObject(m_selected);
    m_items.Insert(m_selected);
    MarkEdited();
}

SBText* StickersPage::GetSelectedText() const
{
    if (m_selected && m_selected->GetType() == SB_ITEM_TEXT)
        return static_cast<SBText*>(m_selected);
    return nullptr;
}

void StickersPage::SetText(const wxString& text)
{
    if (SBText* item = GetSelectedText()) {
        item->SetText(text);
        MarkEdited();
    }
}

void StickersPage::SetTextFaceName(const wxString& face)
{
    if (SBText* item = GetSelectedText()) {
        item->SetFaceName(face);
        MarkEdited();
    }
}

void StickersPage::SetTextSize(int size)
{
    if (SBText* item = GetSelectedText()) {
        item->SetSize(size, m_zoom);
        MarkEdited();
    }
}

void StickersPage::SetTextBold(bool bold)
{
    if (SBText* item = GetSelectedText()) {
        item->SetBold(bold);
        MarkEdited();
    }
}

void StickersPage::SetTextItalic(bool italic)
{
    if (SBText* item = GetSelectedText()) {
        item->SetItalic(italic);
        MarkEdited();
    }
}

void StickersPage::SetTextUnderline(bool underline)
{
    if (SBText* item = GetSelectedText()) {
        item->SetUnderline(underline);
        MarkEdited();
    }
}

void StickersPage::SetTextAlignment(int alignment)
{
    if (SBText* item = GetSelectedText()) {
        item->SetAlignment(alignment);
        MarkEdited();
    }
}

void StickersPage::SetTextColour(const wxColour& colour)
{
    if (SBText* item = GetSelectedText()) {
        item->SetColour(colour);
        m_modified = true;
        m_eraseBackground = true;
        Refresh();
    }
}

void StickersPage::SetPageColour(const wxColour& colour)
{
    m_pageColour = colour;
    m_modified = true;
    Refresh();
}

int StickersPage::SetBackgroundImage(const wxString& path)
{
    m_background.Destroy();
    if (wxFileName::FileExists(path))
        m_background.LoadFile(path, wxBITMAP_TYPE_ANY);
    if (!m_background.IsOk()) {
        RemoveBackgroundImage();
        return -1;
    }
    m_backgroundPath = path;
    m_backgroundX = 0;
    m_backgroundY = 0;
    const int w = m_background.GetWidth();
    const int h = m_background.GetHeight();
    const wxSize fitted = w >= h && m_pageWidth >= m_pageHeight
                              ? FitSizeToBox(w, h, m_pageWidth, m_pageHeight, false)
                              : FitSizeToBox(h, w, m_pageWidth, m_pageHeight, false);
    m_backgroundZoom = std::clamp(float(fitted.x) / w, 0.1f, 2.0f);
    m_modified = true;
    Refresh();
    return static_cast<int>(m_backgroundZoom * 100);
}

void StickersPage::SetBackgroundZoom(int percent)
{
    if (!m_background.IsOk())
        return;
    m_backgroundZoom = percent * 0.01f;
    MarkEdited();
}

void StickersPage::RemoveBackgroundImage()
{
    m_background.Destroy();
    m_backgroundPath.clear();
    MarkEdited();
}

void StickersPage::SetPrintRange(int from, int to)
{
    m_from = from;
    m_to = to;
    Refresh();
}

wxRect StickersPage::ZoomedRect(const SBItem* item) const
{
    return wxRect(Scaled(item->PosX, m_zoom), Scaled(item->PosY, m_zoom), Scaled(item->Width, m_zoom),
                  Scaled(item->Height, m_zoom));
}

void StickersPage::DrawItem(wxDC& dc, SBItem* item, float scale)
{
    const int x = Scaled(item->PosX, scale);
    const int y = Scaled(item->PosY, scale);
    if (item->GetType() == SB_ITEM_TEXT) {
        auto* text = static_cast<SBText*>(item);
        dc.SetFont(text->GetScaledFont(scale));
        dc.SetTextForeground(text->GetColour().IsOk() ? text->GetColour() : *wxBLACK);
        wxCoord width = 0;
        wxCoord height = 0;
        dc.GetMultiLineTextExtent(text->GetText(), &width, &height);
        dc.DrawLabel(text->GetText(), wxRect(x, y, width, height), text->GetAlignment());
        text->Width = static_cast<int>(width / scale);
        text->Height = static_cast<int>(height / scale);
        return;
    }
    if (item->GetType() != SB_ITEM_IMAGE && item->GetType() != SB_ITEM_CLIPART)
        return;
    const wxRect rect(x, y, Scaled(item->Width, scale), Scaled(item->Height, scale));
    if (rect.width <= 0 || rect.height <= 0)
        return;
    const wxImage& image = static_cast<SBImage*>(item)->GetImage();
    if (!image.IsOk()) {
        DrawMissingPicture(dc, rect);
        return;
    }
    dc.DrawBitmap(wxBitmap(image.Scale(rect.width, rect.height, wxIMAGE_QUALITY_NORMAL)), rect.x, rect.y, true);
}

wxBitmap StickersPage::RenderBitmap(const wxSize& size, float scale, bool noOverlay)
{
    if (scale == 0)
        scale = m_zoom;
    if (size.x <= 0 || size.y <= 0 || scale <= 0)
        return wxBitmap();
    wxBitmap bitmap(size);
    if (!bitmap.IsOk())
        return bitmap;
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(m_pageColour));
    dc.Clear();

    if (m_background.IsOk()) {
        const float s = m_backgroundZoom * scale;
        const int w = Scaled(m_background.GetWidth(), s);
        const int h = Scaled(m_background.GetHeight(), s);
        if (w > 0 && h > 0)
            dc.DrawBitmap(wxBitmap(m_background.Scale(w, h, wxIMAGE_QUALITY_NORMAL)), Scaled(m_backgroundX, scale),
                          Scaled(m_backgroundY, scale), true);
    }
    for (SBItem* item : m_items)
        DrawItem(dc, item, scale);
    if (m_overlay.IsOk() && !noOverlay)
        dc.DrawBitmap(wxBitmap(m_overlay.Scale(size.x, size.y, wxIMAGE_QUALITY_NORMAL)), 0, 0, true);
    if (m_editingEnabled && m_selected)
        DrawSelectionFrame(dc, Scaled(m_selected->PosX, scale), Scaled(m_selected->PosY, scale),
                           Scaled(m_selected->Width, scale), Scaled(m_selected->Height, scale),
                           m_selected->GetType() != SB_ITEM_TEXT);
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

void StickersPage::PaintEditor(wxDC& dc, const wxSize& client)
{
    const int w = Scaled(m_pageWidth, m_zoom);
    const int h = Scaled(m_pageHeight, m_zoom);
    const wxBitmap design = RenderBitmap(wxSize(w, h), 0, false);
    m_originX = w < client.x ? (client.x - w) / 2 : 0;
    m_originY = h < client.y ? (client.y - h) / 2 : 0;
    if (design.IsOk())
        dc.DrawBitmap(design, m_originX, m_originY);
}

void StickersPage::PaintPreview(wxDC& dc, const wxSize& client)
{
    const wxSize ppi = dc.GetPPI();
    const int ml = static_cast<int>(m_layout.MarginLeft / 1000.0 * ppi.x);
    const int sh = static_cast<int>(m_layout.SpaceH / 1000.0 * ppi.x);
    const int mt = static_cast<int>(m_layout.MarginTop / 1000.0 * ppi.y);
    const int sv = static_cast<int>(m_layout.SpaceV / 1000.0 * ppi.y);
    const int sheetWidth = (m_layout.Columns - 1) * sh + m_layout.Columns * m_pageWidth + 2 * ml;
    const int sheetHeight = (m_layout.Rows - 1) * sv + m_layout.Rows * m_pageHeight + 2 * mt;
    if (sheetWidth <= 0 || sheetHeight <= 0)
        return;
    const wxSize fitted = FitSizeToBox(sheetWidth, sheetHeight, client.x, client.y, true);
    const float s = float(fitted.x) / sheetWidth;
    const wxBitmap design = RenderBitmap(wxSize(Scaled(m_pageWidth, s), Scaled(m_pageHeight, s)), s, false);
    const int gapH = Scaled(sh, s);
    const int gapV = Scaled(sv, s);
    m_originX = fitted.x < client.x ? (client.x - fitted.x) / 2 : 0;
    m_originY = fitted.y < client.y ? (client.y - fitted.y) / 2 : 0;

    dc.SetBrush(*wxWHITE_BRUSH);
    dc.SetPen(*wxBLACK_PEN);
    dc.DrawRectangle(m_originX, m_originY, fitted.x, fitted.y);
    if (!design.IsOk())
        return;
    int n = 0;
    int y = m_originY + Scaled(mt, s);
    for (int row = 0; row < m_layout.Rows; ++row) {
        int x = m_originX + Scaled(ml, s);
        for (int column = 0; column < m_layout.Columns; ++column) {
            ++n;
            if (n >= m_from && n <= m_to)
                dc.DrawBitmap(design, x, y);
            x += design.GetWidth() + gapH;
        }
        y += design.GetHeight() + gapV;
    }
}

void StickersPage::OnPaint(wxPaintEvent& WXUNUSED(event))
{
    wxPaintDC dc(this);
    PrepareDC(dc);
    const wxSize client = GetClientSize();
    if (client.x <= 0 || client.y <= 0)
        return;
    if (!m_canvas.IsOk() || m_canvas.GetSize() != client) {
        m_canvas.Create(client);
        m_eraseBackground = true;
    }
    {
        wxMemoryDC canvas(m_canvas);
        if (m_eraseBackground) {
            canvas.SetBackground(wxBrush(GetBackgroundColour()));
            canvas.Clear();
        }
        m_eraseBackground = true;
        if (m_zoom > 0) {
            if (m_editingEnabled)
                PaintEditor(canvas, client);
            else
                PaintPreview(canvas, client);
        }
    }
    dc.DrawBitmap(m_canvas, 0, 0);
}

void StickersPage::OnEraseBackground(wxEraseEvent& WXUNUSED(event))
{
}

void StickersPage::OnContextMenu(wxContextMenuEvent& WXUNUSED(event))
{
}

void StickersPage::OnSize(wxSizeEvent& event)
{
    if (m_pageWidth != 0 && m_pageHeight != 0)
        ZoomToFit(event.GetSize().x, event.GetSize().y);
    else
        event.Skip();
}

void StickersPage::PostToParent(const wxEventType& type)
{
    if (wxWindow* parent = GetParent())
        wxQueueEvent(parent, new wxCommandEvent(type, 0));
}

void StickersPage::OnLeftDown(wxMouseEvent& event)
{
    if (!m_editingEnabled)
        return;
    const wxPoint at(event.GetX() - m_originX, event.GetY() - m_originY);
    SBItem* hit = nullptr;
    for (auto node = m_items.GetLast(); node && !hit; node = node->GetPrevious()) {
        if (ZoomedRect(node->GetData()).Inflate(kHitMargin).Contains(at))
            hit = node->GetData();
    }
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

int StickersPage::HitTestEdges(int x, int y)
{
    if (!m_selected)
        return DRAG_NONE;
    const wxRect r = ZoomedRect(m_selected).Inflate(kHitMargin);
    if (m_selected->GetType() != SB_ITEM_TEXT) {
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

void StickersPage::OnMouse(wxMouseEvent& event)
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

void StickersPage::OnMotion(wxMouseEvent& event)
{
    if (!m_editingEnabled || !event.LeftIsDown() || m_zoom <= 0) {
        event.Skip();
        m_dragMode = DRAG_NONE;
        return;
    }
    const int mx = event.GetX();
    const int my = event.GetY();
    if (m_dragMode == DRAG_NONE)
        m_dragMode = HitTestEdges(mx - m_originX, my - m_originY);
    const int dx = static_cast<int>((mx - m_lastMouseX) / m_zoom);
    const int dy = static_cast<int>((my - m_lastMouseY) / m_zoom);
    m_lastMouseX = mx;
    m_lastMouseY = my;
    if (m_dragMode == DRAG_NONE) {
        m_backgroundX += dx;
        m_backgroundY += dy;
        MarkEdited();
        return;
    }
    int x = m_selected->PosX;
    int y = m_selected->PosY;
    int w = m_selected->Width;
    int h = m_selected->Height;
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
    const float smallest = kSmallestItemPixels / m_zoom;
    if (x < 0 || y < 0 || x + w - 1 > m_pageWidth || y + h - 1 > m_pageHeight || w < smallest || h < smallest)
        return;
    m_selected->PosX = x;
    m_selected->PosY = y;
    m_selected->Width = w;
    m_selected->Height = h;
    MarkEdited();
}
