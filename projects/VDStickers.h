#pragma once
// The sticker editor: a list of sticker projects (one file each in the
// documents folder's "Stickers"), the design page, tabs for editing texts and
// the photo, adding clip art and printing the design over a label sheet. One
// window, found by its name "Stickers". GUI thread.

#include "projects/PageImageTools.h"
#include "projects/PageTextTools.h"
#include "projects/StickerLayout.h"
#include "projects/WizardTabs.h"
#include "ui/VDFrameBase.h"

#include <wx/cmndata.h>
#include <wx/colourdata.h>

class ContentList;
class StickersPage;
class StickersPrintout;
class VDBitmapButton;
class VDOpenCropDlg;
class VDSlider;
class XMLCheckBox;
class XMLRadioButton;
class wxChoice;
class wxIntTextCtrl;
class wxListBox;
class wxPanel;
class wxPrintout;
class wxStaticBitmap;

class VDStickers : public VDFrameBase
{
public:
    enum
    {
        ID_WINDOW = 10000,
        ID_PAGE = 10001,
        ID_STICKER_COLOUR = 10002,
        ID_SET_IMAGE = 10003,
        ID_DELETE_TEXT = 10004,
        ID_TO_FRONT = 10005,
        ID_ADD_TEXT = 10006,
        ID_TEXT = 10007,
        ID_FONT_FACE = 10008,
        ID_BOLD = 10009,
        ID_ITALIC = 10010,
        ID_UNDERLINE = 10011,
        ID_FONT_SIZE = 10012,
        ID_TEXT_COLOUR = 10013,
        ID_ALIGN_LEFT = 10014,
        ID_ALIGN_CENTRE = 10015,
        ID_ALIGN_RIGHT = 10016,
        ID_SAVE = 10019,
        ID_PROJECTS_TAB = 10024,
        ID_EDIT_TAB = 10026,
        ID_CLIPART_TAB = 10027,
        ID_PRINT_TAB = 10028,
        ID_PROJECTS_PANEL = 10029,
        ID_PROJECT_LIST = 10030,
        ID_NEW_PROJECT = 10031,
        ID_DELETE_PROJECT = 10032,
        ID_PREV = 10034,
        ID_NEXT = 10035,
        ID_CLIPART_CATEGORY = 10040,
        ID_CLIPART_TABLE = 10041,
        ID_DELETE_CLIPART = 10042,
        ID_PRINT = 10044,
        ID_PRINT_PANEL = 10047,
        ID_ZOOM = 10052,
        ID_REMOVE_IMAGE = 10053,
        ID_TO_BACK = 10054,
        ID_FILL_PAGE = 10055,
        ID_POSITION_STICKERS = 10057,
        ID_FROM = 10059,
        ID_TO = 10060,
        ID_LEFT_MARGIN = 10061,
        ID_TOP_MARGIN = 10062,
        ID_ADJUST_MARGINS = 10063
    };
    enum Tab
    {
        TAB_NONE = 0,
        TAB_PROJECTS = 1,
        TAB_EDIT = 2,
        TAB_CLIPART = 3,
        TAB_PRINT = 4
    };

    // items: the photos the crop dialog offers; not owned.
    VDStickers(wxWindow* parent, ContentList* items);
    ~VDStickers() override;

    StickersPage* GetPage() const { return m_page; }
    int GetCurrentTab() const { return m_tabs.GetCurrent(); }
    const wxString& GetProjectName() const { return m_projectName; }
    const wxString& GetProjectsFolder() const { return m_projectsFolder; }
    const wxString& GetImagesFolder() const { return m_imagesFolder; }
    wxString GetProjectFile(const wxString& name) const;
    VDOpenCropDlg* GetCropDialog() const { return m_imageTools.GetCropDialog(); }
    // The label of the skin's "Stickers" string, translated.
    static wxString GetStickersText();

protected:
    // Runs the colour dialog on data; true, data holding the choice, on OK.
    virtual bool ChooseColour(wxColourData& data);
    // Prints with the desktop's print dialog first; false when nothing printed.
    virtual bool SendToPrinter(wxPrintout& printout, const wxPrintData& data);
    // The name and sheet of a new project from the name dialog; false when cancelled.
    virtual bool AskNewProject(wxString& name, StickerLayout& layout);

private:
    void CreateControls();
    wxPanel* CreateProjectsPanel();
    wxPanel* CreateEditPanel();
    wxPanel* CreateClipartPanel();
    wxPanel* CreatePrintPanel();
    wxSizer* CreateBottomBar();
    void AddSeparator(wxWindow* parent, wxSizer* sizer, int flags);

    void LoadProjectList();
    void OpenSelectedProject();
    void UpdateTitle();
    void SetRange(int from, int to);
    // False, after a message, when the save failed.
    bool SaveProject();
    // Whether the caller may go on: not modified, saved, or dropped.
    bool AskSaveIfModified();
    void EnableProjectButtons(bool enable);
    bool CheckProjectExists();
    void ShowTab(int tab);
    int NumberOfLabels() const;

    void OnProjectsTab(wxCommandEvent& event);
    void OnEditTab(wxCommandEvent& event);
    void OnClipartTab(wxCommandEvent& event);
    void OnPrintTab(wxCommandEvent& event);
    void OnPrev(wxCommandEvent& event);
    void OnNext(wxCommandEvent& event);
    void OnProjectSelected(wxCommandEvent& event);
    void OnNewProject(wxCommandEvent& event);
    void OnDeleteProject(wxCommandEvent& event);
    void OnSave(wxCommandEvent& event);
    void OnClose(wxCommandEvent& event);
    void OnStickerColour(wxCommandEvent& event);
    void OnSetImage(wxCommandEvent& event);
    void OnRemoveImage(wxCommandEvent& event);
    void OnZoom(wxCommandEvent& event);
    void OnDeleteElement(wxCommandEvent& event);
    void OnToFront(wxCommandEvent& event);
    void OnToBack(wxCommandEvent& event);
    void OnClipartCategory(wxCommandEvent& event);
    void OnPrint(wxCommandEvent& event);
    void OnFillPage(wxCommandEvent& event);
    void OnPositionStickers(wxCommandEvent& event);
    void OnPrintRangeChanged(wxCommandEvent& event);
    void OnAdjustMargins(wxCommandEvent& event);
    void OnClipartChosen(wxCommandEvent& event);
    void OnCroppedImage(wxCommandEvent& event);
    void OnLanguageChanged(wxCommandEvent& event);
    void OnCloseWindow(wxCloseEvent& event);

    PageTextTools m_textTools;
    PageImageTools m_imageTools;
    WizardTabs m_tabs{TAB_PRINT};
    VDBitmapButton* m_saveButton = nullptr;
    VDBitmapButton* m_deleteProjectButton = nullptr;
    StickersPage* m_page = nullptr;
    wxListBox* m_projectList = nullptr;
    VDSlider* m_zoomSlider = nullptr;
    XMLRadioButton* m_fillPage = nullptr;
    XMLRadioButton* m_positionStickers = nullptr;
    wxIntTextCtrl* m_from = nullptr;
    wxIntTextCtrl* m_to = nullptr;
    XMLCheckBox* m_adjustMargins = nullptr;
    wxChoice* m_leftMargin = nullptr;
    wxChoice* m_topMargin = nullptr;
    wxStaticBitmap* m_logo = nullptr;
    wxString m_templatesFolder;
    wxString m_projectsFolder;
    wxString m_imagesFolder;
    wxString m_projectName;
    wxPrintData m_printData;
    StickersPrintout* m_printout = nullptr;
    ContentList* m_items;

    wxDECLARE_CLASS(VDStickers);
    wxDECLARE_EVENT_TABLE();
};

// Opens the editor over the photos, or raises the open one.
bool OpenStickers(ContentList* items, wxWindow* parent);
