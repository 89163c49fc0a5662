// Finding the one open window of a kind: shown again when hidden, and gone
// once closed even before the toolkit deletes it.
#include "tests/common/TestSupport.h"
#include "ui/RaiseOpenWindow.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>

namespace {

wxFrame* MakeFrame(const wxString& name)
{
    return new wxFrame(nullptr, wxID_ANY, name, wxDefaultPosition, wxSize(200, 100), wxDEFAULT_FRAME_STYLE, name);
}

TEST(RaiseOpenWindowGui, AHiddenWindowOfTheNameIsShownAgain)
{
    wxFrame* other = MakeFrame(wxS("Other"));
    other->Show();
    wxFrame* editor = MakeFrame(wxS("Editor"));
    EXPECT_FALSE(editor->IsShown());

    EXPECT_TRUE(RaiseOpenWindow(wxS("Editor")));
    EXPECT_TRUE(editor->IsShown());
    EXPECT_FALSE(RaiseOpenWindow(wxS("Missing")));

    editor->Destroy();
    other->Destroy();
    test::PumpEventsOnce();
}

TEST(RaiseOpenWindowGui, AClosedWindowIsNotRaisedWhileItWaitsForDeletion)
{
    wxFrame* keeper = MakeFrame(wxS("Keeper"));
    keeper->Show();
    wxFrame* editor = MakeFrame(wxS("Editor"));
    editor->Show();
    editor->Destroy();
    ASSERT_TRUE(wxPendingDelete.Member(editor));

    EXPECT_FALSE(RaiseOpenWindow(wxS("Editor")));

    keeper->Destroy();
    test::PumpEventsOnce();
}

} // namespace
