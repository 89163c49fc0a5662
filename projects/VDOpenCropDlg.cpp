/*
 * Shows one picked photo as an editable working picture and saves the result as a new file. A
 * photo from the list is copied into m_image by SetImage; turns and crops replace m_image, and
 * UpdateView scales it by m_zoom into the view, so the shown bitmap is always derived and never
 * edited itself. Placing a rectangle is a mode of its own: OnCrop locks the other controls and
 * opens the apply dialog, and OnApplyCrop or OnCancelCrop ends the mode and unlocks them. OnOK
 * reserves a file name, writes the result and reports it to the parent.
 */
#include "projects/VDOpenCropDlg.h"

#include "core/AppEvents.h"
#include "core/CIPhoto.h"
#include "core/ContentList.h"
#include "core/PictureSizing.h"
#include "core/ReplacingFileStream.h"
#include "core/UserInterface.h"
#include "projects/ProjectControls.h"
#include "projects/ProjectGraphics.h"
#include "projects/ScrapBookCropView.h"
#include "ui/VDApplyDlg.h"
#include "ui/VDBitmapSizer.h"
#include "ui/VDImgTable.h"
#include "ui/VDSlider.h"
#include "ui/VDSliderEvent.h"
#include "ui/XMLBitmapButton.h"
#include "ui/wxTrnspStaticText.h"
#include "views/ThumbnailStrip.h"

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>

#include <algorithm>
#include <cerrno>
#include <ctime>

wxIMPLEMENT_CLASS(VDOpenCropDlg, PhotoWizardBase);

// The two strip events lead to the same handler, which reads the current item from the list rather
// than from the event. The apply dialog's events are taken from any id, so their handlers first
// check that a crop is active. The zoom slider is missing here because CreateControls binds it at
// run time.
wxBEGIN_EVENT_TABLE(VDOpenCropDlg, PhotoWizardBase)
    EVT_BUTTON(VDOpenCropDlg::ID_OK, VDOpenCropDlg::OnOK)
    EVT_BUTTON(VDOpenCropDlg::ID_CANCEL, VDOpenCropDlg::OnCancel)
    EVT_CLOSE(VDOpenCropDlg::OnClose)
    EVT_COMMAND(VDOpenCropDlg::ID_FRAME, wxEVT_CONTENT_ITEM_ACTIVATED, VDOpenCropDlg::OnStripSelection)
    EVT_COMMAND(VDOpenCropDlg::ID_FRAME, wxEVT_CONTENT_SELECTION_CHANGED, VDOpenCropDlg::OnStripSelection)
    EVT_COMMAND(VDOpenCropDlg::ID_TEMPLATES, wxEVT_BITMAP_LIST_SELECTED, VDOpenCropDlg::OnTemplateSelected)
    EVT_BUTTON(VDOpenCropDlg::ID_CROP, VDOpenCropDlg::OnCrop)
    EVT_BUTTON(VDOpenCropDlg::ID_ROTATE_LEFT, VDOpenCropDlg::OnTurn)
    EVT_BUTTON(VDOpenCropDlg::ID_ROTATE_RIGHT, VDOpenCropDlg::OnTurn)
    EVT_BUTTON(VDOpenCropDlg::ID_FLIP_VERTICAL, VDOpenCropDlg::OnTurn)
    EVT_BUTTON(VDOpenCropDlg::ID_FLIP_HORIZONTAL, VDOpenCropDlg::OnTurn)
    EVT_COMMAND(wxID_ANY, wxEVT_APPLY_DLG_APPLY, VDOpenCropDlg::OnApplyCrop)
    EVT_COMMAND(wxID_ANY, wxEVT_APPLY_DLG_CANCEL, VDOpenCropDlg::OnCancelCrop)
wxEND_EVENT_TABLE()

namespace {

const wxChar* const TIMELINE = wxS("TimeLine");
// What the fitted picture leaves free of the view row.
const int kFitBorder = 15;

// The key serves both as the control's key and as the text to translate. An empty container
// selects the constructor that takes none.
wxTrnspStaticText* Label(wxWindow* parent, const wxString& key, const wxString& container = wxString())
{
    if (container.empty())
        return new wxTrnspStaticText(parent, VDOpenCropDlg::ID_LABEL, key, wxGetTranslation(key), wxDefaultPosition,
                                     wxDefaultSize, 0, wxS("staticText"));
    return new wxTrnspStaticText(parent, VDOpenCropDlg::ID_LABEL, key, wxGetTranslation(key), container,
                                 wxDefaultPosition, wxDefaultSize, 0, wxS("staticText"));
}

} // namespace

// The generator is seeded with whole seconds, so two windows opened within the same second draw
// the same numbers. OnOK copes with that, since a name already taken just leads to another draw.
VDOpenCropDlg::VDOpenCropDlg(wxWindow* parent, const wxString& folder, bool templateMode, ContentList* items,
                             const wxString& name)
    : m_folder(folder), m_templateMode(templateMode),
      m_random(static_cast<std::mt19937::result_type>(std::time(nullptr)))
{
    // The list has to be set before Create, which ends by loading the current photo from it.
    SetItems(items, 1, true);
    Create(parent, name);
}

VDOpenCropDlg::~VDOpenCropDlg() = default;

// Builds the window in a fixed order: the templates folder must be known before CreateControls
// hands it to the template table, and the layout must be done before the first photo is loaded.
bool VDOpenCropDlg::Create(wxWindow* parent, const wxString& name)
{
    const long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxFRAME_TOOL_WINDOW |
                       wxFRAME_FLOAT_ON_PARENT;
    if (!PhotoWizardBase::Create(parent, ID_FRAME, wxS("Select image"), _("Select image"), wxDefaultPosition,
                                 wxSize(800, 600), style, name))
        return false;
    SetEditorBackground(this);
    m_templatesFolder = GraphicsSubFolder(wxS("SBTemplates"));
    CreateControls();
    m_sizer->SetSizeHints(this);
    // Kept because EnableEditing overwrites the minimum size while a crop is placed and needs this
    // value to restore it.
    m_minSize = GetMinSize();
    Centre(wxBOTH);
    Layout();
    PushBitmapSizerHandlers(this);
    SetDefaultButtons(ID_OK, ID_CANCEL, true);
    // Has to follow Layout: the photo is fitted to the size of m_viewRow, which the sizers have
    // only set by then.
    LoadCurrentPhoto();
    return true;
}

// Each button made here also enters m_editButtons, so EnableEditing locks it during a crop without
// further code. The untranslated tip is passed along as the key beside its translation.
XMLBitmapButton* VDOpenCropDlg::ToolButton(int id, const wxString& picture, const wxString& tip)
{
    auto* button = new XMLBitmapButton(this, id, ProjectGraphic(picture), wxDefaultPosition, TIMELINE);
    button->SetToolTipText(tip, wxGetTranslation(tip));
    m_editButtons.push_back(button);
    return button;
}

wxSizer* VDOpenCropDlg::CreateRectangleTools()
{
    auto* column = new VDBitmapSizer(wxVERTICAL, this, wxS("Workshop"));
    column->Add(Label(this, wxS("Prepare"), wxS("Workshop")), 0, wxALIGN_CENTER_HORIZONTAL | wxTOP | wxBOTTOM, 5);
    column->Add(Label(this, wxS("Crop Photo")), 0, wxTOP | wxBOTTOM, 5);
    column->Add(ToolButton(ID_CROP, wxS("act_btn_crop.png"), wxS("Crop photo")), 0,
                wxALIGN_CENTER_HORIZONTAL | wxBOTTOM, 5);
    // One row per pair of buttons. The ids are the ones OnTurn switches on, so a new action needs
    // an entry in the event table and a case there too.
    const struct
    {
        const wxChar* title;
        int first;
        const wxChar* firstPicture;
        const wxChar* firstTip;
        int second;
        const wxChar* secondPicture;
        const wxChar* secondTip;
    } groups[] = {{wxS("Rotate Photo"), ID_ROTATE_LEFT, wxS("wiz_btn_rotateleft.png"), wxS("Rotate photo left"),
                   ID_ROTATE_RIGHT, wxS("wiz_btn_rotateright.png"), wxS("Rotate photo right")},
                  {wxS("Flip Photo"), ID_FLIP_VERTICAL, wxS("wiz_btn_flipV.png"), wxS("Flip photo vertically"),
                   ID_FLIP_HORIZONTAL, wxS("wiz_btn_flipH.png"), wxS("Flip photo horizontally")}};
    for (const auto& group : groups) {
        auto* box = new wxBoxSizer(wxVERTICAL);
        box->Add(Label(this, group.title), 0, wxTOP | wxBOTTOM, 5);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(ToolButton(group.first, group.firstPicture, group.firstTip), 0, wxALIGN_CENTER_VERTICAL);
        row->Add(ToolButton(group.second, group.secondPicture, group.secondTip), 0, wxALIGN_CENTER_VERTICAL);
        box->Add(row);
        column->Add(box, 0, wxALIGN_CENTER_HORIZONTAL);
    }
    return column;
}

// Template mode has no crop, turn or flip buttons, so the crop mode and EnableEditing are not
// entered from this window's own controls; choosing a template is what enables OK.
wxSizer* VDOpenCropDlg::CreateTemplateTools()
{
    auto* column = new VDBitmapSizer(wxVERTICAL, this, wxS("Workshop"));
    column->Add(Label(this, wxS("Crop Templates")), 0, wxALIGN_CENTER_HORIZONTAL);
    m_templateTable = new VDImgTable(this, m_templatesFolder, ID_TEMPLATES, 1, 80, wxS("*.png"), wxDefaultPosition,
                                     wxSize(120, -1), wxVSCROLL | wxSUNKEN_BORDER);
    column->Add(m_templateTable, 1, wxEXPAND | wxFIXED_MINSIZE | wxBOTTOM, 5);
    return column;
}

void VDOpenCropDlg::CreateControls()
{
    auto* main = new VDBitmapSizer(wxVERTICAL, this, wxS("ExtFrame"));
    m_sizer->Add(main, 1, wxEXPAND);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(230, 5, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
    main->Add(top, 0, wxEXPAND);

    auto* middle = new wxBoxSizer(wxHORIZONTAL);
    m_viewRow = new wxBoxSizer(wxHORIZONTAL);
    m_view = new ScrapBookCropView(this, ID_VIEW, wxNullBitmap, wxDefaultPosition, wxSize(600, 450));
    m_view->SetBackgroundColour(main->GetBackgroundColour().IsOk() ? main->GetBackgroundColour()
                                                                   : GetBackgroundColour());
    m_viewRow->Add(m_view, 1, wxEXPAND | wxFIXED_MINSIZE | wxBOTTOM, 5);
    middle->Add(m_viewRow, 1, wxEXPAND);
    middle->Add(m_templateMode ? CreateTemplateTools() : CreateRectangleTools(), 0, wxEXPAND | wxBOTTOM, 5);
    main->Add(middle, 1, wxEXPAND);

    auto* bar = new VDBitmapSizer(wxHORIZONTAL, this, wxS("ExtFrameBottomPanel"));
    const wxString zoomLabel = _("Image Zoom:");
    bar->Add(new wxTrnspStaticText(this, ID_LABEL, zoomLabel, zoomLabel, wxDefaultPosition, wxDefaultSize, 0,
                                   wxS("staticText")),
             0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 5);
    // The range of -99 to 99 stands for percent away from full size, so OnZoom gets factors from
    // 0.01 to 1.99 and never zero, by which OnApplyCrop divides.
    m_zoomSlider = new VDSlider(this, ID_ZOOM, ProjectGraphic(wxS("slider_edit_zoom.png")),
                                ProjectGraphic(wxS("slider_edit_zoom_handle.png")), -99, 99, 16, 16);
    bar->Add(m_zoomSlider, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 5);
    bar->Add(5, 5, 1);
    const wxChar* bottom = wxS("wiz_btn_bottom.png");
    auto* cancel = new XMLBitmapButton(this, ID_CANCEL, ProjectGraphic(bottom), wxS("Cancel"), _("Cancel"),
                                       wxS("Dialogs"));
    bar->Add(cancel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_okButton = new XMLBitmapButton(this, ID_OK, ProjectGraphic(bottom), wxS("OK"), _("OK"), wxS("Dialogs"));
    // OK stays off until there is something to save: SetImage enables it in rectangle mode,
    // OnTemplateSelected in template mode.
    m_okButton->SetDisabled(true);
    // Cancel and OK join the tool buttons so that a placed rectangle must be applied or cancelled
    // before the window can be left through them.
    m_editButtons.push_back(cancel);
    m_editButtons.push_back(m_okButton);
    bar->Add(m_okButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    main->Add(bar, 0, wxEXPAND);

    // Both events go to one handler, so the picture follows the thumb during the drag as well as
    // after it.
    Bind(wxEVT_VDSLIDER_CHANGED, &VDOpenCropDlg::OnZoom, this, ID_ZOOM);
    Bind(wxEVT_VDSLIDER_THUMBTRACK, &VDOpenCropDlg::OnZoom, this, ID_ZOOM);
    m_view->Bind(wxEVT_SIZE, &VDOpenCropDlg::OnViewSize, this);
    m_crop.Attach(m_view);
}

// The size is taken from the row, not the view, less the border in both directions: a row of 600 x
// 450 gives a box of 585 x 435. It means something only after a layout.
wxSize VDOpenCropDlg::GetFitBox() const
{
    const wxSize row = m_viewRow->GetSize();
    return wxSize(row.x - kFitBorder, row.y - kFitBorder);
}

// If the list has no current item, the first one is selected. An empty list, an item that is not a
// CIPhoto or a photo that fails to load leaves the working picture as it was.
void VDOpenCropDlg::LoadCurrentPhoto()
{
    if (!m_items || m_items->GetCount() == 0)
        return;
    int index = m_items->GetCurrent();
    if (index < 0) {
        m_strip->SetSelection(0);
        index = 0;
    }
    auto* photo = dynamic_cast<CIPhoto*>(m_items->GetItem(index));
    if (!photo || !photo->LoadFullImage() || !photo->GetFullImage())
        return;
    SetImage(*photo->GetFullImage());
}

void VDOpenCropDlg::OnStripSelection(wxCommandEvent& WXUNUSED(event))
{
    LoadCurrentPhoto();
}

void VDOpenCropDlg::OnContentListUpdated(wxCommandEvent& event)
{
    PhotoWizardBase::OnContentListUpdated(event);
    // Only a window still without a picture takes one from the updated list; otherwise the user's
    // turns and crops would be lost on each update.
    if (!m_image.IsOk() && m_items && m_items->GetCount() > 0) {
        m_strip->SetSelection(0);
        LoadCurrentPhoto();
    }
}

void VDOpenCropDlg::SetImage(const wxImage& image)
{
    m_crop.EndCrop();
    // A deep copy, so the working picture shares no pixels with the photo in the list.
    m_image = image.Copy();
    const wxSize box = GetFitBox();
    const wxSize fitted = FitSizeToBox(m_image.GetWidth(), m_image.GetHeight(), box.x, box.y, true);
    // The zoom comes from the widths alone and is used for both directions. A photo 1600 wide
    // fitted to 600 gives 0.375, and the slider is set to -62, cut from -62.5. m_zoom keeps the
    // exact value until OnZoom next reads the slider. An empty width falls back to 1.0.
    m_zoom = m_image.GetWidth() > 0 && fitted.x > 0 ? static_cast<float>(fitted.x) / m_image.GetWidth() : 1.0f;
    m_zoomSlider->SetValue(static_cast<int>((m_zoom - 1.0) * 100));
    m_view->Scroll(0, 0);
    if (!m_templateMode)
        m_okButton->SetDisabled(false);
    UpdateView();
}

// Scales from m_image each time, so zooming out and back in loses no detail. A crop in progress is
// ended before the bitmap changes and started again with the same rectangle, because it paints
// from a copy of what the view showed.
void VDOpenCropDlg::UpdateView()
{
    if (!m_image.IsOk())
        return;
    // Scaling needs at least one pixel each way: 50 pixels at zoom 0.01 would otherwise be cut to
    // 0.
    const int width = std::max(1, static_cast<int>(m_image.GetWidth() * m_zoom));
    const int height = std::max(1, static_cast<int>(m_image.GetHeight() * m_zoom));
    const bool cropping = m_crop.IsActive();
    const wxRect rect = m_crop.GetCrop();
    if (cropping)
        m_crop.EndCrop();
    m_view->SetBitmap(wxBitmap(m_image.Scale(width, height, wxIMAGE_QUALITY_NORMAL)), false);
    if (cropping && rect.width >= 1 && rect.height >= 1)
        StartCrop(rect);
}

void VDOpenCropDlg::StartCrop(const wxRect& rect)
{
    const wxRect display = m_view->GetDisplayRect();
    // The crop paints what the view shows inside its bounds.
    const wxRect visible = m_view->GetVisibleRect().Intersect(wxRect(wxPoint(0, 0), m_view->GetBitmapSize()));
    const wxBitmap content = visible.IsEmpty() ? wxBitmap() : m_view->GetBitmap().GetSubBitmap(visible);
    m_crop.BeginCrop(rect, display.x, display.y, display.width, display.height, 128, 3, content);
}

void VDOpenCropDlg::OnZoom(wxCommandEvent& WXUNUSED(event))
{
    m_zoom = static_cast<float>(m_zoomSlider->GetValue() * 0.01 + 1.0);
    UpdateView();
}

// A resize redraws at the current zoom; only SetImage fits the picture anew. Skip lets the view's
// own size handling run as well.
void VDOpenCropDlg::OnViewSize(wxSizeEvent& event)
{
    UpdateView();
    event.Skip();
}

void VDOpenCropDlg::OnTemplateSelected(wxCommandEvent& event)
{
    if (!m_image.IsOk())
        return;
    m_view->SetTemplate(event.GetString());
    m_okButton->SetDisabled(false);
}

// Refused during a crop, since the rectangle was placed on the picture as it stood. The zoom is
// kept, so a turned picture is not fitted again and may reach past the view.
void VDOpenCropDlg::OnTurn(wxCommandEvent& event)
{
    if (!m_image.IsOk() || m_crop.IsActive())
        return;
    switch (event.GetId()) {
    case ID_ROTATE_LEFT:
        m_image = m_image.Rotate90(false);
        break;
    case ID_ROTATE_RIGHT:
        m_image = m_image.Rotate90(true);
        break;
    case ID_FLIP_VERTICAL:
        m_image = m_image.Mirror(false);
        break;
    // Stands for ID_FLIP_HORIZONTAL, the only other id the event table sends here.
    default:
        m_image = m_image.Mirror(true);
        break;
    }
    UpdateView();
}

// Turning editing on also enables OK without a check. That holds because OnCrop, which starts the
// locked state, demands a picture first.
void VDOpenCropDlg::EnableEditing(bool on)
{
    m_zoomSlider->Enable(on);
    for (XMLBitmapButton* button : m_editButtons)
        button->SetDisabled(!on);
    m_strip->Enable(on);
    m_view->SetScrollAllowed(on);
    // While a rectangle is placed the frame keeps its size.
    if (on) {
        SetMinSize(m_minSize);
        SetMaxSize(wxDefaultSize);
    } else {
        // Equal minimum and maximum sizes pin the frame. The rectangle is held in view pixels, so
        // a resize would shift the picture beneath it.
        SetMinSize(GetSize());
        SetMaxSize(GetSize());
    }
}

void VDOpenCropDlg::CreateApplyDlg()
{
    m_applyDialog = new VDApplyDlg(this, ID_APPLY_DIALOG, _("VDApplyDlg"), wxDefaultPosition, wxSize(400, 300),
                                   wxRAISED_BORDER | wxFRAME_TOOL_WINDOW | wxFRAME_FLOAT_ON_PARENT);
    const wxPoint origin = m_view->ClientToScreen(wxPoint(0, 0));
    const wxSize client = m_view->GetClientSize();
    const wxSize size = m_applyDialog->GetSize();
    // Centred across the view with its lower edge on the view's, in screen coordinates. For a 600
    // x 450 view and a 400 x 300 dialog the offset is 100, 150.
    m_applyDialog->Move(origin.x + (client.x - size.x) / 2, origin.y + client.y - size.y);
}

// Runs while an event from the dialog is being handled, so the dialog goes through Destroy rather
// than delete. Clearing the pointer makes a second call harmless.
void VDOpenCropDlg::CloseApplyDlg()
{
    if (m_applyDialog) {
        m_applyDialog->Destroy();
        m_applyDialog = nullptr;
    }
}

void VDOpenCropDlg::OnCrop(wxCommandEvent& WXUNUSED(event))
{
    if (!m_image.IsOk() || m_crop.IsActive())
        return;
    EnableEditing(false);
    CreateApplyDlg();
    m_applyDialog->Show();
    const wxRect display = m_view->GetDisplayRect();
    // The first rectangle is the middle half of the display area: 600 x 450 at the origin gives
    // 300 x 225 at 150, 112.
    StartCrop(wxRect(display.x + display.width / 4, display.y + display.height / 4, display.width / 2,
                     display.height / 2));
}

// Turns the rectangle from view pixels into picture pixels and cuts m_image to it. The rectangle,
// scroll position and margins must all be read before the crop ends and the view is redrawn.
void VDOpenCropDlg::OnApplyCrop(wxCommandEvent& WXUNUSED(event))
{
    if (!m_crop.IsActive())
        return;
    const wxRect rect = m_crop.GetCrop();
    int scrollX = 0;
    int scrollY = 0;
    m_view->GetViewStart(&scrollX, &scrollY);
    const wxPoint margins = m_view->GetMargins();
    // Scrolling is added and the margin around the picture taken off before the zoom is divided
    // out. With x 120, no scroll, margin 20 and zoom 0.5 the cut starts at 200.
    int x = static_cast<int>((rect.x + scrollX - margins.x) / m_zoom);
    int y = static_cast<int>((rect.y + scrollY - margins.y) / m_zoom);
    int width = static_cast<int>(rect.width / m_zoom);
    int height = static_cast<int>(rect.height / m_zoom);
    // Past the picture's left or top the cut starts at its edge, keeping its
    // size; past the right or bottom it ends there.
    x = std::max(x, 0);
    y = std::max(y, 0);
    // The width is limited after x has been raised to 0. From x 200 in a picture 400 wide, a cut
    // of 300 becomes 200; one wholly past the edge becomes zero or negative and leaves the picture
    // uncut.
    width = std::min(width, m_image.GetWidth() - x);
    height = std::min(height, m_image.GetHeight() - y);
    // Ended before UpdateView, which would otherwise take the crop as still running and start it
    // again on the cut picture.
    m_crop.EndCrop();
    CloseApplyDlg();
    if (width > 0 && height > 0)
        m_image = m_image.GetSubImage(wxRect(x, y, width, height));
    UpdateView();
    EnableEditing(true);
}

void VDOpenCropDlg::OnCancelCrop(wxCommandEvent& WXUNUSED(event))
{
    if (!m_crop.IsActive())
        return;
    m_crop.EndCrop();
    CloseApplyDlg();
    m_view->Refresh();
    EnableEditing(true);
}

// The view writes the template cut-out itself. In rectangle mode Commit is reached only if the
// stream opened and the JPEG was encoded; wxLogNull keeps the library's own error messages back,
// as OnOK shows one.
bool VDOpenCropDlg::WriteResult(const wxString& path)
{
    if (m_templateMode)
        return m_view->SaveCropped(path);
    if (!m_image.IsOk())
        return false;
    wxLogNull quiet;
    ReplacingFileStream out(path);
    return out.IsOk() && m_image.SaveFile(out, wxBITMAP_TYPE_JPEG) && out.Commit();
}

void VDOpenCropDlg::OnOK(wxCommandEvent& WXUNUSED(event))
{
    const wxString extension = m_templateMode ? wxS("png") : wxS("jpg");
    // A name is taken by creating the file, so no other writer can have it.
    m_savedPath.clear();
    // Numbers are drawn at random, not counted up, giving names from SBImage0 to SBImage32767.
    std::uniform_int_distribution<int> numbers(0, 32767);
    for (int attempt = 0; attempt < NAME_TRIES; ++attempt) {
        const wxString path =
            wxFileName(m_folder, wxString::Format(wxS("SBImage%d"), numbers(m_random)), extension).GetFullPath();
        const int error = CreateNewFile(path);
        if (error == 0) {
            m_savedPath = path;
            break;
        }
        // Only a name already in use is worth another try; any other error, such as a folder that
        // cannot be written to, would meet the next name as well.
        if (error != EEXIST)
            break;
    }
    if (!m_savedPath.empty() && !WriteResult(m_savedPath)) {
        // The file was created just to hold the name, so after a failed write it is removed rather
        // than left behind as a useless picture.
        wxRemoveFile(m_savedPath);
        m_savedPath.clear();
    }
    if (m_savedPath.empty())
        ShowMessageBox(_("Error saving file"), _("Error"), wxOK | wxCENTRE);
    Report(m_savedPath);
    // An unforced close can be vetoed, so OnClose sends its empty report and the window stays
    // alive until the parent acts.
    Close(false);
}

// Queued, not processed at once, so the parent deletes this window after the running handler has
// returned, not in the middle of it. Without a parent nothing is sent.
void VDOpenCropDlg::Report(const wxString& path)
{
    if (wxWindow* parent = GetParent()) {
        auto* report = new wxCommandEvent(wxEVT_CROPPED_IMAGE_READY, 0);
        report->SetString(path);
        report->SetEventObject(this);
        wxQueueEvent(parent->GetEventHandler(), report);
    }
}

void VDOpenCropDlg::OnCancel(wxCommandEvent& WXUNUSED(event))
{
    Close(false);
}

void VDOpenCropDlg::OnClose(wxCloseEvent& event)
{
    // The owner deletes the window at its report; a forced close (the
    // program ending) cannot wait for that.
    Report(wxString());
    if (event.CanVeto())
        event.Veto();
    else
        Destroy();
}
