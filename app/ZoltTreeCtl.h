#pragma once
// The owner-drawn tree of sources at the left of the main frame: category
// headings, one item per source node and, under an expanded node, its albums
// or playlists. It draws itself from the skin's strips, fonts and colours,
// scrolls in whole rows, handles the mouse and drops itself, and tells its
// parent through ZoltTreeCtlEvent (sent at once) and the posted begin-drag
// application event. Two levels below an invisible root, no more.
//
// Items are built in ZoltTreeCtl.cpp, drawing and scrolling are in
// ZoltTreeCtlDrawing.cpp, the mouse and drag-over hits in ZoltTreeCtlMouse.cpp.
// GUI thread.

#include "app/ZoltTreeItem.h"
#include "ui/WindowTreeDump.h"

#include <wx/bitmap.h>
#include <wx/control.h>
#include <wx/font.h>
#include <wx/timer.h>

#include <memory>
#include <vector>

class ContentList;
class ZoltNode;
struct FontSpec;

class ZoltTreeCtl : public wxControl, public WindowDumpItems
{
public:
    ZoltTreeCtl();
    ZoltTreeCtl(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
                const wxSize& size = wxDefaultSize);
    ~ZoltTreeCtl() override;

    // With a vertical scroll bar, no border and the name "ZoltTreeCtl"; the
    // tree then takes drops.
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
                const wxSize& size = wxDefaultSize);

    // Building the tree.
    // A heading appended after every top-level item.
    ZoltTreeItem* AddHeading(const wxString& label);
    // Parent null is the root. Null, with nothing changed, under an album.
    ZoltTreeItem* AppendItem(const wxString& label, ZoltTreeItem* parent, int index = -1);
    // Places the item among its parent's children after the index-th item
    // that is not a heading (0 first; -1 or past the end appends).
    ZoltTreeItem* InsertItemAt(std::unique_ptr<ZoltTreeItem> item, int index);
    void SetItemData(ZoltTreeItem* item, ZoltNode* data) { item->SetData(data); }
    ZoltNode* GetItemData(const ZoltTreeItem* item) const { return item->GetData(); }
    // Icons are for level-1 items only: false there and when the picture
    // does not load (the item is then left without icon).
    bool SetItemImage(ZoltTreeItem* item, const wxString& path);
    void SetItemTransferring(ZoltTreeItem* item, bool transferring);
    void SetItemConnected(ZoltTreeItem* item, bool connected);
    void Expand(ZoltTreeItem* item);
    void DeleteItem(ZoltTreeItem* item);
    // Every item goes; no repaint of its own.
    void DeleteAllItems();

    // Selects the item and tells the parent when the selection changed or
    // the node is not connected (a second click retries the sign-in).
    void SelectItem(ZoltTreeItem* item);
    // Clears every selected flag; returns the item that had it.
    ZoltTreeItem* ClearSelection();
    ZoltTreeItem* GetSelection() const;
    // The item's first child; with null, the first top-level item that is
    // not a heading.
    ZoltTreeItem* GetFirstChild(const ZoltTreeItem* item) const;
    ZoltTreeItem* GetRoot() const { return m_root.get(); }

    // The row at client y, or null; the gap above a row belongs to it.
    using wxControl::HitTest;
    ZoltTreeItem* HitTest(int y) const;

    // Styling from the skin.
    // False as soon as one strip does not load; else the node height follows
    // the middle strip and the best size becomes the initial size.
    bool SetNodeBitmaps(const wxString& left, const wxString& middle, const wxString& right);
    // A piece that does not load is left out.
    void SetStaticBitmaps(const wxString& left, const wxString& middle, const wxString& right);
    void SetBackgroundBitmap(const wxString& path);
    void SetBackColour(const wxColour& colour);
    void SetAlbumSelectionColour(const wxColour& colour) { m_albumSelectionColour = colour; }
    void SetNodeFont(const FontSpec& spec);
    void SetAlbumFont(const FontSpec& spec);
    void SetHeadingFont(const FontSpec& spec);
    void SetNodeGap(int gap) { m_nodeGap = gap; }
    void SetHeadingGap(int gap) { m_headingGap = gap; }
    virtual wxSize CalcBestSize() const;

    // Scrolling and drawing.
    int GetTotalHeight() const { return m_totalHeight; }
    int GetScrollOffset() const { return m_scrollOffset; }
    // Recomputes the height of the visible rows and shows the scroll bar
    // only when they do not fit.
    void UpdateScrollbar();
    // The offset kept between 0 and the height that does not fit.
    void ScrollTo(int position);
    // The paint handler's work: every row from the first one at or below the
    // scroll offset, which becomes the offset.
    void Draw(wxDC& dc);

    // Drag and drop.
    // Highlights the non-heading item at y and scrolls one row near the top
    // and bottom edges; the highlighted item or null.
    ZoltTreeItem* DragOverHit(int y);
    // Forgets the highlighted item and repaints without highlights.
    void EndDragOver();
    // Processes a tree event at once.
    void SendTreeEvent(wxEventType type, ZoltTreeItem* item, ContentList* list = nullptr, int x = 0, int y = 0);

    // The visible rows as "ZoltTreeItem" records: the label, the row on the
    // screen, the level as id and the selection as value.
    void AddDumpRecords(std::vector<WindowTreeDump::Record>& records, int depth) const override;

protected:
    wxSize DoGetBestSize() const override { return CalcBestSize(); }

private:
    struct Row
    {
        ZoltTreeItem* item;
        int height;
    };

    void Init();
    // The visible rows in tree order: top-level items, each followed by its
    // children when it is expanded.
    std::vector<Row> GetVisibleRows() const;
    // Every item in tree order, top-level items before their children.
    std::vector<ZoltTreeItem*> GetAllItems() const;
    int GetRowHeight(const ZoltTreeItem* item) const;
    int GetNodeRowHeight() const { return m_nodeGap + m_nodeItemHeight; }
    // Widths of one image of the node strips; 0 without strips.
    int GetNodeLeftWidth() const;
    int GetNodeRightWidth() const;
    // A connected level-1 item with its top-level flag has a status part.
    static bool HasStatusArea(const ZoltTreeItem* item);
    void ClearDropHighlights();
    void ClearStatusTip();

    void FillBackground(wxDC& dc, int x, int y, int width, int height, bool forceColour) const;
    void DrawHeading(wxDC& dc, int y, const wxString& label) const;
    void DrawNodeItem(wxDC& dc, const ZoltTreeItem* item, int y) const;
    void DrawAlbumItem(wxDC& dc, const ZoltTreeItem* item, int y) const;
    void SelectRowFont(wxDC& dc, const wxFont& font) const;
    const wxColour& GetLabelColour(const ZoltTreeItem* item, const wxColour& normal, const wxColour& selected) const;

    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnScroll(wxScrollWinEvent& event);
    void OnHoverTimer(wxTimerEvent& event);
    void OnMouse(wxMouseEvent& event);
    // F5 reads the chosen node's content again where the node can; other
    // keys, and F5 elsewhere, go on to the menus.
    void OnKeyDown(wxKeyEvent& event);

    // Absent pictures and fonts are not valid.
    std::unique_ptr<ZoltTreeItem> m_root;
    ZoltTreeItem* m_lastDropItem = nullptr;
    wxColour m_backgroundColour{219, 219, 219};
    wxColour m_albumSelectionColour{125, 125, 125};
    wxColour m_dropTextColour{255, 0, 0};
    wxColour m_nodeTextColour{*wxBLACK};
    wxColour m_nodeSelectedTextColour{*wxBLACK};
    wxColour m_albumTextColour{*wxBLACK};
    wxColour m_albumSelectedTextColour{*wxBLACK};
    wxColour m_headingTextColour;
    wxColour m_headingShadowColour;
    int m_margin = 10;
    int m_totalHeight = 0;
    int m_scrollOffset = 0;
    wxBitmap m_nodeLeft;
    wxBitmap m_nodeMiddle;
    wxBitmap m_nodeRight;
    wxBitmap m_headingLeft;
    wxBitmap m_headingMiddle;
    wxBitmap m_headingRight;
    wxBitmap m_backgroundBitmap;
    wxFont m_nodeFont;
    wxFont m_albumFont;
    wxFont m_headingFont;
    int m_headingJustification = 2;
    int m_nodeItemHeight = 0;
    int m_albumRowHeight = 0;
    int m_headingHeight = 0;
    int m_nodeGap = 4;
    int m_headingGap = 8;
    bool m_statusTipShown = false;
    wxTimer m_hoverTimer;
    int m_hoverY = -1;
    bool m_dragArmed = false;

    static const int HOVER_TIMER_ID = 1001;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(ZoltTreeCtl);
    wxDECLARE_EVENT_TABLE();
};
