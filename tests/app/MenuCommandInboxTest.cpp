// The end-to-end tests' menu commands come after the input the display sent
// before them, as a user's menu choice follows what they clicked.

#include "app/MenuCommandInbox.h"
#include "tests/common/TestSupport.h"
#include "tests/ui/SkinFixture.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/ffile.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/utils.h>

namespace {

TEST(MenuCommandInboxGui, AClickSentBeforeACommandIsHandledFirst)
{
    test::ActiveEventLoop loop;
    test::TempDir dir;
    const wxString path = dir.File(wxS("menu-commands"));
    wxSetEnv(wxS("ZM_MENU_COMMANDS"), path);
    std::unique_ptr<MenuCommandInbox> inbox = MenuCommandInbox::StartFromEnvironment();
    wxUnsetEnv(wxS("ZM_MENU_COMMANDS"));
    ASSERT_TRUE(inbox);
    inbox->Stop();

    auto* frame = new wxFrame(nullptr, wxID_ANY, wxS("inbox"), wxPoint(0, 0), wxSize(300, 200));
    auto* menu = new wxMenu;
    menu->Append(wxID_HIGHEST + 1, wxS("Go"));
    auto* bar = new wxMenuBar;
    bar->Append(menu, wxS("File"));
    frame->SetMenuBar(bar);
    auto* button = new wxButton(frame, wxID_ANY, wxS("Click"), wxPoint(0, 0), wxSize(300, 100));
    bool clicked = false;
    int clickedAtCommand = -1;
    button->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { clicked = true; });
    frame->Bind(wxEVT_MENU, [&](wxCommandEvent&) { clickedAtCommand = clicked; }, wxID_HIGHEST + 1);
    wxTheApp->SetTopWindow(frame);
    frame->Show();
    ASSERT_TRUE(test::RepaintOnScreen(frame));

    {
        wxFFile file(path, wxS("w"));
        ASSERT_TRUE(file.Write(wxString::Format(wxS("%d\n"), wxID_HIGHEST + 1)));
    }
    // The click reaches the display, but no event is handled before the
    // timer takes the command.
    const wxPoint centre = button->ClientToScreen(wxPoint(150, 50));
    ASSERT_EQ(test::RunShell(wxString::Format(wxS("xdotool mousemove --sync %d %d click 1"), centre.x, centre.y)), 0);
    inbox->Notify();

    EXPECT_EQ(clickedAtCommand, 1);
    wxTheApp->SetTopWindow(nullptr);
    frame->Destroy();
}

} // namespace
