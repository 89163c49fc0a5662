// The nesting check every XML reader makes before building a tree: a
// megabyte of nested elements is refused, not read until the stack runs out.

#include "platform/XmlDepth.h"
#include "platform/XmlTree.h"

#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>

namespace {

struct DepthCase
{
    const char* what;
    std::string document;
    bool within;
};

bool Within(const std::string& document)
{
    return platform::IsXmlDepthWithin(document.data(), document.size());
}

} // namespace

TEST(XmlDepth, RefusesOnlyDocumentsNestedPastTheLimit)
{
    const int limit = platform::kMaxXmlDepth;
    const std::string windows = "<?xml version=\"1.0\" encoding=\"windows-1250\"?>";
    const std::string utf8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    const DepthCase cases[] = {
        {"one element", test::NestedXml(1), true},
        {"at the limit", test::NestedXml(limit), true},
        {"one past it", test::NestedXml(limit + 1), false},
        {"150,000 levels", test::NestedXml(150000), false},
        {"wide, not deep", "<a>" + std::string(50000, ' ') + [] {
             std::string children;
             for (int i = 0; i < 5000; ++i)
                 children += "<b><c/></b>";
             return children;
         }() + "</a>",
         true},
        {"declared UTF-8", test::NestedXml(limit + 1, "a", utf8), false},
        // An encoding expat does not know itself, which the toolkit's reader
        // decodes: the markup is read all the same.
        {"declared windows-1250", test::NestedXml(limit + 1, "a", windows), false},
        {"windows-1250 at the limit", test::NestedXml(limit, "a", windows), true},
        // Never closed: deep all the same before the parser sees the end.
        {"unclosed and deep", test::NestedXml(limit + 1).substr(0, size_t(limit + 1) * 3), false},
        {"broken but shallow", "<a><b></a>", true},
        {"no XML at all", "hello", true},
        {"empty", "", true},
    };
    for (const DepthCase& c : cases)
        EXPECT_EQ(Within(c.document), c.within) << c.what;
}

TEST(XmlDepth, TheLimitIsTheCallers)
{
    const std::string document = test::NestedXml(10);
    EXPECT_TRUE(platform::IsXmlDepthWithin(document.data(), document.size(), 10));
    EXPECT_FALSE(platform::IsXmlDepthWithin(document.data(), document.size(), 9));
}

TEST(XmlDepth, TheTreeReaderRefusesADeepFileAndKeepsItsTree)
{
    test::TempDir folder;
    const wxString good = folder.File("good.xml");
    const wxString deep = folder.File("deep.xml");
    {
        wxFFile file(good, "wb");
        ASSERT_TRUE(file.IsOpened());
        file.Write(wxString("<rhythmdb version=\"2.0\"><entry/></rhythmdb>"));
    }
    {
        wxFFile file(deep, "wb");
        ASSERT_TRUE(file.IsOpened());
        file.Write(wxString(test::NestedXml(150000, "rhythmdb")));
    }
    platform::XmlTree tree;
    std::string error;
    ASSERT_TRUE(tree.Read(good.ToStdString(), error)) << error;
    EXPECT_FALSE(tree.Read(deep.ToStdString(), error));
    EXPECT_NE(error.find("nested"), std::string::npos) << error;
    ASSERT_NE(tree.Root(), nullptr);
    EXPECT_NE(tree.Root()->Find("entry"), nullptr);
}
