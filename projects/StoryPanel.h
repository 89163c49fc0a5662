#pragma once
// The story editor's page: a fixed sheet painted with its background colour,
// an optional decorative frame and one picture centred in the box the layout
// gives it; the editor places the page's text fields on it as children. The
// picture comes from the photo chooser or from a photo of the program's own
// views dropped into its box. On the print tab the panel shows the preview
// printout's current sheet instead. GUI thread.

#include <wx/bitmap.h>
#include <wx/dnd.h>
#include <wx/image.h>
#include <wx/panel.h>

#include <memory>

class ContentList;
class StoryPrintout;
class StoryProjectStore;
class VDOpenCropDlg;
class ZoltContentDataObject;

class StoryPanel : public wxPanel
{
public:
    StoryPanel(wxWindow* parent, ContentList* photos, StoryProjectStore* store, wxWindowID id = wxID_ANY);
    ~StoryPanel() override;

    // The box keeps its place or size where they are the defaults. The
    // picture is shrunk into the box, never enlarged; a file that does not
    // load leaves no picture, its path kept. No repaint.
    void SetPicture(const wxString& path, const wxPoint& position = wxDefaultPosition,
                    const wxSize& size = wxDefaultSize, bool defaultPicture = false);
    // An empty or unreadable path leaves no frame.
    void SetFrameImage(const wxString& path);
    void ClearImages();
    // Opens the photo chooser, or shows the open one again, and hides the page.
    void ChooseImage();
    // A photo dropped at (x, y): taken only into the picture box of an open page.
    void DropPicture(int x, int y, const wxString& path);
    // Paints the page as it shows on the screen.
    void DrawPage(wxDC& dc);

    StoryPrintout* GetPrintout() const { return m_printout.get(); }
    VDOpenCropDlg* GetImageChooser() const { return m_imageChooser; }
    const wxBitmap& GetPictureBitmap() const { return m_picture; }
    const wxImage& GetFrameImage() const { return m_frameImage; }
    const wxString& GetImagesFolder() const { return m_imagesFolder; }
    wxRect GetPictureBox() const { return wxRect(m_boxPosition, m_boxSize); }
    void SetMargins(int horizontal, int vertical);

    wxString m_layoutName;
    wxString m_picturePath;
    wxString m_framePath;
    bool m_modified = false;
    bool m_defaultPicture = false;
    bool m_preview = false;
    int m_previewPage = 0;
    int m_horizontalMargin = 40;
    int m_verticalMargin = 40;

private:
    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    void OnDoubleClick(wxMouseEvent& event);
    void OnCroppedImage(wxCommandEvent& event);
    void OnSize(wxSizeEvent& event);
    void UpdatePrintoutSize();

    wxBitmap m_picture;
    wxSize m_boxSize;
    wxPoint m_boxPosition;
    VDOpenCropDlg* m_imageChooser = nullptr;
    ContentList* m_photos;
    wxImage m_frameImage;
    wxString m_imagesFolder;
    std::unique_ptr<StoryPrintout> m_printout;

    wxDECLARE_EVENT_TABLE();
};

// Takes only photos dragged from the program's own views, the first of them.
class StoryPanelDropTarget : public wxDropTarget
{
public:
    explicit StoryPanelDropTarget(StoryPanel* panel);
    wxDragResult OnData(wxCoord x, wxCoord y, wxDragResult def) override;
    // What OnData does with the payload once it has been read.
    wxDragResult TakeData(wxCoord x, wxCoord y, wxDragResult def);

private:
    ZoltContentDataObject* m_data;
    StoryPanel* m_panel;
};
