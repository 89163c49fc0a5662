/*
 * Draws the story's pages, on paper or in the panel's preview, and divides a body text that is too
 * long over several sheets. RenderPage lays out and splits the body once per page and then draws
 * the sheet that m_currentSheet selects; NextPage and PrevPage step through the sheets found by
 * that rendering before they change the page. A page must therefore be rendered before stepping on
 * from it. SetCurrentPage discards the sheets and requests a new split. Positions come from the
 * store in design units and are converted to the page through the user scale of the device
 * context.
 */
#include "projects/StoryPrintout.h"

#include "core/JPEGFile.h"
#include "core/PictureSizing.h"
#include "projects/ProjectGraphics.h"
#include "projects/StoryProjectStore.h"

#include <wx/richtext/richtextbuffer.h>
#include <wx/utils.h>

namespace {

// Stands for the last sheet of a page, however many it has.
const int kLastSheet = -1;
// Fixed width, variable height.
const int kLayoutStyle = wxRICHTEXT_FIXED_WIDTH | wxRICHTEXT_VARIABLE_HEIGHT;

wxImage LoadImage(const wxString& path)
{
    wxImage image;
    if (!path.empty())
        LoadPicture(image, path, false);
    return image;
}

} // namespace

StoryPrintout::StoryPrintout(StoryProjectStore* store, const wxString& title) : wxPrintout(title), m_store(store)
{
}

StoryPrintout::~StoryPrintout() = default;

// Only stores the values. A body that is already split keeps its sheets until SetCurrentPage asks
// for a new layout.
void StoryPrintout::SetLayout(const wxSize& design, int marginWidth, int marginHeight)
{
    m_design = design;
    m_marginWidth = marginWidth;
    m_marginHeight = marginHeight;
}

void StoryPrintout::ClearSheets()
{
    m_sheetStarts.clear();
    m_sheetEnds.clear();
}

// The page is not checked against a range: stepping back from page 0 gives -1 and stepping on can
// pass the last page, which HasPage then reports as missing.
void StoryPrintout::SetCurrentPage(int page)
{
    m_currentPage = page;
    m_currentSheet = 0;
    m_newPage = true;
    ClearSheets();
}

int StoryPrintout::RecountPages()
{
    m_pageCount = m_store->CountChapters();
    return m_pageCount;
}

void StoryPrintout::NextPage()
{
    // With no sheets recorded, as for a page without body text, the test fails and the step goes
    // straight to the next page.
    if (m_currentSheet >= 0 && m_currentSheet + 1 < static_cast<int>(m_sheetStarts.size())) {
        ++m_currentSheet;
        m_newPage = false;
        return;
    }
    SetCurrentPage(m_currentPage + 1);
}

void StoryPrintout::PrevPage()
{
    if (m_currentSheet >= 1 && m_currentSheet < static_cast<int>(m_sheetStarts.size())) {
        --m_currentSheet;
        m_newPage = false;
        return;
    }
    SetCurrentPage(m_currentPage - 1);
    // The number of sheets is unknown until the page has been split, so a marker is left that
    // RenderPage replaces with the real index. It must be set after SetCurrentPage, which resets
    // the sheet to 0.
    m_currentSheet = kLastSheet;
}

void StoryPrintout::OnPreparePrinting()
{
    RecountPages();
    // An m_singlePage of -1 stands for the whole story, which starts at page 0.
    SetCurrentPage(m_singlePage == -1 ? 0 : m_singlePage);
    if (m_design.x > 0 && m_design.y > 0)
        FitThisSizeToPaper(m_design);
}

void StoryPrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo)
{
    *minPage = 1;
    *maxPage = m_lastPageNumber;
    *pageFrom = 1;
    *pageTo = m_lastPageNumber;
}

// The argument is ignored because one page can fill several sheets; the answer depends on how far
// OnPrintPage has advanced m_currentPage. Pages run from 0 to m_pageCount inclusive, so 3 chapters
// give pages 0 to 3. A single page ends once NextPage leaves it after its last sheet.
bool StoryPrintout::HasPage(int WXUNUSED(page))
{
    if (m_singlePage != -1)
        return m_currentPage == m_singlePage;
    return m_currentPage >= 0 && m_currentPage <= m_pageCount;
}

bool StoryPrintout::OnPrintPage(int WXUNUSED(page))
{
    wxDC* dc = GetDC();
    if (!dc)
        return false;
    RenderPage(*dc);
    NextPage();
    return true;
}

// The result depends on the user scale in force at the call: 2000 device pixels are 400 units at
// scale 5 but 2000 at scale 1.
wxRect StoryPrintout::LogicalPage(wxDC& dc) const
{
    int width = 0;
    int height = 0;
    GetPageSizePixels(&width, &height);
    return wxRect(dc.DeviceToLogicalX(0), dc.DeviceToLogicalY(0), dc.DeviceToLogicalXRel(width),
                  dc.DeviceToLogicalYRel(height));
}

// Sets the scale for drawing text and returns the area within the margins in logical units. For a
// design 400 wide with a margin of 40, on a page of 2000 pixels at scale 5, left is 40 / 400 *
// 2000 = 200 pixels; the area starts at 200 / 5 = 40 and is (2000 - 400) / 5 = 320 wide.
wxRect StoryPrintout::SetupPage(wxDC& dc)
{
    if (m_previewMode || m_design.x <= 0 || m_design.y <= 0)
        dc.SetUserScale(1.0, 1.0);
    else
        FitThisSizeToPaper(m_design);
    double scaleX = 1.0;
    double scaleY = 1.0;
    dc.GetUserScale(&scaleX, &scaleY);
    m_scale = static_cast<float>(scaleX);
    if (!m_previewMode) {
        // Buffers are created on first use in PrepareTextBox, so some may still be null.
        for (TextBox* box : {&m_title, &m_date, &m_body, &m_author}) {
            if (box->buffer)
                box->buffer->SetScale(m_scale);
        }
    }
    int pageWidth = 0;
    int pageHeight = 0;
    GetPageSizePixels(&pageWidth, &pageHeight);
    const int left = m_design.x > 0 ? static_cast<int>(static_cast<double>(m_marginWidth) / m_design.x * pageWidth) : 0;
    const int top = m_design.y > 0 ? static_cast<int>(static_cast<double>(m_marginHeight) / m_design.y * pageHeight) : 0;
    return wxRect(static_cast<int>(left / m_scale), static_cast<int>(top / m_scale),
                  static_cast<int>((pageWidth - 2 * left) / m_scale), static_cast<int>((pageHeight - 2 * top) / m_scale));
}

wxPoint StoryPrintout::ScaleToPage(wxDC& dc, const wxPoint& position) const
{
    if (m_design.x <= 0 || m_design.y <= 0)
        return position;
    const wxRect page = LogicalPage(dc);
    // Widened to long long before multiplying, so that the product cannot overflow an int.
    return wxPoint(static_cast<int>(static_cast<long long>(page.width) * position.x / m_design.x),
                   static_cast<int>(static_cast<long long>(page.height) * position.y / m_design.y));
}

// Loads one field of the current page and lays it out in its box. False means the field has no box
// or no text, and the caller must not draw it, since the buffer may be empty or hold an earlier
// page's text.
bool StoryPrintout::PrepareTextBox(wxDC& dc, const wxString& field, TextBox& box)
{
    if (!box.buffer)
        box.buffer.reset(new wxRichTextBuffer);
    wxRect rect = m_store->GetTextBoxRect(field, m_currentPage);
    if (rect == wxRect())
        return false;
    const wxRect page = LogicalPage(dc);
    // Negative values are codes, and x must be resolved first because the widths are computed from
    // it. With a page 400 wide, a margin of 40 and x = 30, width -1 leaves the same space on both
    // sides (400 - 60 + 1 = 341), while -2 reaches to the right margin (400 - 40 - 30 + 1 = 331).
    // Heights work the same way with y.
    if (rect.x == -2)
        rect.x = m_marginWidth;
    if (rect.width == -1)
        rect.width = page.width - 2 * rect.x + 1;
    else if (rect.width == -2)
        rect.width = page.width - m_marginWidth - rect.x + 1;
    if (rect.height == -1)
        rect.height = page.height - 2 * rect.y + 1;
    else if (rect.height == -2)
        rect.height = page.height - rect.y - m_marginHeight + 1;
    box.buffer->Clear();
    if (!m_store->LoadPageText(field, m_currentPage, *box.buffer))
        return false;
    // Marks the whole text as not laid out, so that Layout computes every line afresh.
    box.buffer->Invalidate(wxRICHTEXT_ALL);
    rect.SetPosition(ScaleToPage(dc, rect.GetPosition()));
    box.rect = rect;
    wxRichTextDrawingContext context(box.buffer.get());
    box.buffer->Layout(dc, context, rect, rect, kLayoutStyle);
    return true;
}

// Finds the text range of each sheet and moves the lines of later sheets up to the top of the
// area. The first pass, with reset set, only tests whether the body fits its own box; if it does
// not, or holds a page break after its first line, a second pass divides it over the full area.
// Line positions are changed in place, so this may run only once per layout, with m_lift and
// m_nextSheetStart at zero.
void StoryPrintout::SplitBody(wxDC& dc, const wxRect& sheetBox, const wxRect& area, bool reset)
{
    if (reset)
        ClearSheets();
    const int bottom = sheetBox.y + sheetBox.height - 1;
    wxRichTextBuffer& body = *m_body.buffer;
    bool sheetHasLine = false;
    for (wxRichTextObjectList::compatibility_iterator node = body.GetChildren().GetFirst(); node;
         node = node->GetNext()) {
        auto* paragraph = wxDynamicCast(node->GetData(), wxRichTextParagraph);
        if (!paragraph)
            continue;
        bool firstLine = true;
        for (wxRichTextLine* line : paragraph->GetLines()) {
            // Line positions are relative to their paragraph, which itself stays put, so each line
            // has to be raised by everything lifted so far.
            line->SetPosition(wxPoint(line->GetPosition().x, line->GetPosition().y - m_lift));
            const int lineTop = paragraph->GetPosition().y + line->GetPosition().y;
            const bool overflows = lineTop + line->GetSize().y > bottom;
            const bool pageBreak = firstLine && paragraph->GetAttributes().HasPageBreak();
            firstLine = false;
            // A sheet never starts empty: its first line stays even when it
            // is taller than the sheet or asks for a new one.
            if ((overflows && (reset || sheetHasLine)) || (pageBreak && sheetHasLine)) {
                if (reset) {
                    // Too long for its box: the sheets take the whole text area.
                    wxRichTextDrawingContext context(&body);
                    body.Defragment(context);
                    body.UpdateRanges();
                    SplitBody(dc, area, area, false);
                    return;
                }
                // Example: the area starts at y = 40 and is 400 high, so bottom is 439. A line at
                // 430, 20 high, would end at 450 and is moved up by 390 to 40. The next line, laid
                // out at 450, is raised by the same m_lift and lands at 60.
                const int shift = lineTop - sheetBox.y;
                m_lift += shift;
                line->SetPosition(wxPoint(line->GetPosition().x, line->GetPosition().y - shift));
                // The sheet ends where this line starts, so that the end of a
                // paragraph between them belongs to one of them.
                m_sheetStarts.push_back(m_nextSheetStart);
                m_sheetEnds.push_back(line->GetAbsoluteRange().GetStart() - 1);
                m_nextSheetStart = line->GetAbsoluteRange().GetStart();
                ++m_lastPageNumber;
            }
            sheetHasLine = true;
        }
    }
    const long last = body.GetOwnRange().GetEnd();
    // Closes the last sheet with what remains of the text. A remainder of a single position gets
    // no sheet of its own.
    if (m_sheetEnds.empty() || m_sheetEnds.back() < last - 1) {
        m_sheetStarts.push_back(m_nextSheetStart);
        m_sheetEnds.push_back(last);
    }
}

void StoryPrintout::DrawText(wxDC& dc, TextBox& box, const wxRect& area, long start, long end)
{
    wxRichTextDrawingContext context(box.buffer.get());
    // A negative start draws the whole buffer; otherwise only the characters of one sheet are
    // drawn, both ends included.
    const wxRichTextRange range = start < 0 ? box.buffer->GetOwnRange() : wxRichTextRange(start, end);
    box.buffer->Draw(dc, context, range, wxRichTextSelection(), area, 0, wxRICHTEXT_DRAW_IGNORE_CACHE);
}

void StoryPrintout::DrawPicture(wxDC& dc)
{
    wxImage image = LoadImage(m_store->GetPageImage(m_currentPage));
    SetupPage(dc);
    if (!image.IsOk() || m_design.x <= 0 || m_design.y <= 0)
        return;
    wxRect box = m_store->GetImageRect(m_currentPage);
    // Codes for x: -1 centres the box, so 200 in a design of 402 starts at 101; -2 puts it at the
    // left margin.
    if (box.x == -1)
        box.x = (m_design.x - box.width) / 2;
    else if (box.x == -2)
        box.x = m_marginWidth;
    // At scale 1 the page is measured in device pixels, so the photo is resampled straight to the
    // size it is drawn at. The scale is left like this, and text drawn afterwards needs another
    // SetupPage.
    dc.SetUserScale(1.0, 1.0);
    const wxRect page = LogicalPage(dc);
    const float boxWidth = static_cast<float>(box.width) / m_design.x * page.width;
    const float boxHeight = static_cast<float>(box.height) / m_design.y * page.height;
    const wxSize fitted = FitSizeToBox(image.GetWidth(), image.GetHeight(), static_cast<int>(boxWidth),
                                       static_cast<int>(boxHeight), false);
    if (fitted.x <= 0 || fitted.y <= 0)
        return;
    image.Rescale(fitted.x, fitted.y, wxIMAGE_QUALITY_NORMAL);
    const int left = static_cast<int>(static_cast<long long>(page.width) * box.x / m_design.x);
    const int top = static_cast<int>(static_cast<long long>(page.height) * box.y / m_design.y);
    dc.DrawBitmap(wxBitmap(image), left + static_cast<int>((boxWidth - fitted.x) / 2),
                  top + static_cast<int>((boxHeight - fitted.y) / 2), false);
}

void StoryPrintout::RenderPage(wxDC& dc)
{
    wxBusyCursor busy;
    wxDC* const previous = GetDC();
    // FitThisSizeToPaper works on the printout's own device context, which must therefore be the
    // one passed in, also when the panel calls this outside a print job. The previous one is put
    // back at the end.
    SetDC(&dc);
    const wxRect page = LogicalPage(dc);
    const wxColour colour = m_store->GetPageColour(m_currentPage);
    if (colour.IsOk()) {
        dc.SetBrush(wxBrush(colour));
        dc.SetPen(wxPen(colour, 1));
        dc.DrawRectangle(page);
    }
    DrawImageFrame(dc, LoadImage(m_store->GetPageFrame(m_currentPage)), page.x, page.y, page.width, page.height, 0.4f,
                   false);

    wxRect area = SetupPage(dc);
    if (m_newPage)
        m_bodyReady = PrepareTextBox(dc, wxS("body"), m_body);
    // Runs once per page: splitting moves the lines, and a second run on the same layout would
    // lift them twice. Repaints and steps between sheets reuse the stored ranges.
    if (m_bodyReady && m_newPage) {
        m_nextSheetStart = 0;
        m_lift = 0;
        SplitBody(dc, m_body.rect, area, true);
        m_newPage = false;
    }
    const int sheets = static_cast<int>(m_sheetStarts.size());
    // Resolves the marker left by PrevPage, now that the sheets are known; a page without sheets
    // falls back to 0.
    if (m_currentSheet == kLastSheet)
        m_currentSheet = sheets > 0 ? sheets - 1 : 0;
    // Picture, title, date and author belong to the first sheet only; later sheets carry just
    // their part of the body.
    if (m_currentSheet == 0) {
        DrawPicture(dc);
        // Repeated because DrawPicture may have left the scale at 1.
        area = SetupPage(dc);
        const bool title = PrepareTextBox(dc, wxS("title"), m_title);
        const bool date = PrepareTextBox(dc, wxS("date"), m_date);
        const bool author = PrepareTextBox(dc, wxS("author"), m_author);
        if (title)
            DrawText(dc, m_title, area);
        if (author)
            DrawText(dc, m_author, area);
        if (date)
            DrawText(dc, m_date, area);
        if (m_bodyReady && sheets > 0)
            DrawText(dc, m_body, area, m_sheetStarts[0], m_sheetEnds[0]);
    } else if (m_currentSheet < sheets) {
        area = SetupPage(dc);
        if (m_bodyReady)
            DrawText(dc, m_body, area, m_sheetStarts[m_currentSheet], m_sheetEnds[m_currentSheet]);
    }
    SetDC(previous);
}
