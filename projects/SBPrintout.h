#pragma once
// Scrapbook pages printed through the toolkit: the page the editor shows, or
// every page element of the book loaded in turn into the editor's page, each
// scaled to the printer page's width and drawn at its corner. GUI thread.

#include <wx/print.h>

class ScrapBookPage;
class wxXmlNode;

class SBPrintout : public wxPrintout
{
public:
    SBPrintout(ScrapBookPage* page, const wxString& title);

    // The book's page count and root (not owned), and whether every page
    // prints or only the one shown.
    void SetPages(int pageCount, wxXmlNode* root, bool allPages);

    bool HasPage(int page) override;
    bool OnPrintPage(int page) override;

private:
    ScrapBookPage* m_page;
    int m_pageCount = 0;
    bool m_allPages = false;
    wxXmlNode* m_root = nullptr;
};
