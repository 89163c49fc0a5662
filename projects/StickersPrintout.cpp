#include "projects/StickersPrintout.h"

#include "projects/StickersPage.h"

#include <algorithm>

namespace {

// Thousandths of an inch to pixels of a device of ppi pixels an inch.
int ToDevice(int thousandths, int ppi)
{
    return static_cast<int>(thousandths / 1000.0 * ppi);
}

} // namespace

StickersPrintout::StickersPrintout(StickersPage* page, const wxString& title) : wxPrintout(title), m_page(page)
{
}

bool StickersPrintout::HasPage(int page)
{
    return page == 1;
}

bool StickersPrintout::OnPrintPage(int WXUNUSED(page))
{
    wxDC* dc = GetDC();
    if (!dc || !m_page)
        return false;
    const StickerLayout layout = m_page->GetLayout();
    int ppiX = 0;
    int ppiY = 0;
    GetPPIPrinter(&ppiX, &ppiY);
    const wxSize page = m_page->GetPageSize();
    if (ppiX <= 0 || ppiY <= 0 || page.x <= 0 || page.y <= 0)
        return false;

    // The design drawn once at the printer's resolution: a whole sheet
    // composed at 1000 pixels an inch would take some hundred megabytes.
    // The design's whole units fall short of the label by a fraction at most
    // screen resolutions; scaled to the label, its photo reaches the cut.
    const wxSize label(ToDevice(layout.Width, ppiX), ToDevice(layout.Height, ppiY));
    const float scale = std::max(float(label.x) / page.x, float(label.y) / page.y);
    const wxBitmap design = m_page->RenderBitmap(label, scale, true);
    if (!design.IsOk())
        return false;

    const wxRect paper = GetPaperRectPixels();
    const int left = paper.x + ToDevice(layout.MarginLeft, ppiX) + ToDevice(m_correctionX, ppiX);
    const int top = paper.y + ToDevice(layout.MarginTop, ppiY) + ToDevice(m_correctionY, ppiY);
    int n = 0;
    int y = 0;
    for (int row = 0; row < layout.Rows; ++row) {
        int x = 0;
        for (int column = 0; column < layout.Columns; ++column) {
            ++n;
            if (n >= m_from && n <= m_to)
                dc->DrawBitmap(design, left + ToDevice(x, ppiX), top + ToDevice(y, ppiY));
            x += layout.Width + layout.SpaceH;
        }
        y += layout.Height + layout.SpaceV;
    }
    return true;
}
