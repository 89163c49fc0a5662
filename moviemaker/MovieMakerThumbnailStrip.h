#pragma once
// The items of the open movie project as one row of thumbnails: photos,
// clips and text slides in a skinned frame, each followed by the small box of
// its transition. The strip keeps the list's current item, changes it with
// the mouse and the arrow keys, moves an item and its transition by dragging
// them inside the strip, and takes photos and videos dropped from the library
// or the desktop. It tells its parent of every change; the list stays the
// parent's. GUI thread.

#include <wx/bitmap.h>
#include <wx/dataobj.h>
#include <wx/dnd.h>
#include <wx/scrolwin.h>

class MMContentItemBase;
class MMContentItemList;
class MovieMakerThumbnailStrip;
class ZoltContentDataObject;

// The list was changed by a drop or by the parent (ItemsChanged).
wxDECLARE_EVENT(wxEVT_MMSTRIP_ITEMS_CHANGED, wxCommandEvent);
// The current item changed by a click or an arrow key.
wxDECLARE_EVENT(wxEVT_MMSTRIP_SEL_CHANGED, wxCommandEvent);

// The payload of a drag inside the strip: a token naming the strip's drag
// (process id and serial number), never an address, so data offered by
// another program cannot make the strip read memory.
class MovieMakerThumbnailStripDataInternalObject : public wxDataObjectSimple
{
public:
    explicit MovieMakerThumbnailStripDataInternalObject(const wxString& token = wxString());

    const wxString& GetToken() const { return m_token; }

    size_t GetDataSize() const override;
    bool GetDataHere(void* buffer) const override;
    bool SetData(size_t size, const void* buffer) override;

private:
    wxString m_token;
};

// Photos and videos from the library views or the desktop.
class MovieMakerThumbnailStripDropTarget : public wxDropTarget
{
public:
    explicit MovieMakerThumbnailStripDropTarget(MovieMakerThumbnailStrip* strip);

    wxDragResult OnData(wxCoord x, wxCoord y, wxDragResult suggested) override;
    // Takes what the data object holds.
    wxDragResult DropData(wxCoord x, wxCoord y, wxDragResult suggested);
    ZoltContentDataObject* GetContentData() const { return m_data; }

private:
    MovieMakerThumbnailStrip* m_strip;
    ZoltContentDataObject* m_data;
};

// In place only while the strip drags one of its own items.
class MovieMakerThumbnailStripDropTargetInternal : public wxDropTarget
{
public:
    explicit MovieMakerThumbnailStripDropTargetInternal(MovieMakerThumbnailStrip* strip);

    wxDragResult OnData(wxCoord x, wxCoord y, wxDragResult suggested) override;
    // Takes what the data object holds.
    wxDragResult DropData(wxCoord x, wxCoord y, wxDragResult suggested);

private:
    MovieMakerThumbnailStrip* m_strip;
    MovieMakerThumbnailStripDataInternalObject* m_data;
};

class MovieMakerThumbnailStrip : public wxScrolledWindow
{
public:
    static constexpr int SCROLL_UNIT = 20;

    MovieMakerThumbnailStrip(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                             const wxSize& size = wxDefaultSize, long style = wxHSCROLL | wxBORDER_NONE,
                             const wxString& name = wxS("MovieMakerThumbnailStrip"));
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                const wxString& name);

    // Not owned; null shows none.
    void SetItems(MMContentItemList* items);
    MMContentItemList* GetItems() const { return m_items; }
    // Thumbnails changed.
    void RefreshItems();
    // Items were added or deleted: tells the parent, shows the current item.
    void ItemsChanged();

    // In virtual coordinates.
    wxRect GetItemRect(int index) const;
    wxRect GetViewRect() const;
    // The box under a client point, or -1.
    int HitTest(const wxPoint& point) const;
    // Where items dropped at a client point go (before the index), or -1 for
    // the end: before the first photo, clip or slide whose middle lies right
    // of the point, so a drop on an item's right half or on the transition
    // after it lands behind the two.
    int GetDropIndex(int x, int y) const;
    void UpdateScrollbars();
    void EnsureCurrentVisible();

    // A drag of the current item and its transition: the token naming it,
    // empty when the current item cannot be dragged.
    wxString StartInternalDrag();
    void EndInternalDrag();
    // A drag of the strip's own moved to a client point.
    wxDragResult DropInternal(const wxString& token, int x, int y, wxDragResult suggested);
    // Photos and videos among the carrier's items, each with a transition.
    wxDragResult DropContent(ZoltContentDataObject& data, int x, int y, wxDragResult suggested);

    int GetStripHeight() const { return m_stripHeight; }
    int GetFrameTop() const { return m_frameTop; }
    wxSize GetFrameSize() const { return wxSize(m_frameWidth, m_frameHeight); }
    wxSize GetPictureSize() const { return wxSize(m_pictureWidth, m_pictureHeight); }
    bool IsDragArmed() const { return m_dragArmed; }

protected:
    wxSize DoGetBestSize() const override;

private:
    void Init();
    void ReadSkin();
    // A box's size and y by the item's kind.
    wxRect GetBoxShape(const MMContentItemBase* item) const;
    int GetScrollOffset() const;
    void SendToParent(wxEventType type, int id);
    void SelectIndex(int index);
    void DrawBox(wxDC& dc, int index, const wxRect& box);

    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnLeftDClick(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);

    MMContentItemList* m_items = nullptr;
    int m_stripHeight = 0;
    int m_gap = 6;
    int m_frameTop = 6;
    int m_frameWidth = 0;
    int m_frameHeight = 0;
    int m_transitionWidth = 50;
    int m_transitionHeight = 40;
    int m_leftMargin = 7;
    int m_rightMargin = 7;
    int m_topMargin = 7;
    int m_bottomMargin = 5;
    int m_controlAreaHeight = 30;
    bool m_dragArmed = false;
    int m_pictureWidth = 0;
    int m_pictureHeight = 0;
    wxBitmap m_normalFrame;
    wxBitmap m_selectedFrame;
    wxBitmap m_transition;
    wxBitmap m_currentTransition;
    wxBitmap m_instruction;
    wxBitmap m_backgroundLeft;
    wxBitmap m_backgroundRight;
    wxBitmap m_backgroundMiddle;
    wxBitmap m_playButton;
    // The strip's own drag: its token and the pair it moves.
    wxString m_dragToken;
    MMContentItemBase* m_dragItems[2] = {nullptr, nullptr};

    wxDECLARE_EVENT_TABLE();
};
