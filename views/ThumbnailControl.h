#pragma once
// The photo envelope's grid of thumbnails: equal square cells in rows, each
// with a skinned frame (normal, focused or selected), the thumbnail scaled
// into it and an optional caption. Only the cells on screen are drawn; a cell
// whose thumbnail is missing asks the list's loader for it first, and the
// loader's notices repaint. Mouse and keys select, open, delete (through the
// envelope) and drag items out. While a date bar filters it, the grid shows
// the bar's entries in the bar's order; positions are places in the grid,
// indices places in the list. GUI thread.

#include "ui/BitmapFrame.h"
#include "ui/WheelRowScroll.h"
#include "views/ControlBase.h"

#include <wx/scrolwin.h>

#include <array>
#include <memory>

class ContentItem;
class TimeLineFilterControl;
class VDSlider;

class ThumbnailControl : public wxScrolledWindow, public ControlBase
{
public:
    static constexpr int DEFAULT_THUMB_SIZE = 160;
    // Smallest thumbnail side; a smaller skin or slider size is raised to it.
    static constexpr int MIN_THUMB_SIZE = 16;

    ThumbnailControl(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
                     const wxSize& size = wxDefaultSize, long style = wxVSCROLL,
                     const wxString& name = wxS("ThumbnailControl"));
    ~ThumbnailControl() override;

    wxSize GetDefaultSize() override;
    void SetContentList(ContentList* list) override;
    // Rebuilds the filter's entries from the list, lays out, repaints;
    // only while active.
    void Refresh() override;
    void SetTools(Toolbar* top, Toolbar* bottom, wxEvtHandler* sink, wxObjectEventFunction forward) override;
    bool UpdateMenus() override;
    // While a date bar filters the grid, only the items it lets through.
    bool IsItemShown(int index) const override;

    void SetTimeLineFilter(TimeLineFilterControl* filter);
    TimeLineFilterControl* GetTimeLineFilter() const { return m_timeline; }
    void SetThumbSize(int size);
    void RecalcLayout();
    void PlaceInViewRect(int x, int y, int width, int height);
    // The cell of the list index in scrolled coordinates; whether any of it
    // is on screen. Fills the item's cached caption on the way.
    bool GetItemRect(wxDC* dc, int index, wxRect& rect);
    bool IsRectVisible(const wxRect& rect) const;
    // The position under the point (window coordinates); wxNOT_FOUND.
    int HitTest(const wxPoint& point);
    bool DrawItem(wxDC* dc, int index, bool drawFrame);
    void ClearSelection();
    int CountSelectedVisible() const;
    int PositionToIndex(int position) const;
    int IndexToPosition(int index) const;
    int GetVisibleCount() const;
    // Cells in a row: at least one, however narrow the window.
    int GetColumns() const;
    void UpdateStatusText();

    int GetThumbSize() const { return m_thumbWidth; }
    wxSize GetCellSize() const { return wxSize(m_cellWidth, m_cellHeight); }
    int GetMargin() const { return m_margin; }
    int GetImageMargin() const { return m_imageMargin; }
    bool IsShowingTitles() const { return m_showTitles; }
    void SetShowTitles(bool show) { m_showTitles = show; }

protected:
    wxSize DoGetBestSize() const override;

private:
    enum CellStyle
    {
        STYLE_NORMAL,
        STYLE_FOCUSED,
        STYLE_SELECTED,
        STYLE_COUNT
    };
    struct CellLook
    {
        FrameBitmaps frame;
        wxColour background;
    };

    void ReadSkin(const wxString& container);
    wxFont GetCaptionFont() const;
    void DrawItemFrame(wxDC& dc, const wxRect& rect, bool focused, bool selected);
    void DrawCaption(wxDC& dc, const wxString& title, int y, int height);
    void FillUncovered(wxDC& dc, int drawnCount);
    // The selection of a click or key at the position (list index).
    void SelectAt(int position, int index, int anchorPosition, bool control, bool shift);
    void SelectRange(int from, int to);
    void PostItemEvent(wxEventType type, int value);
    // Moves the current item by a key, to the first one when none is
    // current; false when it stays.
    bool MoveCurrent(int keyCode, bool control, bool shift);
    void ScrollToPosition(int position);

    void OnPaint(wxPaintEvent& event);
    // Logs the first paint that shows cells and the first that shows a
    // picture, positions firstShown up to endShown having been drawn.
    void NoteFirstDrawn(int firstShown, int endShown);
    void OnSize(wxSizeEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    void OnLeftDClick(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnThumbnailsLoaded(wxCommandEvent& event);
    // The slider's events arrive as the base type through the records.
    void OnSizeSliderEvent(wxEvent& event);
    void OnRotateLeft(wxCommandEvent& event);
    void OnRotateRight(wxCommandEvent& event);
    void OnTransferFinished(wxCommandEvent& event);
    void OnToggleTitles(wxCommandEvent& event);

    int m_thumbWidth = DEFAULT_THUMB_SIZE;
    int m_thumbHeight = DEFAULT_THUMB_SIZE;
    int m_margin = 8;
    int m_cellWidth = DEFAULT_THUMB_SIZE + 16;
    int m_cellHeight = DEFAULT_THUMB_SIZE + 16;
    int m_imageMargin = 8;
    int m_titleGap = 5;
    bool m_titleOnTop = false;
    bool m_titleCentred = false;
    std::unique_ptr<wxFont> m_titleFont;
    wxColour m_titleColour = *wxBLACK;
    int m_charHeight = 0;
    bool m_showTitles = false;
    std::array<CellLook, STYLE_COUNT> m_looks;
    TimeLineFilterControl* m_timeline = nullptr;
    wxWindow* m_titlesTool = nullptr;
    VDSlider* m_sizeSlider = nullptr;
    std::unique_ptr<WheelRowScroll> m_wheel;
    bool m_pendingReduce = false;
    bool m_dragArmed = false;
    // Whether the log has been told of the first cells and the first picture drawn.
    bool m_cellsNoted = false;
    bool m_pictureNoted = false;

    wxDECLARE_CLASS(ThumbnailControl);
    wxDECLARE_EVENT_TABLE();
};
