/*
 * Holds the story page's picture and frame and paints them, or leaves the painting to the printout
 * while m_preview is set. SetPicture loads and fits the photo once, so DrawPage only centres a
 * ready bitmap; the chooser's report and a drop both end in SetPicture followed by a repaint of
 * the box. Opening the chooser hides the page, and the chooser's first report shows it again and
 * clears m_imageChooser. The client size and the margins go to the printout at construction, from
 * SetMargins and on a resize.
 */
#include "projects/StoryPanel.h"

#include "core/AppEvents.h"
#include "core/ContentItem.h"
#include "core/ContentList.h"
#include "core/JPEGFile.h"
#include "core/PictureSizing.h"
#include "core/ProgramFolders.h"
#include "core/ZoltContentDataObject.h"
#include "phototools/ShowOrDeleteFrame.h"
#include "projects/ProjectGraphics.h"
#include "projects/StoryPrintout.h"
#include "projects/VDOpenCropDlg.h"

#include <wx/dcclient.h>
#include <wx/filename.h>
#include <wx/log.h>

wxBEGIN_EVENT_TABLE(StoryPanel, wxPanel)
    EVT_PAINT(StoryPanel::OnPaint)
    EVT_ERASE_BACKGROUND(StoryPanel::OnEraseBackground)
    EVT_LEFT_DCLICK(StoryPanel::OnDoubleClick)
    EVT_COMMAND(wxID_ANY, wxEVT_CROPPED_IMAGE_READY, StoryPanel::OnCroppedImage)
    EVT_SIZE(StoryPanel::OnSize)
wxEND_EVENT_TABLE()

StoryPanel::StoryPanel(wxWindow* parent, ContentList* photos, StoryProjectStore* store, wxWindowID id)
    : wxPanel(parent, id, wxDefaultPosition, wxSize(402, 496), wxTAB_TRAVERSAL | wxNO_BORDER, wxS("panel")),
      m_photos(photos),
      m_printout(new StoryPrintout(store, wxS("Printout")))
{
    // Goes with the empty erase handler: nothing is cleared before OnPaint runs, so the page does
    // not flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // The window takes ownership of the drop target and deletes it.
    SetDropTarget(new StoryPanelDropTarget(this));
    SetBackgroundColour(*wxWHITE);
    SetMinSize(GetSize());
    m_printout->SetPreviewMode(true);
    UpdatePrintoutSize();

    wxFileName folder = wxFileName::DirName(GetUserDataFolder());
    folder.AppendDir(wxS("StoryMaker"));
    folder.AppendDir(wxS("Images"));
    if (!folder.DirExists())
        folder.Mkdir(0777, wxPATH_MKDIR_FULL);
    folder.Normalize(wxPATH_NORM_ENV_VARS | wxPATH_NORM_DOTS | wxPATH_NORM_TILDE | wxPATH_NORM_ABSOLUTE |
                     wxPATH_NORM_LONG | wxPATH_NORM_SHORTCUT);
    m_imagesFolder = folder.GetPathWithSep();
}

// Defined here because the header only forward-declares StoryPrintout, and its unique_ptr needs
// the complete type to delete it.
StoryPanel::~StoryPanel()
{
    if (m_imageChooser)
        m_imageChooser->Destroy();
}

void StoryPanel::SetMargins(int horizontal, int vertical)
{
    m_horizontalMargin = horizontal;
    m_verticalMargin = vertical;
    UpdatePrintoutSize();
}

// The design size and the page size in pixels are made equal, so in the preview a position in
// design units is also a pixel: x = 40 on a 402 wide panel stays 40.
void StoryPanel::UpdatePrintoutSize()
{
    const wxSize size = GetClientSize();
    m_printout->SetLayout(size, m_horizontalMargin, m_verticalMargin);
    m_printout->SetPageSizePixels(size.x, size.y);
}

void StoryPanel::SetPicture(const wxString& path, const wxPoint& position, const wxSize& size, bool defaultPicture)
{
    // Path and box are stored before the load is tried, so they stay set when the file cannot be
    // read; m_modified is set only once a bitmap exists.
    m_picturePath = path;
    m_defaultPicture = defaultPicture;
    m_picture = wxBitmap();
    if (position != wxDefaultPosition)
        m_boxPosition = position;
    if (size != wxDefaultSize)
        m_boxSize = size;
    wxImage image;
    if (path.empty() || !LoadPicture(image, path, false))
        return;
    // Shrunk into the box, never enlarged; kept whole without a box.
    if (m_boxSize.x > 0 && m_boxSize.y > 0) {
        const wxSize fitted = FitSizeToBox(image.GetWidth(), image.GetHeight(), m_boxSize.x, m_boxSize.y, true);
        if (fitted.x <= 0 || fitted.y <= 0)
            return;
        if (fitted != image.GetSize())
            image.Rescale(fitted.x, fitted.y, wxIMAGE_QUALITY_HIGH);
    }
    m_picture = wxBitmap(image);
    m_modified = true;
}

void StoryPanel::SetFrameImage(const wxString& path)
{
    // Emptied first, so an empty path ends with no frame instead of the previous one.
    m_frameImage = wxImage();
    if (!path.empty())
        LoadPicture(m_frameImage, path, false);
    m_framePath = path;
    m_modified = true;
    Refresh();
}

void StoryPanel::ClearImages()
{
    m_picture = wxBitmap();
    m_picturePath.clear();
    SetFrameImage(wxString());
    // Must follow SetFrameImage, which sets the flag to true.
    m_modified = false;
    m_previewPage = 0;
    Refresh();
}

void StoryPanel::DrawPage(wxDC& dc)
{
    const wxRect client(GetClientSize());
    dc.SetBrush(wxBrush(GetBackgroundColour()));
    dc.SetPen(wxPen(GetBackgroundColour()));
    dc.DrawRectangle(client);
    if (m_preview) {
        m_printout->RenderPage(dc);
        return;
    }
    DrawImageFrame(dc, m_frameImage, client.x, client.y, client.width, client.height, 0.4f, false);
    // The picture is drawn after the frame and so lies over it. Centring example: a box at x = 50,
    // 200 wide, with a bitmap 120 wide puts the bitmap at 50 + 40 = 90.
    if (m_picture.IsOk())
        dc.DrawBitmap(m_picture, m_boxPosition.x + (m_boxSize.x - m_picture.GetWidth()) / 2,
                      m_boxPosition.y + (m_boxSize.y - m_picture.GetHeight()) / 2, false);
}

void StoryPanel::OnPaint(wxPaintEvent& WXUNUSED(event))
{
    wxPaintDC dc(this);
    DrawPage(dc);
}

void StoryPanel::OnEraseBackground(wxEraseEvent& WXUNUSED(event))
{
    // Everything is painted in OnPaint, background first.
}

void StoryPanel::OnDoubleClick(wxMouseEvent& WXUNUSED(event))
{
    ChooseImage();
}

void StoryPanel::ChooseImage()
{
    if (!m_imageChooser) {
        m_imageChooser = new VDOpenCropDlg(this, m_imagesFolder, false, m_photos, wxS("Diary SelectImage"));
        // On failure the pointer is dropped and the page stays visible; the next call creates a
        // new chooser.
        if (!ShowOrDeleteFrame(m_imageChooser)) {
            m_imageChooser = nullptr;
            return;
        }
    } else {
        m_imageChooser->Show();
        m_imageChooser->Raise();
    }
    Hide();
    if (wxWindow* parent = GetParent())
        parent->Show();
}

void StoryPanel::OnCroppedImage(wxCommandEvent& event)
{
    // The chooser reports again when it closes; only its first report counts.
    if (!m_imageChooser || event.GetEventObject() != m_imageChooser)
        return;
    // An empty string means that no picture was chosen: the old one stays and the page is only
    // shown again.
    if (!event.GetString().empty()) {
        SetPicture(event.GetString());
        RefreshRect(GetPictureBox());
    }
    Show();
    // Destroy instead of delete, because the chooser's own event is still being handled here.
    // Clearing the pointer afterwards makes the check at the top ignore its later reports.
    m_imageChooser->Destroy();
    m_imageChooser = nullptr;
}

void StoryPanel::OnSize(wxSizeEvent& event)
{
    UpdatePrintoutSize();
    Refresh();
    // Skipped so that the default size handling of wxPanel still runs.
    event.Skip();
}

void StoryPanel::DropPicture(int x, int y, const wxString& path)
{
    if (m_layoutName.empty() || !GetPictureBox().Contains(x, y))
        return;
    SetPicture(path);
    RefreshRect(GetPictureBox());
}

// The base class owns the data object after SetDataObject; m_data is only a typed pointer to it
// and must not be deleted here.
StoryPanelDropTarget::StoryPanelDropTarget(StoryPanel* panel)
    : m_data(new ZoltContentDataObject), m_panel(panel)
{
    SetDataObject(m_data);
}

wxDragResult StoryPanelDropTarget::OnData(wxCoord x, wxCoord y, wxDragResult def)
{
    // GetData copies the dragged payload into m_data, so it has to succeed before TakeData reads
    // from there.
    return GetData() ? TakeData(x, y, def) : wxDragNone;
}

wxDragResult StoryPanelDropTarget::TakeData(wxCoord x, wxCoord y, wxDragResult def)
{
    ContentList* items = m_data->GetContentList(false, false);
    if (!items || items->GetCount() == 0)
        return wxDragNone;
    const ContentItem* first = items->GetItem(0);
    if (!first || first->GetMediaType() != ContentItem::MEDIA_PHOTO)
        return wxDragNone;
    m_panel->DropPicture(x, y, first->GetPath());
    return def;
}
