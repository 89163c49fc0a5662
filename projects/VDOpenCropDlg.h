#pragma once
// The window in which an editor's user picks one of the photos it was given,
// prepares it and stores it as a new picture in the editor's picture folder:
// in rectangle mode cropped, turned or flipped and written whole as JPEG; in
// template mode cut out under a template as PNG. It reports to its parent
// with wxEVT_CROPPED_IMAGE_READY, queued: OK sends the file's path (empty
// after a failed save) and then, as every close request does, an empty
// string. It never destroys itself: the parent deletes it at the first report
// and ignores the later ones. GUI thread.

#include "phototools/PhotoWizardBase.h"
#include "ui/VDCropControl.h"

#include <wx/image.h>

#include <random>
#include <vector>

class ScrapBookCropView;
class VDApplyDlg;
class VDImgTable;
class VDSlider;
class XMLBitmapButton;
class wxBoxSizer;

class VDOpenCropDlg : public PhotoWizardBase
{
public:
    enum
    {
        ID_FRAME = 10000,
        ID_VIEW = 10005,
        ID_CROP = 10014,
        ID_ZOOM = 10020,
        ID_ROTATE_LEFT = 10036,
        ID_ROTATE_RIGHT = 10037,
        ID_FLIP_VERTICAL = 10038,
        ID_FLIP_HORIZONTAL = 10039,
        ID_TEMPLATES = 10052,
        ID_APPLY_DIALOG = 10055,
        ID_OK = 5100,
        ID_CANCEL = 5101,
        ID_LABEL = 5105
    };
    // Tries at reserving a free picture name before OK gives up.
    static const int NAME_TRIES = 1000;

    // templateMode: the scrapbook's cut-out templates instead of the
    // rectangle tools. The opener shows the window.
    VDOpenCropDlg(wxWindow* parent, const wxString& folder, bool templateMode, ContentList* items,
                  const wxString& name);
    ~VDOpenCropDlg() override;

    void OnContentListUpdated(wxCommandEvent& event) override;

    // The path OK wrote last; empty after a failed save.
    const wxString& GetSavedPath() const { return m_savedPath; }
    const wxImage& GetWorkingImage() const { return m_image; }
    float GetZoom() const { return m_zoom; }
    const wxString& GetTemplatesFolder() const { return m_templatesFolder; }
    ScrapBookCropView* GetView() const { return m_view; }
    VDCropControl& GetCropControl() { return m_crop; }
    // The box a new picture is fitted into.
    wxSize GetFitBox() const;
    void SetImage(const wxImage& image);

private:
    bool Create(wxWindow* parent, const wxString& name);
    void CreateControls();
    wxSizer* CreateRectangleTools();
    wxSizer* CreateTemplateTools();
    XMLBitmapButton* ToolButton(int id, const wxString& picture, const wxString& tip);
    void UpdateView();
    void EnableEditing(bool on);
    void CreateApplyDlg();
    void CloseApplyDlg();
    void LoadCurrentPhoto();
    void StartCrop(const wxRect& rect);
    bool WriteResult(const wxString& path);
    void Report(const wxString& path);

    void OnOK(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnZoom(wxCommandEvent& event);
    void OnStripSelection(wxCommandEvent& event);
    void OnTemplateSelected(wxCommandEvent& event);
    void OnCrop(wxCommandEvent& event);
    void OnTurn(wxCommandEvent& event);
    void OnApplyCrop(wxCommandEvent& event);
    void OnCancelCrop(wxCommandEvent& event);
    void OnViewSize(wxSizeEvent& event);

    wxBoxSizer* m_viewRow = nullptr;
    ScrapBookCropView* m_view = nullptr;
    VDSlider* m_zoomSlider = nullptr;
    XMLBitmapButton* m_okButton = nullptr;
    wxImage m_image;
    float m_zoom = 1.0f;
    wxString m_folder;
    wxString m_savedPath;
    VDImgTable* m_templateTable = nullptr;
    wxString m_templatesFolder;
    bool m_templateMode = false;
    VDCropControl m_crop;
    VDApplyDlg* m_applyDialog = nullptr;
    // OK, Cancel and the rectangle tools, idle while a crop is placed.
    std::vector<XMLBitmapButton*> m_editButtons;
    wxSize m_minSize;
    std::mt19937 m_random;

    wxDECLARE_CLASS(VDOpenCropDlg);
    wxDECLARE_EVENT_TABLE();
};
