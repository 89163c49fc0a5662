#pragma once
// The content area of one media type, base of the photo, music and video
// envelopes. Built from the skin container named after the window: a top
// and a bottom tool bar, an optional status bar and a bitmap frame around
// the client area. It owns the search field's filtering, the full-view
// toggle, the blank-disc capacity tools and the copy-to-device tool, and
// holds the one current view, to which it routes the content list, menus,
// status text and tool events. The subclasses own their views. Tab walks
// through its tools and views; the envelope takes no focus itself. GUI
// thread.

#include "ui/BitmapFrame.h"
#include "ui/ToolItem.h"

#include <wx/containr.h>
#include <wx/window.h>

#include <memory>
#include <vector>

class ContentItem;
class ContentList;
class Toolbar;
class ZoltNode;
class ControlBase;
class EnvelopeStatusBar;
class wxContextMenuEvent;
class wxEraseEvent;
class wxPaintEvent;
class wxSizeEvent;

class EnvelopeBase : public wxNavigationEnabled<wxWindow>
{
public:
    EnvelopeBase();
    ~EnvelopeBase() override;

    virtual bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                        const wxSize& size = wxDefaultSize, long style = 0,
                        const wxString& name = wxS("EnvelopeBase"));
    // The controller's entry for a new list: resets the search, stores the
    // list and refreshes the view when the list changed, updates the node
    // tools. Subclasses give the list to their views first.
    virtual void SetContent(ContentList* list);
    virtual void RefreshContent();
    virtual void SetContentList(ContentList* list);
    virtual void Activate();
    virtual void Deactivate();
    virtual bool UpdateMenus();
    // Where the subclasses place their views inside a client area of that size.
    virtual wxRect GetViewRect(int width, int height);
    virtual void SetView(ControlBase* view);

    // Nothing when on equals the current state and force is false; else
    // switches the full-view tools and posts wxEVT_FULL_VIEW_TOGGLED to the
    // parent. Entering the full view gives the shown view the focus.
    void SetFullView(bool on, bool force);
    bool IsFullView() const { return m_fullView; }
    // The shown view takes the keyboard, so that its keys work without a
    // click first; nothing while it is not on the screen. Whether it took it.
    bool FocusView();
    // The envelope's keys are its shown view's; without one, its first tool's.
    void SetFocus() override;
    // Removes the item from the shown list and, during a search, from the
    // list the search filters; the answer of the last removal. Envelopes
    // with more lists take it out of theirs too.
    virtual bool RemoveItem(ContentItem* item);
    // The item is about to be deleted by its node, outside any command of
    // this envelope: nothing here may play or list it any more.
    void ForgetItem(ContentItem* item);
    // The node is about to be deleted with its items: nothing of it may stay
    // shown, searched, played or loaded here. The base drops a shown,
    // filtered or searched list of the node; envelopes with players stop
    // them when they hold the node's items.
    virtual void ReleaseNode(const ZoltNode* node);
    // Shows the blank-disc capacity for such a node, hides it otherwise.
    void UpdateNodeTools();
    // The function views get through ControlBase::SetTools: queues a copy of
    // the event to the current view's window and lets it go on here.
    void ForwardToView(wxEvent& event);

    bool IsActive() const { return m_active; }
    ContentList* GetContentList() const { return m_contentList; }
    ControlBase* GetView() const { return m_view; }
    Toolbar* GetTopToolbar() const { return m_topToolbar; }
    Toolbar* GetBottomToolbar() const { return m_bottomToolbar; }
    EnvelopeStatusBar* GetStatusBar() const { return m_statusBar; }
    wxString GetSkinName() const { return m_skinName; }

protected:
    wxSize DoGetBestSize() const override;
    // The delete command over the selected items of the media type (photos,
    // videos or songs) that the view shows (CloneShownSelection): asks (the
    // library's prompt naming the file or the count, or the node's, album's
    // or playlist's question), deletes through the node and takes what went
    // out of the lists; what the node kept is counted, with the cause when
    // the file could not go. Nothing while a tool window is open; when
    // nothing shown is selected, nothing either, said when the selection is
    // all hidden.
    void DeleteSelectedItems(int mediaType);
    // Called for each item the delete command is about to hand to its node,
    // which may delete it: an envelope lets go of what it holds of it.
    virtual void ReleaseItem(ContentItem* item) {}
    // The subclasses' tools that carry the search group.
    void SetSearchTools(wxWindow* searchField, wxWindow* clearSearchButton);
    // Stops the search list's loader and deletes it.
    void DeleteSearchList();
    // What a search text did: nothing (a search is being set up, or there
    // is no list to search), its matches shown, or the search ended.
    enum SearchStep
    {
        SEARCH_IGNORED,
        SEARCH_SHOWN,
        SEARCH_ENDED
    };
    // Drops the last matches and shows those of text in source, which stays
    // the list searched until the search ends; an empty text ends it, and
    // the caller shows the unfiltered list again.
    SearchStep ShowSearchMatches(const wxString& text, ContentList* source);

    Toolbar* m_topToolbar = nullptr;
    Toolbar* m_bottomToolbar = nullptr;
    EnvelopeStatusBar* m_statusBar = nullptr;
    ToolItemList m_topTools;
    ToolItemList m_bottomTools;
    wxWindow* m_viewWindow = nullptr;
    ControlBase* m_view = nullptr;
    ContentList* m_contentList = nullptr;
    ContentList* m_searchList = nullptr;
    ContentList* m_unfilteredList = nullptr;
    wxWindow* m_capacityText = nullptr;
    wxWindow* m_capacityGauge = nullptr;
    wxString m_skinName;
    bool m_active = false;
    FrameBitmaps m_frameBitmaps;
    wxWindow* m_searchField = nullptr;
    wxWindow* m_clearSearchButton = nullptr;
    wxWindow* m_exitFullViewTool = nullptr;
    wxWindow* m_fullViewTool = nullptr;
    wxWindow* m_copyToDeviceTool = nullptr;
    // Set while a search ends by showing the unfiltered list again.
    bool m_restoring = false;
    bool m_searchBusy = false;
    bool m_fullView = false;

private:
    // The items of going the node took, removed from the shown list; the
    // count of those it refused.
    int DeleteItems(const ContentList& going, int mediaType, int libraryChoice);
    int FrameWidth(FrameSlot slot) const;
    // The best height of a bar, 0 without one.
    static int BestHeight(const wxWindow* window);
    void UpdateCopyToDeviceTool();

    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnViewStatusText(wxCommandEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnSearchText(wxCommandEvent& event);
    void OnClearSearch(wxCommandEvent& event);
    void OnEnterFullView(wxCommandEvent& event);
    void OnLeaveFullView(wxCommandEvent& event);
    // Escape leaves the full view, wherever in the envelope the focus is.
    void OnCharHook(wxKeyEvent& event);
    void OnCopyToDevice(wxCommandEvent& event);
    void OnBurnToolsEnable(wxCommandEvent& event);
    void OnEraseBackground(wxEraseEvent& event);

    wxSize m_skinMinSize;
    // Set while a forwarded event is processed by the view, so that what the
    // view lets through to this window is not forwarded again.
    bool m_forwarding = false;

    wxDECLARE_DYNAMIC_CLASS(EnvelopeBase);
    wxDECLARE_EVENT_TABLE();
};
