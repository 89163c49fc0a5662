#pragma once
// A shown frame holding a sticker page, with pictures made by ImageMagick and
// mouse input delivered to the page's handlers.

#include "core/AppEvents.h"
#include "projects/StickersPage.h"
#include "tests/projects/ProjectsTestSupport.h"
#include "tests/ui/SkinFixture.h"

#include <gtest/gtest.h>
#include <wx/dcclient.h>
#include <wx/frame.h>

#include <cmath>

namespace test {

// The address labels of a common US sheet: 3 x 10 labels of 2 5/8" x 1".
inline StickerLayout Address30()
{
    StickerLayout layout;
    layout.Width = 2625;
    layout.Height = 1000;
    layout.Columns = 3;
    layout.Rows = 10;
    layout.SpaceH = 125;
    layout.MarginLeft = 187;
    layout.MarginTop = 500;
    return layout;
}

class StickersPageFixture : public ::testing::Test
{
protected:
    StickersPageFixture() : m_frame(new wxFrame(nullptr, wxID_ANY, wxS("stickers"), wxDefaultPosition, wxSize(800, 600)))
    {
        m_page = new StickersPage(m_frame, wxID_ANY, m_dir.File(wxS("clipart")), m_dir.File(wxS("templates")));
        m_frame->Bind(wxEVT_PAGE_TEXT_SELECTED, [this](wxCommandEvent&) { ++m_textSelected; });
        m_frame->Bind(wxEVT_PAGE_TEXT_DESELECTED, [this](wxCommandEvent&) { ++m_textDeselected; });
        m_frame->Show();
        PumpUntil([this] { return m_page->GetClientSize().x > 400; });
        m_ppi = wxClientDC(m_page).GetPPI();
    }
    ~StickersPageFixture() override
    {
        m_frame->Destroy();
        PumpEventsOnce();
    }

    // A layout whose design is width x height design units at the screen's resolution.
    StickerLayout DesignOf(int width, int height) const
    {
        StickerLayout layout = Address30();
        layout.Width = static_cast<int>(std::ceil(width * 1000.0 / m_ppi.x));
        layout.Height = static_cast<int>(std::ceil(height * 1000.0 / m_ppi.y));
        return layout;
    }

    // A 400 x 200 design in edit mode at the zoom, painted.
    void EditAtZoom(float zoom)
    {
        m_page->NewPage(wxS("test"), DesignOf(400, 200));
        ASSERT_EQ(m_page->GetPageSize(), wxSize(400, 200));
        m_page->m_editingEnabled = true;
        m_page->ZoomToFit(static_cast<int>(400 * zoom), static_cast<int>(200 * zoom));
        ASSERT_FLOAT_EQ(m_page->GetZoom(), zoom);
        ASSERT_TRUE(RepaintOnScreen(m_page));
    }

    wxString Clipart(const wxString& name, int width, int height, const wxString& colour)
    {
        const wxString path = m_dir.Path() + wxS("/clipart/Shapes/") + name;
        EXPECT_TRUE(MakePicture(path, width, height, colour));
        return path;
    }

    // A mouse event at the design point (design units), as the window gets it.
    wxPoint AtDesign(int x, int y) const
    {
        const float zoom = m_page->GetZoom();
        return m_page->GetOrigin() + wxPoint(static_cast<int>(x * zoom), static_cast<int>(y * zoom));
    }

    void Mouse(wxEventType type, const wxPoint& at, bool leftDown) { PageMouse(m_page, type, at, leftDown); }

    void Click(const wxPoint& at)
    {
        Mouse(wxEVT_LEFT_DOWN, at, true);
        Mouse(wxEVT_LEFT_UP, at, false);
    }

    void Drag(const wxPoint& from, int dx, int dy, int steps) { PageDrag(m_page, from, dx, dy, steps); }

    static wxRect RectOf(const SBItem* item) { return wxRect(item->PosX, item->PosY, item->Width, item->Height); }

    ActiveEventLoop m_loop;
    TempDir m_dir;
    wxFrame* m_frame;
    StickersPage* m_page;
    wxSize m_ppi;
    int m_textSelected = 0;
    int m_textDeselected = 0;
};

} // namespace test
