// A tool window shown over the main window takes the keys from it. No window
// manager runs here: the window is given the keys only when it asks.
#include "tests/common/TestSupport.h"
#include "tests/common/X11ScreenRect.h"
#include "tests/ui/SkinFixture.h"
#include "ui/ShowToolWindow.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

namespace {

TEST(ShowToolWindowGui, TheToolWindowTakesTheKeysFromTheMainWindow)
{
    test::ActiveEventLoop loop;
    wxFrame main(nullptr, wxID_ANY, wxS("main"), wxDefaultPosition, wxSize(400, 300));
    main.Show();
    main.Raise();
    ASSERT_TRUE(test::PumpUntil([&] { return test::HasX11Focus(&main); }));
    wxFrame tool(&main, wxID_ANY, wxS("tool"), wxDefaultPosition, wxSize(200, 150),
                 wxDEFAULT_FRAME_STYLE | wxFRAME_TOOL_WINDOW | wxFRAME_FLOAT_ON_PARENT);

    ShowToolWindow(&tool);

    EXPECT_TRUE(test::PumpUntil([&] { return test::HasX11Focus(&tool); }, 3000));
}

} // namespace
