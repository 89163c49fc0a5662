#pragma once
// One skinned row of thumbnails over a content list it does not own: scroll
// buttons at both ends (held down they repeat every 200 ms), an optional tool
// bar above the row, optional captions, mouse and keyboard selection, a skin
// context menu and commands that rotate, remove and add items; files and the
// program's own drag lists can be dropped on it. The photo tools show one
// over their private list; the strip tells its parent of every change with
// wxEVT_CONTENT_LIST_UPDATED (posted), wxEVT_CONTENT_SELECTION_CHANGED
// (posted) and wxEVT_CONTENT_ITEM_ACTIVATED (processed at once). The add-album
// tool's button (6163) goes on to the parent, which runs its album chooser and
// then calls ShowAlbum. GUI thread.

#include "ui/ToolItem.h"

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/font.h>
#include <wx/panel.h>
#include <wx/timer.h>

#include <memory>
#include <vector>

class ContentItem;
class ContentList;
class Toolbar;
class VDBitmapButton;
class wxXmlNode;

class ThumbnailStrip : public wxPanel
{
public:
    static constexpr int ID_SCROLL_LEFT = 6126;
    static constexpr int ID_SCROLL_RIGHT = 6127;
    static constexpr int ID_ADD_ALBUM = 6163;
    static constexpr int ID_ADD_FILE = 6165;
    static constexpr int SCROLL_REPEAT_MS = 200;

    ThumbnailStrip(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size, long style,
                   const wxString& container);
    ~ThumbnailStrip() override;

    // Shows the list (null for none) from its first item; sorted by title
    // first when asked.
    void SetItems(ContentList* list, bool sortByTitle);
    ContentList* GetItems() const { return m_list; }
    // Items without a title first, then by case-sensitive title.
    void SortByTitle();
    // The list's current index; -1 without a list or items.
    int GetSelection() const;
    // Makes the item the only selected and current one; other indexes are
    // ignored.
    void SetSelection(int index);
    void ScrollToSelection();
    // Also switches the add cell and the keyboard edit keys.
    void EnableDrop(bool enable);
    void ReloadInstructionImage();
    int GetToolbarHeight() const;
    int GetRowHeight() const;
    // The index of the item whose cell holds the point; -1.
    int HitTest(const wxPoint& point) const;

    // Removing takes items out of the list (which deletes them only when it
    // owns them); removed outside-file items of a list that does not own its
    // items wait in TakeRemovedOutsideItems for their owner.
    void RemoveSelected();
    void RemoveAll();
    std::vector<ContentItem*> TakeRemovedOutsideItems();
    // Asks for a file and adds it (AddFilePath).
    void AddFile();
    // Adds the photo or video file as an outside-file item of the library
    // node; a media type the strip refuses is reported to the user. False
    // when nothing was added.
    bool AddFilePath(const wxString& path);
    // Adds the dropped items not yet shown that pass the media type filter
    // (outside files as clones); returns how many were added.
    int AddDroppedItems(const ContentList& dropped);
    // Scrolls so that the newest count items end at the last cell and tells
    // the parent that the list changed.
    void ShowAddedItems(int count);
    // After the parent replaced the list's items with an album's.
    void ShowAlbum();
    void UpdateScrollButtons();
    // One page to the right or left, clamped; true when the page went past
    // the end of the list.
    bool Page(bool right);
    // The skin menu the context menu would show now; empty for none.
    wxString GetContextMenuName() const;
    // The skin menu of photos ("Context" unless a tool names its own).
    void SetContextMenuName(const wxString& name) { m_menuName = name; }

    bool IsReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
    int GetMediaType() const { return m_mediaType; }
    void SetMediaType(int mediaType) { m_mediaType = mediaType; }
    int GetFirstVisible() const { return m_firstVisible; }
    int GetVisibleCount() const { return m_visibleCount; }
    bool HasAddCell() const { return m_addCell; }
    // What the add cell says under its picture: what may be dropped, by the
    // media type.
    wxString GetDropText() const;
    bool HasCaptions() const { return m_captions; }
    VDBitmapButton* GetScrollButton(bool right) const { return right ? m_rightButton : m_leftButton; }
    wxTimer& GetScrollTimer(bool right) { return right ? m_rightTimer : m_leftTimer; }

protected:
    wxSize DoGetBestSize() const override;

private:
    void ReadSkin();
    void BuildToolBar(wxXmlNode* element, wxSizer* mainSizer);
    wxBitmap LoadSkinBitmap(const wxString& name) const;
    int GetCellTop() const;
    void DrawBackground(wxDC& dc) const;
    void DrawCell(wxDC& dc, int index, int x, int top);
    void DrawAddCell(wxDC& dc, int x, int top) const;
    void TakeFocus();
    void KeepIfOutside(ContentItem* item);
    void PostListUpdated();
    void PostSelectionChanged(int index);
    bool IsModalRunning() const;

    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftDClick(wxMouseEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnKeyUp(wxKeyEvent& event);
    void OnScrollButtonDown(wxMouseEvent& event);
    void OnScrollButtonUp(wxMouseEvent& event);
    void OnScrollTimer(wxTimerEvent& event);
    void OnRotate(wxCommandEvent& event);
    void OnRemoveSelected(wxCommandEvent& event);
    void OnRemoveAll(wxCommandEvent& event);
    void OnAddFile(wxCommandEvent& event);
    void OnUpdateEditCommand(wxUpdateUIEvent& event);
    void OnThumbnailsLoaded(wxCommandEvent& event);

    ContentList* m_list = nullptr;
    wxBitmap m_normalFrame;
    wxBitmap m_selectedFrame;
    wxBitmap m_instruction;
    wxBitmap m_focusedFrame;
    wxBitmap m_backgroundLeft;
    wxBitmap m_backgroundRight;
    wxBitmap m_backgroundMiddle;
    VDBitmapButton* m_leftButton = nullptr;
    VDBitmapButton* m_rightButton = nullptr;
    int m_gap = 6;
    int m_marginLeft = 7;
    int m_marginRight = 7;
    int m_marginTop = 7;
    int m_marginBottom = 8;
    int m_imageWidth = 0;
    int m_imageHeight = 0;
    int m_stripHeight = 0;
    int m_rowOrigin = 0;
    int m_firstVisible = 0;
    int m_visibleCount = 0;
    int m_cellX = 0;
    wxString m_instructionFile;
    wxString m_container;
    bool m_readOnly = false;
    int m_mediaType = 0;
    Toolbar* m_toolbar = nullptr;
    ToolItemList m_tools;
    ToolItemList m_toolbarTools;
    wxString m_menuName = wxS("Context");
    wxTimer m_leftTimer;
    wxTimer m_rightTimer;
    bool m_addCell = true;
    bool m_captions = false;
    wxFont m_captionFont;
    wxColour m_captionColour = *wxBLACK;
    int m_captionLines = 1;
    int m_captionHeight = 0;
    bool m_captionsOnTop = false;
    bool m_captionsCentred = false;
    int m_captionX = 0;
    std::vector<ContentItem*> m_removedOutside;

    wxDECLARE_ABSTRACT_CLASS(ThumbnailStrip);
    wxDECLARE_EVENT_TABLE();
};
