/*
 * Runs a photo editor window, with a strip of photos, a zoomable picture, a page of adjusting
 * controls and a page of metadata. LoadCurrentPhoto puts the list's current photo into
 * m_fullEngine; commands change that engine, and RefreshView draws its picture at m_zoom. While a
 * slider is dragged, m_quickEngine works on a copy of the visible part alone, and the full engine
 * gets the value when the slider reports its change. Crop, red eye and the effects wait for an
 * Apply or Cancel, during which EnableControls holds the rest of the window still. ConfirmSave
 * stands before moves to another photo and before a close that can be vetoed. SaveCurrent writes
 * to the photo itself, SaveAs to a copy, and m_reoriented and m_oddTurns carry turns from one Save
 * As to the next save.
 */
#include "phototools/ZoltImageEdit.h"

#include "core/AppEvents.h"
#include "core/CIPhoto.h"
#include "core/ContentList.h"
#include "core/GraphicsFolder.h"
#include "core/JPEGFile.h"
#include "core/NodeRegistry.h"
#include "core/PictureSizing.h"
#include "core/UserInterface.h"
#include "core/WriteFailure.h"
#include "library/NodeDB.h"
#include "metadata/PhotoMetadata.h"
#include "phototools/ResizeImageDlg.h"
#include "ui/ControlsDocument.h"
#include "ui/SkinGraphics.h"
#include "ui/VDApplyDlg.h"
#include "ui/VDBitmapSizer.h"
#include "ui/VDSlider.h"
#include "ui/XMLBitmapButton.h"
#include "ui/XMLTextCtrl.h"
#include "ui/wxScrolledBitmap.h"
#include "ui/wxTrnspStaticText.h"
#include "views/ThumbnailStrip.h"

#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>

#include <algorithm>
#include <iterator>

namespace {

const int ID_EDITOR = 10000;
const wxString EXT_FRAME = wxS("ExtFrame");

// One slider of the Adjust page. The label and tool tip are untranslated keys: the label is also
// looked up with wxGetTranslation when the row is built, so both have to match the translation
// catalogue.
struct SliderRow
{
    int id;
    const wxChar* label;
    int minimum;
    int maximum;
    const wxChar* track;
    const wxChar* toolTip;
};

// In the order of the editor's slider array.
const SliderRow SLIDERS[] = {
    {ZoltImageEdit::ID_BRIGHTNESS, wxS("Brightness"), -30, 30, wxS("slider_brightness.png"), wxS("Adjust brightness")},
    {ZoltImageEdit::ID_CONTRAST, wxS("Contrast"), -50, 50, wxS("slider_contrast.png"), wxS("Adjust contrast")},
    {ZoltImageEdit::ID_SATURATION, wxS("Saturation"), -100, 100, wxS("slider_saturation.png"),
     wxS("Adjust color saturation")},
    {ZoltImageEdit::ID_TEMPERATURE, wxS("Temperature"), -10, 10, wxS("slider_temperature.png"),
     wxS("Adjust color temperature")},
    {ZoltImageEdit::ID_TINT, wxS("Tint"), -10, 10, wxS("slider_tint.png"), wxS("Adjust color tint")},
    {ZoltImageEdit::ID_STRAIGHTEN, wxS("Straighten"), -30, 30, wxS("slider_strighten.png"), wxS("Straighten photo")},
    {ZoltImageEdit::ID_SHARPEN, wxS("Sharpen"), -10, 10, wxS("slider_sharpen.png"), wxS("Sharpen photo")},
};

// One line of the EXIF page: valueId is the window id of the text control, while field is the
// number handed to PhotoMetadata::GetFieldText. The two are unrelated, so rows can be reordered
// without renumbering.
struct ExifRow
{
    const wxChar* label;
    int valueId;
    int field;
};

const ExifRow EXIF_TABLE[ZoltImageEdit::EXIF_ROWS] = {
    {wxS("Size"), 10031, 30},
    {wxS("Resolution"), 10032, 23},
    {wxS("Date"), 10035, 2},
    {wxS("Bit depth"), 10033, 28},
    {wxS("Orientation"), 10034, 3},
    {wxS("Camera Maker"), 10036, 0},
    {wxS("Camera Model"), 10037, 1},
    {wxS("F-Stop"), 10038, 7},
    {wxS("Exposure time"), 10039, 6},
    {wxS("ISO Speed"), 10047, 13},
    {wxS("Exposure Program"), 10048, 12},
    {wxS("Focal length"), 10049, 5},
    {wxS("Metering Mode"), 10040, 11},
    {wxS("Flash Mode"), 10041, 24},
    {wxS("Light Source"), 10042, 15},
    {wxS("GPS Latitude"), 10043, 32},
    {wxS("GPS Longitude"), 10044, 33},
};
// These two name rows of EXIF_TABLE by position and have to follow it when rows are moved.
// ShowExif fills just these two when the metadata cannot be read.
const int SIZE_ROW = 0;
const int DATE_ROW = 2;

// One type offered by "Save As...". A row's position is the filter index the file dialog returns,
// and SaveAs takes row 0 to be JPEG, so that row has to stay first.
struct SaveFormat
{
    const char* filter;
    const wxChar* extension;
};

// The types "Save As..." writes, in the file dialog's order.
const SaveFormat SaveFormatTable[] = {
    {"JPEG files (*.jpg)|*.jpg", wxS("jpg")},
    {"BMP files (*.bmp)|*.bmp", wxS("bmp")},
    {"TIFF files (*.tif)|*.tif", wxS("tif")},
    {"PNG files (*.png)|*.png", wxS("png")},
};

// The windows a pending decision disables.
const int DECISION_IDS[] = {10001, 10020, 10002, 10003, 10004, 10008, 10010, 10011, 10012, 10006, 10014, 10016,
                            10017, 10050, 10019, 10021, 10022, 10023, wxID_CANCEL, 10026, 10027, 10028, 10051,
                            10052};

// The slider's value handed to an engine; true when the picture changed.
bool ApplySlider(PhotoEditEngine& engine, int id, int value)
{
    // Turns slider steps into the engine's units. Brightness is doubled, so 30 becomes 60.
    // Saturation is doubled only above zero: 40 becomes 80, but -40 stays -40. Straighten counts
    // tenths, so 15 gives an angle of 1.5 and the slider's ends give 3.0 either way. An id that is
    // no slider changes nothing and returns false.
    switch (id) {
    case ZoltImageEdit::ID_BRIGHTNESS:
        return engine.SetBrightness(2 * value);
    case ZoltImageEdit::ID_CONTRAST:
        return engine.SetContrast(value);
    case ZoltImageEdit::ID_SATURATION:
        return engine.SetSaturation(value < 1 ? value : 2 * value);
    case ZoltImageEdit::ID_TEMPERATURE:
        return engine.SetTemperature(value);
    case ZoltImageEdit::ID_TINT:
        return engine.SetTint(value);
    case ZoltImageEdit::ID_STRAIGHTEN:
        return engine.SetStraightenAngle(value / 10.0);
    case ZoltImageEdit::ID_SHARPEN:
        return engine.SetSharpness(value);
    default:
        return false;
    }
}

// The name is appended as it is, so the folder has to end with its own path separator.
wxString Graphic(const wxChar* name)
{
    return GetGraphicsFolder() + name;
}

} // namespace

wxBEGIN_EVENT_TABLE(ZoltImageEdit, PhotoWizardBase)
    EVT_BUTTON(ZoltImageEdit::ID_ADJUST_TAB, ZoltImageEdit::OnTab)
    EVT_BUTTON(ZoltImageEdit::ID_EXIF_TAB, ZoltImageEdit::OnTab)
    EVT_BUTTON(ZoltImageEdit::ID_THIRD_TAB, ZoltImageEdit::OnTab)
    EVT_COMMAND(ID_EDITOR, wxEVT_CONTENT_ITEM_ACTIVATED, ZoltImageEdit::OnStripSelection)
    EVT_COMMAND(ID_EDITOR, wxEVT_CONTENT_SELECTION_CHANGED, ZoltImageEdit::OnStripSelection)
    EVT_BUTTON(ZoltImageEdit::ID_PREVIOUS, ZoltImageEdit::OnPreviousOrNext)
    EVT_BUTTON(ZoltImageEdit::ID_NEXT, ZoltImageEdit::OnPreviousOrNext)
    EVT_BUTTON(wxID_CANCEL, ZoltImageEdit::OnCloseButton)
    EVT_CLOSE(ZoltImageEdit::OnClose)
    EVT_SIZE(ZoltImageEdit::OnSize)
    EVT_IDLE(ZoltImageEdit::OnIdle)
    EVT_BUTTON(ZoltImageEdit::ID_ROTATE_LEFT, ZoltImageEdit::OnTurn)
    EVT_BUTTON(ZoltImageEdit::ID_ROTATE_RIGHT, ZoltImageEdit::OnTurn)
    EVT_BUTTON(ZoltImageEdit::ID_FLIP_HORIZONTAL, ZoltImageEdit::OnTurn)
    EVT_BUTTON(ZoltImageEdit::ID_FLIP_VERTICAL, ZoltImageEdit::OnTurn)
    EVT_BUTTON(ZoltImageEdit::ID_ENHANCE, ZoltImageEdit::OnEnhance)
    EVT_BUTTON(ZoltImageEdit::ID_CROP, ZoltImageEdit::OnRectangleButton)
    EVT_BUTTON(ZoltImageEdit::ID_RED_EYE, ZoltImageEdit::OnRectangleButton)
    EVT_COMMAND(wxID_ANY, wxEVT_APPLY_DIALOG_APPLY, ZoltImageEdit::OnApplyRectangle)
    EVT_COMMAND(wxID_ANY, wxEVT_APPLY_DIALOG_CANCEL, ZoltImageEdit::OnCancelRectangle)
    EVT_CHOICE(ZoltImageEdit::ID_EFFECTS, ZoltImageEdit::OnEffect)
    EVT_BUTTON(ZoltImageEdit::ID_RESIZE, ZoltImageEdit::OnResize)
    EVT_BUTTON(ZoltImageEdit::ID_RESET, ZoltImageEdit::OnReset)
    EVT_BUTTON(ZoltImageEdit::ID_SAVE, ZoltImageEdit::OnSave)
    EVT_BUTTON(wxID_SAVE, ZoltImageEdit::OnSave)
    EVT_MENU(wxID_SAVE, ZoltImageEdit::OnSave)
    EVT_BUTTON(ZoltImageEdit::ID_SAVE_AS, ZoltImageEdit::OnSaveAs)
    EVT_BUTTON(wxID_SAVEAS, ZoltImageEdit::OnSaveAs)
    EVT_MENU(wxID_SAVEAS, ZoltImageEdit::OnSaveAs)
wxEND_EVENT_TABLE()

ZoltImageEdit::ZoltImageEdit(ContentList* items, wxWindow* parent, wxWindowID id, const wxString& title,
                             const wxString& translatedTitle, const wxPoint& position, const wxSize& size,
                             long style, const wxString& name)
{
    // The effects have to be listed before BuildWindow runs, because the Adjust page fills its
    // choice from m_effects while it is being built.
    FillEffectsList();
    SetItems(items, 1, true);
    // If the window cannot be created, no controls are built, no slider events are bound and no
    // photo is loaded.
    if (!Create(parent, id, title, translatedTitle, position, size, style, name))
        return;
    EnableStripEditing();
    // The skin's colour is optional. It has to be set before BuildWindow, which copies the
    // window's background to the picture area.
    if (const ControlsDocument* skin = GetControlsDocument()) {
        const wxColour background = skin->GetColour(EXT_FRAME, wxS("BackgroundColor"));
        if (background.IsOk())
            SetBackgroundColour(background);
    }
    BuildWindow();
    m_sizer->SetSizeHints(this);
    Centre(wxBOTH);
    PushBitmapSizerHandlers(this);
    // The sliders' own events, ranges of ids the event table cannot name.
    Bind(wxEVT_VDSLIDER_CHANGED, &ZoltImageEdit::OnSliderChanged, this, ID_BRIGHTNESS, ID_STRAIGHTEN);
    // A range may also take in ids that belong to no slider, so the handlers ask GetSlider first
    // and ignore an id it does not know.
    Bind(wxEVT_VDSLIDER_THUMBTRACK, &ZoltImageEdit::OnSliderTrack, this, ID_BRIGHTNESS, ID_STRAIGHTEN);
    Bind(wxEVT_SLIDER_PRESSED, &ZoltImageEdit::OnSliderPressed, this, ID_BRIGHTNESS, ID_STRAIGHTEN);
    // Dragging and releasing the zoom slider share one handler, as zooming has no quick preview.
    // The release that ends a drag usually repeats the last value, and OnZoom drops it.
    Bind(wxEVT_VDSLIDER_CHANGED, &ZoltImageEdit::OnZoom, this, ID_ZOOM);
    Bind(wxEVT_VDSLIDER_THUMBTRACK, &ZoltImageEdit::OnZoom, this, ID_ZOOM);
    // This comes last because loading touches the sliders, the strip, the EXIF fields and the
    // picture, which all have to exist by now.
    LoadCurrentPhoto();
}

// The item came from the list and is not deleted here; just the full picture that this window had
// it load is given up.
ZoltImageEdit::~ZoltImageEdit()
{
    if (m_currentItem)
        m_currentItem->FreeFullImage();
}

// Clearing first keeps a repeated call from listing effects twice. Without a skin document the
// list stays empty and the choice offers "None" alone. The leading colons pick the free function
// of the same name; without them the method would name itself.
void ZoltImageEdit::FillEffectsList()
{
    m_effects.clear();
    if (const ControlsDocument* skin = GetControlsDocument())
        ::FillEffectsList(*skin, m_effects);
}

// "None" takes position 0, so effect i of m_effects stands at position i + 1, and OnEffect
// subtracts that one again. Clearing first lets Retranslate call this for a new language.
void ZoltImageEdit::FillEffectChoice()
{
    m_effectChoice->Clear();
    m_effectChoice->Append(_("None"));
    for (const ImageEffect* effect : m_effects)
        m_effectChoice->Append(wxGetTranslation(effect->name));
    m_effectChoice->SetSelection(0);
}

// A null caption selects the constructor for a button with a picture alone, and a null tool tip
// leaves the button without one. The caption is passed both as key and as translated text. The
// button is returned for callers that have to reach it later.
XMLBitmapButton* ZoltImageEdit::AddImageButton(wxWindow* parent, wxSizer* row, int id, const wxChar* picture,
                                               const wxChar* caption, const wxChar* toolTip,
                                               const wxChar* container)
{
    XMLBitmapButton* button =
        caption ? new XMLBitmapButton(parent, id, picture, caption, wxGetTranslation(caption), container)
                : new XMLBitmapButton(parent, id, picture, wxDefaultPosition, container);
    if (toolTip)
        button->SetToolTipKey(toolTip);
    row->Add(button, 0, wxALL, 3);
    return button;
}

// When the graphic does not load, nothing is added, so the column shows neither a line nor the gap
// around it.
void ZoltImageEdit::AddSeparator(wxWindow* parent, wxSizer* column)
{
    const wxString path = Graphic(wxS("separator_edit.png"));
    wxBitmap separator;
    if (LoadSkinBitmap(separator, path))
        column->Add(new wxStaticBitmap(parent, wxID_ANY, separator), 0, wxALIGN_CENTER_HORIZONTAL | wxTOP | wxBOTTOM,
                    5);
}

// The numbers in rows are positions in SLIDERS. Each slider is stored in m_sliders under the same
// position, which is what lets GetSlider find an id in one array and return the window from the
// other. The group ends with a separator.
void ZoltImageEdit::AddSliderGroup(wxWindow* parent, wxSizer* column, std::initializer_list<int> rows)
{
    auto* grid = new wxFlexGridSizer(2, 5, 0);
    for (int row : rows) {
        const SliderRow& spec = SLIDERS[row];
        grid->Add(new wxTrnspStaticText(parent, 5105, spec.label, wxGetTranslation(spec.label)), 0,
                  wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
        auto* slider = new VDSlider(parent, spec.id, Graphic(spec.track), Graphic(wxS("slider_adjust_handle.png")),
                                    spec.minimum, spec.maximum, 24, 24);
        slider->SetToolTipKey(spec.toolTip);
        m_sliders[row] = slider;
        grid->Add(slider, 0, wxALIGN_CENTER_VERTICAL);
    }
    column->Add(grid, 0, wxALIGN_CENTER_HORIZONTAL);
    AddSeparator(parent, column);
}

wxWindow* ZoltImageEdit::BuildAdjustPage()
{
    m_adjustPanel = new wxPanel(this, ID_ADJUST_PAGE, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, wxS("panel"));
    wxPanel* page = m_adjustPanel;
    auto* column = new VDBitmapSizer(wxVERTICAL, page, wxS("ExtFrameRightPanel"));
    const wxChar* edit = wxS("EditButtons");
    column->AddSpacer(10);
    auto* first = new wxBoxSizer(wxHORIZONTAL);
    AddImageButton(page, first, ID_ENHANCE, wxS("wiz_btn_autoenhance.png"), wxS("Enhance"),
                   wxS("Enhance photo automatically"), edit);
    m_redEyeButton = AddImageButton(page, first, ID_RED_EYE, wxS("wiz_btn_redeye.png"), wxS("Red Eye"),
                                    wxS("Fix red eyes"), edit);
    column->Add(first, 0, wxALIGN_CENTER_HORIZONTAL);
    auto* second = new wxBoxSizer(wxHORIZONTAL);
    m_cropButton = AddImageButton(page, second, ID_CROP, wxS("wiz_btn_crop.png"), wxS("Crop"), wxS("Crop photo"), edit);
    AddImageButton(page, second, ID_RESIZE, wxS("wiz_btn_resize.png"), wxS("Resize"), wxS("Resize photo"), edit);
    column->Add(second, 0, wxALIGN_CENTER_HORIZONTAL);
    AddSeparator(page, column);

    // By their position in SLIDERS these groups are brightness and contrast, then saturation,
    // temperature and tint, then straighten and sharpen. Inserting a row into that table shifts
    // the numbers here.
    AddSliderGroup(page, column, {0, 1});
    AddSliderGroup(page, column, {2, 3, 4});
    AddSliderGroup(page, column, {5, 6});

    auto* effects = new wxBoxSizer(wxHORIZONTAL);
    effects->Add(new wxTrnspStaticText(page, 5105, wxS("Effects"), _("Effects")), 0,
                 wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    m_effectChoice = new wxChoice(page, ID_EFFECTS, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0,
                                  wxDefaultValidator, wxS("choice"));
    FillEffectChoice();
    effects->Add(m_effectChoice, 1, wxALIGN_CENTER_VERTICAL);
    column->Add(effects, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
    AddSeparator(page, column);

    const wxChar* timeLine = wxS("TimeLine");
    column->Add(new wxTrnspStaticText(page, 5105, wxS("Rotate Photo"), _("Rotate Photo")), 0, wxLEFT, 10);
    auto* turns = new wxBoxSizer(wxHORIZONTAL);
    AddImageButton(page, turns, ID_ROTATE_LEFT, wxS("wiz_btn_rotateleft.png"), nullptr,
                   wxS("Rotate left 90 degrees"), timeLine);
    AddImageButton(page, turns, ID_ROTATE_RIGHT, wxS("wiz_btn_rotateright.png"), nullptr,
                   wxS("Rotate right 90 degrees"), timeLine);
    column->Add(turns, 0, wxALIGN_CENTER_HORIZONTAL);
    column->Add(10, 5);
    column->Add(new wxTrnspStaticText(page, 5105, wxS("Flip Photo"), _("Flip Photo")), 0, wxLEFT, 10);
    auto* flips = new wxBoxSizer(wxHORIZONTAL);
    AddImageButton(page, flips, ID_FLIP_VERTICAL, wxS("wiz_btn_flipV.png"), nullptr, wxS("Flip photo vertically"),
                   timeLine);
    AddImageButton(page, flips, ID_FLIP_HORIZONTAL, wxS("wiz_btn_flipH.png"), nullptr,
                   wxS("Flip photo horizontally"), timeLine);
    column->Add(flips, 0, wxALIGN_CENTER_HORIZONTAL);
    page->SetSizer(column);
    return page;
}

// Builds a label and a read-only field for each row of EXIF_TABLE and keeps the fields in
// m_exifValues in the table's order, so ShowExif can fill them by row number. The page starts
// hidden, since the Adjust page is the one shown first.
wxWindow* ZoltImageEdit::BuildExifPage()
{
    m_exifPanel = new wxPanel(this, ID_EXIF_PAGE, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, wxS("panel"));
    auto* column = new VDBitmapSizer(wxVERTICAL, m_exifPanel, wxS("ExtFrameRightPanel"));
    // Seventeen rows are taller than the Adjust page: they scroll.
    auto* rows = new wxScrolledWindow(m_exifPanel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL,
                                      wxS("panel"));
    rows->SetBackgroundColour(column->GetBackgroundColour());
    // A horizontal rate of 0 turns sideways scrolling off; vertically the rows move in steps of 10
    // pixels.
    rows->SetScrollRate(0, 10);
    auto* grid = new wxFlexGridSizer(2, 5, 10);
    grid->AddGrowableCol(1);
    for (int row = 0; row < EXIF_ROWS; ++row) {
        const ExifRow& spec = EXIF_TABLE[row];
        grid->Add(new wxTrnspStaticText(rows, 5105, spec.label, wxGetTranslation(spec.label)), 0,
                  wxALIGN_CENTER_VERTICAL);
        m_exifValues[row] = new XMLTextCtrl(rows, spec.valueId, wxString(), wxS("Dialogs"), wxDefaultPosition,
                                            wxDefaultSize, wxTE_READONLY, wxDefaultValidator, wxS("text"));
        grid->Add(m_exifValues[row], 1, wxEXPAND);
    }
    auto* inner = new wxBoxSizer(wxVERTICAL);
    inner->Add(grid, 1, wxEXPAND | wxRIGHT, 5);
    rows->SetSizer(inner);
    // Since the rows cannot scroll sideways, the page asks for the grid's full width plus 20
    // pixels. The low height of 100 keeps the long list from dictating the height of the window.
    rows->SetMinSize(wxSize(grid->GetMinSize().x + 20, 100));
    column->Add(rows, 1, wxEXPAND | wxALL, 5);
    m_exifPanel->SetSizer(column);
    m_exifPanel->Hide();
    return m_exifPanel;
}

wxSizer* ZoltImageEdit::BuildBottomBar()
{
    auto* bar = new VDBitmapSizer(wxHORIZONTAL, this, wxS("ExtFrameBottomPanel"));
    // The slider counts per cent away from full size: 0 shows the photo at 1.0, -50 at half size.
    // The range given here lasts until a photo is loaded, when FitZoomToWindow sets one that suits
    // it.
    m_zoomSlider = new VDSlider(this, ID_ZOOM, Graphic(wxS("slider_edit_zoom.png")),
                                Graphic(wxS("slider_edit_zoom_handle.png")), -99, 99, 16, 16);
    m_zoomSlider->SetToolTipKey(wxS("Zoom Image"));
    bar->Add(m_zoomSlider, 0, wxLEFT | wxALIGN_CENTER_VERTICAL, 20);
    bar->AddStretchSpacer();
    const wxChar* dialogs = wxS("Dialogs");
    const wxChar* picture = wxS("wiz_btn_bottom.png");
    // This button alone is kept in a member, because OnIdle switches it on and off with the state
    // of the engine.
    m_resetButton = AddImageButton(this, bar, ID_RESET, picture, wxS("Reset All"), nullptr, dialogs);
    AddImageButton(this, bar, ID_SAVE_AS, picture, wxS("Save As..."), nullptr, dialogs);
    AddImageButton(this, bar, ID_SAVE, picture, wxS("Save"), nullptr, dialogs);
    AddImageButton(this, bar, wxID_CANCEL, picture, wxS("Close"), nullptr, dialogs);
    return bar;
}

void ZoltImageEdit::BuildWindow()
{
    auto* frame = new VDBitmapSizer(wxVERTICAL, this, EXT_FRAME);
    m_sizer->Add(frame, 1, wxEXPAND);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    frame->Add(row, 1, wxEXPAND);

    m_picture = new wxScrolledBitmap(this, ID_PICTURE, wxNullBitmap, wxDefaultPosition, wxSize(600, 450));
    m_picture->SetBackgroundColour(GetBackgroundColour());
    row->Add(m_picture, 1, wxEXPAND);
    // The rectangle tool draws on the picture window, so that window has to be created before it
    // is attached.
    m_cropControl.Attach(m_picture);

    m_rightColumn = new wxBoxSizer(wxVERTICAL);
    auto* tabs = new wxBoxSizer(wxHORIZONTAL);
    m_adjustTab = new XMLBitmapButton(this, ID_ADJUST_TAB, wxS("wiz_tab_one.png"), wxS("Adjust"), _("Adjust"),
                                      wxS("Tabs"));
    m_adjustTab->SetSelected(true);
    m_exifTab = new XMLBitmapButton(this, ID_EXIF_TAB, wxS("wiz_tab_three.png"), wxS("EXIF"), _("EXIF"), wxS("Tabs"));
    tabs->Add(m_adjustTab);
    tabs->Add(m_exifTab);
    m_rightColumn->Add(tabs);
    // The three pages share one place in the column. The sizer gives hidden windows no room, so
    // the single visible page gets all of it; ShowTab relies on this.
    m_rightColumn->Add(BuildAdjustPage(), 1, wxEXPAND);
    m_sparePanel = new wxPanel(this, ID_SPARE_PAGE, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, wxS("panel"));
    m_sparePanel->Hide();
    m_rightColumn->Add(m_sparePanel, 1, wxEXPAND);
    m_rightColumn->Add(BuildExifPage(), 1, wxEXPAND);
    row->Add(m_rightColumn, 0, wxEXPAND | wxLEFT, 5);

    frame->Add(BuildBottomBar(), 0, wxEXPAND);
    SetDefaultButtons(0, wxID_CANCEL, true);
}

// Searches SLIDERS for the id and returns the window stored at the same position. Null means that
// the id belongs to no slider, which the event handlers use as their filter.
VDSlider* ZoltImageEdit::GetSlider(int id) const
{
    for (size_t row = 0; row < std::size(SLIDERS); ++row) {
        if (SLIDERS[row].id == id)
            return m_sliders[row];
    }
    return nullptr;
}

// Shows the page that belongs to the tab id and hides the other two. Layout is needed afterwards,
// since a page that was hidden has been given no room by the sizer.
void ZoltImageEdit::ShowTab(int tab)
{
    m_adjustPanel->Show(tab == ID_ADJUST_TAB);
    m_exifPanel->Show(tab == ID_EXIF_TAB);
    m_sparePanel->Show(tab == ID_THIRD_TAB);
    m_adjustTab->SetSelected(tab == ID_ADJUST_TAB);
    m_exifTab->SetSelected(tab == ID_EXIF_TAB);
    Layout();
}

void ZoltImageEdit::OnTab(wxCommandEvent& event)
{
    ShowTab(event.GetId());
}

// Puts the handles back to the middle, where each slider's value is 0, without calling the engine
// itself. Forgetting the quick preview's key makes the next press of a slider copy the view
// afresh, as the pixels may have changed while size and scroll position stayed the same.
void ZoltImageEdit::ResetSliders()
{
    for (VDSlider* slider : m_sliders) {
        if (slider)
            slider->SetValue(0);
    }
    std::fill(std::begin(m_quickKey), std::end(m_quickKey), 0);
}

void ZoltImageEdit::SetSliderSilently(int id, int value)
{
    if (VDSlider* slider = GetSlider(id))
        slider->SetValue(value);
}

// Replaces whatever the engine holds with the list's current photo and does not ask about unsaved
// edits, so callers that move to another photo call ConfirmSave first. m_currentIndex and
// m_currentItem change only after the new photo has loaded; after a failed load they still name
// the photo that is in the engine.
void ZoltImageEdit::LoadCurrentPhoto()
{
    ResetSliders();
    m_cropControl.EndCrop();
    if (!m_items || m_items->GetCount() == 0)
        return;
    int index = m_items->GetCurrent();
    // A current index outside the list falls back to the first photo, and the strip is moved along
    // so that both agree.
    if (index < 0 || index >= m_items->GetCount()) {
        index = 0;
        m_strip->SetSelection(0);
    }
    // List items of other kinds have no picture to edit, and the cast sorts them out.
    auto* photo = dynamic_cast<CIPhoto*>(m_items->GetItem(index));
    if (!photo || !photo->LoadFullImage())
        return;
    // Only the shown photo holds its full picture.
    if (m_currentItem && m_currentItem != photo)
        m_currentItem->FreeFullImage();
    m_currentIndex = index;
    m_currentItem = photo;
    m_fullEngine.LoadFromImage(*photo->GetFullImage());
    // Both flags describe turns that an earlier Save As took into the engine but that the photo's
    // own file lacks. A freshly loaded photo has none.
    m_reoriented = false;
    m_oddTurns = false;
    // This has to follow LoadFromImage, because the fit is worked out from the engine's width and
    // height.
    FitZoomToWindow();
    ShowExif(photo);
    SetTitle(_("Enhance image") + wxS(": ") + photo->GetPath());
}

// Returns the exact zoom that fits the photo into the window and sets the nearest slider step on
// the side of 0. A photo of 2400 x 1600 in an area of 600 x 400 gives 0.25 and the step -75. The
// cast cuts towards zero, so a zoom of 0.333 becomes -66, which by itself would mean 0.34. An
// engine without a picture gives 1.0 and 0.
float ZoltImageEdit::FitZoom(int& sliderValue)
{
    wxSize client = m_picture->GetClientSize();
    // The picture window can have no size before its first layout; a stand-by size of 600 x 400
    // then keeps the fit usable.
    if (client.x < 1 || client.y < 1)
        client = wxSize(600, 400);
    const int width = m_fullEngine.GetWidth();
    const wxSize fit = FitSizeToBox(width, m_fullEngine.GetHeight(), client.x, client.y, true);
    const float zoom = width > 0 ? static_cast<float>(fit.x) / width : 1.0f;
    sliderValue = static_cast<int>((zoom - 1.0) * 100);
    return zoom;
}

void ZoltImageEdit::FitZoomToWindow()
{
    int value = 0;
    m_zoom = FitZoom(value);
    // Zooming runs from one step below the fit up to 1.5 times full size: a fit of -75 gives the
    // range -76 to 50. The range is set before the value, so the value lies inside it.
    m_zoomSlider->SetRange(value - 1, 50);
    m_zoomSlider->SetValue(value);
    RefreshView();
}

// Renders the engine's picture at the current zoom and shows it; commands that change the engine
// call this afterwards. A rectangle being drawn is taken down and put back at the same place in
// the window, because its control works with a cut-out of the bitmap that is being replaced.
void ZoltImageEdit::RefreshView()
{
    if (!m_fullEngine.IsLoaded()) {
        m_shown = wxNullBitmap;
        m_picture->SetBitmap(m_shown, true);
        m_picture->Refresh();
        return;
    }
    const int width = static_cast<int>(m_fullEngine.GetWidth() * m_zoom);
    const int height = static_cast<int>(m_fullEngine.GetHeight() * m_zoom);
    const bool hadRectangle = m_cropControl.IsActive();
    const wxRect rectangle = m_cropControl.GetCrop();
    m_cropControl.EndCrop();
    // The sizes were cut to whole pixels, so a very small zoom could give 0; at least one pixel is
    // asked for each way.
    m_shown = m_fullEngine.GetPreviewBitmap(std::max(width, 1), std::max(height, 1));
    m_picture->SetBitmap(m_shown, false);
    if (hadRectangle && rectangle.width >= 1 && rectangle.height >= 1)
        BeginRectangleAt(rectangle);
}

// Starts the rectangle tool at a place given in window coordinates. m_rectMode has to be set
// before the call, as it decides between the settings for red eye (1) and for crop (0).
void ZoltImageEdit::BeginRectangleAt(const wxRect& rectangle)
{
    const wxRect display = m_picture->GetDisplayRect();
    // GetSubBitmap accepts only an area inside the bitmap, while the visible area can be larger
    // than a small picture. The intersection cuts it down, and an empty one is replaced by an
    // empty bitmap.
    wxRect visible = m_picture->GetVisibleRect().Intersect(wxRect(wxPoint(0, 0), m_shown.GetSize()));
    const wxBitmap content = visible.IsEmpty() ? wxBitmap() : m_shown.GetSubBitmap(visible);
    const bool redEye = m_rectMode == 1;
    m_cropControl.BeginCrop(rectangle, display.x, display.y, display.width, display.height, redEye ? 0 : 128,
                            redEye ? 2 : 3, content);
}

// Fills the EXIF page and keeps the metadata object, because NeedsUpright later asks it for the
// orientation. When the file's metadata cannot be read, the date still comes from the metadata
// object and the size from the photo item, written like "2400 x 1600"; the other fields stay
// empty.
void ZoltImageEdit::ShowExif(CIPhoto* photo)
{
    ClearExifFields();
    m_metadata = std::make_unique<PhotoMetadata>(photo->GetPath());
    if (m_metadata->Read()) {
        for (int row = 0; row < EXIF_ROWS; ++row)
            m_exifValues[row]->ChangeValue(m_metadata->GetFieldText(EXIF_TABLE[row].field));
        return;
    }
    m_exifValues[DATE_ROW]->ChangeValue(m_metadata->GetFieldText(EXIF_TABLE[DATE_ROW].field));
    m_exifValues[SIZE_ROW]->ChangeValue(wxString::Format(wxS("%d x %d"), photo->GetWidth(), photo->GetHeight()));
}

// Dropping the metadata along with the texts makes NeedsUpright answer false until ShowExif has
// read a file again.
void ZoltImageEdit::ClearExifFields()
{
    m_metadata.reset();
    for (XMLTextCtrl* value : m_exifValues)
        value->ChangeValue(wxString());
}

// True means the caller may leave the photo: there was nothing to save, the save succeeded, or the
// answer was No. False means stay, after Cancel, after a failed save, or when there are edits but
// no item to save them to. The edits themselves are not undone here.
bool ZoltImageEdit::ConfirmSave()
{
    if (!m_fullEngine.IsLoaded() || !m_fullEngine.IsModified())
        return true;
    if (!m_currentItem)
        return false;
    const wxString question =
        wxString::Format(_("Image %s was modified. Save?"), wxFileName(m_currentItem->GetPath()).GetFullName());
    switch (ShowMessageBox(question, _("Save"), wxYES_NO | wxCANCEL | wxICON_QUESTION, this)) {
    case wxCANCEL:
        return false;
    case wxYES:
        // A save that failed keeps the photo, so the edits are not lost.
        return SaveCurrent();
    default:
        return true;
    }
}

// The strip has already moved its selection when this event arrives, so a refusal has to put it
// back to the photo that is still in the editor.
void ZoltImageEdit::OnStripSelection(wxCommandEvent&)
{
    if (ConfirmSave())
        LoadCurrentPhoto();
    else
        m_strip->SetSelection(m_currentIndex);
}

void ZoltImageEdit::OnPreviousOrNext(wxCommandEvent& event)
{
    if (!m_items || !ConfirmSave())
        return;
    // There is no wrapping round: stepping back from photo 0 gives -1 and ends below, as does
    // stepping past the last one.
    const int index = m_currentIndex + (event.GetId() == ID_PREVIOUS ? -1 : 1);
    if (m_currentIndex < 0 || index < 0 || index >= m_items->GetCount())
        return;
    // The selection has to move first, since LoadCurrentPhoto takes its index from the list and
    // not from an argument.
    m_strip->SetSelection(index);
    LoadCurrentPhoto();
}

void ZoltImageEdit::OnCloseButton(wxCommandEvent&)
{
    // Passing false leaves the close open to a veto, so OnClose can ask about unsaved edits and
    // keep the window.
    Close(false);
}

// A close that cannot be vetoed goes through without the question, and edits not yet saved are
// lost. Skip hands the event on to the default handling, which destroys the window.
void ZoltImageEdit::OnClose(wxCloseEvent& event)
{
    if (event.CanVeto() && !ConfirmSave()) {
        event.Veto();
        return;
    }
    event.Skip();
}

void ZoltImageEdit::OnSize(wxSizeEvent& event)
{
    // While a decision is pending the window must keep its size, because the rectangle and the
    // Apply bar were placed for it. Any new size is answered with the one that was kept.
    if (!m_controlsEnabled) {
        SetSize(m_keptWidth, m_keptHeight);
        return;
    }
    Layout();
    if (m_picture && m_fullEngine.IsLoaded()) {
        int value = 0;
        const float fit = FitZoom(value);
        m_zoomSlider->SetRange(value - 1, 50);
        // The zoom changes only if the slider now lies below the new fit, as after enlarging the
        // window. With the slider at -75 and a new fit of -50, the photo grows to 0.5; a zoom of
        // -20 would be left alone and only the range would move.
        if (m_zoomSlider->GetValue() < value) {
            m_zoomSlider->SetValue(value);
            m_zoom = fit;
            RefreshView();
        } else {
            m_zoomSlider->Refresh();
        }
    }
    m_keptWidth = event.GetSize().x;
    m_keptHeight = event.GetSize().y;
}

void ZoltImageEdit::OnIdle(wxIdleEvent& event)
{
    event.Skip();
    // While a decision is pending every button stays off.
    if (!m_resetButton || !m_controlsEnabled)
        return;
    const bool modified = m_fullEngine.IsLoaded() && m_fullEngine.IsModified();
    // Idle events come very often, so the button is touched only when its state differs; enabling
    // it each time would cause needless repainting.
    if (m_resetButton->IsEnabled() != modified)
        m_resetButton->Enable(modified);
}

// Freezes the window while an Apply or Cancel is awaited and frees it again. The calls have to
// come in pairs: a second false in a row would store the already fixed size limits as the ones to
// restore, and the window could no longer be resized afterwards. Ids without a window are passed
// over.
void ZoltImageEdit::EnableControls(bool enable)
{
    m_controlsEnabled = enable;
    for (int id : DECISION_IDS) {
        if (wxWindow* window = FindWindow(id))
            window->Enable(enable);
    }
    if (m_strip)
        m_strip->Enable(enable);
    if (m_picture)
        m_picture->SetScrollAllowed(enable);
    // GTK cannot take the resize border off a shown window: the size limits
    // hold the frame instead.
    if (!enable) {
        m_keptMinSize = GetMinSize();
        m_keptMaxSize = GetMaxSize();
        m_keptWidth = GetSize().x;
        m_keptHeight = GetSize().y;
        SetSizeHints(GetSize(), GetSize());
    } else {
        SetSizeHints(m_keptMinSize, m_keptMaxSize);
    }
    for (XMLBitmapButton* button : {m_redEyeButton, m_cropButton}) {
        if (button) {
            button->SetSelected(false);
            button->Redraw();
        }
    }
}

// Field values and effect names were turned into text when they were filled in, so both are filled
// again. On the way ShowExif reads the metadata from the file once more, and the effect choice
// goes back to "None".
void ZoltImageEdit::Retranslate()
{
    PhotoWizardBase::Retranslate();
    if (m_currentItem)
        ShowExif(m_currentItem);
    if (m_effectChoice)
        FillEffectChoice();
}

// ---------------------------------------------------------------- commands

void ZoltImageEdit::OnSliderChanged(VDSliderEvent& event)
{
    if (!GetSlider(event.GetId()))
        return;
    BusyScope busy;
    // Straightening moves the pixels beneath a rectangle, so the rectangle is dropped and not
    // carried over by RefreshView.
    if (event.GetId() == ID_STRAIGHTEN)
        m_cropControl.EndCrop();
    if (ApplySlider(m_fullEngine, event.GetId(), event.GetValue()))
        RefreshView();
}

// Runs during a drag and leaves the full engine untouched: the quick engine, filled when the
// slider was pressed, renders just the visible part. The final value reaches the full engine
// through OnSliderChanged.
void ZoltImageEdit::OnSliderTrack(VDSliderEvent& event)
{
    if (!GetSlider(event.GetId()))
        return;
    if (event.GetId() == ID_STRAIGHTEN) {
        // The division by ten has to match the one in ApplySlider, or the picture would jump to
        // another angle when the slider is released.
        const wxBitmap straightened = m_quickEngine.PreviewStraighten(event.GetValue() / 10.0);
        if (straightened.IsOk()) {
            m_cropControl.EndCrop();
            m_picture->PutVisiblePart(straightened);
        }
        return;
    }
    if (ApplySlider(m_quickEngine, event.GetId(), event.GetValue()))
        m_picture->PutVisiblePart(m_quickEngine.GetPreviewBitmap(0, 0));
}

void ZoltImageEdit::OnSliderPressed(wxCommandEvent& event)
{
    // Without Skip the press would stop here and not reach other handlers of the same event.
    event.Skip();
    if (GetSlider(event.GetId()))
        PrepareQuickPreview();
}

// Copies the visible part of the picture at its present zoom into the quick engine, unless the
// copy there was made for the same view. The key is the bitmap's size and the visible rectangle,
// so zooming or scrolling by one pixel calls for a new copy, while pressing a second slider in the
// same view does not.
void ZoltImageEdit::PrepareQuickPreview()
{
    if (!m_picture)
        return;
    const wxSize size = m_picture->GetBitmapSize();
    const wxRect visible = m_picture->GetVisibleRect();
    const int key[6] = {size.x, size.y, visible.x, visible.y, visible.width, visible.height};
    if (std::equal(std::begin(key), std::end(key), std::begin(m_quickKey)))
        return;
    if (!m_fullEngine.CopyViewTo(m_quickEngine, size.x, size.y, visible))
        return;
    // The key is stored only after the copy succeeded; a failed one is therefore tried again at
    // the next press.
    std::copy(std::begin(key), std::end(key), std::begin(m_quickKey));
    ++m_quickBuilds;
}

void ZoltImageEdit::OnZoom(VDSliderEvent& event)
{
    // Reverses the slider's scale: -75 gives 0.25 and 50 gives 1.5. Equal slider values give
    // exactly equal floats, so the plain comparison below is enough to skip repeated events.
    const float zoom = static_cast<float>(event.GetValue() * 0.01 + 1.0);
    if (zoom == m_zoom)
        return;
    m_zoom = zoom;
    RefreshView();
}

void ZoltImageEdit::OnTurn(wxCommandEvent& event)
{
    switch (event.GetId()) {
    case ID_ROTATE_LEFT:
        m_fullEngine.RotateLeft();
        break;
    case ID_ROTATE_RIGHT:
        m_fullEngine.RotateRight();
        break;
    case ID_FLIP_HORIZONTAL:
        m_fullEngine.ToggleMirror();
        break;
    default:
        m_fullEngine.ToggleFlip();
        break;
    }
    m_cropControl.EndCrop();
    RefreshView();
    // A flip leaves the bitmap's size and the visible rectangle as they were, so the key alone
    // would not show that the quick engine's pixels are out of date.
    std::fill(std::begin(m_quickKey), std::end(m_quickKey), 0);
}

void ZoltImageEdit::OnEnhance(wxCommandEvent&)
{
    {
        BusyScope busy;
        m_fullEngine.AutoEnhance();
    }
    ResetSliders();
    RefreshView();
}

// Creates the bar and places it over the picture, but leaves it to the caller to show it and later
// destroy it. Both kinds are centred sideways. In a picture area 450 high, a bar 50 high starts
// 200 below the top when modal and 400 below it otherwise, at the lower edge where it leaves the
// rectangle free.
VDApplyDlg* ZoltImageEdit::ShowApplyDialog(bool modal)
{
    auto* dialog = new VDApplyDlg(this, ID_APPLY_DIALOG, _("VDApplyDlg"), wxDefaultPosition, wxSize(400, 300),
                                  wxRAISED_BORDER | wxFRAME_TOOL_WINDOW | wxFRAME_FLOAT_ON_PARENT);
    const wxPoint origin = m_picture->ClientToScreen(wxPoint(0, 0));
    const wxSize client = m_picture->GetClientSize();
    const wxSize size = dialog->GetSize();
    const int y = modal ? origin.y + (client.y - size.y) / 2 : origin.y + client.y - size.y;
    dialog->Move(origin.x + (client.x - size.x) / 2, y);
    return dialog;
}

// Starts a crop or a red eye correction. The bar is not modal, because the user has to move the
// rectangle while it is up; the answer arrives later in OnApplyRectangle or OnCancelRectangle. In
// a display area of 800 x 600 at the origin, crop starts with 400 x 300 at (200, 150) and red eye
// with 200 x 150 at (300, 225).
void ZoltImageEdit::OnRectangleButton(wxCommandEvent& event)
{
    if (!m_fullEngine.IsLoaded() || m_cropControl.IsActive())
        return;
    EnableControls(false);
    m_applyDialog = ShowApplyDialog(false);
    m_applyDialog->Show();
    const wxRect display = m_picture->GetDisplayRect();
    if (event.GetId() == ID_CROP) {
        m_rectMode = 0;
        BeginRectangleAt(wxRect(display.x + display.width / 4, display.y + display.height / 4, display.width / 2,
                                display.height / 2));
    } else {
        m_rectMode = 1;
        BeginRectangleAt(wxRect(display.x + (display.width / 8) * 3, display.y + (display.height / 8) * 3,
                                display.width / 4, display.height / 4));
    }
}

// Converts a rectangle from window coordinates to pixels of the unscaled photo. Scrolled by 100 at
// zoom 0.5, a left edge at 50 becomes (50 + 100) / 0.5 = 300. For a small picture with a margin of
// 40 and no scrolling, it becomes (50 - 40) / 0.5 = 20. The result is cut to the photo, so a
// rectangle wholly beside it comes back empty.
wxRect ZoltImageEdit::WindowToPicture(const wxRect& rect)
{
    // The scroll position, and the margin that centres a smaller picture.
    const wxRect visible = m_picture->GetVisibleRect();
    const wxRect display = m_picture->GetDisplayRect();
    const int marginX = display.x == 0 ? 0 : display.x - visible.x;
    const int marginY = display.y == 0 ? 0 : display.y - visible.y;
    const wxRect picture(static_cast<int>((rect.x + visible.x - marginX) / m_zoom),
                         static_cast<int>((rect.y + visible.y - marginY) / m_zoom),
                         static_cast<int>(rect.width / m_zoom), static_cast<int>(rect.height / m_zoom));
    return picture.Intersect(wxRect(0, 0, m_fullEngine.GetWidth(), m_fullEngine.GetHeight()));
}

void ZoltImageEdit::EndRectangle()
{
    if (m_applyDialog) {
        // Destroy is used and not delete, because this runs inside the handling of an event from
        // the bar itself; wxWidgets puts off the deletion until that is over.
        m_applyDialog->Destroy();
        m_applyDialog = nullptr;
    }
    m_cropControl.EndCrop();
}

void ZoltImageEdit::OnApplyRectangle(wxCommandEvent&)
{
    if (!m_cropControl.IsActive())
        return;
    // The rectangle has to be read before EndRectangle, which takes it down.
    const wxRect rect = WindowToPicture(m_cropControl.GetCrop());
    EndRectangle();
    // A rectangle that missed the photo changes nothing, but the controls are still given back
    // below.
    if (!rect.IsEmpty()) {
        BusyScope busy;
        if (m_rectMode == 1) {
            m_fullEngine.RemoveRedEyes(rect);
            // Red eye correction changes pixels without changing the picture's size, so the quick
            // preview's key has to be forgotten by hand.
            std::fill(std::begin(m_quickKey), std::end(m_quickKey), 0);
        } else {
            m_fullEngine.Crop(rect);
        }
        SetSliderSilently(ID_STRAIGHTEN, 0);
        RefreshView();
    }
    GiveKeysBackAfterRectangle();
}

void ZoltImageEdit::OnCancelRectangle(wxCommandEvent&)
{
    if (!m_cropControl.IsActive())
        return;
    EndRectangle();
    // The engine was not changed, so repainting the existing bitmap is enough to wipe the
    // rectangle away.
    m_picture->Refresh();
    GiveKeysBackAfterRectangle();
}

void ZoltImageEdit::GiveKeysBackAfterRectangle()
{
    // The controls have to be enabled before the focus is set, since a disabled button cannot take
    // it.
    EnableControls(true);
    // The window manager gives the keyboard of the Apply bar that went to
    // a window of its choosing, the main window behind as often as not: it
    // stays here, on the tool that drew the rectangle.
    Raise();
    if (wxWindow* tool = FindWindow(m_rectMode == 1 ? ID_RED_EYE : ID_CROP))
        tool->SetFocus();
}

void ZoltImageEdit::OnEffect(wxCommandEvent&)
{
    // Position 0 is "None", so the third effect, at position 3, is m_effects[2]. "None" gives -1
    // and no selection gives -2; both end here, as does an effect without a function.
    const int index = m_effectChoice->GetSelection() - 1;
    if (index < 0 || index >= static_cast<int>(m_effects.size()) || !m_effects[index]->function)
        return;
    {
        // The effect is applied to the full engine and shown before the question, so the user
        // judges the real result. OK then commits it, and any other answer undoes it and draws the
        // picture again.
        BusyScope busy;
        (m_fullEngine.*(m_effects[index]->function))();
        RefreshView();
    }
    EnableControls(false);
    VDApplyDlg* dialog = ShowApplyDialog(true);
    const int result = dialog->ShowModal();
    dialog->Destroy();
    EnableControls(true);
    if (result == wxID_OK) {
        BusyScope busy;
        m_fullEngine.CommitEffect();
        ResetSliders();
    } else {
        m_fullEngine.UndoEffect();
        RefreshView();
    }
    // The choice works as a command and not as a lasting setting, so it returns to "None" after
    // either answer.
    m_effectChoice->SetSelection(0);
}

void ZoltImageEdit::OnResize(wxCommandEvent&)
{
    if (!m_fullEngine.IsLoaded())
        return;
    ResizeImageDlg dialog(wxSize(m_fullEngine.GetWidth(), m_fullEngine.GetHeight()), this, ID_RESIZE,
                          _("Resize Image"), wxDefaultPosition, wxSize(400, 300),
                          wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
    if (dialog.ShowModal() == wxID_OK)
        ResizeTo(dialog.GetWidth(), dialog.GetHeight());
}

// Sizes below 1 are ignored. The zoom stays as it is, so the photo changes its size on screen too:
// 2400 pixels wide at 0.25 show as 600, and after resizing to 1200 they show as 300.
void ZoltImageEdit::ResizeTo(int width, int height)
{
    if (!m_fullEngine.IsLoaded() || width < 1 || height < 1)
        return;
    BusyScope busy;
    m_fullEngine.Resize(width, height);
    SetSliderSilently(ID_STRAIGHTEN, 0);
    RefreshView();
}

void ZoltImageEdit::OnReset(wxCommandEvent&)
{
    // Loading the same photo again throws the edits away; ConfirmSave is not asked here.
    LoadCurrentPhoto();
}

// ------------------------------------------------------------------ saving

bool ZoltImageEdit::NeedsUpright() const
{
    // Turns that an earlier Save As already took into the engine count as well, as the photo's own
    // file still lacks them. In EXIF, orientation 1 means upright, so only a higher value needs
    // correcting once the picture has been turned. Without metadata the answer is false.
    const bool reoriented = m_reoriented || m_fullEngine.IsReoriented();
    return reoriented && m_metadata && m_metadata->orientation > 1;
}

void ZoltImageEdit::ReportWriteFailure(const wxString& path, const WriteFailureWatch& watch)
{
    ShowMessageBox(wxString::Format(_("The photo %s could not be saved: %s. Nothing was changed."), path,
                                    watch.DescribeCause(path)),
                   _("Error"), wxOK | wxICON_ERROR, this);
}

// Writes the edited picture to the current photo and makes it the new starting point. If the write
// fails, the engine and both flags stay as they were, so the user can try again or use Save As.
bool ZoltImageEdit::SaveCurrent()
{
    if (!m_currentItem || !m_fullEngine.IsLoaded() || !m_currentItem->LoadFullImage())
        return false;
    // Width and height change places only if the turns since the last save to this file are odd in
    // total. One quarter turn, a Save As and another quarter turn give true and true, hence no
    // swap: the picture now stands at a half turn.
    const bool swapSizes = (m_fullEngine.GetQuarterTurns() % 2 == 1) != m_oddTurns;
    {
        BusyScope busy;
        // The watch is created before the write starts, so that it can describe the cause if the
        // write fails.
        const WriteFailureWatch watch;
        if (!m_currentItem->SaveEditedImage(m_fullEngine.GetPreview(), NeedsUpright(), swapSizes)) {
            ReportWriteFailure(m_currentItem->GetPath(), watch);
            return false;
        }
    }
    wxImage result;
    m_fullEngine.TakeResult(result);
    // The held file now holds these pixels with fitting segments.
    m_reoriented = false;
    m_oddTurns = false;
    m_strip->Refresh();
    ResetSliders();
    // The metadata is read again from the file just written, so that NeedsUpright judges the next
    // edits by the new orientation and not by the old one.
    ShowExif(m_currentItem);
    return true;
}

// Joins the rows into the form wxFileDialog expects, with description and pattern separated by
// bars: "JPEG files (*.jpg)|*.jpg|BMP files (*.bmp)|*.bmp" and so on. Each row is translated as a
// whole, so a translation has to keep its bar and pattern.
wxString ZoltImageEdit::GetSaveWildcard()
{
    wxString wildcard;
    for (const SaveFormat& format : SaveFormatTable) {
        if (!wildcard.empty())
            wildcard += wxS("|");
        wildcard += wxGetTranslation(format.filter);
    }
    return wildcard;
}

bool ZoltImageEdit::SaveAs(const wxString& path, int filterIndex)
{
    if (filterIndex < 0 || filterIndex >= static_cast<int>(std::size(SaveFormatTable)))
        return false;
    wxFileName target(path);
    // The chosen type decides the extension, whatever was typed: "trip.png" with the JPEG filter
    // is saved as "trip.jpg".
    target.SetExt(SaveFormatTable[filterIndex].extension);
    if (!m_currentItem || !m_fullEngine.IsLoaded() || !m_currentItem->LoadFullImage())
        return false;
    const bool jpeg = filterIndex == 0;
    const bool oddTurns = m_fullEngine.GetQuarterTurns() % 2 == 1;
    const WriteFailureWatch watch;
    // The copy is built from the photo's held file with the engine's pixels, and the edited photo
    // remains the current one. Correcting the orientation is asked for only when the target is a
    // JPEG.
    std::unique_ptr<JPEGFile> copy = m_currentItem->GetFullImageFile()->MakeEdited(
        m_fullEngine.GetPreview(), jpeg && NeedsUpright(), oddTurns != m_oddTurns);
    {
        BusyScope busy;
        if (!copy || !copy->Save(target.GetFullPath())) {
            ReportWriteFailure(target.GetFullPath(), watch);
            return false;
        }
    }
    // The current photo's own file did not get these turns, so they are noted for later saves
    // before TakeResult is called. The comparison adds up odd turns: one quarter turn sets
    // m_oddTurns, and a further one with a second Save As clears it again.
    if (m_fullEngine.IsReoriented()) {
        m_reoriented = true;
        m_oddTurns = m_oddTurns != oddTurns;
    }
    wxImage result;
    m_fullEngine.TakeResult(result);
    // Without a registry or a library node of the right type the file is still saved; it is just
    // not added to the library.
    if (NodeRegistry* registry = GetNodeRegistry()) {
        if (auto* library = dynamic_cast<NodeDB*>(registry->GetLibraryNode()))
            library->AddPhotoFile(target.GetFullPath(), false);
    }
    ResetSliders();
    return true;
}

void ZoltImageEdit::OnSave(wxCommandEvent&)
{
    SaveCurrent();
}

void ZoltImageEdit::OnSaveAs(wxCommandEvent&)
{
    wxFileDialog chooser(this, _("Save file"), wxString(), wxString(), GetSaveWildcard(),
                         wxFD_SAVE | wxFD_OVERWRITE_PROMPT, wxDefaultPosition, wxDefaultSize, wxS("filedlg"));
    // The wildcard was built from SaveFormatTable row by row, so the dialog's filter index can be
    // used directly as a row of that table.
    if (chooser.ShowModal() == wxID_OK)
        SaveAs(chooser.GetPath(), chooser.GetFilterIndex());
}
