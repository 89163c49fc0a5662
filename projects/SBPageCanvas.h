#pragma once
// What the sticker design and the scrapbook page share: the page items in
// drawing order, the selection, the text setters, and the mouse that selects,
// moves and resizes items. Selecting posts wxEVT_PAGE_TEXT_SELECTED or
// wxEVT_PAGE_TEXT_DESELECTED to the parent, queued. The owner reads and
// writes m_modified and m_editingEnabled directly. GUI thread.

#include "projects/SBItem.h"

#include <wx/colour.h>
#include <wx/scrolwin.h>

class wxXmlNode;

class SBPageCanvas : public wxScrolledWindow
{
public:
    // Drag modes besides the edge mask (1 left, 2 right, 4 top, 8 bottom).
    enum
    {
        DRAG_NONE = 0,
        DRAG_MOVE = 22
    };

    ~SBPageCanvas() override;

    void DeleteAllItems();
    // A new empty text, selected.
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

    float GetZoom() const { return m_zoom; }
    wxSize GetPageSize() const { return wxSize(m_pageWidth, m_pageHeight); }
    // Where the page was drawn last.
    wxPoint GetOrigin() const { return wxPoint(m_originX, m_originY); }
    // Drag mode for a press at (x, y) relative to the origin.
    int HitTestEdges(int x, int y);

    bool m_modified = false;
    bool m_editingEnabled = false;

protected:
    // The page colour as an element of that name with its Red, Green and
    // Blue, and read back from one.
    wxXmlNode* MakePageColourElement(const wxString& name) const;
    void ReadPageColour(wxXmlNode* element);
    SBPageCanvas() = default;

    // Where a new text is placed, in page units.
    virtual wxPoint NewTextPosition() const = 0;
    // Whether the item operations act; the design acts in either mode.
    virtual bool CanEditItems() const { return true; }
    // A drag that took no item.
    virtual void DragWithoutItem(int WXUNUSED(dx), int WXUNUSED(dy)) {}
    // Whether a resized item keeps its width to height ratio.
    virtual bool KeepsProportions(const SBItem* WXUNUSED(item)) const { return false; }
    // The page units a text must end within, shrinking its font to fit;
    // empty: texts take their own size.
    virtual wxRect TextArea() const { return wxRect(); }

    // Every edit: modified, drawn over the last picture without erasing.
    void MarkEdited();
    wxRect ZoomedRect(const SBItem* item) const;
    // An item at the scale; a text takes its measured size.
    void DrawItem(wxDC& dc, SBItem* item, float scale);
    // The page items fitted to the zoom: texts' display fonts follow it.
    void ApplyZoomToTexts();
    void PostToParent(const wxEventType& type);

    void OnEraseBackground(wxEraseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnMouse(wxMouseEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnLeftDown(wxMouseEvent& event);

    bool m_eraseBackground = true;
    bool m_repaintOnChange = true;
    int m_pageWidth = 0;
    int m_pageHeight = 0;
    int m_originX = 0;
    int m_originY = 0;
    float m_zoom = -1.0f;
    SBItemList m_items;
    SBItem* m_selected = nullptr;
    int m_lastMouseX = 0;
    int m_lastMouseY = 0;
    int m_dragMode = DRAG_NONE;
    wxColour m_pageColour = *wxWHITE;

    wxDECLARE_EVENT_TABLE();
};
