/*
 * Shows the current photo of a content list, with zoom, panning, rotation and a status text.
 * GetFullImage returns the photo's full picture or starts a background load; the result arrives in
 * TakeFullImage, which lays the view out again. SetZoom turns the zoom value into a scaled bitmap,
 * ApplyZoom sets scroll bars and cursor to suit, and OnPaint draws what is ready without starting
 * a load. The zoom value lives in the toolbar's slider if there is one, else in the control's own
 * fields, so it is reached through the GetZoom and SetZoom accessors.
 */
#include "views/SinglePhotoControl.h"

#include "core/CIPhoto.h"
#include "core/ContentList.h"
#include "core/JPEGFile.h"
#include "core/PictureSizing.h"
#include "core/ZoltNode.h"
#include "ui/SkinGraphics.h"
#include "ui/VDBitmapButton.h"
#include "ui/VDSlider.h"
#include "ui/VDSliderEvent.h"
#include "views/FullImageThread.h"
#include "views/ViewFunctions.h"

#include <wx/brush.h>
#include <wx/dcbuffer.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// 1024 x 1024, so the limit of 8 in GetZoomFactor means 8388608 pixels.
const long long MEGAPIXEL = 1048576;
const int DEFAULT_SIDE = 320;
const int CURSOR_HOT_SPOT = 5;
// The side of the thumbnails the lists' loaders make.
const int THUMBNAIL_SIDE = 320;

} // namespace

wxIMPLEMENT_CLASS(SinglePhotoControl, wxScrolledWindow);

wxBEGIN_EVENT_TABLE(SinglePhotoControl, wxScrolledWindow)
    EVT_PAINT(SinglePhotoControl::OnPaint)
    EVT_ERASE_BACKGROUND(SinglePhotoControl::OnEraseBackground)
    EVT_SIZE(SinglePhotoControl::OnSize)
    EVT_MENU(SinglePhotoControl::ID_NEXT, SinglePhotoControl::OnNext)
    EVT_MENU(SinglePhotoControl::ID_PREVIOUS, SinglePhotoControl::OnPrevious)
    EVT_MENU(SinglePhotoControl::ID_ACTUAL_SIZE, SinglePhotoControl::OnActualSize)
    EVT_MENU(SinglePhotoControl::ID_FIT, SinglePhotoControl::OnFit)
    EVT_KEY_UP(SinglePhotoControl::OnKeyUp)
    EVT_MOUSE_EVENTS(SinglePhotoControl::OnMouse)
wxEND_EVENT_TABLE()

SinglePhotoControl::SinglePhotoControl(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
                                       long style, const wxString& name)
{
    Reset();
    AddNotifyItem(ID_PREVIOUS, wxEVT_BUTTON, wxCommandEventHandler(SinglePhotoControl::OnPrevious));
    AddNotifyItem(ID_NEXT, wxEVT_BUTTON, wxCommandEventHandler(SinglePhotoControl::OnNext));
    AddNotifyItem(ID_ROTATE_LEFT, wxEVT_BUTTON, wxCommandEventHandler(SinglePhotoControl::OnRotateLeft));
    AddNotifyItem(ID_ROTATE_RIGHT, wxEVT_BUTTON, wxCommandEventHandler(SinglePhotoControl::OnRotateRight));
    AddNotifyItem(ID_FIT, wxEVT_BUTTON, wxCommandEventHandler(SinglePhotoControl::OnFit));
    AddNotifyItem(ID_ACTUAL_SIZE, wxEVT_BUTTON, wxCommandEventHandler(SinglePhotoControl::OnActualSize));
    AddNotifyItem(ID_ZOOM_SLIDER, wxEVT_VDSLIDER_CHANGED, wxEventHandler(SinglePhotoControl::OnZoomSlider));

    // Painting covers every pixel.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // The background style is set before the window is created; the buffered paint DC in OnPaint
    // requires it.
    wxScrolledWindow::Create(parent, id, position, size, style, name);
    Attach(this);
    m_grabCursor = LoadCursor(wxS("cursor_grab"));
    m_grabbingCursor = LoadCursor(wxS("cursor_grabbing"));
    m_normalCursor = *wxSTANDARD_CURSOR;
}

// The handover was made with this control's pointer and is shared with the loading thread, which
// may still be running, so it is abandoned before the control goes.
SinglePhotoControl::~SinglePhotoControl()
{
    StopLoading();
}

// Builds a cursor from a picture and a separate mask picture, in which white marks the transparent
// pixels. The sizes must be equal for the mask to be applied; if they differ or a file does not
// load, the standard hand is used.
wxCursor SinglePhotoControl::LoadCursor(const wxString& name)
{
    wxImage picture;
    wxImage mask;
    if (!LoadPicture(picture, FindSkinGraphic(name + wxS(".png")), false) ||
        !LoadPicture(mask, FindSkinGraphic(name + wxS("_mask.png")), false) || mask.GetSize() != picture.GetSize())
        return wxCursor(wxCURSOR_HAND);
    picture.SetMaskFromImage(mask, 255, 255, 255);
    picture.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, CURSOR_HOT_SPOT);
    picture.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, CURSOR_HOT_SPOT);
    return wxCursor(picture);
}

wxSize SinglePhotoControl::GetDefaultSize()
{
    return wxSize(DEFAULT_SIDE + 2 * m_margin, DEFAULT_SIDE + 2 * m_margin);
}

wxSize SinglePhotoControl::DoGetBestSize() const
{
    return wxSize(DEFAULT_SIDE + 2 * m_margin, DEFAULT_SIDE + 2 * m_margin);
}

void SinglePhotoControl::SetTools(Toolbar* top, Toolbar* bottom, wxEvtHandler* sink, wxObjectEventFunction forward)
{
    ControlBase::SetTools(top, bottom, sink, forward);
    // Each lookup may find nothing. Later uses therefore test the pointer or go through a
    // dynamic_cast, which gives null for null.
    m_nextTool = FindToolWindowInEither(m_topTools, m_bottomTools, ID_NEXT);
    m_previousTool = FindToolWindowInEither(m_topTools, m_bottomTools, ID_PREVIOUS);
    m_rotateLeftTool = FindToolWindowInEither(m_topTools, m_bottomTools, ID_ROTATE_LEFT);
    m_rotateRightTool = FindToolWindowInEither(m_topTools, m_bottomTools, ID_ROTATE_RIGHT);
    m_fitTool = FindToolWindowInEither(m_topTools, m_bottomTools, ID_FIT);
    m_actualSizeTool = FindToolWindowInEither(m_topTools, m_bottomTools, ID_ACTUAL_SIZE);
    // From here on the slider holds the zoom value and range; what the own fields hold is not
    // carried over to it.
    m_slider = dynamic_cast<VDSlider*>(FindToolWindowInEither(m_topTools, m_bottomTools, ID_ZOOM_SLIDER));
    if (m_slider)
        m_slider->SetValue(1);
}

bool SinglePhotoControl::UpdateMenus()
{
    const bool result = ControlBase::UpdateMenus();
    if (m_slider)
        m_slider->Retranslate();
    // The status line is made of translated texts, so it is built again as well.
    UpdateStatusText();
    return result;
}

void SinglePhotoControl::SetContentList(ContentList* list)
{
    // An index from the former list must not make Refresh choose a neighbour in the new one.
    m_shownIndex = -1;
    ControlBase::SetContentList(list);
}

void SinglePhotoControl::Refresh()
{
    // Removing the current item leaves none current.
    const int count = m_contentList ? m_contentList->GetCount() : 0;
    // Shows the item that moved into the removed one's place, or the last one: after removing
    // index 4 of 5, min(4, 3) gives 3. ShowIndex makes that item current and calls Refresh again,
    // which then takes the path below.
    if (count > 0 && m_contentList->GetCurrent() < 0 && m_shownIndex >= 0) {
        ShowIndex(std::min(m_shownIndex, count - 1));
        return;
    }
    m_shownIndex = m_contentList ? m_contentList->GetCurrent() : -1;
    // A hidden view loads no photo; activation shows it again.
    ForgetScaled();
    if (IsShown())
        FitToWindow();
}

void SinglePhotoControl::RefreshWindow()
{
    // Without this, SetZoom would find zoom and source unchanged and keep the old bitmap. It also
    // lets a photo that failed be tried again.
    ForgetScaled();
    SetZoom(GetZoomValue());
    // The class's own Refresh reloads the view, so a mere repaint has to name wxWindow's.
    wxWindow::Refresh(false);
}

int SinglePhotoControl::GetZoomValue() const
{
    return m_slider ? m_slider->GetValue() : m_ownValue;
}

int SinglePhotoControl::GetZoomMinimum() const
{
    return m_slider ? m_slider->GetMinimum() : m_ownMinimum;
}

int SinglePhotoControl::GetZoomMaximum() const
{
    return m_slider ? m_slider->GetMaximum() : m_ownMaximum;
}

// The own value is clamped to the own range, so a caller may pass one beyond it, as the arrow keys
// do at either end.
void SinglePhotoControl::SetZoomValue(int value)
{
    if (m_slider)
        m_slider->SetValue(value);
    else
        m_ownValue = std::max(std::min(value, m_ownMaximum), m_ownMinimum);
}

void SinglePhotoControl::SetZoomMinimum(int minimum)
{
    if (m_slider) {
        m_slider->SetMinimum(minimum);
        return;
    }
    const int oldMinimum = m_ownMinimum;
    // Replaced before SetZoomValue is called, which clamps against the new minimum; the old one is
    // kept aside for the conversion.
    m_ownMinimum = minimum;
    SetZoomValue(VDSlider::KeepRelativeValue(m_ownValue, oldMinimum, minimum, m_ownMaximum));
}

// Null when there is no list, no current item, or the current item is not a photo.
CIPhoto* SinglePhotoControl::GetCurrentPhoto() const
{
    if (!m_contentList || m_contentList->GetCurrent() < 0)
        return nullptr;
    return dynamic_cast<CIPhoto*>(m_contentList->GetItem(m_contentList->GetCurrent()));
}

// Null means no photo, a load under way or a failed one, so callers must cope with it. Asking
// repeatedly is cheap: a load starts only when none runs for this photo and it is not marked as
// failed. The picture belongs to the photo, not to this control.
wxImage* SinglePhotoControl::GetFullImage()
{
    CIPhoto* photo = m_contentList && m_contentList->GetCount() > 0 ? GetCurrentPhoto() : nullptr;
    if (!photo) {
        m_scaledBitmap = wxNullBitmap;
        return nullptr;
    }
    if (photo->GetFullImage())
        return photo->GetFullImage();
    if (photo != m_failedPhoto && !IsLoadingFullImage())
        StartLoading(photo);
    return nullptr;
}

// The path is compared as well as the pointer, so a photo whose path changes during the load no
// longer counts as the one being loaded.
bool SinglePhotoControl::IsLoadingFullImage() const
{
    const CIPhoto* photo = GetCurrentPhoto();
    return m_load && photo && photo == m_loadingPhoto && photo->GetPath() == m_loadingPath;
}

void SinglePhotoControl::StartLoading(CIPhoto* photo)
{
    // One load at a time: whatever was being loaded for another photo is given up.
    StopLoading();
    // The previous photo's bitmap goes now, so that OnPaint draws the new photo's thumbnail while
    // it loads.
    m_scaledBitmap = wxNullBitmap;
    m_scaledSource = nullptr;
    if (ZoltNode* node = photo->GetOwner()) {
        // The loading state is complete before the thread starts, as TakeFullImage checks the
        // result against it.
        m_load = std::make_shared<FullImageHandover>(this);
        m_loadingPhoto = photo;
        m_loadingPath = photo->GetPath();
        // A thread that fails to start is deleted by Start.
        if ((new FullImageThread(m_load, node, photo->GetPath(), photo->GetMimeType()))->Start())
            return;
        StopLoading();
    }
    // Reached without an owner or when the thread did not start. The mark stops GetFullImage from
    // trying again until ForgetScaled clears it; with no failure text, the status line uses its
    // general message.
    m_failedPhoto = photo;
    m_failure.clear();
}

// Does not wait for the thread. The thread has its own share of the handover, so dropping ours
// here does not destroy it under the thread.
void SinglePhotoControl::StopLoading()
{
    if (m_load)
        m_load->Abandon();
    m_load.reset();
    m_loadingPhoto = nullptr;
    m_loadingPath.clear();
}

void SinglePhotoControl::TakeFullImage(std::shared_ptr<FullImageHandover> handover,
                                       std::shared_ptr<FullImageResult> result)
{
    // A result from a load that was given up meanwhile carries another handover and is dropped.
    if (!m_load || handover != m_load)
        return;
    // Worked out before StopLoading, which clears the fields IsLoadingFullImage compares. Null
    // means that the user has moved on to another photo.
    CIPhoto* photo = IsLoadingFullImage() ? GetCurrentPhoto() : nullptr;
    StopLoading();
    if (!photo)
        return;
    photo->SetFullImage(std::move(result->file));
    if (const wxImage* image = photo->GetFullImage()) {
        // A file replaced under the same name: its size and row are read
        // again, and its thumbnail is the picture now shown.
        if (photo->GetOwner() && photo->GetOwner()->ReadChangedItem(photo)) {
            const wxSize thumbnail = FitSizeToBox(image->GetWidth(), image->GetHeight(), THUMBNAIL_SIDE,
                                                  THUMBNAIL_SIDE, true);
            photo->SetThumbnail(image->Scale(thumbnail.x, thumbnail.y, wxIMAGE_QUALITY_BOX_AVERAGE));
        }
    } else {
        // The file came back without a usable picture; the reason is kept for the status line.
        m_failedPhoto = photo;
        m_failure = result->failure;
    }
    // A request for actual size made during the load could not be met then and is carried out now.
    if (m_actualWanted)
        ShowActualSize();
    else
        FitToWindow();
}

// Gives the fraction that turns a zoom value into a percentage. With a maximum of 400, a photo of
// 4000 x 3000 (12000000 pixels, between 10 and 15 times MEGAPIXEL) gets 200 / 400, so value 400
// means 200 % and value 200 means 100 %. Below the first limit the value is the percentage itself,
// as it is without a picture or with a maximum not above 0, which could not serve as denominator.
SinglePhotoControl::ZoomFactor SinglePhotoControl::GetZoomFactor() const
{
    const CIPhoto* photo = GetCurrentPhoto();
    const wxImage* image = photo ? photo->GetFullImage() : nullptr;
    const int maximum = GetZoomMaximum();
    if (!image || maximum <= 0)
        return ZoomFactor{1, 1};
    // The slider's top (maximum / 100 of the percentage) reaches 300, 200 or
    // 100 % of a large photo: the factor is n / (maximum / 100).
    const long long area = static_cast<long long>(image->GetWidth()) * image->GetHeight();
    if (area < 8 * MEGAPIXEL)
        return ZoomFactor{1, 1};
    if (area < 10 * MEGAPIXEL)
        return ZoomFactor{300, maximum};
    if (area < 15 * MEGAPIXEL)
        return ZoomFactor{200, maximum};
    return ZoomFactor{100, maximum};
}

// The zoom value at which the whole photo fits the window. For 4000 x 3000 in 1000 x 700 the
// smaller ratio is 0.2333; with a factor of 200 / 400 that is 46.67, rounded down to 46, which is
// 23 % or 920 x 690. Rounding up could make the picture larger than the window and bring scroll
// bars.
int SinglePhotoControl::GetFitZoom()
{
    const wxImage* image = GetFullImage();
    if (!image)
        return GetZoomMinimum();
    // The whole window, whether or not it shows scroll bars now.
    const wxSize area = GetSize();
    const double fit = std::min(static_cast<double>(area.x) / image->GetWidth(),
                                static_cast<double>(area.y) / image->GetHeight());
    const ZoomFactor factor = GetZoomFactor();
    const int actual = 100 * factor.denominator / factor.numerator;
    // The small addition keeps a value that is whole but for rounding error, such as
    // 99.9999999999, from dropping to the next lower number.
    const int percent = static_cast<int>(std::floor(fit * 100 * factor.denominator / factor.numerator + 1e-9));
    // Capped at actual size, so a photo smaller than the window is not enlarged, and at least 1.
    return std::max(1, std::min(percent, actual));
}

// Call it when the picture may have changed behind the same pointer, or when a failed photo should
// be tried again.
void SinglePhotoControl::ForgetScaled()
{
    m_scaledBitmap = wxNullBitmap;
    m_scaledSource = nullptr;
    m_failedPhoto = nullptr;
    m_failure.clear();
}

void SinglePhotoControl::SetZoom(int percent)
{
    const wxImage* image = GetFullImage();
    if (!image)
        return;
    const ZoomFactor factor = GetZoomFactor();
    const int fit = GetFitZoom();
    // The fitting value depends on photo and window, so the lower end of the zoom range follows it
    // here.
    if (fit != GetZoomMinimum())
        SetZoomMinimum(fit);
    // A request below the fitting value is not taken; the value held after the minimum was moved
    // is used instead.
    if (percent < fit)
        percent = GetZoomValue();
    else
        SetZoomValue(percent);

    const double zoom = static_cast<double>(percent) * factor.numerator / (100.0 * factor.denominator);
    // Spares the costly scaling when neither zoom nor picture changed, as happens on many resizes.
    // The source is compared by address alone, so a picture altered in place needs ForgetScaled
    // first.
    if (zoom == m_zoom && m_scaledBitmap.IsOk() && m_scaledSource == image)
        return;
    m_zoom = zoom;
    // Without the small addition a width of 100 at zoom 0.29 would come out as 28, because the
    // product is just below 29. At least one pixel remains on each side.
    m_scaledWidth = std::max(1, static_cast<int>(image->GetWidth() * zoom + 1e-9));
    m_scaledHeight = std::max(1, static_cast<int>(image->GetHeight() * zoom + 1e-9));
    // At its own size the picture is taken as it is, without scaling.
    const bool same = m_scaledWidth == image->GetWidth() && m_scaledHeight == image->GetHeight();
    const wxBitmap scaled(same ? *image : image->Scale(m_scaledWidth, m_scaledHeight, wxIMAGE_QUALITY_NORMAL));
    if (scaled.IsOk()) {
        m_scaledBitmap = scaled;
        m_scaledSource = image;
    }
}

// ApplyZoom removes scroll bars by setting zero units, so a unit other than zero means the picture
// can be panned.
bool SinglePhotoControl::HasScrollbars() const
{
    int unitX = 0;
    int unitY = 0;
    GetScrollPixelsPerUnit(&unitX, &unitY);
    return unitX != 0 || unitY != 0;
}

void SinglePhotoControl::ApplyZoom()
{
    SetCursor(m_normalCursor);
    if (!GetFullImage()) {
        SetScrollbars(0, 0, 0, 0);
        return;
    }
    SetZoom(GetZoomValue());
    // The whole window is measured, as in GetFitZoom, so scroll bars shown at the moment do not
    // affect the decision and a fitted picture gets none.
    const wxSize area = GetSize();
    if (m_scaledWidth <= area.x && m_scaledHeight <= area.y) {
        SetScrollbars(0, 0, 0, 0);
        return;
    }
    // Also the limits that OnMouse clamps a drag to; they include the margin on both sides.
    m_panUnitsX = (2 * m_margin + m_scaledWidth) / PIXELS_PER_UNIT;
    m_panUnitsY = (2 * m_margin + m_scaledHeight) / PIXELS_PER_UNIT;
    SetCursor(m_grabCursor);
    // Every call puts the view back to the top left.
    SetScrollbars(PIXELS_PER_UNIT, PIXELS_PER_UNIT, m_panUnitsX, m_panUnitsY, 0, 0);
    SetFocus();
}

// Each axis is handled by itself: a picture 600 wide in a client area of 800 starts at 100, while
// a side that does not fit starts at the margin. The result is in unscrolled coordinates;
// DoPrepareDC in OnPaint adds the scroll offset.
wxRect SinglePhotoControl::GetPictureRect() const
{
    if (!m_scaledBitmap.IsOk())
        return wxRect();
    const wxSize client = GetClientSize();
    const int x = m_scaledWidth < client.x ? (client.x - m_scaledWidth) / 2 : m_margin;
    const int y = m_scaledHeight < client.y ? (client.y - m_scaledHeight) / 2 : m_margin;
    return wxRect(x, y, m_scaledWidth, m_scaledHeight);
}

void SinglePhotoControl::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    DoPrepareDC(dc);
    const wxColour background = GetViewBackgroundColour();
    dc.SetBackground(wxBrush(background.IsOk() ? background : *wxBLACK));
    dc.Clear();
    if (m_scaledBitmap.IsOk()) {
        dc.DrawBitmap(m_scaledBitmap, GetPictureRect().GetPosition());
    } else if (IsLoadingFullImage()) {
        DrawThumbnail(dc);
    } else if (m_failedPhoto && m_failedPhoto == GetCurrentPhoto()) {
        // A photo that cannot be shown is marked as such, as in the grid,
        // in a box no larger than the view's default.
        const wxSize client = GetClientSize();
        const int side = std::min({client.x, client.y, DEFAULT_SIDE});
        DrawBrokenPictureMark(dc, wxRect((client.x - side) / 2, (client.y - side) / 2, side, side));
    }
}

// Stands in for the photo until its full picture arrives, centred in the client area. Nothing is
// drawn if the photo has no valid thumbnail.
void SinglePhotoControl::DrawThumbnail(wxDC& dc)
{
    const CIPhoto* photo = GetCurrentPhoto();
    const wxImage* thumbnail = photo ? photo->GetThumbnail() : nullptr;
    if (!thumbnail || !thumbnail->IsOk())
        return;
    // As large as the photo will be shown once fitted: the library knows its
    // size, else the thumbnail's own shape fills the area.
    const wxSize client = GetClientSize();
    const bool sized = photo->GetWidth() > 0 && photo->GetHeight() > 0;
    // A photo of 200 x 150 in a 1000 x 700 area gets a box of 200 x 150, so its preview is not
    // larger than the photo will be.
    const wxSize box(sized ? std::min(client.x, photo->GetWidth()) : client.x,
                     sized ? std::min(client.y, photo->GetHeight()) : client.y);
    const wxSize fitted = FitSizeToBox(thumbnail->GetWidth(), thumbnail->GetHeight(), box.x, box.y);
    if (fitted.x < 1 || fitted.y < 1)
        return;
    const wxBitmap scaled(thumbnail->Scale(fitted.x, fitted.y, wxIMAGE_QUALITY_NORMAL));
    dc.DrawBitmap(scaled, (client.x - fitted.x) / 2, (client.y - fitted.y) / 2);
}

void SinglePhotoControl::OnEraseBackground(wxEraseEvent&)
{
    // Painting covers every pixel.
}

void SinglePhotoControl::OnSize(wxSizeEvent& event)
{
    // Comes before the status text, which reads the zoom set here.
    ApplyZoom();
    wxWindow::Refresh(false);
    UpdateStatusText();
    event.Skip();
}

void SinglePhotoControl::OnMouse(wxMouseEvent& event)
{
    event.Skip();
    // Without scroll bars there is nothing to pan, and the cursor stays as ApplyZoom left it.
    if (!HasScrollbars())
        return;
    if (event.LeftDown()) {
        m_lastMouseX = event.GetX();
        m_lastMouseY = event.GetY();
        SetCursor(m_grabbingCursor);
    } else if (event.Dragging()) {
        // Last position minus the present one, so the picture follows the pointer: dragging left
        // scrolls right. The division drops anything short of a whole unit.
        const int dx = (m_lastMouseX - event.GetX()) / PIXELS_PER_UNIT;
        const int dy = (m_lastMouseY - event.GetY()) / PIXELS_PER_UNIT;
        // Slow drags add up until a whole unit is reached.
        if (dx == 0 && dy == 0) {
            // The drag is used up here although nothing moved, and the start position stays, so
            // that the next move is measured from it.
            event.Skip(false);
            return;
        }
        const wxPoint start = GetViewStart();
        Scroll(std::max(0, std::min(start.x + dx, m_panUnitsX)), std::max(0, std::min(start.y + dy, m_panUnitsY)));
        m_lastMouseX = event.GetX();
        m_lastMouseY = event.GetY();
        wxWindow::Refresh(false);
    } else if (event.LeftUp()) {
        SetCursor(m_grabCursor);
    }
}

void SinglePhotoControl::SelectTools(bool fit, bool actual)
{
    if (auto* button = dynamic_cast<VDBitmapButton*>(m_fitTool))
        button->SetSelected(fit);
    if (auto* button = dynamic_cast<VDBitmapButton*>(m_actualSizeTool))
        button->SetSelected(actual);
}

void SinglePhotoControl::ShowZoom()
{
    if (!IsShown())
        return;
    // Scales first, since both the status text and the painting use the result.
    ApplyZoom();
    UpdateStatusText();
    wxWindow::Refresh(false);
}

void SinglePhotoControl::FitToWindow()
{
    // Cancels a waiting request for actual size, so that a load finishing later fits the photo
    // too.
    m_actualWanted = false;
    SelectTools(false, false);
    const int fit = GetFitZoom();
    SetZoomValue(fit);
    // Sets the value a second time, now that the range fits. With an own minimum of 40 and a
    // fitting value of 25, the call above is clamped to 40; SetZoom lowers the minimum to 25 and
    // then sets 25.
    SetZoom(fit);
    SelectTools(true, false);
    ShowZoom();
}

void SinglePhotoControl::ShowActualSize()
{
    SelectTools(false, false);
    // Until the picture is there, the factor is 1 / 1 and the value below just 100, so the wish is
    // noted for TakeFullImage to repeat.
    m_actualWanted = !GetFullImage();
    const ZoomFactor factor = GetZoomFactor();
    // The value that means 100 %: with a factor of 200 / 400 it is 200.
    const int actual = 100 * factor.denominator / factor.numerator;
    SetZoomValue(actual);
    SetZoom(actual);
    SelectTools(false, true);
    ShowZoom();
}

// Needs a list, which the callers have checked.
void SinglePhotoControl::ShowIndex(int index)
{
    m_contentList->SetCurrent(index);
    m_contentList->SetAllSelected(false);
    if (ContentItem* item = m_contentList->GetItem(index)) {
        item->SetSelected(true);
        // Full pictures are released before Refresh, which forgets the bitmap scaled from one of
        // them and asks for the new item's picture.
        m_contentList->FreeFullImages();
        Refresh();
    }
}

bool SinglePhotoControl::IsItemShown(int index) const
{
    return m_contentList && index == m_contentList->GetCurrent();
}

void SinglePhotoControl::ShowNext()
{
    const int count = m_contentList ? m_contentList->GetCount() : 0;
    if (count == 0)
        return;
    const int next = m_contentList->GetCurrent() + 1;
    // Wraps from the last item to the first; with none current (-1) it starts at 0.
    ShowIndex(next >= count ? 0 : next);
}

void SinglePhotoControl::ShowPrevious()
{
    const int count = m_contentList ? m_contentList->GetCount() : 0;
    if (count == 0)
        return;
    const int previous = m_contentList->GetCurrent() - 1;
    // Wraps from the first item to the last, which is also where it goes with none current.
    ShowIndex(previous < 0 ? count - 1 : previous);
}

void SinglePhotoControl::Rotate(bool clockwise)
{
    CIPhoto* photo = GetCurrentPhoto();
    if (!photo || !GetFullImage())
        return;
    // Its sides trade places: a picture shown whole is fitted anew, a zoomed
    // one keeps its zoom.
    const bool fitted = GetZoomValue() <= GetFitZoom();
    if (!RotatePhoto(photo, clockwise, this))
        return;
    // The rotated picture could sit at the same address with the same zoom, and SetZoom would then
    // keep the unrotated bitmap.
    ForgetScaled();
    if (fitted)
        FitToWindow();
    else
        ShowZoom();
}

void SinglePhotoControl::UpdateStatusText()
{
    if (!m_active)
        return;
    wxString text;
    CIPhoto* photo = GetCurrentPhoto();
    // May start a load; until it ends there is no picture, and the status text is set to empty.
    const wxImage* image = photo ? GetFullImage() : nullptr;
    if (image) {
        const ZoltNode* node = m_contentList->GetOwner();
        const int size = photo->GetFileSize();
        const wxString unknown = _("Not available");
        // A negative file size means that it is not known.
        const wxString sizeText =
            size >= 0 ? wxFileName::GetHumanReadableSize(wxULongLong(static_cast<unsigned>(size)), unknown, 1)
                      : unknown;
        // Shows the true percentage, not the slider's value: value 46 with a factor of 200 / 400
        // reads 23 %. The small addition keeps 0.29 from being cut to 28 %.
        text = wxString::Format(wxS("%s: %s, %dx%d, %s, %d%%"), node ? wxGetTranslation(node->GetName()) : wxString(),
                                GetItemStatusName(*photo), image->GetWidth(), image->GetHeight(), sizeText,
                                static_cast<int>(m_zoom * 100 + 1e-6));
    } else if (photo && photo == m_failedPhoto) {
        const ZoltNode* node = m_contentList->GetOwner();
        const wxString why = !m_failure.empty()
                                 ? m_failure
                                 : wxString::Format(_("The picture '%s' cannot be shown."), GetItemStatusName(*photo));
        text = node ? wxGetTranslation(node->GetName()) + wxS(": ") + why : why;
    }
    SetStatusText(text);
}

void SinglePhotoControl::OnKeyUp(wxKeyEvent& event)
{
    // Queued rather than called directly, so the command runs after the key event has been dealt
    // with.
    auto post = [this](wxEventType type, int id) {
        auto* command = new wxCommandEvent(type, id);
        command->SetEventObject(this);
        GetEventHandler()->QueueEvent(command);
    };
    switch (event.GetKeyCode()) {
    case WXK_DELETE:
        post(wxEVT_MENU, ID_DELETE);
        return;
    case WXK_LEFT:
        // Sent as a button event, like a press on the matching tool, and not as a menu command.
        post(wxEVT_BUTTON, ID_PREVIOUS);
        return;
    case WXK_RIGHT:
        post(wxEVT_BUTTON, ID_NEXT);
        return;
    case WXK_UP:
    case WXK_DOWN: {
        // One pixel of slider travel per key press, but at least 1, or the zoom could stand still.
        const int step = m_slider ? std::max(1, m_slider->GetValuePerPixel()) : 1;
        SetZoomValue(GetZoomValue() + (event.GetKeyCode() == WXK_UP ? step : -step));
        SelectTools(false, false);
        ShowZoom();
        return;
    }
    default:
        event.Skip();
    }
}

void SinglePhotoControl::TakeKeyboardBack()
{
    // Asked even when the toolkit counts the focus as ours: a tool that took
    // it on the press may not have told it yet.
    if (IsShownOnScreen())
        SetFocus();
}

void SinglePhotoControl::OnNext(wxCommandEvent&)
{
    ShowNext();
    TakeKeyboardBack();
}

void SinglePhotoControl::OnPrevious(wxCommandEvent&)
{
    ShowPrevious();
    TakeKeyboardBack();
}

void SinglePhotoControl::OnRotateLeft(wxCommandEvent&)
{
    Rotate(false);
    TakeKeyboardBack();
}

void SinglePhotoControl::OnRotateRight(wxCommandEvent&)
{
    Rotate(true);
    TakeKeyboardBack();
}

void SinglePhotoControl::OnFit(wxCommandEvent&)
{
    FitToWindow();
    TakeKeyboardBack();
}

void SinglePhotoControl::OnActualSize(wxCommandEvent&)
{
    ShowActualSize();
    TakeKeyboardBack();
}

void SinglePhotoControl::OnZoomSlider(wxEvent&)
{
    // The slider already holds the new value, which ApplyZoom reads back. A freely chosen zoom is
    // neither fitted nor actual size, so both buttons are released.
    ShowZoom();
    SelectTools(false, false);
    TakeKeyboardBack();
}
