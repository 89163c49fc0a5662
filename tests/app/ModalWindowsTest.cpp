// The modal windows open at a moment, as an end request finds them: the
// toolkit's own dialogs and the desktop's message boxes, nested. Each stays
// above the program's windows and gives the keys back to its own window.

#include "app/ModalWindows.h"
#include "platform/NativeDialog.h"
#include "tests/common/TestSupport.h"
#include "tests/common/X11ScreenRect.h"
#include "tests/ui/SkinFixture.h"

#include <gtest/gtest.h>

#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>

#include <vector>

namespace {

TEST(ModalWindowsGui, CancelAllEndsEveryOpenModalWindowAsItsCancelWould)
{
    test::ActiveEventLoop loop;
    ModalWindows windows;
    windows.Register();
    EXPECT_FALSE(windows.IsAnyOpen());

    std::vector<int> results;
    bool openInside = false;
    wxDialog outer(nullptr, wxID_ANY, wxS("outer"));
    // The outer dialog's loop opens a message box, whose loop asks for the
    // end of both.
    outer.CallAfter([&] {
        wxMessageDialog box(&outer, wxS("Go on?"), wxS("Question"), wxYES_NO);
        box.CallAfter([&] {
            openInside = windows.IsAnyOpen();
            windows.CancelAll();
        });
        results.push_back(box.ShowModal());
    });
    results.push_back(outer.ShowModal());

    EXPECT_TRUE(openInside);
    EXPECT_EQ((std::vector<int>{wxID_CANCEL, wxID_CANCEL}), results);
    EXPECT_FALSE(windows.IsAnyOpen());
    // Nothing open: nothing to do.
    windows.CancelAll();
}

TEST(ModalWindowsGui, AMessageBoxCaptionedMessageHasThatTitle)
{
    test::ActiveEventLoop loop;
    ModalWindows windows;
    windows.Register();
    wxFrame parent(nullptr, wxID_ANY, wxS("parent"));
    for (const wxChar* caption : {wxS("Message"), wxS("Error")}) {
        wxMessageDialog box(&parent, wxS("Done."), caption, wxOK);
        wxString title;
        // Queued after the hook's own call.
        parent.CallAfter([&] {
            box.CallAfter([&] {
                title = platform::GetNativeDialogTitle(&box);
                windows.CancelAll();
            });
        });
        box.ShowModal();
        EXPECT_EQ(title, wxString(caption));
    }
}

// A tool window floating on the main window asks a question, in a box of the
// desktop's or in a dialog of the toolkit's: the question stays above the
// program's windows (the tutorial stays on top, and the box must not go under
// it), and once answered the keys go back to the tool window, which window
// managers pass over. Here no manager runs: the question takes the keys as a
// manager would give them, and the server hands them back to the screen.
TEST(ModalWindowsGui, AQuestionStaysAboveAndGivesTheKeysBackToItsWindow)
{
    test::ActiveEventLoop loop;
    ModalWindows windows;
    windows.Register();
    wxFrame main(nullptr, wxID_ANY, wxS("main"), wxDefaultPosition, wxSize(400, 300));
    wxFrame tool(&main, wxID_ANY, wxS("tool"), wxDefaultPosition, wxSize(200, 150),
                 wxDEFAULT_FRAME_STYLE | wxFRAME_TOOL_WINDOW | wxFRAME_FLOAT_ON_PARENT);
    main.Show();
    tool.Show();
    ASSERT_TRUE(test::PumpUntil([&] { return !test::GetX11ScreenRect(&tool).IsEmpty(); }));
    tool.Raise();
    ASSERT_TRUE(test::PumpUntil([&] { return test::HasX11Focus(&tool); }));

    wxMessageDialog box(&tool, wxS("Saved?"), wxS("Question"), wxYES_NO);
    wxDialog dialog(&tool, wxID_ANY, wxS("Name"), wxDefaultPosition, wxSize(200, 100));
    for (wxDialog* question : {static_cast<wxDialog*>(&box), &dialog}) {
        SCOPED_TRACE(question->GetTitle());
        bool shown = false;
        bool above = false;
        question->CallAfter([&] {
            shown = test::PumpUntil([&] { return !test::GetX11ScreenRect(question).IsEmpty(); });
            above = test::HasX11WindowState(question, "_NET_WM_STATE_ABOVE");
            test::SetX11Focus(question);
            windows.CancelAll();
        });
        question->ShowModal();
        ASSERT_TRUE(shown);
        EXPECT_TRUE(above);
        EXPECT_TRUE(test::PumpUntil([&] { return test::HasX11Focus(&tool); }, 3000));
    }
}

// A start's box comes before the user has touched the program, so the
// toolkit gives it no time of the user's input: it takes the keys all the
// same from the window that has them (the first start's tutorial), here with
// no window manager to hand them over.
TEST(ModalWindowsGui, AStartsBoxTakesTheKeys)
{
    test::ActiveEventLoop loop;
    ModalWindows windows;
    windows.Register();
    wxFrame other(nullptr, wxID_ANY, wxS("Tutorial"), wxDefaultPosition, wxSize(400, 300));
    other.Show();
    ASSERT_TRUE(test::PumpUntil([&] { return !test::GetX11ScreenRect(&other).IsEmpty(); }));
    test::SetX11Focus(&other);
    ASSERT_TRUE(test::PumpUntil([&] { return test::HasX11Focus(&other); }));

    wxMessageDialog box(nullptr, wxS("Already running."), wxS("Content Zolt"), wxOK);
    bool focused = false;
    box.CallAfter([&] {
        focused = test::PumpUntil([&] { return test::HasX11Focus(&box); }, 3000);
        windows.CancelAll();
    });
    box.ShowModal();
    EXPECT_TRUE(focused);
}

} // namespace
