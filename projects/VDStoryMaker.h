#pragma once
// The story book and diary editor: the projects of the story store in two
// lists ("My Books", "My Diary"), the page (StoryPanel) with its laid-out
// rich-text fields, and tabs for the layout, the page's design, its frame and
// printing. Each field's text is a rich-text file of its own in the project's
// folder; the store's index records the pages. One window, found by its name
// "StoryMaker". GUI thread.

#include "projects/StoryProjectStore.h"
#include "ui/VDFrameBase.h"

#include <wx/cmndata.h>
#include <wx/colourdata.h>

class ContentList;
class DlgDiaryDatePicker;
class StoryPanel;
class StoryPrintout;
class VDBitmapButton;
class VDImgTable;
class VDTextFormatPanel;
class wxBoxSizer;
class wxChoice;
class wxImgListCtrl;
class wxListBox;
class wxListEvent;
class wxPanel;
class wxPrintout;
class wxRichTextCtrl;
class wxTrnspStaticText;

class VDStoryMaker : public VDFrameBase
{
public:
    enum
    {
        ID_WINDOW = 10000,
        ID_NEXT = 111,
        ID_PREV = 112,
        ID_MY_BOOKS = 101,
        ID_MY_DIARY = 102,
        ID_LAYOUT_TAB = 103,
        ID_PROJECTS_TAB = 104,
        ID_DESIGN_TAB = 105,
        ID_FRAMES_TAB = 106,
        ID_CLIPART_TAB = 107,
        ID_PRINT_TAB = 108,
        ID_NEW_BOOK = 113,
        ID_NEW_DIARY = 114,
        ID_PRINT = 115,
        ID_NEW_PAGE = 116,
        ID_DELETE_PAGE = 118,
        ID_PAGE_LIST = 119,
        ID_SET_IMAGE = 120,
        ID_PAPER = 121,
        ID_PAGE_LIST_PANEL = 122,
        ID_PAGE = 124,
        ID_LAYOUT_PANEL = 125,
        ID_PROJECTS_PANEL = 126,
        ID_DIARY_BOX = 127,
        ID_BOOK_BOX = 128,
        ID_DESIGN_PANEL = 129,
        ID_FRAMES_PANEL = 130,
        ID_CLIPART_PANEL = 131,
        ID_PRINT_PANEL = 132,
        ID_PREVIEW_NEXT = 149,
        ID_PREVIEW_PREV = 150,
        ID_FRAME_TABLE = 159,
        ID_BOOK_LIST = 163,
        ID_DIARY_LIST = 164,
        ID_LAYOUT_TABLE = 165,
        ID_LAYOUT_KIND = 166,
        ID_BACKGROUND_COLOUR = 167,
        ID_CLIPART_TABLE = 168,
        ID_CLIPART_CATEGORY = 169,
        ID_BODY = 170,
        ID_TITLE = 171,
        ID_AUTHOR = 172,
        ID_DATE = 173,
        ID_OTHER_FIELD = 174,
        ID_SAVE = 5003,
        ID_PRINT_ALL = 5010,
        ID_DELETE_PROJECT = 5038,
        ID_CLOSE = 5100,
        ID_PAGE_TITLE = 5105
    };
    enum
    {
        MODE_BOOK = 0,
        MODE_DIARY = 1
    };

    // photos: what the photo chooser offers; not owned.
    VDStoryMaker(int mode, wxWindow* parent, ContentList* photos);
    ~VDStoryMaker() override;

    // The projects of either kind.
    bool CreateProject(bool diary);
    bool OpenProject(bool activate);
    bool DeleteSelectedProject();
    bool OpenCoverPage(const wxString& layoutName = wxString());
    bool OpenChapter(const wxString& pageId, const wxString& layoutName = wxString());
    bool CreateChapter(const wxString& title, const wxString& after);
    bool CreateDiaryEntry(const wxDateTime& date);
    // Writes the open page's record and field files. ask: the user may
    // decline (then the edits go); force: also when nothing changed.
    bool SavePage(bool ask, bool force);
    void ResetProject();
    void SetCoverMode(bool cover);
    void RefreshPageList();
    // Selects the shown page's entry in the page list.
    void SelectCurrentPage();

    // The page's layout.
    bool ApplyLayout(bool cover, bool fresh);
    void PlaceField(const wxString& name, int x, int y, int width, int height);
    bool LoadFieldDefault(bool cover, const wxString& name, wxString& previous);
    void SetPageColour(const wxColour& colour);
    void LoadLayoutTable();
    void ResizePage();
    void Print();
    void PrintAll();

    void SelectTab(VDBitmapButton* button, wxPanel* panel);
    void UpdateTabButtons();
    void UpdateTitle();

    bool IsPageOpen() const;
    bool IsPageModified() const;
    int GetMode() const { return m_mode; }
    const wxString& GetProjectName() const { return m_projectName; }
    const wxString& GetCurrentPageId() const { return m_currentPageId; }
    bool IsCoverShown() const { return m_coverShown; }
    StoryProjectStore& GetStore() { return m_store; }
    StoryPanel* GetPagePanel() const { return m_page; }
    VDTextFormatPanel* GetFormatPanel() const { return m_formatPanel; }
    wxRichTextCtrl* GetField(int id) const;
    wxRichTextCtrl* GetField(const wxString& name) const;
    // The field file's path, made up and attached to the field when it has none.
    wxString GetFieldFile(int id);
    static int FieldId(const wxString& name);
    static wxString FieldName(int id);
    wxString GetPlaceholder(int id) const;
    int GetCurrentTab() const;

protected:
    // The name of a new project; false when cancelled.
    virtual bool AskProjectName(bool diary, wxString& name);
    virtual int AskChapter(wxString& name, wxString& after);
    virtual bool AskDiaryDate(wxDateTime& date);
    // Runs the colour dialog on data; true, data holding the choice, on OK.
    virtual bool ChooseColour(wxColourData& data);
    // Prints with the desktop's print dialog first; false when nothing printed.
    virtual bool SendToPrinter(wxPrintout& printout, const wxPrintData& data);

private:
    void CreateControls();
    wxPanel* CreateProjectsPanel();
    wxPanel* CreatePageListPanel();
    wxPanel* CreateLayoutPanel();
    wxPanel* CreateDesignPanel();
    wxPanel* CreateFramesPanel();
    wxPanel* CreateClipartPanel();
    wxPanel* CreatePrintPanel();
    wxPanel* TabPanel(wxWindowID id, const wxString& heading, wxSizer*& sizer);
    void CreateField(int id);
    void InitPrinting();
    void ShowProjectList(bool diary);
    void FillProjectList(wxListBox* list, int type);
    void LoadFieldFile(int id);
    void DiscardFieldEdits();
    bool WritePageRecord();
    wxXmlNode* FindLayoutTemplate(bool cover) const;
    void SetCurrentChapter(const wxString& id);
    wxRichTextCtrl* CurrentField() const;
    void SendClick(int id);
    void SaveBeforeNewPage();
    // The page (-1: all pages) through the printer seam.
    void PrintPages(int singlePage);

    void OnTabButton(wxCommandEvent& event);
    void OnNext(wxCommandEvent& event);
    void OnPrev(wxCommandEvent& event);
    void OnProjectListButton(wxCommandEvent& event);
    void OnProjectListSelect(wxCommandEvent& event);
    void OnNewProject(wxCommandEvent& event);
    void OnDeleteProject(wxCommandEvent& event);
    void OnNewPage(wxCommandEvent& event);
    void OnDeletePage(wxCommandEvent& event);
    void OnPageSelected(wxListEvent& event);
    void OnSave(wxCommandEvent& event);
    void OnClose(wxCommandEvent& event);
    void OnCloseWindow(wxCloseEvent& event);
    void OnSetImage(wxCommandEvent& event);
    void OnBackgroundColour(wxCommandEvent& event);
    void OnFormat(wxCommandEvent& event);
    void OnFieldClick(wxMouseEvent& event);
    void OnFieldKeyDown(wxKeyEvent& event);
    void OnTableSelected(wxCommandEvent& event);
    void OnLayoutKind(wxCommandEvent& event);
    void OnPaperSize(wxCommandEvent& event);
    void OnPreviewStep(wxCommandEvent& event);
    void OnPrintButton(wxCommandEvent& event);

    int m_mode;
    wxString m_projectName;
    wxString m_currentPageId;
    bool m_coverShown = false;
    wxString m_layoutName;
    wxDateTime m_diaryDate;
    int m_currentField = ID_BODY;
    StoryProjectStore m_store;
    ContentList* m_photos;

    StoryPanel* m_page = nullptr;
    VDTextFormatPanel* m_formatPanel = nullptr;
    VDBitmapButton* m_tabButtons[6] = {};
    wxPanel* m_tabPanels[6] = {};
    wxPanel* m_pageListPanel = nullptr;
    wxPanel* m_bookBox = nullptr;
    wxPanel* m_diaryBox = nullptr;
    wxListBox* m_bookList = nullptr;
    wxListBox* m_diaryList = nullptr;
    VDBitmapButton* m_myBooks = nullptr;
    VDBitmapButton* m_myDiary = nullptr;
    VDBitmapButton* m_deleteBook = nullptr;
    VDBitmapButton* m_deleteDiary = nullptr;
    wxTrnspStaticText* m_pageListLabel = nullptr;
    wxImgListCtrl* m_pageList = nullptr;
    VDBitmapButton* m_newPage = nullptr;
    VDBitmapButton* m_deletePage = nullptr;
    wxChoice* m_layoutKind = nullptr;
    VDImgTable* m_layoutTable = nullptr;
    VDImgTable* m_frameTable = nullptr;
    wxChoice* m_paper = nullptr;
    wxTrnspStaticText* m_pageTitle = nullptr;
    wxBoxSizer* m_previewRow = nullptr;
    wxBoxSizer* m_pageArea = nullptr;
    wxBoxSizer* m_sideColumn = nullptr;
    VDBitmapButton* m_previewNext = nullptr;
    VDBitmapButton* m_previewPrev = nullptr;
    VDBitmapButton* m_next = nullptr;
    VDBitmapButton* m_prev = nullptr;
    wxString m_framesFolder;

    wxPrintData m_printData;
    DlgDiaryDatePicker* m_datePicker = nullptr;

    wxDECLARE_ABSTRACT_CLASS(VDStoryMaker);
    wxDECLARE_EVENT_TABLE();
};

// Raises the open editor, or opens a new one in that mode.
bool OpenStoryMaker(int mode, ContentList* photos, wxWindow* parent);
