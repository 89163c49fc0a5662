#pragma once
// The pages of the current story project drawn sheet by sheet: background
// colour, frame, picture and the four rich-text fields in their template
// boxes, positions given in the on-screen page's pixels (the design size) and
// scaled to the paper. A body too long for its box goes on over further
// sheets, each filling the text area inside the margins. Printing walks its
// own cursor (page, sheet) and stops past the last page, or past the single
// page asked for; the story page window previews with a second instance,
// drawing the current sheet into its paint context. GUI thread.

#include <wx/print.h>

#include <memory>
#include <vector>

class StoryProjectStore;
class wxRichTextBuffer;

class StoryPrintout : public wxPrintout
{
public:
    StoryPrintout(StoryProjectStore* store, const wxString& title = wxS("Printout"));
    ~StoryPrintout() override;

    // Design size and the margins, all in on-screen page pixels.
    void SetLayout(const wxSize& design, int marginWidth, int marginHeight);
    // Drawing on the screen at the page's own size: no fitting to paper.
    void SetPreviewMode(bool preview) { m_previewMode = preview; }
    // A page index to print alone, or -1 for all.
    void SetSinglePage(int page) { m_singlePage = page; }
    void SetCurrentPage(int page);
    int GetCurrentPage() const { return m_currentPage; }
    int GetCurrentSheet() const { return m_currentSheet; }
    int RecountPages();
    // One sheet on, or to the first sheet of the next page.
    void NextPage();
    // One sheet back, or to the last sheet of the previous page.
    void PrevPage();
    // Draws the current sheet on the device context.
    void RenderPage(wxDC& dc);

    // The body's character ranges, one a sheet, of the current page.
    const std::vector<long>& GetSheetStarts() const { return m_sheetStarts; }
    const std::vector<long>& GetSheetEnds() const { return m_sheetEnds; }

    void OnPreparePrinting() override;
    void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override;
    bool HasPage(int page) override;
    bool OnPrintPage(int page) override;

private:
    struct TextBox
    {
        std::unique_ptr<wxRichTextBuffer> buffer;
        wxRect rect;
    };

    wxRect SetupPage(wxDC& dc);
    wxPoint ScaleToPage(wxDC& dc, const wxPoint& position) const;
    bool PrepareTextBox(wxDC& dc, const wxString& field, TextBox& box);
    void DrawPicture(wxDC& dc);
    void DrawText(wxDC& dc, TextBox& box, const wxRect& area, long start = -1, long end = -1);
    // Ranges of the body on each sheet: in its template box when it fits,
    // else over sheets as high as the text area.
    void SplitBody(wxDC& dc, const wxRect& sheetBox, const wxRect& area, bool reset);
    wxRect LogicalPage(wxDC& dc) const;
    void ClearSheets();

    TextBox m_title;
    TextBox m_date;
    TextBox m_body;
    TextBox m_author;
    StoryProjectStore* m_store;
    float m_scale = 1.0f;
    wxSize m_design;
    int m_singlePage = 0;
    int m_lastPageNumber = 99999;
    std::vector<long> m_sheetStarts;
    std::vector<long> m_sheetEnds;
    int m_currentPage = 0;
    int m_currentSheet = 0;
    bool m_newPage = true;
    int m_pageCount = 0;
    int m_marginWidth = 0;
    int m_marginHeight = 0;
    bool m_bodyReady = false;
    long m_nextSheetStart = 0;
    int m_lift = 0;
    bool m_previewMode = false;
};
