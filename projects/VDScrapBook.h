#pragma once
// The scrapbook editor: scrapbooks kept as folders in the documents folder's
// "ScrapBook" (one "Scrapbook.xml" describing every page and an "Images"
// folder), read-only samples beside them, one page shown at a time beside
// numbered page tiles, the design, edit, clip-art and share tools, printing
// and the export of pages as JPEG files into the library's album. One
// window, found by its name "Scrapbook". GUI thread.

#include "projects/PageImageTools.h"
#include "projects/PageTextTools.h"
#include "projects/WizardTabs.h"
#include "ui/VDFrameBase.h"

#include <wx/arrstr.h>
#include <wx/cmndata.h>
#include <wx/colourdata.h>
#include <wx/timer.h>

#include <memory>

class ContentList;
class SBPrintout;
class ScrapBookPage;
class VDBitmapButton;
class VDImgTable;
class VDOpenCropDlg;
class XMLRadioButton;
class ZoltNode;
class wxChoice;
class wxListBox;
class wxPanel;
class wxPrintout;
class wxStaticBitmap;
class wxTrnspStaticText;
class wxXmlDocument;
class wxXmlNode;

class VDScrapBook : public VDFrameBase
{
public:
    enum
    {
        ID_WINDOW = 10000,
        ID_PAGE = 10001,
        ID_BACKGROUND_COLOUR = 10002,
        ID_ADD_IMAGE = 10003,
        ID_DELETE_ELEMENT = 10004,
        ID_TO_FRONT = 10005,
        ID_TO_BACK = 10006,
        ID_ADD_TEXT = 10007,
        ID_TEXT = 10008,
        ID_FONT_FACE = 10009,
        ID_BOLD = 10010,
        ID_ITALIC = 10011,
        ID_UNDERLINE = 10012,
        ID_FONT_SIZE = 10013,
        ID_TEXT_COLOUR = 10014,
        ID_ALIGN_LEFT = 10015,
        ID_ALIGN_CENTRE = 10016,
        ID_ALIGN_RIGHT = 10017,
        ID_SAVE = 10020,
        ID_PROJECTS_TAB = 10024,
        ID_DESIGN_TAB = 10025,
        ID_EDIT_TAB = 10026,
        ID_CLIPART_TAB = 10027,
        ID_SHARE_TAB = 10028,
        ID_PROJECTS_PANEL = 10029,
        ID_PROJECT_LIST = 10030,
        ID_NEW_PROJECT = 10031,
        ID_DELETE_PROJECT = 10032,
        ID_PREV = 10034,
        ID_NEXT = 10035,
        ID_PATTERNS = 10036,
        ID_FRAMES = 10037,
        ID_CLIPART_CATEGORY = 10040,
        ID_CLIPART_TABLE = 10041,
        ID_DELETE_CLIPART = 10042,
        ID_PAPER = 10043,
        ID_PRINT = 10044,
        ID_EXPORT = 10046,
        ID_SHARE_PANEL = 10047,
        ID_COPIES = 10048,
        ID_PAGE_AREA_PANEL = 10053,
        ID_PAGE_TILES = 10054,
        ID_NEXT_PAGE = 10055,
        ID_PREV_PAGE = 10056,
        ID_ADD_PAGE = 10057,
        ID_DELETE_PAGE = 10058,
        ID_PRINT_ALL = 10059,
        ID_PRINT_ONE = 10060,
        ID_EXPORT_ALL = 10061,
        ID_EXPORT_ONE = 10062,
        ID_COPY_PROJECT = 10063
    };
    enum Tab
    {
        TAB_PROJECTS = 1,
        TAB_DESIGN = 2,
        TAB_EDIT = 3,
        TAB_CLIPART = 4,
        TAB_SHARE = 5
    };

    // items: the photos the crop dialog offers; not owned. The opener shows
    // the window.
    VDScrapBook(wxWindow* parent, ContentList* items);
    ~VDScrapBook() override;

    ScrapBookPage* GetPage() const { return m_page; }
    int GetCurrentTab() const { return m_tabs.GetCurrent(); }
    int GetPageCount() const { return m_pageCount; }
    const wxString& GetProjectName() const { return m_projectName; }
    const wxString& GetProjectFolder() const { return m_projectFolder; }
    const wxString& GetProjectsFolder() const { return m_projectsFolder; }
    wxXmlNode* GetCurrentPageElement() const { return m_currentPage; }
    VDOpenCropDlg* GetCropDialog() const { return m_imageTools.GetCropDialog(); }
    // Where exported pages go: the pictures folder's "Scrapbook Pages".
    wxString GetExportFolder() const;
    // The skin's "Scrapbook" string, translated.
    static wxString GetScrapbookText();

    // False, after a message, when the project could not be written.
    bool SaveProject();

protected:
    // Runs the colour dialog on data; true, data holding the choice, on OK.
    virtual bool ChooseColour(wxColourData& data);
    // Prints with the desktop's print dialog first; false when nothing printed.
    virtual bool SendToPrinter(wxPrintout& printout, const wxPrintData& data);
    // The name and paper size of a new scrapbook; false when cancelled.
    virtual bool AskNewProject(wxString& name, wxSize& paper);
    // The name a copy is given; false when cancelled.
    virtual bool AskCopyName(wxString& name);

private:
    void CreateControls();
    wxPanel* CreateProjectsPanel();
    wxPanel* CreatePageAreaPanel();
    wxPanel* CreateDesignPanel();
    wxPanel* CreateEditPanel();
    wxPanel* CreateClipartPanel();
    wxPanel* CreateSharePanel();
    wxSizer* CreateBottomBar();
    wxSizer* CreateOrderRow(wxWindow* parent);

    void LoadProjectList();
    void OpenSelectedProject();
    bool IsSample(int position) const { return position >= 0 && position < m_sampleCount; }
    // The list position of a new own project, which is inserted and selected.
    void InsertOwnProject(const wxString& name);
    void SetProject(const wxString& name, const wxString& folder);
    void UpdateTitle();
    void NewDocument();
    bool AskSaveIfModified();
    bool CheckSampleProject();
    bool CopyProject();
    void RemoveSelectedProject();
    void PruneImagesFolder();
    void AddPageTile(int number, const wxString& name);
    // Shows the element, interactive, and sets the page buttons after it.
    void ShowPageElement(wxXmlNode* element);
    void GoToPage(const wxString& name);
    void ShowPageDesign();
    void SelectDesignEntry(VDImgTable* table, const wxString& folder, const wxString& name);
    void ShowTab(int tab);
    void RunTab(int tab, int id);
    void ExportPage(ZoltNode* library, wxXmlNode* element);

    void OnProjectsTab(wxCommandEvent& event);
    void OnDesignTab(wxCommandEvent& event);
    void OnEditTab(wxCommandEvent& event);
    void OnClipartTab(wxCommandEvent& event);
    void OnShareTab(wxCommandEvent& event);
    void OnPrev(wxCommandEvent& event);
    void OnNext(wxCommandEvent& event);
    void OnProjectSelected(wxCommandEvent& event);
    void OnProjectDoubleClick(wxCommandEvent& event);
    void OnNewProject(wxCommandEvent& event);
    void OnCopyProject(wxCommandEvent& event);
    void OnDeleteProject(wxCommandEvent& event);
    void OnPrevPage(wxCommandEvent& event);
    void OnNextPage(wxCommandEvent& event);
    void OnAddPage(wxCommandEvent& event);
    void OnDeletePage(wxCommandEvent& event);
    void OnSave(wxCommandEvent& event);
    void OnCloseButton(wxCommandEvent& event);
    void OnCloseWindow(wxCloseEvent& event);
    void OnBackgroundColour(wxCommandEvent& event);
    void OnBitmapListSelected(wxCommandEvent& event);
    void OnAddImage(wxCommandEvent& event);
    void OnCroppedImage(wxCommandEvent& event);
    void OnDeleteElement(wxCommandEvent& event);
    void OnToFront(wxCommandEvent& event);
    void OnToBack(wxCommandEvent& event);
    void OnClipartCategory(wxCommandEvent& event);
    void OnPrint(wxCommandEvent& event);
    void OnExport(wxCommandEvent& event);
    void OnLabelTimer(wxTimerEvent& event);
    void OnLanguageChanged(wxCommandEvent& event);

    PageTextTools m_textTools;
    PageImageTools m_imageTools;
    WizardTabs m_tabs{TAB_SHARE};
    wxPanel* m_pageAreaPanel = nullptr;
    ScrapBookPage* m_page = nullptr;
    wxListBox* m_projectList = nullptr;
    VDImgTable* m_tiles = nullptr;
    VDImgTable* m_patterns = nullptr;
    VDImgTable* m_frames = nullptr;
    VDBitmapButton* m_prevPage = nullptr;
    VDBitmapButton* m_nextPage = nullptr;
    wxChoice* m_paper = nullptr;
    XMLRadioButton* m_printAll = nullptr;
    XMLRadioButton* m_exportAll = nullptr;
    wxTrnspStaticText* m_exportNotice = nullptr;
    wxStaticBitmap* m_logo = nullptr;

    wxString m_framesFolder;
    wxString m_patternsFolder;
    wxString m_samplesFolder;
    wxString m_projectsFolder;
    wxString m_projectFolder;
    wxString m_imagesFolder;
    wxString m_projectName;
    wxSortedArrayString m_ownNames;
    int m_sampleCount = 0;
    std::unique_ptr<wxXmlDocument> m_document;
    wxXmlNode* m_currentPage = nullptr;
    int m_pageCount = 0;
    wxSize m_newPageSize;
    wxPrintData m_printData;
    SBPrintout* m_printout = nullptr;
    wxBitmap m_tileBackground;
    wxTimer m_labelTimer;
    ContentList* m_items;

    wxDECLARE_CLASS(VDScrapBook);
    wxDECLARE_EVENT_TABLE();
};

// Opens the editor over the photos, or raises the open one.
bool OpenScrapBook(ContentList* items, wxWindow* parent);
