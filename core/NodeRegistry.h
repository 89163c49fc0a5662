#pragma once
// The one ordered set of source nodes of the process: the root nodes (the
// library, the web services, the media-player libraries) built from the
// skin's "Nodes" section or as the default set, and the device nodes the node
// controller adds. The registry numbers every node, gives it the
// application's sink and media mask, keeps the nodes in the tree's category
// order and keeps the headings the skin puts between them. It is the base of
// the node controller; one instance per process, reached through
// GetNodeRegistry. It also holds libcurl's global state for the web nodes.
//
// Core knows the node classes of the other folders (library, devices, web)
// only as ZoltNode, and the transfer thread and window only by interface, so
// the application registers makers for them before it loads the nodes:
//
//   registry.RegisterNodeFactory(ZoltNode::KIND_FACEBOOK, [] { return new NodeFacebook; });
//   registry.SetTransferThreadFactory([](ZoltNode* n) { return new ContentTransferThread(n, 0); });
//   registry.LoadNodes(GetControlsDocument()->FindContainer("Nodes"));
//
// A node factory is keyed by the class's own kind bit (ZoltNode::KIND_...;
// KIND_DLNA makes the default set's unnamed DLNA node). It may answer null
// when the node cannot exist on this machine: the media-player factories
// ask IsPlayerInstalled and delete a node whose player is missing. A kind
// without a factory makes no node.
//
// Threads: used on the GUI thread. Workers may call the lookups
// (GetLibraryNode, ContainsNode...) at any time; a node they hold stays valid
// only as long as the GUI thread does not delete it.

#include "core/CurlGlobal.h"

#include <wx/string.h>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

class NodeTransferWindow;
class VDThread;
class ZoltNode;
class wxEvtHandler;
class wxXmlNode;

// A title the tree draws before its node.
struct NodeHeading
{
    wxString title;
    // Not owned; null while the heading stands before no node.
    ZoltNode* node = nullptr;
};

class NodeRegistry
{
public:
    // Makes a node, or null when it cannot exist here.
    typedef std::function<ZoltNode*()> NodeFactory;
    // Makes the (not yet started) worker that transfers target's queue. It
    // calls target->OnTransferThreadDone from its exit hook before it leaves
    // the thread registry.
    typedef std::function<VDThread*(ZoltNode* target)> TransferThreadFactory;
    // Makes target's transfer window object, not yet opened.
    typedef std::function<NodeTransferWindow*(ZoltNode* target)> TransferWindowFactory;

    // Publishes the registry and starts libcurl.
    NodeRegistry();
    // Deletes the nodes and headings, then ends libcurl.
    virtual ~NodeRegistry();
    NodeRegistry(const NodeRegistry&) = delete;
    NodeRegistry& operator=(const NodeRegistry&) = delete;

    void RegisterNodeFactory(unsigned kind, NodeFactory factory);
    void SetTransferThreadFactory(TransferThreadFactory factory);
    void SetTransferWindowFactory(TransferWindowFactory factory);
    // Null without a factory.
    VDThread* CreateTransferThread(ZoltNode* target) const;
    NodeTransferWindow* CreateTransferWindow(ZoltNode* target) const;

    // Replaces the root nodes and headings with those the skin's "Nodes"
    // element lists ("Static" headings, "Item" keywords ignoring case), or
    // with the default set when there is none (null).
    void LoadNodes(const wxXmlNode* nodesContainer);
    // The library, Facebook, Flickr, Picasa Web Albums, YouTube, MySpace,
    // Shutterfly, Kodak Gallery, iTunes and Windows Media Player when
    // installed, and a "DLNA" node; no headings.
    void CreateDefaultNodes();
    // Gives the node the next id, the sink and the media mask, and inserts it
    // after every node of a lower category and of its own, except those of
    // its own whose order key comes after the node's (ZoltNode::GetOrderKey). The node is the
    // registry's; the answer is its position (-1 for null).
    int AddNode(ZoltNode* node);
    // Lets whatever shows the node's lists go of them (OnNodeLeaving), stops
    // the node's loaders and transfer, then deletes it. Nothing for a node
    // that is not registered.
    void DeleteNode(ZoltNode* node);
    // Deletes every node without stopping anything (before any node works, or
    // once every thread has stopped).
    void DeleteAllNodes();
    void ClearHeadings();

    int GetNodeCount() const;
    // Null outside 0 .. count - 1.
    ZoltNode* GetNode(int index) const;
    ZoltNode* FindNodeById(int id) const;
    // The first node with the library kind bit, or null.
    ZoltNode* GetLibraryNode() const;
    // The first node sharing a kind bit with mask, or null.
    ZoltNode* FindNodeByKind(unsigned mask) const;
    bool ContainsNode(const ZoltNode* node) const;
    // The title of the first heading bound to the node; false (title empty)
    // when none is.
    bool GetHeadingForNode(const ZoltNode* node, wxString& title) const;

    // Tree order by kind bits: library 1, disks and data CDs 2, audio and
    // blank CDs 3, DLNA servers 4, media players 5, web services 6, else -1.
    static int GetNodeCategory(const ZoltNode* node);

    wxEvtHandler* GetSink() const { return m_sink; }
    void SetSink(wxEvtHandler* sink) { m_sink = sink; }
    int GetMediaMask() const { return m_mediaMask; }
    void SetMediaMask(int mask) { m_mediaMask = mask; }

protected:
    // The node is about to go: views showing its lists let go of them first.
    // The node controller detaches its envelopes; nothing here.
    virtual void OnNodeLeaving(ZoltNode* node);

private:
    // The named node of that kind from its factory, or null.
    ZoltNode* CreateRootNode(unsigned kind) const;
    void UnbindHeadings(const ZoltNode* node);

    CurlGlobal m_curl;
    // Guards the node array.
    mutable std::mutex m_lock;
    std::vector<ZoltNode*> m_nodes;
    std::vector<std::unique_ptr<NodeHeading>> m_headings;
    wxEvtHandler* m_sink = nullptr;
    int m_nextId = 0;
    int m_mediaMask = 0;
    std::map<unsigned, NodeFactory> m_nodeFactories;
    TransferThreadFactory m_transferThreadFactory;
    TransferWindowFactory m_transferWindowFactory;
};

// The registry of the process; null while none exists.
NodeRegistry* GetNodeRegistry();
