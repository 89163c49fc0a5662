// The skinned dialog and tool-window bases: Return and Escape reach the
// skinned default and cancel buttons through real key presses, modal runs end
// with the button's id, a release whose press went elsewhere (the menu that
// opened the dialog, a drop-down) clicks nothing, tool windows are counted
// while they exist, and a shown tool window floats on its parent and is one
// the window manager's Alt+Tab lists.

#include "platform/X11Window.h"
#include "tests/common/TestSupport.h"
#include "tests/common/X11ScreenRect.h"
#include "tests/ui/AssertRecorder.h"
#include "tests/ui/SkinFixture.h"
#include "ui/AppState.h"
#include "ui/VDBitmapButton.h"
#include "ui/VDDialogBase.h"
#include "ui/VDFrameBase.h"

#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <functional>
#include <vector>

namespace {

const int NO_END = -1;

// Closed windows go at idle time.
bool CountReaches(const AppState& state, int count)
{
    return test::PumpUntil([&state, count] {
        wxTheApp->ProcessIdle();
        return state.GetToolWindowCount() == count;
    });
}

class SkinnedBasesGui : public test::SkinFixture
{
protected:
    SkinnedBasesGui()
    {
        m_strip = WritePicture(wxS("button.png"), 100, 20, wxColour(120, 120, 120));
        m_top = new wxFrame(nullptr, wxID_ANY, wxS("top"), wxPoint(0, 0), wxSize(400, 300));
        wxTheApp->SetTopWindow(m_top);
        m_top->Show();
    }

    ~SkinnedBasesGui() override
    {
        wxTheApp->SetTopWindow(nullptr);
        m_top->Destroy();
        test::PumpUntil([] { return false; }, 50);
    }

    // A dialog holding a text field and skinned buttons with these ids.
    VDDialogBase* MakeDialog(const std::vector<int>& buttonIds)
    {
        auto* dialog = new VDDialogBase;
        EXPECT_TRUE(dialog->Create(nullptr, wxID_ANY, wxS("dialog"), wxPoint(50, 50), wxSize(300, 200)));
        m_field = new wxTextCtrl(dialog, wxID_ANY, wxS("text"), wxPoint(10, 10), wxSize(200, 30));
        int x = 10;
        for (int id : buttonIds) {
            new VDBitmapButton(dialog, id, m_strip, wxPoint(x, 60));
            x += 30;
        }
        return dialog;
    }

    // Runs the dialog modally; once it shows, the target (the field unless
    // told) takes the focus and the keys are typed into it, each key after
    // the last key's release has been seen. A run the keys do not end is
    // ended with NO_END.
    int RunWithKeys(VDDialogBase* dialog, const std::vector<int>& keys, wxWindow* target = nullptr)
    {
        target = target ? target : m_field;
        m_released.clear();
        target->Bind(wxEVT_KEY_UP, [this](wxKeyEvent& event) {
            m_released.push_back(event.GetKeyCode());
            event.Skip();
        });
        wxTimer guard;
        guard.Bind(wxEVT_TIMER, [dialog](wxTimerEvent&) {
            if (dialog->IsModal())
                dialog->EndModal(NO_END);
        });
        dialog->CallAfter([this, dialog, keys, target, &guard] {
            target->SetFocus();
            wxUIActionSimulator simulator;
            for (size_t i = 0; i < keys.size(); ++i) {
                test::PumpUntil([target] { return target->HasFocus(); }, 2000);
                simulator.Char(keys[i]);
                test::PumpUntil([this, i] { return m_released.size() > i; }, 2000);
            }
            // Let a click started by the last key end the run; the guard
            // ends a run that nothing else ends.
            guard.StartOnce(1500);
        });
        return dialog->ShowModal();
    }

    wxString m_strip;
    wxFrame* m_top;
    wxTextCtrl* m_field = nullptr;
    std::vector<int> m_released;
    test::AssertRecorder m_asserts;
};

TEST_F(SkinnedBasesGui, DialogWithoutParentOpensOverTheTopWindow)
{
    VDDialogBase* dialog = MakeDialog({});
    EXPECT_EQ(dialog->GetParent(), m_top);
    dialog->Destroy();
}

// Real key presses need the display to themselves.
using DialogKeysScreenGui = SkinnedBasesGui;

TEST_F(DialogKeysScreenGui, ReturnAndEscapeClickTheSkinnedButtonsAndEndTheRun)
{
    struct Case
    {
        const char* what;
        std::vector<int> buttons;
        int defaultId;
        int cancelId;
        std::vector<int> keys;
        int result;
    };
    const Case cases[] = {
        {"Return in the field", {wxID_OK, wxID_CANCEL}, wxID_OK, wxID_CANCEL, {WXK_RETURN}, wxID_OK},
        {"Escape in the field", {wxID_OK, wxID_CANCEL}, wxID_OK, wxID_CANCEL, {WXK_ESCAPE}, wxID_CANCEL},
        {"no default button: Return passes", {wxID_OK, wxID_CANCEL}, 0, wxID_CANCEL, {WXK_RETURN, WXK_ESCAPE},
         wxID_CANCEL},
        {"no cancel button: Escape passes", {wxID_OK}, wxID_OK, wxID_CANCEL, {WXK_ESCAPE}, NO_END},
        {"a plain key does nothing", {wxID_OK, wxID_CANCEL}, wxID_OK, wxID_CANCEL, {'a'}, NO_END},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VDDialogBase* dialog = MakeDialog(c.buttons);
        dialog->SetDefaultButtons(c.defaultId, c.cancelId);
        dialog->SetDefaultButtons(c.defaultId, c.cancelId);  // hooked once all the same
        EXPECT_EQ(RunWithKeys(dialog, c.keys), c.result);
        EXPECT_EQ(m_released.size(), c.keys.size()) << "every key reached the field";
        dialog->Destroy();
    }
    EXPECT_TRUE(m_asserts.Failures().empty());
}

// Rows of results, pages: controls made once the buttons were set take
// both keys as well, however deep they lie.
TEST_F(DialogKeysScreenGui, ControlsMadeAfterTheButtonsWereSetTakeReturnAndEscape)
{
    for (int key : {int(WXK_RETURN), int(WXK_ESCAPE)}) {
        SCOPED_TRACE(key);
        VDDialogBase* dialog = MakeDialog({wxID_OK, wxID_CANCEL});
        dialog->SetDefaultButtons(wxID_OK, wxID_CANCEL);
        auto* row = new wxPanel(dialog, wxID_ANY, wxPoint(10, 100), wxSize(250, 40));
        auto* late = new wxTextCtrl(row, wxID_ANY, wxS("late"), wxPoint(0, 0), wxSize(200, 30));
        EXPECT_EQ(RunWithKeys(dialog, {key}, late), key == WXK_RETURN ? wxID_OK : wxID_CANCEL);
        dialog->Destroy();
    }
    EXPECT_TRUE(m_asserts.Failures().empty());
}

TEST_F(DialogKeysScreenGui, AFocusedSkinnedButtonTakesReturnAndSpaceInPlaceOfTheDefault)
{
    struct Case
    {
        const char* what;
        int focused;
        int key;
    };
    const Case cases[] = {
        {"Return on Cancel", wxID_CANCEL, WXK_RETURN},
        {"Space on Cancel", wxID_CANCEL, WXK_SPACE},
        {"Return on OK", wxID_OK, WXK_RETURN},
        {"Space on OK", wxID_OK, WXK_SPACE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VDDialogBase* dialog = MakeDialog({wxID_OK, wxID_CANCEL});
        dialog->SetDefaultButtons(wxID_OK, wxID_CANCEL);
        std::vector<int> clicks;
        dialog->Bind(wxEVT_BUTTON, [&clicks](wxCommandEvent& event) {
            clicks.push_back(event.GetId());
            event.Skip();
        });
        EXPECT_EQ(RunWithKeys(dialog, {c.key}, dialog->FindWindow(c.focused)), c.focused);
        // A default button clicked by the release as well would come later.
        test::PumpUntil([] { return false; }, 400);
        EXPECT_EQ(clicks, std::vector<int>{c.focused}) << "one click, of the focused button";
        dialog->Destroy();
    }
    EXPECT_TRUE(m_asserts.Failures().empty());
}

TEST_F(DialogKeysScreenGui, ReturnOnABoxClicksTheDefaultWithTheBoxAsItWasAndSpaceTicks)
{
    struct Case
    {
        const char* what;
        bool radio;
        int key;
        int result;
        bool ticked;
    };
    const Case cases[] = {
        {"Return on a ticked check box", false, WXK_RETURN, wxID_OK, true},
        {"Space on a ticked check box", false, WXK_SPACE, NO_END, false},
        {"Return on a radio button", true, WXK_RETURN, wxID_OK, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VDDialogBase* dialog = MakeDialog({wxID_OK, wxID_CANCEL});
        wxCheckBox* box = nullptr;
        wxRadioButton* radio = nullptr;
        wxWindow* target = nullptr;
        if (c.radio) {
            new wxRadioButton(dialog, wxID_ANY, wxS("one"), wxPoint(10, 100), wxDefaultSize, wxRB_GROUP);
            radio = new wxRadioButton(dialog, wxID_ANY, wxS("two"), wxPoint(100, 100));
            target = radio;
        } else {
            box = new wxCheckBox(dialog, wxID_ANY, wxS("Photos"), wxPoint(10, 100));
            box->SetValue(true);
            target = box;
        }
        dialog->SetDefaultButtons(wxID_OK, wxID_CANCEL);
        std::vector<bool> seenByOk;
        dialog->Bind(wxEVT_BUTTON, [&](wxCommandEvent& event) {
            seenByOk.push_back(box ? box->GetValue() : radio->GetValue());
            event.Skip();
        });
        EXPECT_EQ(RunWithKeys(dialog, {c.key}, target), c.result);
        EXPECT_EQ(box ? box->GetValue() : radio->GetValue(), c.ticked);
        if (c.result == wxID_OK) {
            EXPECT_EQ(seenByOk, std::vector<bool>{c.ticked}) << "one click, with the box as it was";
        }
        dialog->Destroy();
    }
    EXPECT_TRUE(m_asserts.Failures().empty());
}

TEST_F(SkinnedBasesGui, OnlyAReleaseWhosePressReachedTheWindowClicks)
{
    struct Key
    {
        wxEventType type;
        int code;
    };
    struct Case
    {
        const char* what;
        std::vector<Key> keys;
        bool clicked;
    };
    const Case cases[] = {
        {"pressed and released here", {{wxEVT_KEY_DOWN, WXK_RETURN}, {wxEVT_KEY_UP, WXK_RETURN}}, true},
        {"released only", {{wxEVT_KEY_UP, WXK_RETURN}}, false},
        {"another key pressed", {{wxEVT_KEY_DOWN, 'a'}, {wxEVT_KEY_UP, WXK_RETURN}}, false},
        {"the keyboard went elsewhere between",
         {{wxEVT_KEY_DOWN, WXK_RETURN}, {wxEVT_KILL_FOCUS, 0}, {wxEVT_KEY_UP, WXK_RETURN}},
         false},
        {"one press is one click",
         {{wxEVT_KEY_DOWN, WXK_RETURN}, {wxEVT_KEY_UP, 'a'}, {wxEVT_KEY_UP, WXK_RETURN}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VDDialogBase* dialog = MakeDialog({wxID_OK});
        dialog->SetDefaultButtons(wxID_OK, 0);
        for (const Key& key : c.keys) {
            if (key.type == wxEVT_KILL_FOCUS) {
                wxFocusEvent lost(wxEVT_KILL_FOCUS);
                lost.SetEventObject(m_field);
                m_field->GetEventHandler()->ProcessEvent(lost);
                continue;
            }
            wxKeyEvent event(key.type);
            event.m_keyCode = key.code;
            event.SetEventObject(m_field);
            m_field->GetEventHandler()->ProcessEvent(event);
        }
        EXPECT_EQ(dialog->GetDefaultButton()->IsSimulatingClick(), c.clicked);
        dialog->Destroy();
    }
}

TEST_F(SkinnedBasesGui, OnlyTheSkinnedButtonsWithTheIdsAreRecorded)
{
    VDDialogBase* dialog = MakeDialog({wxID_OK});
    new wxTextCtrl(dialog, wxID_CANCEL);  // the cancel id, but not a skinned button
    dialog->SetDefaultButtons(wxID_OK, wxID_CANCEL);
    ASSERT_NE(dialog->GetDefaultButton(), nullptr);
    EXPECT_EQ(dialog->GetDefaultButton()->GetId(), wxID_OK);
    EXPECT_EQ(dialog->GetCancelButton(), nullptr);

    // A recorded button that goes first is forgotten, not clicked.
    delete dialog->GetDefaultButton();
    EXPECT_EQ(dialog->GetDefaultButton(), nullptr);
    wxKeyEvent release(wxEVT_KEY_UP);
    release.m_keyCode = WXK_RETURN;
    release.SetEventObject(m_field);
    m_field->GetEventHandler()->ProcessEvent(release);
    dialog->Destroy();
}

TEST_F(SkinnedBasesGui, ToolWindowsAreCountedWhileTheyExistAndTakeReturnOnRequest)
{
    AppState state;
    auto* first = new VDFrameBase;
    auto* second = new VDFrameBase;
    ASSERT_TRUE(first->Create(m_top, wxID_ANY, wxS("first")));
    ASSERT_TRUE(second->Create(m_top, wxID_ANY, wxS("second")));
    EXPECT_EQ(state.GetToolWindowCount(), 2);
    second->Close(true);
    EXPECT_TRUE(CountReaches(state, 1));

    // Without Return the buttons are recorded, Return passes to the field
    // (a search field's own), and Escape still clicks the cancel button. The
    // keys go to a field: the button itself takes Return when it has the
    // focus.
    auto* button = new VDBitmapButton(first, wxID_OK, m_strip);
    auto* cancel = new VDBitmapButton(first, wxID_CANCEL, m_strip);
    auto* field = new wxTextCtrl(first, wxID_ANY);
    auto type = [field](int key) {
        for (wxEventType type : {wxEVT_KEY_DOWN, wxEVT_KEY_UP}) {
            wxKeyEvent event(type);
            event.m_keyCode = key;
            event.SetEventObject(field);
            field->GetEventHandler()->ProcessEvent(event);
        }
    };
    first->SetDefaultButtons(wxID_OK, wxID_CANCEL, false);
    EXPECT_EQ(first->GetDefaultButton(), button);
    type(WXK_RETURN);
    EXPECT_FALSE(button->IsSimulatingClick());
    type(WXK_ESCAPE);
    EXPECT_TRUE(cancel->IsSimulatingClick());

    first->SetDefaultButtons(wxID_OK, wxID_CANCEL, true);
    type(WXK_RETURN);
    EXPECT_TRUE(button->IsSimulatingClick());

    first->Destroy();
    EXPECT_TRUE(CountReaches(state, 0));
}

TEST_F(SkinnedBasesGui, AShownToolWindowFloatsOnItsParentAndIsListedForAltTab)
{
    VDFrameBase tool;
    ASSERT_TRUE(tool.Create(m_top, wxID_ANY, wxS("tool"), wxDefaultPosition, wxSize(200, 150),
                            wxDEFAULT_FRAME_STYLE | wxFRAME_TOOL_WINDOW | wxFRAME_FLOAT_ON_PARENT));
    tool.Show();
    ASSERT_TRUE(test::PumpUntil([&tool] { return platform::IsShownOnX11Screen(&tool); }));
    // Window managers leave windows out of the task bar and Alt+Tab alike by
    // this state.
    EXPECT_FALSE(test::HasX11WindowState(&tool, "_NET_WM_STATE_SKIP_TASKBAR"));
    EXPECT_EQ(test::GetX11WindowType(&tool), wxS("_NET_WM_WINDOW_TYPE_UTILITY"));
    EXPECT_TRUE(test::IsX11TransientFor(&tool, m_top));
}

// Activated the first time with the keyboard on one of its tools, a tool
// window hands it to its default button; activated again later, it leaves
// the keyboard where the user put it.
TEST_F(SkinnedBasesGui, OnlyTheFirstActivationHandsTheKeyboardToTheDefaultButton)
{
    test::ActiveEventLoop loop;
    auto* tool = new VDFrameBase;
    ASSERT_TRUE(tool->Create(m_top, wxID_ANY, wxS("tool"), wxPoint(60, 60), wxSize(200, 150)));
    auto* first = new VDBitmapButton(tool, 7001, m_strip, wxPoint(10, 10));
    auto* ok = new VDBitmapButton(tool, wxID_OK, m_strip, wxPoint(10, 60));
    tool->SetDefaultButtons(wxID_OK, 0, true);
    tool->Show();
    tool->Raise();
    ASSERT_TRUE(test::PumpUntil([ok] { return wxWindow::FindFocus() == ok; }));

    first->SetFocus();
    ASSERT_TRUE(test::PumpUntil([first] { return wxWindow::FindFocus() == first; }));
    m_top->Raise();
    ASSERT_TRUE(test::PumpUntil([this, tool] { return m_top->IsActive() && !tool->IsActive(); }));
    tool->Raise();
    ASSERT_TRUE(test::PumpUntil([tool] { return tool->IsActive(); }));
    test::PumpUntil([] { return false; }, 300);
    EXPECT_EQ(wxWindow::FindFocus(), first);
    tool->Destroy();
}

} // namespace
