#pragma once
// The photo frame maker: one of the chosen photos behind a decorative frame
// of the shipped catalogue, scaled, turned and flipped, with a few lines of
// text, saved as "FramedImage<n>.jpg" into the pictures folder's
// "FrameMaker Images" and the library's album of that name, and handed to
// printing, e-mail or a web service's upload. One window ("Frame Maker").
// GUI thread.

#include "core/ContentList.h"
#include "phototools/PhotoWizardBase.h"
#include "ui/ToolItem.h"

#include <wx/colourdata.h>

#include <memory>

class CIPhoto;
class ContentItem;
class DlgUploadMedia;
class VDFrameView;
class VDImgTable;
class VDSlider;
class XMLBitmapButton;
class wxChoice;
class wxComboBox;
class wxPanel;
class wxSizer;
class wxTextCtrl;
class wxTrnspStaticText;

class VDFrameMaker : public PhotoWizardBase
{
public:
    enum
    {
        ID_WINDOW = 20008,
        ID_ZOOM = 20009,
        ID_EMAIL = 20011,
        ID_SAVE = 20013,
        ID_FRAME_TAB = 20014,
        ID_ROTATE_PHOTO_LEFT = 20015,
        ID_CATEGORY = 20016,
        ID_FRAME_LIST = 20017,
        ID_ROTATE_PHOTO_RIGHT = 20018,
        ID_FONT_FACE = 20019,
        ID_TEXT = 20020,
        ID_ALIGN_CENTRE = 20021,
        ID_ALIGN_RIGHT = 20022,
        ID_ALIGN_LEFT = 20023,
        ID_TEXT_COLOUR = 20024,
        ID_DESIGN_TAB = 20025,
        ID_FRAME_PAGE = 20026,
        ID_DESIGN_PAGE = 20027,
        ID_FLIP_VERTICAL = 20028,
        ID_FLIP_HORIZONTAL = 20029,
        ID_BOLD = 20030,
        ID_FONT_SIZE = 20031,
        ID_ITALIC = 20032,
        ID_UNDERLINE = 20033,
        ID_ROTATE_FRAME_LEFT = 20035,
        ID_ROTATE_FRAME_RIGHT = 20036,
        ID_PRINT = 20037,
        ID_SHARE_TAB = 20040,
        ID_SHARE_PAGE = 20041,
        ID_CLOSE = 5001,
        ID_VIEW = 5105,
        ID_FIRST_UPLOAD = 7039,
        ID_LAST_UPLOAD = 7048
    };

    VDFrameMaker(wxWindow* parent, ContentList* items, wxWindowID id, const wxString& title,
                 const wxString& titleText, const wxPoint& position, const wxSize& size, long style,
                 const wxString& name);
    ~VDFrameMaker() override;

    bool Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                const wxSize& size, long style, const wxString& name);
    void ShowCurrentPhoto();
    void SaveFramedImage();
    // Whether the caller may go on: not modified, saved, or dropped.
    bool ConfirmSaveIfModified();
    // serviceName is translated already; false when nothing was opened.
    bool OpenUploadDialog(unsigned kindMask, const wxString& logo, const wxString& serviceName);

    void Retranslate() override;
    void OnContentListUpdated(wxCommandEvent& event) override;

    VDFrameView* GetView() const { return m_view; }
    VDImgTable* GetFrameList() const { return m_frameList; }
    wxChoice* GetCategoryChoice() const { return m_categoryChoice; }
    const wxString& GetFramesFolder() const { return m_framesFolder; }
    ContentItem* GetSavedItem() const { return m_savedItem; }
    DlgUploadMedia* GetUploadDialog() const { return m_uploadDialog; }
    int GetCurrentIndex() const { return m_currentIndex; }
    // The folder the framed pictures are saved into.
    static wxString GetSaveFolder();
    // The leading number of a size text ("36pt" is 36; 0 without one).
    static int ReadSize(const wxString& text);
    // The skin lists a node that is not the library, or lists none.
    static bool HasWebServiceNodes();

protected:
    // The colour dialog over data; true, data holding the choice, on OK.
    virtual bool ChooseColour(wxColourData& data);

private:
    void LoadFramesFolder();
    void CreateControls();
    wxPanel* CreatePage(wxWindow* parent, int id, wxSizer*& sizer);
    wxPanel* CreateFramePage(wxWindow* parent);
    wxPanel* CreateDesignPage(wxWindow* parent);
    wxPanel* CreateSharePage(wxWindow* parent);
    void FillFrameCategories();
    void LoadFrameCategory();
    void SetFrameFromSelection();
    void ApplyTextFont();
    void ShowTab(int tabId);
    // Saves a modified frame, then puts the saved picture alone into the
    // share list; false, after telling the user, when nothing was saved.
    bool PrepareShareList();

    void OnTab(wxCommandEvent& event);
    void OnCategory(wxCommandEvent& event);
    void OnFrameChosen(wxCommandEvent& event);
    void OnFrameTurn(wxCommandEvent& event);
    void OnPhotoTurn(wxCommandEvent& event);
    void OnText(wxCommandEvent& event);
    void OnFontChanged(wxCommandEvent& event);
    void OnStyleButton(wxCommandEvent& event);
    void OnTextColour(wxCommandEvent& event);
    void OnAlign(wxCommandEvent& event);
    void OnPrint(wxCommandEvent& event);
    void OnEmail(wxCommandEvent& event);
    void OnUpload(wxCommandEvent& event);
    void OnSave(wxCommandEvent& event);
    void OnCloseButton(wxCommandEvent& event);
    void OnStripSelection(wxCommandEvent& event);
    void OnUploadFinished(wxCommandEvent& event);
    void OnViewModified(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);

    wxTrnspStaticText* m_savedStatusText = nullptr;
    VDSlider* m_zoomSlider = nullptr;
    wxTextCtrl* m_textBox = nullptr;
    wxChoice* m_faceChoice = nullptr;
    XMLBitmapButton* m_boldButton = nullptr;
    XMLBitmapButton* m_italicButton = nullptr;
    XMLBitmapButton* m_underlineButton = nullptr;
    wxComboBox* m_sizeCombo = nullptr;
    XMLBitmapButton* m_alignButtons[3] = {};
    wxPanel* m_pages[3] = {};
    wxSizer* m_rightColumn = nullptr;
    XMLBitmapButton* m_tabs[3] = {};
    VDFrameView* m_view = nullptr;
    wxChoice* m_categoryChoice = nullptr;
    VDImgTable* m_frameList = nullptr;
    wxColourData m_colourData;
    int m_currentIndex = 0;
    DlgUploadMedia* m_uploadDialog = nullptr;
    wxString m_framesFolder;
    ContentList m_shareList;
    ContentItem* m_savedItem = nullptr;
    // The item whose full image the view shows.
    CIPhoto* m_shownPhoto = nullptr;
    // An item made here for a picture the library did not take.
    std::unique_ptr<ContentItem> m_ownSavedItem;
    ToolItemList m_uploadTools;

    wxDECLARE_CLASS(VDFrameMaker);
    wxDECLARE_EVENT_TABLE();
};

// Opens the frame maker over the photos, or raises the open one.
bool OpenFrameMaker(ContentList* items, wxWindow* parent);
