/*
 * Checks that the pictures and texts of a page survive being written as XML and read back. An item
 * is built from a file or from a parsed element, ToXml turns it into a new element, and
 * SaveElement puts that on disk, where Python's parser reads it independently of wxWidgets. The
 * expected strings therefore fix the attributes, their order and their number codes, not just that
 * reader and writer agree. Damaged or odd input is covered as well: missing pictures, files that
 * are no pictures, out-of-range colours and repeated children.
 */
#include "projects/SBItem.h"
#include "tests/projects/ProjectsTestSupport.h"

#include <gtest/gtest.h>
#include <wx/sstream.h>
#include <wx/xml/xml.h>

#include <memory>

namespace {

// The element saved as a document of its own; the document owns it.
wxString SaveElement(const wxString& file, wxXmlNode* element)
{
    wxXmlDocument document;
    // SetRoot takes the element over and the document deletes it on return, so a caller must pass
    // a heap node that nobody else owns and not use it afterwards.
    document.SetRoot(element);
    EXPECT_TRUE(document.Save(file));
    return file;
}

// An element parsed from text; the caller owns it.
std::unique_ptr<wxXmlNode> ParseElement(const wxString& xml)
{
    wxStringInputStream in(xml);
    wxXmlDocument document;
    if (!document.Load(in))
        return nullptr;
    // Detached because the document would otherwise delete the root on return. The null returned
    // above for text that does not parse is caught by the callers' assertions.
    return std::unique_ptr<wxXmlNode>(document.DetachRoot());
}

class PageItemsGui : public ::testing::Test
{
protected:
    test::TempDir m_dir;
};

TEST_F(PageItemsGui, ClipartRoundTripsThroughItsCategoryFolder)
{
    const wxString clipart = m_dir.File(wxS("clipart"));
    // The parent folder's name becomes the category: clipart/Animals/cat.png is written as
    // Category=Animals Name=cat.png.
    const wxString path = clipart + wxS("/Animals/cat.png");
    ASSERT_TRUE(test::MakePicture(path, 40, 30, wxS("red")));

    SBImage item(path, SB_ITEM_CLIPART, 5, 6);
    ASSERT_TRUE(item.IsOk());
    EXPECT_EQ(item.GetType(), SB_ITEM_CLIPART);
    // The position comes from the arguments, the size from the picture itself, 40 x 30.
    EXPECT_EQ(wxRect(item.PosX, item.PosY, item.Width, item.Height), wxRect(5, 6, 40, 30));

    const wxString file = SaveElement(m_dir.File(wxS("clip.xml")), item.ToXml());
    EXPECT_EQ(test::PythonElement(file, wxS(".")),
              wxS("Clipart Category=Animals Name=cat.png PosX=5 PosY=6 Width=40 Height=30"));

    wxXmlDocument document(file);
    // Reading gets the clip-art root, not the category folder; the item adds Animals and cat.png
    // itself to arrive at the same path.
    SBImage back(clipart, document.GetRoot());
    EXPECT_TRUE(back.IsOk());
    EXPECT_EQ(back.GetFileName().GetFullPath(), path);
    EXPECT_EQ(back.GetType(), SB_ITEM_CLIPART);
}

TEST_F(PageItemsGui, ImageIgnoresCategoryAndKeepsTheElementsRectangle)
{
    const wxString folder = m_dir.File(wxS("pictures"));
    ASSERT_TRUE(test::MakePicture(folder + wxS("/sea.png"), 64, 48, wxS("blue")));
    // There is no folder called Other: if the category were used for an Image, the path would be
    // wrong and the picture would not load. Width and Height differ from the 64 x 48 picture on
    // purpose.
    const auto element =
        ParseElement(wxS("<Image Category='Other' Name='sea.png' PosX='7' PosY='8' Width='30' Height='20'/>"));
    ASSERT_TRUE(element);

    SBImage item(folder, element.get());
    EXPECT_TRUE(item.IsOk());
    EXPECT_EQ(item.GetType(), SB_ITEM_IMAGE);
    EXPECT_EQ(item.GetFileName().GetFullPath(), folder + wxS("/sea.png"));
    // The element's size, not the picture's.
    EXPECT_EQ(wxRect(item.PosX, item.PosY, item.Width, item.Height), wxRect(7, 8, 30, 20));
    const wxString file = SaveElement(m_dir.File(wxS("image.xml")), item.ToXml());
    EXPECT_EQ(test::PythonElement(file, wxS(".")), wxS("Image Name=sea.png PosX=7 PosY=8 Width=30 Height=20"));
}

TEST_F(PageItemsGui, MissingPictureKeepsItsElement)
{
    const auto element = ParseElement(
        wxS("<Clipart Category='Gone' Name='lost.png' PosX='3' PosY='4' Width='50' Height='60'/>"));
    ASSERT_TRUE(element);
    // The picture does not exist, so IsOk is false, but category, name and rectangle are still
    // taken from the element. That way saving a project whose picture is gone does not lose the
    // entry.
    SBImage item(m_dir.Path(), element.get());
    EXPECT_FALSE(item.IsOk());
    EXPECT_EQ(wxRect(item.PosX, item.PosY, item.Width, item.Height), wxRect(3, 4, 50, 60));
    const wxString file = SaveElement(m_dir.File(wxS("lost.xml")), item.ToXml());
    EXPECT_EQ(test::PythonElement(file, wxS(".")),
              wxS("Clipart Category=Gone Name=lost.png PosX=3 PosY=4 Width=50 Height=60"));

    // A new clip art that does not load is no item.
    EXPECT_FALSE(SBImage(m_dir.File(wxS("none.png")), SB_ITEM_CLIPART, 10, 10).IsOk());
    // A file that is no picture only fails to load.
    test::RunShell(wxS("printf 'not a picture' > ") + test::ShellQuote(m_dir.File(wxS("text.png"))));
    EXPECT_FALSE(SBImage(m_dir.File(wxS("text.png")), SB_ITEM_CLIPART, 10, 10).IsOk());
}

TEST_F(PageItemsGui, TextIsWrittenInTheFilesOrderAndCodes)
{
    // The size of 20 is the unzoomed one; at zoom 0.5 the font gets 20 * 0.5 = 10 points.
    SBText text(wxS("DejaVu Sans"), 20, 0.5f, true, true, false, 0x900, wxColour(10, 20, 30), 11, 12);
    EXPECT_EQ(text.GetFont().GetPointSize(), 10);
    EXPECT_FALSE(text.IsOk());
    // The size a new text has while it is still empty; IsOk turns true once there are words.
    EXPECT_EQ(wxSize(text.Width, text.Height), wxSize(15, 15));
    text.SetText(wxS("Hello\nworld"));
    EXPECT_TRUE(text.IsOk());

    const wxString file = SaveElement(m_dir.File(wxS("text.xml")), text.ToXml());
    // The alignment is written in decimal, 0x900 = 2304. Width and Height are not written for a
    // text, unlike for a picture.
    EXPECT_EQ(test::PythonElement(file, wxS(".")), wxS("Text PosX=11 PosY=12 Align=2304"));
    // Size is the 20 given to the constructor, not the 10 points of the zoomed font, so the saved
    // file does not depend on the zoom at saving.
    EXPECT_EQ(test::PythonElement(file, wxS("Font")),
              wxS("Font Face=DejaVu Sans Family=70 Style=93 Weight=92 Underline=0 Size=20"));
    EXPECT_EQ(test::PythonElement(file, wxS("Color")), wxS("Color Red=10 Green=20 Blue=30"));
    // PythonElement shows one element without its text, so a script of its own checks the order of
    // the children and the string. repr prints the line break as a backslash and an n, which keeps
    // the output on one line.
    EXPECT_EQ(test::CaptureShell(wxS("python3 -c \"import sys, xml.etree.ElementTree as E; r = E.parse(sys.argv[1]).getroot(); "
                                     "print([c.tag for c in r], repr(r.find('String').text))\" ") +
                                 test::ShellQuote(file)),
              wxS("['Font', 'Color', 'String'] 'Hello\\nworld'"));

    // Read at zoom 2.0: the saved size, twice the points.
    wxXmlDocument document(file);
    SBText back(document.GetRoot(), 2.0f);
    EXPECT_TRUE(back.IsOk());
    EXPECT_EQ(back.GetText(), wxS("Hello\nworld"));
    EXPECT_EQ(back.GetSize(), 20);
    EXPECT_EQ(back.GetFont().GetPointSize(), 40);
    EXPECT_TRUE(back.IsBold());
    EXPECT_TRUE(back.IsItalic());
    EXPECT_FALSE(back.IsUnderlined());
    EXPECT_EQ(back.GetAlignment(), 0x900);
    EXPECT_EQ(back.GetColour(), wxColour(10, 20, 30));
    // The element holds no size, so a text that was read starts at 0 x 0, not at the 15 x 15 of a
    // newly made one.
    EXPECT_EQ(wxRect(back.PosX, back.PosY, back.Width, back.Height), wxRect(11, 12, 0, 0));
}

// One Text element to read and what is expected of it. The flags and the colour are checked after
// reading, font after writing the item out again.
struct TextCase
{
    // Becomes the suffix of the test's name, where GoogleTest takes letters, digits and
    // underscores and wants no name twice.
    const char* name;
    const char* xml;
    bool ok;
    bool underlined;
    bool bold;
    wxColour colour;
    // The Font element as written back.
    const char* font;
};

// Takes m_dir from the plain fixture and adds just the parameter, since PageItemsGui is already a
// ::testing::Test.
class TextElementGui : public PageItemsGui, public ::testing::WithParamInterface<TextCase>
{
};

TEST_P(TextElementGui, ReadsAndWritesBack)
{
    const TextCase& c = GetParam();
    const auto element = ParseElement(wxString::FromUTF8(c.xml));
    ASSERT_TRUE(element);
    SBText text(element.get(), 1.0f);
    EXPECT_EQ(text.IsOk(), c.ok);
    EXPECT_EQ(text.IsUnderlined(), c.underlined);
    EXPECT_EQ(text.IsBold(), c.bold);
    EXPECT_EQ(text.GetColour(), c.colour);
    const wxString file = SaveElement(m_dir.File(wxS("t.xml")), text.ToXml());
    EXPECT_EQ(test::PythonElement(file, wxS("Font")), wxString::FromUTF8(c.font));
}

// In the first case red 300 does not fit a byte and wraps to 300 - 256 = 44, while Underline 5
// counts as underlined and is written back as 1. Weights 90 and 91 read as not bold and keep their
// codes; 92 and 700 both read as bold and are written as 92. The case without a String is not OK,
// yet its font and colour are still read and written.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextElementGui,
    ::testing::Values(
        TextCase{"underline5_red300", "<Text><Font Face='Sans' Family='74' Style='90' Weight='90' Underline='5' Size='12'/>"
                 "<Color Red='300' Green='0' Blue='255'/><String>a</String></Text>",
                 true, true, false, wxColour(44, 0, 255),
                 "Font Face=Sans Family=74 Style=90 Weight=90 Underline=1 Size=12"},
        // Today's numeric weights read too, and are written in the file's codes.
        TextCase{"numeric_weight", "<Text><Font Face='Sans' Family='70' Style='93' Weight='700' Underline='0' Size='9'/>"
                 "<Color Red='1' Green='2' Blue='3'/><String>b</String></Text>",
                 true, false, true, wxColour(1, 2, 3),
                 "Font Face=Sans Family=70 Style=93 Weight=92 Underline=0 Size=9"},
        // A later child of the same name wins.
        TextCase{"later_child_wins", "<Text><Font Face='Sans' Family='70' Style='90' Weight='91' Underline='0' Size='9'/>"
                 "<Color Red='1' Green='2' Blue='3'/><Color Red='4' Green='5' Blue='6'/>"
                 "<String>x</String><Other/></Text>",
                 true, false, false, wxColour(4, 5, 6),
                 "Font Face=Sans Family=70 Style=90 Weight=91 Underline=0 Size=9"},
        // Without a String there is no text.
        TextCase{"no_string", "<Text><Font Face='Sans' Family='70' Style='90' Weight='92' Underline='0' Size='9'/>"
                 "<Color Red='1' Green='2' Blue='3'/></Text>",
                 false, false, true, wxColour(1, 2, 3),
                 "Font Face=Sans Family=70 Style=90 Weight=92 Underline=0 Size=9"}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

} // namespace
