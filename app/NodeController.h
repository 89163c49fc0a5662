#pragma once
// The process-wide controller of the sources and the content area: the node
// registry extended by one envelope per media type, the current media type,
// the tree of nodes built for that type and the road from a selected tree
// item to the envelope that shows its content (NodeControllerSelection.cpp:
// selection, albums, drops and drags). It holds the thread registry and the
// closing flag and serves the folders below through NodeControllerServices,
// publishing itself while it lives. The application object owns it; the main
// frame gives it the node tree, the envelopes and their sizer, then Init.
//
// GUI thread, except AddAlbumItem, which workers may call (the change is
// carried out on the GUI thread), and IsClosing.

#include "app/ZoltDeviceListener.h"
#include "core/GetMediaData.h"
#include "core/NodeControllerServices.h"
#include "core/NodeRegistry.h"
#include "core/ThreadRegistry.h"

#include <wx/event.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class CameraDriverRun;
class ContentList;
struct DeviceInfo;
class GetMediaFromDeviceThread;
class MediaImportData;
class MediaImportThread;
class CopyMediaThread;
class DLNAManager;
class ProgressData;
class EnvelopeBase;
class NodeTree;
class VDBitmapButton;
class ZoltTreeCtl;
class ZoltTreeItem;
class wxSizer;

class NodeController : public NodeRegistry, public NodeControllerServices
{
public:
    // The window id of the offer to upload a get-media run's shared files.
    static const int ID_UPLOAD_PROMPT = 6028;

    NodeController();
    ~NodeController() override;
    NodeController(const NodeController&) = delete;
    NodeController& operator=(const NodeController&) = delete;

    // Makes the tree the nodes' sink, loads the nodes of the skin's "Nodes"
    // section and starts watching the drives; with the skin's "SupportsDLNA"
    // the media servers of the network become nodes as they come and go. The
    // tree is filled when the first media type is set.
    void Init();

    // --- Envelopes and media types ---

    // One envelope per media type (1 photo, 2 video, 3 music) with the tool
    // button that selects it; neither is owned. Forgets the envelope sizer.
    void AddView(int mediaType, VDBitmapButton* button, EnvelopeBase* envelope);
    void ClearViews();
    // The frame's sizer holding the envelopes; not owned.
    void SetEnvelopeSizer(wxSizer* sizer) { m_envelopeSizer = sizer; }
    // A running import reports to the tree's panel, so detaching the tree
    // stops it first.
    void SetNodeTree(NodeTree* tree);
    NodeTree* GetNodeTree() const { return m_nodeTree; }
    void SetPhotoEnvelope(EnvelopeBase* envelope) { m_photoEnvelope = envelope; }
    EnvelopeBase* GetPhotoEnvelope() const { return m_photoEnvelope; }

    // Shows the envelope of that type and rebuilds the tree for it; 0 hides
    // every envelope. Setting the current type again does nothing. The node
    // shown before is opened again when the new tree has it.
    void SetMediaType(int mediaType);
    // 0 before the first media type and in the home mode.
    int GetMediaType() const;
    bool HasCurrentView() const { return GetMediaType() != 0; }
    // Null before the first media type.
    EnvelopeBase* GetCurrentEnvelope() const;
    // Shows the current envelope in the sizer and hides the others.
    void ShowCurrentView();
    // Deactivates the current envelope; a video envelope also stops playing.
    void DeactivateCurrentView();
    bool IsFullView() const { return m_fullView; }
    void SetFullView(bool fullView) { m_fullView = fullView; }

    // --- The tree of nodes ---

    // Headings and one item per node offering the current media type; the
    // first item is selected (and so opened).
    void RebuildNodeTree();
    // The node's item at that position among the top-level node items (-1
    // appends), loaded and with its albums when the node's content is there.
    ZoltTreeItem* InsertNodeItem(ZoltNode* node, int position);
    // Where InsertNodeItem keeps the tree in the registry's order; -1 appends.
    int GetNodeInsertIndex(ZoltNode* node) const;
    bool NodeHasCurrentMediaType(ZoltNode* node) const;
    // The node's top-level item, or null.
    ZoltTreeItem* FindNodeItem(ZoltNode* node) const;

    // --- Selection, albums and drag and drop (NodeControllerSelection.cpp) ---

    // A node (level 1) or album (level 2) item was selected: loads the node
    // when needed and hands its list, or the album's, to the envelope.
    void OnNodeSelected(ZoltTreeItem* item);
    // One child item per album of the node for the current media type.
    void AddAlbumItems(ZoltTreeItem* nodeItem);
    // Asks for a new album's name for the node and media type and creates the
    // album in the node; true, with the name, when the user confirmed. The
    // create-album dialog unless replaced.
    typedef std::function<bool(ZoltNode* node, int mediaType, wxString& name)> AlbumPrompt;
    void SetAlbumPrompt(AlbumPrompt prompt) { m_albumPrompt = std::move(prompt); }
    // The create-album command on the selected item.
    void CreateAlbum();
    // The remove-album command: deletes the selected album item's album, and
    // the item once the node has deleted it.
    void DeleteSelectedAlbum();
    // Content was dropped on the node's item: queues it for transfer into
    // the node (creating the album first when an album was dropped).
    void TransferItemsToNode(ZoltNode* node, ContentList* list);
    // Drags the node's album out of the tree; returns when the drag ends.
    void BeginDragItems(ZoltNode* node, const wxString& albumName);

    // The list under the tree's last context menu; not owned.
    ContentList* GetContextList() const { return m_contextList; }
    void SetContextList(ContentList* list) { m_contextList = list; }

    // --- Import runs ---

    // The import of the library's first start has not run to its end: the
    // library is new, or an earlier start's import was cut short. Never for
    // a library opened read-only.
    bool IsStartupScanNeeded() const;
    // Starts an import run on a copy of the data, reporting to the tree's
    // import panel, which shows it; nothing while one runs. A first import
    // that an earlier start began says that it resumes.
    void StartImportScan(const MediaImportData& data);
    // The user declined the first start's import: it is not offered again.
    void DeclineFirstImport();
    // The data of the running import, or null when none runs.
    const MediaImportData* GetImportRequest() const { return m_importRequest.get(); }
    // The import run ended: it is forgotten and the panel hidden.
    void OnImportScanDone();
    // The library's items whose rows went with their files leave every view
    // and the library's lists; while a tool window (which borrows items) is
    // open they wait for the next import.
    void ForgetDroppedItems();

    // --- Device nodes (NodeControllerDevices.cpp) ---

    // Makes the node of a drive or server of one device kind (DeviceKind),
    // named and rooted by AddDeviceNode afterwards.
    typedef std::function<ZoltNode*(const DeviceInfo&)> DeviceNodeMaker;
    void RegisterDeviceNodeMaker(int deviceKind, DeviceNodeMaker maker);
    // Makes, names and registers the node of an arrived device; with show,
    // also its tree item when it offers the current media type (never
    // selected). A kind without maker, and a blank CD when the skin ignores
    // them, make nothing. The new node, or null.
    ZoltNode* AddDeviceNode(const DeviceInfo& device, bool show);
    // A device left: the video and music envelopes let go of its files, the
    // node's tree item goes (the first node is selected first when it was
    // selected), every worker using the node is stopped, the current envelope
    // hears of the removal, then the node is deleted. The node is the first
    // whose root path is rootPath; without one only the envelopes are told.
    void RemoveDeviceNode(const wxString& rootPath);
    // The first node whose root path is rootPath, and its tree item, take
    // the name.
    void RenameDeviceNode(const wxString& rootPath, const wxString& name);

    // --- Copies to a device (NodeControllerDevices.cpp) ---

    // Copies the library's media of the mask (photo 1, video 2, music 4) to
    // the device node, reporting to the tree's import panel, which shows it.
    // Nothing while a copy or an import runs: they share the panel.
    void CopyToDevice(ZoltNode* target, int mediaMask);
    // The copy ended: it is forgotten and the panel hidden.
    void OnCopyToDeviceDone();

    // --- Getting media from a device (NodeControllerDevices.cpp) ---

    // The choices of the next get-media run, which its window fills, and
    // the findings of the last one.
    GetMediaData& GetMediaRecord() { return m_getMediaData; }
    // Starts a run with the record, reporting to the tree's import panel,
    // which shows it. A camera's driver program runs first, without blocking;
    // its exit code decides: 0 no photos, -1 or 255 no camera (each told,
    // no run), another positive code starts the run. Nothing while a run or
    // its driver, an import or a copy is under way.
    void GetMediaFromDevice();
    // The run ended: it is forgotten, the panel hidden, and the upload offer
    // opens when files tagged for sharing came in, else the end is told.
    void OnGetMediaComplete();

    // An import, a copy to a device, a get-media run or its driver is under
    // way: they share the import panel, so only one runs at a time.
    bool IsMediaRunActive() const;

    // Sets the closing flag and stops every worker thread; false, with the
    // flag cleared again and nothing stopped, when a thread refuses. Without
    // askFirst no thread is asked and none can refuse.
    bool StopAllThreads(bool askFirst = true);

    // A web service whose settings lack what it needs is not asked to sign
    // in: the user learns which settings those are. True when told.
    static bool ReportMissingSettings(const ZoltNode* node);

    // --- NodeControllerServices ---

    void AddAlbumItem(ZoltNode* node, const wxString& albumName, int mediaType, bool expand) override;
    void RefreshCurrentView(int mediaType, ZoltNode* node) override;
    bool SelectNode(ZoltNode* node) override;
    void UpdateNodeItem(ZoltNode* node) override;
    bool IsClosing() const override { return m_closing; }

protected:
    // Every envelope lets go of the node's items (ReleaseNode): its views,
    // searches and players, shown or hidden; so does the tree's context list.
    void OnNodeLeaving(ZoltNode* node) override;

private:
    struct ViewRecord
    {
        int mediaType;
        VDBitmapButton* button;
        EnvelopeBase* envelope;
    };

    // The tree control of the node tree, or null without one.
    ZoltTreeCtl* GetTree() const;
    const ViewRecord* GetCurrentView() const;
    // The node whose list the current envelope shows, or null.
    ZoltNode* GetShownNode() const;
    // The camera driver ended with that code: the run starts, or the user
    // hears what it found.
    void OnCameraDriverDone(int exitCode);
    void StartGetMediaThread();
    // AddAlbumItem's work, on the GUI thread.
    void AddAlbumItemNow(ZoltNode* node, const wxString& albumName, int mediaType, bool expand);
    // Adds an album item carrying the node under the node's item: last when
    // listed (the node's own order), else a new album of the library where
    // its list puts it after a restart (by name, ASCII letters compared in
    // upper case), and any other node's last.
    void AppendAlbumItem(ZoltTreeItem* nodeItem, const wxString& albumName, bool listed = false);
    // The node item of a node or album item.
    static ZoltTreeItem* GetNodeItemOf(ZoltTreeItem* item);
    // Notes which node items show their albums, before the tree is rebuilt.
    void RememberExpandedItems();
    // As the node's item was last, or for a node not in the tree before,
    // whether it is the library.
    bool IsNodeExpanded(const ZoltNode* node) const;

    ThreadRegistry m_threads;
    NodeTree* m_nodeTree = nullptr;
    EnvelopeBase* m_photoEnvelope = nullptr;
    std::vector<ViewRecord> m_views;
    wxSizer* m_envelopeSizer = nullptr;
    // Index into m_views, -1 before the first media type.
    int m_currentView = -1;
    ContentList* m_contextList = nullptr;
    bool m_fullView = false;
    // Whether each node's item showed its albums, kept across rebuilds of
    // the tree (a change of media type).
    std::map<const ZoltNode*, bool> m_expandedNodes;
    AlbumPrompt m_albumPrompt;
    std::atomic<bool> m_closing{false};
    ZoltDeviceListener m_deviceListener;
    std::map<int, DeviceNodeMaker> m_deviceNodeMakers;
    // With the skin's "SupportsDLNA" only.
    std::unique_ptr<DLNAManager> m_dlnaManager;
    std::unique_ptr<MediaImportData> m_importRequest;
    // The running import; it deletes itself when it ends, so it is only
    // stopped through the thread registry.
    MediaImportThread* m_importThread = nullptr;
    // The running copy to a device and the record its panel shows; the
    // thread is only stopped through the thread registry, like the import.
    CopyMediaThread* m_copyThread = nullptr;
    std::unique_ptr<ProgressData> m_copyProgress;
    GetMediaData m_getMediaData;
    // The running get-media run, stopped only through the thread registry,
    // and the camera driver that runs before it.
    GetMediaFromDeviceThread* m_getMediaThread = nullptr;
    CameraDriverRun* m_cameraDriver = nullptr;
    // Receives the album items that workers add; the calls it has not run
    // yet go with it.
    wxEvtHandler m_guiCalls;
};

// The controller of the process; null while none exists.
NodeController* GetNodeController();
