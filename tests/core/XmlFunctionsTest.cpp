// The shared XML helpers: lookups, attribute numbers and prepended children.

#include "core/XmlFunctions.h"
#include "platform/XmlDepth.h"

#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/sstream.h>
#include <wx/xml/xml.h>

#include <climits>
#include <cstring>

namespace {

// Parses text into doc and returns its root.
wxXmlNode* Load(wxXmlDocument& doc, const char* text)
{
    // The text is taken as UTF-8. A parse failure gives null, so the tests assert the result
    // before they walk the tree. The nodes belong to doc and are valid only while doc lives.
    wxStringInputStream stream(wxString::FromUTF8(text));
    return doc.Load(stream) ? doc.GetRoot() : nullptr;
}

// Joins the names of the direct children in sibling order with no separator, so one-letter names
// show the order at a glance: children c, b, a give "cba".
wxString ChildNames(wxXmlNode* parent)
{
    wxString names;
    for (wxXmlNode* child = parent->GetChildren(); child; child = child->GetNext())
        names += child->GetName();
    return names;
}

TEST(XmlFunctions, AddedChildrenComeFirstAndReadBackByName)
{
    wxXmlDocument doc;
    auto* root = new wxXmlNode(wxXML_ELEMENT_NODE, wxS("Video"));
    // The document takes over the root and deletes it with itself, so the test frees nothing.
    doc.SetRoot(root);
    AddXmlTextChild(root, wxS("a"), wxS("alpha"));
    AddXmlTextChild(root, wxS("b"), wxS("beta & <gamma>"));
    // The helper hands back the node it made, with the number stored as decimal text. Added last,
    // it stands first among the children.
    wxXmlNode* c = AddXmlIntChild(root, wxS("c"), -42);
    EXPECT_EQ(ChildNames(root), wxS("cba"));
    EXPECT_EQ(c->GetNodeContent(), wxS("-42"));

    // Written and read back, the texts survive escaping.
    wxStringOutputStream out;
    // Saving turns & and < into entities and loading turns them back. Comparing the reread tree
    // rather than the first one shows that no text was escaped twice or left raw.
    ASSERT_TRUE(doc.Save(out));
    wxXmlDocument reread;
    wxStringInputStream in(out.GetString());
    ASSERT_TRUE(reread.Load(in));
    EXPECT_EQ(FindXmlChild(reread.GetRoot(), wxS("b"))->GetNodeContent(), wxS("beta & <gamma>"));
    EXPECT_EQ(FindXmlChild(reread.GetRoot(), wxS("a"))->GetNodeContent(), wxS("alpha"));
    // A null parent is answered with null, so a caller can pass on a failed lookup unchecked.
    EXPECT_EQ(AddXmlTextChild(nullptr, wxS("x"), wxS("y")), nullptr);
}

TEST(XmlFunctions, FindersFollowDocumentOrder)
{
    wxXmlDocument doc;
    // The name hit occurs nested under first and again as a direct child, and Hit differs by case
    // alone. A depth-first search meets the nested one first, while a search of direct children
    // must pass it by.
    wxXmlNode* root = Load(doc, "<r><first><deep id='1'><hit id='grandchild'/></deep></first>"
                                "<hit id='second'/><Hit id='case'/></r>");
    ASSERT_TRUE(root);
    wxXmlNode* found = FindXmlNodeRecursive(root, wxS("hit"));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->GetAttribute(wxS("id")), wxS("grandchild"));
    // The recursive search tests its start node before going down, so looking for the root's own
    // name returns the root.
    EXPECT_EQ(FindXmlNodeRecursive(root, wxS("r")), root);
    EXPECT_EQ(FindXmlNodeRecursive(root, wxS("none")), nullptr);
    EXPECT_EQ(FindXmlNodeRecursive(nullptr, wxS("hit")), nullptr);
    // The search stays inside the node it was given.
    wxXmlNode* first = FindXmlChild(root, wxS("first"));
    // The start is the nested hit. The one Hit in the document is a child of the root, outside
    // this subtree, so null shows both that the search does not climb or move on and that case
    // counts.
    EXPECT_EQ(FindXmlNodeRecursive(first->GetChildren()->GetChildren(), wxS("Hit")), nullptr);

    // FindXmlChild looks one level down, so it skips the grandchild that the recursive search
    // found and returns the later element.
    EXPECT_EQ(FindXmlChild(root, wxS("hit"))->GetAttribute(wxS("id")), wxS("second"));
    EXPECT_EQ(FindXmlChild(root, wxS("HIT")), nullptr);
    EXPECT_EQ(FindXmlChild(nullptr, wxS("hit")), nullptr);
}

TEST(XmlFunctions, FindChildElementWalksOnlyTheSiblingChain)
{
    wxXmlDocument doc;
    // The first Project has a capital letter and holds a lower-case project. A search that ignored
    // case or went down into children would return one of these instead of the element marked
    // first.
    wxXmlNode* root = Load(doc, "<projects><Project id='upper'><project id='grandchild'/></Project>"
                                "<project id='first'/><project id='second'/></projects>");
    ASSERT_TRUE(root);
    EXPECT_EQ(FindChildElement(nullptr, wxS("project")), nullptr);
    EXPECT_EQ(FindChildElement(root, wxS("projects")), root) << "the node itself is tested";
    // This function starts at the node it is given, so the caller passes the first child and not
    // the parent, unlike with FindXmlChild.
    wxXmlNode* found = FindChildElement(root->GetChildren(), wxS("project"));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->GetAttribute(wxS("id")), wxS("first")) << "neither 'Project' nor its child";
    // To go on to the next match the caller passes the sibling after the last hit. Passing the hit
    // itself would return it again, since the start node is tested too.
    EXPECT_EQ(FindChildElement(found->GetNext(), wxS("project"))->GetAttribute(wxS("id")), wxS("second"));
    EXPECT_EQ(FindChildElement(root, wxS("project")), nullptr) << "children are never entered";
    EXPECT_EQ(FindChildElement(root->GetChildren(), wxS("PROJECT")), nullptr);
}

// wxXmlNode links its siblings forward only, so the previous one has to be found by walking the
// children from the parent. That is why the function takes the parent as well.
TEST(XmlFunctions, PreviousSibling)
{
    wxXmlDocument doc;
    wxXmlNode* root = Load(doc, "<r><a/><b/><c/></r>");
    ASSERT_TRUE(root);
    wxXmlNode* a = root->GetChildren();
    wxXmlNode* b = a->GetNext();
    wxXmlNode* c = b->GetNext();
    EXPECT_EQ(FindPreviousXmlSibling(root, a), nullptr);
    EXPECT_EQ(FindPreviousXmlSibling(root, b), a);
    EXPECT_EQ(FindPreviousXmlSibling(root, c), b);
    // Null covers several answers: a first child, a node that is not among the parent's children,
    // and a null argument. A caller cannot tell them apart by the result.
    EXPECT_EQ(FindPreviousXmlSibling(root, root), nullptr);
    EXPECT_EQ(FindPreviousXmlSibling(root, nullptr), nullptr);
    EXPECT_EQ(FindPreviousXmlSibling(nullptr, b), nullptr);
}

TEST(XmlFunctions, AttributeNumbers)
{
    wxXmlDocument doc;
    // The lenient readers skip leading blanks and stop at the first character that does not fit
    // the number: 12px gives 12 and " -7" gives -7. Text without a number, an empty value and a
    // missing attribute all give 0.
    wxXmlNode* node = Load(doc, "<n size='12px' neg=' -7' word='x' big='99999999999' "
                                "ratio='2.5cm' empty=''/>");
    ASSERT_TRUE(node);
    struct Case
    {
        const char* name;
        int value;
    };
    // The big value does not fit an int and is held at INT_MAX instead of wrapping round.
    const Case ints[] = {{"size", 12}, {"neg", -7}, {"word", 0}, {"missing", 0}, {"empty", 0}, {"big", INT_MAX}};
    for (const Case& c : ints)
        EXPECT_EQ(GetXmlAttrInt(node, c.name), c.value) << c.name;
    EXPECT_DOUBLE_EQ(GetXmlAttrDouble(node, wxS("ratio")), 2.5);
    EXPECT_DOUBLE_EQ(GetXmlAttrDouble(node, wxS("missing")), 0.0);

    AddXmlAttrInt(node, wxS("w"), -3);
    AddXmlAttrDouble(node, wxS("d"), 2.5);
    AddXmlAttrInt(node, wxS("w"), 9);  // not replaced: the first one is read
    // A double is written with six decimals, so 2.5 is stored as 2.500000.
    EXPECT_EQ(node->GetAttribute(wxS("d")), wxS("2.500000"));
    EXPECT_EQ(GetXmlAttrInt(node, wxS("w")), -3);
    // Attributes keep the order of addition.
    wxXmlAttribute* attr = node->GetAttributes();
    // Skips the attributes that came from the document and stops at the first w. Its neighbour
    // must be d, because the second w was added after d.
    while (attr && attr->GetName() != wxS("w"))
        attr = attr->GetNext();
    ASSERT_TRUE(attr && attr->GetNext());
    EXPECT_EQ(attr->GetNext()->GetName(), wxS("d"));
}

} // namespace

namespace {

// One attribute text and what the strict reader should make of it. The expected number counts only
// where read is true.
struct StrictIntCase
{
    const char* value;  // null: no attribute
    bool read;
    int expected;
};

} // namespace

TEST(XmlFunctions, StrictIntegerAttributesTakeWholeNumbersOnly)
{
    // Leading blanks and one sign are allowed, then digits must follow up to the very end, so " 7"
    // is read but "7 " is not. One past either end of the int range is refused, where the lenient
    // reader would clamp.
    const StrictIntCase cases[] = {
        {"7", true, 7},
        {" 7", true, 7},
        {"\t+12", true, 12},
        {"-3", true, -3},
        {"2147483647", true, INT_MAX},
        {"-2147483648", true, INT_MIN},
        {"7 ", false, 0},
        {"seven", false, 0},
        {"12px", false, 0},
        {"", false, 0},
        {"-", false, 0},
        {"+ 1", false, 0},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"99999999999999999999", false, 0},
        {nullptr, false, 0},
    };
    for (const StrictIntCase& c : cases) {
        wxXmlNode node(wxXML_ELEMENT_NODE, wxS("item"));
        // A null value leaves the attribute out, which is a different case from an attribute that
        // is present but empty.
        if (c.value)
            node.AddAttribute(wxS("N"), wxString::FromUTF8(c.value));
        // 555 is none of the expected numbers, so it shows that a refused read leaves the caller's
        // variable as it was.
        int value = 555;
        EXPECT_EQ(ReadXmlAttrInt(&node, wxS("N"), value), c.read) << (c.value ? c.value : "(none)");
        EXPECT_EQ(value, c.read ? c.expected : 555) << (c.value ? c.value : "(none)");
    }
}

TEST(XmlFunctions, EveryLoaderRefusesADeepDocumentAndKeepsNothing)
{
    test::TempDir folder;
    const int limit = platform::kMaxXmlDepth;
    // The limit is inclusive: a document exactly that deep loads and one level more is refused.
    // The last value tries a very deep document on all the loaders.
    for (const int depth : {limit, limit + 1, 150000}) {
        const std::string text = test::NestedXml(depth, "Data");
        const bool within = depth <= limit;
        const wxString path = folder.File(wxString::Format("deep%d.xml", depth));
        {
            // The inner block closes the file, so its buffered bytes are on disk before a loader
            // opens it.
            wxFFile file(path, "wb");
            ASSERT_TRUE(file.IsOpened());
            ASSERT_TRUE(file.Write(text.data(), text.size()));
        }
        wxLogNull quiet;
        wxXmlDocument fromFile, fromStream, fromText;
        EXPECT_EQ(LoadXmlDocument(fromFile, path), within) << depth;
        // The stream reads from the text's own buffer without copying it, so text has to outlive
        // it.
        wxMemoryInputStream stream(text.data(), text.size());
        EXPECT_EQ(LoadXmlDocument(fromStream, stream), within) << depth;
        EXPECT_EQ(LoadXmlText(fromText, wxString::FromUTF8(text)), within) << depth;
        EXPECT_EQ(IsXmlFileDepthWithin(path), within) << depth;
        // A refusal must also leave the document without a root, so that a caller who ignores the
        // result finds no partial tree.
        for (const wxXmlDocument* document : {&fromFile, &fromStream, &fromText})
            EXPECT_EQ(document->GetRoot() != nullptr, within) << depth;
    }
}

TEST(XmlFunctions, LoadersTakeWhatTheToolkitTakesAndRefuseTheRest)
{
    test::TempDir folder;
    // The first two texts hold the same accented letter, as two bytes in UTF-8 and as one byte in
    // ISO-8859-1. Both must load to the same string, which shows that the declared encoding is
    // followed.
    struct Case
    {
        const char* text;
        bool loads;
    } const cases[] = {
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><Skin a=\"1\"><b>caf\xC3\xA9</b></Skin>", true},
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Skin><b>caf\xE9</b></Skin>", true},
        {"<Skin><b></Skin>", false},
        {"", false},
        {"just text", false},
    };
    wxLogNull quiet;
    for (const Case& c : cases) {
        // The same file serves all cases, because opening it with "wb" cuts off what the case
        // before wrote. For the empty text this leaves a file of zero bytes.
        const wxString path = folder.File("case.xml");
        {
            wxFFile file(path, "wb");
            ASSERT_TRUE(file.IsOpened());
            file.Write(c.text, strlen(c.text));
        }
        wxXmlDocument document;
        ASSERT_EQ(LoadXmlDocument(document, path), c.loads) << c.text;
        if (c.loads) {
            EXPECT_EQ(document.GetRoot()->GetChildren()->GetNodeContent(), wxString::FromUTF8("caf\xC3\xA9"));
        }
    }
    wxXmlDocument missing;
    EXPECT_FALSE(LoadXmlDocument(missing, folder.File("missing.xml")));
}
