/*
 * Prints either the page as it stands or, one sheet at a time, the page elements below the book's
 * root. SetPages has to come first for a whole book. Each element is loaded into the shared
 * ScrapBookPage, which afterwards holds the last page printed.
 */
#include "projects/SBPrintout.h"

#include "core/PictureSizing.h"
#include "core/XmlFunctions.h"
#include "projects/ScrapBookPage.h"

SBPrintout::SBPrintout(ScrapBookPage* page, const wxString& title) : wxPrintout(title), m_page(page)
{
}

void SBPrintout::SetPages(int pageCount, wxXmlNode* root, bool allPages)
{
    m_pageCount = pageCount;
    m_root = root;
    m_allPages = allPages;
}

bool SBPrintout::HasPage(int page)
{
    return m_allPages ? page <= m_pageCount : page == 1;
}

bool SBPrintout::OnPrintPage(int page)
{
    wxDC* dc = GetDC();
    if (!dc || !m_page)
        return false;
    int width = 0;
    int height = 0;
    GetPageSizePixels(&width, &height);
    if (m_allPages) {
        // Elements are numbered like the sheets, from 1: sheet 3 looks for "Page3".
        wxXmlNode* element = m_root ? FindXmlChild(m_root, wxString::Format(wxS("Page%d"), page)) : nullptr;
        // A missing page element leaves its sheet blank.
        if (!element)
            return true;
        m_page->LoadFromXml(element, wxString(), false, true);
    }
    // Measured after the load: a page may have its own paper size.
    const wxSize current = m_page->GetPageSize();
    // Guards the division below; returning false cancels the print job.
    if (current.x <= 0 || current.y <= 0)
        return false;
    const wxSize fitted = FitSizeToBox(current.x, current.y, width, height, false);
    m_page->DrawOnDC(*dc, float(fitted.x) / current.x);
    return true;
}
