// The node registry: the root nodes from the skin's "Nodes" section or the
// default set, their headings, numbering and tree order, and the lookups.

#include "core/NodeRegistry.h"
#include "tests/common/TestSupport.h"
#include "tests/core/NodeFakes.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/sstream.h>
#include <wx/xml/xml.h>

#include <memory>
#include <set>
#include <vector>

namespace {

// The kind bits each root node class carries (its bases' bits included).
const std::vector<std::pair<unsigned, unsigned>> kRootClasses = {
    {ZoltNode::KIND_LIBRARY, ZoltNode::KIND_LIBRARY | ZoltNode::KIND_DISK},
    {ZoltNode::KIND_ITUNES, ZoltNode::KIND_ITUNES | ZoltNode::KIND_MEDIA_PLAYER},
    {ZoltNode::KIND_WMP, ZoltNode::KIND_WMP | ZoltNode::KIND_MEDIA_PLAYER},
    // The default set's DLNA node carries no bit.
    {ZoltNode::KIND_DLNA, 0},
    {ZoltNode::KIND_FACEBOOK, ZoltNode::KIND_FACEBOOK | ZoltNode::KIND_INTERNET},
    {ZoltNode::KIND_FLICKR, ZoltNode::KIND_FLICKR | ZoltNode::KIND_INTERNET},
    {ZoltNode::KIND_PICASA, ZoltNode::KIND_PICASA | ZoltNode::KIND_INTERNET},
    {ZoltNode::KIND_YOUTUBE, ZoltNode::KIND_YOUTUBE | ZoltNode::KIND_INTERNET},
    {ZoltNode::KIND_MYSPACE, ZoltNode::KIND_MYSPACE | ZoltNode::KIND_INTERNET},
    {ZoltNode::KIND_SHUTTERFLY, ZoltNode::KIND_SHUTTERFLY | ZoltNode::KIND_INTERNET},
    {ZoltNode::KIND_KODAK_GALLERY, ZoltNode::KIND_KODAK_GALLERY | ZoltNode::KIND_INTERNET},
    {ZoltNode::KIND_TINYPIC, ZoltNode::KIND_TINYPIC | ZoltNode::KIND_INTERNET},
    {ZoltNode::KIND_TWITPIC, ZoltNode::KIND_TWITPIC | ZoltNode::KIND_INTERNET},
    {ZoltNode::KIND_TWITTER, ZoltNode::KIND_TWITTER | ZoltNode::KIND_INTERNET},
    {ZoltNode::KIND_TWITGOO, ZoltNode::KIND_TWITGOO | ZoltNode::KIND_INTERNET},
    {ZoltNode::KIND_WALMART, ZoltNode::KIND_WALMART | ZoltNode::KIND_INTERNET},
};

// A registry whose factories make test nodes; the players listed as missing
// make none, as their real factories do.
class Registry : public NodeRegistry
{
public:
    // A kind in missingPlayers still gets a factory, but one that returns null. That is a
    // different case from a kind with no factory at all, which AKindWithoutAFactoryMakesNoNode
    // covers.
    explicit Registry(std::set<unsigned> missingPlayers = {})
    {
        for (const auto& [kind, bits] : kRootClasses) {
            const bool missing = missingPlayers.count(kind) > 0;
            // The factory runs after this loop has moved on, so it holds copies. The initializer
            // bits = bits is needed because a C++17 lambda cannot capture a structured binding by
            // its plain name.
            RegisterNodeFactory(kind, [bits = bits, missing]() -> ZoltNode* {
                return missing ? nullptr : new test::KindNode(bits);
            });
        }
    }

    // Gives the names in array order, which is the tree order and can differ from the order of the
    // ids.
    std::vector<wxString> Names() const
    {
        std::vector<wxString> names;
        for (int i = 0; i < GetNodeCount(); ++i)
            names.push_back(GetNode(i)->GetName());
        return names;
    }
};

// A parsed skin; Nodes() is its "Nodes" element or null.
class Skin
{
public:
    // EXPECT stands here because gtest's ASSERT macros return from the function, which a
    // constructor does not allow.
    explicit Skin(const wxString& xml)
    {
        wxStringInputStream in(xml);
        EXPECT_TRUE(m_doc.Load(in));
    }
    static Skin FromFile(const wxString& path)
    {
        wxFFile file(path, "rb");
        wxString xml;
        EXPECT_TRUE(file.IsOpened() && file.ReadAll(&xml, wxConvUTF8)) << path;
        return Skin(xml);
    }
    // Looks at the direct children of the root, whatever the root is called, and takes the first
    // match. The element belongs to m_doc, so the pointer is good for as long as this Skin lives.
    // With a null result LoadNodes makes the default set.
    const wxXmlNode* Nodes() const
    {
        for (const wxXmlNode* child = m_doc.GetRoot()->GetChildren(); child; child = child->GetNext()) {
            if (child->GetName() == wxS("Nodes"))
                return child;
        }
        return nullptr;
    }

private:
    wxXmlDocument m_doc;
};

// The title starts non-empty to pin both halves of the contract: a lookup that fails must clear
// it, and one that succeeds must fill it. If a failed lookup left "unchanged" in place, found
// would be false while the title is not empty, and the check would fail.
wxString HeadingOf(const NodeRegistry& registry, const ZoltNode* node)
{
    wxString title = wxS("unchanged");
    const bool found = registry.GetHeadingForNode(node, title);
    EXPECT_EQ(found, !title.empty());
    return title;
}

} // namespace

TEST(NodeRegistry, HeadingIsBoundToTheNextNodeOfTheSkin)
{
    Registry registry;
    Skin skin(wxS("<Controls><Nodes>\n"
                  "  <Static Name=\"Online\"/>\n"
                  "  <Item Name=\"FACEBOOK\"/>\n"
                  "  <!-- keywords ignore case -->\n"
                  "  <Item Name=\"flickr\"/>\n"
                  "</Nodes></Controls>"));
    // The line breaks and the comment in this text may reach the registry as XML nodes of their
    // own; they must neither make a node nor use up the waiting heading.
    registry.LoadNodes(skin.Nodes());

    EXPECT_EQ(registry.Names(), (std::vector<wxString>{wxS("Facebook"), wxS("Flickr")}));
    EXPECT_EQ(HeadingOf(registry, registry.GetNode(0)), wxS("Online"));
    // The heading went to Facebook, the first item after it, and does not carry on to the items
    // that follow.
    EXPECT_EQ(HeadingOf(registry, registry.GetNode(1)), wxString());
    EXPECT_EQ(registry.GetNode(0)->GetKindBits(), ZoltNode::KIND_FACEBOOK | ZoltNode::KIND_INTERNET);
}

// Ties the registry to the real Controls.xml in the source tree, so a change to that file's node
// list or headings has to be made here as well.
TEST(NodeRegistry, TheShippedSkinListsTheLibraryThePlayersAndTheSharingSites)
{
    Registry registry;
    const Skin skin = Skin::FromFile(test::SourceDir() + wxS("/resources/graphics/Controls.xml"));
    registry.LoadNodes(skin.Nodes());
    EXPECT_EQ(registry.Names(),
              (std::vector<wxString>{wxS("My Computer"), wxS("iTunes"), wxS("Windows Media Player"), wxS("Facebook"),
                                     wxS("Flickr"), wxS("Picasa Web Albums"), wxS("YouTube"), wxS("Twitter"),
                                     wxS("Twitgoo"), wxS("Twitpic"), wxS("TinyPic"), wxS("MySpace"),
                                     wxS("Shutterfly"), wxS("Kodak Gallery"),
                                     wxS("Walmart Photo Center")}));
    EXPECT_EQ(HeadingOf(registry, registry.GetNode(0)), wxS("My media"));
    // Index 3 is Facebook, the first node after the library and the two players at 0 to 2, so the
    // second heading opens the group of web services.
    EXPECT_EQ(HeadingOf(registry, registry.GetNode(3)), wxS("Sharing sites"));
}

TEST(NodeRegistry, NodesStandInCategoryOrderWhateverTheSkinsOrder)
{
    Registry registry;
    Skin skin(wxS("<Controls><Nodes><Item Name=\"TWITTER\"/><Item Name=\"DATABASE\"/></Nodes></Controls>"));
    registry.LoadNodes(skin.Nodes());
    EXPECT_EQ(registry.Names(), (std::vector<wxString>{wxS("My Computer"), wxS("Twitter")}));
    EXPECT_EQ(registry.GetLibraryNode(), registry.GetNode(0));
    // Ids follow the order of making, not of the array.
    EXPECT_EQ(registry.GetNode(1)->GetNodeId(), 0);
    // Twitter is listed first and made first, so it has id 0, while the library made after it has
    // id 1 yet stands at index 0.
    EXPECT_EQ(registry.GetNode(0)->GetNodeId(), 1);
}

// A heading is used up by the next Item element, whether or not that item yields a node. "Players"
// goes to WMP, whose factory returns null, "Nowhere" to a keyword that makes no node, and
// "Unnamed" to an item without a name. Picture is not an Item, so "Ignored element" stays waiting
// for iTunes, and Facebook is left with none.
TEST(NodeRegistry, ItemsThatMakeNoNodeConsumeTheirHeading)
{
    Registry registry({ZoltNode::KIND_WMP});
    Skin skin(wxS("<Controls><Nodes>"
                  "<Static Name=\"Players\"/><Item Name=\"WMP\"/>"
                  "<Static Name=\"Nowhere\"/><Item Name=\"GALLERY\"/>"
                  "<Static Name=\"Unnamed\"/><Item/>"
                  "<Static Name=\"Ignored element\"/><Picture Name=\"FACEBOOK\"/>"
                  "<Item Name=\"ITUNES\"/><Item Name=\"FACEBOOK\"/>"
                  "</Nodes></Controls>"));
    registry.LoadNodes(skin.Nodes());

    // Only "Ignored element" still waits when iTunes comes.
    EXPECT_EQ(registry.Names(), (std::vector<wxString>{wxS("iTunes"), wxS("Facebook")}));
    EXPECT_EQ(HeadingOf(registry, registry.GetNode(0)), wxS("Ignored element"));
    EXPECT_EQ(HeadingOf(registry, registry.GetNode(1)), wxString());
}

TEST(NodeRegistry, WithoutANodesSectionTheDefaultSetIsMade)
{
    Registry registry({ZoltNode::KIND_ITUNES});
    // The temporary Skin lives until the end of this full expression, so LoadNodes can read the
    // elements during the call but must not keep pointers to them.
    registry.LoadNodes(Skin(wxS("<Controls><Frame/></Controls>")).Nodes());

    // Made in the order library, web services, iTunes, WMP, DLNA; the DLNA
    // node, of no category, stands first.
    EXPECT_EQ(registry.Names(),
              (std::vector<wxString>{wxS("DLNA"), wxS("My Computer"), wxS("Windows Media Player"), wxS("Facebook"),
                                     wxS("Flickr"), wxS("Picasa Web Albums"), wxS("YouTube"), wxS("MySpace"),
                                     wxS("Shutterfly"), wxS("Kodak Gallery")}));
    // The DLNA test node carries no kind bits, so it falls in no category; -1 sorts it ahead of
    // the library.
    EXPECT_EQ(NodeRegistry::GetNodeCategory(registry.GetNode(0)), -1);
    for (int i = 0; i < registry.GetNodeCount(); ++i)
        EXPECT_EQ(HeadingOf(registry, registry.GetNode(i)), wxString());
    EXPECT_EQ(registry.FindNodeById(0)->GetName(), wxS("My Computer"));
    // The library has id 0, the seven web services 1 to 7, WMP 8 and DLNA 9. Had the null iTunes
    // node used up a number, DLNA would be 10.
    EXPECT_EQ(registry.FindNodeById(9)->GetName(), wxS("DLNA")) << "iTunes took no id";
}

// A second load starts from nothing: neither the first skin's node nor its heading may survive,
// and the library lookup must turn null again rather than hand out the replaced node.
TEST(NodeRegistry, LoadingAgainReplacesTheRootNodesAndHeadings)
{
    Registry registry;
    registry.LoadNodes(Skin(wxS("<C><Nodes><Static Name=\"Mine\"/><Item Name=\"DATABASE\"/></Nodes></C>")).Nodes());
    registry.LoadNodes(Skin(wxS("<C><Nodes><Static Name=\"Web\"/><Item Name=\"YOUTUBE\"/></Nodes></C>")).Nodes());
    EXPECT_EQ(registry.Names(), (std::vector<wxString>{wxS("YouTube")}));
    EXPECT_EQ(HeadingOf(registry, registry.GetNode(0)), wxS("Web"));
    EXPECT_EQ(registry.GetLibraryNode(), nullptr);
}

TEST(NodeRegistry, AKindWithoutAFactoryMakesNoNode)
{
    NodeRegistry registry;
    registry.RegisterNodeFactory(ZoltNode::KIND_FLICKR, [] { return new test::KindNode(ZoltNode::KIND_FLICKR); });
    registry.CreateDefaultNodes();
    // ASSERT, because the next line dereferences node 0.
    ASSERT_EQ(registry.GetNodeCount(), 1);
    EXPECT_EQ(registry.GetNode(0)->GetName(), wxS("Flickr"));
}

// An id stays tied to one node for the registry's life. After id 0 is deleted the next node gets
// 2, so an id kept somewhere from before cannot suddenly mean another node.
TEST(NodeRegistry, IdsAreNeverReused)
{
    NodeRegistry registry;
    test::KindNode* first = new test::KindNode(ZoltNode::KIND_DISK);
    test::KindNode* second = new test::KindNode(ZoltNode::KIND_DISK);
    registry.AddNode(first);
    registry.AddNode(second);
    EXPECT_EQ(first->GetNodeId(), 0);
    EXPECT_EQ(second->GetNodeId(), 1);

    registry.DeleteNode(first);
    // From here on first serves as a bare address to look up; it must not be dereferenced.
    EXPECT_FALSE(registry.ContainsNode(first));
    EXPECT_EQ(registry.FindNodeById(0), nullptr);
    test::KindNode* third = new test::KindNode(ZoltNode::KIND_DISK);
    registry.AddNode(third);
    EXPECT_EQ(third->GetNodeId(), 2);
    EXPECT_EQ(registry.FindNodeById(2), third);

    // A node that is not registered is left alone.
    test::KindNode stranger;
    // The stranger lives on the stack, so a DeleteNode that deleted whatever it was given would
    // break here. The two nodes left are second and third.
    registry.DeleteNode(&stranger);
    EXPECT_EQ(registry.GetNodeCount(), 2);
}

// AddNode returns the index at which the node was put: behind the nodes of its own and earlier
// categories, ahead of later ones. The order seen here is library, disk, data CD, audio CD, blank
// CD, DLNA server, media player, web.
TEST(NodeRegistry, AddNodeInsertsAfterItsCategoryAndPassesOnSinkAndMask)
{
    NodeRegistry registry;
    wxEvtHandler sink;
    // Sink and mask are set before the first node is added, so the nodes can only have them from
    // AddNode.
    registry.SetSink(&sink);
    registry.SetMediaMask(5);

    // The test never deletes these nodes; AddNode hands them over to the registry.
    const auto add = [&registry](unsigned kind, const char* name) {
        test::KindNode* node = new test::KindNode(kind);
        node->SetName(name);
        return registry.AddNode(node);
    };
    EXPECT_EQ(add(ZoltNode::KIND_INTERNET | ZoltNode::KIND_FACEBOOK, "web"), 0);
    EXPECT_EQ(add(ZoltNode::KIND_AUDIO_CD, "audio CD"), 0);
    EXPECT_EQ(add(ZoltNode::KIND_LIBRARY | ZoltNode::KIND_DISK, "library"), 0);
    EXPECT_EQ(add(ZoltNode::KIND_DISK, "disk 1"), 1);
    EXPECT_EQ(add(ZoltNode::KIND_DISK, "disk 2"), 2);
    // The blank CD also carries KIND_DISK, but its own bit decides. The array is library, disk 1,
    // disk 2, audio CD, web at this point, so it goes to 4, behind the audio CD, and not to 3
    // behind the disks.
    EXPECT_EQ(add(ZoltNode::KIND_BLANK_CD | ZoltNode::KIND_DISK, "blank CD"), 4);
    EXPECT_EQ(add(ZoltNode::KIND_DATA_CD | ZoltNode::KIND_DISK, "data CD"), 3);
    EXPECT_EQ(add(ZoltNode::KIND_MEDIA_PLAYER | ZoltNode::KIND_ITUNES, "iTunes"), 6);
    EXPECT_EQ(add(ZoltNode::KIND_DLNA, "server"), 6);
    // With the server put in at 6, iTunes moved to 7 and web to 8; WMP goes behind iTunes and
    // takes 8.
    EXPECT_EQ(add(ZoltNode::KIND_MEDIA_PLAYER | ZoltNode::KIND_WMP, "WMP"), 8);

    std::vector<wxString> names;
    for (int i = 0; i < registry.GetNodeCount(); ++i)
        names.push_back(registry.GetNode(i)->GetName());
    EXPECT_EQ(names, (std::vector<wxString>{"library", "disk 1", "disk 2", "data CD", "audio CD", "blank CD",
                                            "server", "iTunes", "WMP", "web"}));
    EXPECT_EQ(registry.GetNode(0)->GetSink(), &sink);
    EXPECT_EQ(registry.GetNode(9)->GetMediaMask(), 5);
    EXPECT_EQ(registry.GetNode(-1), nullptr);
    // Ten nodes give the valid indexes 0 to 9; -1 and 10 are the first ones outside at either end.
    EXPECT_EQ(registry.GetNode(10), nullptr);
    EXPECT_EQ(registry.AddNode(nullptr), -1);

    // The first media player, whichever player it is.
    EXPECT_EQ(registry.FindNodeByKind(ZoltNode::KIND_MEDIA_PLAYER)->GetName(), wxS("iTunes"));
    // The web node shares KIND_INTERNET with a real Twitter node, but the search is for the
    // Twitter bit alone.
    EXPECT_EQ(registry.FindNodeByKind(ZoltNode::KIND_TWITTER), nullptr);
    EXPECT_EQ(registry.GetLibraryNode()->GetName(), wxS("library"));
}

// A node that names its place among those of its category.
class KeyedNode : public test::KindNode
{
public:
    KeyedNode(unsigned kind, const wxString& key) : test::KindNode(kind), m_key(key) {}
    // An empty key means the node has no wish about its place.
    wxString GetOrderKey() const override { return m_key; }

private:
    wxString m_key;
};

// The category still comes first and the key orders nodes within it: the disk is added late but
// leads. Gerbera and Twin (Alpha) arrive after Twin (Beta) and are put before it. The node with
// the empty key is not sorted to the front as an empty string would be; it keeps the place behind
// Twin (Beta) where it was added, and Zeta goes behind it.
TEST(NodeRegistry, NodesWithAnOrderKeyStandInItsOrderWhicheverCameFirst)
{
    NodeRegistry registry;
    const auto add = [&registry](unsigned kind, const char* key, const char* name) {
        auto* node = new KeyedNode(kind, wxString::FromUTF8(key));
        node->SetName(name);
        return registry.AddNode(node);
    };
    add(ZoltNode::KIND_INTERNET | ZoltNode::KIND_FACEBOOK, "", "web");
    add(ZoltNode::KIND_DLNA, "twin\nb", "Twin (Beta)");
    add(ZoltNode::KIND_DLNA, "", "unknown");
    add(ZoltNode::KIND_DLNA, "gerbera\n1", "gerbera");
    // Both twins share the part before the line break, so the part after it decides between them.
    add(ZoltNode::KIND_DLNA, "twin\na", "Twin (Alpha)");
    add(ZoltNode::KIND_DISK, "", "disk");
    add(ZoltNode::KIND_DLNA, "zeta\n1", "Zeta");
    std::vector<wxString> names;
    for (int i = 0; i < registry.GetNodeCount(); ++i)
        names.push_back(registry.GetNode(i)->GetName());
    EXPECT_EQ(names, (std::vector<wxString>{"disk", "gerbera", "Twin (Alpha)", "Twin (Beta)", "unknown", "Zeta", "web"}));
}

TEST(NodeRegistry, IsReachedThroughTheProcessWidePointer)
{
    // Holds only while no registry from an earlier test is still alive, so tests must not leak
    // one.
    EXPECT_EQ(GetNodeRegistry(), nullptr);
    {
        // The constructor sets the pointer and the destructor clears it; the inner block ends the
        // registry's life before the last check.
        NodeRegistry registry;
        EXPECT_EQ(GetNodeRegistry(), &registry);
    }
    EXPECT_EQ(GetNodeRegistry(), nullptr);
}
