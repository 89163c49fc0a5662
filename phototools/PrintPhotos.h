#pragma once
// The print tool: the strip of the photos, a page-shaped preview of the
// current page on the left, rows, columns, paper and orientation on the
// right, and page navigation with Print all, Print (the current page only)
// and Close at the bottom. Printing goes through the desktop's print dialog;
// when it went through, the paper and orientation chosen there become the
// tool's. GUI thread.

#include "phototools/PhotoWizardBase.h"

#include <wx/cmndata.h>

#include <memory>

class PhotoPrintPreview;
class PhotoPrintout;
class VDSlider;
class VDSliderEvent;
class XMLBitmapButton;
class wxChoice;
class wxTrnspStaticText;

class PrintPhotos : public PhotoWizardBase
{
public:
    enum
    {
        ID_PREVIOUS_PAGE = 10001,
        ID_NEXT_PAGE = 10002,
        ID_PAPER = 10004,
        ID_CURRENT_PAGE = 10006,
        ID_PAGE_COUNT = 10007,
        ID_ROWS_VALUE = 10008,
        ID_COLUMNS_VALUE = 10009,
        ID_PRINT_ALL = 10010,
        ID_LANDSCAPE = 10012,
        ID_PORTRAIT = 10013,
        ID_PRINT = 10014,
        ID_PREVIEW = 5013,
        ID_ROWS = 6130,
        ID_COLUMNS = 6131
    };

    PrintPhotos(ContentList* items, wxWindow* parent, wxWindowID id, const wxString& title,
                const wxString& translatedTitle, const wxPoint& position, const wxSize& size, long style,
                const wxString& name);
    ~PrintPhotos() override;

    void Retranslate() override;
    void OnContentListUpdated(wxCommandEvent& event) override;

    // Prints all pages, or only the preview's current one.
    void PrintPages(bool all);
    // Shows the page of the strip's item at that index.
    void ShowPageOfItem(int index);

    const wxPrintData& GetPrintData() const { return m_printData; }
    PhotoPrintout* GetPrintPrintout() const { return m_printPrintout.get(); }
    PhotoPrintout* GetPreviewPrintout() const { return m_previewPrintout.get(); }
    PhotoPrintPreview* GetPreview() const { return m_preview; }
    VDSlider* GetRowsSlider() const { return m_rows; }
    VDSlider* GetColumnsSlider() const { return m_columns; }
    wxChoice* GetPaperChoice() const { return m_paper; }
    XMLBitmapButton* GetLandscapeButton() const { return m_landscape; }
    XMLBitmapButton* GetPortraitButton() const { return m_portrait; }

protected:
    // Hands the printout to the printer with the desktop's print dialog over
    // this window; true when it printed, with the dialog's choices in data.
    // Tests print to a file instead.
    virtual bool SendToPrinter(PhotoPrintout& printout, wxPrintData& data);

private:
    void BuildWindow();
    wxSizer* BuildSettings();
    wxSizer* BuildBottomBar();
    void FillPaperChoice();
    void SelectPaper(wxPaperSize paper);
    // Latches one orientation button and sets the print data's orientation.
    void SetOrientation(wxPrintOrientation orientation);
    void FitPreview();
    void ResetLayout();
    void UpdateLayout();
    void ShowCurrentPage();
    wxSizer* NavigationSizer() const;

    void OnSelectionChanged(wxCommandEvent& event);
    void OnPaper(wxCommandEvent& event);
    void OnPortrait(wxCommandEvent& event);
    void OnLandscape(wxCommandEvent& event);
    void OnPreviousPage(wxCommandEvent& event);
    void OnNextPage(wxCommandEvent& event);
    void OnPrintAll(wxCommandEvent& event);
    void OnPrint(wxCommandEvent& event);
    void OnCloseButton(wxCommandEvent& event);
    void OnRowsChanged(VDSliderEvent& event);
    void OnColumnsChanged(VDSliderEvent& event);

    wxPrintData m_printData;
    std::unique_ptr<PhotoPrintout> m_printPrintout;
    std::unique_ptr<PhotoPrintout> m_previewPrintout;
    PhotoPrintPreview* m_preview = nullptr;
    wxSizer* m_previewColumn = nullptr;
    wxSizer* m_navigation = nullptr;
    VDSlider* m_rows = nullptr;
    VDSlider* m_columns = nullptr;
    wxTrnspStaticText* m_rowsValue = nullptr;
    wxTrnspStaticText* m_columnsValue = nullptr;
    wxTrnspStaticText* m_currentPage = nullptr;
    wxTrnspStaticText* m_pageCount = nullptr;
    wxChoice* m_paper = nullptr;
    XMLBitmapButton* m_landscape = nullptr;
    XMLBitmapButton* m_portrait = nullptr;
    wxString m_previousGraphic;
    wxString m_nextGraphic;

    wxDECLARE_EVENT_TABLE();
};
