// A window centred when shown stands centred over its parent at the size it
// ends with, however many steps that size comes in and whatever was asked.
#include "tests/common/TestSupport.h"
#include "tests/ui/SkinFixture.h"
#include "platform/X11Window.h"
#include "ui/CentreWhenShown.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/frame.h>

#include <cstdlib>

namespace {

bool CentredOver(const wxWindow& window, const wxWindow& parent)
{
    const wxRect rect = window.GetRect();
    const wxRect over = parent.GetRect();
    const int dx = rect.x + rect.width / 2 - (over.x + over.width / 2);
    const int dy = rect.y + rect.height / 2 - (over.y + over.height / 2);
    return std::abs(dx) <= 2 && std::abs(dy) <= 2;
}

bool IdleUntilCentred(wxDialog& dialog, const wxFrame& parent, const wxSize& size)
{
    return test::PumpUntil([&] {
        wxTheApp->ProcessIdle();
        return platform::IsShownAtX11Size(&dialog) && dialog.GetSize() == size && CentredOver(dialog, parent);
    }, 5000);
}

TEST(CentreWhenShownGui, CentredAtEachSizeItTakesAfterTheOneAsked)
{
    test::ActiveEventLoop loop;
    wxFrame parent(nullptr, wxID_ANY, wxS("parent"), wxPoint(40, 30), wxSize(900, 600));
    parent.Show();
    wxDialog dialog(&parent, wxID_ANY, wxS("dialog"), wxDefaultPosition, wxSize(330, 240));
    CentreWhenShown(&dialog, wxBOTH);
    dialog.Show();
    ASSERT_TRUE(IdleUntilCentred(dialog, parent, wxSize(330, 240)));

    // Later and smaller than asked, in more than one step, as a loaded
    // machine may give it.
    for (const wxSize& size : {wxSize(300, 230), wxSize(251, 221), wxSize(260, 200), wxSize(240, 190)}) {
        dialog.SetSize(size);
        EXPECT_TRUE(IdleUntilCentred(dialog, parent, size)) << size.x << "x" << size.y;
    }
    dialog.Hide();
}

} // namespace
