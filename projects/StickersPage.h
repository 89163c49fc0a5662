#pragma once
// The window in which one sticker design is edited (zoomed to fit, items
// selected, moved and resized with the mouse) and previewed over its label
// sheet (the design on every label of the print range). The editor frame
// owning it switches the mode by writing m_editingEnabled and repainting.
// GUI thread.

#include "projects/SBItem.h"
#include "projects/StickerLayout.h"

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/image.h>
#include <wx/scrolwin.h>

class wxXmlNode;

class StickersPage : public wxScrolledWindow
{
public:
    // Drag modes besides the edge mask (1 left, 2 right, 4 top, 8 bottom).
    enum
    {
        DRAG_NONE = 0,
        DRAG_MOVE = 22
    };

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
    void DeleteAllItems();

    // The design at width x height pixels, scale window pixels per design
    // unit (0: the current zoom).
    wxBitmap RenderBitmap(const wxSize& size, float scale, bool noOverlay);

    bool AddClipart(const wxString& path);
    bool AddText(const wxString& face, int size, bool bold, bool italic, bool underline, int alignment,
                 const wxColour& colour);
    bool DeleteSelected();
    void BringToFront();
    void SendToBack();
    SBText* GetSelectedText() const;
    SBItem* GetSelected() const { return m_selected; }
    const SBItemList& GetItems() const { return m_items; }
    void SetText(const wxString& text);
    void SetTextFaceName(const wxString& face);
    void SetTextSize(int size);
    void SetTextBold(bool bold);
    void SetTextItalic(bool italic);
    void SetTextUnderline(bool underline);
    void SetTextAlignment(int alignment);
    void SetTextColour(const wxColour& colour);

    void SetPageColour(const wxColour& colour);
    const wxColour& GetPageColour() const { return m_pageColour; }
    // The zoom in percent; -1, with no background left, when it does not load.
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
    float GetZoom() const { return m_zoom; }
    wxSize GetPageSize() const { return wxSize(m_pageWidth, m_pageHeight); }
    // Where the design (edit mode) or the sheet (preview) was drawn last.
    wxPoint GetOrigin() const { return wxPoint(m_originX, m_originY); }

    // Drag mode for a press at (x, y) relative to the origin.
    int HitTestEdges(int x, int y);

    bool m_modified;
    bool m_editingEnabled;

private:
    // The design's size in design units for the layout, at the screen's resolution.
    void SizePageToLayout();
    void LoadOverlay();
    void ReadLayout(wxXmlNode* element);
    // Every edit: modified, drawn over the last picture without erasing.
    void MarkEdited();
    wxRect ZoomedRect(const SBItem* item) const;
    void DrawItem(wxDC& dc, SBItem* item, float scale);
    void PostToParent(const wxEventType& type);
    void PaintEditor(wxDC& dc, const wxSize& client);
    void PaintPreview(wxDC& dc, const wxSize& client);

    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnMouse(wxMouseEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnLeftDown(wxMouseEvent& event);

    wxString m_clipartFolder;
    wxString m_templatesFolder;
    wxImage m_overlay;
    bool m_eraseBackground;
    int m_pageWidth = 0;
    int m_pageHeight = 0;
    StickerLayout m_layout;
    int m_originX = 0;
    int m_originY = 0;
    float m_zoom;
    int m_from;
    int m_to;
    SBItemList m_items;
    SBItem* m_selected;
    int m_lastMouseX = 0;
    int m_lastMouseY = 0;
    int m_dragMode;
    wxColour m_pageColour;
    wxString m_backgroundPath;
    wxImage m_background;
    int m_backgroundX;
    int m_backgroundY;
    float m_backgroundZoom;
    // The window's picture between paints: an edit draws over it unerased.
    wxBitmap m_canvas;

    wxDECLARE_EVENT_TABLE();
};
