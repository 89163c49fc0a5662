#pragma once
// The photo editor: one photo of the tool's items large in a scrollable
// picture window with a zoom slider, seven adjustment sliders, effects,
// turns, flips, straightening, crop, red-eye removal, resizing and automatic
// enhancement on the Adjust tab, the photo's EXIF data on the EXIF tab, and
// the result written back into the photo's file or into a new one. Picking
// another photo in the strip, or closing, asks first when the photo changed.
//
// Two engines hold the picture: fullEngine at the photo's own size, and
// quickEngine, a screen-size copy of the visible part that a dragged slider
// drives so that only the released value costs a full-size run. GUI thread.

#include "phototools/ImageEffect.h"
#include "phototools/PhotoEditEngine.h"
#include "phototools/PhotoWizardBase.h"
#include "ui/VDCropControl.h"

#include <initializer_list>
#include <memory>

class CIPhoto;
class PhotoMetadata;
class VDApplyDlg;
class WriteFailureWatch;
class VDSlider;
class VDSliderEvent;
class XMLBitmapButton;
class XMLTextCtrl;
class wxChoice;
class wxPanel;
class wxScrolledBitmap;
class wxSizer;

class ZoltImageEdit : public PhotoWizardBase
{
public:
    enum
    {
        ID_ROTATE_LEFT = 10001,
        ID_BRIGHTNESS = 10002,
        ID_CONTRAST = 10003,
        ID_SATURATION = 10004,
        ID_PICTURE = 10005,
        ID_ENHANCE = 10006,
        ID_SHARPEN = 10008,
        ID_PREVIOUS = 10009,
        ID_TEMPERATURE = 10010,
        ID_TINT = 10011,
        ID_STRAIGHTEN = 10012,
        ID_NEXT = 10013,
        ID_CROP = 10014,
        ID_RED_EYE = 10016,
        ID_RESIZE = 10017,
        ID_EXIF_PAGE = 10018,
        ID_ZOOM = 10019,
        ID_ROTATE_RIGHT = 10020,
        ID_RESET = 10021,
        ID_SAVE_AS = 10022,
        ID_SAVE = 10023,
        ID_ADJUST_PAGE = 10024,
        ID_THIRD_TAB = 10026,
        ID_EXIF_TAB = 10027,
        ID_ADJUST_TAB = 10028,
        ID_SPARE_PAGE = 10029,
        ID_EFFECTS = 10050,
        ID_FLIP_VERTICAL = 10051,
        ID_FLIP_HORIZONTAL = 10052,
        ID_APPLY_DIALOG = 10055
    };
    // Rows of the EXIF page.
    static constexpr int EXIF_ROWS = 17;

    ZoltImageEdit(ContentList* items, wxWindow* parent, wxWindowID id, const wxString& title,
                  const wxString& translatedTitle, const wxPoint& position, const wxSize& size, long style,
                  const wxString& name);
    ~ZoltImageEdit() override;

    // Also "Reset All": the list's current photo loaded afresh, every edit
    // since the last save dropped. A photo that does not load leaves the
    // shown one.
    void LoadCurrentPhoto();
    // True when the shown photo may be left: unchanged, or the user said
    // Yes (saved) or No to the question.
    bool ConfirmSave();
    // Disables the editing controls and the strip, freezes scrolling and the
    // frame's size while a crop, red-eye or effect decision is pending.
    void EnableControls(bool enable);
    void Retranslate() override;

    // The Save command; false when nothing was written (the user was told).
    bool SaveCurrent();
    // "Save As..." to path with the type of the filter row (its extension
    // replaces the one typed); false when nothing was written.
    bool SaveAs(const wxString& path, int filterIndex);
    // The filters of the types "Save As..." writes, joined for a file dialog.
    static wxString GetSaveWildcard();
    // The Resize command's work once the size is chosen.
    void ResizeTo(int width, int height);
    // The Apply/Cancel panel over the picture: centred when modal, on the
    // picture's bottom edge otherwise. The caller shows and destroys it.
    VDApplyDlg* ShowApplyDialog(bool modal);

    const PhotoEditEngine& GetFullEngine() const { return m_fullEngine; }
    const PhotoEditEngine& GetQuickEngine() const { return m_quickEngine; }
    CIPhoto* GetCurrentItem() const { return m_currentItem; }
    int GetCurrentIndex() const { return m_currentIndex; }
    float GetZoom() const { return m_zoom; }
    wxScrolledBitmap* GetPicture() const { return m_picture; }
    VDSlider* GetZoomSlider() const { return m_zoomSlider; }
    VDSlider* GetSlider(int id) const;
    wxChoice* GetEffectChoice() const { return m_effectChoice; }
    XMLTextCtrl* GetExifValue(int row) const { return m_exifValues[row]; }
    VDApplyDlg* GetApplyDialog() const { return m_applyDialog; }
    const VDCropControl& GetCropControl() const { return m_cropControl; }
    bool AreControlsEnabled() const { return m_controlsEnabled; }
    const VDListEffects& GetEffects() const { return m_effects; }
    // How often quickEngine was built since the editor opened.
    int GetQuickBuildCount() const { return m_quickBuilds; }

private:
    void FillEffectsList();
    void FillEffectChoice();
    void BuildWindow();
    wxWindow* BuildAdjustPage();
    wxWindow* BuildExifPage();
    wxSizer* BuildBottomBar();
    XMLBitmapButton* AddImageButton(wxWindow* parent, wxSizer* row, int id, const wxChar* picture,
                                    const wxChar* caption, const wxChar* toolTip, const wxChar* container);
    void AddSliderGroup(wxWindow* parent, wxSizer* column, std::initializer_list<int> rows);
    void AddSeparator(wxWindow* parent, wxSizer* column);
    void ShowTab(int tab);

    void ResetSliders();
    void SetSliderSilently(int id, int value);
    // The zoom that fits the photo into the picture window, and the zoom
    // slider value for it.
    float FitZoom(int& sliderValue);
    void FitZoomToWindow();
    void RefreshView();
    void ShowExif(CIPhoto* photo);
    void ClearExifFields();
    void PrepareQuickPreview();
    // The picture window's rectangle (x, y, w, h, window coordinates) in
    // picture pixels of the shown picture.
    wxRect WindowToPicture(const wxRect& rect);
    // Starts the rectangle of rectMode over the shown picture.
    void BeginRectangleAt(const wxRect& rectangle);
    // Ends the rectangle and drops its Apply/Cancel panel.
    void EndRectangle();
    // The controls back on and the keyboard on the rectangle's tool.
    void GiveKeysBackAfterRectangle();
    // The segments of the saved picture must stop turning it when the user
    // turned, mirrored or flipped a photo that viewers turn.
    bool NeedsUpright() const;
    // Tells the user that path was not written.
    void ReportWriteFailure(const wxString& path, const WriteFailureWatch& watch);

    void OnTab(wxCommandEvent& event);
    void OnStripSelection(wxCommandEvent& event);
    void OnPreviousOrNext(wxCommandEvent& event);
    void OnCloseButton(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnIdle(wxIdleEvent& event);
    void OnSliderChanged(VDSliderEvent& event);
    void OnSliderTrack(VDSliderEvent& event);
    void OnSliderPressed(wxCommandEvent& event);
    void OnZoom(VDSliderEvent& event);
    void OnTurn(wxCommandEvent& event);
    void OnEnhance(wxCommandEvent& event);
    void OnRectangleButton(wxCommandEvent& event);
    void OnApplyRectangle(wxCommandEvent& event);
    void OnCancelRectangle(wxCommandEvent& event);
    void OnEffect(wxCommandEvent& event);
    void OnResize(wxCommandEvent& event);
    void OnReset(wxCommandEvent& event);
    void OnSave(wxCommandEvent& event);
    void OnSaveAs(wxCommandEvent& event);

    std::unique_ptr<PhotoMetadata> m_metadata;
    XMLBitmapButton* m_adjustTab = nullptr;
    XMLBitmapButton* m_exifTab = nullptr;
    XMLBitmapButton* m_redEyeButton = nullptr;
    XMLBitmapButton* m_cropButton = nullptr;
    XMLBitmapButton* m_resetButton = nullptr;
    wxPanel* m_adjustPanel = nullptr;
    wxPanel* m_sparePanel = nullptr;
    wxPanel* m_exifPanel = nullptr;
    wxBoxSizer* m_rightColumn = nullptr;
    wxScrolledBitmap* m_picture = nullptr;
    VDSlider* m_sliders[7] = {};
    VDSlider* m_zoomSlider = nullptr;
    wxChoice* m_effectChoice = nullptr;
    XMLTextCtrl* m_exifValues[EXIF_ROWS] = {};
    int m_currentIndex = -1;
    PhotoEditEngine m_fullEngine;
    CIPhoto* m_currentItem = nullptr;
    PhotoEditEngine m_quickEngine;
    int m_quickKey[6] = {};
    VDCropControl m_cropControl;
    VDApplyDlg* m_applyDialog = nullptr;
    int m_rectMode = 0;
    bool m_controlsEnabled = true;
    int m_keptWidth = 0;
    int m_keptHeight = 0;
    float m_zoom = 1.0f;
    VDListEffects m_effects;
    // What the picture window shows; the crop paints over its visible part.
    wxBitmap m_shown;
    // The held pixels were turned, mirrored or flipped by a "Save As..."
    // since the photo was loaded, so its own segments no longer fit them.
    bool m_reoriented = false;
    bool m_oddTurns = false;
    // The frame's size limits while a decision is pending.
    wxSize m_keptMinSize;
    wxSize m_keptMaxSize;
    int m_quickBuilds = 0;

    wxDECLARE_EVENT_TABLE();
};
