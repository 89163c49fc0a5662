#pragma once
// The window in which one sticker design is edited (zoomed to fit, items
// selected, moved and resized with the mouse) and previewed over its label
// sheet (the design on every label of the print range). The editor frame
// owning it switches the mode by writing m_editingEnabled and repainting.
// GUI thread.

#include "projects/SBPageCanvas.h"
#include "projects/StickerLayout.h"

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/image.h>
#include <wx/scrolwin.h>

class wxXmlNode;

class StickersPage : public SBPageCanvas
{
public:
    StickersPage(wxWindow* parent, wxWindowID id, const wxString& clipartFolder, const wxString& templatesFolder,
                 const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize);
    ~StickersPage() override;

    void InitDefaults();
    // Empties the design: items, background picture, colour. No repaint.
    void Reset();
    void ClearPage();
    // A new design for the sheet, fitted into the window.
    void NewPage(const wxString& projectName, const StickerLayout& layout);
    StickerLayout GetLayout() const { return m_layout; }
    // The project file. Saving replaces the file only once it is complete;
    // false, still modified, when it could not. Loading reads the whole file
    // first: false, the page as it was, when it cannot be read.
    bool SaveToFile(const wxString& path);
    bool LoadFromFile(const wxString& path);

    // The design at width x height pixels, scale window pixels per design
    // unit (0: the current zoom).
    wxBitmap RenderBitmap(const wxSize& size, float scale, bool noOverlay);

    bool AddClipart(const wxString& path);

    void SetPageColour(const wxColour& colour);
    const wxColour& GetPageColour() const { return m_pageColour; }
    // The picture fills the design from its top-left corner, the overflow
    // cut off. The zoom in percent; -1, with no background left, when it
    // does not load.
    int SetBackgroundImage(const wxString& path);
    void SetBackgroundZoom(int percent);
    void RemoveBackgroundImage();
    bool HasBackgroundImage() const { return m_background.IsOk(); }
    const wxString& GetBackgroundPath() const { return m_backgroundPath; }
    wxPoint GetBackgroundPosition() const { return wxPoint(m_backgroundX, m_backgroundY); }
    float GetBackgroundZoom() const { return m_backgroundZoom; }
    void SetPrintRange(int from, int to);
    int GetFrom() const { return m_from; }
    int GetTo() const { return m_to; }
    void ZoomToFit(int width, int height);

protected:
    wxPoint NewTextPosition() const override { return wxPoint(10, 10); }
    // The design within the new text's margin on every side.
    wxRect TextArea() const override;
    // Without an item a drag moves the photo.
    void DragWithoutItem(int dx, int dy) override;

private:
    // The design's size in design units for the layout, at the screen's resolution.
    void SizePageToLayout();
    void LoadOverlay();
    void ReadLayout(wxXmlNode* element);
    void PaintEditor(wxDC& dc, const wxSize& client);
    void PaintPreview(wxDC& dc, const wxSize& client);

    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);

    wxString m_clipartFolder;
    wxString m_templatesFolder;
    wxImage m_overlay;
    StickerLayout m_layout;
    int m_from;
    int m_to;
    wxString m_backgroundPath;
    wxImage m_background;
    int m_backgroundX;
    int m_backgroundY;
    float m_backgroundZoom;
    // The window's picture between paints: an edit draws over it unerased.
    wxBitmap m_canvas;

    wxDECLARE_EVENT_TABLE();
};
