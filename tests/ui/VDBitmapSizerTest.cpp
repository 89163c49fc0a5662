// The framed bitmap sizer: margins and minimum sizes from the skin, the
// background picture's tiling, and its place on the window's handler chain,
// probed on screen.

#include "tests/common/TestSupport.h"
#include "tests/ui/AssertRecorder.h"
#include "tests/ui/Canvas.h"
#include "tests/ui/SkinFixture.h"
#include "ui/VDBitmapSizer.h"

#include <wx/frame.h>
#include <wx/panel.h>

#include <memory>
#include <set>
#include <utility>

namespace {

using test::Pixel;

const wxColour ORIGIN(90, 20, 160);
const wxColour TILE(0, 200, 200);
const wxColour EDGE(200, 0, 0);
const wxColour OUTER(30, 60, 220);
const wxColour INNER(250, 170, 30);

const wxChar* const SKIN = wxS(R"(<Skin>
    <Even><BitmapFrame><MARGINS Left="5" Top="5" Right="5" Bottom="5"/></BitmapFrame></Even>
    <Sides><BitmapFrame>
        <ITEM Type="LEFT" Graphic="left.png"/><ITEM Type="RIGHT" Graphic="right.png"/>
        <ITEM Type="TOP" Graphic="top.png"/><ITEM Type="BOTTOM" Graphic="bottom.png"/>
        <MARGINS Left="6"/>
    </BitmapFrame></Sides>
    <Wide><BitmapFrame>
        <ITEM Type="BACKGROUND" Graphic="wide.png"/><ITEM Type="LEFT" Graphic="left.png"/>
        <ITEM Type="LEFTTOP" Graphic="corner.png"/><ITEM Type="LEFTBOTTOM" Graphic="corner.png"/>
        <ITEM Type="RIGHT" Graphic="edge.png"/>
    </BitmapFrame></Wide>
    <Tall><BitmapFrame><ITEM Type="BACKGROUND" Graphic="tall.png"/>
        <ITEM Type="LEFTTOP" Graphic="corner.png"/><ITEM Type="TOP" Graphic="top.png"/>
        <ITEM Type="RIGHTTOP" Graphic="corner.png"/></BitmapFrame></Tall>
    <Band><BitmapFrame><ITEM Type="BACKGROUND" Graphic="wide.png"/><ITEM Type="RIGHT" Graphic="edge.png"/>
        </BitmapFrame></Band>
    <Column><BitmapFrame><ITEM Type="BACKGROUND" Graphic="tall.png"/></BitmapFrame></Column>
    <Square><BitmapFrame><ITEM Type="BACKGROUND" Graphic="square.png"/></BitmapFrame></Square>
    <Outer><BackgroundColor Red="30" Green="60" Blue="220"/>
        <BitmapFrame><MARGINS Left="20" Top="20" Right="20" Bottom="20"/></BitmapFrame></Outer>
    <Inner><BackgroundColor Red="250" Green="170" Blue="30"/></Inner>
</Skin>)");

class BitmapSizerGui : public test::SkinFixture
{
protected:
    BitmapSizerGui()
    {
        WritePicture(wxS("left.png"), 3, 10, TILE);
        WritePicture(wxS("right.png"), 9, 10, TILE);
        WritePicture(wxS("top.png"), 10, 4, TILE);
        WritePicture(wxS("bottom.png"), 10, 7, TILE);
        WritePicture(wxS("corner.png"), 5, 5, TILE);
        WritePicture(wxS("edge.png"), 4, 10, EDGE);
        WriteTile(wxS("wide.png"), 300, 20);
        WriteTile(wxS("tall.png"), 20, 300);
        WriteTile(wxS("square.png"), 30, 30);
        EXPECT_TRUE(LoadSkin(SKIN));
    }

    // A background tile whose first pixel marks where each copy starts.
    void WriteTile(const wxString& name, int width, int height)
    {
        WritePicture(name, width, height, [](int x, int y) { return x == 0 && y == 0 ? ORIGIN : TILE; });
    }
};

TEST_F(BitmapSizerGui, MarginsAndMinimumSizesComeFromTheSkinAndThePictures)
{
    struct Case
    {
        const wxChar* frame;
        wxSize child;
        wxSize minimum;
        wxRect placed;  // the child's rectangle in a sizer at (20, 30, 300, 200)
    };
    const Case cases[] = {
        // Four margins of 5: the children's rectangle shrinks by 5 on each side.
        {wxS("Even"), wxSize(100, 40), wxSize(110, 50), wxRect(25, 35, 290, 40)},
        // Left from the skin, the other sides from the edge pictures; both
        // margins of a side count, so the child keeps its minimum.
        {wxS("Sides"), wxSize(100, 40), wxSize(115, 51), wxRect(26, 34, 285, 40)},
        // A wide background sets the width, the left column the height.
        {wxS("Wide"), wxSize(100, 2), wxSize(300, 20), wxRect(23, 30, 293, 2)},
        {wxS("Wide"), wxSize(100, 40), wxSize(300, 40), wxRect(23, 30, 293, 40)},
        // A tall background sets the height, the top row the width.
        {wxS("Tall"), wxSize(2, 2), wxSize(20, 300), wxRect(20, 34, 300, 2)},
        // No frame at all: a plain box sizer.
        {wxS("Nowhere"), wxSize(100, 40), wxSize(100, 40), wxRect(20, 30, 300, 40)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        VDBitmapSizer sizer(wxVERTICAL, nullptr, c.frame);
        wxSizerItem* child = sizer.Add(c.child.x, c.child.y, 0, wxEXPAND);
        EXPECT_EQ(sizer.GetMinSize(), c.minimum);
        sizer.SetDimension(wxPoint(20, 30), wxSize(300, 200));
        EXPECT_EQ(child->GetRect(), c.placed);
        EXPECT_EQ(sizer.GetPosition(), wxPoint(20, 30)) << "the sizer keeps its own rectangle";
        EXPECT_EQ(sizer.GetSize(), wxSize(300, 200));
    }
}

TEST_F(BitmapSizerGui, BackgroundPictureTilesAlongItsLongSide)
{
    struct Case
    {
        const wxChar* frame;
        wxRect rect;
        std::set<std::pair<int, int>> origins;
    };
    const Case cases[] = {
        {wxS("Band"), wxRect(5, 3, 100, 50), {{5, 3}, {5, 23}, {5, 33}}},
        {wxS("Column"), wxRect(5, 3, 50, 100), {{5, 3}, {25, 3}, {35, 3}}},
        {wxS("Square"), wxRect(5, 3, 70, 40), {{5, 3}, {35, 3}, {45, 3}, {5, 13}, {35, 13}, {45, 13}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        VDBitmapSizer sizer(wxVERTICAL, nullptr, c.frame);
        test::Canvas canvas(320, 320);
        sizer.DrawFrame(canvas.Dc(), c.rect);
        const wxImage image = canvas.Image();
        std::set<std::pair<int, int>> origins;
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
                if (Pixel(image, x, y) == ORIGIN)
                    origins.insert({x, y});
        EXPECT_EQ(origins, c.origins);
    }

    // The frame around a wide background is as wide as the picture.
    VDBitmapSizer wide(wxVERTICAL, nullptr, wxS("Band"));
    test::Canvas canvas(320, 60);
    wide.DrawFrame(canvas.Dc(), wxRect(0, 0, 100, 50));
    const wxImage image = canvas.Image();
    EXPECT_EQ(Pixel(image, 297, 10), EDGE);
    EXPECT_EQ(Pixel(image, 97, 10), TILE);
}

// A frame with a panel inside; the panel lays out a plain sizer that holds
// two framed sizers painting the panel, one inside the other.
class BitmapSizerScreenGui : public BitmapSizerGui
{
protected:
    BitmapSizerScreenGui()
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, wxS("frames"), wxPoint(40, 40), wxSize(300, 240));
        m_panel = new wxPanel(m_frame);
        auto* top = new wxBoxSizer(wxVERTICAL);
        top->Add(m_panel, 1, wxEXPAND);
        m_frame->SetSizer(top);

        auto* plain = new wxBoxSizer(wxVERTICAL);
        m_outer = new VDBitmapSizer(wxVERTICAL, m_panel, wxS("Outer"));
        m_inner = new VDBitmapSizer(wxVERTICAL, m_panel, wxS("Inner"));
        m_inner->Add(60, 40, 1, wxEXPAND);
        m_outer->Add(m_inner, 1, wxEXPAND);
        plain->Add(m_outer, 1, wxEXPAND);
        m_panel->SetSizer(plain);
    }

    ~BitmapSizerScreenGui() override
    {
        if (m_frame)
            m_frame->Destroy();
    }

    // Shows the frame and reads back what the screen shows of the panel.
    wxImage ShowAndCapture()
    {
        m_frame->Show();
        m_frame->Layout();
        return test::CaptureScreen(m_panel);
    }

    test::ActiveEventLoop m_loop;
    test::AssertRecorder m_asserts;
    wxFrame* m_frame = nullptr;
    wxPanel* m_panel = nullptr;
    VDBitmapSizer* m_outer = nullptr;
    VDBitmapSizer* m_inner = nullptr;
};

TEST_F(BitmapSizerScreenGui, NestedSizersArePushedOnceAndPaintOuterFirst)
{
    EXPECT_EQ(m_panel->GetEventHandler(), m_panel);
    PushBitmapSizerHandlers(m_frame);
    PushBitmapSizerHandlers(m_frame);
    ASSERT_EQ(m_panel->GetEventHandler(), static_cast<wxEvtHandler*>(m_outer));
    EXPECT_EQ(m_outer->GetNextHandler(), static_cast<wxEvtHandler*>(m_inner));
    EXPECT_EQ(m_inner->GetNextHandler(), m_panel);
    EXPECT_EQ(m_frame->GetEventHandler(), m_frame);

    const wxImage shot = ShowAndCapture();
    ASSERT_TRUE(shot.IsOk());
    const wxSize size = m_panel->GetClientSize();
    ASSERT_GT(size.x, 60);
    ASSERT_GT(size.y, 60);
    EXPECT_EQ(Pixel(shot, 10, 10), OUTER) << "the outer frame's margin";
    EXPECT_EQ(Pixel(shot, size.x - 5, size.y - 5), OUTER);
    EXPECT_EQ(Pixel(shot, size.x / 2, size.y / 2), INNER) << "the inner frame paints over the outer";
    EXPECT_TRUE(m_asserts.Failures().empty());
}

TEST_F(BitmapSizerScreenGui, HandlersLeaveTheChainWithTheirSizerOrWindow)
{
    PushBitmapSizerHandlers(m_frame);
    // Replacing the panel's sizers takes both off its chain.
    m_panel->SetSizer(new wxBoxSizer(wxVERTICAL));
    EXPECT_EQ(m_panel->GetEventHandler(), m_panel);

    // A window destroyed with its frames pushed goes cleanly, and its own
    // handlers still hear of it.
    auto* panel = new wxPanel(m_frame);
    auto* framed = new VDBitmapSizer(wxHORIZONTAL, panel, wxS("Outer"));
    panel->SetSizer(framed);
    PushBitmapSizerHandlers(panel);
    ASSERT_TRUE(framed->IsPushed());
    bool heard = false;
    panel->Bind(wxEVT_DESTROY, [&heard, panel](wxWindowDestroyEvent& event) {
        heard = heard || event.GetEventObject() == panel;
        event.Skip();
    });
    delete panel;
    EXPECT_TRUE(heard);

    m_frame->Destroy();
    m_frame = nullptr;
    test::PumpUntil([] { return false; }, 100);
    EXPECT_TRUE(m_asserts.Failures().empty()) << m_asserts.Failures().front();
}

} // namespace
