/*
 * Holds one page as paper size, colour or pattern, frame and item list, all in page units, and
 * turns it into pixels only when drawing. DrawPage is the shared drawing path: OnPaint calls it at
 * the fitted zoom with an outline, RenderBitmap at the caller's scale without one. Edits change
 * the fields and request a repaint, which draws the page anew from them. Loading goes through the
 * same pattern and frame setters as editing, so it first enables editing and mutes repaints, and
 * sets both flags again at its end.
 */
#include "projects/ScrapBookPage.h"

#include "core/DrawingRoutines.h"
#include "core/JPEGFile.h"
#include "core/PictureSizing.h"
#include "core/ReplacingFileStream.h"
#include "core/XmlFunctions.h"
#include "projects/ProjectGraphics.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/xml/xml.h>

#include <algorithm>

namespace {

// Truncates, so 1001 at 0.5 gives 500 and 1 at 0.5 gives 0. Callers that create bitmaps from the
// result therefore check for zero first.
int Scaled(int value, float scale)
{
    return static_cast<int>(value * scale);
}

// The image of a file, through the photo reader; invalid when it is none.
wxImage LoadPicture(const wxString& path)
{
    wxImage image;
    // An empty path skips the reader and returns a fresh wxImage, whose IsOk is false; the setters
    // treat that like an unreadable file. The :: names the global reader, not this function.
    if (!path.empty())
        ::LoadPicture(image, path, false);
    return image;
}

} // namespace

wxIMPLEMENT_CLASS(ScrapBookPage, SBPageCanvas);

wxBEGIN_EVENT_TABLE(ScrapBookPage, SBPageCanvas)
    EVT_PAINT(ScrapBookPage::OnPaint)
    EVT_SIZE(ScrapBookPage::OnSize)
wxEND_EVENT_TABLE()

ScrapBookPage::ScrapBookPage(wxWindow* parent, wxWindowID id, const wxString& framesFolder,
                             const wxString& patternsFolder, const wxString& clipartFolder, const wxPoint& position,
                             const wxSize& size)
    : m_framesFolder(framesFolder), m_patternsFolder(patternsFolder), m_clipartFolder(clipartFolder)
{
    // The fields are set before the window is created, because creation can already send a size
    // event, and OnSize reads the page size.
    InitDefaults();
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(parent, id, position, size, wxHSCROLL | wxVSCROLL, wxS("panel"));
    SetBackgroundColour(parent->GetBackgroundColour());
}

void ScrapBookPage::InitDefaults()
{
    // A zoom of zero or less means not fitted yet, and OnPaint draws nothing until FitZoom has
    // replaced it.
    m_zoom = -1.0f;
    m_pageWidth = 1200;
    m_pageHeight = 1600;
    m_dragMode = DRAG_NONE;
    m_pageColour = *wxWHITE;
    m_selected = nullptr;
    m_modified = false;
    m_eraseBackground = true;
    m_repaintOnChange = true;
    m_editingEnabled = true;
}

// Empties the content but leaves paper size and zoom alone. It requests no repaint, so callers do
// that themselves.
void ScrapBookPage::Reset()
{
    DeleteAllItems();
    m_frame.Destroy();
    m_frameName.clear();
    m_pattern.Destroy();
    m_patternName.clear();
    m_pageColour = *wxWHITE;
    m_dragMode = DRAG_NONE;
}

void ScrapBookPage::FitZoom(const wxSize& box)
{
    // Guards the divisions below; a page without area keeps its earlier zoom.
    if (m_pageWidth <= 0 || m_pageHeight <= 0)
        return;
    const wxSize fitted = FitSizeToBox(m_pageWidth, m_pageHeight, box.x, box.y, true);
    // Whole-pixel fitting can make the two ratios differ slightly. For a page of 1200 by 1600
    // fitted to 451 by 600 they are about 0.3758 and 0.375, and the smaller one keeps both sides
    // inside the fitted size.
    m_zoom = std::min(float(fitted.x) / m_pageWidth, float(fitted.y) / m_pageHeight);
}

// Passing false for erase tells the next OnPaint to leave the margins around the page as they are.
// That suits changes inside the page, whose whole rectangle is redrawn anyway.
void ScrapBookPage::Changed(bool erase)
{
    m_modified = true;
    m_eraseBackground = erase;
    if (m_repaintOnChange)
        Refresh();
}

void ScrapBookPage::NewPage(const wxSize& paper)
{
    Reset();
    // A page loaded earlier as not editable would otherwise leave the setters and AddPicture
    // refusing changes.
    m_editingEnabled = true;
    m_pageWidth = paper.x;
    m_pageHeight = paper.y;
    FitZoom(GetClientSize());
    m_modified = true;
    Refresh();
}

void ScrapBookPage::ClearPage()
{
    Reset();
    Refresh();
}

bool ScrapBookPage::AddPicture(const wxString& path, int kind)
{
    if (!m_editingEnabled)
        return false;
    if (m_selected)
        m_selected->selected = false;
    // The item is offered a third of the page each way, 400 by 533 on a page of 1200 by 1600.
    // Until it is appended it belongs to this method, hence the delete on failure.
    auto* item = new SBImage(path, kind, m_pageWidth / 3, m_pageHeight / 3);
    if (!item->IsOk()) {
        delete item;
        m_selected = nullptr;
        return false;
    }
    m_items.Append(item);
    // The selection is recorded twice, in m_selected and in the item's own flag, and both must
    // change together.
    m_selected = item;
    item->selected = true;
    m_modified = true;
    if (m_repaintOnChange)
        Refresh();
    return true;
}

void ScrapBookPage::SetPageColour(const wxColour& colour)
{
    if (!m_editingEnabled)
        return;
    m_pageColour = colour;
    // The pattern has to go, because DrawPage and SaveToXml both prefer it to the colour, and the
    // new colour would not show.
    m_pattern.Destroy();
    m_patternName.clear();
    Changed(true);
}

void ScrapBookPage::SetPattern(const wxString& path)
{
    if (!m_editingEnabled)
        return;
    // The old pattern is overwritten before the result is tested, so on failure only the name is
    // left over, and ClearPattern removes that too.
    m_pattern = LoadPicture(path);
    if (!m_pattern.IsOk()) {
        ClearPattern();
        return;
    }
    // Only the file name is kept; LoadFromXml joins it to the patterns folder again.
    m_patternName = wxFileName(path).GetFullName();
    Changed(false);
}

void ScrapBookPage::ClearPattern()
{
    m_pattern.Destroy();
    m_patternName.clear();
    Changed(false);
}

// False can mean two things: editing is off and nothing changed, or the file is no picture and the
// former frame has been removed.
bool ScrapBookPage::SetFrame(const wxString& path)
{
    if (!m_editingEnabled)
        return false;
    m_frame = LoadPicture(path);
    if (!m_frame.IsOk()) {
        ClearFrame();
        return false;
    }
    m_frameName = wxFileName(path).GetFullName();
    Changed(false);
    return true;
}

void ScrapBookPage::ClearFrame()
{
    m_frame.Destroy();
    m_frameName.clear();
    Changed(false);
}

void ScrapBookPage::DrawPattern(wxDC& dc, const wxRect& rect, float scale)
{
    if (!m_pattern.IsOk())
        return;
    const int w = Scaled(m_pattern.GetWidth(), scale);
    const int h = Scaled(m_pattern.GetHeight(), scale);
    // A tile below a pixel cannot be tiled.
    if (w < 1 || h < 1)
        return;
    const wxBitmap tile(m_pattern.Scale(w, h, wxIMAGE_QUALITY_NORMAL));
    // GetBottom and GetRight are the last pixels inside, hence <=. With a height of 480 and tiles
    // of 100, rows start at 0 to 400, and the fifth runs past the edge, where the bitmap cuts it
    // off.
    for (int y = rect.y; y <= rect.GetBottom(); y += h) {
        for (int x = rect.x; x <= rect.GetRight(); x += w)
            dc.DrawBitmap(tile, x, y, false);
    }
}

bool ScrapBookPage::DrawFrame(wxDC& dc, const wxRect& rect, float scale)
{
    if (!m_frame.IsOk())
        return false;
    DrawImageFrame(dc, m_frame, rect.x, rect.y, rect.width, rect.height, scale, false);
    return true;
}

void ScrapBookPage::DrawPage(wxDC& dc, float scale, bool outline)
{
    const wxRect page(0, 0, Scaled(m_pageWidth, scale), Scaled(m_pageHeight, scale));
    if (m_pattern.IsOk()) {
        DrawPattern(dc, page, scale);
    } else {
        dc.SetBrush(wxBrush(m_pageColour));
        // DrawRectangle strokes its border with the pen, so the pen takes the page colour too;
        // otherwise an edge in another colour would stay around the page.
        dc.SetPen(wxPen(m_pageColour, 1));
        dc.DrawRectangle(page);
    }
    // DrawFrame must stand first: it draws as well as answers, and with the operands swapped an
    // export without outline would lose its frame.
    if (!DrawFrame(dc, page, scale) && outline) {
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.SetPen(*wxBLACK_PEN);
        dc.DrawRectangle(page);
    }
    for (SBItem* item : m_items)
        DrawItem(dc, item, scale);
}

wxBitmap ScrapBookPage::RenderBitmap(float scale)
{
    const wxSize size(Scaled(m_pageWidth, scale), Scaled(m_pageHeight, scale));
    if (size.x <= 0 || size.y <= 0)
        return wxBitmap();
    wxBitmap bitmap(size);
    {
        // The inner block ends the memory DC before the bitmap is returned, since a bitmap should
        // not be used while still selected into a DC.
        wxMemoryDC dc(bitmap);
        DrawPage(dc, scale, false);
    }
    return bitmap;
}

void ScrapBookPage::DrawOnDC(wxDC& dc, float scale)
{
    const wxBitmap page = RenderBitmap(scale);
    if (page.IsOk())
        dc.DrawBitmap(page, 0, 0, false);
}

bool ScrapBookPage::SaveAsImage(const wxString& path)
{
    // At scale 1 a page unit becomes one pixel, so a paper of 1200 by 1600 gives a picture of that
    // size.
    const wxBitmap page = RenderBitmap(1.0f);
    if (!page.IsOk())
        return false;
    const wxString extension = wxFileName(path).GetExt().Lower();
    const wxBitmapType type = extension == wxS("png")                          ? wxBITMAP_TYPE_PNG
                              : extension == wxS("bmp")                        ? wxBITMAP_TYPE_BMP
                              : extension == wxS("jpg") || extension == wxS("jpeg") ? wxBITMAP_TYPE_JPEG
                                                                               : wxBITMAP_TYPE_PNG;
    wxLogNull quiet;
    ReplacingFileStream out(path);
    // Commit is reached only after the whole picture was encoded, so a failed save does not
    // replace the target file.
    return out.IsOk() && page.ConvertToImage().SaveFile(out, type) && out.Commit();
}

void ScrapBookPage::OnPaint(wxPaintEvent& WXUNUSED(event))
{
    // The paint DC is created before the early returns, because a paint handler has to create one
    // even when it draws nothing.
    wxPaintDC dc(this);
    PrepareDC(dc);
    if (m_zoom <= 0)
        return;
    const wxSize client = GetClientSize();
    const int pw = Scaled(m_pageWidth, m_zoom);
    const int ph = Scaled(m_pageHeight, m_zoom);
    if (pw <= 0 || ph <= 0)
        return;
    wxBitmap canvas(pw, ph);
    {
        wxMemoryDC memory(canvas);
        DrawPage(memory, m_zoom, true);
        if (m_selected)
            DrawSelectionFrame(memory, Scaled(m_selected->PosX, m_zoom), Scaled(m_selected->PosY, m_zoom),
                               Scaled(m_selected->Width, m_zoom), Scaled(m_selected->Height, m_zoom),
                               m_selected->GetType() != SB_ITEM_TEXT);
    }
    // Half the spare room goes on each side: a page 600 wide in a window of 800 starts at 100. A
    // page as large as the window starts at 0.
    m_originX = pw < client.x ? (client.x - pw) / 2 : 0;
    m_originY = ph < client.y ? (client.y - ph) / 2 : 0;
    if (m_eraseBackground) {
        dc.SetBackground(wxBrush(GetBackgroundColour()));
        dc.Clear();
    }
    dc.DrawBitmap(canvas, m_originX, m_originY, false);
    // Erasing is the default again, so that a repaint not started by Changed also restores the
    // margins.
    m_eraseBackground = true;
}

void ScrapBookPage::OnSize(wxSizeEvent& event)
{
    FitZoom(event.GetSize());
    ApplyZoomToTexts();
    Layout();
    Refresh();
}

bool ScrapBookPage::SaveToXml(wxXmlNode* element)
{
    // RemoveChild only detaches a node, so each must be deleted here. The loop takes the first
    // child until none is left.
    while (wxXmlNode* child = element->GetChildren()) {
        element->RemoveChild(child);
        delete child;
    }
    auto* paper = new wxXmlNode(wxXML_ELEMENT_NODE, wxS("PaperSize"));
    AddXmlAttrInt(paper, wxS("Width"), m_pageWidth);
    AddXmlAttrInt(paper, wxS("Height"), m_pageHeight);
    element->AddChild(paper);
    if (m_pattern.IsOk()) {
        auto* pattern = new wxXmlNode(wxXML_ELEMENT_NODE, wxS("PagePattern"));
        pattern->AddAttribute(wxS("Name"), m_patternName);
        element->AddChild(pattern);
    } else {
        element->AddChild(MakePageColourElement(wxS("PageColor")));
    }
    if (m_frame.IsOk()) {
        auto* frame = new wxXmlNode(wxXML_ELEMENT_NODE, wxS("PageFrame"));
        frame->AddAttribute(wxS("Name"), m_frameName);
        element->AddChild(frame);
    }
    // List order is drawing order, and loading appends in element order, so the stacking survives
    // a save and load.
    for (SBItem* item : m_items)
        element->AddChild(item->ToXml());
    return true;
}

bool ScrapBookPage::LoadFromXml(wxXmlNode* element, const wxString& imagesFolder, bool editable, bool repaint)
{
    if (!imagesFolder.empty())
        m_imagesFolder = imagesFolder;
    // SetPattern and SetFrame refuse to work while editing is off, so it is switched on for the
    // load and the caller's choice applied last.
    m_editingEnabled = true;
    Reset();
    // The setters below mark the page as modified through Changed; the flag is kept here and put
    // back after the loop.
    const bool modified = m_modified;
    m_repaintOnChange = false;
    for (wxXmlNode* child = element->GetChildren(); child; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE)
            continue;
        const wxString& name = child->GetName();
        if (name == wxS("PaperSize")) {
            // Sizes without area keep the paper the page had.
            const int width = GetXmlAttrInt(child, wxS("Width"));
            const int height = GetXmlAttrInt(child, wxS("Height"));
            if (width > 0 && height > 0) {
                m_pageWidth = width;
                m_pageHeight = height;
                // Fitted at once because texts are built with m_zoom, so the paper element has to
                // precede them, as SaveToXml writes it.
                FitZoom(GetClientSize());
            }
        } else if (name == wxS("PagePattern")) {
            SetPattern(wxFileName(m_patternsFolder, child->GetAttribute(wxS("Name"))).GetFullPath());
        } else if (name == wxS("PageColor")) {
            ReadPageColour(child);
        } else if (name == wxS("PageFrame")) {
            SetFrame(wxFileName(m_framesFolder, child->GetAttribute(wxS("Name"))).GetFullPath());
        } else if (name == wxS("Text")) {
            auto* item = new SBText(child, m_zoom);
            if (item->IsOk())
                m_items.Append(item);
            else
                delete item;
        } else if (name == wxS("Image") || name == wxS("Clipart")) {
            // A missing picture stays as a placeholder, so that a save keeps it.
            m_items.Append(new SBImage(name == wxS("Image") ? m_imagesFolder : m_clipartFolder, child));
        }
    }
    m_modified = modified;
    // SetPattern and SetFrame may have left this false, and the new page may cover less of the
    // window than the old one.
    m_eraseBackground = true;
    if (repaint)
        Refresh();
    m_editingEnabled = editable;
    m_repaintOnChange = true;
    return true;
}
