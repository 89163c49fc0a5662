// The modal windows open at a moment, as an end request finds them: the
// toolkit's own dialogs and the desktop's message boxes, nested.

#include "app/ModalWindows.h"
#include "platform/NativeDialog.h"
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

} // namespace
