#pragma once
// Photos laid out several to a page in a grid of rows and columns, drawn on
// any device context: the printer's when the toolkit prints it, the screen's
// when PhotoPrintPreview paints. A preview printout draws the items'
// thumbnails, a print printout their full images. The item list is borrowed.
// Pages count from 1; with a single page set the printout has exactly that
// one page of the grid. GUI thread.

#include <wx/print.h>

class ContentList;
class wxDC;
class wxImage;

class PhotoPrintout : public wxPrintout
{
public:
    PhotoPrintout();
    ~PhotoPrintout() override;

    void SetItems(ContentList* items) { m_items = items; }
    ContentList* GetItems() const { return m_items; }
    void SetColumns(int columns) { m_columns = columns < 1 ? 1 : columns; }
    int GetColumns() const { return m_columns; }
    void SetRows(int rows) { m_rows = rows < 1 ? 1 : rows; }
    int GetRows() const { return m_rows; }
    // -1 for every page.
    void SetSinglePage(int page) { m_singlePage = page; }
    int GetSinglePage() const { return m_singlePage; }
    void SetPreview(bool preview) { m_preview = preview; }
    bool IsPreview() const { return m_preview; }

    // 1 with a single page, 0 without a list, else the pages the items fill.
    int GetPageCount() const;
    // With a single page only that page; else 1 to the page count, or page 0
    // when there are no items.
    bool IsPageValid(int page) const;

    bool HasPage(int page) override;
    // Pages 1 to the page count, all of them selected: the toolkit's default
    // range (one page of 32000) would make the desktop's printing print
    // thousands of blank pages, and the PostScript printer only the first.
    void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override;
    // The single page when one is set, else that page, without margins.
    bool OnPrintPage(int page) override;
    // Whether every photo the print takes (the single page's, or all) can be
    // read, each loaded in turn as a print loads it; else failure says why,
    // naming the first that cannot. A print must not leave a cell blank.
    bool CanReadPhotos(wxString& failure);

    // Draws one grid page on the page rectangle less the margins: each photo
    // scaled to fit its cell less a gap of 7 screen pixels on every side,
    // centred in the cell.
    void DrawPage(wxDC& dc, int page, int verticalMargin, int horizontalMargin);
    // The whole sheet in the context's logical units: the toolkit's logical
    // page rectangle, or the context's whole area when it is not the
    // printout's; on a printer context that draws with cairo, the sheet of
    // its surface (the toolkit's origin there can lie beside the sheet's
    // corner in landscape).
    wxRect GetPageRect(wxDC& dc) const;

private:
    // The gap of one axis in device units: 7 screen pixels' worth.
    static int GetGap(int printerPpi, int screenPpi);

    ContentList* m_items = nullptr;
    int m_columns = 1;
    int m_rows = 1;
    int m_singlePage = -1;
    bool m_preview = false;
};
