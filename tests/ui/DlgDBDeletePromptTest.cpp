// The library's delete prompt: the choice it leaves after each way of ending
// its modal run.

#include "tests/common/TestSupport.h"
#include "tests/ui/SkinFixture.h"
#include "ui/DlgDBDeletePrompt.h"
#include "ui/VDRadioButton.h"

#include <gtest/gtest.h>

#include <wx/frame.h>

namespace {

// Each prompt is run or measured on a plain top-level frame, with the skin loaded by SetUp
// beforehand. The first test queues the radio pick and the button click before the modal run
// starts, then compares the return code and the choice with a table row. The second only
// constructs the dialog and reads its size. Prompts live on the stack, so each is gone before its
// parent frame is destroyed.
class DlgDBDeletePromptGui : public test::SkinFixture
{
protected:
    void SetUp() override { ASSERT_TRUE(LoadSkin(wxS("<Skin><Dialogs/></Skin>"))); }

    test::ActiveEventLoop m_loop;
};

struct PromptCase
{
    int pick;      // radio id to select first, 0 for none
    int button;    // the button that ends the run
    int result;
    int choice;
};

TEST_F(DlgDBDeletePromptGui, TheChoiceFollowsTheRadioButtonsOnlyOnOK)
{
    // With nothing picked, OK gives CHOICE_LIBRARY_ONLY, so that option is the preselected one.
    // The third row picks the other radio and still expects CHOICE_NONE, because cancelling
    // discards the pick.
    const PromptCase cases[] = {
        {0, wxID_OK, wxID_OK, DlgDBDeletePrompt::CHOICE_LIBRARY_ONLY},
        {DlgDBDeletePrompt::ID_LIBRARY_AND_COMPUTER, wxID_OK, wxID_OK,
         DlgDBDeletePrompt::CHOICE_LIBRARY_AND_COMPUTER},
        {DlgDBDeletePrompt::ID_LIBRARY_AND_COMPUTER, wxID_CANCEL, wxID_CANCEL, DlgDBDeletePrompt::CHOICE_NONE},
        {0, wxID_CANCEL, wxID_CANCEL, DlgDBDeletePrompt::CHOICE_NONE},
    };
    auto* top = new wxFrame(nullptr, wxID_ANY, wxS("top"));
    for (const PromptCase& c : cases) {
        DlgDBDeletePrompt prompt(top, 6027, wxS("Remove media from your system"), wxDefaultPosition,
                                 wxSize(330, 240));
        EXPECT_EQ(prompt.GetName(), wxS("dialog"));
        // ShowModal blocks, so the click has to be queued first and runs inside its event loop.
        // The prompt can be captured by reference because it outlives that run.
        prompt.CallAfter([&prompt, c] {
            if (c.pick)
                static_cast<VDRadioButton*>(prompt.FindWindow(c.pick))->SetValue(true);
            wxCommandEvent click(wxEVT_BUTTON, c.button);
            prompt.GetEventHandler()->ProcessEvent(click);
        });
        EXPECT_EQ(prompt.ShowModal(), c.result) << c.pick << " " << c.button;
        EXPECT_EQ(prompt.GetChoice(), c.choice) << c.pick << " " << c.button;
    }
    top->Destroy();
}

TEST_F(DlgDBDeletePromptGui, ItTakesTheSizeAskedForAndMoreWhenItsControlsNeedIt)
{
    auto* top = new wxFrame(nullptr, wxID_ANY, wxS("top"));
    {
        DlgDBDeletePrompt prompt(top, 6027, wxS("Remove media from your system"), wxDefaultPosition,
                                 wxSize(330, 240));
        EXPECT_GE(prompt.GetSize().x, 330);
        EXPECT_GE(prompt.GetSize().y, 240);
    }
    {
        // Smaller than its controls: they decide.
        DlgDBDeletePrompt prompt(top, 6027, wxS("Remove"), wxDefaultPosition, wxSize(50, 40));
        const wxSize best = prompt.GetBestSize();
        EXPECT_GE(prompt.GetSize().x, best.x);
        EXPECT_GE(prompt.GetSize().y, best.y);
        // Without this, the two checks above would also pass if the best size were below the 50
        // asked for.
        EXPECT_GT(prompt.GetSize().x, 50);
    }
    top->Destroy();
}

} // namespace
