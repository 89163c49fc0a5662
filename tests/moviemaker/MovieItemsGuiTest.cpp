// The items of a movie project: their XML properties and the text slides
// with their JPEG. Fonts and drawing need the display.

#include "core/CIPhoto.h"
#include "moviemaker/MMCIPhoto.h"
#include "moviemaker/MMCIText.h"
#include "moviemaker/MMCITransition.h"
#include "tests/common/TestSupport.h"
#include "tests/core/Sandbox.h"

#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/fontenum.h>
#include <wx/image.h>

#include <sys/stat.h>

#include <functional>
#include <memory>

namespace {

// Layout below insets this by 10 pixels a side, leaving 620 by 460 for text. The 620, 630 and 450
// in the layout test and the 640x480 in the file test follow from it and have to change with it.
const wxSize FRAME(640, 480);

// Both arguments go into the XML unescaped, so callers pass attributes already quoted and content
// without markup characters. Without content the element is empty, which clears a slide's text
// when read.
wxString Text(const wxString& attributes, const wxString& content = wxString())
{
    return wxS("<?xml version=\"1.0\" encoding=\"UTF-8\"?><text ") + attributes + wxS(">") + content + wxS("</text>");
}

// The checks compare attribute text literally, so the order and spacing of the attributes count as
// well as their values.
TEST(MovieItemsGui, NewItemsWriteTheirDefaults)
{
    MMCIPhoto photo(new CIPhoto);
    EXPECT_TRUE(photo.GetProperties().Contains(wxS("<photo Effect=\"0\" Duration=\"5\" Scale=\"100\" ScaleToFit=\"1\"/>")))
        << photo.GetProperties();
    // The CIPhoto was made here and never added to a library, and its item reports -1; the
    // transition and the text slide report 0.
    EXPECT_EQ(photo.GetUniqueItemID(), -1);

    MMCITransition transition;
    EXPECT_TRUE(transition.GetProperties().Contains(wxS("<transition Duration=\"5\" TType=\"0\"/>")));
    EXPECT_EQ(transition.GetUniqueItemID(), 0);
    ASSERT_TRUE(transition.GetThumbnail());
    EXPECT_EQ(transition.GetThumbnail()->GetSize(), wxSize(50, 50));

    MMCIText text(FRAME);
    const wxString written = text.GetProperties();
    EXPECT_TRUE(written.Contains(wxS("Color=\"#FFFFFF\" BGColor=\"#000000\""))) << written;
    EXPECT_TRUE(written.Contains(wxS(">Some text here</text>"))) << written;
    EXPECT_EQ(text.GetUniqueItemID(), 0);
}

TEST(MovieItemsGui, PhotoSettingsReadBack)
{
    MMCIPhoto photo(new CIPhoto);
    // All four values differ from the defaults in the test above, so a setting that was not read
    // would show.
    ASSERT_TRUE(photo.SetProperties(wxS("<photo Effect=\"2\" Duration=\"8\" Scale=\"150\" ScaleToFit=\"0\"/>")));
    EXPECT_EQ(photo.GetEffect(), 2);
    EXPECT_EQ(photo.GetDuration(), 8);
    EXPECT_EQ(photo.GetScale(), 150);
    EXPECT_FALSE(photo.IsScaleToFit());
    EXPECT_TRUE(photo.GetProperties().Contains(wxS("<photo Effect=\"2\" Duration=\"8\" Scale=\"150\" ScaleToFit=\"0\"/>")));
    // A nonzero number counts as true even when negative: -4 turns the setting on again after the
    // 0 above.
    ASSERT_TRUE(photo.SetProperties(wxS("<photo ScaleToFit=\"-4\"/>")));
    EXPECT_TRUE(photo.IsScaleToFit());
}

struct DurationCase
{
    const char* value;
    int expected;
};

// A value is taken only when it is a whole number with nothing after it.
TEST(MovieItemsGui, NumbersAreReadStrictly)
{
    // 5 is the default duration and so marks a rejected value. Trailing characters reject a number
    // ("7 ", "7.5"), a leading blank does not (" 7" gives 7), a minus sign is accepted, and
    // 99999999999 is beyond a 32-bit int.
    const DurationCase cases[] = {{"7 ", 5}, {"seven", 5}, {" 7", 7}, {"-2", -2}, {"7.5", 5}, {"99999999999", 5}};
    for (const DurationCase& c : cases) {
        // Each case needs new items: a rejected value leaves the old duration, which would
        // otherwise come from the case before.
        MMCITransition transition;
        // An unreadable number does not fail the call, and the TType beside it is still taken.
        EXPECT_TRUE(transition.SetProperties(wxString::Format("<transition Duration=\"%s\" TType=\"3\"/>", c.value)));
        EXPECT_EQ(transition.GetDuration(), c.expected) << c.value;
        EXPECT_EQ(transition.GetTransitionType(), 3);

        MMCIText text(FRAME);
        EXPECT_TRUE(text.SetProperties(Text(wxString::Format("Duration=\"%s\"", c.value))));
        EXPECT_EQ(text.GetDuration(), c.expected) << c.value;
    }
}

TEST(MovieItemsGui, MalformedPropertiesChangeNothing)
{
    MMCITransition transition;
    // 9 is neither the default 5 nor the 3 in the refused XML, so the check below tells both a
    // reset and a partial read from no change.
    transition.SetDuration(9);
    for (const char* xml : {"", "<transition Duration=\"3\"", "not xml", "<a><b></a>"})
        EXPECT_FALSE(transition.SetProperties(wxString::FromUTF8(xml))) << xml;
    // A crafted project row: 150,000 levels below the item's element.
    const std::string deep = "<transition Duration=\"3\">" + test::NestedXml(150000) + "</transition>";
    // The Duration stands on the outermost element, so a reader that took it before refusing the
    // depth would leave 3.
    EXPECT_FALSE(transition.SetProperties(wxString::FromUTF8(deep)));
    EXPECT_EQ(transition.GetDuration(), 9);

    MMCIText text(FRAME);
    text.SetText(wxS("kept"));
    // Drawing clears the out-of-date mark, so the last check can show that refused properties do
    // not set it again.
    text.LoadThumbnail();
    EXPECT_FALSE(text.SetProperties(wxS("<text Duration=\"3\">broken")));
    EXPECT_EQ(text.GetText(), wxS("kept"));
    EXPECT_FALSE(text.IsPictureOutOfDate());
}

TEST(MovieItemsGui, TextSlidePropertiesReadBack)
{
    MMCIText text(FRAME);
    // The alignment key has to keep this spelling, because it is the one the item reads. The
    // background is given in rgb() form here, while items write the # form for their defaults;
    // both are read.
    ASSERT_TRUE(text.SetProperties(Text(wxS("FStyle=\"3\" Color=\"#FF0000\" BGColor=\"rgb(10, 20, 30)\" "
                                            "FSize=\"20\" Aligment=\"2\""),
                                        wxS("one\ntwo"))));
    EXPECT_EQ(text.GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(text.GetFont().GetStyle(), wxFONTSTYLE_ITALIC);
    EXPECT_EQ(text.GetTextColour(), *wxRED);
    EXPECT_EQ(text.GetBackgroundColour(), wxColour(10, 20, 30));
    EXPECT_EQ(text.GetFont().GetPointSize(), 20);
    EXPECT_EQ(text.GetAlignment(), 2);
    EXPECT_EQ(text.GetText(), wxS("one\ntwo"));
    // New properties make both the drawn picture and the JPEG stale.
    EXPECT_TRUE(text.IsPictureOutOfDate() && text.IsFileOutOfDate());

    const wxString written = text.GetProperties();
    EXPECT_TRUE(written.Contains(wxS("FStyle=\"3\""))) << written;
    // The constructor reads the written XML, so this is a full round trip, line break included.
    MMCIText copy(FRAME, written);
    EXPECT_EQ(copy.GetText(), wxS("one\ntwo"));
    EXPECT_EQ(copy.GetFontStyle(), 3);
    EXPECT_EQ(copy.GetBackgroundColour(), wxColour(10, 20, 30));

    // An unknown colour name is passed over without failing the call, and the red from before
    // stays.
    ASSERT_TRUE(text.SetProperties(Text(wxS("FStyle=\"0\" Color=\"no such colour\""))));
    EXPECT_EQ(text.GetFontStyle(), 0);
    EXPECT_EQ(text.GetTextColour(), *wxRED);
    // No content: the text is emptied.
    EXPECT_EQ(text.GetText(), wxString());
}

TEST(MovieItemsGui, BlankSlideTextReadsBackEmpty)
{
    MMCIText text(FRAME);
    // Text of nothing but blanks and line breaks comes back as empty once it has gone through the
    // XML.
    text.SetText(wxS("  \n \n  "));
    MMCIText copy(FRAME, text.GetProperties());
    EXPECT_EQ(copy.GetText(), wxString());
}

TEST(MovieItemsGui, OnlyInstalledFaceNamesAreTaken)
{
    MMCIText text(FRAME);
    const wxString before = text.GetFont().GetFaceName();
    ASSERT_TRUE(text.SetProperties(Text(wxS("FName=\"No Such Face Zq\""))));
    EXPECT_EQ(text.GetFont().GetFaceName(), before);

    // The machine's own first face is used, so no particular font has to be installed.
    const wxArrayString faces = wxFontEnumerator::GetFacenames();
    ASSERT_FALSE(faces.empty());
    ASSERT_TRUE(text.SetProperties(Text(wxS("FName=\"") + faces[0] + wxS("\""))));
    EXPECT_EQ(text.GetFont().GetFaceName(), faces[0]);
}

// --- Slides ---

// Where the lines of a text go on a slide of the item's frame size.
std::vector<MMCIText::TextLine> Layout(const MMCIText& text)
{
    wxBitmap bitmap(text.GetFrameSize().x, text.GetFrameSize().y);
    wxMemoryDC dc(bitmap);
    // Lines are measured with the context's font, so the item's font has to be selected before the
    // layout.
    dc.SetFont(text.GetFont());
    return text.LayoutTextBlock(dc, wxRect(10, 10, text.GetFrameSize().x - 20, text.GetFrameSize().y - 20));
}

TEST(MovieItemsGui, TextBlockSitsJustAboveTheMiddle)
{
    MMCIText text(FRAME);
    text.SetText(wxS("first\nsecond line\nthird"));
    wxBitmap bitmap(1, 1);
    wxMemoryDC dc(bitmap);
    dc.SetFont(text.GetFont());
    int total = 0;
    for (const char* line : {"first", "second line", "third"})
        total += dc.GetTextExtent(line).y;

    const auto lines = Layout(text);
    ASSERT_EQ(lines.size(), 3u);
    // The rectangle is 460 high but the block is centred in 450, so it sits 5 pixels above the
    // true middle: 60 pixels of text start at 205, not 210.
    EXPECT_EQ(lines[0].position, wxPoint(10, 10 + (450 - total) / 2));
    EXPECT_EQ(lines[1].position.y, lines[0].position.y + dc.GetTextExtent("first").y);
    // With 20-pixel lines the block starts at 205.
    EXPECT_EQ(10 + (450 - 60) / 2, 205);

    // Each line is centred by its own width: one of 100 pixels starts at 10 + (620 - 100) / 2 =
    // 270.
    text.SetAlignment(1);
    for (const auto& line : Layout(text))
        EXPECT_EQ(line.position.x, 10 + (620 - dc.GetTextExtent(line.text).x) / 2) << line.text;
    text.SetAlignment(2);
    for (const auto& line : Layout(text))
        EXPECT_EQ(line.position.x, 630 - dc.GetTextExtent(line.text).x) << line.text;
    // 7 is not a known alignment and is laid out from the left edge.
    text.SetAlignment(7);
    for (const auto& line : Layout(text))
        EXPECT_EQ(line.position.x, 10);
}

TEST(MovieItemsGui, AtMostAHundredLinesAreDrawn)
{
    MMCIText text(FRAME);
    wxString many;
    // Numbering starts at 0, so the hundredth and last line kept reads 99.
    for (int i = 0; i < 120; ++i)
        many << i << wxS("\n");
    text.SetText(many);
    const auto lines = Layout(text);
    ASSERT_EQ(lines.size(), 100u);
    EXPECT_EQ(lines.back().text, wxS("99"));

    // A line break at the end does not open another, empty line.
    text.SetText(wxS("a\n"));
    EXPECT_EQ(Layout(text).size(), 1u);
    text.SetText(wxString());
    EXPECT_TRUE(Layout(text).empty());
}

TEST(MovieItemsGui, SlideIsDrawnInItsColoursAtTheFrameSize)
{
    MMCIText text(wxSize(800, 600));
    text.SetBackgroundColour(wxColour(0, 0, 255));
    text.SetTextColour(*wxWHITE);
    text.SetFontSize(40);
    text.SetText(wxS("HELLO"));
    const wxImage* picture = text.GetThumbnail();
    ASSERT_TRUE(picture);
    EXPECT_FALSE(text.IsPictureOutOfDate());
    EXPECT_EQ(picture->GetSize(), wxSize(800, 600));
    EXPECT_EQ(wxColour(picture->GetRed(0, 0), picture->GetGreen(0, 0), picture->GetBlue(0, 0)), wxColour(0, 0, 255));
    // The background has no red, so pixels with both red and blue above 200 belong to the letters.
    // The low bound allows for different fonts.
    int white = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            white += picture->GetRed(x, y) > 200 && picture->GetBlue(x, y) > 200;
    EXPECT_GT(white, 50);

    // A frame without width cannot be drawn: there is no picture, the write fails and no file name
    // is given out.
    MMCIText empty(wxSize(0, 480));
    EXPECT_EQ(empty.GetThumbnail(), nullptr);
    EXPECT_FALSE(empty.WriteImageFile());
    EXPECT_TRUE(empty.GetImageFile().empty());
}

class MovieSlideFileGui : public ::testing::Test
{
protected:
    // As a fixture member it outlives the items in the test bodies, whose files lie in its tmp
    // folder.
    test::HomeSandbox m_sandbox;
};

TEST_F(MovieSlideFileGui, OneFilePerItemPrivateAndRemovedWithIt)
{
    wxString path;
    {
        MMCIText text(FRAME);
        ASSERT_TRUE(text.WriteImageFile());
        path = text.GetImageFile();
        EXPECT_FALSE(text.IsFileOutOfDate());
        EXPECT_TRUE(path.StartsWith(m_sandbox.File(wxS("tmp/")))) << path;
        EXPECT_TRUE(path.EndsWith(wxS(".jpg")));
        // A change makes the file stale but keeps its name, so the second write replaces the first
        // file instead of leaving two.
        text.SetText(wxS("changed"));
        EXPECT_TRUE(text.IsFileOutOfDate());
        ASSERT_TRUE(text.WriteImageFile());
        EXPECT_EQ(text.GetImageFile(), path);

        struct stat info;
        ASSERT_EQ(stat(path.fn_str(), &info), 0);
        // 0600 lets only the user read and write the file.
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        EXPECT_EQ(test::CaptureShell(wxS("identify -format '%m %wx%h' ") + test::ShellQuote(path)), wxS("JPEG 640x480"));
    }
    // The item was destroyed at the end of the block and took its file with it.
    EXPECT_FALSE(wxFileExists(path));
}

TEST_F(MovieSlideFileGui, AFailedWriteIsTriedAgain)
{
    const wxString folder = m_sandbox.File(wxS("tmp"));
    MMCIText text(FRAME);
    ASSERT_TRUE(text.WriteImageFile());
    const wxString path = text.GetImageFile();
    text.SetText(wxS("new"));

    // This removes the first JPEG too and leaves the next write no folder to go to.
    ASSERT_TRUE(wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE));
    EXPECT_FALSE(text.WriteImageFile());
    // The mark has to survive a failed write, or a later call would see nothing left to do.
    EXPECT_TRUE(text.IsFileOutOfDate());

    ASSERT_TRUE(wxFileName::Mkdir(folder));
    EXPECT_TRUE(text.WriteImageFile());
    EXPECT_FALSE(text.IsFileOutOfDate());
    EXPECT_EQ(text.GetImageFile(), path);
    EXPECT_TRUE(wxImage(path).IsOk());
}

} // namespace
