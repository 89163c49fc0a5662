/*
 * Owns the nodes and keeps them in display order, along with the headings the skin puts above
 * them. LoadNodes turns the skin's entries, or the default set, into nodes through the factories
 * registered per kind, so those must be registered before it runs; AddNode then gives each node
 * its id and its place. Nodes end through DeleteNode or DeleteAllNodes, which first take them off
 * the list and loosen their headings. The mutex guards the node list alone: headings and factories
 * are used without it.
 */
#include "core/NodeRegistry.h"

#include "core/ZoltNode.h"

#include <wx/intl.h>
#include <wx/log.h>
#include <wx/xml/xml.h>

#include <algorithm>
#include <atomic>

namespace {

std::atomic<NodeRegistry*> g_instance{nullptr};

// What each root node is called; translated names are marked for the catalog.
struct RootNodeName
{
    // For names marked translated the table holds the untranslated text; GetRootNodeName looks it
    // up when the node is made, so the language must be set by then.
    unsigned kind;
    const char* name;
    bool translated;
};

const RootNodeName kRootNodeNames[] = {
    {ZoltNode::KIND_LIBRARY, wxTRANSLATE("My Computer"), true},
    {ZoltNode::KIND_FACEBOOK, "Facebook", false},
    {ZoltNode::KIND_FLICKR, "Flickr", false},
    {ZoltNode::KIND_PICASA, wxTRANSLATE("Picasa Web Albums"), true},
    {ZoltNode::KIND_YOUTUBE, "YouTube", false},
    {ZoltNode::KIND_MYSPACE, "MySpace", false},
    {ZoltNode::KIND_SHUTTERFLY, "Shutterfly", false},
    {ZoltNode::KIND_KODAK_GALLERY, "Kodak Gallery", false},
    {ZoltNode::KIND_TINYPIC, "TinyPic", false},
    {ZoltNode::KIND_TWITPIC, "Twitpic", false},
    {ZoltNode::KIND_TWITTER, "Twitter", false},
    {ZoltNode::KIND_TWITGOO, "Twitgoo", false},
    {ZoltNode::KIND_WALMART, "Walmart Photo Center", false},
    {ZoltNode::KIND_ITUNES, "iTunes", false},
    {ZoltNode::KIND_WMP, "Windows Media Player", false},
    {ZoltNode::KIND_DLNA, "DLNA", false},
};

// The skin's node keywords, compared ignoring case.
struct NodeKeyword
{
    // DLNA has no keyword here, so LoadNodes makes that node only by way of the default set.
    const char* keyword;
    unsigned kind;
};

const NodeKeyword kNodeKeywords[] = {
    {"DATABASE", ZoltNode::KIND_LIBRARY},
    {"FACEBOOK", ZoltNode::KIND_FACEBOOK},
    {"FLICKR", ZoltNode::KIND_FLICKR},
    {"PICASA", ZoltNode::KIND_PICASA},
    {"YOUTUBE", ZoltNode::KIND_YOUTUBE},
    {"MYSPACE", ZoltNode::KIND_MYSPACE},
    {"SHUTTERFLY", ZoltNode::KIND_SHUTTERFLY},
    {"KODAKGALLERY", ZoltNode::KIND_KODAK_GALLERY},
    {"TINYPIC", ZoltNode::KIND_TINYPIC},
    {"TWITPIC", ZoltNode::KIND_TWITPIC},
    {"TWITTER", ZoltNode::KIND_TWITTER},
    {"TWITGOO", ZoltNode::KIND_TWITGOO},
    {"WALMART", ZoltNode::KIND_WALMART},
    {"ITUNES", ZoltNode::KIND_ITUNES},
    {"WMP", ZoltNode::KIND_WMP},
};

// The default set, in the order of making.
const unsigned kDefaultNodes[] = {
    ZoltNode::KIND_LIBRARY,    ZoltNode::KIND_FACEBOOK, ZoltNode::KIND_FLICKR,        ZoltNode::KIND_PICASA,
    ZoltNode::KIND_YOUTUBE,    ZoltNode::KIND_MYSPACE,  ZoltNode::KIND_SHUTTERFLY,    ZoltNode::KIND_KODAK_GALLERY,
    ZoltNode::KIND_ITUNES,     ZoltNode::KIND_WMP,      ZoltNode::KIND_DLNA,
};

unsigned FindKeywordKind(const wxString& keyword)
{
    for (const NodeKeyword& entry : kNodeKeywords) {
        if (keyword.IsSameAs(entry.keyword, false))
            return entry.kind;
    }
    // Zero stands for an unknown keyword; LoadNodes then makes no node for the item.
    return 0;
}

wxString GetRootNodeName(unsigned kind)
{
    for (const RootNodeName& entry : kRootNodeNames) {
        if (entry.kind == kind)
            return entry.translated ? wxGetTranslation(entry.name) : wxString(entry.name);
    }
    return wxString();
}

} // namespace

NodeRegistry* GetNodeRegistry()
{
    return g_instance.load();
}

NodeRegistry::NodeRegistry()
{
    // The registry made last is the one GetNodeRegistry answers with.
    g_instance = this;
}

NodeRegistry::~NodeRegistry()
{
    DeleteAllNodes();
    ClearHeadings();
    // Withdraws the pointer only if it is still this object: when a second registry was made after
    // this one, the second stays published.
    NodeRegistry* self = this;
    g_instance.compare_exchange_strong(self, nullptr);
}

void NodeRegistry::RegisterNodeFactory(unsigned kind, NodeFactory factory)
{
    // A later factory for the same kind replaces the earlier one.
    m_nodeFactories[kind] = std::move(factory);
}

void NodeRegistry::SetTransferThreadFactory(TransferThreadFactory factory)
{
    m_transferThreadFactory = std::move(factory);
}

void NodeRegistry::SetTransferWindowFactory(TransferWindowFactory factory)
{
    m_transferWindowFactory = std::move(factory);
}

VDThread* NodeRegistry::CreateTransferThread(ZoltNode* target) const
{
    return m_transferThreadFactory ? m_transferThreadFactory(target) : nullptr;
}

NodeTransferWindow* NodeRegistry::CreateTransferWindow(ZoltNode* target) const
{
    return m_transferWindowFactory ? m_transferWindowFactory(target) : nullptr;
}

// The new node belongs to the caller until AddNode takes it. Null comes back when the kind has no
// factory, or when the factory itself gives null; callers skip such kinds.
ZoltNode* NodeRegistry::CreateRootNode(unsigned kind) const
{
    const auto factory = m_nodeFactories.find(kind);
    if (factory == m_nodeFactories.end() || !factory->second) {
        wxLogDebug("No maker for nodes of kind %#x", kind);
        return nullptr;
    }
    ZoltNode* node = factory->second();
    if (node)
        node->SetName(GetRootNodeName(kind));
    return node;
}

void NodeRegistry::LoadNodes(const wxXmlNode* nodesContainer)
{
    DeleteAllNodes();
    // Headings bound to the nodes just deleted would mislead the tree.
    ClearHeadings();
    if (!nodesContainer) {
        CreateDefaultNodes();
        return;
    }

    // The heading waiting for its node: the next Item takes it, and later Items get none. "Static
    // A, FLICKR, PICASA" puts A above Flickr alone. The pointer outlives growth of m_headings
    // because the vector holds pointers to the headings, not the headings themselves.
    NodeHeading* pending = nullptr;
    for (const wxXmlNode* child = nodesContainer->GetChildren(); child; child = child->GetNext()) {
        // Skips the text and comments between the elements.
        if (child->GetType() != wxXML_ELEMENT_NODE)
            continue;
        const wxString name = child->GetAttribute(wxS("Name"), wxString());
        if (child->GetName() == wxS("Static")) {
            m_headings.push_back(std::make_unique<NodeHeading>());
            pending = m_headings.back().get();
            pending->title = name;
        } else if (child->GetName() == wxS("Item")) {
            const unsigned kind = FindKeywordKind(name);
            ZoltNode* node = kind ? CreateRootNode(kind) : nullptr;
            if (node)
                AddNode(node);
            // An Item whose node could not be made still uses up the heading, which stays unbound
            // instead of sliding down to the next node.
            if (pending) {
                pending->node = node;
                pending = nullptr;
            }
        }
    }
}

void NodeRegistry::CreateDefaultNodes()
{
    for (unsigned kind : kDefaultNodes) {
        if (ZoltNode* node = CreateRootNode(kind))
            AddNode(node);
    }
}

// The categories are the sort order of the list. Kinds are bit sets, so the order of the tests
// decides for a node with several bits: one marked both blank CD and disk gets 3, not 2. An
// unknown kind gives -1 and sorts ahead of the library.
int NodeRegistry::GetNodeCategory(const ZoltNode* node)
{
    const unsigned kind = node->GetKindBits();
    if (kind & ZoltNode::KIND_LIBRARY)
        return 1;
    if (kind & ZoltNode::KIND_BLANK_CD)
        return 3;
    if (kind & ZoltNode::KIND_DISK)
        return 2;
    if (kind & ZoltNode::KIND_AUDIO_CD)
        return 3;
    if (kind & ZoltNode::KIND_DLNA)
        return 4;
    if (kind & ZoltNode::KIND_MEDIA_PLAYER)
        return 5;
    if (kind & ZoltNode::KIND_INTERNET)
        return 6;
    return -1;
}

int NodeRegistry::AddNode(ZoltNode* node)
{
    if (!node)
        return -1;
    // The node is set up before it enters the list, so a thread that finds it there sees its id
    // and media mask in place.
    node->SetSink(m_sink);
    node->SetNodeId(m_nextId++);
    node->SetMediaMask(m_mediaMask);

    const int category = GetNodeCategory(node);
    const wxString key = node->GetOrderKey();
    std::lock_guard<std::mutex> lock(m_lock);
    // Finds the first node that must come after the new one. With categories 1, 2, 6, 6 held, a
    // new 2 without a key goes to index 2, behind its own kind. With a key it goes before the
    // first greater key of its category: "b" lands between "a" and "c", and an equal key goes
    // behind the one held.
    const auto before = std::find_if(m_nodes.begin(), m_nodes.end(), [&](const ZoltNode* held) {
        const int heldCategory = GetNodeCategory(held);
        return heldCategory > category || (heldCategory == category && !key.empty() && held->GetOrderKey() > key);
    });
    const auto inserted = m_nodes.insert(before, node);
    return static_cast<int>(inserted - m_nodes.begin());
}

void NodeRegistry::DeleteNode(ZoltNode* node)
{
    {
        // The lock ends with this block. The mutex is not recursive, so anything called below that
        // asks the registry for a node would block for good if it were still held.
        std::lock_guard<std::mutex> lock(m_lock);
        const auto it = std::find(m_nodes.begin(), m_nodes.end(), node);
        // A pointer not on the list is left alone without being followed, so asking twice for the
        // same node does nothing the second time.
        if (it == m_nodes.end())
            return;
        m_nodes.erase(it);
    }
    // The node is off the list but still whole here; its loaders and its transfer are stopped
    // before it is deleted.
    OnNodeLeaving(node);
    UnbindHeadings(node);
    node->StopLoaders();
    node->StopTransfer();
    delete node;
}

void NodeRegistry::OnNodeLeaving(ZoltNode*)
{
}

void NodeRegistry::DeleteAllNodes()
{
    std::vector<ZoltNode*> nodes;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // Taking the whole list at once lets lookups see it empty before the first node dies, and
        // the deletes run without the lock. OnNodeLeaving is not called on this path.
        nodes.swap(m_nodes);
    }
    UnbindHeadings(nullptr);
    for (ZoltNode* node : nodes)
        delete node;
}

void NodeRegistry::ClearHeadings()
{
    m_headings.clear();
}

// A null node loosens every heading, as DeleteAllNodes needs.
void NodeRegistry::UnbindHeadings(const ZoltNode* node)
{
    // A later node may be given the same address.
    for (const auto& heading : m_headings) {
        if (!node || heading->node == node)
            heading->node = nullptr;
    }
}

int NodeRegistry::GetNodeCount() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return static_cast<int>(m_nodes.size());
}

// The lock covers the lookup only. The pointer returned does not keep the node alive, here or in
// the other lookups.
ZoltNode* NodeRegistry::GetNode(int index) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (index < 0 || index >= static_cast<int>(m_nodes.size()))
        return nullptr;
    return m_nodes[index];
}

ZoltNode* NodeRegistry::FindNodeById(int id) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    for (ZoltNode* node : m_nodes) {
        if (node->GetNodeId() == id)
            return node;
    }
    return nullptr;
}

ZoltNode* NodeRegistry::GetLibraryNode() const
{
    return FindNodeByKind(ZoltNode::KIND_LIBRARY);
}

// The mask may join several kinds; the first node in list order with any of those bits is
// returned.
ZoltNode* NodeRegistry::FindNodeByKind(unsigned mask) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    for (ZoltNode* node : m_nodes) {
        if (node->GetKindBits() & mask)
            return node;
    }
    return nullptr;
}

// Compares addresses without following the pointer, so it can be asked about a node that may
// already be gone.
bool NodeRegistry::ContainsNode(const ZoltNode* node) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return node && std::find(m_nodes.begin(), m_nodes.end(), node) != m_nodes.end();
}

bool NodeRegistry::GetHeadingForNode(const ZoltNode* node, wxString& title) const
{
    title.clear();
    for (const auto& heading : m_headings) {
        // Unbound headings hold null, so without the test of node a null argument would match one
        // of them.
        if (node && heading->node == node) {
            title = heading->title;
            return true;
        }
    }
    return false;
}
