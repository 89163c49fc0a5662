// The scrapbook page: its page element written and read back, the picture
// exported, and the mouse selecting, moving and resizing items, in a shown
// frame with pictures made by ImageMagick.

#include "core/AppEvents.h"
#include "projects/ScrapBookPage.h"
#include "tests/projects/ProjectsTestSupport.h"
#include "tests/ui/SkinFixture.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/sstream.h>
#include <wx/xml/xml.h>

namespace {

// The names of the element's children in document order with a blank between them, so one
// comparison covers both which children there are and their order.
wxString Children(wxXmlNode* element)
{
    wxString names;
    for (wxXmlNode* child = element->GetChildren(); child; child = child->GetNext())
        names += (names.empty() ? wxString() : wxString(wxS(" "))) + child->GetName();
    return names;
}

wxString Serialise(wxXmlNode* element)
{
    wxXmlDocument document;
    // The document deletes its root, but the caller keeps the element, which in the test below
    // even lives on the stack. So a deep copy is handed over.
    document.SetRoot(new wxXmlNode(*element));
    wxStringOutputStream out;
    document.Save(out, 1);
    return out.GetString();
}

// Shows a real frame with the page in it, since the mouse tests need a window with a size and a
// painted origin. The pictures' sizes are part of the tests: the expected rectangles and pixels
// are worked out from them.
class ScrapBookPageGui : public ::testing::Test
{
protected:
    ScrapBookPageGui() : m_frame(new wxFrame(nullptr, wxID_ANY, wxS("scrapbook"), wxDefaultPosition, wxSize(500, 400)))
    {
        m_page = new ScrapBookPage(m_frame, 10001, m_dir.File(wxS("frames")), m_dir.File(wxS("patterns")),
                                   m_dir.File(wxS("clipart")));
        m_page->m_imagesFolder = m_dir.File(wxS("Images"));
        // Command events travel up from the page to its parent, so the frame can count them. The
        // page queues them, which is why the tests pump events before they look at the counters.
        m_frame->Bind(wxEVT_PAGE_TEXT_SELECTED, [this](wxCommandEvent&) { ++m_selected; });
        m_frame->Bind(wxEVT_PAGE_TEXT_DESELECTED, [this](wxCommandEvent&) { ++m_deselected; });
        m_frame->Show();
        // The client area gets its real size while events are handled. Waiting for more than 300
        // pixels leaves room for the 300 wide page of SmallPage at zoom 1.
        test::PumpUntil([this] { return m_page->GetClientSize().x > 300; });
        EXPECT_TRUE(test::MakePicture(Path(wxS("patterns/dots.png")), 40, 40, wxS("yellow")));
        EXPECT_TRUE(test::MakePicture(Path(wxS("Images/photo.png")), 200, 100, wxS("red")));
        EXPECT_TRUE(test::MakePicture(Path(wxS("clipart/Shapes/star.png")), 60, 60, wxS("blue")));
        // A frame: its left half the corner (red), its right half the edge (blue).
        wxFileName::Mkdir(m_dir.File(wxS("frames")), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        // +append sets the two squares side by side, which makes a 400 x 200 picture.
        EXPECT_EQ(test::RunShell(wxS("convert -size 200x200 xc:red -size 200x200 xc:blue +append ") +
                                 test::ShellQuote(Path(wxS("frames/two.png")))),
                  0);
    }
    ~ScrapBookPageGui() override
    {
        // Destroy on a top-level window just schedules the deletion; the pump gives it a turn
        // while the loop and m_dir still exist. The page goes with its parent frame.
        m_frame->Destroy();
        test::PumpEventsOnce();
    }

    void Mouse(wxEventType type, const wxPoint& at, bool leftDown) { test::PageMouse(m_page, type, at, leftDown); }
    // A press, one motion by (dx, dy), a release.
    void Drag(const wxPoint& from, int dx, int dy) { test::PageDrag(m_page, from, dx, dy, 1); }
    // A small page at zoom 1, painted, so window and page units agree.
    void SmallPage()
    {
        // NewPage may choose a zoom to fit the window, so the next line makes sure it is 1; the
        // coordinates in the mouse tests hold for that zoom alone.
        m_page->NewPage(wxSize(300, 200));
        ASSERT_FLOAT_EQ(m_page->GetZoom(), 1.0f);
        ASSERT_TRUE(test::RepaintOnScreen(m_page));
    }
    // Turns a point on the page into a window point. It adds the origin without scaling, so it is
    // right at zoom 1, after SmallPage.
    wxPoint At(int x, int y) const { return m_page->GetOrigin() + wxPoint(x, y); }
    wxString Path(const wxString& relative) const { return m_dir.Path() + wxS("/") + relative; }

    test::TempDir m_dir;
    // Declared before m_frame, so it exists before the frame is made and outlives the destructor's
    // body, where the frame is destroyed.
    test::ActiveEventLoop m_loop;
    wxFrame* m_frame;
    ScrapBookPage* m_page;
    int m_selected = 0;
    int m_deselected = 0;
};

TEST_F(ScrapBookPageGui, PageElementsAreWrittenInOrderAndReadBack)
{
    m_page->NewPage(wxSize(1200, 1600));
    m_page->SetPattern(Path(wxS("patterns/dots.png")));
    ASSERT_TRUE(m_page->SetFrame(Path(wxS("frames/two.png"))));
    ASSERT_TRUE(m_page->AddPicture(Path(wxS("Images/photo.png")), SB_ITEM_IMAGE));
    ASSERT_TRUE(m_page->AddText(wxS("Sans"), 24, true, false, false, 0, *wxBLACK));
    // AddText takes no words; SetText fills the text just added, which is the selected item. An
    // empty text would be dropped on loading, as the next test shows.
    m_page->SetText(wxS("Summer"));
    wxXmlNode element(wxXML_ELEMENT_NODE, wxS("Page1"));
    ASSERT_TRUE(m_page->SaveToXml(&element));
    EXPECT_EQ(Children(&element), wxS("PaperSize PagePattern PageFrame Image Text"));
    // Saved a second time into the element that is already filled: the old children must be
    // replaced, not added to.
    ASSERT_TRUE(m_page->SaveToXml(&element));
    EXPECT_EQ(Children(&element), wxS("PaperSize PagePattern PageFrame Image Text")) << "one set of children";
    const wxString saved = Serialise(&element);

    // Read into a fresh page and written again: the same text.
    auto* fresh = new ScrapBookPage(m_frame, wxID_ANY, m_dir.File(wxS("frames")), m_dir.File(wxS("patterns")),
                                    m_dir.File(wxS("clipart")));
    // Set before loading, so that a load that clears the flag would be noticed. The next test
    // starts from false and covers the other direction.
    fresh->m_modified = true;
    ASSERT_TRUE(fresh->LoadFromXml(&element, m_dir.File(wxS("Images")), false, true));
    EXPECT_TRUE(fresh->m_modified) << "a load keeps the flag";
    EXPECT_EQ(fresh->GetPatternName(), wxS("dots.png"));
    EXPECT_EQ(fresh->GetFrameName(), wxS("two.png"));
    EXPECT_EQ(fresh->GetItems().GetCount(), 2u);
    wxXmlNode again(wxXML_ELEMENT_NODE, wxS("Page1"));
    fresh->SaveToXml(&again);
    // Comparing whole documents also covers values without a check of their own here, such as
    // positions, sizes and the font.
    EXPECT_EQ(Serialise(&again), saved);
    fresh->Destroy();

    // A colour drops the pattern: the next save writes the colour.
    m_page->SetPageColour(wxColour(10, 20, 30));
    EXPECT_FALSE(m_page->HasPattern());
    m_page->SaveToXml(&element);
    // PageColor takes the place of PagePattern between the paper and the frame; the other children
    // stay as they were.
    EXPECT_EQ(Children(&element), wxS("PaperSize PageColor PageFrame Image Text"));
}

TEST_F(ScrapBookPageGui, LoadingToleratesMissingFilesAndOddSizes)
{
    wxXmlDocument document;
    // Four oddities in one page: a pattern whose file is missing, no PageColor, a text without
    // words and an unknown element. The paper is still read, the colour is white and nothing is
    // added to the items.
    const wxString text = wxS("<Page1><PaperSize Width='1600' Height='1200'/><PagePattern Name='gone.png'/>"
                              "<Text PosX='1' PosY='2'></Text><Other/></Page1>");
    wxStringInputStream in(text);
    ASSERT_TRUE(document.Load(in));
    m_page->m_modified = false;
    m_page->LoadFromXml(document.GetRoot(), wxString(), true, true);
    EXPECT_FALSE(m_page->m_modified);
    EXPECT_EQ(m_page->GetPageSize(), wxSize(1600, 1200));
    EXPECT_FALSE(m_page->HasPattern());
    EXPECT_EQ(m_page->GetPageColour(), *wxWHITE);
    EXPECT_EQ(m_page->GetItems().GetCount(), 0u) << "an empty text is dropped";

    wxXmlDocument flat;
    // Depends on the load before it: a width of 0 gives no area, so the 1600 x 1200 of the first
    // page stays.
    wxStringInputStream flatIn(wxS("<Page2><PaperSize Width='0' Height='500'/></Page2>"));
    ASSERT_TRUE(flat.Load(flatIn));
    m_page->LoadFromXml(flat.GetRoot(), wxString(), true, true);
    EXPECT_EQ(m_page->GetPageSize(), wxSize(1600, 1200)) << "a size without area keeps the paper";
}

TEST_F(ScrapBookPageGui, ExportsThePageWithoutOutline)
{
    m_page->NewPage(wxSize(1200, 1600));
    // The colour has to come before the pattern, because setting a colour drops a pattern, while
    // setting a pattern keeps the colour underneath.
    m_page->SetPageColour(wxColour(0, 128, 0));
    m_page->SetPattern(Path(wxS("patterns/dots.png")));
    EXPECT_TRUE(m_page->HasPattern());
    EXPECT_EQ(m_page->GetPageColour(), wxColour(0, 128, 0)) << "the colour waits under the pattern";

    // Not a picture: no pattern, and a change all the same.
    ASSERT_TRUE(test::WriteTextFile(Path(wxS("patterns/notes.txt")), wxS("no picture")));
    m_page->m_modified = false;
    // The failed load removes the dots as well, so the plain export below shows the green that was
    // set first.
    m_page->SetPattern(Path(wxS("patterns/notes.txt")));
    EXPECT_FALSE(m_page->HasPattern());
    EXPECT_TRUE(m_page->m_modified);

    const wxString plain = m_dir.File(wxS("plain.png"));
    ASSERT_TRUE(m_page->SaveAsImage(plain));
    // The picture has the page's own 1200 x 1600 size, whatever zoom the window shows it at.
    EXPECT_EQ(test::CaptureShell(wxS("identify -format '%m %wx%h' ") + test::ShellQuote(plain)), wxS("PNG 1200x1600"));
    // The outline would run through the corner pixel, so (0, 0) is the one to look at.
    EXPECT_EQ(test::CaptureShell(wxS("convert ") + test::ShellQuote(plain) +
                                 wxS(" -format '%[pixel:p{0,0}]' info:")),
              wxS("srgb(0,128,0)"))
        << "no outline";

    // A 400 x 200 frame at scale 1: 100 x 100 corner and edge pieces.
    ASSERT_TRUE(m_page->SetFrame(Path(wxS("frames/two.png"))));
    const wxString framed = m_dir.File(wxS("framed.png"));
    ASSERT_TRUE(m_page->SaveAsImage(framed));
    const auto pixel = [&](int x, int y) {
        // The doubled percent sign leaves a single one for convert, since wxString::Format reads
        // the string first.
        return test::CaptureShell(wxString::Format(wxS("convert %s -format '%%[pixel:p{%d,%d}]' info:"),
                                                   test::ShellQuote(framed), x, y));
    };
    EXPECT_EQ(pixel(5, 5), wxS("srgb(255,0,0)"));
    // The bottom-right corner piece covers x 1100 to 1199 and y 1500 to 1599; this point lies 5
    // pixels in from the last one.
    EXPECT_EQ(pixel(1194, 1594), wxS("srgb(255,0,0)"));
    EXPECT_EQ(pixel(600, 5), wxS("srgb(0,0,255)"));
    EXPECT_EQ(pixel(5, 800), wxS("srgb(0,0,255)"));
    EXPECT_EQ(pixel(600, 800), wxS("srgb(0,128,0)"));
    // The top edge fills rows 0 to 99, so row 100 is the first to show the page colour again.
    EXPECT_EQ(pixel(600, 100), wxS("srgb(0,128,0)")) << "the edge is 100 high";
}

TEST_F(ScrapBookPageGui, ClicksSelectTheTopItemAndTellTheParentLater)
{
    SmallPage();
    // New pictures are placed at a third of the paper, 300 / 3 = 100 and 200 / 3 = 66 rounded
    // down, so the 60 x 60 star reaches from (100, 66) to (160, 126).
    ASSERT_TRUE(m_page->AddPicture(Path(wxS("clipart/Shapes/star.png")), SB_ITEM_CLIPART));
    ASSERT_TRUE(m_page->AddText(wxS("Sans"), 12, false, false, false, 0, *wxBLACK));
    m_page->SetText(wxS("Hi"));
    ASSERT_TRUE(test::RepaintOnScreen(m_page));
    // Items are kept in the order they were added, so the star comes first and the text last.
    SBItem* star = m_page->GetItems().GetFirst()->GetData();
    SBItem* text = m_page->GetItems().GetLast()->GetData();

    // 4 pixels left of the star (at 100, 66).
    Mouse(wxEVT_LEFT_DOWN, At(96, 80), true);
    EXPECT_EQ(m_page->GetSelected(), star);
    EXPECT_EQ(m_deselected, 0) << "queued, not sent";
    test::PumpEventsOnce();
    EXPECT_EQ(m_deselected, 1);
    Mouse(wxEVT_LEFT_DOWN, At(110, 80), true);
    test::PumpEventsOnce();
    // The counters still add up to the one report of the first click.
    EXPECT_EQ(m_deselected + m_selected, 1) << "a second click on the selection posts nothing";

    // The text (at 75, 50) lies over nothing else; the empty page deselects.
    Mouse(wxEVT_LEFT_DOWN, At(76, 52), true);
    test::PumpEventsOnce();
    EXPECT_EQ(m_page->GetSelected(), text);
    EXPECT_EQ(m_selected, 1);
    // This point is right of and below both items. Going from the text to no selection makes the
    // second deselect report.
    Mouse(wxEVT_LEFT_DOWN, At(290, 190), true);
    test::PumpEventsOnce();
    EXPECT_EQ(m_page->GetSelected(), nullptr);
    EXPECT_EQ(m_deselected, 2);

    // Not editable: nothing changes.
    m_page->m_editingEnabled = false;
    // The point lies on the star, so a page open for editing would select it.
    Mouse(wxEVT_LEFT_DOWN, At(110, 80), true);
    test::PumpEventsOnce();
    EXPECT_EQ(m_page->GetSelected(), nullptr);
    EXPECT_FALSE(m_page->DeleteSelected());
}

TEST_F(ScrapBookPageGui, PicturesKeepTheirProportionsAndStayOnThePaper)
{
    SmallPage();
    ASSERT_TRUE(m_page->AddPicture(Path(wxS("Images/photo.png")), SB_ITEM_IMAGE));
    SBItem* photo = m_page->GetSelected();
    // Placed at a third of the paper, at its own size, then made smaller.
    EXPECT_EQ(wxRect(photo->PosX, photo->PosY, photo->Width, photo->Height), wxRect(100, 66, 200, 100));
    // At 200 wide the photo reaches the paper's right edge, 100 + 200 = 300, and could not grow.
    // Halving both sides keeps its 2:1 shape and makes room for the drag.
    photo->Width = 100;
    photo->Height = 50;
    // The fields were changed directly, behind the page's back, so it is painted afresh before the
    // mouse is used.
    ASSERT_TRUE(test::RepaintOnScreen(m_page));

    // By its right edge: 20 wider, 10 higher.
    Drag(At(201, 90), 20, 0);
    EXPECT_EQ(wxRect(photo->PosX, photo->PosY, photo->Width, photo->Height), wxRect(100, 66, 120, 60));
    // By its middle, past the paper's left edge: refused.
    Drag(At(160, 96), -150, 0);
    EXPECT_EQ(photo->PosX, 100);
    // Clip art: only the width changes.
    ASSERT_TRUE(m_page->AddPicture(Path(wxS("clipart/Shapes/star.png")), SB_ITEM_CLIPART));
    SBItem* star = m_page->GetSelected();
    // Moved clear of the photo, which starts at x = 100: even when widened to 80 the star ends at
    // 90, so the drag meets no other item.
    star->PosX = 10;
    star->PosY = 10;
    ASSERT_TRUE(test::RepaintOnScreen(m_page));
    // The star's right edge is at 10 + 60 = 70. The drag makes it 60 + 20 = 80 wide and leaves the
    // height at 60, where a photo would have grown in both directions.
    Drag(At(71, 40), 20, 0);
    EXPECT_EQ(wxRect(star->PosX, star->PosY, star->Width, star->Height), wxRect(10, 10, 80, 60));
    EXPECT_TRUE(m_page->m_modified);
}

} // namespace
