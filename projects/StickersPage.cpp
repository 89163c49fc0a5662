/*
 * Keeps one label design, shows it either alone for editing or repeated over its sheet as a
 * preview, and stores it as XML. RenderBitmap draws the design for both views; OnPaint chooses
 * between them by m_editingEnabled and paints through a canvas bitmap kept between calls. The
 * layout comes first in any change: SizePageToLayout turns its thousandths of an inch into the
 * page size in pixels, and zoom, background fit and preview are then worked out from that size.
 * Item and background positions are in the same units and are scaled only when drawn.
 */
#include "projects/StickersPage.h"

#include "core/AppEvents.h"
#include "core/DrawingRoutines.h"
#include "core/JPEGFile.h"
#include "core/PictureSizing.h"
#include "core/ReplacingFileStream.h"
#include "core/XmlFunctions.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/xml/xml.h>

#include <algorithm>
#include <cmath>

namespace {

// Truncates, unlike Rounded below: 333 at 0.5 gives 166 here and 167 there.
int Scaled(int value, float scale)
{
    return static_cast<int>(value * scale);
}

int Rounded(double value, float scale)
{
    return static_cast<int>(std::lround(value * scale));
}

} // namespace

wxBEGIN_EVENT_TABLE(StickersPage, SBPageCanvas)
    EVT_PAINT(StickersPage::OnPaint)
    EVT_SIZE(StickersPage::OnSize)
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

StickersPage::~StickersPage() = default;

void StickersPage::InitDefaults()
{
    // With a zoom of zero or less OnPaint shows only the window's background colour, until
    // ZoomToFit or ReadLayout sets a real one.
    m_zoom = -1.0f;
    m_backgroundZoom = 1.0f;
    m_backgroundX = 0;
    m_backgroundY = 0;
    m_dragMode = DRAG_NONE;
    m_pageColour = *wxWHITE;
    m_selected = nullptr;
    m_modified = false;
    m_editingEnabled = false;
    // Labels are numbered from 1 and both ends of the range are included.
    m_from = 1;
    m_to = 1;
    m_eraseBackground = true;
}

void StickersPage::Reset()
{
    // Dropped before the items are deleted, so that it does not point to a deleted one.
    m_selected = nullptr;
    DeleteAllItems();
    // Background zoom and offset may stay, because they take effect only with a picture, and both
    // SetBackgroundImage and LoadFromFile set them along with it.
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

void StickersPage::SizePageToLayout()
{
    const wxSize ppi = wxClientDC(this).GetPPI();
    // Dividing by 1000.0 keeps the fraction that integer division would lose: a width of 2625 at
    // 96 pixels per inch gives 2.625 * 96 = 252, not 192.
    m_pageWidth = static_cast<int>(m_layout.Width / 1000.0 * ppi.x);
    m_pageHeight = static_cast<int>(m_layout.Height / 1000.0 * ppi.y);
    m_from = 1;
    // The print range starts as the whole sheet, 1 to 30 for 3 columns and 10 rows. A range chosen
    // earlier is lost whenever a layout is applied.
    m_to = m_layout.Columns * m_layout.Rows;
}

void StickersPage::LoadOverlay()
{
    // Destroyed first, so that a layout without a template does not keep the overlay of the one
    // before.
    m_overlay.Destroy();
    if (m_layout.Template.empty())
        return;
    const wxFileName file(m_templatesFolder, m_layout.Template);
    LoadPicture(m_overlay, file.GetFullPath(), false);
}

void StickersPage::NewPage(const wxString& WXUNUSED(projectName), const StickerLayout& layout)
{
    Reset();
    m_layout = layout;
    // Must follow the new layout and precede ZoomToFit, which divides by the page size set here.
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
    // The document owns the root, and each node belongs to its parent once added, so none of them
    // is deleted here.
    document.SetRoot(root);

    auto* size = new wxXmlNode(wxXML_ELEMENT_NODE, wxS("StickerSize"));
    // The layout is written in thousandths of an inch, not pixels; ReadLayout works out the pixel
    // size again for the screen it runs on.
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

    root->AddChild(MakePageColourElement(wxS("StickerColor")));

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

    // Evaluation stops at the first failure, so Commit runs only after a complete write, and
    // m_modified stays as it was when anything fails.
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
    // Needs the fields read above, and the zoom below needs the page size it computes.
    SizePageToLayout();
    LoadOverlay();
    // The zoom is set while the file is still being read, because the texts that follow are built
    // with it. The size element therefore has to come before them, as SaveToFile writes it.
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
        if (!wxFileName::FileExists(path) || !LoadXmlDocument(document, path))
            return false;
    }
    // Only now is the old design dropped: a file that is missing or cannot be parsed has already
    // returned and left it untouched.
    Reset();
    for (wxXmlNode* child = document.GetRoot()->GetChildren(); child; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE)
            continue;
        const wxString& name = child->GetName();
        if (name == wxS("StickerSize")) {
            ReadLayout(child);
        } else if (name == wxS("StickerColor")) {
            ReadPageColour(child);
        } else if (name == wxS("Image")) {
            // The path is stored even when the file is not there; the picture then stays invalid
            // and RenderBitmap leaves it out.
            m_backgroundPath = child->GetAttribute(wxS("Path"));
            m_background.Destroy();
            if (!m_backgroundPath.empty() && wxFileName::FileExists(m_backgroundPath))
                LoadPicture(m_background, m_backgroundPath);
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
    // ReadLayout and the other steps have only reproduced what the file holds, so the design
    // counts as unchanged.
    m_modified = false;
    Refresh();
    return true;
}

void StickersPage::ZoomToFit(int width, int height)
{
    if (m_pageWidth <= 0 || m_pageHeight <= 0)
        return;
    const wxSize fitted = FitSizeToBox(m_pageWidth, m_pageHeight, width, height, false);
    // The smaller ratio keeps both sides within the fitted size when whole-pixel rounding makes
    // them differ. It must be set before the calls below, which work for the new zoom.
    m_zoom = std::min(float(fitted.x) / m_pageWidth, float(fitted.y) / m_pageHeight);
    ApplyZoomToTexts();
    AdjustScrollbars();
    Refresh();
}

bool StickersPage::AddClipart(const wxString& path)
{
    if (m_selected)
        m_selected->selected = false;
    auto* item = new SBImage(path, SB_ITEM_CLIPART, 10, 10);
    // Set before the check, so the failure branch has to clear it again or it would point to the
    // deleted item.
    m_selected = item;
    if (!item->IsOk()) {
        delete item;
        m_selected = nullptr;
        return false;
    }
    // The clipart is fitted into a quarter of the page each way, a box of 63 by 24 on a page of
    // 252 by 96.
    const wxSize size = FitSizeToBox(item->Width, item->Height, m_pageWidth / 4, m_pageHeight / 4, true);
    item->Width = size.x;
    item->Height = size.y;
    m_items.Append(item);
    item->selected = true;
    MarkEdited();
    return true;
}

wxRect StickersPage::TextArea() const
{
    const wxPoint margin = NewTextPosition();
    const wxRect page(0, 0, m_pageWidth, m_pageHeight);
    const wxRect inner = wxRect(page).Deflate(margin.x, margin.y);
    // The margin is taken off on both sides: 20 by 10 on a page of 252 by 96 leaves 212 by 76. A
    // page too small for it would leave nothing, so the whole page is used.
    return inner.IsEmpty() ? page : inner;
}

void StickersPage::SetPageColour(const wxColour& colour)
{
    m_pageColour = colour;
    m_modified = true;
    Refresh();
}

// Returns the chosen zoom in whole percent, or -1 when the file gives no picture. The former
// background is gone in that case too, as it is destroyed before the new file is tried.
int StickersPage::SetBackgroundImage(const wxString& path)
{
    m_background.Destroy();
    if (wxFileName::FileExists(path))
        LoadPicture(m_background, path);
    if (!m_background.IsOk()) {
        RemoveBackgroundImage();
        return -1;
    }
    m_backgroundPath = path;
    m_backgroundX = 0;
    m_backgroundY = 0;
    // The larger of the two ratios: a picture of another shape than the
    // design covers it rather than leaving a strip beside it.
    const float cover = std::max(float(m_pageWidth) / m_background.GetWidth(),
                                 float(m_pageHeight) / m_background.GetHeight());
    // For a page of 300 by 200 a picture of 600 by 800 has ratios 0.5 and 0.25; 0.5 is taken, it
    // shows as 300 by 400 and 50 is returned. One of 6000 by 4000 would need 0.05 and is raised to
    // 0.1.
    m_backgroundZoom = std::max(cover, 0.1f);
    m_modified = true;
    Refresh();
    return static_cast<int>(m_backgroundZoom * 100);
}

void StickersPage::SetBackgroundZoom(int percent)
{
    if (!m_background.IsOk())
        return;
    // Percent becomes a factor, 50 to 0.5. The offset stays, so the picture grows or shrinks from
    // its top left corner.
    m_backgroundZoom = percent * 0.01f;
    MarkEdited();
}

void StickersPage::RemoveBackgroundImage()
{
    m_background.Destroy();
    m_backgroundPath.clear();
    MarkEdited();
}

// Affects only which labels PaintPreview fills. The range is not part of the saved file, so the
// design is not marked as modified.
void StickersPage::SetPrintRange(int from, int to)
{
    m_from = from;
    m_to = to;
    Refresh();
}

// The size is that of the bitmap in pixels, while scale places the content in it, so callers must
// pass a matching pair. A scale of 0 stands for the current zoom. The result is an invalid bitmap
// when size or scale is not positive.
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
        // Both edges rounded alike: a picture reaching the design's edge in
        // design units reaches the bitmap's edge at any scale, where
        // truncating its size would leave a strip.
        const int left = Rounded(m_backgroundX, scale);
        const int top = Rounded(m_backgroundY, scale);
        // The width is the difference of two rounded edges. With offset 3, a picture 101 wide,
        // zoom 1 and scale 0.5, left is 2 and the right edge 52, so w is 50; rounding the width by
        // itself would give 51 and end at 53.
        const int w = Rounded(m_backgroundX + m_background.GetWidth() * double(m_backgroundZoom), scale) - left;
        const int h = Rounded(m_backgroundY + m_background.GetHeight() * double(m_backgroundZoom), scale) - top;
        if (w > 0 && h > 0)
            dc.DrawBitmap(wxBitmap(m_background.Scale(w, h, wxIMAGE_QUALITY_NORMAL)), left, top, true);
    }
    for (SBItem* item : m_items)
        DrawItem(dc, item, scale);
    // Stretched to the whole bitmap and drawn after the items, so that its opaque parts cover
    // whatever reaches beyond the label's shape.
    if (m_overlay.IsOk() && !noOverlay)
        dc.DrawBitmap(wxBitmap(m_overlay.Scale(size.x, size.y, wxIMAGE_QUALITY_NORMAL)), 0, 0, true);
    // Drawn last to stay visible above the overlay, and only while editing, so the preview's
    // labels do not carry it.
    if (m_editingEnabled && m_selected)
        DrawSelectionFrame(dc, Scaled(m_selected->PosX, scale), Scaled(m_selected->PosY, scale),
                           Scaled(m_selected->Width, scale), Scaled(m_selected->Height, scale),
                           m_selected->GetType() != SB_ITEM_TEXT);
    // The DC lives until the method returns, so the bitmap is released from it by hand before
    // being handed out.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

void StickersPage::PaintEditor(wxDC& dc, const wxSize& client)
{
    const int w = Scaled(m_pageWidth, m_zoom);
    const int h = Scaled(m_pageHeight, m_zoom);
    // The 0 makes RenderBitmap use m_zoom, the same factor that gave w and h.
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
    // Gaps lie only between labels, and the left margin counts for the right side too. At 96
    // pixels per inch, 3 labels of 252 with gaps of 12 and margins of 24 make 24 + 756 + 48 = 828.
    const int sheetWidth = (m_layout.Columns - 1) * sh + m_layout.Columns * m_pageWidth + 2 * ml;
    const int sheetHeight = (m_layout.Rows - 1) * sv + m_layout.Rows * m_pageHeight + 2 * mt;
    if (sheetWidth <= 0 || sheetHeight <= 0)
        return;
    const wxSize fitted = FitSizeToBox(sheetWidth, sheetHeight, client.x, client.y, true);
    const float s = float(fitted.x) / sheetWidth;
    // The sheet's own scale is passed, because m_zoom fits a single label to the window, not the
    // sheet.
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
            // Counting runs along the rows. With 3 columns and the range 2 to 4, the last two
            // labels of the first row and the first of the second are drawn; skipped places stay
            // blank but still advance x.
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
    // The canvas is reused until the window size changes. A new bitmap has undefined content, so
    // it must be cleared whatever m_eraseBackground said.
    if (!m_canvas.IsOk() || m_canvas.GetSize() != client) {
        m_canvas.Create(client);
        m_eraseBackground = true;
    }
    {
        // This DC has to end before m_canvas is drawn to the window below, hence the block around
        // it.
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

// Without a page size there is nothing to fit, and the event is passed on for default handling.
void StickersPage::OnSize(wxSizeEvent& event)
{
    if (m_pageWidth != 0 && m_pageHeight != 0)
        ZoomToFit(event.GetSize().x, event.GetSize().y);
    else
        event.Skip();
}

// The offset is in design units, which RenderBitmap multiplies by its scale, so one offset serves
// both the editor and the preview.
void StickersPage::DragWithoutItem(int dx, int dy)
{
    m_backgroundX += dx;
    m_backgroundY += dy;
    MarkEdited();
}
