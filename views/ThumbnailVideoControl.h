#pragma once
// The video envelope's grid of tiles: each video's thumbnail, a length bar
// and its file name in a skinned frame (normal, selected or current). The
// current tile carries the inline player, which plays the video in the tile.
// Mouse and keys select, play, open (through the envelope) and drag videos
// out; a slider tool zooms the tiles. Only tiles on screen are drawn; those
// without a thumbnail ask the list's loader for it first. GUI thread.

#include "ui/BitmapFrame.h"
#include "views/ControlBase.h"

#include <wx/bitmap.h>
#include <wx/font.h>
#include <wx/scrolwin.h>

#include <array>

class ContentItem;
class MySubclassingwxWindow;
class ThumbnailVideoPlayer;
class VDSlider;
class wxMultiMediaCtrl;

class ThumbnailVideoControl : public wxScrolledWindow, public ControlBase
{
public:
    ThumbnailVideoControl(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                          const wxSize& size = wxDefaultSize, long style = wxVSCROLL,
                          const wxString& name = wxS("ThumbnailVideoControl"));
    ~ThumbnailVideoControl() override;

    void AttachPlayer(wxMultiMediaCtrl* media, int* loadState, ContentItem** currentItem,
                      MySubclassingwxWindow** hookCell);
    void StopPlayback();

    void SetContentList(ContentList* list) override;
    void Refresh() override;
    void SetTools(Toolbar* top, Toolbar* bottom, wxEvtHandler* sink, wxObjectEventFunction forward) override;
    void Activate() override;
    void Deactivate() override;
    // The tiles take the keys themselves. A toolkit panel holding a window
    // that can take the focus (the inline player's tools) stops taking it
    // itself, and on GTK a click would then leave the keys where they were.
    void SetCanFocus(bool canFocus) override;

    // The tile of the index in virtual coordinates; false outside the list.
    bool TileRect(int index, wxRect& rect) const;
    // The tile under a point of the client area; wxNOT_FOUND.
    int HitTest(const wxPoint& point) const;
    // Tiles in a row: at least one, however narrow the window.
    int GetColumns() const;
    wxSize GetTileSize() const { return wxSize(m_tileWidth, m_tileHeight); }
    ThumbnailVideoPlayer* GetInlinePlayer() const { return m_inlinePlayer; }
    // The length bar's text of a video.
    static wxString LengthText(const ContentItem* item);
    // The name under a tile: the one the details grid shows.
    static wxString TileName(const ContentItem& item);

private:
    enum Look
    {
        LOOK_NORMAL,
        LOOK_CURRENT,
        LOOK_SELECTED,
        LOOK_COUNT
    };
    struct TileLook
    {
        FrameBitmaps frame;
        wxColour background;
        std::array<wxBitmap, 3> bar;  // left, middle, right
    };

    void ReadSkin(const wxString& container);
    void SetThumbSize(int size);
    void SetupScrolling();
    void SyncInlinePlayer();
    void DrawTile(wxDC& dc, int index);
    void DrawLengthBar(wxDC& dc, const wxRect& bar, const TileLook& look, const ContentItem* item);
    wxRect BarRect(const wxRect& tile) const;
    wxRect ToClient(const wxRect& rect) const;
    bool IsTileVisible(const wxRect& tile) const;
    void RefreshTile(int index);
    void SelectAt(int index, int previous, bool control, bool shift);
    void ClickInline(int id);
    void ActivateItem(int index);
    void ScrollToTile(int index);
    bool IsMediaPlaying() const;
    void UpdateStatusText();

    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    void OnLeftDClick(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnCopy(wxCommandEvent& event);
    void OnPlayerCommand(wxCommandEvent& event);
    void OnThumbnailsLoaded(wxCommandEvent& event);
    void OnZoom(wxEvent& event);
    void OnTransferFinished(wxCommandEvent& event);

    int m_thumbWidth = 160;
    int m_thumbHeight = 160;
    int m_imageToFrameMargin = 8;
    int m_tileWidth = 176;
    int m_tileHeight = 176;
    int m_innerMargin = 8;
    int m_videoWidth = 0;
    int m_videoHeight = 0;
    std::array<TileLook, LOOK_COUNT> m_looks;
    wxFont m_titleFont;
    wxColour m_titleColour = *wxWHITE;
    wxColour m_titleSelectedColour = *wxWHITE;
    wxFont m_lengthFont;
    wxColour m_lengthColour = wxColour(128, 128, 128);
    ThumbnailVideoPlayer* m_inlinePlayer = nullptr;
    wxMultiMediaCtrl* m_media = nullptr;
    VDSlider* m_zoomSlider = nullptr;
    bool m_pendingSingleSelect = false;
    bool m_dragArmed = false;
    int m_virtualHeight = 0;

    wxDECLARE_CLASS(ThumbnailVideoControl);
    wxDECLARE_EVENT_TABLE();
};
