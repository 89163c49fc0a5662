#pragma once
// The panel at the left of the main frame: the tree of nodes styled from the
// skin's "TreeCtl" container with the album buttons below it, and the
// progress panels that appear at the bottom of the tree area while long work
// runs. It turns the tree's events into node controller calls and is the sink
// of the nodes' transfer events, which mark the node's item while a transfer
// runs. Tab walks through the tree and the buttons; the panel takes no focus
// itself. GUI thread.

#include "ui/ToolItem.h"

#include <wx/containr.h>
#include <wx/window.h>

class ControlsDocument;
class BurnProgress;
class ImportProgress;
class MailProgress;
class ProgressData;
class RipProgress;
class VDAMGProgressWnd;
class VDThread;
class WebProgress;
class ZoltNode;
class ZoltTreeCtl;
class ZoltTreeCtlEvent;
class ZoltTreeItem;

class NodeTree : public wxNavigationEnabled<wxWindow>
{
public:
    enum
    {
        ID_TREE = 6005,
        ID_IMPORT_PROGRESS = 6014,
        ID_WEB_PROGRESS = 6017,
        ID_MAIL_PROGRESS = 6019,
        ID_BURN_PROGRESS = 6025,
        ID_RIP_PROGRESS = 6026,
        ID_CREATE_ALBUM = 6123,
        ID_REMOVE_ALBUM = 6124,
        BEST_WIDTH = 260
    };

    NodeTree();
    NodeTree(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
             const wxSize& size = wxDefaultSize, long style = 0, const wxString& name = wxS("NodeTree"));

    // The window, then the tree and the album buttons from the skin.
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = 0, const wxString& name = wxS("NodeTree"));

    ZoltTreeCtl* GetTree() const { return m_tree; }
    // The album buttons' tool tips name albums for photos, playlists else.
    void SetMediaType(int mediaType);
    // The node's top-level item, or null.
    ZoltTreeItem* FindItem(const ZoltNode* node) const;
    // Repaints the tree (after a change of language).
    void RefreshTree();
    wxWindow* GetCreateAlbumButton() const { return m_createAlbumButton; }
    // The import panel, used by import, copy-to-device and get-media runs:
    // nothing when it is already in the asked state; else it is shown or
    // hidden with the title text, the running thread and the run's record
    // (null clears it).
    void ShowProgress(bool show, const ProgressData* data, VDThread* thread, const wxString& text);
    // The web panel, likewise only on a change; the mail and lookup panels
    // every time.
    void ShowWebProgress(bool show);
    void ShowMailProgress(bool show);
    void ShowLookupProgress(bool show);
    // The CD burn and batch rip panels, every time.
    void ShowBurnProgress(bool show);
    void ShowRipProgress(bool show);
    BurnProgress* GetBurnProgress() const { return m_burnProgress; }
    RipProgress* GetRipProgress() const { return m_ripProgress; }
    ImportProgress* GetImportProgress() const { return m_importProgress; }
    WebProgress* GetWebProgress() const { return m_webProgress; }
    MailProgress* GetMailProgress() const { return m_mailProgress; }
    VDAMGProgressWnd* GetLookupProgress() const { return m_lookupProgress; }
    wxWindow* GetRemoveAlbumButton() const { return m_removeAlbumButton; }

protected:
    wxSize DoGetBestSize() const override;

private:
    void BuildTree(const ControlsDocument* skin);
    void BuildTools(const ControlsDocument* skin, wxSizer* sizer);
    // Over the bottom of the tree area until the panel lays out again.
    void PlaceProgressPanel(wxWindow* panel, const wxSize& bestSize);
    // Shown or hidden, then the panel is laid out and repainted.
    void ShowProgressPanel(wxWindow* panel, bool show);

    void OnSize(wxSizeEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    void OnCreateAlbum(wxCommandEvent& event);
    void OnRemoveAlbum(wxCommandEvent& event);
    void OnSelectionChanged(ZoltTreeCtlEvent& event);
    void OnStatusClicked(ZoltTreeCtlEvent& event);
    void OnDrop(ZoltTreeCtlEvent& event);
    void OnItemMenu(ZoltTreeCtlEvent& event);
    void OnBeginDrag(wxCommandEvent& event);
    void OnTransferStarted(wxCommandEvent& event);
    void OnTransferFinished(wxCommandEvent& event);

    ZoltTreeCtl* m_tree = nullptr;
    wxWindow* m_createAlbumButton = nullptr;
    wxWindow* m_removeAlbumButton = nullptr;
    ToolItemList m_tools;
    ImportProgress* m_importProgress = nullptr;
    WebProgress* m_webProgress = nullptr;
    MailProgress* m_mailProgress = nullptr;
    VDAMGProgressWnd* m_lookupProgress = nullptr;
    BurnProgress* m_burnProgress = nullptr;
    RipProgress* m_ripProgress = nullptr;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(NodeTree);
    wxDECLARE_EVENT_TABLE();
};
