// Another program's XML files read, changed and written back without loss:
// the tree (compared canonically by xmllint) and the music library store.

#include "platform/PlayerGrant.h"
#include "platform/RhythmboxLibrary.h"
#include "platform/XmlTree.h"

#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>

namespace {

// Opening with "wb" empties the file first, so a second call on the same path replaces the
// document, as the library test needs. The text is written as UTF-8 whatever the locale.
void WriteText(const wxString& path, const wxString& text)
{
    wxFFile file(path, "wb");
    ASSERT_TRUE(file.IsOpened());
    file.Write(text, wxConvUTF8);
}

// The canonical form drops differences that carry no meaning: the XML declaration, the quote
// style, CDATA against escaped text, and <a/> against <a></a>. What remains must match exactly,
// comments and processing instructions included.
wxString Canonical(const wxString& path)
{
    return test::CaptureShell("xmllint --c14n " + test::ShellQuote(path));
}

// Gathers what a careless rewrite would lose: comments, a processing instruction, CDATA, an empty
// element, character references, both quote styles and a CR LF inside text. The space after \xA9
// also ends the hex escape; a hex digit straight after it would be read as part of the number.
const char kLibrary[] =
    "<?xml version=\"1.0\" standalone=\"yes\"?>\n"
    "<!-- written by hand -->\n"
    "<rhythmdb version=\"2.0\">\n"
    "  <entry type=\"song\">\n"
    "    <title>Caf\xC3\xA9 &amp; Bar &lt;live&gt; &#233;</title>\n"
    "    <genre><![CDATA[Rock <&> Roll]]></genre>\n"
    "    <location>file:///music/Caf%C3%A9%20Bar.mp3</location>\n"
    "    <mtime>1700000000</mtime>\n"
    "    <mb-trackid/>\n"
    "    <!-- a note inside -->\n"
    "    <?keep this?>\n"
    "  </entry>\n"
    "  <entry type=\"iradio\">\n"
    "    <title>Radio</title>\n"
    "    <location>http://radio.example/stream?a=1&amp;b=2</location>\n"
    "    <odd attribute=\"tab&#9;line&#10;quote&quot;'\" second='x'>text\r\nmore</odd>\n"
    "  </entry>\n"
    "</rhythmdb>\n";

} // namespace

TEST(XmlTree, WritingWithoutChangeKeepsTheCanonicalDocument)
{
    test::TempDir folder;
    WriteText(folder.File("in.xml"), wxString::FromUTF8(kLibrary));
    platform::XmlTree tree;
    std::string error;
    ASSERT_TRUE(tree.Read(folder.File("in.xml").utf8_string(), error)) << error;
    ASSERT_TRUE(tree.Write(folder.File("out.xml").utf8_string(), error)) << error;
    const wxString original = Canonical(folder.File("in.xml"));
    // Without this, a failed xmllint run could leave two empty texts that compare equal.
    ASSERT_FALSE(original.empty());
    EXPECT_EQ(Canonical(folder.File("out.xml")), original);
    // The line breaks and indentation between the entries are not counted as children.
    EXPECT_EQ(tree.Root()->children.size(), 2u);
    EXPECT_EQ(tree.Root()->children[0].ChildText("genre"), "Rock <&> Roll");
}

TEST(XmlTree, ABrokenFileIsRefusedAndTheTreeKept)
{
    test::TempDir folder;
    WriteText(folder.File("good.xml"), "<a><b>1</b></a>");
    WriteText(folder.File("broken.xml"), "<a><b>1</a>");
    platform::XmlTree tree;
    std::string error;
    ASSERT_TRUE(tree.Read(folder.File("good.xml").utf8_string(), error));
    EXPECT_FALSE(tree.Read(folder.File("broken.xml").utf8_string(), error));
    EXPECT_NE(error.find("line 1"), std::string::npos) << error;
    EXPECT_FALSE(tree.Read(folder.File("missing.xml").utf8_string(), error));
    EXPECT_EQ(tree.Root()->ChildText("b"), "1");
}

TEST(XmlTree, AddedAndRemovedChildrenKeepTheIndentation)
{
    test::TempDir folder;
    WriteText(folder.File("in.xml"), "<list>\n  <item>1</item>\n  <item>2</item>\n</list>\n");
    platform::XmlTree tree;
    std::string error;
    ASSERT_TRUE(tree.Read(folder.File("in.xml").utf8_string(), error));
    // The order matters: after the append the items are 1, 2, 3, and removing index 0 leaves 2 and
    // 3, so the attribute lands on item 2. The control character 0x01 is not allowed in XML 1.0
    // and is dropped in writing, hence mark="az". The new item takes the indentation of its
    // siblings.
    tree.Root()->AppendChild("item").text = "3";
    tree.Root()->RemoveChild(0);
    tree.Root()->children[0].SetAttribute("mark", std::string("a\x01z"));
    ASSERT_TRUE(tree.Write(folder.File("in.xml").utf8_string(), error));
    EXPECT_EQ(test::CaptureShell("cat " + test::ShellQuote(folder.File("in.xml"))),
              "<?xml version=\"1.0\"?>\n<list>\n  <item mark=\"az\">2</item>\n  <item>3</item>\n</list>");
}

TEST(RhythmboxLibrary, AChangeAfterAnotherProgramWroteTheFileKeepsBoth)
{
    test::TempDir folder;
    const wxString entry = "  <entry type=\"song\">\n    <title>%s</title>\n    <location>file:///m/%s.mp3</location>\n"
                           "  </entry>\n";
    WriteText(folder.File("rhythmdb.xml"), "<rhythmdb version=\"2.0\">\n" + wxString::Format(entry, "A", "a") +
                                               "</rhythmdb>\n");
    // The library is given the folder and finds rhythmdb.xml in it by itself.
    platform::RhythmboxLibrary library(folder.Path());
    wxString error;
    ASSERT_TRUE(library.Load(error)) << error;

    // The player itself saves its library meanwhile.
    WriteText(folder.File("rhythmdb.xml"), "<rhythmdb version=\"2.0\">\n" + wxString::Format(entry, "A", "a") +
                                               wxString::Format(entry, "B", "b") + "</rhythmdb>\n");
    // The library has loaded entry A alone. The change must start from the file as it is now, or
    // writing it back would lose entry B.
    EXPECT_EQ(library.ChangeEntry("file:///m/a.mp3",
                                  [](platform::XmlElement& found) {
                                      found.SetChildText("genre", "Jazz");
                                      return true;
                                  }),
              0);
    const wxString file = test::ShellQuote(folder.File("rhythmdb.xml"));
    // The file is checked with xmllint rather than with the tree reader, so a fault shared by
    // reading and writing cannot hide.
    EXPECT_EQ(test::CaptureShell("xmllint --xpath 'count(//entry)' " + file), "2");
    EXPECT_EQ(test::CaptureShell("xmllint --xpath 'string(//entry[title=\"A\"]/genre)' " + file), "Jazz");
    // The callback would accept any entry, so the result comes from the location, which matches
    // none.
    EXPECT_EQ(library.ChangeEntry("file:///m/none.mp3", [](platform::XmlElement&) { return true; }),
              platform::kPlayerObjectNotFound);
    // The copy in memory has caught up too: it now holds B, which was not there at loading.
    EXPECT_EQ(library.SelectEntries([](const platform::XmlElement&) { return true; }).size(), 2u);

    // A file broken meanwhile is never written over.
    WriteText(folder.File("rhythmdb.xml"), "<rhythmdb>");
    // Entry A is still known in memory, but the removal has to fail because the file can no longer
    // be parsed.
    EXPECT_EQ(library.RemoveEntry("file:///m/a.mp3"), platform::kPlayerObjectFail);
    EXPECT_EQ(test::CaptureShell("cat " + file), "<rhythmdb>");
}
