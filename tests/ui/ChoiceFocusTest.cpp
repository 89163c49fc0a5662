// Choices in the skinned window bases: Tab, pressed for real, reaches each
// choice and combo box of a tool window or a dialog, those made once the
// window shows among them, and the toolkit names the control reached as the
// one with the keyboard; Shift+Tab goes the same way back. The choice has the
// keyboard from the moment the toolkit's Tab step ends, with no event handled
// in between.

#include "tests/common/TestSupport.h"
#include "tests/ui/AssertRecorder.h"
#include "tests/ui/SkinFixture.h"
#include "ui/VDDialogBase.h"
#include "ui/VDFrameBase.h"

#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>

#include <gtk/gtk.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

const wxString kItems[] = {wxS("A4"), wxS("Letter"), wxS("A5")};

class ChoiceFocusGui : public test::SkinFixture
{
protected:
    ~ChoiceFocusGui() override { test::AssertRecorder::ReportFailures(); }

    // Fills the window with a field, a choice, a combo box and a last field,
    // shows it, then adds a second choice before the last field: the windows
    // in their Tab order.
    static std::vector<wxWindow*> FillAndShow(wxTopLevelWindow* window)
    {
        auto* column = new wxBoxSizer(wxVERTICAL);
        auto* first = new wxTextCtrl(window, wxID_ANY, wxS("first"));
        auto* choice = new wxChoice(window, wxID_ANY, wxDefaultPosition, wxDefaultSize, 3, kItems);
        auto* combo = new wxComboBox(window, wxID_ANY, wxS("24"), wxDefaultPosition, wxDefaultSize, 3, kItems);
        auto* last = new wxTextCtrl(window, wxID_ANY, wxS("last"));
        for (wxWindow* control : std::vector<wxWindow*>{first, choice, combo, last})
            column->Add(control, 0, wxEXPAND | wxALL, 4);
        window->SetSizer(column);
        window->Show();
        window->Raise();
        auto* later = new wxChoice(window, wxID_ANY, wxDefaultPosition, wxDefaultSize, 3, kItems);
        later->MoveBeforeInTabOrder(last);
        column->Insert(3, later, 0, wxEXPAND | wxALL, 4);
        window->Layout();
        return {first, choice, combo, later, last};
    }

    // Presses Tab (with the modifiers) until the focus is back on the start;
    // the windows the toolkit named as focused after each press, null for
    // none.
    static std::vector<wxWindow*> Round(wxWindow* start, int modifiers)
    {
        std::vector<wxWindow*> seen;
        wxUIActionSimulator keys;
        for (int i = 0; i < 12; ++i) {
            wxWindow* before = wxWindow::FindFocus();
            keys.Char(WXK_TAB, modifiers);
            test::PumpUntil([before] { return wxWindow::FindFocus() && wxWindow::FindFocus() != before; }, 2000);
            // The choice's own answer comes after the press's.
            test::PumpUntil([] { return false; }, 50);
            wxWindow* now = wxWindow::FindFocus();
            if (now == start)
                break;
            if (seen.empty() || seen.back() != now)
                seen.push_back(now);
        }
        return seen;
    }

    static wxString Names(const std::vector<wxWindow*>& windows)
    {
        wxString names;
        for (wxWindow* window : windows)
            names << (window ? window->GetClassInfo()->GetClassName() : wxS("nothing")) << wxS(" ");
        return names;
    }

    void CheckRounds(wxTopLevelWindow* window)
    {
        const std::vector<wxWindow*> order = FillAndShow(window);
        ASSERT_TRUE(test::PumpUntil([window] { return window->IsShownOnScreen() && window->IsActive(); }));
        order.front()->SetFocus();
        ASSERT_TRUE(test::PumpUntil([&order] { return wxWindow::FindFocus() == order.front(); }));

        const std::vector<wxWindow*> wanted(order.begin() + 1, order.end());
        const std::vector<wxWindow*> forward = Round(order.front(), wxMOD_NONE);
        EXPECT_EQ(forward, wanted) << "Tab went " << Names(forward) << "for " << Names(wanted);
        const std::vector<wxWindow*> backward = Round(order.front(), wxMOD_SHIFT);
        EXPECT_EQ(backward, std::vector<wxWindow*>(wanted.rbegin(), wanted.rend()))
            << "Shift+Tab went " << Names(backward);
    }

    test::ActiveEventLoop m_loop;
    test::AssertRecorder m_asserts;
};

TEST_F(ChoiceFocusGui, TabReachesTheChoicesOfAToolWindowAndTheToolkitNamesThem)
{
    auto* tool = new VDFrameBase;
    ASSERT_TRUE(tool->Create(nullptr, wxID_ANY, wxS("tool"), wxPoint(40, 40), wxSize(300, 260)));
    CheckRounds(tool);
    tool->Destroy();
}

TEST_F(ChoiceFocusGui, TabReachesTheChoicesOfADialogAndTheToolkitNamesThem)
{
    auto* dialog = new VDDialogBase;
    ASSERT_TRUE(dialog->Create(nullptr, wxID_ANY, wxS("dialog"), wxPoint(40, 40), wxSize(300, 260)));
    CheckRounds(dialog);
    dialog->Destroy();
}

TEST_F(ChoiceFocusGui, TheChoiceHasTheKeyboardTheMomentTabReachesItAndLosesItTheMomentTabLeaves)
{
    auto* tool = new VDFrameBase;
    ASSERT_TRUE(tool->Create(nullptr, wxID_ANY, wxS("tool"), wxPoint(40, 40), wxSize(300, 260)));
    const std::vector<wxWindow*> order = FillAndShow(tool);
    ASSERT_TRUE(test::PumpUntil([tool] { return tool->IsShownOnScreen() && tool->IsActive(); }));
    order[0]->SetFocus();
    ASSERT_TRUE(test::PumpUntil([&order] { return wxWindow::FindFocus() == order[0]; }));
    wxWindow* choice = order[1];
    auto heard = std::make_shared<std::vector<wxEventType>>();
    for (const wxEventTypeTag<wxFocusEvent>& type : {wxEVT_SET_FOCUS, wxEVT_KILL_FOCUS})
        choice->Bind(type, [heard](wxFocusEvent& event) {
            heard->push_back(event.GetEventType());
            event.Skip();
        });

    // What a Tab key does, with no event of the program handled after it: a
    // key sent on at once goes to the window named here.
    GtkWidget* top = tool->GetHandle();
    gtk_widget_child_focus(top, GTK_DIR_TAB_FORWARD);
    EXPECT_EQ(wxWindow::FindFocus(), choice) << "the choice reached names " << Names({wxWindow::FindFocus()});
    gtk_widget_child_focus(top, GTK_DIR_TAB_FORWARD);
    EXPECT_EQ(wxWindow::FindFocus(), order[2]);
    EXPECT_EQ(*heard, (std::vector<wxEventType>{wxEVT_SET_FOCUS, wxEVT_KILL_FOCUS}));
    tool->Destroy();
}

} // namespace
