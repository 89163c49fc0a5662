// Where client areas lie on the screen, found without asking the X server
// for each window: the same as the toolkit's ClientToScreen, for panels with
// and without borders, native controls, a scrolled window's children,
// windows of a hidden panel, a frame with a menu bar and its dialog.
#include "platform/ScreenOrigins.h"
#include "platform/X11Window.h"
#include "tests/common/TestSupport.h"
#include "tests/ui/SkinFixture.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

void ExpectSameOrigins(platform::ScreenOrigins& origins, wxWindow* window)
{
    EXPECT_EQ(origins.GetClientOrigin(window), window->ClientToScreen(wxPoint(0, 0)))
        << window->GetClassInfo()->GetClassName() << " " << window->GetName();
    // The window listing gives a child's place so: the toolkit's screen
    // rectangle starts at the client area, also for a window with a border.
    if (!window->IsTopLevel()) {
        EXPECT_EQ(wxRect(origins.GetClientOrigin(window), window->GetSize()), window->GetScreenRect())
            << window->GetClassInfo()->GetClassName() << " " << window->GetName();
    }
    for (wxWindow* child : window->GetChildren())
        ExpectSameOrigins(origins, child);
}

// A panel of the border asked, holding a native text, choice and button
// and a plain panel, laid out by a sizer.
wxPanel* AddPanel(wxWindow* parent, long border, const wxString& name)
{
    auto* panel = new wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, border, name);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxTextCtrl(panel, wxID_ANY, wxS("text")), 0, wxALL, 7);
    sizer->Add(new wxChoice(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxArrayString(1, wxS("one"))), 0,
               wxLEFT, 13);
    sizer->Add(new wxButton(panel, wxID_ANY, wxS("button")), 0, wxALL, 3);
    sizer->Add(new wxPanel(panel, wxID_ANY, wxDefaultPosition, wxSize(40, 20), wxBORDER_SIMPLE), 0, wxALL, 5);
    panel->SetSizer(sizer);
    return panel;
}

TEST(ScreenOriginsGui, SameAsTheToolkitForEveryWindow)
{
    test::ActiveEventLoop loop;
    wxFrame frame(nullptr, wxID_ANY, wxS("origins"), wxPoint(30, 20), wxSize(700, 500));
    auto* bar = new wxMenuBar;
    bar->Append(new wxMenu, wxS("File"));
    frame.SetMenuBar(bar);
    frame.CreateStatusBar();
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(AddPanel(&frame, wxBORDER_NONE, wxS("plain")), 1, wxEXPAND | wxALL, 4);
    sizer->Add(AddPanel(&frame, wxBORDER_SUNKEN, wxS("sunken")), 1, wxEXPAND | wxTOP, 9);
    wxPanel* hidden = AddPanel(&frame, wxBORDER_SIMPLE, wxS("hidden"));
    sizer->Add(hidden, 1, wxEXPAND);
    auto* scrolled = new wxScrolledWindow(&frame, wxID_ANY, wxDefaultPosition, wxSize(150, 150), wxBORDER_THEME);
    AddPanel(scrolled, wxBORDER_RAISED, wxS("inside"))->SetSize(0, 0, 400, 600);
    scrolled->SetScrollbars(10, 10, 40, 60);
    sizer->Add(scrolled, 1, wxEXPAND);
    frame.SetSizer(sizer);
    frame.Show();
    ASSERT_TRUE(test::PumpWithIdleUntil([&] { return platform::IsShownAtX11Size(&frame); }));
    frame.Layout();
    scrolled->Scroll(3, 5);
    hidden->Hide();
    wxDialog dialog(&frame, wxID_ANY, wxS("dialog"), wxPoint(200, 150), wxSize(300, 200));
    AddPanel(&dialog, wxBORDER_SIMPLE, wxS("in dialog"))->SetSize(11, 17, 250, 150);
    dialog.Show();
    ASSERT_TRUE(test::PumpWithIdleUntil([&] { return platform::IsShownAtX11Size(&dialog); }));
    test::PumpWithIdleUntil([] { return false; }, 300);

    platform::ScreenOrigins origins;
    ExpectSameOrigins(origins, &frame);
    ExpectSameOrigins(origins, &dialog);
}

} // namespace
