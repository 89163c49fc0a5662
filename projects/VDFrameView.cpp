/*
 * Shows a photo behind a frame picture with lines of text on top, lets the mouse drag photo and
 * text, and writes the same composition to a JPEG. Positions and scales are held in pixels of the
 * full-size frame; m_displayScale converts them to the window, and the m_shown members are the
 * converted copies that painting and dragging use. A change to the frame, its turn or the window
 * size goes through UpdateLayout, which rebuilds those copies. The frame has to be set before the
 * photo for SetPhoto to fit one to the other. Changes are reported to the parent through
 * SetModified.
 */
#include "projects/VDFrameView.h"

#include "core/JPEGFile.h"
#include "core/PictureSizing.h"
#include "core/ReplacingFileStream.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/log.h>

wxDEFINE_EVENT(wxEVT_FRAME_VIEW_MODIFIED, wxCommandEvent);

wxIMPLEMENT_CLASS(VDFrameView, wxWindow);

wxBEGIN_EVENT_TABLE(VDFrameView, wxWindow)
    EVT_PAINT(VDFrameView::OnPaint)
    EVT_SIZE(VDFrameView::OnSize)
    EVT_MOTION(VDFrameView::OnMotion)
    EVT_LEFT_DOWN(VDFrameView::OnLeftDown)
    EVT_LEFT_UP(VDFrameView::OnLeftUp)
    EVT_ERASE_BACKGROUND(VDFrameView::OnEraseBackground)
wxEND_EVENT_TABLE()

namespace {

wxImage TurnClockwise(wxImage image, int quarterTurns)
{
    for (int turn = 0; turn < quarterTurns; ++turn)
        image = image.Rotate90(true);
    return image;
}

// Window pixels to frame pixels; Multiplied goes the other way. Both cut towards zero, so at scale
// 0.5 a frame x of 7 shows at 3 and converts back to 6.
wxPoint Divided(const wxPoint& point, float scale)
{
    return wxPoint(static_cast<int>(point.x / scale), static_cast<int>(point.y / scale));
}

wxPoint Multiplied(const wxPoint& point, float scale)
{
    return wxPoint(static_cast<int>(point.x * scale), static_cast<int>(point.y * scale));
}

// The line height a font gives: its point size taken as pixels, plus the
// descent, so that the saved picture and the window agree.
int LineHeightOf(wxDC& dc, const wxFont& font)
{
    wxCoord width = 0;
    wxCoord height = 0;
    wxCoord descent = 0;
    dc.GetTextExtent(wxS("o"), &width, &height, &descent, nullptr, &font);
    return font.GetPointSize() + descent;
}

// Each line is measured by itself, and the largest width becomes the block's width; no lines give
// 0.
int WidestLine(wxDC& dc, const wxFont& font, const wxArrayString& lines)
{
    int widest = 0;
    for (const wxString& line : lines) {
        wxCoord width = 0;
        wxCoord height = 0;
        dc.GetTextExtent(line, &width, &height, nullptr, nullptr, &font);
        widest = std::max(widest, static_cast<int>(width));
    }
    return widest;
}

} // namespace

VDFrameView::VDFrameView(wxWindow* parent, wxWindowID id)
    : wxWindow(parent, id, wxDefaultPosition, wxDefaultSize, 0, wxS("panel"))
{
    SetBackgroundColour(parent->GetBackgroundColour());
    // Needs the window to exist already, because measuring the line height opens a client DC on
    // it. No modified event goes out here, as there are no text lines yet.
    SetTextFont(wxS("Arial"), 24, false, false, false, *wxWHITE);
}

void VDFrameView::SetZoomRange(int minimum, int maximum)
{
    m_minZoom = minimum * 0.01f;
    m_maxZoom = maximum * 0.01f;
}

// The parent handles the event before this returns, so setters that call it first notify the
// parent ahead of their own change. It is sent on every call, even when the flag keeps its value;
// the int is 1 for modified and 0 for not.
void VDFrameView::SetModified(bool modified)
{
    m_modified = modified;
    wxCommandEvent event(wxEVT_FRAME_VIEW_MODIFIED, 0);
    event.SetInt(modified ? 1 : 0);
    event.SetEventObject(this);
    if (wxWindow* parent = GetParent())
        parent->GetEventHandler()->ProcessEvent(event);
}

// Keeps the pointer, not a copy: the photo must outlive its use here, since every zoom, turn,
// layout and save scales from it again. Text, position, turn and flips start afresh, while the
// frame and its turn stay. Returns the zoom in percent, 100 for no photo.
int VDFrameView::SetPhoto(wxImage* photo)
{
    // Set directly rather than through SetModified, so the parent gets no event for a new photo.
    m_modified = false;
    m_photo = photo;
    m_textLines.clear();
    m_textWidth = 0;
    m_photoScale = 1.0f;
    m_photoPos = m_shownPhotoPos = m_textPos = m_shownTextPos = wxPoint(0, 0);
    m_photoQuarterTurns = 0;
    m_flipVertical = m_mirrorHorizontal = false;
    if (!photo)
        return 100;
    const wxSize client = GetClientSize();
    if (m_frameImage.IsOk() && client.x > 0 && client.y > 0 && photo->IsOk()) {
        // A starting place for text, two fifths across and a third down the window: a 500 by 300
        // window gives (200, 100), which at display scale 0.5 is (400, 200) in the frame.
        m_shownTextPos = wxPoint(2 * (client.x / 5), client.y / 3);
        m_textPos = Divided(m_shownTextPos, m_displayScale);
        const int pw = photo->GetWidth();
        const int ph = photo->GetHeight();
        const int fw = m_frameImage.GetWidth();
        const int fh = m_frameImage.GetHeight();
        // A photo and frame of unlike orientation fit as if the photo were turned.
        const wxSize fit = pw >= ph && fw >= fh ? FitSizeToBox(pw, ph, fw, fh) : FitSizeToBox(ph, pw, fw, fh);
        m_photoScale = static_cast<float>(fit.x) / pw;
        // The fit is held to the zoom range: with a minimum of 10 percent, a fit of 0.05 becomes
        // 0.1 and 10 is returned.
        if (m_minZoom > m_photoScale)
            m_photoScale = m_minZoom;
        else if (m_maxZoom < m_photoScale)
            m_photoScale = m_maxZoom;
    }
    UpdatePhoto();
    Refresh();
    // The float nearest a whole percent (0.1 for 10) may lie just below it.
    return static_cast<int>(m_photoScale * 100.0 + 1e-4);
}

// The percentage is taken as given; the range from SetZoomRange limits only the fit in SetPhoto.
// The photo's top left corner stays put, as m_photoPos is not touched.
void VDFrameView::SetZoom(int percent)
{
    if (!HasPhoto())
        return;
    SetModified(true);
    m_photoScale = percent * 0.01f;
    UpdatePhoto();
    Refresh();
}

void VDFrameView::RotatePhotoLeft()
{
    SetModified(true);
    // Three clockwise turns equal one to the left, and adding 3 keeps the count within 0 to 3:
    // from 0 it goes to 3, from 1 to 0.
    m_photoQuarterTurns = (m_photoQuarterTurns + 3) % 4;
    UpdatePhoto();
    Refresh();
}

void VDFrameView::RotatePhotoRight()
{
    SetModified(true);
    m_photoQuarterTurns = (m_photoQuarterTurns + 1) % 4;
    UpdatePhoto();
    Refresh();
}

void VDFrameView::FlipPhotoVertically()
{
    SetModified(true);
    m_flipVertical = !m_flipVertical;
    UpdatePhoto();
    Refresh();
}

void VDFrameView::FlipPhotoHorizontally()
{
    SetModified(true);
    m_mirrorHorizontal = !m_mirrorHorizontal;
    UpdatePhoto();
    Refresh();
}

void VDFrameView::SetFrameFile(const wxString& path)
{
    // Both images are emptied first, so that if loading yields no picture the old frame is neither
    // painted nor saved.
    m_frameImage = wxImage();
    m_shownFrame = wxImage();
    LoadPicture(m_frameImage, path, false);
    m_frameQuarterTurns = 0;
    UpdateLayout();
    Refresh();
}

void VDFrameView::RotateFrameLeft()
{
    SetModified(true);
    m_frameQuarterTurns = (m_frameQuarterTurns + 3) % 4;
    UpdateLayout();
}

void VDFrameView::RotateFrameRight()
{
    SetModified(true);
    m_frameQuarterTurns = (m_frameQuarterTurns + 1) % 4;
    UpdateLayout();
}

void VDFrameView::SetText(const wxArrayString& lines)
{
    m_textLines = lines;
    if (!HasPhoto())
        return;
    SetModified(true);
    UpdateTextWidth();
    Refresh();
}

void VDFrameView::SetTextFont(const wxString& face, int size, bool bold, bool italic, bool underline,
                              const wxColour& colour)
{
    m_textColour = colour;
    // The size for the saved picture is twice the chosen one. The window's font is scaled down
    // from that: size 24 is stored as 48 and shown as 12 at display scale 0.25.
    m_textPointSize = 2 * size;
    const int shown = static_cast<int>(m_displayScale * 2 * size);
    wxFont font(wxFontInfo(std::max(shown, 1))
                    .Family(wxFONTFAMILY_DEFAULT)
                    .Style(italic ? wxFONTSTYLE_ITALIC : wxFONTSTYLE_NORMAL)
                    .Weight(bold ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL)
                    .Underlined(underline)
                    .FaceName(face));
    if (!font.IsOk())
        return;
    m_textFont = font;
    UpdateLineHeight();
    if (!m_textLines.empty()) {
        SetModified(true);
        Refresh();
    }
}

void VDFrameView::AlignTextLeft()
{
    m_textAlignment = 0;
    if (!m_textLines.empty()) {
        SetModified(true);
        Refresh();
    }
}

void VDFrameView::AlignTextCenter()
{
    m_textAlignment = wxALIGN_CENTER_HORIZONTAL;
    if (!m_textLines.empty()) {
        SetModified(true);
        Refresh();
    }
}

void VDFrameView::AlignTextRight()
{
    m_textAlignment = wxALIGN_RIGHT;
    if (!m_textLines.empty()) {
        SetModified(true);
        Refresh();
    }
}

// Relative to the frame's top left corner, not the window's; callers with a window point must
// subtract m_frameRect's position first.
wxRect VDFrameView::GetTextBlock() const
{
    return wxRect(m_shownTextPos, wxSize(m_textWidth, m_lineHeight * static_cast<int>(m_textLines.size())));
}

bool VDFrameView::TextBlockContains(const wxPoint& point) const
{
    return !m_textLines.empty() && GetTextBlock().Contains(point);
}

void VDFrameView::UpdateLayout()
{
    const wxSize client = GetClientSize();
    if (!m_frameImage.IsOk() || client.x <= 0 || client.y <= 0)
        return;
    const int fw = m_frameImage.GetWidth();
    const int fh = m_frameImage.GetHeight();
    const bool odd = m_frameQuarterTurns % 2 == 1;
    // At an odd number of turns the frame's sides swap for the fit, then swap back for scaling,
    // which happens before the turn. An 800 by 600 frame turned once and fitted to 300 by 400 is
    // scaled to 400 by 300, then turned; the display scale is 300 / 600 = 0.5.
    const wxSize fit = odd ? FitSizeToBox(fh, fw, client.x, client.y, true)
                           : FitSizeToBox(fw, fh, client.x, client.y, true);
    m_frameRect = wxRect((client.x - fit.x) / 2, (client.y - fit.y) / 2, fit.x, fit.y);
    const wxImage scaled = odd ? m_frameImage.Scale(fit.y, fit.x, wxIMAGE_QUALITY_NORMAL)
                               : m_frameImage.Scale(fit.x, fit.y, wxIMAGE_QUALITY_NORMAL);
    m_shownFrame = TurnClockwise(scaled, m_frameQuarterTurns);
    // Must be set before the font, photo and positions below, which are all derived from it.
    m_displayScale = static_cast<float>(static_cast<double>(fit.x) / (odd ? fh : fw));
    if (m_textFont.IsOk())
        m_textFont.SetPointSize(std::max(static_cast<int>(m_textPointSize * m_displayScale), 1));
    UpdateLineHeight();
    if (HasPhoto()) {
        UpdatePhoto();
        // Recomputed from the frame positions each time, so rounding does not build up over
        // repeated resizing.
        m_shownPhotoPos = Multiplied(m_photoPos, m_displayScale);
        m_shownTextPos = Multiplied(m_textPos, m_displayScale);
        Refresh();
    }
}

// Starts from the original photo each time, so repeated zooming loses no quality. The flips come
// after the turn and therefore act on the photo as it is seen. Sides are kept to at least one
// pixel, because wxImage cannot scale to zero.
wxImage VDFrameView::TransformPhoto(double scale) const
{
    wxImage image = m_photo->Scale(std::max(static_cast<int>(m_photo->GetWidth() * scale), 1),
                                   std::max(static_cast<int>(m_photo->GetHeight() * scale), 1),
                                   wxIMAGE_QUALITY_NORMAL);
    image = TurnClockwise(image, m_photoQuarterTurns);
    if (m_flipVertical)
        image = image.Mirror(false);
    if (m_mirrorHorizontal)
        image = image.Mirror(true);
    return image;
}

void VDFrameView::UpdatePhoto()
{
    if (!HasPhoto() || !m_frameImage.IsOk())
        return;
    m_shownPhoto = TransformPhoto(static_cast<float>(m_displayScale * m_photoScale));
}

void VDFrameView::UpdateLineHeight()
{
    if (!m_textFont.IsOk())
        return;
    wxClientDC dc(this);
    m_lineHeight = LineHeightOf(dc, m_textFont);
    // A change of font alters the widths too, so the block is measured again.
    if (!m_textLines.empty())
        UpdateTextWidth();
}

void VDFrameView::UpdateTextWidth()
{
    wxClientDC dc(this);
    m_textWidth = WidestLine(dc, m_textFont, m_textLines);
}

void VDFrameView::DrawText(wxDC& dc, const wxFont& font, const wxPoint& at, int lineHeight, int width) const
{
    dc.SetFont(font);
    dc.SetTextForeground(m_textColour);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    for (size_t i = 0; i < m_textLines.size(); ++i)
        dc.DrawLabel(m_textLines[i], wxRect(at.x, at.y + static_cast<int>(i) * lineHeight, width, lineHeight),
                     m_textAlignment | wxALIGN_TOP);
}

// Composes anew at the frame's full size instead of enlarging the window's images, which is why
// the display scale plays no part. Without a frame it returns false and leaves the modified flag
// alone.
bool VDFrameView::SaveToFile(const wxString& path)
{
    if (!m_frameImage.IsOk())
        return false;
    const wxImage fullFrame = TurnClockwise(m_frameImage, m_frameQuarterTurns);
    wxBitmap composite(fullFrame.GetWidth(), fullFrame.GetHeight(), 24);
    bool written = false;
    {
        wxMemoryDC dc(composite);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        if (HasPhoto())
            dc.DrawBitmap(wxBitmap(TransformPhoto(m_photoScale)), m_photoPos, false);
        // Drawn over the photo with its transparency, so the photo shows through the opening; the
        // white background shows where the photo does not reach.
        dc.DrawBitmap(wxBitmap(fullFrame), 0, 0, true);
        if (!m_textLines.empty()) {
            // A copy is resized, leaving the window's font as it is; line height and width are
            // measured again for the larger size.
            wxFont font(m_textFont);
            font.SetPointSize(std::max(m_textPointSize, 1));
            DrawText(dc, font, m_textPos, LineHeightOf(dc, font), WidestLine(dc, font, m_textLines));
        }
        // The bitmap has to be released from the DC before it is converted to an image below.
        dc.SelectObject(wxNullBitmap);
    }
    {
        wxLogNull quiet;
        ReplacingFileStream out(path);
        // Commit comes last in the chain, so it is reached only once the JPEG has been written in
        // full. Log messages are silenced, and the caller learns of failure from the result.
        written = out.IsOk() && composite.ConvertToImage().SaveFile(out, wxBITMAP_TYPE_JPEG) && out.Commit();
    }
    SetModified(!written);
    return written;
}

void VDFrameView::OnPaint(wxPaintEvent& event)
{
    if (!m_shownPhoto.IsOk() || !m_shownFrame.IsOk() || !HasPhoto()) {
        event.Skip();
        return;
    }
    wxPaintDC paint(this);
    // The frame area is built in its own bitmap, which clips the photo to the frame and lets the
    // shown positions be used without an offset. It is then placed on a bitmap of the whole window
    // and drawn in one go to avoid flicker.
    wxBitmap framed(m_frameRect.width, m_frameRect.height, 24);
    {
        wxMemoryDC dc(framed);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.DrawBitmap(wxBitmap(m_shownPhoto), m_shownPhotoPos, false);
        dc.DrawBitmap(wxBitmap(m_shownFrame), 0, 0, true);
        if (!m_textLines.empty()) {
            DrawText(dc, m_textFont, m_shownTextPos, m_lineHeight, m_textWidth);
            if (m_draggingText) {
                dc.SetPen(wxPen(*wxBLACK, 1, wxPENSTYLE_DOT));
                dc.SetBrush(*wxTRANSPARENT_BRUSH);
                dc.DrawRectangle(GetTextBlock());
            }
        }
        dc.SelectObject(wxNullBitmap);
    }
    const wxSize client = GetClientSize();
    wxBitmap whole(std::max(client.x, 1), std::max(client.y, 1), 24);
    {
        wxMemoryDC dc(whole);
        dc.SetBackground(wxBrush(GetBackgroundColour()));
        dc.Clear();
        dc.DrawBitmap(framed, m_frameRect.GetPosition(), false);
        dc.SelectObject(wxNullBitmap);
    }
    paint.DrawBitmap(whole, 0, 0, false);
}

void VDFrameView::OnSize(wxSizeEvent& event)
{
    event.Skip();
    UpdateLayout();
}

void VDFrameView::OnLeftDown(wxMouseEvent& event)
{
    m_lastMouse = event.GetPosition();
    // Text is tested first because it lies above the photo. A press outside both starts no drag.
    if (TextBlockContains(m_lastMouse - m_frameRect.GetPosition())) {
        m_draggingText = true;
        m_draggingPhoto = false;
    } else if (m_frameRect.Contains(m_lastMouse)) {
        m_draggingPhoto = true;
        m_draggingText = false;
    }
    event.Skip();
}

void VDFrameView::OnMotion(wxMouseEvent& event)
{
    if (!event.LeftIsDown() || (!m_draggingPhoto && !m_draggingText)) {
        event.Skip();
        return;
    }
    SetModified(true);
    const wxPoint step = event.GetPosition() - m_lastMouse;
    if (m_draggingPhoto) {
        m_shownPhotoPos += step;
        m_photoPos = Divided(m_shownPhotoPos, m_displayScale);
    } else {
        m_shownTextPos += step;
        m_shownTextPos.x = std::max(m_shownTextPos.x, 0);
        m_shownTextPos.y = std::max(m_shownTextPos.y, 0);
        const wxSize frame = GetShownFrameSize();
        const int blockHeight = m_lineHeight * static_cast<int>(m_textLines.size());
        // Checked after the lower bound, so the right and bottom edges win. In a frame 400 wide, a
        // block 150 wide dragged to 300 is put back to 250. The photo has no such limits.
        if (m_shownTextPos.x + m_textWidth > frame.x)
            m_shownTextPos.x = frame.x - m_textWidth;
        if (m_shownTextPos.y + blockHeight > frame.y)
            m_shownTextPos.y = frame.y - blockHeight;
        m_textPos = Divided(m_shownTextPos, m_displayScale);
    }
    m_lastMouse = event.GetPosition();
    RefreshRect(m_frameRect, false);
}

void VDFrameView::OnLeftUp(wxMouseEvent& event)
{
    m_draggingPhoto = m_draggingText = false;
    // Repaints without the dotted outline drawn while text is dragged.
    Refresh();
    event.Skip();
}

void VDFrameView::OnEraseBackground(wxEraseEvent& event)
{
    // OnPaint covers the whole window in this state, so erasing first would only cause flicker.
    if (HasPhoto() && m_frameImage.IsOk())
        return;
    event.Skip();
}
